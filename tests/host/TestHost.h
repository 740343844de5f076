// A small stand-in for the host editor: a real main window with a menu bar,
// two Scintilla views and a docking area with a close button. It loads
// Korvex.dll as the host does, answers the host messages the plug-in sends,
// forwards the views' notifications to beNotified and then does what the
// host itself does after the plug-ins (Ctrl+double-click between brackets).
// Its views can carry a syntax-colouring lexer, it has a light and a dark
// mode, and it paints as a real window does: only what was invalidated, when
// the message loop gets to it. Tests drive it and read back real state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <windows.h>

#include "host/HostInterface.h"

namespace korvex::testhost {

// The editor's messages: the plug-in's own, and those only tests send.
namespace sci {
using namespace host::sci;
constexpr UINT INSERTTEXT = 2003, GETANCHOR = 2009, GETSTYLEAT = 2010, SETCODEPAGE = 2037;
constexpr UINT STYLESETFONT = 2056, SETCARETFORE = 2069, SETCARETPERIOD = 2076;
constexpr UINT POINTXFROMPOSITION = 2164, POINTYFROMPOSITION = 2165, SETTEXT = 2181, GETTEXT = 2182;
constexpr UINT GETDOCPOINTER = 2357, SETDOCPOINTER = 2358, CREATEDOCUMENT = 2375, ADDREFDOCUMENT = 2376;
constexpr UINT RELEASEDOCUMENT = 2377, SCROLLRANGE = 2569, DELETERANGE = 2645;
constexpr UINT REPLACESEL = 2170, SETSELFORE = 2067, SETSELBACK = 2068;
constexpr UINT GETLINECOUNT = 2154;
constexpr UINT COLOURISE = 4003, SETKEYWORDS = 4005, SETILEXER = 4033;
constexpr UINT SETCARETLINEVISIBLE = 2096, SETCARETSTYLE = 2512, SETCARETLINEVISIBLEALWAYS = 2655;
constexpr UINT SETCARETLINEFRAME = 2705, SETELEMENTCOLOUR = 2753, RESETELEMENTCOLOUR = 2755;
constexpr UINT SETCARETLINELAYER = 2765, TEXTHEIGHT = 2279, SETMARGINWIDTHN = 2242;
constexpr UINT SETSCROLLWIDTH = 2274, SETSCROLLWIDTHTRACKING = 2516;
constexpr int STYLE_DEFAULT = 32;
constexpr int ELEMENT_CARET_LINE_BACK = 50;
constexpr int LAYER_BASE = 0;
constexpr std::uint32_t PAINTED = 2013;  // SCN_PAINTED
constexpr int SCMOD_CTRL = 2;
}  // namespace sci

// The C++ lexer's styles that the tests look at.
namespace cpp {
constexpr int COMMENT = 1, COMMENTLINE = 2, WORD = 5;
}

enum class Language { Normal, Cpp };

// The host's current-line highlight ("Current line background colour"): an
// opaque background in the base layer, as the host sets it by default; none;
// or a frame around the line.
enum class CaretLine { Opaque, Off, Frame };

// A piece of a window as it is on screen: 0xBBGGRR per pixel, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    [[nodiscard]] COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class TestHost;

struct Options {
    // The folder NPPM_GETPLUGINSCONFIGDIR answers with; empty: a fresh
    // temporary folder (which is removed again) is created and used.
    std::filesystem::path configDir;
    bool createConfigDir = true;  // false: answer with a folder that does not exist yet
    bool answerConfigDir = true;  // false: the host leaves the plug-in's buffer untouched
    bool loadPlugin = true;       // false: the host without Korvex
    // NPPM_GETNPPVERSION: the version as the host shows it, and whether the
    // host knows the zero-padded answer (the major version, then the other
    // digits written together: 8.3 is 8/300 padded, 8/3 unpadded).
    std::string nppVersion = "8.9.7";
    bool zeroPaddedVersion = true;
    // A host from before dark mode: the dark-mode messages go unanswered.
    bool darkModeMessages = true;
    bool darkMode = false;
    // The editor takes the text-range record of hosts before 8.3: 32-bit
    // positions, the buffer's pointer at offset 8.
    bool oldTextRange = false;
    // NPPM_ALLOCATEINDICATOR: the host hands out indicators from this number
    // on; false: a host from before the message leaves it unanswered.
    bool allocatesIndicators = true;
    int firstFreeIndicator = 15;
    CaretLine caretLine = CaretLine::Opaque;
    // The editor's theme dark while the host is light (the host ships such
    // themes); in dark mode the editor's theme is always dark.
    bool darkEditorTheme = false;
    // Sized as the real host on a 1280 x 1024 screen: the main window
    // maximised, one view with line numbers, the docked panel 200 wide.
    bool realHostSize = false;
    // Another plug-in's handler of SCN_PAINTED, run after Korvex's: the
    // editor sends it before its paint ends.
    std::function<void(TestHost&)> onPainted;
};

class TestHost {
public:
    explicit TestHost(Options options = {});
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // --- The plug-in's exports, called as the host calls them. ---
    using IsUnicodeFn = BOOL (*)();
    using SetInfoFn = void (*)(host::NppData);
    using GetFuncsArrayFn = host::FuncItem* (*)(int*);
    using MessageProcFn = LRESULT (*)(UINT, WPARAM, LPARAM);
    using GetNameFn = const wchar_t* (*)();
    using BeNotifiedFn = void (*)(host::SCNotification*);

    IsUnicodeFn isUnicode = nullptr;
    SetInfoFn setInfo = nullptr;
    GetFuncsArrayFn getFuncsArray = nullptr;
    MessageProcFn messageProc = nullptr;
    GetNameFn getName = nullptr;
    BeNotifiedFn beNotified = nullptr;

    // The command table as the host read it at load.
    host::FuncItem* funcItems = nullptr;
    int funcCount = 0;

    // Sends a notification with only a code (host notifications).
    void Notify(std::uint32_t code, HWND from = nullptr);
    void NotifyShutdown();  // once; the destructor does it when a test did not

    // --- Menu. ---
    [[nodiscard]] UINT CommandId(int index) const;  // the id the host assigned
    void RunCommand(int index);                     // as a menu click: WM_COMMAND
    [[nodiscard]] bool MenuChecked(int index) const;
    // Gives the plug-in's menu items new ids from `first`, writes them into the
    // command table and announces the table again, as the host may.
    void ReassignCommandIds(UINT first);
    [[nodiscard]] HMENU PluginMenu() const noexcept { return pluginMenu; }

    // --- Editor views. ---
    [[nodiscard]] HWND View(int which) const noexcept { return views[which]; }
    void SetCurrentView(int which) noexcept { currentView = which; }  // answer of NPPM_GETCURRENTSCINTILLA
    [[nodiscard]] int CurrentView() const noexcept { return currentView; }
    [[nodiscard]] HWND Current() const noexcept { return views[currentView]; }
    LRESULT Sci(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;  // to the current view
    LRESULT SciView(int which, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    void SetText(std::string_view text);  // current view, caret to 0, then pumped
    void SetCodePage(int codePage);
    // Moves the caret as a user would, then lets the view paint, so that its
    // own SCN_UPDATEUI reaches the plug-in.
    void Caret(std::int64_t position);
    void Type(char character);       // WM_CHAR to the current view
    void TypeUnicode(wchar_t character);  // a character from the keyboard, UTF-16
    // Pastes text at the caret through the clipboard, as Ctrl+V does.
    void Paste(std::string_view text);
    // A key pressed and let go in the current view; the caller pumps.
    void Press(WPARAM key);
    // A click of the left button on a document position in view; the caller pumps.
    void Click(std::int64_t position);
    // Double-click at a document position with modifier keys (MK_CONTROL,
    // MK_SHIFT; alt: Alt held via the keyboard state).
    void DoubleClickAt(std::int64_t position, bool ctrl = false, bool shift = false, bool alt = false);
    // The editor's double-click notification as the host forwards it, for
    // modifier combinations the editor does not report itself; from another
    // window than the current view when `from` is given.
    void NotifyDoubleClick(std::int64_t position, int modifiers, HWND from = nullptr);
    // Runs the message loop until nothing is left to do: posted messages,
    // input and the paint of whatever was invalidated.
    void Pump();

    // --- Documents, as the host's tabs hold them. ---
    // A new document with this text and language, activated in the current
    // view; the result names it for ActivateDocument.
    int OpenDocument(std::string_view text, Language language = Language::Normal);
    // Shows the document in the current view as the host does on a tab
    // switch: the document, its language's styles, NPPN_BUFFERACTIVATED.
    void ActivateDocument(int document);
    // Gives the current view's document a language: a lexer and the host's
    // styles for it, coloured at once.
    void SetLanguage(Language language);

    [[nodiscard]] std::string Text() const;  // current view
    [[nodiscard]] int IndicatorAt(int indicator, std::int64_t position) const;
    // One character per position of [from, to): 'X' where the indicator is set.
    [[nodiscard]] std::string IndicatorPicture(int indicator, std::int64_t from, std::int64_t to) const;
    // The stretches of the current document that carry the indicator.
    [[nodiscard]] std::vector<std::pair<std::int64_t, std::int64_t>> IndicatorRuns(int indicator) const;
    [[nodiscard]] int StyleAt(std::int64_t position) const;
    [[nodiscard]] std::string StylePicture(std::int64_t from, std::int64_t to) const;

    // Indicators handed out with NPPM_ALLOCATEINDICATOR, in order.
    [[nodiscard]] const std::vector<int>& AllocatedIndicators() const noexcept { return allocatedIndicators; }

    // --- Docking. ---
    [[nodiscard]] int DockRegistrations() const noexcept { return registrations; }
    [[nodiscard]] const host::NppTbData& DockRecord() const noexcept { return dockRecord; }
    [[nodiscard]] std::wstring DockName() const { return dockName; }
    [[nodiscard]] std::wstring DockModuleName() const { return dockModule; }
    [[nodiscard]] HWND Panel() const noexcept { return dockRecord.hClient; }
    [[nodiscard]] HWND DockArea() const noexcept { return dockArea; }
    // Presses the docking area's close button: the panel is asked with
    // DMN_CLOSE and hidden when it agrees.
    void PressDockCloseButton();
    // The panel's answer to the last DMN_CLOSE, read from DWLP_MSGRESULT.
    [[nodiscard]] LONG_PTR DockCloseAnswer() const noexcept { return dockCloseAnswer; }

    // --- Dark mode. ---
    // Switches the host's mode: its views take the theme's colours again and
    // the plug-in hears NPPN_DARKMODECHANGED.
    void SetDarkMode(bool dark);
    [[nodiscard]] bool DarkMode() const noexcept { return darkMode; }
    // Each NPPM_DARKMODESUBCLASSANDTHEME the plug-in sent: flags and window.
    [[nodiscard]] const std::vector<std::pair<ULONG, HWND>>& ThemeRequests() const noexcept { return themeRequests; }
    // The colours NPPM_GETDARKMODECOLORS answers with.
    [[nodiscard]] static host::DarkModeColours DarkColours() noexcept;

    // --- The editor's theme, as the host's style configurator sets it. ---
    // Another editor theme: the views take its colours and the plug-in hears
    // NPPN_WORDSTYLESUPDATED.
    void SetDarkEditorTheme(bool dark);
    void SetCaretLine(CaretLine caretLine);
    // The theme's default text and background and its current-line colour.
    [[nodiscard]] COLORREF EditorFore() const noexcept;
    [[nodiscard]] COLORREF EditorBack() const noexcept;
    [[nodiscard]] COLORREF CaretLineColour() const noexcept;

    // --- What is on screen. ---
    // The view's client area as painted, once the loop has painted it.
    [[nodiscard]] Picture Capture(int which) const;
    // SCN_PAINTED from either view: each time a view finished painting.
    [[nodiscard]] int Paints() const noexcept { return paints; }
    // Paints the editor abandoned midway, because something changed outside
    // the area it was painting, and did again over the whole view: each costs
    // a second paint that SCN_PAINTED does not show. Counted in the process.
    [[nodiscard]] static int AbandonedPaints() noexcept;
    // The editor's messages the views got through their window while the
    // plug-in handled an editor notification or a message to one of its own
    // windows, since the program started.
    [[nodiscard]] static int EditorMessagesFromPlugin() noexcept;
    // The performance counter when the last of them came.
    [[nodiscard]] std::int64_t LastPaintTicks() const noexcept { return lastPaintTicks; }

    // --- An old editor. ---
    // SCI_GETTEXTRANGE requests whose buffer pointer, read as the old editor
    // reads it, points at no memory that could take the text: each would
    // have been a write through a wild pointer.
    [[nodiscard]] int WildTextRangeWrites() const noexcept { return wildTextRangeWrites; }

    // --- Settings. ---
    [[nodiscard]] const std::filesystem::path& ConfigDir() const noexcept { return configDir; }
    [[nodiscard]] HWND MainWindow() const noexcept { return main; }

private:
    static LRESULT CALLBACK WndProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK DockProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK OldEditorProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    static LRESULT CALLBACK DarkThemeProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void BuildMenu();
    void AfterDoubleClick(const host::SCNotification& notification);
    void ApplyLanguageStyles(HWND view, Language language) const;
    // Both views take their language's styles in the theme now chosen.
    void RestyleViews() const;
    // As the host's style configurator ends: the views restyled, the plug-in told.
    void StylesConfigured();
    [[nodiscard]] Language LanguageOf(HWND view) const;
    [[nodiscard]] LRESULT VersionAnswer(bool padded) const;
    void LayOutDock();
    void LayOut();
    [[nodiscard]] bool DarkTheme() const noexcept { return darkMode || darkEditorTheme; }

    struct Document {
        LRESULT pointer;
        Language language;
    };

    HWND main = nullptr;
    HWND views[2] = {};
    HWND dockArea = nullptr;
    HWND dockCloseButton = nullptr;
    HMENU menuBar = nullptr;
    HMENU pluginMenu = nullptr;
    HMODULE scintilla = nullptr;
    HMODULE lexilla = nullptr;
    HMODULE plugin = nullptr;
    int currentView = 0;
    std::vector<UINT> commandIds;
    int registrations = 0;
    host::NppTbData dockRecord{};
    std::wstring dockName;
    std::wstring dockModule;
    LONG_PTR dockCloseAnswer = -1;
    std::filesystem::path configDir;
    bool ownConfigDir = false;
    bool answerConfigDir = true;
    bool shutDown = false;
    bool allocatesIndicators = true;
    int nextIndicator = 15;
    std::vector<int> allocatedIndicators;
    std::string nppVersion;
    bool zeroPaddedVersion = true;
    bool darkModeMessages = true;
    bool darkMode = false;
    bool darkEditorTheme = false;
    CaretLine caretLine = CaretLine::Opaque;
    bool realHostSize = false;
    std::function<void(TestHost&)> onPainted;
    int paints = 0;
    std::int64_t lastPaintTicks = 0;
    HBRUSH darkBrush = nullptr;
    std::vector<std::pair<ULONG, HWND>> themeRequests;
    std::vector<Document> documents;
    int wildTextRangeWrites = 0;
};

// The folder of the running test program, where the DLLs are.
std::filesystem::path ProgramFolder();

// A window's text: a control's, a dialog's title.
std::wstring WindowText(HWND window);

}  // namespace korvex::testhost
