// The subset of the host's and the editor's published interfaces that the
// plug-in uses, declared from their documented numbers and 64-bit layouts.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

namespace korvex::host {

// --- Host (Notepad++) messages, sent to the main window. ---
namespace nppm {
constexpr UINT Base = WM_USER + 1000;
constexpr UINT GETCURRENTSCINTILLA = Base + 4;   // 2028
constexpr UINT DMMSHOW = Base + 30;              // 2054
constexpr UINT DMMHIDE = Base + 31;              // 2055
constexpr UINT DMMREGASDCKDLG = Base + 33;       // 2057
constexpr UINT GETPLUGINSCONFIGDIR = Base + 46;  // 2070
constexpr UINT GETNPPVERSION = Base + 50;        // 2074
constexpr UINT ISDARKMODEENABLED = Base + 107;   // 2131
constexpr UINT GETDARKMODECOLORS = Base + 108;   // 2132
constexpr UINT DARKMODESUBCLASSANDTHEME = Base + 112;  // 2136
constexpr UINT ALLOCATEINDICATOR = Base + 113;  // 2137: wParam how many, lParam int* the first
static_assert(GETCURRENTSCINTILLA == 2028 && DMMSHOW == 2054 && DMMHIDE == 2055 &&
              DMMREGASDCKDLG == 2057 && GETPLUGINSCONFIGDIR == 2070 && GETNPPVERSION == 2074 &&
              ISDARKMODEENABLED == 2131 && GETDARKMODECOLORS == 2132 && DARKMODESUBCLASSANDTHEME == 2136 &&
              ALLOCATEINDICATOR == 2137);
}  // namespace nppm

// NPPM_DARKMODESUBCLASSANDTHEME's flags: once after a window is made, and
// again on every change of mode.
namespace darkmode {
constexpr ULONG Init = 0x0B;          // subclass the window and its children, theme the title bar
constexpr ULONG HandleChange = 0x0C;  // theme the children and the title bar anew
}  // namespace darkmode

// The docking manager's notification to a panel, as WM_NOTIFY.
constexpr std::uint32_t DMN_CLOSE = 1050 + 1;  // its close button: the answer 0 lets it close

// --- Notification codes that reach beNotified. ---
namespace nppn {
constexpr std::uint32_t TBMODIFICATION = 1002;
constexpr std::uint32_t SHUTDOWN = 1009;
constexpr std::uint32_t BUFFERACTIVATED = 1010;
// The user gave the current document another language: its styles are the new language's.
constexpr std::uint32_t LANGCHANGED = 1011;
// The user changed the editor's styles (another theme, the style configurator):
// the views have their new styles when it comes.
constexpr std::uint32_t WORDSTYLESUPDATED = 1012;
constexpr std::uint32_t DARKMODECHANGED = 1027;
}  // namespace nppn
namespace scn {
constexpr std::uint32_t CHARADDED = 2001;
constexpr std::uint32_t MODIFIED = 2008;
// SCN_MODIFIED's modificationType bits for a change of the text itself.
constexpr int MOD_INSERTTEXT = 0x1;
constexpr int MOD_DELETETEXT = 0x2;
constexpr std::uint32_t DOUBLECLICK = 2006;
constexpr std::uint32_t UPDATEUI = 2007;
constexpr std::uint32_t PAINTED = 2013;  // a view finished painting
}  // namespace scn

// The editor's highest indicator number (INDICATOR_MAX).
constexpr int MaxIndicator = 35;

// --- Editor (Scintilla) messages, sent to the current view. ---
namespace sci {
constexpr UINT GETLENGTH = 2006;
constexpr UINT GETDIRECTFUNCTION = 2184;
constexpr UINT GETDIRECTPOINTER = 2185;
constexpr UINT GOTOPOS = 2025;
constexpr UINT GETCURLINE = 2027;
constexpr UINT GETCURRENTPOS = 2008;
constexpr UINT STARTSTYLING = 2032;
constexpr UINT SETSTYLING = 2033;
constexpr UINT STYLECLEARALL = 2050;
constexpr UINT STYLESETFORE = 2051;
constexpr UINT STYLESETBACK = 2052;
constexpr UINT STYLESETBOLD = 2053;
constexpr UINT STYLEGETFORE = 2481;
constexpr UINT STYLEGETBACK = 2482;
constexpr UINT STYLEGETBOLD = 2483;
constexpr UINT TEXTWIDTH = 2276;
constexpr UINT INDICSETSTYLE = 2080;
constexpr UINT INDICGETSTYLE = 2081;
constexpr UINT INDICSETFORE = 2082;
constexpr UINT INDICGETFORE = 2083;
constexpr UINT INDICSETUNDER = 2510;
constexpr UINT INDICGETUNDER = 2511;
constexpr UINT INDICSETOUTLINEALPHA = 2558;
constexpr UINT INDICGETOUTLINEALPHA = 2559;
constexpr UINT GETLINEENDPOSITION = 2136;
constexpr UINT GETCODEPAGE = 2137;
constexpr UINT COUNTCHARACTERS = 2633;
constexpr UINT POSITIONRELATIVE = 2670;
constexpr UINT SETSEL = 2160;
constexpr UINT GETTEXTRANGE = 2162;
constexpr UINT LINEFROMPOSITION = 2166;
constexpr UINT POSITIONFROMLINE = 2167;
constexpr UINT GRABFOCUS = 2400;
constexpr UINT SETINDICATORCURRENT = 2500;
constexpr UINT INDICATORFILLRANGE = 2504;
constexpr UINT INDICATORCLEARRANGE = 2505;
constexpr UINT INDICATORVALUEAT = 2507;
constexpr UINT INDICATOREND = 2509;
constexpr UINT INDICSETALPHA = 2523;
constexpr UINT INDICGETALPHA = 2524;
constexpr UINT GETCHARACTERPOINTER = 2520;
constexpr UINT GETRANGEPOINTER = 2643;
constexpr UINT GETDOCPOINTER = 2357;
constexpr UINT GETFIRSTVISIBLELINE = 2152;
constexpr UINT GETLINECOUNT = 2154;
constexpr UINT DOCLINEFROMVISIBLE = 2221;
constexpr UINT LINESONSCREEN = 2370;
constexpr UINT GETANCHORPOS = 2009;
// Editing: one undo step, a target range replaced, a read-only document refused.
constexpr UINT BEGINUNDOACTION = 2078;
constexpr UINT ENDUNDOACTION = 2079;
constexpr UINT GETREADONLY = 2140;
constexpr UINT REPLACETARGET = 2194;
constexpr UINT SETTARGETRANGE = 2686;
}  // namespace sci

// --- Records. ---
struct NppData {
    HWND _nppHandle;
    HWND _scintillaMainHandle;
    HWND _scintillaSecondHandle;
};
static_assert(sizeof(NppData) == 24);

struct ShortcutKey {
    bool _isCtrl;
    bool _isAlt;
    bool _isShift;
    std::uint8_t _key;
};
static_assert(sizeof(ShortcutKey) == 4);

using PluginFunc = void (*)();

constexpr int MenuItemSize = 64;  // UTF-16 units, terminator included

struct FuncItem {
    wchar_t _itemName[MenuItemSize];
    PluginFunc _pFunc;
    int _cmdID;
    bool _init2Check;  // the host reads one byte
    ShortcutKey* _pShKey;
};
static_assert(sizeof(wchar_t) == 2);
static_assert(sizeof(FuncItem) == 152);
static_assert(offsetof(FuncItem, _pFunc) == 128 && offsetof(FuncItem, _cmdID) == 136 &&
              offsetof(FuncItem, _init2Check) == 140 && offsetof(FuncItem, _pShKey) == 144);

struct NotifyHeader {
    void* hwndFrom;
    std::uintptr_t idFrom;
    std::uint32_t code;
};

// Only the leading part; the host's record is longer, so it is never copied by value.
struct SCNotification {
    NotifyHeader nmhdr;
    std::int64_t position;
    int ch;
    int modifiers;
    int modificationType;
    const char* text;
    std::int64_t length;
    std::int64_t linesAdded;
    int message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    std::int64_t line;
};
static_assert(offsetof(SCNotification, nmhdr.code) == 16 && offsetof(SCNotification, position) == 24 &&
              offsetof(SCNotification, ch) == 32 && offsetof(SCNotification, modifiers) == 36 &&
              offsetof(SCNotification, modificationType) == 40 && offsetof(SCNotification, text) == 48 &&
              offsetof(SCNotification, length) == 56 && offsetof(SCNotification, linesAdded) == 64 &&
              offsetof(SCNotification, message) == 72 && offsetof(SCNotification, wParam) == 80 &&
              offsetof(SCNotification, lParam) == 88 && offsetof(SCNotification, line) == 96);

// The text-range record of hosts since 8.3, pointer-sized positions; older
// hosts' editors read 32-bit ones, so the plug-in reads text without it.
struct Sci_CharacterRange {
    std::intptr_t cpMin;
    std::intptr_t cpMax;
};
struct Sci_TextRange {
    Sci_CharacterRange chrg;
    char* lpstrText;
};
static_assert(sizeof(Sci_TextRange) == 24 && offsetof(Sci_TextRange, lpstrText) == 16);

// NPPM_GETDARKMODECOLORS fills this record; wParam is its size.
struct DarkModeColours {
    COLORREF background;
    COLORREF softerBackground;
    COLORREF hotBackground;
    COLORREF pureBackground;
    COLORREF errorBackground;
    COLORREF text;
    COLORREF darkerText;
    COLORREF disabledText;
    COLORREF linkText;
    COLORREF edge;
    COLORREF hotEdge;
    COLORREF disabledEdge;
};
static_assert(sizeof(DarkModeColours) == 48);

// Docking record.
constexpr std::uint32_t DWS_ICONTAB = 0x00000001;
constexpr std::uint32_t DWS_ICONBAR = 0x00000002;
constexpr std::uint32_t DWS_DF_CONT_RIGHT = 0x10000000;  // right-hand docking area

struct NppTbData {
    HWND hClient;
    const wchar_t* pszName;
    int dlgID;
    std::uint32_t uMask;
    HICON hIconTab;
    const wchar_t* pszAddInfo;
    RECT rcFloat;
    int iPrevCont;
    const wchar_t* pszModuleName;
};
static_assert(sizeof(NppTbData) == 72 && offsetof(NppTbData, dlgID) == 16 &&
              offsetof(NppTbData, uMask) == 20 && offsetof(NppTbData, hIconTab) == 24 &&
              offsetof(NppTbData, pszAddInfo) == 32 && offsetof(NppTbData, rcFloat) == 40 &&
              offsetof(NppTbData, iPrevCont) == 56 && offsetof(NppTbData, pszModuleName) == 64);

}  // namespace korvex::host
