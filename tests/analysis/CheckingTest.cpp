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
    std::string Squiggled() {
        std::string picture;
        for (Position p = 0; p < main.Length(); ++p)
            picture += main.IndicatorValueAt(Main::SCE_INDIC_CHECK, p) ? 'X' : '-';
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
