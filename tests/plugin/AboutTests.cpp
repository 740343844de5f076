// The About and change-log dialogs, opened from the real menu command and
// driven from inside their modal loops.
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/host/DialogScript.h"
#include "tests/host/TestHost.h"
#include "ui/ids.h"

using korvex::testhost::DialogScript;
using korvex::testhost::TestHost;

namespace {

// Index passed to TestHost::RunCommand for the About menu command; index 0 switches the plug-in
// on.
constexpr int About = 4;

using korvex::testhost::WindowText;

// Looked up by window title, so these return null while the dialog is not open.
HWND AboutDialog() { return ::FindWindowW(nullptr, L"Over Korvex editor"); }
HWND ChangelogDialog() { return ::FindWindowW(nullptr, L"Changelog"); }

// The key goes to the focused control when it lies inside the dialog, as a user's key press would,
// otherwise to the dialog itself.
void PressEscape(HWND dialog) {
    HWND focus = ::GetFocus();
    ::PostMessageW(focus && ::IsChild(dialog, focus) ? focus : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
}

// The change log as the repository file holds it (whose lines the resource
// tests check one by one), in the UTF-16 that the dialog shows.
std::wstring ChangelogFile() {
    std::ifstream file(KORVEX_CHANGELOG_FILE, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // UTF-16 never needs more units than the UTF-8 has bytes, so the byte count is a large enough
    // buffer.
    std::wstring text(bytes.size(), L'\0');
    // The text is cut to the count the conversion returns; invalid UTF-8 makes it 0 and the text
    // empty, which the line count below then rejects.
    text.resize(static_cast<std::size_t>(::MultiByteToWideChar(
        CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()), text.data(),
        static_cast<int>(text.size()))));
    return text;
}

void ExpectChangelog(const std::wstring& shown) {
    const std::wstring expected = ChangelogFile();
    // The count is checked first, so a missing or wrong file fails with its path instead of a long
    // text comparison.
    ASSERT_EQ(std::count(expected.begin(), expected.end(), L'\n'), 50) << KORVEX_CHANGELOG_FILE;
    EXPECT_EQ(shown, expected);
}

}  // namespace

TEST(AboutDialog, ShowsTheModuleVersionAndOpensTheChangelog) {
    TestHost host;
    HWND about = nullptr;
    HWND log = nullptr;
    // Each step runs inside the modal loop open at that moment, in order; a step posts its action
    // and the next one checks the result.
    DialogScript script({
        [&] {
            about = AboutDialog();
            ASSERT_TRUE(about);
            EXPECT_EQ(::GetWindow(about, GW_OWNER), host.MainWindow());
            EXPECT_EQ(WindowText(::GetDlgItem(about, IDC_LABEL_VERSIENUMMER)), L"1.9.0.0");
            EXPECT_EQ(WindowText(::GetDlgItem(about, IDC_LABEL_AUTEUR)), L"Auteur:");
            EXPECT_EQ(WindowText(::GetDlgItem(about, IDC_LABEL_VERSIE_ABOUT)), L"Versie:");
            EXPECT_EQ(WindowText(::GetDlgItem(about, IDC_LABEL_DANK)).rfind(L"Met dank aan:", 0), 0u);
            EXPECT_TRUE(::GetWindowLongPtrW(about, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
            EXPECT_FALSE(::GetWindowLongPtrW(about, GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
            PressEscape(about);
        },
        [&] {
            // Escape must leave the About dialog open.
            EXPECT_TRUE(::IsWindow(about)) << "Escape closed the About dialog";
            ::PostMessageW(::GetDlgItem(about, IDC_BUTTON_CHANGELOG), BM_CLICK, 0, 0);
        },
        [&] {
            log = ChangelogDialog();
            ASSERT_TRUE(log);
            EXPECT_EQ(::GetWindow(log, GW_OWNER), about);
            ExpectChangelog(WindowText(::GetDlgItem(log, IDC_CHANGELOG_TEXT)));
            // An edit changes only this copy.
            ::SendMessageW(::GetDlgItem(log, IDC_CHANGELOG_TEXT), WM_SETTEXT, 0,
                           reinterpret_cast<LPARAM>(L"overwritten"));
            PressEscape(log);
        },
        [&] {
            EXPECT_TRUE(::IsWindow(log)) << "Escape closed the change log";
            ::PostMessageW(log, WM_SYSCOMMAND, SC_CLOSE, 0);  // its close box
        },
        [&] {
            // Closing the change log leaves the About dialog open, and opening it again must show
            // the file's text, not the "overwritten" set earlier.
            EXPECT_FALSE(::IsWindow(log));
            EXPECT_TRUE(::IsWindow(about));
            ::PostMessageW(::GetDlgItem(about, IDC_BUTTON_CHANGELOG), BM_CLICK, 0, 0);
        },
        [&] {
            log = ChangelogDialog();
            ASSERT_TRUE(log);
            ExpectChangelog(WindowText(::GetDlgItem(log, IDC_CHANGELOG_TEXT)));
            ::PostMessageW(log, WM_SYSCOMMAND, SC_CLOSE, 0);
        },
        [&] { ::PostMessageW(::GetDlgItem(about, IDC_BUTTON_SLUITEN), BM_CLICK, 0, 0); },
    });
    // RunCommand blocks in the About dialog's modal loop until the last step clicks Sluiten.
    script.Run([&] { host.RunCommand(About); });
    EXPECT_FALSE(::IsWindow(about));
}

TEST(AboutDialog, OpensWhetherThePluginIsOnOrOff) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        TestHost host;
        // Command 0 switches the plug-in on.
        if (on)
            host.RunCommand(0);
        bool seen = false;
        DialogScript script({[&] {
            // Recorded inside the loop, before the close, and checked once the command has
            // returned.
            seen = AboutDialog() != nullptr;
            ::PostMessageW(AboutDialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
        }});
        script.Run([&] { host.RunCommand(About); });
        EXPECT_TRUE(seen);
    }
}
