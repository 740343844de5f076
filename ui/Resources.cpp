/*
 * Turns byte text into UTF-16 and reads strings, the file version and the change-log from the
 * module's own resources, returning empty values when a lookup fails. FileVersion finds the
 * module's file path, loads its version block and tries each declared string table before fixed
 * fallbacks. ActivationScope activates a context built once from the module's manifest resource,
 * and registers the common control classes once, for windows created while it lives. Its
 * destructor undoes only an activation that succeeded.
 */
#include "ui/Resources.h"

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <vector>

#include <commctrl.h>

#include "host/PluginBase.h"
#include "ui/ids.h"

namespace korvex::ui {

std::wstring Wide(std::string_view bytes, UINT codePage) {
    if (bytes.empty())
        return {};
    // Longer texts than an int can count never reach a label; cut rather than wrap.
    const int size = static_cast<int>(std::min<std::size_t>(bytes.size(), 0x7fffffff));
    // The first call passes no buffer and only counts the UTF-16 units needed; the second fills
    // them. For example, the two UTF-8 bytes of "é" give one unit.
    const int units = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (units <= 0)
        return {};
    std::wstring text(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), size, text.data(), units);
    return text;
}

std::wstring Utf16(std::string_view utf8) {
    return Wide(utf8, CP_UTF8);
}

std::wstring WindowText(HWND window) {
    // The extra unit holds the null GetWindowTextW writes. Resizing to its returned count drops
    // that null, and any slack if the text got shorter in between.
    std::wstring text(static_cast<std::size_t>(std::max(::GetWindowTextLengthW(window), 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring LoadText(UINT id) {
    const wchar_t* text = nullptr;
    // With a zero buffer size LoadString hands out a pointer into the resource.
    const int length = ::LoadStringW(host::PluginBase::module, id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0 || !text)
        return {};
    // Resource strings carry no terminating null, so the copy goes by length.
    return std::wstring(text, static_cast<std::size_t>(length));
}

namespace {

std::wstring ModulePath(HMODULE module) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer size means the path was cut, so the buffer doubles: 260,
        // 520, 1040 and so on, until the 0x8000 limit gives up.
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        if (path.size() >= 0x8000)  // longer than any Windows path
            return {};
        path.resize(path.size() * 2);
    }
}

std::wstring QueryFileVersion(const std::vector<std::byte>& block, WORD language, WORD codePage) {
    wchar_t key[64];
    // Language and code page each become four hex digits: 0x0409 and 1200 give "040904b0".
    std::swprintf(key, std::size(key), L"\\StringFileInfo\\%04x%04x\\FileVersion", language, codePage);
    void* value = nullptr;
    UINT units = 0;
    if (!::VerQueryValueW(block.data(), key, &value, &units) || !value || units == 0)
        return {};
    const auto* text = static_cast<const wchar_t*>(value);
    // Bounding by units keeps a value without a null inside the block, and stops at the first null
    // when there is one.
    return std::wstring(text, ::wcsnlen(text, units));
}

}  // namespace

std::wstring FileVersion(HMODULE module) {
    const std::wstring path = ModulePath(module);
    if (path.empty())
        return {};
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return {};
    std::vector<std::byte> block(size);
    if (!::GetFileVersionInfoW(path.c_str(), 0, size, block.data()))
        return {};

    // The string tables the file declares first, then the usual ones.
    struct Translation {
        WORD language;
        WORD codePage;
    };
    std::vector<Translation> candidates;
    void* table = nullptr;
    UINT tableBytes = 0;
    if (::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &table, &tableBytes) && table) {
        const auto* entries = static_cast<const Translation*>(table);
        // Each entry is four bytes; a partial trailing entry is dropped.
        candidates.assign(entries, entries + tableBytes / sizeof(Translation));
    }
    // The fallbacks come after the declared tables. A table already declared is simply queried a
    // second time.
    candidates.push_back({0x0413, 1200});
    candidates.push_back({0x0409, 1200});
    candidates.push_back({0x0409, 1252});
    for (const Translation& candidate : candidates) {
        std::wstring version = QueryFileVersion(block, candidate.language, candidate.codePage);
        if (!version.empty())
            return version;
    }
    return {};
}

std::string_view ChangelogBytes(HMODULE module) noexcept {
    const HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(IDR_CHANGELOG), MAKEINTRESOURCEW(10));  // RT_RCDATA
    if (!resource)
        return {};
    const HGLOBAL loaded = ::LoadResource(module, resource);
    const DWORD size = ::SizeofResource(module, resource);
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    if (!data || size == 0)
        return {};
    return std::string_view(static_cast<const char*>(data), size);
}

namespace {

// Made once from the manifest resource (id 2) and kept for the process's life.
HANDLE ModuleActivationContext() noexcept {
    // The static is initialised once. A failed CreateActCtxW stays cached as INVALID_HANDLE_VALUE
    // and is never retried.
    static const HANDLE context = []() noexcept {
        wchar_t path[MAX_PATH] = {};
        ::GetModuleFileNameW(host::PluginBase::module, path, MAX_PATH);
        ACTCTXW request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = path;
        request.hModule = host::PluginBase::module;
        request.lpResourceName = MAKEINTRESOURCEW(2);
        return ::CreateActCtxW(&request);
    }();
    return context;
}

}  // namespace

ActivationScope::ActivationScope() noexcept {
    const HANDLE context = ModuleActivationContext();
    // The cookie only means something when active is set, and the destructor relies on that flag.
    if (context != INVALID_HANDLE_VALUE)
        active = ::ActivateActCtx(context, &cookie) != FALSE;
    // Runs once per process, whether or not a context could be made; the result is kept but never
    // read.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LINK_CLASS};
        return ::InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)registered;
}

ActivationScope::~ActivationScope() {
    if (active)
        ::DeactivateActCtx(0, cookie);
}

}  // namespace korvex::ui
