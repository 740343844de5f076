// "Bestand controleren" in the host: the findings in the panel, a click going
// to each, the squiggles under exactly the faulty fields, the text untouched.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/checks/BrokenDocuments.h"
#include "tests/checks/Gz321Document.h"
#include "tests/host/TestHost.h"
#include "ui/ids.h"

using korvex::checks::fixtures::Gz321Document;
using korvex::testhost::TestHost;
namespace sci = korvex::testhost::sci;

namespace {

// Menu command index that RunCommand uses to start the file check.
constexpr int CheckCommand = 5;

// Loads a Gz321Document that is broken in three fields, with Korvex switched on. No check has run
// yet, so each test decides when the findings appear.
class FileCheck : public testing::Test {
protected:
    void SetUp() override {
        // Three faults in three fields: a date, a mandatory field, a filler.
        fixture.Set(0, "Dagtekening Factuur", "20240231");
        fixture.Set(fixture.LineOf("04"), "Prestatiecode/dbc Declaratiecode", "");
        fixture.Set(fixture.LineOf("99"), "Reserve", "X");
        // The joined CRLF text is kept so that a test can compare the editor's text after the
        // check and find it unchanged.
        text = fixture.Join("\r\n");
        host.RunCommand(0);
        host.SetText(text);
    }
    HWND Findings() const { return ::GetDlgItem(host.Panel(), IDC_LIST_FINDINGS); }
    // Reads at most 255 characters of a panel control's text. Anything longer comes back cut
    // short.
    std::wstring Label(int id) const {
        wchar_t label[256] = {};
        ::GetDlgItemTextW(host.Panel(), id, label, 256);
        return label;
    }
    // Document position of a field's first column: the line's start in the editor plus the field's
    // start taken from the fixture's own layout.
    std::int64_t At(std::size_t line, std::string_view kind, std::string_view veld) const {
        return host.Sci(sci::POSITIONFROMLINE, line) + fixture.Field(kind, veld).Start;
    }
    // Sends a button down and up 5 pixels in from the row's left edge, halfway up the row, then
    // pumps messages so the panel handles the click. The index counts every row, headings
    // included.
    void ClickFinding(int index) {
        RECT item{};
        ::SendMessageW(Findings(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        const LPARAM point = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
        ::SendMessageW(Findings(), WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::SendMessageW(Findings(), WM_LBUTTONUP, 0, point);
        host.Pump();
    }

    TestHost host;
    Gz321Document fixture;
    std::string text;
};

TEST_F(FileCheck, ListsThreeFindingsAndAClickGoesToEach) {
    EXPECT_FALSE(::IsWindowVisible(Findings())) << "no checks part before the first check";
    host.RunCommand(CheckCommand);
    host.Pump();
    ASSERT_TRUE(::IsWindowVisible(Findings()));
    EXPECT_EQ(Label(IDC_LABEL_CHECK), L"3 bevindingen; 35 velden zonder waardecontrole: codelijst onbekend");
    // One heading row and the three findings under it give four rows.
    ASSERT_EQ(::SendMessageW(Findings(), LB_GETCOUNT, 0, 0), 4);  // all three of level N3, under its heading

    const std::int64_t places[] = {At(0, "01", "Dagtekening Factuur"),
                                   At(fixture.LineOf("04"), "04", "Prestatiecode/dbc Declaratiecode"),
                                   At(fixture.LineOf("99"), "99", "Reserve")};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Row 0 is the level heading, so finding i sits at row i + 1.
        ClickFinding(i + 1);
        EXPECT_EQ(host.Sci(sci::GETCURRENTPOS), places[i]);
    }
    EXPECT_EQ(host.Text(), text) << "the check never changes the text";
    // The caret stands on the filler now: the panel says what is wrong with it.
    EXPECT_EQ(Label(IDC_LABEL_CONTROLE).rfind(L"Reserve niet leeg", 0), 0u) << std::string(Label(IDC_LABEL_CONTROLE).begin(), Label(IDC_LABEL_CONTROLE).end());
}

TEST_F(FileCheck, OneFaultPerLevelIsListedUnderItsLevelWithTheElementNumber) {
    Gz321Document doc;
    host.SetText(korvex::checks::fixtures::OneFaultPerLevel(doc, "\r\n"));
    host.RunCommand(CheckCommand);
    host.Pump();
    std::vector<std::string> entries;
    // Fed by OneFaultPerLevel, the list holds five levels, each a heading followed by its one
    // finding, which makes the ten rows asserted below.
    const auto count = ::SendMessageW(Findings(), LB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        // Text is fetched only when it fits the 512-character buffer with its terminator. A longer
        // entry stays an empty string and then fails the find below.
        if (::SendMessageW(Findings(), LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) < 512)
            ::SendMessageW(Findings(), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        std::string entry;
        // Any character outside ASCII becomes '?', so the comparisons only rest on ASCII text.
        for (const wchar_t* c = text; *c; ++c)
            entry += static_cast<char>(*c < 128 ? *c : '?');
        entries.push_back(entry);
    }
    ASSERT_EQ(entries.size(), 10u);
    const char* headings[] = {"N1 Bestand (1)", "N2 Structuur (1)", "N3 Formaat (1)", "N4 Waarden (1)", "N5 Relaties (1)"};
    // For N1 and N2 the expected number is empty. find of an empty string always returns 0, so
    // those rows only have to exist.
    const char* numbers[] = {"", "", "0207 Datum Geboorte Verzekerde", "0621 Indicatie Debet/credit (01)",
                             "1603 Burgerservicenummer (bsn) Verzekerde"};
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(entries[2 * level], headings[level]);
        EXPECT_NE(entries[2 * level + 1].find(numbers[level]), std::string::npos) << entries[2 * level + 1];
    }
}

TEST_F(FileCheck, SquigglesSitExactlyOnTheFaultyFieldsWithTheIndicatorTheHostGave) {
    host.RunCommand(CheckCommand);
    host.Pump();
    // The plug-in must take exactly one indicator from the host and use that one for its
    // squiggles.
    ASSERT_EQ(host.AllocatedIndicators().size(), 1u);
    const int squiggle = host.AllocatedIndicators()[0];
    EXPECT_EQ(host.Sci(sci::INDICGETSTYLE, squiggle), 13);  // INDIC_SQUIGGLEPIXMAP

    // Each line in view on its own, against the fields the fixture broke.
    const auto line = [&](std::size_t n) {
        const auto start = host.Sci(sci::POSITIONFROMLINE, n);
        return host.IndicatorPicture(squiggle, start, host.Sci(sci::GETLINEENDPOSITION, n));
    };
    const auto picture = [&](std::size_t n, std::string_view kind, std::string_view veld) {
        // One '-' per byte of the fixture line, with 'X' over the field's Lengte bytes from Start.
        // The replace keeps the string's length.
        std::string expected(fixture.lines[n].size(), '-');
        const auto& field = fixture.Field(kind, veld);
        expected.replace(field.Start, field.Lengte, field.Lengte, 'X');
        return expected;
    };
    EXPECT_EQ(line(0), picture(0, "01", "Dagtekening Factuur"));
    EXPECT_EQ(line(fixture.LineOf("04")), picture(fixture.LineOf("04"), "04", "Prestatiecode/dbc Declaratiecode"));
    EXPECT_EQ(line(fixture.LineOf("99")), picture(fixture.LineOf("99"), "99", "Reserve"));
    EXPECT_EQ(line(1), std::string(fixture.lines[1].size(), '-'));

    // Switched off: the squiggles and the checks part go.
    host.RunCommand(0);
    EXPECT_EQ(line(0), std::string(fixture.lines[0].size(), '-'));
}

}  // namespace
