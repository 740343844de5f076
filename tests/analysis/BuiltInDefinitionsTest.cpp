// The update on the registry's own definitions. Skipped while the registry
// does not hold them yet.
#include "Fixture.h"
#include "catalogue/Berichtdefinities.h"

namespace korvex::testing {
namespace {

using ::testing::SizeIs;

// The indicator that marks the field under the caret.
constexpr int active = Main::SCE_INDIC_ACTIVE;

// A line of `width` blanks that starts with `prefix`.
std::string Line(std::string_view prefix, std::size_t width) {
    std::string line(width, ' ');
    line.replace(0, prefix.size(), prefix);
    return line;
}

// '-' over `width` positions, 'X' over [start, end).
std::string Picture(std::size_t width, std::size_t start, std::size_t end) {
    std::string picture(width, '-');
    // With start == end nothing is marked, giving a line of '-' only.
    picture.replace(start, end - start, end - start, 'X');
    return picture;
}

class BuiltIn : public AnalysisTest {};

TEST_F(BuiltIn, Gz340HeaderMarksFieldsAndShowsTheDefinition) {
    // Looked up by the header's code, version and subversion, as in "01 249 01 00" at the start of
    // the lines below.
    const Bericht* gz340 = Berichtdefinities::FindBericht("249", "01", "00");
    if (!gz340)
        GTEST_SKIP() << "GZ340 01.00 is not in the registry yet";

    const struct {
        Position caret;
        std::size_t start, end;
        std::string_view field;
    } cases[] = {
        {0, 0, 2, "Kenmerk Record"},
        {2, 2, 5, "Code Externe-integratiebericht"},
        {31, 31, 170, "Reserve"},
        {170, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caret);
        // Opened afresh for each case, so no state carries over from the previous caret.
        Open(Line("012490100", 170), 0, nullptr);
        UpdateAt(c.caret);

        EXPECT_EQ(Main::ei, gz340);
        EXPECT_EQ(main.Indicated(active, 0), Picture(170, c.start, c.end));
        EXPECT_EQ(panel.standaard, "GZ340");
        // The version is shown from "01" and "00" as "1,0".
        EXPECT_EQ(panel.versie, "1,0");
        EXPECT_EQ(panel.record, "Voorlooprecord");
        EXPECT_THAT(panel.fields, SizeIs(8));
        EXPECT_EQ(panel.selected ? panel.selected->Naam : "", c.field);
    }
}

TEST_F(BuiltIn, Gz340HeaderInFourRotatingColours) {
    const Bericht* gz340 = Berichtdefinities::FindBericht("249", "01", "00");
    if (!gz340)
        GTEST_SKIP() << "GZ340 01.00 is not in the registry yet";

    // With alternate styling, the fields take four indicators in turn by their index: 0..2 first,
    // 2..5 second, 5..7 third, 7..9 fourth, 9..11 first again, 11..25 second. The caret's field
    // 25..31, whose turn would be third, is drawn only with the active indicator, so 31..170 is
    // still fourth.
    Main::alternateStylingEnabled = true;
    Open(Line("012490100", 170), 0, nullptr);
    UpdateAt(26);  // in "Berichtnummer", 25..31

    const std::string none(170, '-');
    const auto fields = [](std::initializer_list<std::pair<std::size_t, std::size_t>> ranges) {
        std::string picture(170, '-');
        for (const auto& [start, end] : ranges)
            picture.replace(start, end - start, end - start, 'X');
        return picture;
    };
    EXPECT_EQ(main.Indicated(active, 0), fields({{25, 31}}));
    EXPECT_EQ(main.Indicated(Main::SCE_INDIC_FIRST, 0), fields({{0, 2}, {9, 11}}));
    EXPECT_EQ(main.Indicated(Main::SCE_INDIC_SECOND, 0), fields({{2, 5}, {11, 25}}));
    EXPECT_EQ(main.Indicated(Main::SCE_INDIC_THIRD, 0), fields({{5, 7}}));
    EXPECT_EQ(main.Indicated(Main::SCE_INDIC_FOURTH, 0), fields({{7, 9}, {31, 170}}));
}

TEST_F(BuiltIn, Qh301DetailRecordFieldAtTheCaret) {
    const Bericht* qh301 = Berichtdefinities::FindBericht("508", "01", "01");
    if (!qh301)
        GTEST_SKIP() << "QH301 01.01 is not in the registry yet";

    const struct {
        Position column;
        std::string_view field;
        std::size_t start, end;
    } cases[] = {
        {124, "Indicatie Debet/credit (03)", 124, 125},
        {125, "Referentienummer Dit Prestatierecord", 125, 145},
    };
    // Two 250-character lines; the second starts at position 251, after the first line and its
    // newline.
    const std::string text = Line("015080101", 250) + "\n" + Line("04", 250);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Open(text, 0, nullptr);
        UpdateAt(251 + c.column);
        EXPECT_EQ(panel.record, "Prestatierecord");
        ASSERT_NE(panel.selected, nullptr);
        EXPECT_EQ(panel.selected->Naam, c.field);
        EXPECT_EQ(main.Indicated(active, 1), Picture(250, c.start, c.end));
    }
}

TEST_F(BuiltIn, HeaderEditedToAnotherVersionRefillsThePanel) {
    const Bericht* before = Berichtdefinities::FindBericht("101", "07", "02");
    const Bericht* after = Berichtdefinities::FindBericht("101", "09", "00");
    if (!before || !after)
        GTEST_SKIP() << "ZH308 07.02 and 09.00 are not in the registry yet";

    Open(Line("011010702", 40), 0, nullptr);
    UpdateAt(3);
    EXPECT_EQ(panel.versie, "7,2");

    // Replaces the version digits "0702" with "0900", so the same header now names version 09.00.
    main.Delete(5, 9);  // typed over, the caret stays on the header line
    main.Type("0900");
    Main::DoUpdateAll(true);

    EXPECT_EQ(Main::ei, after);
    EXPECT_EQ(panel.standaard, "ZH308");
    EXPECT_EQ(panel.versie, "9,0");
    // The panel lists the header record's fields as pointers into the new definition, not into the
    // old one.
    const Regel& header = *after->FindRegel("01");
    ASSERT_THAT(panel.fields, SizeIs(header.Velden.size()));
    EXPECT_EQ(panel.fields.front(), &header.Velden.front());
}

TEST_F(BuiltIn, RecognisedAgainAfterTheHeaderWasBroken) {
    const Bericht* gz340 = Berichtdefinities::FindBericht("249", "01", "00");
    if (!gz340)
        GTEST_SKIP() << "GZ340 01.00 is not in the registry yet";

    // The detail line starts at 171, after the 170 characters of the header and its newline.
    Open(Line("012490100", 170) + "\n" + Line("04", 170), 0, nullptr);
    UpdateAt(171);
    main.MoveCaret(2);
    // The "7" inserted at position 2 turns the code into "724", for which no definition is found,
    // so the field list is emptied.
    main.Type("7");
    Main::DoUpdateAll(true);
    EXPECT_EQ(Main::ei, nullptr);
    EXPECT_THAT(panel.fields, SizeIs(0));

    // Removes the "7" again, restoring "249".
    main.Delete(2, 3);
    UpdateAt(172);  // back on the detail line: looked up afresh, list refilled
    EXPECT_EQ(Main::ei, gz340);
    EXPECT_EQ(panel.record, "Prestatierecord");
    EXPECT_THAT(panel.fields, SizeIs(20));
}

// A user's GZ340 01.00 with a header of its own.
class UserGz340 final : public Bericht {
public:
    // Same standard, version, subversion and code as the built-in GZ340, so once installed it is
    // the definition the header matches.
    UserGz340() {
        Standaard = "GZ340";
        Versie = "01";
        Subversie = "00";
        Codes = {"249"};
        Regels = {{"01", "Eigen voorlooprecord",
                   {{"Kenmerk Record", 2, 0, 2, "", "M"},
                    {"Code Externe-integratiebericht", 3, 2, 5, "NNN", "M"},
                    {"Versienummer Berichtstandaard", 2, 5, 7, "", "M"},
                    {"Subversienummer Berichtstandaard", 2, 7, 9, "", "C"},
                    {"Eigen veld", 161, 9, 170, "", "O"}}}};
    }
};

// Installing user layouts frees the previous ones: a definition remembered from
// before is looked up again, never used.
TEST_F(BuiltIn, DefinitionsInstalledMeanwhileAreTakenUp) {
    const Bericht* gz340 = Berichtdefinities::FindBericht("249", "01", "00");
    // Not skipped here: without the built-in definition the test cannot show the switch back.
    ASSERT_NE(gz340, nullptr);
    Open(Line("012490100", 170), 0, nullptr);
    UpdateAt(3);
    EXPECT_EQ(Main::ei, gz340);

    std::vector<std::unique_ptr<const Bericht>> set;
    set.push_back(std::make_unique<UserGz340>());
    const Bericht* user = set.front().get();
    // Install takes ownership; `user` stays valid only while this set is installed.
    Berichtdefinities::Install(std::move(set));
    UpdateAt(12);
    EXPECT_EQ(Main::ei, user);
    EXPECT_EQ(panel.record, "Eigen voorlooprecord");
    EXPECT_THAT(panel.fields, SizeIs(5));
    ASSERT_NE(panel.selected, nullptr);
    EXPECT_EQ(panel.selected->Naam, "Eigen veld");

    // Afterwards `ei` still holds the freed pointer, so UpdateAt must look the definition up
    // again, and it finds the built-in one.
    Berichtdefinities::Install({});  // frees the user's definition that ei points to
    UpdateAt(3);
    EXPECT_EQ(Main::ei, gz340);
    EXPECT_EQ(panel.record, "Voorlooprecord");
    EXPECT_THAT(panel.fields, SizeIs(8));
}

}  // namespace
}  // namespace korvex::testing
