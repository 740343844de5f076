// A model of the editor for the analysis: documents and views that answer the
// analysis' requests as Scintilla 5.3.3 behind the host's wrapper does, at and
// beyond the document's edges too, keep styles and indicator values in runs as
// the editor does, and note every request the real editor would refuse, clamp
// or answer with -1. The unit tests and the caret-road fuzz target share it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/Editor.h"

namespace korvex::testing {

// Values over [0, Length()) in runs, as the editor keeps indicator values:
// neighbouring runs differ and none is empty. Positions outside answer with
// the nearest run, as the editor's run lookup does.
class Runs {
public:
    [[nodiscard]] Position Length() const noexcept { return length; }
    [[nodiscard]] int ValueAt(Position position) const noexcept;
    [[nodiscard]] Position RunEnd(Position position) const noexcept;
    [[nodiscard]] bool AllZero() const noexcept { return values.size() == 1 && values.front() == 0; }
    // The runs as [start, end, value) triples, for checks over a whole document.
    [[nodiscard]] std::size_t Count() const noexcept { return starts.size(); }
    [[nodiscard]] Position Start(std::size_t run) const noexcept { return starts[run]; }
    [[nodiscard]] Position End(std::size_t run) const noexcept {
        return run + 1 < starts.size() ? starts[run + 1] : length;
    }
    [[nodiscard]] int Value(std::size_t run) const noexcept { return values[run]; }

    // [start, end) within [0, Length()); answers whether a value changed.
    bool Fill(Position start, Position end, int value);
    void Insert(Position at, Position count, int value);
    void Erase(Position start, Position end);
    // The value that text inserted at a position gets in the editor's
    // indicator runs.
    [[nodiscard]] int ValueInsertedAt(Position at) const noexcept;

private:
    [[nodiscard]] std::size_t RunOf(Position position) const noexcept;
    std::size_t SplitAt(Position position);  // the run that starts there
    void MergeAround(std::size_t run);

    std::vector<Position> starts{0};
    std::vector<int> values{0};
    Position length = 0;
};

// A document's bytes and its lines. Line ends are CR LF, LF or a CR alone, as
// the editor counts them by default.
class FakeText {
public:
    virtual ~FakeText() = default;
    [[nodiscard]] virtual Position Length() const = 0;
    [[nodiscard]] virtual Line Lines() const = 0;  // at least 1: an empty text has one line
    [[nodiscard]] virtual Position LineStart(Line line) const = 0;  // 0 <= line < Lines()
    [[nodiscard]] virtual Line LineOf(Position position) const = 0;  // 0 <= position <= Length()
    [[nodiscard]] virtual char At(Position position) const = 0;  // 0 <= position < Length()
    [[nodiscard]] virtual std::string Range(Position start, Position end) const = 0;
    virtual void Insert(Position at, std::string_view bytes) = 0;
    virtual void Delete(Position start, Position end) = 0;
};

// Text held in memory, with its line starts kept up to date on every edit, so
// that a request never costs more than a lookup.
class PlainText final : public FakeText {
public:
    explicit PlainText(std::string bytes);
    [[nodiscard]] const std::string& Bytes() const noexcept { return bytes; }

    Position Length() const override { return static_cast<Position>(bytes.size()); }
    Line Lines() const override { return static_cast<Line>(starts.size()); }
    Position LineStart(Line line) const override { return starts[static_cast<std::size_t>(line)]; }
    Line LineOf(Position position) const override;
    char At(Position position) const override { return bytes[static_cast<std::size_t>(position)]; }
    std::string Range(Position start, Position end) const override;
    void Insert(Position at, std::string_view inserted) override;
    void Delete(Position start, Position end) override;

private:
    [[nodiscard]] bool StartsLine(Position position) const noexcept;  // 0 < position <= Length()

    std::string bytes;
    std::vector<Position> starts;
};

// What the editor keeps per document, shared by the views that show it: the
// text, its code page, the styles of its bytes and its indicators.
class FakeDocument {
public:
    static constexpr int indicatorCount = 36;  // 0 to INDICATOR_MAX

    explicit FakeDocument(std::unique_ptr<FakeText> text, int codePage = 0);
    explicit FakeDocument(std::string text, int codePage = 0)
        : FakeDocument(std::make_unique<PlainText>(std::move(text)), codePage) {}

    [[nodiscard]] FakeText& Text() noexcept { return *text; }
    [[nodiscard]] const FakeText& Text() const noexcept { return *text; }
    [[nodiscard]] Position Length() const { return text->Length(); }

    // The user's edits. Indicator values and styles move with the text as the
    // editor moves them: text inserted inside a run joins it; text at a run's
    // edge or at the document's end is unmarked; inserted text has style 0;
    // deleted text takes its marks along.
    void Insert(Position at, std::string_view inserted);
    void Delete(Position start, Position end);

    int codePage = 0;
    std::uint64_t edits = 0;  // Insert and Delete calls that changed the text
    Runs styles;
    std::array<Runs, indicatorCount> indicators;
    int currentIndicator = 0;
    Position endStyled = 0;

private:
    std::unique_ptr<FakeText> text;
};

// One editor view showing a document; requests go to it as to the host's
// wrapper around a Scintilla view. Each request is logged (unless logging is
// off), and each that the real editor would refuse, clamp or answer with -1
// is noted in faults.
class FakeEditor final : public Editor {
public:
    static constexpr int indicatorCount = FakeDocument::indicatorCount;
    static constexpr int utf8 = 65001;

    explicit FakeEditor(std::string text = {}, Position caret = 0, int codePage = 0);
    explicit FakeEditor(std::shared_ptr<FakeDocument> document, Position caret = 0);

    // Another document in this view, as on a switch of tabs: the view keeps its
    // style definitions, the document its marks.
    void Show(std::shared_ptr<FakeDocument> shown, Position caretPosition);
    [[nodiscard]] FakeDocument& Document() noexcept { return *document; }
    [[nodiscard]] const std::shared_ptr<FakeDocument>& SharedDocument() const noexcept { return document; }

    // The user's edits through this view (see FakeDocument); they move only this
    // view's caret.
    void Type(std::string_view typed);                    // at the caret, caret after it
    void Insert(Position at, std::string_view inserted);  // the caret moves along if at or after it
    void Delete(Position start, Position end);            // caret at start
    void MoveCaret(Position position) { caret = anchor = position; }
    [[nodiscard]] Position Caret() const noexcept { return caret; }
    [[nodiscard]] Position Anchor() const noexcept { return anchor; }
    // The text, for a document held in memory.
    [[nodiscard]] const std::string& Text() const;

    // The positions of a line, its line end included: 'X' where the indicator
    // is set (or the style is the one asked for), '-' elsewhere.
    [[nodiscard]] std::string Indicated(int indicator, Line line) const;
    [[nodiscard]] std::string Styled(int style, Line line) const;

    struct StyleDefinition {
        std::optional<Colour> fore, back;
        std::optional<bool> bold;
        friend bool operator==(const StyleDefinition&, const StyleDefinition&) = default;
    };
    struct IndicatorDefinition {
        std::optional<int> style;
        std::optional<Colour> fore;
        std::optional<int> alpha;
        std::optional<int> outlineAlpha;
        std::optional<bool> under;
        friend bool operator==(const IndicatorDefinition&, const IndicatorDefinition&) = default;
    };
    std::map<int, StyleDefinition> styleDefinitions;  // emptied by StyleClearAll
    std::map<int, IndicatorDefinition> indicatorDefinitions;
    int styleClearAlls = 0;
    // Requests that changed the document's marks and styles or the view's
    // definitions: each makes the real editor repaint and report an update.
    int changes = 0;
    std::optional<std::pair<Position, Position>> selection;  // anchor, caret of the last SetSel
    int caretMoves = 0;  // SetSel and GotoPos requests

    bool logging = true;
    // A font whose bold letters are wider than its regular ones by this many pixels.
    int boldExtraWidth = 0;
    std::vector<std::string> log;     // every request, as "Name(arg,arg)"
    std::vector<std::string>* journal = nullptr;  // also there, when shared with a panel
    std::vector<std::string> faults;  // requests the real editor refuses, clamps or answers with -1

    // Editor.
    Position CurrentPos() override;
    Line LineFromPosition(Position position) override;
    Position PositionFromLine(Line line) override;
    Position LineEndPosition(Line line) override;
    Position Length() override;
    int CodePage() override;
    Position PositionRelative(Position start, Position characters) override;
    Position CountCharacters(Position start, Position end) override;
    std::string CurLine(std::size_t bufferSize) override;
    std::string TextRange(Position start, Position end) override;
    void StyleClearAll() override;
    void StyleSetFore(int style, Colour colour) override;
    void StyleSetBack(int style, Colour colour) override;
    void StyleSetBold(int style, bool bold) override;
    Colour StyleGetFore(int style) override;
    Colour StyleGetBack(int style) override;
    bool StyleGetBold(int style) override;
    int TextWidth(int style, const char* text) override;
    void StartStyling(Position start) override;
    void SetStyling(Position length, int style) override;
    void IndicSetStyle(int indicator, int indicatorStyle) override;
    void IndicSetFore(int indicator, Colour colour) override;
    void IndicSetAlpha(int indicator, int alpha) override;
    int IndicGetStyle(int indicator) override;
    Colour IndicGetFore(int indicator) override;
    int IndicGetAlpha(int indicator) override;
    void IndicSetOutlineAlpha(int indicator, int alpha) override;
    int IndicGetOutlineAlpha(int indicator) override;
    void IndicSetUnder(int indicator, bool under) override;
    bool IndicGetUnder(int indicator) override;
    void SetIndicatorCurrent(int indicator) override;
    void IndicatorFillRange(Position start, Position length) override;
    void IndicatorClearRange(Position start, Position length) override;
    int IndicatorValueAt(int indicator, Position position) override;
    Position IndicatorEnd(int indicator, Position position) override;
    void SetSel(Position anchor, Position caret) override;
    void GotoPos(Position position) override;
    void GrabFocus() override;
    std::string_view RangePointer(Position start, Position length) override;
    std::string_view CharacterPointer() override;
    std::uintptr_t DocumentId() override;
    Line FirstVisibleLine() override;
    Line LinesOnScreen() override;
    Line DocLineFromVisible(Line displayLine) override;
    Line LineCount() override;

    // The view: its top line and how many lines it shows; no folding or wrapping.
    Line topLine = 0;
    Line linesOnScreen = 40;

private:
    [[nodiscard]] Position Size() const { return document->Length(); }
    [[nodiscard]] Line LinesTotal() const { return document->Text().Lines(); }
    // The editor's LineStart: 0 before the first line, the length after the last.
    [[nodiscard]] Position LineStart(Line line) const;
    [[nodiscard]] Position LineEnd(Line line) const;  // the editor's answer, -1 for line -1
    [[nodiscard]] Line LineOf(Position position) const;
    // Characters as the editor steps over them: in UTF-8 a well-formed
    // sequence at once, any other byte alone; in another code page a byte.
    [[nodiscard]] Position NextCharacter(Position position) const;
    [[nodiscard]] Position PreviousCharacter(Position position) const;
    // The start of the well-formed UTF-8 character that position lies inside.
    [[nodiscard]] std::optional<Position> InsideCharacter(Position position) const;
    [[nodiscard]] bool ValidStyle(const char* request, int style);
    [[nodiscard]] bool ValidIndicator(const char* request, int indicator);
    void Fill(const char* request, Position start, Position length, int value);
    void Record(const char* name, std::initializer_list<long long> arguments);
    void Fault(std::string_view what, std::initializer_list<long long> arguments);

    std::shared_ptr<FakeDocument> document;
    Position caret = 0;
    Position anchor = 0;
    std::string pointed;  // the bytes a pointer request gave, for text not held in one piece
};

// Two editor views; Current() answers with the one named current. With
// flipAfterAsk the host's answer changes after every question, which shows
// whether an operation asks once or again and again.
class FakeViews final : public Views {
public:
    FakeViews(FakeEditor& main, FakeEditor& second) noexcept : views{&main, &second} {}

    Editor& Current() override;
    Editor* Other() override;

    std::array<FakeEditor*, 2> views;
    int current = 0;
    int asks = 0;
    bool flipAfterAsk = false;
};

}  // namespace korvex::testing
