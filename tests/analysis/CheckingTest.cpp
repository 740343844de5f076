// The checks in the editor: the whole-document check a slice at a time, the
// caret's field's finding, and squiggles under the faulty fields in view.
#include "Fixture.h"
#include "checks/DocumentCheck.h"
#include "tests/checks/Gz321Document.h"

namespace korvex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using checks::fixtures::Gz321Document;

class Checking : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        // Three faults in three fields: a date, a mandatory field, a filler.
        fixture.Set(0, "Dagtekening Factuur", "20240231");
        fixture.Set(fixture.LineOf("04"), "Prestatiecode/dbc Declaratiecode", "");
        fixture.Set(fixture.LineOf("99"), "Reserve", "X");
        text = fixture.Join();
        Open(text, 0, nullptr);
    }
    void TearDown() override {
        Main::StopChecks();
        AnalysisTest::TearDown();
    }
    // Runs the check to its end, `slice` bytes at a time.
    int RunCheck(std::int64_t slice) {
        Main::StartFileCheck();
        int slices = 0;
        while (Main::ContinueFileCheck(slice))
            ++slices;
        return slices;
    }
    // The document's start position of a field on a line.
    Position At(std::size_t line, std::string_view kind, std::string_view veld) {
        return main.PositionFromLine(static_cast<Line>(line)) + fixture.Field(kind, veld).Start;
    }
    std::string Squiggled() { return Squiggled(main); }
    static std::string Squiggled(FakeEditor& view) {
        std::string picture;
        for (Position p = 0; p < view.Length(); ++p)
            picture += view.IndicatorValueAt(Main::SCE_INDIC_CHECK, p) ? 'X' : '-';
        return picture;
    }

    Gz321Document fixture;
    std::string text;
};

TEST_F(Checking, TheWholeDocumentInSlicesGivesTheEngineFindings) {
    const checks::Report expected = checks::CheckDocument(fixture.bericht, text);
    ASSERT_EQ(expected.findings.size(), 3u);
    for (const std::int64_t slice : {std::int64_t{1} << 40, std::int64_t{1000}, std::int64_t{7}}) {
        SCOPED_TRACE(slice);
        const int slices = RunCheck(slice);
        EXPECT_EQ(slices, static_cast<int>((static_cast<std::int64_t>(text.size()) - 1) / std::min<std::int64_t>(slice, text.size())));
        // All three of level N3, under that level's heading.
        ASSERT_EQ(panel.findings.size(), 4u);
        EXPECT_EQ(panel.findings[0].text, "N3 Formaat (3)");
        EXPECT_EQ(panel.checkSummary, "3 bevindingen; 35 velden zonder waardecontrole: codelijst onbekend");
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(panel.findings[i + 1].line, expected.findings[i].line);
            EXPECT_EQ(panel.findings[i + 1].column, expected.findings[i].columnStart);
        }
        EXPECT_EQ(main.Text(), text) << "the text is never changed";
    }
    EXPECT_THAT(panel.findings[1].text, ::testing::HasSubstr("0117 Dagtekening Factuur: Datum ongeldig"));
}

TEST_F(Checking, LinesOfAnUnpublishedLayoutAreCountedAsNotCheckedNeverAsClean) {
    // DG301 1.0: its header is published, its detail records and trailer only by their kind.
    std::string header = Gz321Document().lines[0];
    header.replace(2, 7, "1970100");
    Open(header + "\n02 whatever it holds\n04 and this\n99\n", 0, nullptr);
    RunCheck(1 << 20);
    EXPECT_EQ(panel.checkSummary, "Geen bevindingen; 3 regels niet gecontroleerd: indeling onbekend");
}

TEST_F(Checking, AnEditWhileCheckingStartsTheCheckAgain) {
    Main::StartFileCheck();
    ASSERT_TRUE(Main::ContinueFileCheck(100));
    // The date is mended while the check runs.
    const Position date = At(0, "01", "Dagtekening Factuur");
    main.Delete(date, date + 8);
    main.Insert(date, "20240229");
    Main::TextChanged();
    while (Main::ContinueFileCheck(100)) {
    }
    EXPECT_EQ(panel.findings.size(), 3u);  // a heading and two findings
}

TEST_F(Checking, ASwitchOfDocumentEndsARunningCheck) {
    Main::StartFileCheck();
    ASSERT_TRUE(Main::ContinueFileCheck(100));
    main.Show(std::make_shared<FakeDocument>(text), 0);  // another tab in the view
    EXPECT_FALSE(Main::ContinueFileCheck(100));
    EXPECT_EQ(panel.checkSummary, "Controle afgebroken");
}

TEST_F(Checking, SquigglesSitExactlyOnTheFaultyFieldsInView) {
    RunCheck(1 << 20);
    std::string expected(text.size(), '-');
    const auto mark = [&](Position start, std::int64_t length) { expected.replace(start, length, length, 'X'); };
    mark(At(0, "01", "Dagtekening Factuur"), 8);
    mark(At(fixture.LineOf("04"), "04", "Prestatiecode/dbc Declaratiecode"), 6);
    const Veld& filler = fixture.Field("99", "Reserve");
    mark(At(fixture.LineOf("99"), "99", "Reserve"), filler.Lengte);
    EXPECT_EQ(Squiggled(), expected);

    main.changes = 0;
    Main::DoUpdateAll(false);
    EXPECT_EQ(main.changes, 0) << "nothing to paint again";

    // Scrolled so that only the trailer is in view: the others go.
    main.topLine = static_cast<Line>(fixture.LineOf("99"));
    Main::DoUpdateAll(false);
    expected.assign(text.size(), '-');
    mark(At(fixture.LineOf("99"), "99", "Reserve"), filler.Lengte);
    EXPECT_EQ(Squiggled(), expected);
}

// The line's length is said before its fields: a line one blank too long
// keeps the squiggles of its faulty fields.
TEST_F(Checking, ALineTooLongKeepsTheSquigglesOfItsFields) {
    const std::size_t insured = fixture.LineOf("02");
    const Veld& bsn = fixture.Field("02", "Burgerservicenummer (bsn) Verzekerde");
    fixture.Set(insured, bsn.Naam, "123456789");  // fails the eleven-test
    fixture.lines[insured] += ' ';
    text = fixture.Join();
    Open(text, 0, nullptr);
    RunCheck(1 << 20);
    std::string expected(fixture.lines[insured].size(), '-');
    expected.replace(static_cast<std::size_t>(bsn.Start), 9, 9, 'X');
    expected.back() = 'X';
    EXPECT_EQ(Squiggled().substr(static_cast<std::size_t>(main.PositionFromLine(static_cast<Line>(insured))),
                                 expected.size()),
              expected);
}

// A record of six two-digit fields, a blank between each: a line of letters
// has six faulty fields that do not touch, 600 squiggles in 100 lines.
class Striped final : public Bericht {
public:
    Striped() {
        Standaard = "STRIPE";
        Versie = "07";
        Subversie = "02";
        Codes = {"TOY"};
        Regels = {{"01", "Voorlooprecord",
                   {{"Kenmerk Record", 2, 0, 2, "", "M"},
                    {"Code", 3, 2, 5, "", "M"},
                    {"Versie", 2, 5, 7, "", "M"},
                    {"Subversie", 2, 7, 9, "", "C"},
                    {"Afzender", 3, 9, 12, "", "O"}}},
                  {"04", "Strepen", {{"Kenmerk Record", 2, 0, 2, "", "M"}}}};
        for (const std::string_view naam : {"A", "B", "C", "D", "E", "F"}) {
            const std::int32_t start = Regels[1].Velden.back().Eind;
            Regels[1].Velden.push_back({naam, 2, start, start + 2, "NN", "C"});
            Regels[1].Velden.push_back({"Tussen", 1, start + 2, start + 3, "", "O"});
        }
    }
};

// However many runs a check leaves, a scroll and the checks going off clear
// them all: a tall view of such lines holds over a thousand.
TEST_F(Checking, HundredsOfSquigglesAreClearedWhole) {
    const Striped striped;
    constexpr int lines = 100;
    const std::string line = "04XX XX XX XX XX XX ";
    std::string many(toyHeader);
    for (int n = 0; n < lines; ++n)
        many += "\n" + line;
    Open(many, 0, &striped);
    main.linesOnScreen = lines;
    RunCheck(1 << 20);
    const auto picture = [&](Line from) {  // lines from `from` squiggled, the header and those above not
        std::string expected(toyHeader.size() + 1, '-');
        for (Line n = 1; n <= lines; ++n)
            expected += (n < from ? std::string(line.size(), '-') : "--XX-XX-XX-XX-XX-XX-") + (n < lines ? "-" : "");
        return expected;
    };
    EXPECT_EQ(Squiggled(), picture(1));

    main.topLine = 60;  // scrolled: what lies above the view goes
    Main::DoUpdateAll(false);
    EXPECT_EQ(Squiggled(), picture(60));

    main.topLine = 0;
    Main::DoUpdateAll(false);
    Main::StopChecks();
    EXPECT_EQ(Squiggled(), std::string(many.size(), '-'));
}

// Indicators belong to a document: with the checks off, no document keeps
// the squiggles of a check, whether it is shown in the other view or, once
// shown again, in neither.
TEST_F(Checking, ChecksOffClearTheSquigglesOfEveryDocument) {
    const std::string clean(text.size(), '-');
    RunCheck(1 << 20);  // A, in the main view
    ASSERT_NE(Squiggled(main), clean);
    const std::shared_ptr<FakeDocument> a = main.SharedDocument();

    second = FakeEditor(text);  // B, in the second view, under the checks that stay on
    views.current = 1;
    Main::Reset();
    Main::DoUpdateAll(false);
    ASSERT_NE(Squiggled(second), clean);

    views.current = 0;  // C in the main view; then A again, and C is shown nowhere
    main.Show(std::make_shared<FakeDocument>(text), 0);
    const std::shared_ptr<FakeDocument> c = main.SharedDocument();
    Main::Reset();
    Main::DoUpdateAll(false);
    ASSERT_NE(Squiggled(main), clean);
    main.Show(a, 0);
    Main::Reset();
    Main::DoUpdateAll(false);

    Main::pluginEnabled = false;  // Korvex off, as its command does it
    Main::StopChecks();
    EXPECT_EQ(Squiggled(main), clean);
    EXPECT_EQ(Squiggled(second), clean) << "the other view's document";

    main.Show(c, 0);
    Main::Reset();
    Main::DoUpdateAll(false);
    EXPECT_EQ(Squiggled(main), clean) << "the document shown in neither view, at its next update";
    main.log.clear();
    Main::DoUpdateAll(false);
    EXPECT_THAT(main.log, ::testing::Each(::testing::Not(::testing::StartsWith("Indicator"))))
        << "cleared once, not at every update";
}

TEST_F(Checking, TheCaretsFieldShowsItsFinding_AClickGoesToAFinding) {
    RunCheck(1 << 20);
    UpdateAt(At(0, "01", "Dagtekening Factuur") + 2);
    EXPECT_EQ(panel.bevinding, "Datum ongeldig: 20240231");
    UpdateAt(1);
    EXPECT_EQ(panel.bevinding, "");

    Main::FindingClick(panel.findings[2].line, panel.findings[2].column);
    EXPECT_EQ(main.Caret(), At(fixture.LineOf("04"), "04", "Prestatiecode/dbc Declaratiecode"));
    Main::FindingClick(999, 0);
    EXPECT_EQ(main.Caret(), At(fixture.LineOf("04"), "04", "Prestatiecode/dbc Declaratiecode"))
        << "a line gone since the check";
}

TEST_F(Checking, ChecksOffLeaveNoSquiggleAndChangeNothingOfTheUpdate) {
    RunCheck(1 << 20);
    Main::StopChecks();
    EXPECT_EQ(Squiggled(), std::string(text.size(), '-'));
    EXPECT_FALSE(panel.checksShown);
    ForgetRequests();
    Main::DoUpdateAll(false);
    EXPECT_THAT(panel.log, ::testing::Each(::testing::Not(::testing::HasSubstr("Bevinding"))));
}

TEST_F(Checking, AnUnrecognisedDocumentIsSaidSo) {
    Open("01999 0100\n02\n", 0, nullptr);
    RunCheck(1 << 20);
    EXPECT_EQ(panel.checkSummary, "Voorlooprecord niet herkend: geen controle");
    EXPECT_THAT(panel.findings, IsEmpty());
}

}  // namespace
}  // namespace korvex::testing
