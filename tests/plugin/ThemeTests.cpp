// The host's light and dark mode and its editor themes: the two editor styles
// in the view's own colours, the marked field readable on screen whatever the
// host's current-line highlight, the panel and the dialogs themed by the
// host, live.
#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "analysis/Colours.h"
#include "tests/host/DialogScript.h"
#include "tests/host/TestHost.h"
#include "tests/plugin/Documents.h"
#include "ui/ids.h"

using namespace korvex::testdocs;
using korvex::Contrast;
using korvex::testhost::CaretLine;
using korvex::testhost::DialogScript;
using korvex::testhost::Options;
using korvex::testhost::Picture;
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
// The dark editor theme's #DCDCCC on #3F3F3F: the mark the inverse, the text
// dimmed as far as it stays readable.
constexpr LRESULT darkFore = 0xCCDCDC, darkBack = 0x3F3F3F;
bool IsDark(const Styles& s) {
    const double contrast = Contrast(static_cast<int>(s.defaultFore), darkBack);
    return s.defaultBack == darkBack && s.highlightBack == darkFore && s.highlightFore == darkBack &&
           contrast >= 4.5 && contrast < Contrast(darkFore, darkBack);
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
        if (dark)
            EXPECT_TRUE(IsDark(styles)) << styles;
        else
            EXPECT_EQ(styles, light);
        EXPECT_EQ(host.StylePicture(0, 6), "001110");
    }
}

TEST(Theme, StylesFollowTheHostsModeLive) {
    TestHost host;
    ShowMarkedField(host);
    ASSERT_EQ(ViewStyles(host), light);
    host.SetDarkMode(true);
    EXPECT_TRUE(IsDark(ViewStyles(host))) << ViewStyles(host);
    EXPECT_TRUE(Asked(host, Change, host.Panel()));
    host.Caret(6);
    EXPECT_EQ(host.StylePicture(0, 8), "00000110");
    host.SetDarkMode(false);
    EXPECT_EQ(ViewStyles(host), light);
    // Another editor theme, chosen in the host's style configurator.
    host.SetDarkEditorTheme(true);
    EXPECT_TRUE(IsDark(ViewStyles(host))) << ViewStyles(host);
}

// What the user sees: the marked field's text against what is behind it, read
// from the screen, with the caret's line highlighted as the host does it, or
// framed, or not at all; and a recognised line on the same background as the
// view past the document's end.
TEST(Theme, TheMarkedFieldReadsOnScreenWhateverTheCurrentLineLooksLike) {
    const struct {
        const char* name;
        bool darkMode, darkEditorTheme;
        CaretLine caretLine;
    } cases[] = {
        {"light, current line highlighted", false, false, CaretLine::Opaque},
        {"dark, current line highlighted", true, false, CaretLine::Opaque},
        {"light, no highlight", false, false, CaretLine::Off},
        {"dark, no highlight", true, false, CaretLine::Off},
        {"light, current line framed", false, false, CaretLine::Frame},
        {"dark editor theme in light mode", false, true, CaretLine::Opaque},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.darkMode = c.darkMode;
        options.darkEditorTheme = c.darkEditorTheme;
        options.caretLine = c.caretLine;
        TestHost host(options);
        host.RunCommand(0);
        host.SetText(Gz340Document());
        host.Sci(sci::SETCARETSTYLE, 0);  // no caret: its pixels are not the text's
        host.Caret(171 + 30);
        const auto runs = host.IndicatorRuns(0);
        ASSERT_EQ(runs.size(), 1u);
        const auto [start, end] = runs.front();
        const int lineHeight = static_cast<int>(host.Sci(sci::TEXTHEIGHT, 1));
        const auto x = [&](std::int64_t p) { return static_cast<int>(host.Sci(sci::POINTXFROMPOSITION, 0, p)); };
        const auto y = [&](std::int64_t p) { return static_cast<int>(host.Sci(sci::POINTYFROMPOSITION, 0, p)); };
        const Picture picture = host.Capture(0);

        // The most common colour of a stretch of text is what is behind it.
        const auto behindText = [&](std::int64_t from, std::int64_t to) {
            std::map<COLORREF, int> counts;
            for (int py = y(from) + 1; py < y(from) + lineHeight - 1; ++py)
                for (int px = x(from) + 2; px < x(to) - 2; ++px)
                    ++counts[picture.At(px, py)];
            return std::max_element(counts.begin(), counts.end(),
                                    [](auto& a, auto& b) { return a.second < b.second; })->first;
        };
        // In the field, the text is every pixel that stands out at 4.5:1.
        const COLORREF behind = behindText(start, end);
        std::set<int> inkRows;
        int ink = 0;
        for (int py = y(start) + 1; py < y(start) + lineHeight - 1; ++py)
            for (int px = x(start) + 2; px < x(end) - 2; ++px)
                if (Contrast(static_cast<int>(picture.At(px, py)), static_cast<int>(behind)) >= 4.5) {
                    ++ink;
                    inkRows.insert(py);
                }
        // Glyphs, not a line drawn across: ink on many rows, some for each character.
        EXPECT_GE(inkRows.size(), static_cast<std::size_t>(lineHeight / 3)) << std::hex << behind;
        EXPECT_GE(ink, static_cast<int>(end - start) * 4) << std::hex << behind;

        // Behind the trailer's text, off the caret's line, and the view below
        // the document's last line.
        const std::int64_t trailer = host.Sci(sci::POSITIONFROMLINE, 3);
        const COLORREF lineBack = behindText(trailer + 20, trailer + 60);
        const COLORREF pastTheEnd = picture.At(x(trailer + 40), y(host.Sci(sci::GETLENGTH)) + 3 * lineHeight / 2);
        EXPECT_EQ(lineBack, pastTheEnd) << std::hex << lineBack << " against " << pastTheEnd;
        EXPECT_EQ(pastTheEnd, host.EditorBack());
    }
}

// A host from before dark mode answers none of its messages: the colours are
// the view's all the same.
TEST(Theme, AHostWithoutDarkModeMessagesGivesTheViewsColours) {
    for (const bool darkTheme : {false, true}) {
        Options options;
        options.darkEditorTheme = darkTheme;
        options.darkModeMessages = false;
        TestHost host(options);
        ShowMarkedField(host);
        if (darkTheme)
            EXPECT_TRUE(IsDark(ViewStyles(host))) << ViewStyles(host);
        else
            EXPECT_EQ(ViewStyles(host), light);
    }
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
