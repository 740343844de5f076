// The styles and indicators the plug-in defines, the colouring of all fields
// of the caret's line, and the removal of its indicators.
#include <functional>

#include "Fixture.h"
#include "analysis/Colours.h"

namespace korvex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

using Pictures = std::array<std::string_view, 5>;  // indicators 0 (the box) to 4

class Styling : public AnalysisTest {
protected:
    void ExpectPictures(Line line, const Pictures& pictures) {
        for (int indicator = 0; indicator < 5; ++indicator)
            EXPECT_EQ(main.Indicated(indicator, line), pictures[indicator]) << "indicator " << indicator;
    }
};

TEST_F(Styling, SetupStylesDefinesTwoStylesAndFiveIndicators) {
    Main::SetupStyles();

    EXPECT_EQ(main.StyleGetBack(0), Main::COLOR_WHITE);
    EXPECT_EQ(main.StyleGetFore(0), Main::COLOR_DIM_GREY);
    EXPECT_EQ(main.StyleGetBack(1), Main::COLOR_BLACK);
    EXPECT_EQ(main.StyleGetFore(1), Main::COLOR_WHITE) << "the marked field must be readable";
    EXPECT_TRUE(main.StyleGetBold(1));
    // The mark: an opaque box under the text in the highlight's background.
    EXPECT_EQ(main.IndicGetStyle(0), Main::INDIC_FULLBOX);
    EXPECT_EQ(main.IndicGetFore(0), Main::COLOR_BLACK);
    EXPECT_EQ(main.IndicGetAlpha(0), 255);
    EXPECT_EQ(main.IndicGetOutlineAlpha(0), 255);
    EXPECT_TRUE(main.IndicGetUnder(0));
    const struct {
        int indicator;
        Colour colour;
    } fills[] = {{1, Main::COLOR_ORANGE}, {2, Main::COLOR_LIGHT_BLUE}, {3, Main::COLOR_RED}, {4, Main::COLOR_GREEN}};
    for (const auto& fill : fills) {
        EXPECT_EQ(main.IndicGetStyle(fill.indicator), Main::INDIC_ROUNDBOX);
        EXPECT_EQ(main.IndicGetFore(fill.indicator), fill.colour);
        EXPECT_EQ(main.IndicGetAlpha(fill.indicator), 80);
    }
}

// A style change makes the editor measure and repaint the whole view: what
// the view already has is not sent again, what the host changed is.
TEST_F(Styling, SetupStylesSendsOnlyWhatTheViewLacks) {
    Main::SetupStyles();
    main.log.clear();
    main.changes = 0;
    Main::SetupStyles();
    EXPECT_EQ(main.changes, 0);
    EXPECT_THAT(main.log, ::testing::Each(::testing::Not(::testing::HasSubstr("Set"))));

    main.StyleSetBack(1, 0x123456);  // the host restyled the view
    main.IndicSetAlpha(3, 255);
    main.log.clear();
    Main::SetupStyles();
    std::vector<std::string> sent;
    std::copy_if(main.log.begin(), main.log.end(), std::back_inserter(sent), Changes);
    EXPECT_THAT(sent, ElementsAre("StyleSetBack(1,0)", "IndicSetAlpha(3,80)"));
}

// A caret move asks the view only whether the host redefined the styles;
// when it did, with or without a word of it, the next move defines them again.
TEST_F(Styling, ACaretMoveChecksTheDefinitionsOnlyWhenTheHostRedefinedThem) {
    Open(document, 0);
    UpdateAt(line1);
    main.log.clear();
    UpdateAt(line1 + 2);
    const auto asked = std::count_if(main.log.begin(), main.log.end(), [](const std::string& request) {
        return request.starts_with("StyleGet") || request.starts_with("IndicGet");
    });
    EXPECT_LE(asked, 2);

    main.StyleClearAll();  // the host's restyling, unannounced
    UpdateAt(line1);
    EXPECT_EQ(main.StyleGetBack(1), Main::COLOR_BLACK);
    EXPECT_EQ(main.StyleGetFore(0), Main::COLOR_DIM_GREY);

    main.IndicSetAlpha(3, 255);  // announced, as the host does after its style configurator
    Main::StylesChanged();
    UpdateAt(line1 + 2);
    EXPECT_EQ(main.IndicGetAlpha(3), 80);
}

// Bold letters wider than the others would push the rest of the caret's line
// out of the columns of the lines around it: the mark is bold only in a font
// that keeps their width, and follows a change of font.
TEST_F(Styling, TheMarkIsBoldOnlyWhereBoldKeepsTheColumns) {
    for (const int extra : {0, 1, 0}) {
        SCOPED_TRACE(extra);
        main.boldExtraWidth = extra;
        Main::StylesChanged();
        Main::SetupStyles();
        EXPECT_EQ(main.StyleGetBold(1), extra == 0);
        EXPECT_EQ(main.IndicGetStyle(0), Main::INDIC_FULLBOX) << "the box marks the field either way";
    }
}

// The editor's theme decides: a recognised line on the view's own background,
// its text dimmed but readable, the mark the theme's text colour behind its
// background colour; a theme hard to read itself gets a black-and-white mark.
TEST_F(Styling, ColoursFollowTheEditorsDefaultStyle) {
    const struct {
        const char* theme;
        Colour fore, back;
    } themes[] = {{"light", 0x000000, 0xFFFFFF}, {"dark", 0xCCDCDC, 0x3F3F3F}, {"solarized", 0x969483, 0xE3F6FD},
                  {"grey on grey", 0x808080, 0x606060}, {"white on black", 0xFFFFFF, 0x000000}};
    for (const auto& t : themes) {
        SCOPED_TRACE(t.theme);
        main.StyleSetFore(Main::STYLE_DEFAULT, t.fore);
        main.StyleSetBack(Main::STYLE_DEFAULT, t.back);
        Main::SetupStyles();
        const Colour fore = main.StyleGetFore(0), back = main.StyleGetBack(0);
        EXPECT_EQ(back, t.back) << "one surface with the view past the document's end";
        const double theirs = Contrast(t.fore, t.back);
        EXPECT_GE(Contrast(fore, back), std::min(theirs, 4.5));
        EXPECT_LE(Contrast(fore, back), theirs);
        const Colour markBack = main.IndicGetFore(0), markFore = main.StyleGetFore(1);
        EXPECT_EQ(main.StyleGetBack(1), markBack);
        EXPECT_GE(Contrast(markFore, markBack), 4.5);
        EXPECT_GE(Contrast(markBack, back), std::min(theirs, 4.5)) << "the box stands out from the line";
        if (theirs >= 4.5) {
            EXPECT_EQ(Main::StyleColours(t.back, fore, t.fore, t.back), Main::colours);
        }
    }
    EXPECT_EQ(Main::ColoursFor(0x000000, 0xFFFFFF), Main::lightColours);
}

TEST_F(Styling, ColoursAreTheirRgbValuesAsTheEditorTakesThem) {
    const auto bgr = [](int r, int g, int b) { return r | (g << 8) | (b << 16); };
    EXPECT_EQ(Main::COLOR_ORANGE, bgr(247, 150, 70));
    EXPECT_EQ(Main::COLOR_LIGHT_BLUE, bgr(79, 129, 189));
    EXPECT_EQ(Main::COLOR_RED, bgr(192, 80, 77));
    EXPECT_EQ(Main::COLOR_GREEN, bgr(155, 187, 89));
    EXPECT_EQ(Main::COLOR_DIM_GREY, bgr(105, 105, 105));
}

TEST_F(Styling, GetIndicatorRotatesFourColours) {
    const struct {
        int input, indicator;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 2}, {-1, 1}, {-2, 1}, {-4, 1}, {-5, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Main::GetIndicator(c.input), c.indicator) << c.input;
}

TEST_F(Styling, AlternateColouringPaintsEveryFieldButTheCaretsOne) {
    const struct {
        std::string_view what;
        std::string text;
        Position caret;
        Line line;
        Pictures pictures;
    } cases[] = {
        {"header, caret in the fifth field", document, 10, 0,
         {"---------XXX-", "XX-----------", "--XXX--------", "-----XX------", "-------XX----"}},
        {"header, caret in the first field", document, 0, 0,
         {"XX-----------", "---------XXX-", "--XXX--------", "-----XX------", "-------XX----"}},
        {"header, caret at the line end", document, 12, 0,
         {"-------------", "XX-------XXX-", "--XXX--------", "-----XX------", "-------XX----"}},
        {"shorter line: the last field cut at the line end", WithDetail("04XY12"), line1, 1,
         {"XX----", "------", "--XX--", "----XX", "------"}},
        {"longer line: nothing past the record", WithDetail("04XY1234EXT"), line1, 1,
         {"XX---------", "-----------", "--XX-------", "----XXXX---", "-----------"}},
    };
    Main::alternateStylingEnabled = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.text, 0);
        UpdateAt(c.caret);
        ExpectPictures(c.line, c.pictures);
        EXPECT_EQ(Main::previousLine, c.line);
    }
}

// A user's layout may let fields overlap. The walk over the line colours the
// fields it steps on; a field under the caret that it steps over is left
// with no colour of its own where it lies under another's.
TEST_F(Styling, TheCaretsFieldKeepsNoColourWhereTheWalkStepsOverIt) {
    static const struct Overlapping final : Bericht {
        Overlapping() {
            Standaard = "TOY01";
            Versie = "07";
            Subversie = "02";
            Codes = {"TOY"};
            // "Binnen" lies inside "Over" and comes first: the caret at column 4 is in it.
            Regels = {{"04", "Prestatierecord",
                       {{"Kenmerk Record", 2, 0, 2, "", "M"}, {"Binnen", 2, 3, 5, "", "O"}, {"Over", 4, 2, 6, "", "O"}}}};
        }
    } overlapping;
    Main::alternateStylingEnabled = true;
    Open(WithDetail("04XY1234"), 0, &overlapping);
    UpdateAt(line1 + 4);
    // Walked: "Kenmerk Record" first colour, "Over" second; "Binnen", the
    // second field of the record, loses the second colour where it lies.
    ExpectPictures(1, {"---XX---", "XX------", "--X--X--", "--------", "--------"});
}

TEST_F(Styling, ColoursFollowTheCaret) {
    Main::alternateStylingEnabled = true;
    Open(document, 0);
    UpdateAt(line1);
    UpdateAt(line1 + 2);  // the first field gets its colour back, the second is boxed
    ExpectPictures(1, {"--XX-----", "XX-------", "---------", "----XXXX-", "---------"});

    UpdateAt(line2);
    ExpectPictures(1, {"---------", "---------", "---------", "---------", "---------"});
    ExpectPictures(2, {"XX-------", "---------", "--XX-----", "----XXXX-", "---------"});
}

TEST_F(Styling, SwitchingColouringOffClearsTheLineAtOnce) {
    Main::alternateStylingEnabled = true;
    Open(document, 0);
    UpdateAt(line1 + 4);
    Main::alternateStylingEnabled = false;
    Main::DoUpdateAll(false);  // the command's update

    ExpectPictures(1, {"----XXXX-", "---------", "---------", "---------", "---------"});
    ForgetRequests();
    main.changes = 0;
    Main::DoUpdateAll(false);
    EXPECT_EQ(main.changes, 0) << "nothing is left to clear";
}

// Coming back to a document finds the colours of the earlier visit; with
// colouring switched off meanwhile they must go all the same.
TEST_F(Styling, ColoursOfAnEarlierVisitGoWhenColouringIsOff) {
    Main::alternateStylingEnabled = true;
    Open(document, 0);
    UpdateAt(line1 + 4);
    Main::Reset();  // another document, then this one again
    Main::ei = &toy;
    Main::alternateStylingEnabled = false;
    UpdateAt(line2);

    ExpectPictures(1, {"---------", "---------", "---------", "---------", "---------"});
    ExpectPictures(2, {"XX-------", "---------", "---------", "---------", "---------"});
    main.changes = 0;
    Main::DoUpdateAll(false);
    EXPECT_EQ(main.changes, 0);
}

TEST_F(Styling, AWalkThatDoesNotAdvanceEndsAfterItsBudget) {
    static const StuckBericht stuck;
    Main::alternateStylingEnabled = true;
    Open(WithDetail("04XY"), line1, &stuck);
    Main::DoUpdateAll(false);

    EXPECT_EQ(std::count(main.log.begin(), main.log.end(), "IndicatorFillRange(13,0)"), 100);
    EXPECT_EQ(Main::previousLine, 1);
}

TEST_F(Styling, NoColouringWithoutARecord) {
    Main::DoAlternateStyling();
    EXPECT_THAT(main.log, IsEmpty());
    EXPECT_EQ(Main::previousLine, std::nullopt);
}

TEST_F(Styling, RemoveIndicatorsClearsAllFiveOverTheStretch) {
    const struct {
        std::int32_t start, length;
        std::string_view left;
    } cases[] = {
        {3, 4, "XXX----XXXXXX"},
        {10, 100, "XXXXXXXXXX---"},  // past the document's end: cut, not dropped
        {-2, 4, "--XXXXXXXXXXX"},
        {5, 0, "XXXXXXXXXXXXX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << "+" << c.length);
        Open(std::string(toyHeader) + "\n", 0);
        for (int indicator = 0; indicator < 5; ++indicator) {
            main.SetIndicatorCurrent(indicator);
            main.IndicatorFillRange(0, 13);
        }
        main.log.clear();

        Main::RemoveIndicators(c.start, c.length);
        ExpectPictures(0, {c.left, c.left, c.left, c.left, c.left});
        EXPECT_EQ(main.log.size(), 11u) << "ten requests and the document's length";
    }
}

TEST_F(Styling, EachOperationAsksForTheViewOnce) {
    const struct {
        std::string_view what;
        std::function<void()> operation;
    } cases[] = {
        {"SetupStyles", [] { Main::SetupStyles(); }},
        {"RemoveIndicators", [] { Main::RemoveIndicators(0, 2); }},
        {"DoAlternateStyling", [] { Main::DoAlternateStyling(); }},
        {"DoubleClick", [] { Main::DoubleClick(line1 + 5, 1, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(document, line1);
        second = FakeEditor(document, line1);
        Main::DoUpdateAll(false);  // finds the record of the caret's line
        ForgetRequests();
        views.asks = 0;
        views.flipAfterAsk = true;

        c.operation();
        views.flipAfterAsk = false;
        views.current = 0;
        EXPECT_EQ(views.asks, 1);
        EXPECT_THAT(main.log, Not(IsEmpty()));
        EXPECT_THAT(second.log, IsEmpty());
    }
}

}  // namespace
}  // namespace korvex::testing
