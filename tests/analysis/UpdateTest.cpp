// The update on a caret move or typed character: what it marks in the editor
// and what the panel shows.
#include "Fixture.h"

namespace korvex::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

// Short names for the indicator and the style that mark the field under the caret. In the expected
// strings, X is a position where they are set and - one where they are not, with the line end
// counted.
constexpr int active = Main::SCE_INDIC_ACTIVE;
constexpr int highlight = Main::SCE_STYLE_HIGHLIGHT;

class Update : public AnalysisTest {};

TEST_F(Update, MarksTheFieldHoldingTheCharacterRightOfTheCaret) {
    // Each case is one detail line below the header, the caret given as line and column, and the
    // mark and field the update should produce there.
    const struct {
        std::string_view what;
        std::string_view detail;  // line 1, after the header
        Line line;
        Position caret;  // column on that line
        std::string_view marked;
        std::string_view field;  // empty: none
    } cases[] = {
        {"before column 0", "04XY1234", 0, 0, "XX-----------", "Kenmerk Record"},
        {"inside the first field", "04XY1234", 0, 1, "XX-----------", "Kenmerk Record"},
        {"between columns 1 and 2", "04XY1234", 0, 2, "--XXX--------", "Code Externe-integratiebericht"},
        {"at a field's end: the next field", "04XY1234", 0, 5, "-----XX------", "Versienummer Berichtstandaard"},
        {"at the end of a full line", "04XY1234", 0, 12, "-------------", ""},
        {"at the end of a short line: cut there", "04XY12", 1, 6, "----XX", "Bedrag"},
        {"short line ending at the field's start", "04XY", 1, 4, "----", "Bedrag"},
        {"longer line, at the record's end", "04XY1234EXTRA", 1, 8, "-------------", ""},
        {"longer line, past the record", "04XY1234EXTRA", 1, 10, "-------------", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reopens the document with the caret at 0, so no mark from the case before is
        // cleared or carried over.
        Open(WithDetail(c.detail), 0);
        UpdateAt(main.PositionFromLine(c.line) + c.caret);

        EXPECT_EQ(main.Indicated(active, c.line), c.marked);
        // The indicator and the highlight style must cover the same stretch, so one expected
        // string checks both.
        EXPECT_EQ(main.Styled(highlight, c.line), c.marked);
        // The record name follows only the caret's line, also where no field lies under the caret.
        EXPECT_EQ(panel.record, c.line == 0 ? "Voorlooprecord" : "Prestatierecord");
        // Past the record's end nothing is selected, and the panel's field texts are emptied
        // instead of keeping the last field's.
        if (c.field.empty()) {
            EXPECT_EQ(panel.selected, nullptr);
            EXPECT_EQ(panel.patroon, "");
            EXPECT_EQ(panel.verplicht, "");
            EXPECT_EQ(panel.details, nullptr);
        } else {
            ASSERT_NE(panel.selected, nullptr);
            EXPECT_EQ(panel.selected->Naam, c.field);
            EXPECT_EQ(panel.verplicht, panel.selected->Verplicht);
            EXPECT_EQ(panel.details, panel.selected) << "the details are the marked field's";
        }
    }
}

TEST_F(Update, ShowsStandardVersionRecordAndTheFieldsOfTheCaretLine) {
    // Caret 3 lies in the header's second field, which runs from 2 to 5, so Velden[1] is the one
    // selected.
    Open(document, 0);
    UpdateAt(3);

    EXPECT_EQ(panel.standaard, "TOY01");
    // The header's "07" and "02" show as "7,2", as VersionText shows below.
    EXPECT_EQ(panel.versie, "7,2");
    EXPECT_EQ(panel.record, "Voorlooprecord");
    EXPECT_EQ(panel.patroon, "NNN");
    EXPECT_EQ(panel.verplicht, "M");
    const Regel& header = *toy.FindRegel("01");
    // Asserted first, so the loop never indexes past the panel's list.
    ASSERT_THAT(panel.fields, SizeIs(header.Velden.size()));
    for (std::size_t i = 0; i < header.Velden.size(); ++i)
        EXPECT_EQ(panel.fields[i], &header.Velden[i]) << "the catalogue's own fields, not copies";
    EXPECT_EQ(panel.selected, &header.Velden[1]);
}

TEST_F(Update, NextUpdateClearsExactlyTheStretchMarkedOnAShortLine) {
    // On "04XY12", the field at column 4 is cut at the line end: it covers 17..19, two positions
    // instead of its full width.
    Open(WithDetail("04XY12"), 0);
    UpdateAt(line1 + 6);
    // The log then holds only the second update's requests.
    ForgetRequests();
    UpdateAt(line1);

    // The clear covers the remembered two positions at 17, not the field's full width. The colour
    // is reset to style 0 only after the indicator is cleared.
    EXPECT_TRUE(InSequence(main.log, {"SetIndicatorCurrent(0)", "IndicatorClearRange(17,2)", "StartStyling(17)",
                                      "SetStyling(2,0)"}));
    EXPECT_EQ(main.Indicated(active, 1), "XX----");
    EXPECT_EQ(main.Styled(highlight, 1), "XX----");
}

TEST_F(Update, AnEmptyMarkIsNotClearedAfterwards) {
    // The field at column 4 starts exactly at the end of "04XY", so the first update marks a
    // stretch of length 0.
    Open(WithDetail("04XY"), 0);
    UpdateAt(line1 + 4);
    ForgetRequests();
    UpdateAt(line1);
    // A remembered length of 0 sends no restyling request at the field's start.
    EXPECT_THAT(main.log, Not(Contains("StartStyling(17)")));
}

TEST_F(Update, TypingInsideTheMarkedFieldClearsOneMorePosition) {
    const struct {
        std::string_view what;
        Position at;
    } cases[] = {
        {"at the field's start: the mark moves right", line1 + 4},
        {"inside the field: the mark grows", line1 + 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(WithDetail("04XY1234"), 0);
        UpdateAt(c.at);
        main.Type("9");  // the editor reports the character, then the caret move
        Main::DoUpdateAll(true);

        EXPECT_EQ(main.Text().substr(line1), c.at == line1 + 4 ? "04XY91234" : "04XY12934");
        // Only 4..8 may stay marked. The insertion moved or widened the old indicator over five
        // positions, so clearing just the four remembered would leave one stray X.
        EXPECT_EQ(main.Indicated(active, 1), "----XXXX-");
        EXPECT_EQ(main.Styled(highlight, 1), "----XXXX-");
    }
}

TEST_F(Update, LinesOfOneKindKeepTheList_AnotherKindRefillsIt) {
    Open(document, 0);
    UpdateAt(line1);
    EXPECT_EQ(panel.Count("ShowFields(3)"), 1);

    ForgetRequests();
    UpdateAt(line2 + 3);
    EXPECT_EQ(panel.Count("ClearFields"), 0);
    EXPECT_EQ(panel.Count("ShowFields(3)"), 0);
    EXPECT_THAT(panel.log, ElementsAre("SelectField(Code)", "UpdateVeld(,M)"));

    ForgetRequests();
    // Kind 99 is a different record with two fields, so the list is refilled with the catalogue's
    // own entries.
    UpdateAt(line3);
    const Regel& trailer = *toy.FindRegel("99");
    EXPECT_THAT(panel.fields, ElementsAre(&trailer.Velden[0], &trailer.Velden[1]));
    EXPECT_EQ(panel.record, "Sluitrecord");
    EXPECT_THAT(panel.log, Contains("UpdateAlgemeen(TOY01,7,2,Sluitrecord)"));
}

TEST_F(Update, UnknownKindEmptiesTheListAndTheRecordNameOnly) {
    Open(WithDetail("55abc"), 0);
    // The first update marks a header field, so the second has a mark to clear.
    UpdateAt(2);
    UpdateAt(line1);

    // An unknown kind clears only the list and the record name. The pattern and "M" left from the
    // header field stay on the panel.
    EXPECT_THAT(panel.fields, IsEmpty());
    EXPECT_EQ(panel.record, "");
    EXPECT_EQ(panel.standaard, "TOY01");
    EXPECT_EQ(panel.versie, "7,2");
    EXPECT_EQ(panel.patroon, "NNN");
    EXPECT_EQ(panel.verplicht, "M");
    EXPECT_EQ(main.Indicated(active, 0), "-------------") << "the header's mark is cleared";
}

TEST_F(Update, AnEmptyCrLfLineIsAnUnknownKind_AnEmptyLfLineEndsTheUpdate) {
    const struct {
        std::string_view what;
        std::string text;
        Position emptyLine;
        std::vector<std::string> panelCalls;
        std::string_view record;
    } cases[] = {
        {"LF", std::string(toyHeader) + "\n\n04XY1234", 13, {"ClearSelection"}, "Voorlooprecord"},
        {"CR LF", std::string(toyHeader) + "\r\n\r\n04XY1234", 14,
         {"ClearFields", "ClearSelection", "UpdateRecord(none)"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.text, 0);
        UpdateAt(2);
        // The log is cleared so that only the empty line's panel calls are compared.
        panel.log.clear();
        UpdateAt(c.emptyLine);

        EXPECT_EQ(panel.log, c.panelCalls);
        EXPECT_EQ(panel.record, c.record);
        EXPECT_EQ(panel.standaard, "TOY01");
        // Only the header's twelve characters are compared, because its line end is one or two
        // positions long.
        EXPECT_EQ(main.Indicated(active, 0).substr(0, 12), "------------");
    }
}

TEST_F(Update, HeaderEditedToNothing_ResetsStylesAndPanel_LeavesTheMarks) {
    Open(document, 0);
    // This marks 2..5 of the header.
    UpdateAt(2);
    ForgetRequests();
    // Inserting at 2 pushes the old 2..5 mark to 3..6. The update leaves it there, as the
    // expectations at the end show.
    main.Type("Z");  // "01ZTOY07...": no definition answers
    Main::DoUpdateAll(true);

    EXPECT_EQ(Main::ei, nullptr);
    // The styles are reset once, and no definition is set up again because none matches.
    EXPECT_EQ(main.styleClearAlls, 1);
    EXPECT_THAT(main.styleDefinitions, IsEmpty()) << "not defined again after the reset";
    EXPECT_THAT(panel.fields, IsEmpty());
    for (const std::string* label : {&panel.standaard, &panel.versie, &panel.record, &panel.patroon, &panel.verplicht})
        EXPECT_EQ(*label, "");
    EXPECT_EQ(main.Indicated(active, 0), "---XXX--------");
    EXPECT_EQ(main.Styled(highlight, 0), "---XXX--------");
}

TEST_F(Update, DocumentsWithoutAMatchingHeaderAreNotRecognised) {
    const std::string cases[] = {
        "", "01", "01TOY07", "01TOY0703ABC", "01 TOY0702ABC",
        "01" + std::string(3, '\0') + "0702ABC",  // a read stops at a zero byte: no empty code
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(::testing::PrintToString(text));
        Open(text, 0, nullptr);
        Main::DoUpdateAll(false);
        EXPECT_EQ(Main::ei, nullptr);
        EXPECT_EQ(main.styleClearAlls, 0) << "a document Korvex never styled keeps its colours";
        EXPECT_EQ(main.changes, 0);
        // The last panel request empties the field details.
        EXPECT_EQ(panel.log.back(), "UpdateVeld(none,none)");
    }
}

TEST_F(Update, DoesNothingWhileSwitchedOff_ThenClearsWhatWasMarkedBefore) {
    Open(document, 0);
    UpdateAt(2);
    Main::pluginEnabled = false;
    ForgetRequests();
    // Counting the view questions shows that a switched-off update does not even ask which view is
    // current.
    const int asks = views.asks;

    UpdateAt(line1);
    Main::DoUpdateAll(true);
    EXPECT_EQ(views.asks, asks);
    EXPECT_THAT(main.log, IsEmpty());
    EXPECT_THAT(panel.log, IsEmpty());
    // The header mark from before the switch stays while Korvex is off.
    EXPECT_EQ(main.Indicated(active, 0), "--XXX--------");

    Main::pluginEnabled = true;
    Main::DoUpdateAll(false);
    EXPECT_EQ(main.Indicated(active, 0), "-------------");
    EXPECT_EQ(main.Indicated(active, 1), "XX-------");
}

TEST_F(Update, AfterASwitchOfDocumentNothingIsCleared) {
    Main::alternateStylingEnabled = true;
    Open(document, 0);
    UpdateAt(line1 + 4);
    const std::string markedBefore = main.Indicated(active, 1);

    FakeEditor other(document, 0);
    views.views[0] = &other;
    // Reset forgets the painted line and the marked field, so their positions are never applied to
    // the other editor.
    Main::Reset();    // the host reports another document
    Main::ei = &toy;  // which the registry would find
    Main::DoUpdateAll(false);
    views.views[0] = &main;

    // No request to the other editor was out of range.
    EXPECT_THAT(other.faults, IsEmpty());
    EXPECT_THAT(other.log, Not(Contains("PositionFromLine(1)"))) << "the painted line is forgotten";
    EXPECT_THAT(other.log, Not(Contains("SetStyling(4,0)"))) << "the marked field is forgotten";
    // The new document gets only the mark for its own caret, at 0.
    EXPECT_EQ(other.Indicated(active, 0), "XX-----------");
    EXPECT_EQ(main.Indicated(active, 1), markedBefore) << "the document left keeps its marks";
}

TEST_F(Update, RequestsGoToTheViewNamedCurrent) {
    Open(document, 2);
    second = FakeEditor(document, line1);
    views.current = 1;
    // With view 1 named current, every request goes to the second editor and none to the first.
    Main::DoUpdateAll(false);
    EXPECT_THAT(main.log, IsEmpty());
    EXPECT_EQ(second.Indicated(active, 1), "XX-------");

    ForgetRequests();
    views.current = 0;
    Main::DoUpdateAll(false);
    EXPECT_THAT(second.log, IsEmpty());
    EXPECT_EQ(main.Indicated(active, 0), "--XXX--------");
}

TEST_F(Update, SendsItsRequestsInOrder) {
    Main::alternateStylingEnabled = true;
    Open(document, 0);
    UpdateAt(2);
    std::vector<std::string> journal;
    // Editor and panel write to one journal, so their requests keep their order relative to each
    // other.
    main.journal = panel.journal = &journal;
    UpdateAt(line1 + 4);
    main.journal = panel.journal = nullptr;

    // What changes the document or the panel; the questions between are left out.
    std::vector<std::string> done;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(done), Changes);
    EXPECT_THAT(done, ElementsAre(
        "panel.ShowFields(3)",
        "panel.UpdateAlgemeen(TOY01,7,2,Prestatierecord)",
        // The header line's colours go (its code field, under the caret, had
        // none), a request per colour over its runs; the detail line gets them.
        "SetIndicatorCurrent(1)", "IndicatorClearRange(0,12)",
        "SetIndicatorCurrent(3)", "IndicatorClearRange(5,2)",
        "SetIndicatorCurrent(4)", "IndicatorClearRange(7,2)",
        // The field under the caret gets no colour: it takes the mark from the header's field.
        "SetIndicatorCurrent(1)", "IndicatorFillRange(13,2)", "SetIndicatorCurrent(2)", "IndicatorFillRange(15,2)",
        "SetIndicatorCurrent(0)", "IndicatorClearRange(2,3)", "StartStyling(2)", "SetStyling(3,0)",
        "SetIndicatorCurrent(0)", "IndicatorFillRange(17,4)", "StartStyling(17)", "SetStyling(4,1)",
        "panel.SelectField(Bedrag)", "panel.UpdateVeld(NNNN,C)"));
}

TEST_F(Update, VersionTextDropsLeadingZeros) {
    const struct {
        std::string_view versie, subversie, text;
    } cases[] = {
        {"07", "02", "7,2"}, {"01", "00", "1,0"}, {"03", "04", "3,4"}, {"10", "10", "10,10"},
        {"00", "00", ",0"},  // only the subversion stands in as "0"
    };
    for (const auto& c : cases)
        EXPECT_EQ(Main::VersionText(c.versie, c.subversie), c.text) << c.versie << "." << c.subversie;
}

TEST_F(Update, ReadsPiecesOfTheDocumentWithinItsBounds) {
    const struct {
        std::int64_t start, end;
        std::string_view text;
        bool asksForText;
    } cases[] = {
        {2, 5, "TOY", true},
        {5, 5, "", false},     // empty: no buffer at all
        {7, 5, "", false},     // reversed
        {10, 20, "BC", true},  // past the end: what is there
        {-3, 2, "01", true},
        {20, 30, "", false},
    };
    // On the 12-position header, reads are clamped to 0..12.
    Open(std::string(toyHeader), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << ".." << c.end);
        main.log.clear();
        // For example, 10..20 is cut to 10..12, and -3..2 to 0..2. An empty, reversed or fully
        // outside range returns "" without asking the editor for text.
        EXPECT_EQ(Main::GetSubstringFromOpenDocument(c.start, c.end), c.text);
        EXPECT_EQ(std::count_if(main.log.begin(), main.log.end(),
                                [](const std::string& call) { return call.starts_with("TextRange"); }),
                  c.asksForText ? 1 : 0);
    }

    // The zero byte at 3 ends the code after "T", while the version and subversion are still read
    // at their fixed places.
    Open(std::string("01T\0Y0702", 9), 0);
    EXPECT_EQ(Main::getCodeKorvex(), "T") << "text ends at a zero byte";
    EXPECT_EQ(Main::GetVersie(), "07");
    EXPECT_EQ(Main::GetSubversie(), "02");
}

// Ranges that edits push past the line or the document end never reach the
// editor as such: it would drop them whole, or worse.
class UpdateAfterEdits : public AnalysisTest {};

TEST_F(UpdateAfterEdits, AMarkThatADeletionCutAtTheDocumentEndIsCleared) {
    Open(WithDetail("04XY"), 0);
    UpdateAt(line1 + 1);  // the kind field, 13..15
    main.Delete(line1 + 1, line1 + 4);  // the line is now "0", the document ends at 14
    Main::DoUpdateAll(false);

    // The remembered mark ran 13..15, but the document now ends at 14.
    EXPECT_EQ(main.Text(), std::string(toyHeader) + "\n0");
    // Only the one position that still exists is cleared.
    EXPECT_EQ(main.Indicated(active, 1), "-");
    EXPECT_EQ(main.Styled(highlight, 1), "-");
}

TEST_F(UpdateAfterEdits, ACaretInsideCrLfMarksNothing) {
    Open(std::string(toyHeader) + "\r\n041\r\n990002", 0);
    const Position lineStart = 14;
    UpdateAt(lineStart + 4);  // between CR and LF: the field at 4 begins past the line end

    EXPECT_EQ(main.Indicated(active, 1), "-----");
    // The field at column 4 is still selected, but its stretch on the line is empty.
    EXPECT_EQ(panel.selected->Naam, "Bedrag");
    // Asserted before the length is dereferenced.
    ASSERT_TRUE(Main::previousLength);
    EXPECT_EQ(*Main::previousLength, 0);
}

TEST_F(UpdateAfterEdits, APaintedLineThatNoLongerExistsIsNoNegativeRange) {
    Main::alternateStylingEnabled = true;
    Open(document, 0);
    UpdateAt(line3 + 2);
    main.Delete(line1 + 8, static_cast<Position>(document.size()));  // lines 2 and 3 go
    Main::DoUpdateAll(false);

    EXPECT_EQ(main.Indicated(Main::SCE_INDIC_FIRST, 1), "XX------");
    EXPECT_EQ(main.Indicated(active, 1), "--------") << "the caret stands at the end of a full line";
}

}  // namespace
}  // namespace korvex::testing
