// The host's light or dark theme on the plug-in's windows and in its two
// editor styles.
#pragma once

#include <windows.h>

#include "analysis/Main.h"
#include "host/HostInterface.h"

namespace korvex::ui {

// The styles' colours in a dark editor, from the host's dark-mode colours:
// the text on the editor's background in the softer text colour, the marked
// field in the inverse, dark on the light text colour.
[[nodiscard]] Main::StyleColours DarkStyleColours(const host::DarkModeColours& host) noexcept;

// Asks the host what it shows now and sets Main::colours: the dark colours
// while the host is dark and tells them, else the light ones (also on a host
// that knows no dark mode and answers nothing).
void FollowHostColours() noexcept;

// A window of ours the host themes: once right after it is made, and again
// on every change of mode while it is open.
void ThemeNewWindow(HWND window);
void ForgetThemedWindow(HWND window) noexcept;
// The host changed its mode: the colours and every open window anew.
void HostThemeChanged();

}  // namespace korvex::ui
