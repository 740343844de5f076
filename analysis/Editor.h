// The editor requests the analysis makes, as a narrow interface: the Windows
// build sends them to a Scintilla view, tests answer them from a fake.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvex {

using Position = std::int64_t;  // byte offset in the document
using Line = std::int64_t;      // 0-based line number
using Colour = std::int32_t;    // 0xBBGGRR, as the editor takes it

class Editor {
public:
    virtual ~Editor() = default;

    [[nodiscard]] virtual Position CurrentPos() = 0;
    [[nodiscard]] virtual Line LineFromPosition(Position position) = 0;
    [[nodiscard]] virtual Position PositionFromLine(Line line) = 0;
    [[nodiscard]] virtual Position LineEndPosition(Line line) = 0;
    [[nodiscard]] virtual Position Length() = 0;
    [[nodiscard]] virtual int CodePage() = 0;  // 65001: the document is UTF-8
    // Characters as the document's code page makes them: the position that
    // lies `characters` whole characters after start (before it, negative),
    // 0 where that passes either end of the document (SCI_POSITIONRELATIVE);
    // the whole characters between two positions (SCI_COUNTCHARACTERS).
    [[nodiscard]] virtual Position PositionRelative(Position start, Position characters) = 0;
    [[nodiscard]] virtual Position CountCharacters(Position start, Position end) = 0;

    // The caret line from its start, line end included, at most bufferSize
    // bytes: the editor's SCI_GETCURLINE into a zeroed buffer of bufferSize + 1
    // (editors before 5.1.5 copy one byte fewer).
    [[nodiscard]] virtual std::string CurLine(std::size_t bufferSize) = 0;
    // Bytes [start, end) up to the first zero byte, cut at the document's
    // end; the caller guarantees start < end.
    [[nodiscard]] virtual std::string TextRange(Position start, Position end) = 0;

    // The document's own bytes [start, start + length), cut to the document,
    // without a copy: valid until the text changes. The editor moves its gap
    // only when it lies inside the range. Empty when it gives no pointer.
    [[nodiscard]] virtual std::string_view RangePointer(Position start, Position length) = 0;
    // The whole document in one piece (the editor moves its gap to the end).
    [[nodiscard]] virtual std::string_view CharacterPointer() = 0;
    // Which document the view shows; changes with a switch of document.
    [[nodiscard]] virtual std::uintptr_t DocumentId() = 0;

    // The lines in view: display lines from the top, mapped to document lines.
    [[nodiscard]] virtual Line FirstVisibleLine() = 0;
    [[nodiscard]] virtual Line LinesOnScreen() = 0;
    [[nodiscard]] virtual Line DocLineFromVisible(Line displayLine) = 0;
    [[nodiscard]] virtual Line LineCount() = 0;

    virtual void StyleClearAll() = 0;
    virtual void StyleSetFore(int style, Colour colour) = 0;
    virtual void StyleSetBack(int style, Colour colour) = 0;
    virtual void StyleSetBold(int style, bool bold) = 0;
    // What the view has now: the host redefines styles on its own (another
    // language, another theme), so a definition is checked, not remembered.
    [[nodiscard]] virtual Colour StyleGetFore(int style) = 0;
    [[nodiscard]] virtual Colour StyleGetBack(int style) = 0;
    [[nodiscard]] virtual bool StyleGetBold(int style) = 0;
    // The width in pixels of a text drawn in a style.
    [[nodiscard]] virtual int TextWidth(int style, const char* text) = 0;
    virtual void StartStyling(Position start) = 0;
    virtual void SetStyling(Position length, int style) = 0;

    virtual void IndicSetStyle(int indicator, int indicatorStyle) = 0;
    virtual void IndicSetFore(int indicator, Colour colour) = 0;
    virtual void IndicSetAlpha(int indicator, int alpha) = 0;
    [[nodiscard]] virtual int IndicGetStyle(int indicator) = 0;
    [[nodiscard]] virtual Colour IndicGetFore(int indicator) = 0;
    [[nodiscard]] virtual int IndicGetAlpha(int indicator) = 0;
    virtual void IndicSetOutlineAlpha(int indicator, int alpha) = 0;
    [[nodiscard]] virtual int IndicGetOutlineAlpha(int indicator) = 0;
    // Drawn under the text, over the line's background: the current line's
    // highlight included, which replaces every style's background.
    virtual void IndicSetUnder(int indicator, bool under) = 0;
    [[nodiscard]] virtual bool IndicGetUnder(int indicator) = 0;
    virtual void SetIndicatorCurrent(int indicator) = 0;
    virtual void IndicatorFillRange(Position start, Position length) = 0;
    virtual void IndicatorClearRange(Position start, Position length) = 0;
    // Where an indicator really is: the editor moves and stretches indicator
    // runs with the text. IndicatorEnd answers the end of the run holding
    // position, and 0 while the indicator is set nowhere in the document.
    [[nodiscard]] virtual int IndicatorValueAt(int indicator, Position position) = 0;
    [[nodiscard]] virtual Position IndicatorEnd(int indicator, Position position) = 0;

    virtual void SetSel(Position anchor, Position caret) = 0;
    virtual void GotoPos(Position position) = 0;
    virtual void GrabFocus() = 0;
};

// Which view is current is the host's answer at the moment of asking: each
// operation asks once and sends all its requests to the view it got.
class Views {
public:
    virtual ~Views() = default;
    [[nodiscard]] virtual Editor& Current() = 0;
    // The view that is not current, where there is one: a document shown
    // there can be reached without changing what either view shows.
    [[nodiscard]] virtual Editor* Other() { return nullptr; }
};

}  // namespace korvex
