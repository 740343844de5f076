/*
 * Stands in for the editor host a Korvex plug-in runs in. It opens a main window holding two
 * Scintilla views and a docking area, loads Korvex.dll, and calls its exports in the order the
 * host uses at start. From then on it forwards the views' notifications to the plug-in and answers
 * the host messages the plug-in sends to the main window. Two counters are shared by every
 * instance: whole-view repaints, caught by rerouting Scintilla.dll's GetDC import, and editor
 * messages sent while plug-in code runs. Every action ends with Pump, so a test reads the state
 * only after posted work has run.
 */
#include "tests/host/TestHost.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <commctrl.h>

namespace korvex::testhost {

using namespace host;

namespace {

// Registered once per process by the first TestHost. Both classes run in the executable's own
// module.
constexpr wchar_t MainClass[] = L"KorvexTestHost";
constexpr wchar_t DockClass[] = L"KorvexTestHostDock";
// Command i of the plug-in gets id 22000 + i, so its fourth item gets 22003. ReassignCommandIds
// can move the whole range later.
constexpr UINT FirstCommandId = 22000;  // the host numbers plug-in commands from its own range
// Used in the default layout: the two views are stacked at 640 pixels wide, each half the client
// height, and the dock takes the rest of the client width.
constexpr int MainWidth = 1000, MainHeight = 640, ViewWidth = 640;
// The real host maximised on a 1280 x 1024 screen above a 40-pixel task bar:
// its tool bar and tab bar above the view, its status bar below, the docking
// area's default width for a panel on the right, and the splitter beside it.
constexpr int RealWidth = 1280, RealHeight = 984, RealBarsAbove = 52, RealStatusBar = 22, RealDockWidth = 200,
              RealSplitter = 4, RealLineNumbers = 48;
// The panel is placed this many pixels below the dock's top. The close button is a 20-pixel square
// inside this strip, at the right edge.
constexpr int DockCaption = 22;  // the docking area's caption strip with the close button
// The close button's control id. DockProc matches it in WM_COMMAND when BN_CLICKED arrives.
constexpr int DockCloseId = 300;
// Subclass id for OldEditorProc, which is installed only when options.oldTextRange is set. Each
// subclass removes itself under its own id at WM_NCDESTROY.
constexpr UINT_PTR OldEditorId = 0x4F4C44;
// Subclass id for DarkThemeProc, which is installed on a plug-in window when a dark-mode theme
// request carries flag 0x01.
constexpr UINT_PTR DarkThemeId = 0x44524B;
// Subclass id for PaintWatchProc, which is installed on both views in the constructor.
constexpr UINT_PTR PaintWatchId = 0x505754;

// A paint the editor abandons (something it must show changed outside the
// area it was painting) is redone at once over the whole view, within the
// same WM_PAINT and with a single SCN_PAINTED: its only outward sign is the
// device context the editor then asks for its own window. The editor's import
// of GetDC is pointed here to count them.
using GetDcFn = HDC(WINAPI*)(HWND);
// user32's own GetDC, looked up by name. CountingGetDC forwards every call to it, whether or not
// the call is counted.
GetDcFn realGetDC = nullptr;
// The view whose WM_PAINT is running at the moment, or null outside any paint. PaintWatchProc sets
// it and restores the previous value, so nested paints unwind correctly.
HWND paintingView = nullptr;
// Process-wide and shared by all TestHost instances. Nothing in this file sets it back to zero.
int abandonedPaints = 0;

// Counts only the requests Scintilla makes for the window it is painting right now. Requests for
// other windows, or for null, pass through without being counted.
HDC WINAPI CountingGetDC(HWND window) {
    if (window && window == paintingView)
        ++abandonedPaints;
    return realGetDC(window);
}

// Walks the import descriptors of the loaded Scintilla.dll to find user32's entry, then finds
// GetDC by name. It overwrites that import's address slot, so every GetDC call from Scintilla
// lands in CountingGetDC. It throws if the DLL has no import directory or does not import GetDC by
// name.
void CountWholeViewRepaints(HMODULE editor) {
    auto* base = reinterpret_cast<BYTE*>(editor);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    // e_lfanew is the offset from the image base to the NT headers, which hold the data
    // directories.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress)
        throw std::runtime_error("Scintilla.dll imports nothing");
    realGetDC = reinterpret_cast<GetDcFn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDC")));
    // The descriptor array ends with an entry whose Name is zero.
    for (auto* module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); module->Name;
         ++module) {
        // Without OriginalFirstThunk the import names cannot be read, because the bound slots hold
        // only addresses.
        if (::_stricmp(reinterpret_cast<const char*>(base + module->Name), "user32.dll") != 0 ||
            !module->OriginalFirstThunk)
            continue;
        // The name table and the address slots are parallel arrays: entry i of one belongs to
        // entry i of the other, so both advance together.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + module->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // An import by ordinal has no name to compare, so it is skipped.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* name = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(name->Name), "GetDC") != 0)
                continue;
            // The slot's page is made writable only for the single store below. Its old protection
            // is then put back.
            DWORD protection = 0;
            ::VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(&CountingGetDC);
            ::VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            // Only the first GetDC entry found is rerouted.
            return;
        }
    }
    throw std::runtime_error("Scintilla.dll does not import GetDC");
}

// The editor's messages a view got while the plug-in ran: handling one of
// the editor's notifications, or a message to a window of its own (its
// panel's posted work, its timers). What the plug-in sent through the
// window instead of the editor's direct function.
bool inPlugin = false;
// Counts messages numbered from 2000 up to 4999 that reach a view while inPlugin is set. This
// range is what the counter treats as editor messages.
int editorMessagesFromPlugin = 0;

// Installed on each view. It marks the view as painting for the length of WM_PAINT and counts
// editor messages sent during plug-in work.
LRESULT CALLBACK PaintWatchProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (inPlugin && message >= 2000 && message < 5000)
        ++editorMessagesFromPlugin;
    // The old painting view is saved and restored instead of cleared. This keeps the right view
    // marked if one paint starts inside another.
    if (message == WM_PAINT) {
        HWND outer = paintingView;
        paintingView = view;
        const LRESULT result = ::DefSubclassProc(view, message, wParam, lParam);
        paintingView = outer;
        return result;
    }
    // The subclass removes itself before the window's final message, so it is not left attached to
    // a destroyed view.
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(view, &PaintWatchProc, PaintWatchId);
    return ::DefSubclassProc(view, message, wParam, lParam);
}

// Lexilla's entry point.
using CreateLexerFn = void* (*)(const char* name);

// The host's C++ keywords (its first keyword list) and its default theme's
// colours for them, 0xBBGGRR: keywords blue and bold, comments green.
constexpr char CppKeywords[] = "if else for while do return int char void const static struct class switch case";
// The current line's background: the default theme's #E8E8FF, the dark
// theme's #101010.
struct LanguageColours {
    // Colours are in COLORREF order, 0xBBGGRR. back and fore go to STYLE_DEFAULT, caret to the
    // caret colour, and caretLine to the current-line background.
    COLORREF back, fore, keyword, comment, caret, caretLine;
};
constexpr LanguageColours lightTheme{0xFFFFFF, 0x000000, 0xFF0000, 0x008000, 0x000000, 0xFFE8E8};
constexpr LanguageColours darkTheme{0x3F3F3F, 0xCCDCDC, 0xD69C56, 0x559A6A, 0xFFFFFF, 0x101010};

// Resolves one plug-in export and throws with its name if the export is missing. A DLL lacking any
// of the six required exports therefore makes the constructor throw.
template <class F>
F Export(HMODULE module, const char* name) {
    auto address = reinterpret_cast<F>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    if (!address)
        throw std::runtime_error(std::string("Korvex.dll does not export ") + name);
    return address;
}

// Whether [address, address + size) lies in committed memory the process may write.
bool Writable(const void* address, std::size_t size) {
    // A null address or an empty range counts as not writable.
    if (!address || size == 0)
        return false;
    const auto* at = static_cast<const char*>(address);
    const char* end = at + size;
    // VirtualQuery describes the region that contains `at`, and the loop then jumps to that
    // region's end. For example, a 100-byte buffer that crosses into a second region takes two
    // queries, and both regions must pass the test.
    while (at < end) {
        MEMORY_BASIC_INFORMATION info{};
        // A region fails if it is reserved or free, lacks every writable protection, or is a guard
        // page.
        if (!::VirtualQuery(at, &info, sizeof info) || info.State != MEM_COMMIT ||
            !(info.Protect & (PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)) ||
            (info.Protect & PAGE_GUARD))
            return false;
        at = static_cast<const char*>(info.BaseAddress) + info.RegionSize;
    }
    return true;
}

}  // namespace

// Returns the process-wide count kept by CountingGetDC.
int TestHost::AbandonedPaints() noexcept {
    return abandonedPaints;
}

// The folder of the running executable. Scintilla.dll, Lexilla.dll and Korvex.dll are all loaded
// from there.
std::filesystem::path ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    return std::filesystem::path(path).parent_path();
}

// The buffer holds the text's length plus one place for the terminator, then shrinks to the number
// of characters copied. For "Korvex", a 7-place buffer ends as 6 characters.
std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(std::max(::GetWindowTextLengthW(window), 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The twelve colours are given in DarkModeColours field order. The constructor fills darkBrush
// from the background colour, and DarkThemeProc also uses the text colour.
host::DarkModeColours TestHost::DarkColours() noexcept {
    // The host's default dark tone.
    return {RGB(0x20, 0x20, 0x20), RGB(0x40, 0x40, 0x40), RGB(0x40, 0x40, 0x40), RGB(0, 0, 0),
            RGB(0xB0, 0, 0),       RGB(0xE0, 0xE0, 0xE0), RGB(0xC0, 0xC0, 0xC0), RGB(0x80, 0x80, 0x80),
            RGB(0xFF, 0xFF, 0),    RGB(0x64, 0x64, 0x64), RGB(0x9B, 0x9B, 0x9B), RGB(0x48, 0x48, 0x48)};
}

// The steps run in a fixed order. Window classes come first, then the config folder and brush,
// then Scintilla.dll, which must be loaded and hooked before any view exists. Lexilla, the windows
// and finally the plug-in follow.
TestHost::TestHost(Options options)
    : nppVersion(options.nppVersion), zeroPaddedVersion(options.zeroPaddedVersion),
      darkModeMessages(options.darkModeMessages), darkMode(options.darkMode),
      darkEditorTheme(options.darkEditorTheme), caretLine(options.caretLine), realHostSize(options.realHostSize),
      onPainted(std::move(options.onPainted)) {
    // Function-local static, so every later TestHost in the process reuses the first registration.
    static bool classesRegistered = false;
    if (!classesRegistered) {
        WNDCLASSEXW mainClass{};
        mainClass.cbSize = sizeof(mainClass);
        mainClass.lpfnWndProc = &TestHost::WndProc;
        mainClass.hInstance = ::GetModuleHandleW(nullptr);
        mainClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        // The usual way to name a system colour as a class brush: the colour index plus one.
        mainClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        mainClass.lpszClassName = MainClass;
        ::RegisterClassExW(&mainClass);
        // The dock class copies the main class's cursor, brush and instance, and changes only its
        // window procedure and name.
        WNDCLASSEXW dockClass = mainClass;
        dockClass.lpfnWndProc = &TestHost::DockProc;
        dockClass.lpszClassName = DockClass;
        ::RegisterClassExW(&dockClass);
        classesRegistered = true;
    }

    // Without a given folder, a fresh one is made under the temp path, named from the process id
    // and tick count. It is emptied first, and ownConfigDir makes the destructor delete it.
    if (options.configDir.empty()) {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        configDir = std::filesystem::path(temp) /
                    (L"korvex-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                     std::to_wstring(::GetTickCount64()));
        std::filesystem::remove_all(configDir);
        ownConfigDir = true;
    } else {
        configDir = options.configDir;
    }
    // When this is false, GETPLUGINSCONFIGDIR answers FALSE whatever buffer is passed.
    answerConfigDir = options.answerConfigDir;
    allocatesIndicators = options.allocatesIndicators;
    // The first number ALLOCATEINDICATOR hands out. Each allocation moves it on.
    nextIndicator = options.firstFreeIndicator;
    // Only with this flag does the folder exist on disk. Otherwise the plug-in finds it missing.
    if (options.createConfigDir)
        std::filesystem::create_directories(configDir);
    // Created for every host, dark or not. DockProc and DarkThemeProc paint backgrounds with it
    // while darkMode is set.
    darkBrush = ::CreateSolidBrush(DarkColours().background);

    // Loading Scintilla.dll registers the "Scintilla" window class, which the view creation below
    // depends on.
    scintilla = ::LoadLibraryW((ProgramFolder() / L"Scintilla.dll").c_str());
    if (!scintilla)
        throw std::runtime_error("cannot load Scintilla.dll");
    // Rerouted before any view exists, so every paint from the first one onward is watched.
    CountWholeViewRepaints(scintilla);
    // Used only by SetLanguage, to obtain its C++ lexer.
    lexilla = ::LoadLibraryW((ProgramFolder() / L"Lexilla.dll").c_str());
    if (!lexilla)
        throw std::runtime_error("cannot load Lexilla.dll");

    // `this` travels as the creation parameter, and WndProc stores it in the window's user data at
    // WM_NCCREATE.
    main = ::CreateWindowExW(0, MainClass, L"Korvex test host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                             realHostSize ? RealWidth : MainWidth, realHostSize ? RealHeight : MainHeight, nullptr,
                             nullptr, ::GetModuleHandleW(nullptr), this);
    // The menu is built as Plugins, then Korvex. BuildMenu fills pluginMenu with the plug-in's
    // commands.
    menuBar = ::CreateMenu();
    HMENU plugins = ::CreatePopupMenu();
    pluginMenu = ::CreatePopupMenu();
    ::AppendMenuW(plugins, MF_POPUP, reinterpret_cast<UINT_PTR>(pluginMenu), L"Korvex");
    ::AppendMenuW(menuBar, MF_POPUP, reinterpret_cast<UINT_PTR>(plugins), L"&Plugins");
    ::SetMenu(main, menuBar);

    // Two views, handed to the plug-in later in setInfo as its main and second editor.
    for (int i = 0; i < 2; ++i) {
        // The real host shows its second view only when the user splits.
        const DWORD visible = realHostSize && i == 1 ? 0 : WS_VISIBLE;
        // The views get child ids 100 and 101. They are sized later by LayOut.
        views[i] = ::CreateWindowExW(0, L"Scintilla", L"", WS_CHILD | visible | WS_CLIPCHILDREN, 0, 0, 0, 0, main,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)),
                                     ::GetModuleHandleW(nullptr), nullptr);
        if (!views[i])
            throw std::runtime_error("cannot create a Scintilla view");
        // No blinking caret: its repaints would run extra updates at random moments.
        ::SendMessageW(views[i], sci::SETCARETPERIOD, 0, 0);
        // The host takes its own reference to each view's starting document. These become
        // documents[0] and [1], and the destructor releases them.
        const LRESULT document = ::SendMessageW(views[i], sci::GETDOCPOINTER, 0, 0);
        ::SendMessageW(views[i], sci::ADDREFDOCUMENT, 0, document);
        documents.push_back({document, Language::Normal});
        ApplyLanguageStyles(views[i], Language::Normal);
        // The real-size layout adds a 48-pixel line-number margin. It also lets the horizontal
        // scroll range grow from 1 as wider lines are painted.
        if (realHostSize) {
            ::SendMessageW(views[i], sci::SETMARGINWIDTHN, 0, RealLineNumbers);
            // The real host's horizontal scroll bar follows the widest line painted so far.
            ::SendMessageW(views[i], sci::SETSCROLLWIDTH, 1, 0);
            ::SendMessageW(views[i], sci::SETSCROLLWIDTHTRACKING, 1, 0);
        }
        ::SetWindowSubclass(views[i], &PaintWatchProc, PaintWatchId, 0);
        // Lets GETTEXTRANGE calls that use the 32-bit record layout reach this Scintilla, through
        // OldEditorProc.
        if (options.oldTextRange)
            ::SetWindowSubclass(views[i], &TestHost::OldEditorProc, OldEditorId, reinterpret_cast<DWORD_PTR>(this));
    }
    // WS_EX_CONTROLPARENT lets dialog keyboard navigation pass into a docked panel's controls.
    dockArea = ::CreateWindowExW(WS_EX_CONTROLPARENT, DockClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                 0, 0, 0, main, nullptr, ::GetModuleHandleW(nullptr), this);
    // A child of dockArea, so its BN_CLICKED reaches DockProc.
    dockCloseButton = ::CreateWindowExW(0, L"Button", L"x", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 0, 0,
                                        dockArea, reinterpret_cast<HMENU>(static_cast<INT_PTR>(DockCloseId)),
                                        ::GetModuleHandleW(nullptr), nullptr);
    // Places the windows before they are first shown.
    LayOut();
    ::ShowWindow(main, SW_SHOW);
    ::UpdateWindow(main);

    // Without the plug-in, beNotified stays null, so Notify and the destructor's shutdown step do
    // nothing.
    if (options.loadPlugin) {
        plugin = ::LoadLibraryW((ProgramFolder() / L"Korvex.dll").c_str());
        if (!plugin)
            throw std::runtime_error("cannot load Korvex.dll");
        isUnicode = Export<IsUnicodeFn>(plugin, "isUnicode");
        setInfo = Export<SetInfoFn>(plugin, "setInfo");
        getFuncsArray = Export<GetFuncsArrayFn>(plugin, "getFuncsArray");
        messageProc = Export<MessageProcFn>(plugin, "messageProc");
        getName = Export<GetNameFn>(plugin, "getName");
        beNotified = Export<BeNotifiedFn>(plugin, "beNotified");

        // The host's order at start.
        setInfo(NppData{main, views[0], views[1]});
        (void)getName();
        // The item array belongs to the plug-in. The host writes only the _cmdID fields back into
        // it.
        funcItems = getFuncsArray(&funcCount);
        // Command ids must be assigned before TBMODIFICATION, because the plug-in may look them up
        // in that notification.
        BuildMenu();
        Notify(nppn::TBMODIFICATION, main);
    }
    // Lets messages posted during start-up run before the test's first step.
    Pump();
}

// Teardown order matters: shutdown is sent first, and only once. Documents are released next, then
// the windows are destroyed, and only then are the libraries whose code those windows run
// unloaded.
TestHost::~TestHost() {
    if (!shutDown && beNotified)
        NotifyShutdown();
    Pump();
    // Any view can release a document by its pointer, so views[0] releases them all, including
    // those opened in the other view.
    for (const Document& document : documents)
        ::SendMessageW(views[0], sci::RELEASEDOCUMENT, 0, document.pointer);
    if (main)
        ::DestroyWindow(main);
    if (plugin)
        ::FreeLibrary(plugin);
    if (lexilla)
        ::FreeLibrary(lexilla);
    if (scintilla)
        ::FreeLibrary(scintilla);
    if (darkBrush)
        ::DeleteObject(darkBrush);
    // Only a folder the host made itself is deleted. Errors are ignored so teardown does not
    // throw.
    if (ownConfigDir) {
        std::error_code ignored;
        std::filesystem::remove_all(configDir, ignored);
    }
}

// Item i always receives id FirstCommandId + i, even as a separator. This keeps commandIds indexed
// like funcItems, so a third item gets 22002. A null function makes the item a separator;
// otherwise it is a string, checked if the plug-in asks.
void TestHost::BuildMenu() {
    for (int i = 0; i < funcCount; ++i) {
        FuncItem& item = funcItems[i];
        const UINT id = FirstCommandId + static_cast<UINT>(i);
        commandIds.push_back(id);
        if (!item._pFunc) {
            ::AppendMenuW(pluginMenu, MF_SEPARATOR, id, nullptr);
        } else {
            ::AppendMenuW(pluginMenu, MF_STRING | (item._init2Check ? MF_CHECKED : 0), id, item._itemName);
        }
        item._cmdID = static_cast<int>(id);
    }
    ::DrawMenuBar(main);
}

// A zeroed notification carrying only a sender and a code. The sender defaults to the main window.
// It does nothing when no plug-in is loaded.
void TestHost::Notify(std::uint32_t code, HWND from) {
    if (!beNotified)
        return;
    SCNotification notification{};
    notification.nmhdr.hwndFrom = from ? from : main;
    notification.nmhdr.code = code;
    beNotified(&notification);
}

// shutDown is set before the plug-in hears of it. From then on, WM_NOTIFY stops forwarding view
// notifications and the destructor does not send shutdown again.
void TestHost::NotifyShutdown() {
    shutDown = true;
    Notify(nppn::SHUTDOWN, main);
}

// The index follows the plug-in's item order. .at throws std::out_of_range for an index past the
// end.
UINT TestHost::CommandId(int index) const { return commandIds.at(static_cast<std::size_t>(index)); }

// Goes through the main window exactly as a menu click would. The command runs inside Handle, and
// Pump then runs anything it posted.
void TestHost::RunCommand(int index) {
    ::SendMessageW(main, WM_COMMAND, MAKEWPARAM(CommandId(index), 0), 0);
    Pump();
}

bool TestHost::MenuChecked(int index) const {
    return (::GetMenuState(pluginMenu, CommandId(index), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// Renumbers the items by menu position: with first = 30000, item 2 becomes 30002. The host's table
// and the plug-in's _cmdID fields are both updated, and TBMODIFICATION is sent again so the
// plug-in can reread them.
void TestHost::ReassignCommandIds(UINT first) {
    for (int i = 0; i < funcCount; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID;
        info.wID = first + static_cast<UINT>(i);
        ::SetMenuItemInfoW(pluginMenu, static_cast<UINT>(i), TRUE, &info);
        commandIds[static_cast<std::size_t>(i)] = info.wID;
        funcItems[i]._cmdID = static_cast<int>(info.wID);
    }
    Notify(nppn::TBMODIFICATION, main);
}

// Sends to whichever view Current() picks. SciView names the view explicitly.
LRESULT TestHost::Sci(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageW(Current(), message, wParam, lParam);
}

LRESULT TestHost::SciView(int which, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageW(views[which], message, wParam, lParam);
}

// The view needs a null-terminated string, which a string_view need not be, hence the copy. The
// caret then moves to position 0.
void TestHost::SetText(std::string_view text) {
    const std::string copy(text);
    Sci(sci::SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
    Sci(sci::GOTOPOS, 0);
    Pump();
}

void TestHost::SetCodePage(int codePage) { Sci(sci::SETCODEPAGE, static_cast<WPARAM>(codePage)); }

void TestHost::Caret(std::int64_t position) {
    Sci(sci::GOTOPOS, static_cast<WPARAM>(position));
    Pump();
}

// Casting to unsigned char keeps bytes of 0x80 and above from sign-extending into huge WPARAM
// values. An lParam of 1 is a repeat count of one.
void TestHost::Type(char character) {
    ::SendMessageW(Current(), WM_CHAR, static_cast<unsigned char>(character), 1);
    Pump();
}

void TestHost::TypeUnicode(wchar_t character) {
    ::SendMessageW(Current(), WM_CHAR, static_cast<WPARAM>(character), 1);
    Pump();
}

// SCI_COPYTEXT takes an explicit length, so the copy only gives it stable storage.
void TestHost::Paste(std::string_view text) {
    // The view's own copy puts the text on the clipboard in the view's encoding.
    const std::string copy(text);
    ::SendMessageW(Current(), 2420 /*SCI_COPYTEXT*/, copy.size(), reinterpret_cast<LPARAM>(copy.c_str()));
    ::SendMessageW(Current(), WM_PASTE, 0, 0);
    Pump();
}

// The key-up lParam sets repeat count 1, the previous-state bit and the transition bit, as a real
// key release carries. Press does not pump, so the caller decides when queued work runs.
void TestHost::Press(WPARAM key) {
    ::SendMessageW(Current(), WM_KEYDOWN, key, 1);
    ::SendMessageW(Current(), WM_KEYUP, key, 0xC0000001);
}

// Aims 1 pixel right and 2 pixels down from the character's top-left corner, to land inside its
// cell. The click neither scrolls nor pumps.
void TestHost::Click(std::int64_t position) {
    const int x = static_cast<int>(Sci(sci::POINTXFROMPOSITION, 0, position)) + 1;
    const int y = static_cast<int>(Sci(sci::POINTYFROMPOSITION, 0, position)) + 2;
    ::SendMessageW(Current(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ::SendMessageW(Current(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

void TestHost::DoubleClickAt(std::int64_t position, bool ctrl, bool shift, bool alt) {
    const HWND view = Current();
    // The editor times clicks by the thread's message time, which stands still
    // between sent messages: a click elsewhere first keeps this double-click
    // from counting as the third click of the one before.
    RECT client{};
    ::GetClientRect(view, &client);
    // A point in the middle of the client width, 10 pixels above the bottom.
    const LPARAM away = MAKELPARAM(client.right / 2, client.bottom - 10);
    ::SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, away);
    ::SendMessageW(view, WM_LBUTTONUP, 0, away);
    // Scrolled into view, as anything a user clicks on is.
    ::SendMessageW(view, sci::SCROLLRANGE, static_cast<WPARAM>(position), position);
    // No horizontal nudge here, unlike Click. Only the 2 pixels down.
    const int x = static_cast<int>(::SendMessageW(view, sci::POINTXFROMPOSITION, 0, position));
    const int y = static_cast<int>(::SendMessageW(view, sci::POINTYFROMPOSITION, 0, position)) + 2;
    WPARAM keys = MK_LBUTTON;
    if (ctrl)
        keys |= MK_CONTROL;
    if (shift)
        keys |= MK_SHIFT;
    // Mouse-message flags have no Alt bit, so Alt is set in the thread's keyboard state. The
    // editor reads it from there during the clicks.
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    // The old Alt state is put back afterwards, so later input is not seen as Alt-held.
    const BYTE oldAlt = state[VK_MENU];
    if (alt) {
        state[VK_MENU] = 0x80;
        ::SetKeyboardState(state);
    }
    const LPARAM point = MAKELPARAM(x, y);
    for (int click = 0; click < 2; ++click) {  // two downs in time make a double-click
        ::SendMessageW(view, WM_LBUTTONDOWN, keys, point);
        ::SendMessageW(view, WM_LBUTTONUP, keys & ~MK_LBUTTON, point);
    }
    if (alt) {
        state[VK_MENU] = oldAlt;
        ::SetKeyboardState(state);
    }
    Pump();
}

// Builds the double-click notification by hand and passes it straight to the plug-in. It bypasses
// Handle, so AfterDoubleClick does not run and inPlugin is not set. modifiers goes through
// unchanged.
void TestHost::NotifyDoubleClick(std::int64_t position, int modifiers, HWND from) {
    SCNotification notification{};
    notification.nmhdr.hwndFrom = from ? from : Current();
    notification.nmhdr.code = scn::DOUBLECLICK;
    notification.position = position;
    notification.line = Sci(sci::LINEFROMPOSITION, static_cast<WPARAM>(position));
    notification.modifiers = modifiers;
    if (beNotified)
        beNotified(&notification);
    Pump();
}

// Process-wide, like AbandonedPaints.
int TestHost::EditorMessagesFromPlugin() noexcept {
    return editorMessagesFromPlugin;
}

// A message for any window other than the main window, the dock or the two views counts as the
// plug-in's work, so inPlugin stays on while it is dispatched. Thread messages, which have no
// window, are not counted. exchange keeps an outer true value through nested loops.
void TestHost::Pump() {
    // A real message loop: WM_PAINT comes only for what was invalidated, after
    // the posted and input messages.
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        const bool plugins = message.hwnd && message.hwnd != main && message.hwnd != dockArea &&
                             message.hwnd != views[0] && message.hwnd != views[1];
        const bool outer = std::exchange(inPlugin, inPlugin || plugins);
        ::DispatchMessageW(&message);
        inPlugin = outer;
    }
}

int TestHost::OpenDocument(std::string_view text, Language language) {
    // The view's new document comes with one reference, which becomes the host's. The destructor
    // releases it.
    const LRESULT pointer = Sci(sci::CREATEDOCUMENT, 0, 0);  // one reference: the host's
    documents.push_back({pointer, language});
    // The index in documents. The two starting documents take 0 and 1, so the first call returns
    // 2.
    const int id = static_cast<int>(documents.size()) - 1;
    ActivateDocument(id);
    SetText(text);
    // ActivateDocument has already applied Normal styles, so only other languages need
    // SetLanguage.
    if (language != Language::Normal)
        SetLanguage(language);
    return id;
}

// Swaps the current view's document and restyles it, then tells the plug-in the buffer changed.
// .at throws for an unknown id.
void TestHost::ActivateDocument(int document) {
    const Document& target = documents.at(static_cast<std::size_t>(document));
    Sci(sci::SETDOCPOINTER, 0, target.pointer);
    // The host defines the language's styles anew on every activation.
    ApplyLanguageStyles(Current(), target.language);
    Notify(nppn::BUFFERACTIVATED, main);
    Pump();
}

// Every entry holding the current view's document pointer is marked with the language. Only Cpp
// gets a lexer; other languages pass null to SETILEXER.
void TestHost::SetLanguage(Language language) {
    const LRESULT pointer = Sci(sci::GETDOCPOINTER);
    for (Document& document : documents)
        if (document.pointer == pointer)
            document.language = language;
    void* lexer = nullptr;
    if (language == Language::Cpp) {
        const auto create = reinterpret_cast<CreateLexerFn>(reinterpret_cast<void*>(::GetProcAddress(lexilla, "CreateLexer")));
        lexer = create ? create("cpp") : nullptr;
        if (!lexer)
            throw std::runtime_error("Lexilla has no C++ lexer");
    }
    Sci(sci::SETILEXER, 0, reinterpret_cast<LPARAM>(lexer));
    if (lexer)
        Sci(sci::SETKEYWORDS, 0, reinterpret_cast<LPARAM>(CppKeywords));
    ApplyLanguageStyles(Current(), language);
    // An end of -1 asks for styling through to the end of the document.
    Sci(sci::COLOURISE, 0, static_cast<LPARAM>(-1));
    Notify(nppn::LANGCHANGED, main);
    Pump();
}

// Documents the host does not know, such as those made by plug-in code, count as Normal.
Language TestHost::LanguageOf(HWND view) const {
    const LRESULT pointer = ::SendMessageW(view, sci::GETDOCPOINTER, 0, 0);
    for (const Document& document : documents)
        if (document.pointer == pointer)
            return document.language;
    return Language::Normal;
}

// Style settings are reapplied in full on every call, so they follow the current theme and
// caret-line choice.
void TestHost::ApplyLanguageStyles(HWND view, Language language) const {
    const LanguageColours& theme = DarkTheme() ? darkTheme : lightTheme;
    const auto send = [view](UINT message, WPARAM wParam, LPARAM lParam) {
        ::SendMessageW(view, message, wParam, lParam);
    };
    // The current line as the host highlights it, shown whether the view has
    // the focus or not.
    send(sci::SETCARETLINEVISIBLEALWAYS, 1, 0);
    // Frame draws a 2-pixel outline instead of a filled background. 0 means a fill.
    send(sci::SETCARETLINEFRAME, caretLine == CaretLine::Frame ? 2 : 0, 0);
    if (caretLine == CaretLine::Off) {
        send(sci::RESETELEMENTCOLOUR, sci::ELEMENT_CARET_LINE_BACK, 0);
        send(sci::SETCARETLINEVISIBLE, 0, 0);
    } else {
        // The top byte is the element colour's alpha, and 0xFF makes it opaque. The light theme's
        // 0xFFE8E8 is sent as 0xFFFFE8E8.
        send(sci::SETELEMENTCOLOUR, sci::ELEMENT_CARET_LINE_BACK, static_cast<LPARAM>(0xFF000000u | theme.caretLine));
        send(sci::SETCARETLINELAYER, sci::LAYER_BASE, 0);
    }
    // The default style first, copied to every style, then the language's own.
    send(sci::STYLESETFONT, sci::STYLE_DEFAULT, reinterpret_cast<LPARAM>("Courier New"));
    send(sci::STYLESETBACK, sci::STYLE_DEFAULT, static_cast<LPARAM>(theme.back));
    send(sci::STYLESETFORE, sci::STYLE_DEFAULT, static_cast<LPARAM>(theme.fore));
    send(sci::STYLESETBOLD, sci::STYLE_DEFAULT, 0);
    send(sci::STYLECLEARALL, 0, 0);
    send(sci::SETCARETFORE, static_cast<WPARAM>(theme.caret), 0);
    // The symbol margin beside the text: in the dark theme, the text's background.
    send(2240 /*SCI_SETMARGINTYPEN*/, 1, darkMode ? 2 /*SC_MARGIN_BACK*/ : 0 /*SC_MARGIN_SYMBOL*/);
    if (language == Language::Cpp) {
        send(sci::STYLESETFORE, cpp::WORD, static_cast<LPARAM>(theme.keyword));
        send(sci::STYLESETBOLD, cpp::WORD, 1);
        for (const int comment : {cpp::COMMENT, cpp::COMMENTLINE})
            send(sci::STYLESETFORE, comment, static_cast<LPARAM>(theme.comment));
    }
}

// Reads the same table ApplyLanguageStyles uses, so tests can compare captured pixels against it.
COLORREF TestHost::EditorFore() const noexcept { return (DarkTheme() ? darkTheme : lightTheme).fore; }
COLORREF TestHost::EditorBack() const noexcept { return (DarkTheme() ? darkTheme : lightTheme).back; }
COLORREF TestHost::CaretLineColour() const noexcept { return (DarkTheme() ? darkTheme : lightTheme).caretLine; }

void TestHost::SetDarkEditorTheme(bool dark) {
    darkEditorTheme = dark;
    StylesConfigured();
}

void TestHost::SetCaretLine(CaretLine shown) {
    caretLine = shown;
    StylesConfigured();
}

void TestHost::RestyleViews() const {
    for (HWND view : views)
        ApplyLanguageStyles(view, LanguageOf(view));
}

// The host's sequence after a style change: both views are restyled first, then WORDSTYLESUPDATED
// tells the plug-in.
void TestHost::StylesConfigured() {
    RestyleViews();
    Notify(nppn::WORDSTYLESUPDATED, main);
    Pump();
}

// Copies the view's client area from the screen into a 32-bit top-down DIB, then converts each
// pixel to a COLORREF. The GetDC here is the test's own import, not Scintilla's rerouted one, so
// it does not add to the repaint count.
Picture TestHost::Capture(int which) const {
    const HWND view = views[which];
    RECT client{};
    ::GetClientRect(view, &client);
    Picture picture;
    picture.width = client.right;
    picture.height = client.bottom;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    const HDC screen = ::GetDC(view);
    const HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = picture.width;
    // A negative height gives a top-down bitmap, so pixel index y * width + x is row y from the
    // top.
    info.bmiHeader.biHeight = -picture.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::BitBlt(memory, 0, 0, picture.width, picture.height, screen, 0, 0, SRCCOPY);
    ::GdiFlush();
    // GdiFlush above ensures BitBlt has finished before the bits are read.
    const auto* quads = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        // A pure red pixel reads 0x00FF0000 and becomes RGB(255, 0, 0), which is 0x000000FF in
        // COLORREF order.
        const std::uint32_t q = quads[i];  // 0x00RRGGBB
        picture.pixels[i] = RGB((q >> 16) & 0xFF, (q >> 8) & 0xFF, q & 0xFF);
    }
    ::SelectObject(memory, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(view, screen);
    return picture;
}

// Restyles both views, because the symbol margin depends on darkMode, then repaints every window
// with erasing so the dock and themed windows repaint dark. The plug-in is then told.
void TestHost::SetDarkMode(bool dark) {
    darkMode = dark;
    RestyleViews();
    ::RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    Notify(nppn::DARKMODECHANGED, main);
    Pump();
}

// GETTEXT writes a terminator, so the buffer has one extra byte, which is cut off afterwards.
std::string TestHost::Text() const {
    const auto length = static_cast<std::size_t>(Sci(sci::GETLENGTH));
    std::string text(length + 1, '\0');
    Sci(sci::GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

int TestHost::IndicatorAt(int indicator, std::int64_t position) const {
    return static_cast<int>(Sci(sci::INDICATORVALUEAT, static_cast<WPARAM>(indicator), position));
}

// One character per position in [from, to): 'X' when the indicator has a nonzero value, '-'
// otherwise. If only position 4 is set, 3 to 6 gives "-X-".
std::string TestHost::IndicatorPicture(int indicator, std::int64_t from, std::int64_t to) const {
    std::string picture;
    for (std::int64_t p = from; p < to; ++p)
        picture += IndicatorAt(indicator, p) ? 'X' : '-';
    return picture;
}

// Half-open [start, end) runs. The extra pass at p == length closes a run that reaches the end.
// With length 10 and positions 2-4 and 8-9 set, it returns (2,5) and (8,10).
std::vector<std::pair<std::int64_t, std::int64_t>> TestHost::IndicatorRuns(int indicator) const {
    std::vector<std::pair<std::int64_t, std::int64_t>> runs;
    const std::int64_t length = Sci(sci::GETLENGTH);
    std::int64_t start = -1;
    for (std::int64_t p = 0; p <= length; ++p) {
        const bool set = p < length && IndicatorAt(indicator, p) != 0;
        if (set && start < 0)
            start = p;
        if (!set && start >= 0) {
            runs.emplace_back(start, p);
            start = -1;
        }
    }
    return runs;
}

int TestHost::StyleAt(std::int64_t position) const {
    return static_cast<int>(Sci(sci::GETSTYLEAT, static_cast<WPARAM>(position)));
}

// One character per position, '0' plus the style number. Styles above 9 continue into the ASCII
// characters after '9', so 11 shows as ';'.
std::string TestHost::StylePicture(std::int64_t from, std::int64_t to) const {
    std::string picture;
    for (std::int64_t p = from; p < to; ++p)
        picture += static_cast<char>('0' + StyleAt(p));
    return picture;
}

// BM_CLICK makes the button send BN_CLICKED to dockArea, which goes through the same path as a
// real click in DockProc.
void TestHost::PressDockCloseButton() {
    ::SendMessageW(dockCloseButton, BM_CLICK, 0, 0);
    Pump();
}

// Real size: views[0] sits 52 pixels down, beside a 200-pixel dock with a 4-pixel gap. A client
// 1264 wide gives dockLeft 1064 and a view 1060 wide, and views[1] stays unplaced. Otherwise the
// views are stacked: a 600-pixel client puts them at y 0 and 300, each 300 tall.
void TestHost::LayOut() {
    RECT client{};
    ::GetClientRect(main, &client);
    if (realHostSize) {
        const int dockLeft = client.right - RealDockWidth;
        const int height = std::max<int>(client.bottom - RealBarsAbove - RealStatusBar, 0);
        ::MoveWindow(views[0], 0, RealBarsAbove, dockLeft - RealSplitter, height, TRUE);
        ::MoveWindow(dockArea, dockLeft, RealBarsAbove, RealDockWidth, height, TRUE);
    } else {
        const int height = client.bottom;
        for (int i = 0; i < 2; ++i)
            ::MoveWindow(views[i], 0, i * height / 2, ViewWidth, height / 2, TRUE);
        ::MoveWindow(dockArea, ViewWidth, 0, client.right - ViewWidth, height, TRUE);
    }
    LayOutDock();
}

// Called again on every WM_SIZE of the dock, so the panel keeps filling the space below the
// caption strip.
void TestHost::LayOutDock() {
    RECT area{};
    ::GetClientRect(dockArea, &area);
    ::MoveWindow(dockCloseButton, area.right - DockCaption, 1, DockCaption - 2, DockCaption - 2, TRUE);
    if (const HWND panel = Panel())
        ::MoveWindow(panel, 0, DockCaption, area.right, std::max<LONG>(area.bottom - DockCaption, 0), TRUE);
}

// Digits before the first '.' make the major number. Every later digit is joined into one minor
// number. "8.9.7" gives 8 and 97, padded to 970, and the result is MAKELONG(970, 8). Without
// padding, or when zeroPaddedVersion is off, it stays 97.
LRESULT TestHost::VersionAnswer(bool padded) const {
    // "8.9.7" -> major 8, the rest "97"; padded to three digits "970".
    std::string major, rest;
    bool first = true;
    for (const char c : nppVersion) {
        if (c == '.')
            first = false;
        else
            (first ? major : rest) += c;
    }
    if (padded && zeroPaddedVersion)
        rest.resize(std::max<std::size_t>(rest.size(), 3), '0');
    const int high = major.empty() ? 0 : std::stoi(major);
    const int low = rest.empty() ? 0 : std::stoi(rest);
    return MAKELONG(low, high);
}

// Messages that arrive before WM_NCCREATE, and any that arrive before CreateWindowExW has stored
// main, go to DefWindowProc. Handle sees only messages sent after creation returns.
LRESULT CALLBACK TestHost::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TestHost*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->main == window)
        return self->Handle(message, wParam, lParam);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// dockArea is assigned only after creation returns. A WM_SIZE during creation is therefore left to
// DefWindowProc, and the constructor's LayOut places the dock instead.
LRESULT CALLBACK TestHost::DockProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TestHost*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && self->dockArea == window) {
        if (message == WM_ERASEBKGND && self->darkMode) {
            RECT area{};
            ::GetClientRect(window, &area);
            ::FillRect(reinterpret_cast<HDC>(wParam), &area, self->darkBrush);
            return TRUE;
        }
        if (message == WM_SIZE) {
            // The docking frame sizes its client to fill it, below its caption.
            self->LayOutDock();
            return 0;
        }
        // The panel gets DMN_CLOSE and answers through DWLP_MSGRESULT, as a dialog procedure does.
        // A nonzero answer keeps it shown. The answer is kept in dockCloseAnswer, and without a
        // registered panel nothing happens.
        if (message == WM_COMMAND && LOWORD(wParam) == DockCloseId && HIWORD(wParam) == BN_CLICKED) {
            // The panel is asked first; it closes only when it answers 0.
            if (const HWND panel = self->Panel()) {
                NMHDR header{};
                header.hwndFrom = self->main;
                header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(self->main));
                header.code = DMN_CLOSE;
                ::SendMessageW(panel, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
                self->dockCloseAnswer = ::GetWindowLongPtrW(panel, DWLP_MSGRESULT);
                if (self->dockCloseAnswer == 0)
                    ::ShowWindow(panel, SW_HIDE);
            }
            return 0;
        }
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Reads the request in the layout with 32-bit positions and checks that the target buffer can take
// end − cpMin + 1 bytes. cpMin 10 with cpMax −1 on a 50-byte text needs 41 bytes. A failed check
// is counted and answered 0; otherwise the request goes on as a Sci_TextRange.
LRESULT CALLBACK TestHost::OldEditorProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR data) {
    if (message == sci::GETTEXTRANGE && lParam) {
        // The record as the old editor reads it.
        struct OldTextRange {
            std::int32_t cpMin;
            std::int32_t cpMax;
            char* lpstrText;
        };
        // With two 32-bit positions, the text pointer must start at byte 8. The cast of lParam
        // depends on that.
        static_assert(offsetof(OldTextRange, lpstrText) == 8);
        auto& self = *reinterpret_cast<TestHost*>(data);
        const auto& old = *reinterpret_cast<const OldTextRange*>(lParam);
        const std::int64_t length = ::DefSubclassProc(view, sci::GETLENGTH, 0, 0);
        const std::int64_t end = old.cpMax == -1 ? length : old.cpMax;
        if (end < old.cpMin || !Writable(old.lpstrText, static_cast<std::size_t>(end - old.cpMin) + 1)) {
            ++self.wildTextRangeWrites;  // the old editor would have written there
            return 0;
        }
        Sci_TextRange range{{old.cpMin, old.cpMax}, old.lpstrText};
        return ::DefSubclassProc(view, message, wParam, reinterpret_cast<LPARAM>(&range));
    }
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(view, &TestHost::OldEditorProc, OldEditorId);
    return ::DefSubclassProc(view, message, wParam, lParam);
}

// The host's dark theme for a plug-in's window, in short: dark backgrounds and
// light text for the window and its controls while the host is dark.
LRESULT CALLBACK TestHost::DarkThemeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR data) {
    // Acts only while the host is dark. In light mode every message passes straight to the next
    // procedure.
    const auto& self = *reinterpret_cast<const TestHost*>(data);
    if (self.darkMode) {
        const DarkModeColours colours = DarkColours();
        switch (message) {
        // For dialogs and common controls, the window's drawing context gets light text on the
        // dark background, and darkBrush paints the rest.
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN: {
            const auto dc = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(dc, colours.text);
            ::SetBkColor(dc, colours.background);
            return reinterpret_cast<LRESULT>(self.darkBrush);
        }
        case WM_ERASEBKGND: {
            RECT client{};
            ::GetClientRect(window, &client);
            ::FillRect(reinterpret_cast<HDC>(wParam), &client, self.darkBrush);
            return TRUE;
        }
        default:
            break;
        }
    }
    if (message == WM_NCDESTROY)
        ::RemoveWindowSubclass(window, &TestHost::DarkThemeProc, DarkThemeId);
    return ::DefSubclassProc(window, message, wParam, lParam);
}

// Runs after the plug-in has handled the double-click, and only when the modifiers are exactly
// Ctrl. In "f(a, b)", a double-click at 'a' (offset 2) finds '(' at 1 and ')' at 6, and selects 2
// to 6, which is "a, b". Nothing is selected if either bracket is missing from the line.
void TestHost::AfterDoubleClick(const SCNotification& notification) {
    // Ctrl+double-click: the host selects between the nearest "(" before the
    // click and the nearest ")" after it on the line, after the plug-ins.
    if (notification.modifiers != sci::SCMOD_CTRL || notification.position < 0)
        return;
    const auto view = static_cast<HWND>(notification.nmhdr.hwndFrom);
    const auto send = [view](UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageW(view, message, wParam, lParam);
    };
    const std::int64_t position = notification.position;
    const std::int64_t line = send(sci::LINEFROMPOSITION, static_cast<WPARAM>(position));
    const std::int64_t lineStart = send(sci::POSITIONFROMLINE, static_cast<WPARAM>(line));
    const std::int64_t lineEnd = send(sci::GETLINEENDPOSITION, static_cast<WPARAM>(line));
    // SCI_GETCHARAT returns the byte as a number, which is cast back to char for comparison.
    const auto at = [&](std::int64_t p) { return static_cast<char>(send(2007 /*SCI_GETCHARAT*/, static_cast<WPARAM>(p))); };
    std::int64_t left = -1, right = -1;
    for (std::int64_t p = position - 1; p >= lineStart && left < 0; --p)
        if (at(p) == '(')
            left = p;
    for (std::int64_t p = position; p < lineEnd && right < 0; ++p)
        if (at(p) == ')')
            right = p;
    if (left >= 0 && right >= 0)
        send(sci::SETSEL, static_cast<WPARAM>(left + 1), right);
}

// The main window's messages: the host API the plug-in calls, menu commands, and the views'
// notifications.
LRESULT TestHost::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case nppm::GETCURRENTSCINTILLA:
        if (lParam)
            *reinterpret_cast<int*>(lParam) = currentView;
        return TRUE;
    // wParam is the buffer's capacity in wide characters and must leave room for the terminator. A
    // 20-character path needs at least 21.
    case nppm::GETPLUGINSCONFIGDIR: {
        const std::wstring dir = configDir.wstring();
        if (!answerConfigDir || !lParam || wParam <= dir.size())
            return FALSE;
        std::copy(dir.begin(), dir.end(), reinterpret_cast<wchar_t*>(lParam));
        reinterpret_cast<wchar_t*>(lParam)[dir.size()] = L'\0';
        return TRUE;
    }
    case nppm::GETNPPVERSION:
        return VersionAnswer(wParam != 0);
    // Hands out wParam consecutive numbers and writes the first to lParam. From 9, a request for 3
    // writes 9, records 9, 10 and 11, and moves on to 12.
    case nppm::ALLOCATEINDICATOR: {
        if (!allocatesIndicators || !lParam || wParam == 0)
            return FALSE;
        *reinterpret_cast<int*>(lParam) = nextIndicator;
        for (WPARAM i = 0; i < wParam; ++i)
            allocatedIndicators.push_back(nextIndicator++);
        return TRUE;
    }
    case nppm::ISDARKMODEENABLED:
        return darkModeMessages && darkMode ? TRUE : FALSE;
    // The size must match DarkModeColours exactly, or the request is refused.
    case nppm::GETDARKMODECOLORS:
        if (!darkModeMessages || wParam != sizeof(DarkModeColours) || !lParam)
            return FALSE;
        *reinterpret_cast<DarkModeColours*>(lParam) = DarkColours();
        return TRUE;
    // Every request is recorded with its flags. Only flag 0x01 installs the subclass, but the
    // window is redrawn either way. With dark-mode messages off, the request falls through to
    // DefWindowProc.
    case nppm::DARKMODESUBCLASSANDTHEME: {
        if (!darkModeMessages)
            break;
        const auto window = reinterpret_cast<HWND>(lParam);
        const auto flags = static_cast<ULONG>(wParam);
        themeRequests.emplace_back(flags, window);
        if (flags & 0x01)  // subclass the window
            ::SetWindowSubclass(window, &TestHost::DarkThemeProc, DarkThemeId, reinterpret_cast<DWORD_PTR>(this));
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
        return TRUE;
    }
    // Each registration is counted, repeats included. The record is copied and its two strings are
    // kept as owned copies. The panel is then restyled as a child, moved into the dock, laid out
    // below the caption and shown.
    case nppm::DMMREGASDCKDLG: {
        ++registrations;
        dockRecord = *reinterpret_cast<const NppTbData*>(lParam);
        dockName = dockRecord.pszName ? dockRecord.pszName : L"";
        dockModule = dockRecord.pszModuleName ? dockRecord.pszModuleName : L"";
        const HWND panel = dockRecord.hClient;
        // The docking frame turns the panel into its child, then shows it.
        LONG_PTR style = ::GetWindowLongPtrW(panel, GWL_STYLE);
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_OVERLAPPED)) | WS_CHILD;
        ::SetWindowLongPtrW(panel, GWL_STYLE, style);
        ::SetParent(panel, dockArea);
        LayOutDock();
        ::ShowWindow(panel, SW_SHOW);
        return TRUE;
    }
    case nppm::DMMSHOW:
        ::ShowWindow(reinterpret_cast<HWND>(lParam), SW_SHOW);
        return TRUE;
    case nppm::DMMHIDE:
        ::ShowWindow(reinterpret_cast<HWND>(lParam), SW_HIDE);
        return TRUE;
    // The first command id with a function runs, and separators never match. An unknown id falls
    // through to DefWindowProc.
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        for (std::size_t i = 0; i < commandIds.size(); ++i)
            if (commandIds[i] == id && funcItems[i]._pFunc) {
                funcItems[i]._pFunc();
                return 0;
            }
        break;
    }
    // Only the two views' notifications are handled. A paint is counted and timestamped. The
    // plug-in hears of it with inPlugin set, then the host's own double-click handling runs, then
    // onPainted. After shutdown the plug-in and onPainted get nothing.
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NotifyHeader*>(lParam);
        if (!header || (header->hwndFrom != views[0] && header->hwndFrom != views[1]))
            return 0;
        auto* notification = reinterpret_cast<SCNotification*>(lParam);
        if (header->code == sci::PAINTED) {
            ++paints;
            LARGE_INTEGER now;
            ::QueryPerformanceCounter(&now);
            lastPaintTicks = now.QuadPart;
        }
        if (beNotified && !shutDown) {
            const bool outer = std::exchange(inPlugin, true);
            beNotified(notification);
            inPlugin = outer;
        }
        if (header->code == scn::DOUBLECLICK)
            AfterDoubleClick(*notification);
        if (header->code == sci::PAINTED && onPainted && !shutDown)
            onPainted(*this);
        return 0;
    }
    default:
        break;
    }
    // Everything not answered above gets the default window behaviour.
    return ::DefWindowProcW(main, message, wParam, lParam);
}

}  // namespace korvex::testhost
