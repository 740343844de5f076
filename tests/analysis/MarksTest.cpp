// What the editor really shows after edits and repeated updates: one active
// mark at most, exactly on the caret's field, and no repaint for nothing.
#include "Fixture.h"
#include "catalogue/Berichtdefinities.h"

namespace korvex::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr int active = Main::SCE_INDIC_ACTIVE;
constexpr int highlight = Main::SCE_STYLE_HIGHLIGHT;

class Marks : public AnalysisTest {
protected:
    // The whole document, one character per position.
    std::string Everywhere(int indicator) {
        std::string picture;
        for (Line line = 0; line < 10; ++line)
            picture += main.Indicated(indicator, line);
        return picture;
    }
};

// The editor moves and stretches a mark with the text; a remembered range
// then misses a piece of it. Record 05 of the toy: kind 0-1, Naam 2-11.
TEST_F(Marks, AfterAnEditExactlyTheCaretsFieldIsMarked) {
    const struct {
        std::string_view what;
        std::function<void(FakeEditor&)> edit;
        std::string_view line1;  // indicator 0 over line 1 afterwards
    } cases[] = {
        {"a paste at the field's start", [](FakeEditor& e) { e.Insert(line1 + 2, "PASTE"); }, "--XXXXXXXXXX-----"},
        {"a paste inside the field", [](FakeEditor& e) { e.Insert(line1 + 4, "PASTE"); }, "--XXXXXXXXXX-----"},
        // Ten characters of a UTF-8 document: eleven bytes.
        {"a typed two-byte character", [](FakeEditor& e) { e.Insert(line1 + 4, "\xC3\xA9"); }, "--XXXXXXXXXXX-"},
        {"a deletion inside the field", [](FakeEditor& e) { e.Delete(line1 + 3, line1 + 6); }, "--XXXXXXX"},
        // The caret's line is now "05": its field starts at the line end.
        {"lines pasted above", [](FakeEditor& e) { e.Insert(line1, "05\n05\n"); }, "---"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(WithDetail("05abcdefghij"), 0, &toy, FakeEditor::utf8);
        UpdateAt(line1 + 2);
        c.edit(main);
        main.MoveCaret(line1 + 2);
        Main::DoUpdateAll(false);

        const std::string all = Everywhere(active);
        EXPECT_EQ(main.Indicated(active, 1), c.line1);
        EXPECT_EQ(std::count(all.begin(), all.end(), 'X'), std::count(c.line1.begin(), c.line1.end(), 'X'))
            << "no piece of the old mark is left anywhere: " << all;
        EXPECT_EQ(main.Styled(highlight, 1), c.line1);
    }
}

// Every paint makes the editor repaint and report an update: an update that
// finds everything in place must change nothing, or each move paints twice.
TEST_F(Marks, AnUpdateThatFindsItsPaintInPlaceChangesNothing) {
    const struct {
        std::string_view what;
        bool colours;
        Position caret;
    } cases[] = {
        {"a field of the header", false, 3},
        {"a detail field, colours on", true, line1 + 5},
        {"past the record's end, colours on", true, line1 + 8},
        {"an empty line", true, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Main::alternateStylingEnabled = c.colours;
        Open(c.caret == 13 ? std::string(toyHeader) + "\n\n04" : document, 0);
        UpdateAt(c.caret);
        main.changes = 0;
        Main::DoUpdateAll(false);
        EXPECT_EQ(main.changes, 0);
    }
}

TEST_F(Marks, AMoveWithinALineMovesOnlyTheGapInTheColours) {
    Main::alternateStylingEnabled = true;
    Open(document, 0);
    UpdateAt(line1);
    ForgetRequests();
    UpdateAt(line1 + 5);

    std::vector<std::string> done;
    std::copy_if(main.log.begin(), main.log.end(), std::back_inserter(done), Changes);
    EXPECT_THAT(done, ElementsAre("SetIndicatorCurrent(1)", "IndicatorFillRange(13,2)",  // the kind's colour back
                                  "SetIndicatorCurrent(3)", "IndicatorClearRange(17,4)",  // Bedrag's colour off
                                  "SetIndicatorCurrent(0)", "IndicatorClearRange(13,2)", "StartStyling(13)",
                                  "SetStyling(2,0)", "SetIndicatorCurrent(0)", "IndicatorFillRange(17,4)",
                                  "StartStyling(17)", "SetStyling(4,1)"));
}

// Only a document whose styles Korvex set loses them again, once, when it
// stops being recognised; another document keeps its own colouring.
TEST_F(Marks, StylesAreResetOnlyWhereKorvexSetThem) {
    Open(document, 0);
    UpdateAt(2);
    main.Insert(2, "Z");  // the header no longer answers
    for (int move = 0; move < 20; ++move)
        UpdateAt(move);
    EXPECT_EQ(main.styleClearAlls, 1);

    Open(document, 0);  // recognised and styled, then another document
    UpdateAt(2);
    FakeEditor other("int main() { return 0; }\n// a comment\n", 0);
    views.views[0] = &other;
    Main::Reset();
    for (int move = 0; move < 20; ++move) {
        other.MoveCaret(move);
        Main::DoUpdateAll(false);
    }
    views.views[0] = &main;
    EXPECT_EQ(other.styleClearAlls, 0);
    EXPECT_EQ(other.changes, 0);
}

TEST_F(Marks, AHeaderOfZeroBytesMatchesNoDefinitionWithAnEmptyCode) {
    // QV301 01.00 lists an empty code: a read that stops at a zero byte
    // must not turn into that empty code.
    const std::string zeros(3, '\0');
    for (const std::string& text : {"01" + zeros + "0100", "01" + zeros + zeros + "\n01"}) {
        SCOPED_TRACE(::testing::PrintToString(text));
        Open(text, 0, nullptr);
        Main::DoUpdateAll(false);
        EXPECT_EQ(Main::ei, nullptr);
        EXPECT_THAT(panel.fields, IsEmpty());
    }
}

TEST_F(Marks, ColumnsOfExtremePositionsSaturate) {
    constexpr Position top = std::numeric_limits<Position>::max();
    constexpr Position bottom = std::numeric_limits<Position>::min();
    const struct {
        Position position, lineStart;
        std::int32_t column;
    } cases[] = {
        {5, 2, 4},
        {2, 5, -2},
        {top, -1, std::numeric_limits<std::int32_t>::max()},
        {top, 0, std::numeric_limits<std::int32_t>::max()},
        {bottom, top, std::numeric_limits<std::int32_t>::min()},
        {Position{1} << 40, 0, std::numeric_limits<std::int32_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColumnAfter(c.position, c.lineStart), c.column) << c.position << " from " << c.lineStart;

    Open("0123456789", 0);
    DocumentBounds bounds(main);
    EXPECT_EQ(bounds.Clamp(top, top), (Span{10, 0}));
    EXPECT_EQ(bounds.Clamp(3, top), (Span{3, 7}));
    EXPECT_EQ(bounds.Clamp(bottom, top), (Span{0, 0})) << "ends at -1";
    EXPECT_EQ(bounds.Clamp(-4, 6), (Span{0, 2}));
}

}  // namespace
}  // namespace korvex::testing
