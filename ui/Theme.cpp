#include "ui/Theme.h"

#include <algorithm>
#include <vector>

#include "host/PluginBase.h"

namespace korvex::ui {

using host::PluginBase;

namespace {
// The panel and whichever dialogs are open; few, so a list.
std::vector<HWND> themedWindows;

LRESULT ToHost(UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return ::SendMessageW(PluginBase::nppData._nppHandle, message, wParam, lParam);
}
}  // namespace

void ThemeNewWindow(HWND window) {
    if (!window)
        return;
    // Sent in light mode too: the host's theming follows its later changes.
    ToHost(host::nppm::DARKMODESUBCLASSANDTHEME, host::darkmode::Init, reinterpret_cast<LPARAM>(window));
    if (std::find(themedWindows.begin(), themedWindows.end(), window) == themedWindows.end())
        themedWindows.push_back(window);
}

void ForgetThemedWindow(HWND window) noexcept {
    themedWindows.erase(std::remove(themedWindows.begin(), themedWindows.end(), window), themedWindows.end());
}

void HostThemeChanged() {
    for (const HWND window : std::vector<HWND>(themedWindows))
        if (::IsWindow(window))
            ToHost(host::nppm::DARKMODESUBCLASSANDTHEME, host::darkmode::HandleChange, reinterpret_cast<LPARAM>(window));
}

}  // namespace korvex::ui
