// The analysis' editor requests, sent to a Scintilla view.
#pragma once

#include <windows.h>

#include "analysis/Editor.h"

namespace korvex::host {

class ScintillaEditor final : public Editor {
public:
    explicit ScintillaEditor(HWND view = nullptr) noexcept { Target(view); }
    // Aims at `view`, through the editor's direct function where it gives one:
    // a message sent to the view passes every window procedure the host and
    // other plug-ins put before it, which under Wine asks the server for each.
    void Target(HWND view) noexcept;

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

private:
    // The document's bytes [start, start + length) of a document of `size`
    // bytes, or none for a range outside it.
    std::string_view PointerWithin(Position start, Position length, Position size) const noexcept;
    using DirectFunction = LRESULT(__cdecl*)(LPARAM, UINT, WPARAM, LPARAM);
    // The direct function only while the view lives: a message to a view
    // that is gone does nothing, a call through its pointer would crash.
    LRESULT Call(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const noexcept {
        return direct && ::IsWindow(hwnd) ? direct(directPointer, message, wParam, lParam)
                                          : ::SendMessageW(hwnd, message, wParam, lParam);
    }
    HWND hwnd = nullptr;
    DirectFunction direct = nullptr;
    LPARAM directPointer = 0;
};

// The view the host names as current, asked afresh on every Current(). One
// editor object per view, so a reference an operation holds stays aimed at
// the view it was given, whatever a nested operation asks later.
class HostViews final : public Views {
public:
    Editor& Current() override;
    Editor* Other() override;

private:
    ScintillaEditor main;
    ScintillaEditor second;
};

}  // namespace korvex::host
