// The host's light or dark theme on the plug-in's windows. The editor styles
// take their colours from the view's own default style (Main::SetupStyles).
#pragma once

#include <windows.h>

#include "analysis/Main.h"
#include "host/HostInterface.h"

namespace korvex::ui {

// A window of ours the host themes: once right after it is made, and again
// on every change of mode while it is open.
void ThemeNewWindow(HWND window);
void ForgetThemedWindow(HWND window) noexcept;
// The host changed its mode: every open window anew.
void HostThemeChanged();

}  // namespace korvex::ui
