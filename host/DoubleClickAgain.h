// The host handles a double-click after the plug-ins: with Ctrl held it
// selects between brackets, over the field the plug-in selected. The
// plug-in's selection is applied once more when the host has finished, from
// a message posted to a window of the plug-in's own: no timer, no thread.
#pragma once

#include <windows.h>

namespace korvex::host {

// The message-only window that receives the posted request; made at load,
// destroyed at shutdown.
void CreateAfterClickWindow() noexcept;
void DestroyAfterClickWindow() noexcept;

// Called right after Main::DoubleClick made its selection in view.
void ApplyDoubleClickSelectionAgainLater(HWND view) noexcept;

}  // namespace korvex::host
