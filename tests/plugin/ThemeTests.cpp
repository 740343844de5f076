// The host's light and dark mode: the two editor styles in colours that
// belong there, the panel and the dialogs themed by the host, live.
#include <algorithm>
#include <utility>

#include <gtest/gtest.h>

#include "tests/host/DialogScript.h"
#include "tests/host/TestHost.h"
#include "tests/plugin/Documents.h"
#include "ui/ids.h"

using namespace korvex::testdocs;
using korvex::testhost::DialogScript;
using korvex::testhost::Options;
using korvex::testhost::TestHost;

namespace {

constexpr ULONG Init = 0x0B, Change = 0x0C;

struct Styles {
    LRESULT defaultBack, defaultFore, highlightBack, highlightFore;
    bool operator==(const Styles&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Styles& s) {
    return out << std::hex << "default " << s.defaultFore << " on " << s.defaultBack << ", highlight "
               << s.highlightFore << " on " << s.highlightBack;
}

Styles ViewStyles(const TestHost& host) {
    return {host.Sci(sci::STYLEGETBACK, 0), host.Sci(sci::STYLEGETFORE, 0), host.Sci(sci::STYLEGETBACK, 1),
            host.Sci(sci::STYLEGETFORE, 1)};
}

const Styles light{0xFFFFFF, 0x696969, 0x000000, 0xFFFFFF};
Styles Dark() {
    const auto host = TestHost::DarkColours();
    return {static_cast<LRESULT>(host.background), static_cast<LRESULT>(host.darkerText),
            static_cast<LRESULT>(host.text), static_cast<LRESULT>(host.pureBackground)};
}

bool Asked(const TestHost& host, ULONG flags, HWND window) {
    const auto& requests = host.ThemeRequests();
    return std::find(requests.begin(), requests.end(), std::pair{flags, window}) != requests.end();
}

// Recognised, the caret on the message code.
void ShowMarkedField(TestHost& host) {
    host.RunCommand(0);
    host.SetText(Gz340Document());
    host.Caret(3);
}

}  // namespace

TEST(Theme, TheMarkedFieldIsReadableInEitherMode) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Options options;
        options.darkMode = dark;
        TestHost host(options);
        ShowMarkedField(host);
        const Styles styles = ViewStyles(host);
        EXPECT_NE(styles.highlightFore, styles.highlightBack);
        EXPECT_NE(styles.defaultFore, styles.defaultBack);
        EXPECT_EQ(styles, dark ? Dark() : light);
        EXPECT_EQ(host.StylePicture(0, 6), "001110");
    }
}

TEST(Theme, StylesFollowTheHostsModeLive) {
    TestHost host;
    ShowMarkedField(host);
    ASSERT_EQ(ViewStyles(host), light);
    host.SetDarkMode(true);
    EXPECT_EQ(ViewStyles(host), Dark());
    EXPECT_TRUE(Asked(host, Change, host.Panel()));
    host.Caret(6);
    EXPECT_EQ(host.StylePicture(0, 8), "00000110");
    host.SetDarkMode(false);
    EXPECT_EQ(ViewStyles(host), light);
}

// A host from before dark mode answers none of its messages.
TEST(Theme, AHostWithoutDarkModeKeepsTheLightColours) {
    Options options;
    options.darkMode = true;
    options.darkModeMessages = false;
    TestHost host(options);
    ShowMarkedField(host);
    EXPECT_EQ(ViewStyles(host), light);
}

TEST(Theme, PanelAndDialogsAreThemedByTheHostWhenMadeAndOnEveryChange) {
    Options options;
    options.darkMode = true;
    TestHost host(options);
    host.RunCommand(0);
    EXPECT_TRUE(Asked(host, Init, host.Panel()));
    HWND about = nullptr, log = nullptr;
    DialogScript script({
        [&] {
            about = ::FindWindowW(nullptr, L"Over Korvex editor");
            ASSERT_TRUE(about);
            EXPECT_TRUE(Asked(host, Init, about));
            ::PostMessageW(::GetDlgItem(about, IDC_BUTTON_CHANGELOG), BM_CLICK, 0, 0);
        },
        [&] {
            log = ::FindWindowW(nullptr, L"Changelog");
            ASSERT_TRUE(log);
            EXPECT_TRUE(Asked(host, Init, log));
            host.SetDarkMode(false);
            for (const HWND window : {host.Panel(), about, log})
                EXPECT_TRUE(Asked(host, Change, window));
            ::PostMessageW(log, WM_CLOSE, 0, 0);
        },
        [&] {
            const auto before = host.ThemeRequests().size();
            host.SetDarkMode(true);
            EXPECT_EQ(host.ThemeRequests().size(), before + 2) << "the panel and About, not the closed log";
            ::PostMessageW(about, WM_CLOSE, 0, 0);
        },
    });
    script.Run([&] { host.RunCommand(4); });
}
