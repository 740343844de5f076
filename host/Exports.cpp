// The six entry points the host calls. Nothing may cross back into the host:
// every body runs through Guarded.
#include <cstring>

#include <windows.h>

#include "analysis/Main.h"
#include "host/DoubleClickAgain.h"
#include "host/Guarded.h"
#include "host/HostInterface.h"
#include "host/PluginBase.h"
#include "host/ScintillaEditor.h"
#include "ui/KorvexForm.h"
#include "ui/Theme.h"

using korvex::Main;
using namespace korvex::host;

namespace {

HostViews views;

// The name string handed out by getName; released at shutdown.
wchar_t* _ptrPluginName = nullptr;

// An update paints, and painting may make the editor notify again; a nested
// update would work on half-updated state.
bool updating = false;

void Update(bool charAdded) {
    if (updating)
        return;
    updating = true;
    Guarded([&] { Main::DoUpdateAll(charAdded); });
    updating = false;
}

// A caret move or a typed character: the editor's marks at once, the panel
// once the view has painted them.
void CaretMoved(bool charAdded) {
    if (updating)
        return;
    korvex::ui::HoldPanelUpdates();
    Update(charAdded);
    korvex::ui::ReleasePanelUpdates();
}

// Only the host's two editor views report double-clicks the plug-in acts on.
bool FromEditorView(const SCNotification& notification) noexcept {
    const void* from = notification.nmhdr.hwndFrom;
    return from && (from == PluginBase::nppData._scintillaMainHandle || from == PluginBase::nppData._scintillaSecondHandle);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        PluginBase::module = instance;
    return TRUE;
}

extern "C" {

BOOL isUnicode() noexcept { return TRUE; }

void setInfo(NppData data) noexcept {
    Guarded([&] {
        PluginBase::nppData = data;
        views = HostViews();  // a host of its own: views of its own
        Main::views = &views;
        Main::CommandMenuInit();
        CreateAfterClickWindow();
    });
}

FuncItem* getFuncsArray(int* count) noexcept {
    FuncItem* items = nullptr;
    Guarded([&] {
        FuncItems& table = PluginBase::_funcItems();
        if (count)
            *count = static_cast<int>(table.Items().size());
        items = table.NativePointer();
    });
    return items;
}

LRESULT messageProc(UINT, WPARAM, LPARAM) noexcept { return TRUE; }

const wchar_t* getName() noexcept {
    Guarded([] {
        if (!_ptrPluginName) {
            const std::size_t units = Main::PluginName.size();
            _ptrPluginName = new wchar_t[units + 1];
            std::memcpy(_ptrPluginName, Main::PluginName.data(), units * sizeof(wchar_t));
            _ptrPluginName[units] = L'\0';
        }
    });
    return _ptrPluginName;
}

void beNotified(SCNotification* notification) noexcept {
    if (!notification)
        return;
    switch (notification->nmhdr.code) {
    case nppn::TBMODIFICATION:
        PluginBase::_funcItems().RefreshItems();
        break;
    case scn::CHARADDED:
        CaretMoved(true);
        break;
    case nppn::SHUTDOWN:
        Guarded([] { Main::PluginCleanUp(); });
        DestroyAfterClickWindow();
        delete[] _ptrPluginName;
        _ptrPluginName = nullptr;
        break;
    case scn::UPDATEUI:
        CaretMoved(false);
        break;
    case scn::PAINTED:
        korvex::ui::ViewPainted();
        break;
    case nppn::BUFFERACTIVATED:
        Main::Reset();
        break;
    case scn::DOUBLECLICK:
        if (!FromEditorView(*notification))
            break;
        Guarded([&] {
            Main::DoubleClick(notification->position, notification->line, notification->modifiers);
            if (Main::doubleClickSelection)
                ApplyDoubleClickSelectionAgainLater(static_cast<HWND>(notification->nmhdr.hwndFrom));
        });
        break;
    case scn::MODIFIED:
        // Bookkeeping only: the work waits for the next update.
        if (notification->modificationType & (scn::MOD_INSERTTEXT | scn::MOD_DELETETEXT))
            Main::TextChanged();
        break;
    case nppn::DARKMODECHANGED:
        Guarded([] { korvex::ui::HostThemeChanged(); });
        Main::StylesChanged();
        Update(false);  // the styles in the view's new colours
        break;
    case nppn::LANGCHANGED:
    case nppn::WORDSTYLESUPDATED:
        Main::StylesChanged();
        Update(false);  // the host restyled its views: ours again, in the new colours
        break;
    default:
        break;
    }
}

}  // extern "C"
