#include "FakeEditor.h"

#include <algorithm>

namespace korvex::testing {

namespace {
std::string Call(std::string_view name, std::initializer_list<long long> arguments) {
    std::string call(name);
    call += '(';
    for (const long long argument : arguments) {
        if (call.back() != '(')
            call += ',';
        call += std::to_string(argument);
    }
    return call + ')';
}

std::string UpToNul(std::string bytes) {
    bytes.resize(std::min(bytes.find('\0'), bytes.size()));
    return bytes;
}
}  // namespace

FakeEditor::FakeEditor(std::string text, Position caret, int codePage)
    : text(std::move(text)), caret(caret), codePage(codePage) {
    styles.assign(this->text.size(), 0);
    for (auto& values : indicators)
        values.assign(this->text.size(), 0);
}

void FakeEditor::Insert(Position at, std::string_view inserted) {
    const auto where = static_cast<std::size_t>(at);
    const auto count = inserted.size();
    for (auto& values : indicators) {
        // As the editor's runs: text inside a run joins it; text at a run's
        // start joins the run before; at the document's end, the last run.
        int value = 0;
        if (where > 0 && where < values.size())
            value = values[where] != 0 ? values[where - 1] : values[where];
        else if (where > 0 && where == values.size())
            value = values[where - 1];
        values.insert(values.begin() + at, count, value);
    }
    styles.insert(styles.begin() + at, count, 0);
    text.insert(where, inserted);
    if (caret >= at)
        caret += static_cast<Position>(count);
}

void FakeEditor::Type(std::string_view typed) {
    Insert(caret, typed);
}

void FakeEditor::Delete(Position start, Position end) {
    for (auto& values : indicators)
        values.erase(values.begin() + start, values.begin() + end);
    styles.erase(styles.begin() + start, styles.begin() + end);
    text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    caret = start;
}

std::string FakeEditor::Indicated(int indicator, Line line) const {
    std::string picture;
    for (Position p = LineStart(line); p < LineStart(line + 1); ++p)
        picture += indicators[indicator][p] != 0 ? 'X' : '-';
    return picture;
}

std::string FakeEditor::Styled(int style, Line line) const {
    std::string picture;
    for (Position p = LineStart(line); p < LineStart(line + 1); ++p)
        picture += styles[p] == style ? 'X' : '-';
    return picture;
}

std::vector<Position> FakeEditor::LineStarts() const {
    std::vector<Position> starts{0};
    for (Position p = 0; p < Size(); ++p) {
        if (text[p] == '\n' || (text[p] == '\r' && (p + 1 == Size() || text[p + 1] != '\n')))
            starts.push_back(p + 1);
    }
    return starts;
}

Line FakeEditor::LinesTotal() const { return static_cast<Line>(LineStarts().size()); }

Position FakeEditor::LineStart(Line line) const {
    const std::vector<Position> starts = LineStarts();
    if (line < 0)
        return 0;
    if (line >= static_cast<Line>(starts.size()))
        return Size();
    return starts[static_cast<std::size_t>(line)];
}

Position FakeEditor::LineEnd(Line line) const {
    if (line >= LinesTotal() - 1)
        return LineStart(line + 1);
    Position position = LineStart(line + 1) - 1;  // back over CR or LF
    if (position > LineStart(line) && text[position - 1] == '\r')
        --position;
    return position;
}

Line FakeEditor::LineOf(Position position) const {
    const std::vector<Position> starts = LineStarts();
    position = std::clamp<Position>(position, 0, Size());
    return static_cast<Line>(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin()) - 1;
}

Position FakeEditor::CurrentPos() {
    Record("CurrentPos()");
    return caret;
}

Line FakeEditor::LineFromPosition(Position position) {
    Record(Call("LineFromPosition", {position}));
    return LineOf(position);
}

Position FakeEditor::PositionFromLine(Line line) {
    Record(Call("PositionFromLine", {line}));
    if (line < 0)
        line = LineOf(caret);
    if (line == 0)
        return 0;
    if (line > LinesTotal())
        return -1;
    return LineStart(line);
}

Position FakeEditor::LineEndPosition(Line line) {
    Record(Call("LineEndPosition", {line}));
    return LineEnd(line);
}

Position FakeEditor::Length() {
    Record("Length()");
    return Size();
}

int FakeEditor::CodePage() {
    Record("CodePage()");
    return codePage;
}

std::string FakeEditor::CurLine(std::size_t bufferSize) {
    Record(Call("CurLine", {static_cast<long long>(bufferSize)}));
    if (bufferSize == 0) {
        faults.push_back("CurLine without room for the terminator");
        return {};
    }
    // The line from its start, line end included, at most bufferSize - 1 bytes.
    const Line line = LineOf(caret);
    const Position start = LineStart(line);
    const Position length = std::min<Position>(LineStart(line + 1) - start, static_cast<Position>(bufferSize) - 1);
    return UpToNul(text.substr(start, length));
}

std::string FakeEditor::TextRange(Position start, Position end) {
    Record(Call("TextRange", {start, end}));
    if (end <= start) {
        faults.push_back(Call("TextRange writes its terminator before the buffer", {start, end}));
        return {};
    }
    if (start < 0 || end > Size()) {
        // The editor copies nothing: the zeroed buffer reads as empty text.
        faults.push_back(Call("TextRange outside the document", {start, end}));
        return {};
    }
    return UpToNul(text.substr(start, end - start));
}

namespace {
// A fresh view's definitions: black on white, plain; indicators 0, 1 and 2
// squiggle, "TT" and plain, in dark green, blue and red; fill alpha 30.
constexpr Colour defaultFore = 0x000000, defaultBack = 0xFFFFFF;
constexpr int defaultIndicatorStyles[] = {1, 2, 0};
constexpr Colour defaultIndicatorFores[] = {0x007F00, 0xFF0000, 0x0000FF};
constexpr int defaultAlpha = 30;

template <class T>
bool Assign(std::optional<T>& slot, T value, T standing) {
    const bool changed = slot.value_or(standing) != value;
    slot = value;
    return changed;
}
}  // namespace

void FakeEditor::StyleClearAll() {
    Record("StyleClearAll()");
    ++styleClearAlls;
    ++changes;
    styleDefinitions.clear();
}

void FakeEditor::StyleSetFore(int style, Colour colour) {
    Record(Call("StyleSetFore", {style, colour}));
    changes += Assign(styleDefinitions[style].fore, colour, defaultFore);
}

void FakeEditor::StyleSetBack(int style, Colour colour) {
    Record(Call("StyleSetBack", {style, colour}));
    changes += Assign(styleDefinitions[style].back, colour, defaultBack);
}

void FakeEditor::StyleSetBold(int style, bool bold) {
    Record(Call("StyleSetBold", {style, bold ? 1 : 0}));
    changes += Assign(styleDefinitions[style].bold, bold, false);
}

Colour FakeEditor::StyleGetFore(int style) {
    Record(Call("StyleGetFore", {style}));
    const auto found = styleDefinitions.find(style);
    return found == styleDefinitions.end() ? defaultFore : found->second.fore.value_or(defaultFore);
}

Colour FakeEditor::StyleGetBack(int style) {
    Record(Call("StyleGetBack", {style}));
    const auto found = styleDefinitions.find(style);
    return found == styleDefinitions.end() ? defaultBack : found->second.back.value_or(defaultBack);
}

bool FakeEditor::StyleGetBold(int style) {
    Record(Call("StyleGetBold", {style}));
    const auto found = styleDefinitions.find(style);
    return found != styleDefinitions.end() && found->second.bold.value_or(false);
}

void FakeEditor::StartStyling(Position start) {
    Record(Call("StartStyling", {start}));
    if (start < 0 || start > Size())
        faults.push_back(Call("StartStyling outside the document", {start}));
    endStyled = start;
}

void FakeEditor::SetStyling(Position length, int style) {
    Record(Call("SetStyling", {length, style}));
    if (length < 0 || endStyled < 0 || endStyled + length > Size()) {
        // Past the end the editor styles nothing at all.
        faults.push_back(Call("SetStyling outside the document", {endStyled, length}));
        return;
    }
    const auto first = styles.begin() + endStyled;
    changes += std::any_of(first, first + length, [style](int s) { return s != style; });
    std::fill(first, first + length, style);
    endStyled += length;
}

namespace {
int DefaultIndicatorStyle(int indicator) { return indicator >= 0 && indicator < 3 ? defaultIndicatorStyles[indicator] : 0; }
Colour DefaultIndicatorFore(int indicator) { return indicator >= 0 && indicator < 3 ? defaultIndicatorFores[indicator] : 0; }
}  // namespace

void FakeEditor::IndicSetStyle(int indicator, int indicatorStyle) {
    Record(Call("IndicSetStyle", {indicator, indicatorStyle}));
    changes += Assign(indicatorDefinitions[indicator].style, indicatorStyle, DefaultIndicatorStyle(indicator));
}

void FakeEditor::IndicSetFore(int indicator, Colour colour) {
    Record(Call("IndicSetFore", {indicator, colour}));
    changes += Assign(indicatorDefinitions[indicator].fore, colour, DefaultIndicatorFore(indicator));
}

void FakeEditor::IndicSetAlpha(int indicator, int alpha) {
    Record(Call("IndicSetAlpha", {indicator, alpha}));
    changes += Assign(indicatorDefinitions[indicator].alpha, alpha, defaultAlpha);
}

int FakeEditor::IndicGetStyle(int indicator) {
    Record(Call("IndicGetStyle", {indicator}));
    const auto found = indicatorDefinitions.find(indicator);
    const int standing = DefaultIndicatorStyle(indicator);
    return found == indicatorDefinitions.end() ? standing : found->second.style.value_or(standing);
}

Colour FakeEditor::IndicGetFore(int indicator) {
    Record(Call("IndicGetFore", {indicator}));
    const auto found = indicatorDefinitions.find(indicator);
    const Colour standing = DefaultIndicatorFore(indicator);
    return found == indicatorDefinitions.end() ? standing : found->second.fore.value_or(standing);
}

int FakeEditor::IndicGetAlpha(int indicator) {
    Record(Call("IndicGetAlpha", {indicator}));
    const auto found = indicatorDefinitions.find(indicator);
    return found == indicatorDefinitions.end() ? defaultAlpha : found->second.alpha.value_or(defaultAlpha);
}

void FakeEditor::SetIndicatorCurrent(int indicator) {
    Record(Call("SetIndicatorCurrent", {indicator}));
    if (indicator < 0 || indicator >= indicatorCount)
        faults.push_back(Call("SetIndicatorCurrent out of range", {indicator}));
    else
        currentIndicator = indicator;
}

void FakeEditor::Fill(const char* request, Position start, Position length, int value) {
    Record(Call(request, {start, length}));
    if (length < 0 || start < 0 || start + length > Size()) {
        // RunStyles::FillRange leaves everything as it was.
        faults.push_back(Call(std::string(request) + " outside the document", {start, length}));
        return;
    }
    auto& values = indicators[currentIndicator];
    const auto first = values.begin() + start;
    changes += std::any_of(first, first + length, [value](int v) { return v != value; });
    std::fill(first, first + length, value);
}

void FakeEditor::IndicatorFillRange(Position start, Position length) { Fill("IndicatorFillRange", start, length, 1); }
void FakeEditor::IndicatorClearRange(Position start, Position length) { Fill("IndicatorClearRange", start, length, 0); }

int FakeEditor::IndicatorValueAt(int indicator, Position position) {
    Record(Call("IndicatorValueAt", {indicator, position}));
    if (indicator < 0 || indicator >= indicatorCount || Size() == 0)
        return 0;
    return indicators[indicator][static_cast<std::size_t>(std::clamp<Position>(position, 0, Size() - 1))];
}

Position FakeEditor::IndicatorEnd(int indicator, Position position) {
    Record(Call("IndicatorEnd", {indicator, position}));
    if (indicator < 0 || indicator >= indicatorCount)
        return 0;
    const auto& values = indicators[indicator];
    // An indicator set nowhere has no runs at all: the editor answers 0.
    if (std::all_of(values.begin(), values.end(), [](int v) { return v == 0; }))
        return 0;
    if (position >= Size())
        return Size();
    Position end = std::max<Position>(position, 0);
    const int value = values[static_cast<std::size_t>(end)];
    while (end < Size() && values[static_cast<std::size_t>(end)] == value)
        ++end;
    return end;
}

void FakeEditor::SetSel(Position anchor, Position caretPosition) {
    Record(Call("SetSel", {anchor, caretPosition}));
    // Negative values mean "no anchor" and "document end" to the editor.
    if (anchor < 0 || caretPosition < 0 || anchor > Size() || caretPosition > Size())
        faults.push_back(Call("SetSel outside the document", {anchor, caretPosition}));
    selection = {anchor, caretPosition};
    caret = caretPosition;
}

void FakeEditor::GotoPos(Position position) {
    Record(Call("GotoPos", {position}));
    caret = position;
}

void FakeEditor::GrabFocus() { Record("GrabFocus()"); }

std::string_view FakeEditor::RangePointer(Position start, Position length) {
    Record(Call("RangePointer", {start, length}));
    if (start < 0 || length < 0 || start > Size() || length > Size() - start) {
        faults.push_back(Call("RangePointer outside the document", {start, length}));
        return {};
    }
    return std::string_view(text).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
}

std::string_view FakeEditor::CharacterPointer() {
    Record("CharacterPointer()");
    return text;
}

std::uintptr_t FakeEditor::DocumentId() {
    Record("DocumentId()");
    return documentId;
}

Line FakeEditor::FirstVisibleLine() {
    Record("FirstVisibleLine()");
    return topLine;
}

Line FakeEditor::LinesOnScreen() {
    Record("LinesOnScreen()");
    return linesOnScreen;
}

Line FakeEditor::DocLineFromVisible(Line displayLine) {
    Record(Call("DocLineFromVisible", {displayLine}));
    return std::clamp<Line>(displayLine, 0, LinesTotal() - 1);
}

Line FakeEditor::LineCount() {
    Record("LineCount()");
    return LinesTotal();
}

Editor& FakeViews::Current() {
    ++asks;
    Editor& answer = *views[current];
    if (flipAfterAsk)
        current = 1 - current;
    return answer;
}

}  // namespace korvex::testing
