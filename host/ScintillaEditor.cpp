/*
 * Carries out the analysis' editor requests by sending Scintilla messages to a host view, most of
 * them as one message through Call. Target caches the view's direct function and pointer when the
 * view changes, and Call uses them while the window exists, otherwise SendMessageW. Text reads are
 * checked against MaxRead and the document's length before the editor is asked, and the pointer
 * reads return views into the editor's own text. HostViews keeps one ScintillaEditor per host view
 * and re-aims it at the current or the other view on each request.
 */
#include "host/ScintillaEditor.h"

#include <algorithm>
#include <vector>

#include "host/HostInterface.h"
#include "host/PluginBase.h"

namespace korvex::host {

namespace {
// The plug-in reads a caret line, a header field or one record field: far
// less than this. A larger request is a fault, not a read.
constexpr Position MaxRead = 1 << 20;

// Convert a Position to the message parameter types; every position argument below goes through
// one of them.
WPARAM W(Position value) noexcept { return static_cast<WPARAM>(value); }
LPARAM L(Position value) noexcept { return static_cast<LPARAM>(value); }
}  // namespace

// The cached pair is cleared before the window check, so a null or closed view leaves direct unset
// and every Call falls back to SendMessageW.
void ScintillaEditor::Target(HWND view) noexcept {
    // Asked once per view: a view that gives no direct function is sent messages.
    if (view == hwnd)
        return;
    hwnd = view;
    direct = nullptr;
    directPointer = 0;
    // The pair lives as long as the view does; a view that is gone answers 0.
    if (!view || !::IsWindow(view))
        return;
    const LRESULT function = ::SendMessageW(view, sci::GETDIRECTFUNCTION, 0, 0);
    const LRESULT pointer = ::SendMessageW(view, sci::GETDIRECTPOINTER, 0, 0);
    // If either answer is 0, the object stays on plain messages.
    if (function && pointer) {
        direct = reinterpret_cast<DirectFunction>(function);
        directPointer = pointer;
    }
}

// Each of these wrappers is a single message through Call, with its answer cast to the interface's
// type.
Position ScintillaEditor::CurrentPos() { return Call(sci::GETCURRENTPOS); }
Line ScintillaEditor::LineFromPosition(Position position) { return Call(sci::LINEFROMPOSITION, W(position)); }
Position ScintillaEditor::PositionFromLine(Line line) { return Call(sci::POSITIONFROMLINE, W(line)); }
Position ScintillaEditor::LineEndPosition(Line line) { return Call(sci::GETLINEENDPOSITION, W(line)); }
Position ScintillaEditor::Length() { return Call(sci::GETLENGTH); }
int ScintillaEditor::CodePage() { return static_cast<int>(Call(sci::GETCODEPAGE)); }
// The character count goes as LPARAM, a signed type, so a negative count, which moves backwards,
// keeps its sign.
Position ScintillaEditor::PositionRelative(Position start, Position characters) {
    return Call(sci::POSITIONRELATIVE, W(start), L(characters));
}
Position ScintillaEditor::CountCharacters(Position start, Position end) {
    return Call(sci::COUNTCHARACTERS, W(start), L(end));
}

std::string ScintillaEditor::CurLine(std::size_t bufferSize) {
    // A size of 0 or above MaxRead gives an empty string without asking the editor.
    if (bufferSize == 0 || bufferSize > static_cast<std::size_t>(MaxRead))
        return {};
    // The editor copies up to wParam bytes of the line and then a terminator
    // (older versions one byte fewer): room for both, zeroed.
    std::vector<char> buffer(bufferSize + 1, '\0');
    Call(sci::GETCURLINE, bufferSize, reinterpret_cast<LPARAM>(buffer.data()));
    // Writing the terminator again bounds the string built below, even when the editor filled
    // every byte of the buffer.
    buffer[bufferSize] = '\0';
    // The text ends at the first NUL, so a line holding one is cut there.
    return std::string(buffer.data());
}

std::string ScintillaEditor::TextRange(Position start, Position end) {
    // Empty, reversed, negative or over-MaxRead ranges give nothing. The end is then clipped to
    // the document: with 100 bytes, 90 to 120 reads 10 bytes, and a start at or past 100 leaves a
    // length of 0 or less, which PointerWithin refuses.
    if (start < 0 || end <= start || end - start > MaxRead)
        return {};
    const Position size = Length();
    const std::string_view text = PointerWithin(start, std::min(end, size) - start, size);
    // Cut at the first NUL byte in the range, as CurLine's text is.
    return std::string(text.substr(0, text.find('\0')));
}

void ScintillaEditor::StyleClearAll() { Call(sci::STYLECLEARALL); }
void ScintillaEditor::StyleSetFore(int style, Colour colour) { Call(sci::STYLESETFORE, style, colour); }
void ScintillaEditor::StyleSetBack(int style, Colour colour) { Call(sci::STYLESETBACK, style, colour); }
void ScintillaEditor::StyleSetBold(int style, bool bold) { Call(sci::STYLESETBOLD, style, bold ? 1 : 0); }
Colour ScintillaEditor::StyleGetFore(int style) { return static_cast<Colour>(Call(sci::STYLEGETFORE, style)); }
Colour ScintillaEditor::StyleGetBack(int style) { return static_cast<Colour>(Call(sci::STYLEGETBACK, style)); }
bool ScintillaEditor::StyleGetBold(int style) { return Call(sci::STYLEGETBOLD, style) != 0; }
int ScintillaEditor::TextWidth(int style, const char* text) {
    return static_cast<int>(Call(sci::TEXTWIDTH, style, reinterpret_cast<LPARAM>(text)));
}
void ScintillaEditor::StartStyling(Position start) { Call(sci::STARTSTYLING, W(start), 31); }
void ScintillaEditor::SetStyling(Position length, int style) { Call(sci::SETSTYLING, W(length), style); }

void ScintillaEditor::IndicSetStyle(int indicator, int indicatorStyle) { Call(sci::INDICSETSTYLE, indicator, indicatorStyle); }
void ScintillaEditor::IndicSetFore(int indicator, Colour colour) { Call(sci::INDICSETFORE, indicator, colour); }
void ScintillaEditor::IndicSetAlpha(int indicator, int alpha) { Call(sci::INDICSETALPHA, indicator, alpha); }
int ScintillaEditor::IndicGetStyle(int indicator) { return static_cast<int>(Call(sci::INDICGETSTYLE, indicator)); }
Colour ScintillaEditor::IndicGetFore(int indicator) { return static_cast<Colour>(Call(sci::INDICGETFORE, indicator)); }
int ScintillaEditor::IndicGetAlpha(int indicator) { return static_cast<int>(Call(sci::INDICGETALPHA, indicator)); }
void ScintillaEditor::IndicSetOutlineAlpha(int indicator, int alpha) { Call(sci::INDICSETOUTLINEALPHA, indicator, alpha); }
int ScintillaEditor::IndicGetOutlineAlpha(int indicator) { return static_cast<int>(Call(sci::INDICGETOUTLINEALPHA, indicator)); }
void ScintillaEditor::IndicSetUnder(int indicator, bool under) { Call(sci::INDICSETUNDER, indicator, under ? 1 : 0); }
bool ScintillaEditor::IndicGetUnder(int indicator) { return Call(sci::INDICGETUNDER, indicator) != 0; }
void ScintillaEditor::SetIndicatorCurrent(int indicator) { Call(sci::SETINDICATORCURRENT, indicator); }
void ScintillaEditor::IndicatorFillRange(Position start, Position length) { Call(sci::INDICATORFILLRANGE, W(start), L(length)); }
void ScintillaEditor::IndicatorClearRange(Position start, Position length) { Call(sci::INDICATORCLEARRANGE, W(start), L(length)); }

// The indicator goes as the first parameter and the position as LPARAM.
int ScintillaEditor::IndicatorValueAt(int indicator, Position position) {
    return static_cast<int>(Call(sci::INDICATORVALUEAT, indicator, L(position)));
}
Position ScintillaEditor::IndicatorEnd(int indicator, Position position) {
    return Call(sci::INDICATOREND, indicator, L(position));
}

void ScintillaEditor::SetSel(Position anchor, Position caret) { Call(sci::SETSEL, W(anchor), L(caret)); }
void ScintillaEditor::GotoPos(Position position) { Call(sci::GOTOPOS, W(position)); }
void ScintillaEditor::GrabFocus() { Call(sci::GRABFOCUS); }

// The length is asked on every call, so the bound is the document's size at the moment of the
// read.
std::string_view ScintillaEditor::RangePointer(Position start, Position length) {
    return PointerWithin(start, length, Length());
}

// The test is written as length > size - start so that start + length is never computed and cannot
// overflow: with size 100, start 95 and length 10, 10 > 5 refuses it.
std::string_view ScintillaEditor::PointerWithin(Position start, Position length, Position size) const noexcept {
    // The editor checks no bounds here: the range is cut to the document first.
    if (start < 0 || length <= 0 || start > size || length > size - start)
        return {};
    // A pointer into the document itself, valid until the next change of the
    // text. Read without a text-range record, whose layout differs between
    // host versions: an older editor would write through a misread pointer.
    const auto* text = reinterpret_cast<const char*>(Call(sci::GETRANGEPOINTER, W(start), L(length)));
    // A null answer from the editor gives an empty view.
    return text ? std::string_view(text, static_cast<std::size_t>(length)) : std::string_view();
}

std::string_view ScintillaEditor::CharacterPointer() {
    // The length is asked before the pointer; an empty document or a null pointer gives an empty
    // view.
    const Position size = Length();
    const auto* text = reinterpret_cast<const char*>(Call(sci::GETCHARACTERPOINTER));
    return text && size > 0 ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

// The document pointer itself, returned as a number so that two calls can be compared.
std::uintptr_t ScintillaEditor::DocumentId() { return static_cast<std::uintptr_t>(Call(sci::GETDOCPOINTER)); }
Line ScintillaEditor::FirstVisibleLine() { return Call(sci::GETFIRSTVISIBLELINE); }
Line ScintillaEditor::LinesOnScreen() { return Call(sci::LINESONSCREEN); }
Line ScintillaEditor::DocLineFromVisible(Line displayLine) { return Call(sci::DOCLINEFROMVISIBLE, W(displayLine)); }
Line ScintillaEditor::LineCount() { return Call(sci::GETLINECOUNT); }

// The host is asked on every call. A handle equal to both the main and the second handle, or to
// neither, is served by the main object.
Editor& HostViews::Current() {
    const HWND view = PluginBase::GetCurrentScintilla();
    const bool isSecond = view == PluginBase::nppData._scintillaSecondHandle &&
                          view != PluginBase::nppData._scintillaMainHandle;
    ScintillaEditor& editor = isSecond ? second : main;
    editor.Target(view);
    return editor;
}

// Gives none when either handle is missing or both are the same. When the current view is not the
// second one, including when it matches neither, the second view counts as the other.
Editor* HostViews::Other() {
    const HWND mainView = PluginBase::nppData._scintillaMainHandle;
    const HWND secondView = PluginBase::nppData._scintillaSecondHandle;
    const HWND view = PluginBase::GetCurrentScintilla();
    if (!mainView || !secondView || mainView == secondView)
        return nullptr;
    // Its own editor object, so that the current view's stays aimed at that view.
    const bool currentIsSecond = view == secondView;
    ScintillaEditor& editor = currentIsSecond ? main : second;
    editor.Target(currentIsSecond ? mainView : secondView);
    return &editor;
}

}  // namespace korvex::host
