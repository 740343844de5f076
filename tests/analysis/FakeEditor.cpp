/*
 * Plays the editor for the tests: Runs keeps one value per byte as sorted runs, PlainText keeps
 * the bytes with their line starts, and FakeDocument joins a text to one Runs of styles and one
 * per indicator, keeping all of them the same length through each insert and delete. FakeEditor
 * shows one shared document and answers each request the code under test makes. It logs the
 * request as a call string, notes a fault where the request is out of range, and still answers as
 * the editor would. Each definition, style or indicator change that really alters something adds
 * to `changes`. FakeViews hands out the current view and the other one.
 */
#include "FakeEditor.h"

#include "encoding/Encoding.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace korvex::testing {

namespace {

// What a definition holds for `key`, or what the view has without one.
template <class Definitions, class Definition, class Value>
Value Defined(const Definitions& definitions, int key, std::optional<Value> Definition::*member, Value standing) {
    // A key with no definition, or a definition whose member was never set, both give the view's
    // standing value.
    const auto found = definitions.find(key);
    return found == definitions.end() ? standing : (found->second.*member).value_or(standing);
}
// Formats a request as the log shows it, e.g. Call("SetSel", {3, 7}) gives "SetSel(3,7)" and no
// arguments give "CurrentPos()"; a comma goes in only once the last character is no longer the
// opening parenthesis.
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

// Cuts the bytes at their first NUL, as a host reading a C string would; find gives npos when
// there is none, and the min then keeps the whole string.
std::string UpToNul(std::string bytes) {
    bytes.resize(std::min(bytes.find('\0'), bytes.size()));
    return bytes;
}

// The host's wrapper reads no more than this in one request.
constexpr Position maxRead = Position{1} << 20;
// Styles 0 to 255 are accepted; any other number is a fault.
constexpr int styleMax = 255;
}  // namespace

// --- Runs ---

std::size_t Runs::RunOf(Position position) const noexcept {
    // Positions before the start belong to the first run and those at or past the length to the
    // last. Otherwise upper_bound finds the first run starting after the position: with starts {0,
    // 5, 9}, position 5 gives index 2 and so run 1, and position 4 gives run 0.
    if (position <= 0)
        return 0;
    if (position >= length)
        return starts.size() - 1;
    return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin()) - 1;
}

int Runs::ValueAt(Position position) const noexcept { return values[RunOf(position)]; }

Position Runs::RunEnd(Position position) const noexcept { return End(RunOf(position)); }

std::size_t Runs::SplitAt(Position position) {
    // At or past the length the index one past the last run is returned, so callers can use it as
    // an exclusive end.
    if (position >= length)
        return starts.size();
    const std::size_t run = RunOf(position);
    if (starts[run] == position)
        return run;
    // The new run copies the value of the run it was cut from, so no byte changes value: starts
    // {0, 10} with values {0, 1} split at 4 become {0, 4, 10} and {0, 0, 1}, and 1 is returned.
    starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(run) + 1, position);
    values.insert(values.begin() + static_cast<std::ptrdiff_t>(run) + 1, values[run]);
    return run + 1;
}

// Keeps neighbouring runs from holding the same value. The run after is folded in first, which
// leaves `run` at the same index, and then `run` itself is folded into the one before it.
void Runs::MergeAround(std::size_t run) {
    const auto erase = [this](std::size_t at) {
        starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(at));
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(at));
    };
    if (run + 1 < values.size() && values[run + 1] == values[run])
        erase(run + 1);
    if (run > 0 && run < values.size() && values[run - 1] == values[run])
        erase(run);
}

bool Runs::Fill(Position start, Position end, int value) {
    // The range is clamped into the document, and an empty range changes nothing and reports no
    // change.
    start = std::max<Position>(start, 0);
    end = std::min(end, length);
    if (start >= end)
        return false;
    // The start is split before the end because splitting at the end never moves runs before it,
    // while splitting at the start first would shift the end's index. Afterwards runs first to
    // last cover exactly start to end.
    const std::size_t first = SplitAt(start);
    const std::size_t last = SplitAt(end);
    // The return value counts as a change only when some byte in the range held another value,
    // which keeps the editor's `changes` from growing on a repeated fill.
    const bool changed =
        std::any_of(values.begin() + static_cast<std::ptrdiff_t>(first),
                    values.begin() + static_cast<std::ptrdiff_t>(last), [value](int v) { return v != value; });
    starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(first) + 1, starts.begin() + static_cast<std::ptrdiff_t>(last));
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(first) + 1, values.begin() + static_cast<std::ptrdiff_t>(last));
    values[first] = value;
    MergeAround(first);
    return changed;
}

void Runs::Insert(Position at, Position count, int value) {
    if (count <= 0)
        return;
    // An empty Runs becomes a single run of `value` over the inserted bytes.
    if (length == 0) {
        values = {value};
        length = count;
        return;
    }
    // Inserting at a run's start or past the end pushes the runs from there on to the right. E.g.
    // starts {0, 5}, values {0, 1}, length 10, Insert(5, 3, 7) give starts {0, 5, 8} and values
    // {0, 7, 1}.
    const std::size_t run = SplitAt(at);
    for (std::size_t later = run; later < starts.size(); ++later)
        starts[later] += count;
    starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(run), at);
    values.insert(values.begin() + static_cast<std::ptrdiff_t>(run), value);
    length += count;
    MergeAround(run);
}

void Runs::Erase(Position start, Position end) {
    if (start >= end)
        return;
    const std::size_t first = SplitAt(start);
    const std::size_t last = SplitAt(end);
    // Once both edges are split, the runs from first to last are exactly the erased bytes; the
    // runs after them move left by the erased count.
    starts.erase(starts.begin() + static_cast<std::ptrdiff_t>(first), starts.begin() + static_cast<std::ptrdiff_t>(last));
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(first), values.begin() + static_cast<std::ptrdiff_t>(last));
    for (std::size_t later = first; later < starts.size(); ++later)
        starts[later] -= end - start;
    length -= end - start;
    // Erasing everything leaves a single zero run of length 0, the same state Insert expects of an
    // empty Runs.
    if (starts.empty() || length == 0) {
        // An empty document has no marks at all.
        starts = {0};
        values = {0};
        length = 0;
        return;
    }
    // The erased bytes may have sat between two runs of equal value, which now touch.
    if (first > 0)
        MergeAround(first - 1);
}

int Runs::ValueInsertedAt(Position at) const noexcept {
    // Inside a run the text joins it. At a run's start it joins the run before
    // when the run after is set, else the run after: either way the edge of a
    // mark does not grow. At the document's start the editor keeps a 0 run
    // first, and text added at the end is cleared.
    if (at <= 0 || at >= length)
        return 0;
    const std::size_t run = RunOf(at);
    // At a run's start the position is above 0, so that run is not the first and run - 1 exists.
    if (starts[run] < at)
        return values[run];
    return values[run] != 0 ? values[run - 1] : values[run];
}

// --- PlainText ---

PlainText::PlainText(std::string text) : bytes(std::move(text)) {
    starts.push_back(0);
    for (std::size_t end = bytes.find_first_of("\r\n"); end != std::string::npos;
         end = bytes.find_first_of("\r\n", end + 1))
        if (StartsLine(static_cast<Position>(end) + 1))
            starts.push_back(static_cast<Position>(end) + 1);
}

bool PlainText::StartsLine(Position position) const noexcept {
    // The position must be at least 1. A CR ends a line unless an LF follows it, and a CR as the
    // last byte still starts an empty last line at the end.
    const char before = bytes[static_cast<std::size_t>(position - 1)];
    return before == '\n' ||
           (before == '\r' && (position == Length() || bytes[static_cast<std::size_t>(position)] != '\n'));
}

Line PlainText::LineOf(Position position) const {
    // A position that is itself a line start belongs to that line, not the one before.
    return static_cast<Line>(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin()) - 1;
}

std::string PlainText::Range(Position start, Position end) const {
    return bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// Whether a line starts at p depends on the bytes at p - 1 and p only: an edit
// decides anew for the positions it touches and shifts the rest.
void PlainText::Insert(Position at, std::string_view inserted) {
    const auto count = static_cast<Position>(inserted.size());
    if (count == 0)
        return;
    bytes.insert(static_cast<std::size_t>(at), inserted);
    const auto first = std::lower_bound(starts.begin() + 1, starts.end(), at);
    const auto after = std::upper_bound(first, starts.end(), at);
    for (auto later = after; later != starts.end(); ++later)
        *later += count;
    // The positions decided anew are at to at + count: a line starts there
    // after a CR or LF at at - 1 to at + count - 1.
    std::vector<Position> fresh;
    // The byte before `at` is read too, because a CR or LF at at - 1 decides whether a line starts
    // at `at`. For an insert at 0 the scan starts at byte 0, and position 0 stays the first start
    // anyway.
    const auto from = static_cast<std::size_t>(std::max<Position>(at, 1) - 1);
    const std::string_view touched = std::string_view(bytes).substr(from, static_cast<std::size_t>(at + count) - from);
    for (std::size_t end = touched.find_first_of("\r\n"); end != std::string_view::npos;
         end = touched.find_first_of("\r\n", end + 1))
        if (StartsLine(static_cast<Position>(from + end) + 1))
            fresh.push_back(static_cast<Position>(from + end) + 1);
    // The fresh starts all lie from `at` to `at + count`, between the starts kept before `at` and
    // the shifted ones, so the list stays sorted.
    const auto place = starts.erase(first, after);
    starts.insert(place, fresh.begin(), fresh.end());
}

void PlainText::Delete(Position start, Position end) {
    if (start >= end)
        return;
    bytes.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    // Starts from start to end, inclusive, lose their bytes and are dropped; starts after end
    // shift left by the deleted count.
    const auto first = std::lower_bound(starts.begin() + 1, starts.end(), start);
    const auto last = std::upper_bound(first, starts.end(), end);
    for (auto later = last; later != starts.end(); ++later)
        *later -= end - start;
    const auto place = starts.erase(first, last);
    // After the delete, position start sits between a kept byte and the first byte that followed
    // the deleted range, so only it needs deciding anew.
    if (start > 0 && StartsLine(start))
        starts.insert(place, start);
}

// --- FakeDocument ---

FakeDocument::FakeDocument(std::unique_ptr<FakeText> text, int codePage) : codePage(codePage), text(std::move(text)) {
    // `this->` is needed because the parameter of the same name has already been moved into the
    // member. Styles and every indicator begin as one zero run over the whole text.
    const Position length = this->text->Length();
    styles.Insert(0, length, 0);
    for (Runs& runs : indicators)
        runs.Insert(0, length, 0);
}

void FakeDocument::Insert(Position at, std::string_view inserted) {
    const auto count = static_cast<Position>(inserted.size());
    // Only an insert of at least one byte counts as an edit.
    edits += count > 0;
    for (Runs& runs : indicators)
        runs.Insert(at, count, runs.AllZero() ? 0 : runs.ValueInsertedAt(at));
    styles.Insert(at, count, 0);
    text->Insert(at, inserted);
    // The inserted bytes come with style 0, and nothing from `at` on counts as styled any more.
    endStyled = std::min(endStyled, at);
}

void FakeDocument::Delete(Position start, Position end) {
    edits += start < end;
    for (Runs& runs : indicators)
        runs.Erase(start, end);
    styles.Erase(start, end);
    text->Delete(start, end);
    endStyled = std::min(endStyled, start);
}

// --- FakeEditor: the user's side ---

FakeEditor::FakeEditor(std::string text, Position caret, int codePage)
    : FakeEditor(std::make_shared<FakeDocument>(std::move(text), codePage), caret) {}

// The document is shared, so two views or a view and a test can hold the same text, styles and
// indicators.
FakeEditor::FakeEditor(std::shared_ptr<FakeDocument> document, Position caret)
    : document(std::move(document)), caret(caret), anchor(caret) {}

void FakeEditor::Show(std::shared_ptr<FakeDocument> shown, Position caretPosition) {
    document = std::move(shown);
    // Showing a document leaves no selection: caret and anchor both go to the given position.
    caret = anchor = caretPosition;
}

void FakeEditor::Insert(Position at, std::string_view inserted) {
    document->Insert(at, inserted);
    const auto count = static_cast<Position>(inserted.size());
    // A caret or anchor exactly at the insertion point ends up after the inserted text.
    if (caret >= at)
        caret += count;
    if (anchor >= at)
        anchor += count;
}

void FakeEditor::Type(std::string_view typed) {
    Insert(caret, typed);
    anchor = caret;
}

void FakeEditor::Delete(Position start, Position end) {
    document->Delete(start, end);
    // Caret and anchor both go to the deleted range's start, wherever they were before.
    caret = anchor = start;
}

const std::string& FakeEditor::Text() const {
    // Only a PlainText can hand out its bytes; any other FakeText throws.
    if (const auto* plain = dynamic_cast<const PlainText*>(&document->Text()))
        return plain->Bytes();
    throw std::logic_error("the document's text is not held in memory");
}

std::string FakeEditor::Indicated(int indicator, Line line) const {
    // Reads the runs directly, without a request, so the picture leaves no trace in the log. It
    // has one character per byte, line end included.
    const Runs& runs = document->indicators[static_cast<std::size_t>(indicator)];
    std::string picture;
    for (Position p = LineStart(line); p < LineStart(line + 1); ++p)
        picture += runs.ValueAt(p) != 0 ? 'X' : '-';
    return picture;
}

std::string FakeEditor::Styled(int style, Line line) const {
    std::string picture;
    for (Position p = LineStart(line); p < LineStart(line + 1); ++p)
        picture += document->styles.ValueAt(p) == style ? 'X' : '-';
    return picture;
}

// --- FakeEditor: the editor's answers ---

void FakeEditor::Record(const char* name, std::initializer_list<long long> arguments) {
    // Nothing is formatted unless a log or a journal wants it. The journal gets every request, and
    // the log only while logging is on.
    if (!logging && !journal)
        return;
    std::string request = Call(name, arguments);
    if (journal)
        journal->push_back(request);
    if (logging)
        log.push_back(std::move(request));
}

void FakeEditor::Fault(std::string_view what, std::initializer_list<long long> arguments) {
    // Faults are kept whether or not logging is on.
    faults.push_back(Call(what, arguments));
}

Position FakeEditor::LineStart(Line line) const {
    // Lines before the first start at 0 and lines at or past the count start at the document's
    // end, so LineStart(line + 1) is always the end of `line` with its line end.
    if (line < 0)
        return 0;
    if (line >= LinesTotal())
        return Size();
    return document->Text().LineStart(line);
}

Position FakeEditor::LineEnd(Line line) const {
    // The last line has no line end, so it ends with the document.
    if (line >= LinesTotal() - 1)
        return LineStart(line + 1);
    Position position = LineStart(line + 1) - 1;  // back over CR or LF
    if (position > LineStart(line) && document->Text().At(position - 1) == '\r')
        --position;
    return position;
}

Line FakeEditor::LineOf(Position position) const {
    return document->Text().LineOf(std::clamp<Position>(position, 0, Size()));
}

Position FakeEditor::CurrentPos() {
    Record("CurrentPos", {});
    return caret;
}

Line FakeEditor::LineFromPosition(Position position) {
    Record("LineFromPosition", {position});
    if (position < 0 || position > Size())
        Fault("LineFromPosition outside the document", {position});
    // The fault is noted, but the clamped answer is still given as the editor gives it.
    return LineOf(position);  // 0 before the start, the last line past the end
}

Position FakeEditor::PositionFromLine(Line line) {
    Record("PositionFromLine", {line});
    // A negative line is replaced before the other checks, so the line of the selection's start
    // then goes through them too.
    if (line < 0) {
        // The editor answers for the line of the selection's start instead.
        Fault("PositionFromLine of a negative line", {line});
        line = LineOf(std::min(anchor, caret));
    }
    if (line == 0)
        return 0;
    if (line > LinesTotal()) {
        Fault("PositionFromLine past the last line: -1", {line});
        return -1;
    }
    // The line just past the last still answers, with the document's length, and a fault is noted.
    if (line == LinesTotal())
        Fault("PositionFromLine just past the last line", {line});
    return LineStart(line);
}

Position FakeEditor::LineEndPosition(Line line) {
    Record("LineEndPosition", {line});
    if (line < 0 || line >= LinesTotal())
        Fault("LineEndPosition of no line", {line});
    return LineEnd(line);
}

Position FakeEditor::Length() {
    Record("Length", {});
    return Size();
}

int FakeEditor::CodePage() {
    Record("CodePage", {});
    return document->codePage;
}

namespace {
bool IsTrail(char byte) noexcept { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
}  // namespace

Position FakeEditor::NextCharacter(Position position) const {
    // Positions at or before -1 step to 0, and the last byte or anything after it steps to the
    // end, in any code page.
    if (position + 1 <= 0)
        return 0;
    if (position + 1 >= Size())
        return Size();
    if (document->codePage != utf8)
        return position + 1;
    // Bytes past the end read as 0, which ends any sequence.
    char bytes[4]{};
    // At most four bytes are copied, and those past the end stay 0. The step is the length
    // NextUtf8 reports for the sequence at the position.
    const Position available = std::min<Position>(4, Size() - position);
    for (Position i = 0; i < available; ++i)
        bytes[i] = document->Text().At(position + i);
    return position + encoding::NextUtf8({bytes, 4}).length;
}

std::optional<Position> FakeEditor::InsideCharacter(Position position) const {
    // Only a UTF-8 trail byte strictly inside the document can sit inside a character.
    if (document->codePage != utf8 || position <= 0 || position >= Size() || !IsTrail(document->Text().At(position)))
        return std::nullopt;
    // Walks back at most three bytes to the lead. The lead counts only if its character reaches
    // past the position, so a stray trail byte is never taken as inside. E.g. "\xC3\xA0" at bytes
    // 6 and 7: position 7 gives lead 6.
    for (Position lead = position - 1; lead >= std::max<Position>(0, position - 3); --lead) {
        if (IsTrail(document->Text().At(lead)))
            continue;
        if (NextCharacter(lead) > position)
            return lead;
        break;
    }
    return std::nullopt;
}

Position FakeEditor::PreviousCharacter(Position position) const {
    if (position - 1 <= 0)
        return 0;
    if (position - 1 >= Size())
        return Size();
    // One byte back, then back to its lead when that byte lies inside a character.
    return InsideCharacter(position - 1).value_or(position - 1);
}

Position FakeEditor::PositionRelative(Position start, Position characters) {
    Record("PositionRelative", {start, characters});
    if (start < 0 || start > Size())
        Fault("PositionRelative from outside the document", {start, characters});
    Position position = start;
    bool passed = false;
    // UTF-8 steps one character at a time. A step that stays put means the start or the end was
    // reached while characters remained.
    if (document->codePage == utf8) {
        const int step = characters > 0 ? 1 : -1;
        for (; characters != 0 && !passed; characters -= step) {
            const Position next = step > 0 ? NextCharacter(position) : PreviousCharacter(position);
            passed = next == position;
            position = next;
        }
    } else {
        // Other code pages count bytes: from 8 in a 10-byte document, 2 gives 10, but 3 goes past
        // and gives 0.
        position = start + characters;
        passed = position < 0 || position > Size();
    }
    if (passed) {
        Fault("PositionRelative past the document's end: 0", {start, characters});
        return 0;
    }
    // Landing exactly on the end is allowed. The clamp catches a start outside the document with
    // no step to take.
    return std::clamp<Position>(position, 0, Size());
}

Position FakeEditor::CountCharacters(Position start, Position end) {
    Record("CountCharacters", {start, end});
    if (start < 0 || end > Size() || end < start)
        Fault("CountCharacters outside the document", {start, end});
    start = std::clamp<Position>(start, 0, Size());
    end = std::clamp<Position>(end, 0, Size());
    // Characters cut by the range are not counted: the start moves past a character it lands
    // inside, and the end moves back to the lead of one it cuts. "ab\xC3\xA0" from 0 to 3 counts
    // 2.
    if (const auto inside = InsideCharacter(start))
        start = NextCharacter(*inside);
    if (const auto inside = InsideCharacter(end))
        end = *inside;
    Position count = 0;
    // A reversed range was clamped but stays reversed, so it counts 0.
    for (Position at = start; at < end; at = NextCharacter(at))
        ++count;
    return count;
}

std::string FakeEditor::CurLine(std::size_t bufferSize) {
    Record("CurLine", {static_cast<long long>(bufferSize)});
    // A buffer of 0 bytes, or one larger than the host reads at once, gives nothing.
    if (bufferSize == 0 || bufferSize > static_cast<std::size_t>(maxRead)) {
        Fault("CurLine with a buffer the host refuses", {static_cast<long long>(bufferSize)});
        return {};
    }
    // The line from its start, line end included, at most bufferSize bytes
    // into the host's buffer of bufferSize + 1.
    const Line line = LineOf(caret);
    const Position start = LineStart(line);
    const Position length = std::min<Position>(LineStart(line + 1) - start, static_cast<Position>(bufferSize));
    // E.g. a buffer of 4 on the line "05  value   \n" gives "05  ". Text after a NUL byte is lost
    // as the host loses it.
    return UpToNul(document->Text().Range(start, start + length));
}

std::string FakeEditor::TextRange(Position start, Position end) {
    Record("TextRange", {start, end});
    // A negative start, an empty or reversed range and a range longer than one host read are
    // refused outright. A start past the end is caught by the next check, since end is then past
    // it too.
    if (start < 0 || end <= start || end - start > maxRead) {
        Fault("TextRange the host refuses", {start, end});
        return {};
    }
    if (end > Size()) {
        // The editor copies nothing: the zeroed buffer reads as empty text.
        Fault("TextRange past the document's end", {start, end});
        return {};
    }
    return UpToNul(document->Text().Range(start, end));
}

namespace {
// A fresh view's definitions: black on white, plain; indicators 0, 1 and 2
// squiggle, "TT" and plain, in dark green, blue and red; fill alpha 30.
constexpr Colour defaultFore = 0x000000, defaultBack = 0xFFFFFF;
constexpr int defaultIndicatorStyles[] = {1, 2, 0};
constexpr Colour defaultIndicatorFores[] = {0x007F00, 0xFF0000, 0x0000FF};
constexpr int defaultAlpha = 30;
constexpr int defaultOutlineAlpha = 50;

template <class T>
bool Assign(std::optional<T>& slot, T value, T standing) {
    // The definition is stored even when it changes nothing. A change counts only when the value
    // differs from what was in effect: setting an unset style's foreground to black is no change.
    const bool changed = slot.value_or(standing) != value;
    slot = value;
    return changed;
}

// Only indicators 0 to 2 have a standing style and colour; every other indicator answers 0.
int DefaultIndicatorStyle(int indicator) { return indicator >= 0 && indicator < 3 ? defaultIndicatorStyles[indicator] : 0; }
Colour DefaultIndicatorFore(int indicator) { return indicator >= 0 && indicator < 3 ? defaultIndicatorFores[indicator] : 0; }
}  // namespace

bool FakeEditor::ValidStyle(const char* request, int style) {
    // The request's own fault name is noted, and the caller leaves its definitions alone.
    if (style >= 0 && style <= styleMax)
        return true;
    Fault(request, {style});
    return false;
}

bool FakeEditor::ValidIndicator(const char* request, int indicator) {
    if (indicator >= 0 && indicator < indicatorCount)
        return true;
    Fault(request, {indicator});
    return false;
}

void FakeEditor::StyleClearAll() {
    // Counts as a change even when no style was defined, and every style falls back to black on
    // white, not bold.
    Record("StyleClearAll", {});
    ++styleClearAlls;
    ++changes;
    styleDefinitions.clear();
}

void FakeEditor::StyleSetFore(int style, Colour colour) {
    // The request is logged before it is checked, so a refused request is still in the log.
    Record("StyleSetFore", {style, colour});
    if (ValidStyle("StyleSetFore of no style", style))
        changes += Assign(styleDefinitions[style].fore, colour, defaultFore);
}

void FakeEditor::StyleSetBack(int style, Colour colour) {
    Record("StyleSetBack", {style, colour});
    if (ValidStyle("StyleSetBack of no style", style))
        changes += Assign(styleDefinitions[style].back, colour, defaultBack);
}

void FakeEditor::StyleSetBold(int style, bool bold) {
    Record("StyleSetBold", {style, bold ? 1 : 0});
    if (ValidStyle("StyleSetBold of no style", style))
        changes += Assign(styleDefinitions[style].bold, bold, false);
}

Colour FakeEditor::StyleGetFore(int style) {
    Record("StyleGetFore", {style});
    return Defined(styleDefinitions, style, &StyleDefinition::fore, defaultFore);
}

Colour FakeEditor::StyleGetBack(int style) {
    Record("StyleGetBack", {style});
    return Defined(styleDefinitions, style, &StyleDefinition::back, defaultBack);
}

int FakeEditor::TextWidth(int style, const char* text) {
    Record("TextWidth", {style});
    // strlen counts bytes, so each byte of a NUL-terminated text is 8 wide, plus boldExtraWidth
    // when the style is bold: "abc" in bold is 3 * (8 + boldExtraWidth).
    const auto letters = static_cast<int>(std::strlen(text));
    // The style's bold read without a request of its own: the real editor measures, it is not asked.
    const bool bold = Defined(styleDefinitions, style, &StyleDefinition::bold, false);
    return letters * (8 + (bold ? boldExtraWidth : 0));
}

bool FakeEditor::StyleGetBold(int style) {
    Record("StyleGetBold", {style});
    return Defined(styleDefinitions, style, &StyleDefinition::bold, false);
}

void FakeEditor::StartStyling(Position start) {
    Record("StartStyling", {start});
    // A start outside the document is noted but kept, and SetStyling then fills only what lies
    // inside it.
    if (start < 0 || start > Size())
        Fault("StartStyling outside the document", {start});
    document->endStyled = start;
}

void FakeEditor::SetStyling(Position length, int style) {
    Record("SetStyling", {length, style});
    if (length < 0) {
        Fault("SetStyling with a negative length", {length, style});
        return;
    }
    const Position start = document->endStyled;
    Position end = 0;
    // A sum that would overflow stops at the largest position; Runs::Fill clamps it to the
    // document's end.
    if (__builtin_add_overflow(start, length, &end))
        end = std::numeric_limits<Position>::max();
    if (start < 0 || end > Size())
        Fault("SetStyling outside the document", {start, length});
    // The editor styles byte by byte and skips the bytes that are not there.
    if (ValidStyle("SetStyling with no style", style))
        changes += document->styles.Fill(start, end, style);
    // The styling position moves by the length even when the style was refused or the range ran
    // outside, so consecutive SetStyling calls go on where the last one ended: from 10,
    // SetStyling(5, 3) styles 10 to 15 and leaves 15.
    document->endStyled = end;
}

void FakeEditor::IndicSetStyle(int indicator, int indicatorStyle) {
    Record("IndicSetStyle", {indicator, indicatorStyle});
    if (ValidIndicator("IndicSetStyle of no indicator", indicator))
        changes += Assign(indicatorDefinitions[indicator].style, indicatorStyle, DefaultIndicatorStyle(indicator));
}

void FakeEditor::IndicSetFore(int indicator, Colour colour) {
    Record("IndicSetFore", {indicator, colour});
    if (ValidIndicator("IndicSetFore of no indicator", indicator))
        changes += Assign(indicatorDefinitions[indicator].fore, colour, DefaultIndicatorFore(indicator));
}

void FakeEditor::IndicSetAlpha(int indicator, int alpha) {
    Record("IndicSetAlpha", {indicator, alpha});
    if (ValidIndicator("IndicSetAlpha of no indicator", indicator))
        changes += Assign(indicatorDefinitions[indicator].alpha, alpha, defaultAlpha);
}

int FakeEditor::IndicGetStyle(int indicator) {
    Record("IndicGetStyle", {indicator});
    return Defined(indicatorDefinitions, indicator, &IndicatorDefinition::style, DefaultIndicatorStyle(indicator));
}

Colour FakeEditor::IndicGetFore(int indicator) {
    Record("IndicGetFore", {indicator});
    return Defined(indicatorDefinitions, indicator, &IndicatorDefinition::fore, DefaultIndicatorFore(indicator));
}

int FakeEditor::IndicGetAlpha(int indicator) {
    Record("IndicGetAlpha", {indicator});
    return Defined(indicatorDefinitions, indicator, &IndicatorDefinition::alpha, defaultAlpha);
}

void FakeEditor::IndicSetOutlineAlpha(int indicator, int alpha) {
    Record("IndicSetOutlineAlpha", {indicator, alpha});
    if (ValidIndicator("IndicSetOutlineAlpha of no indicator", indicator))
        changes += Assign(indicatorDefinitions[indicator].outlineAlpha, alpha, defaultOutlineAlpha);
}

int FakeEditor::IndicGetOutlineAlpha(int indicator) {
    Record("IndicGetOutlineAlpha", {indicator});
    return Defined(indicatorDefinitions, indicator, &IndicatorDefinition::outlineAlpha, defaultOutlineAlpha);
}

void FakeEditor::IndicSetUnder(int indicator, bool under) {
    Record("IndicSetUnder", {indicator, under ? 1 : 0});
    if (ValidIndicator("IndicSetUnder of no indicator", indicator))
        changes += Assign(indicatorDefinitions[indicator].under, under, false);
}

bool FakeEditor::IndicGetUnder(int indicator) {
    Record("IndicGetUnder", {indicator});
    return Defined(indicatorDefinitions, indicator, &IndicatorDefinition::under, false);
}

void FakeEditor::SetIndicatorCurrent(int indicator) {
    // The current indicator belongs to the document, so showing another document in this view
    // brings that document's current indicator with it.
    Record("SetIndicatorCurrent", {indicator});
    if (ValidIndicator("SetIndicatorCurrent out of range", indicator))
        document->currentIndicator = indicator;
    else
        document->currentIndicator = -1;  // later fills go nowhere the model keeps
}

void FakeEditor::Fill(const char* request, Position start, Position length, int value) {
    Record(request, {start, length});
    const std::string name(request);
    // A negative length is refused before anything else, and nothing is filled.
    if (length < 0) {
        Fault(name + " with a negative length", {start, length});
        return;
    }
    Position end = 0;
    // Checked before the start, so a range ending past the document is refused whole. A negative
    // start only gets noted.
    if (__builtin_add_overflow(start, length, &end) || end > Size()) {
        // RunStyles::FillRange leaves everything as it was.
        Fault(name + " past the document's end", {start, length});
        return;
    }
    // The fill still happens from 0: start -3 with length 5 marks 0 to 2.
    if (start < 0)
        Fault(name + " before the document's start", {start, length});  // filled from 0
    const int indicator = document->currentIndicator;
    if (indicator < 0 || indicator >= indicatorCount)
        return;
    // Counts as a change only when some byte's value differed, so filling an existing mark again
    // leaves `changes` as it was.
    changes += document->indicators[static_cast<std::size_t>(indicator)].Fill(start, end, value);
}

// Filling sets the current indicator's value to 1 and clearing sets it to 0.
void FakeEditor::IndicatorFillRange(Position start, Position length) { Fill("IndicatorFillRange", start, length, 1); }
void FakeEditor::IndicatorClearRange(Position start, Position length) { Fill("IndicatorClearRange", start, length, 0); }

int FakeEditor::IndicatorValueAt(int indicator, Position position) {
    Record("IndicatorValueAt", {indicator, position});
    if (!ValidIndicator("IndicatorValueAt of no indicator", indicator))
        return 0;
    // A position outside is noted, but still answered: RunOf reads it as the first or the last
    // run.
    if (position < 0 || position >= Size())
        Fault("IndicatorValueAt outside the document", {indicator, position});
    const Runs& runs = document->indicators[static_cast<std::size_t>(indicator)];
    // An indicator set nowhere reads as 0 at every position.
    return runs.AllZero() ? 0 : runs.ValueAt(position);
}

Position FakeEditor::IndicatorEnd(int indicator, Position position) {
    Record("IndicatorEnd", {indicator, position});
    if (!ValidIndicator("IndicatorEnd of no indicator", indicator))
        return 0;
    if (position < 0 || position > Size())
        Fault("IndicatorEnd outside the document", {indicator, position});
    // An indicator set nowhere has no runs at all: the editor answers 0.
    const Runs& runs = document->indicators[static_cast<std::size_t>(indicator)];
    // Otherwise the answer is the end of the run that holds the position.
    return runs.AllZero() ? 0 : runs.RunEnd(position);
}

void FakeEditor::SetSel(Position anchorPosition, Position caretPosition) {
    Record("SetSel", {anchorPosition, caretPosition});
    // Negative values mean "document end" for the caret and "no selection" for
    // the anchor; beyond that the editor clamps into the document.
    if (anchorPosition < 0 || caretPosition < 0 || anchorPosition > Size() || caretPosition > Size())
        Fault("SetSel outside the document", {anchorPosition, caretPosition});
    // The selection keeps the request as made, negative values included, before the negatives are
    // read and the positions clamped below.
    selection = {anchorPosition, caretPosition};
    ++caretMoves;
    // A negative caret goes to the document's end, and a negative anchor to the caret, which
    // leaves no selection.
    if (caretPosition < 0)
        caretPosition = Size();
    if (anchorPosition < 0)
        anchorPosition = caretPosition;
    caret = std::clamp<Position>(caretPosition, 0, Size());
    anchor = std::clamp<Position>(anchorPosition, 0, Size());
}

void FakeEditor::GotoPos(Position position) {
    Record("GotoPos", {position});
    if (position < 0 || position > Size())
        Fault("GotoPos outside the document", {position});
    // The selection collapses onto the clamped position.
    caret = anchor = std::clamp<Position>(position, 0, Size());
    ++caretMoves;
}

void FakeEditor::GrabFocus() { Record("GrabFocus", {}); }

std::string_view FakeEditor::RangePointer(Position start, Position length) {
    Record("RangePointer", {start, length});
    // Comparing against Size() - start avoids computing start + length, which could overflow.
    if (start < 0 || length < 0 || start > Size() || length > Size() - start) {
        Fault("RangePointer outside the document", {start, length});
        return {};
    }
    // A pointer into the text itself where it is held in one piece.
    if (const auto* plain = dynamic_cast<const PlainText*>(&document->Text()))
        return std::string_view(plain->Bytes()).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    // Text not held in one piece is copied, and the view then stays usable only until the next
    // pointer request replaces the copy.
    pointed = document->Text().Range(start, start + length);
    return pointed;
}

std::string_view FakeEditor::CharacterPointer() {
    Record("CharacterPointer", {});
    // Goes through RangePointer, so the log shows a RangePointer request after this one.
    return RangePointer(0, Size());
}

std::uintptr_t FakeEditor::DocumentId() {
    Record("DocumentId", {});
    // The id is the document's address, so two views showing one document give the same id, and
    // Show changes it.
    return reinterpret_cast<std::uintptr_t>(document.get());
}

Line FakeEditor::FirstVisibleLine() {
    Record("FirstVisibleLine", {});
    return topLine;
}

Line FakeEditor::LinesOnScreen() {
    Record("LinesOnScreen", {});
    return linesOnScreen;
}

Line FakeEditor::DocLineFromVisible(Line displayLine) {
    Record("DocLineFromVisible", {displayLine});
    // Display lines are document lines here, clamped to the document, with no folding or wrapping.
    return std::clamp<Line>(displayLine, 0, LinesTotal() - 1);
}

Line FakeEditor::LineCount() {
    Record("LineCount", {});
    return LinesTotal();
}

Editor& FakeViews::Current() {
    // Every ask is counted. With flipAfterAsk set, the answer is the current view, and the next
    // ask gets the other one.
    ++asks;
    Editor& answer = *views[static_cast<std::size_t>(current)];
    if (flipAfterAsk)
        current = 1 - current;
    return answer;
}

Editor* FakeViews::Other() {
    // Always the view that Current would not answer now.
    return views[static_cast<std::size_t>(1 - current)];
}

}  // namespace korvex::testing
