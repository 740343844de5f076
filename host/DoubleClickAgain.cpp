/*
 * Re-applies the plug-in's double-click selection once the host has finished its own double-click
 * handling. ApplyDoubleClickSelectionAgainLater records the view, document, length and caret line,
 * then posts a message to a message-only window. WindowProc answers that message by running
 * ApplyAgainNow, which drops the request unless the same view, document and length still hold and
 * the differing selection lies on the recorded line. Requests are ignored until
 * CreateAfterClickWindow has run, and DestroyAfterClickWindow discards any pending one.
 */
#include "host/DoubleClickAgain.h"

#include <optional>
#include <utility>

#include "analysis/Main.h"
#include "host/Guarded.h"
#include "host/HostInterface.h"
#include "host/PluginBase.h"

namespace korvex::host {

namespace {

constexpr wchar_t WindowClass[] = L"KorvexAfterClick";
constexpr UINT ApplyAgain = WM_APP + 1;

// What the double-click left: the selection is applied again only into the
// same document in the same view, unchanged in length.
struct Pending {
    HWND view;
    LRESULT document;
    LRESULT length;
    LRESULT line;  // of the selection
    Main::Selection selection;
};
// Holds one request at a time: a later double-click overwrites it, and ApplyAgainNow takes it out
// before checking, so each request is applied at most once.
std::optional<Pending> pending;
HWND window = nullptr;

LRESULT Send(HWND view, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) noexcept {
    return ::SendMessageW(view, message, wParam, lParam);
}

void ApplyAgainNow() {
    const std::optional<Pending> request = std::exchange(pending, std::nullopt);
    // A switch of document or another double-click since forgot it.
    if (!request || !Main::pluginEnabled || Main::doubleClickSelection != request->selection)
        return;
    const HWND view = request->view;
    if (PluginBase::GetCurrentScintilla() != view || Send(view, sci::GETDOCPOINTER) != request->document ||
        Send(view, sci::GETLENGTH) != request->length)
        return;
    const LRESULT anchor = Send(view, sci::GETANCHORPOS);
    const LRESULT caret = Send(view, sci::GETCURRENTPOS);
    // The selection is already the plug-in's, so there is nothing to restore.
    if (anchor == request->selection.anchor && caret == request->selection.caret)
        return;
    // The host's own handling keeps the selection on the clicked line; a
    // selection elsewhere was made by something else, and stays.
    if (Send(view, sci::LINEFROMPOSITION, static_cast<WPARAM>(anchor)) != request->line ||
        Send(view, sci::LINEFROMPOSITION, static_cast<WPARAM>(caret)) != request->line)
        return;
    Send(view, sci::SETSEL, static_cast<WPARAM>(request->selection.anchor), request->selection.caret);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == ApplyAgain) {
        Guarded(ApplyAgainNow);
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void CreateAfterClickWindow() noexcept {
    if (window)
        return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &WindowProc;
    windowClass.hInstance = PluginBase::module;
    windowClass.lpszClassName = WindowClass;
    ::RegisterClassExW(&windowClass);
    // HWND_MESSAGE makes a window that is never shown and only receives the posted request.
    window = ::CreateWindowExW(0, WindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, PluginBase::module,
                               nullptr);
}

void DestroyAfterClickWindow() noexcept {
    pending.reset();
    if (window)
        ::DestroyWindow(window);
    window = nullptr;
    ::UnregisterClassW(WindowClass, PluginBase::module);
}

void ApplyDoubleClickSelectionAgainLater(HWND view) noexcept {
    if (!window || !Main::doubleClickSelection)
        return;
    const Main::Selection selection = *Main::doubleClickSelection;
    // The line comes from the caret, and ApplyAgainNow then requires both anchor and caret to be
    // on it.
    pending = Pending{view, Send(view, sci::GETDOCPOINTER), Send(view, sci::GETLENGTH),
                      Send(view, sci::LINEFROMPOSITION, static_cast<WPARAM>(selection.caret)), selection};
    ::PostMessageW(window, ApplyAgain, 0, 0);
}

}  // namespace korvex::host
