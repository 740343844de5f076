// The fake must answer as Scintilla does, or the analysis tests prove nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "FakeEditor.h"

namespace korvex::testing {
namespace {

using ::testing::IsEmpty;

TEST(FakeEditor, AnswersLineRequestsLikeTheEditor) {
    FakeEditor crlf("ab\r\n\r\ncd", 0);
    EXPECT_EQ(crlf.LineEndPosition(0), 2);  // before CR LF
    EXPECT_EQ(crlf.LineEndPosition(1), 4);
    EXPECT_EQ(crlf.PositionFromLine(2), 6);
    EXPECT_EQ(crlf.LineEndPosition(2), 8);
    EXPECT_EQ(crlf.PositionFromLine(3), 8);   // one past the last line: the end
    EXPECT_EQ(crlf.PositionFromLine(4), -1);  // further: no line
    EXPECT_EQ(crlf.LineFromPosition(-5), 0);
    EXPECT_EQ(crlf.LineFromPosition(99), 2);
}

// UTF-8: a well-formed sequence is one character, any other byte one of its
// own; a position inside a character counts from the character's edge; a
// move past either end of the document answers 0.
TEST(FakeEditor, CountsAndStepsOverCharactersAsTheEditor) {
    FakeEditor utf8("a\xC3\xBC\xE2\x82\xACz\xFF\xE2\x82\n\xF0\x9F\x98\x80", 0, FakeEditor::utf8);
    // a ü € z FF E2 82 LF 😀: positions 0 1 3 6 7 8 9 10 11, end 15.
    EXPECT_EQ(utf8.CountCharacters(0, 15), 9);
    EXPECT_EQ(utf8.CountCharacters(2, 6), 1);   // from inside the ü: only the €
    EXPECT_EQ(utf8.CountCharacters(0, 5), 2);   // to inside the €: a and ü
    EXPECT_EQ(utf8.CountCharacters(7, 10), 3);  // an invalid byte, a cut sequence's two
    const struct {
        Position start, characters, answer;
    } steps[] = {{0, 3, 6}, {6, -2, 1}, {1, 5, 9}, {10, 2, 15}, {15, -1, 11}, {3, 0, 3}, {0, 0, 0}};
    for (const auto& step : steps)
        EXPECT_EQ(utf8.PositionRelative(step.start, step.characters), step.answer) << step.start << " " << step.characters;
    EXPECT_THAT(utf8.faults, IsEmpty());
    EXPECT_EQ(utf8.PositionRelative(11, 2), 0);
    EXPECT_EQ(utf8.PositionRelative(1, -2), 0);
    EXPECT_EQ(utf8.faults.size(), 2u);

    FakeEditor bytes("a\xC3\xBCz", 0);
    EXPECT_EQ(bytes.CountCharacters(0, 4), 4);
    EXPECT_EQ(bytes.PositionRelative(1, 2), 3);
    EXPECT_THAT(bytes.faults, IsEmpty());
}

TEST(FakeEditor, CountsCrLfLfAndALoneCrAsLineEnds) {
    FakeEditor mixed("a\rb\nc\r\nd\r\re", 0);
    const Position starts[] = {0, 2, 4, 7, 9, 10};
    const Position ends[] = {1, 3, 5, 8, 9, 11};
    for (Line line = 0; line < 6; ++line) {
        EXPECT_EQ(mixed.PositionFromLine(line), starts[line]) << line;
        EXPECT_EQ(mixed.LineEndPosition(line), ends[line]) << line;
        EXPECT_EQ(mixed.LineFromPosition(starts[line]), line);
    }
    EXPECT_EQ(mixed.LineFromPosition(6), 2) << "between CR and LF";
}

TEST(FakeEditor, AnswersWhereAnIndicatorIsAsTheEditor) {
    FakeEditor editor("abcdef", 0);
    EXPECT_EQ(editor.IndicatorEnd(0, 0), 0) << "set nowhere: no runs";
    editor.SetIndicatorCurrent(0);
    editor.IndicatorFillRange(2, 2);
    EXPECT_EQ(editor.IndicatorEnd(0, 0), 2);
    EXPECT_EQ(editor.IndicatorEnd(0, 3), 4);
    EXPECT_EQ(editor.IndicatorEnd(0, 4), 6);
    EXPECT_EQ(editor.IndicatorEnd(0, 99), 6);
    EXPECT_EQ(editor.IndicatorValueAt(0, 3), 1);
    EXPECT_EQ(editor.IndicatorValueAt(0, 4), 0);

    editor.IndicatorFillRange(4, 2);  // now up to the end: text added there is cleared
    editor.MoveCaret(6);
    editor.Type("!");
    EXPECT_EQ(editor.Indicated(0, 0), "--XXXX-");
    editor.Delete(0, 7);
    EXPECT_EQ(editor.IndicatorEnd(0, 0), 0) << "an empty document has no marks";
}

TEST(FakeEditor, CurLineCopiesAtMostTheBufferSize) {
    FakeEditor editor("0123456789\nx", 3);
    EXPECT_EQ(editor.CurLine(1024), "0123456789\n");
    EXPECT_EQ(editor.CurLine(5), "01234");
}

TEST(FakeEditor, DropsRangesPastTheEndAsAWholeAndReportsThem) {
    FakeEditor editor("0123", 0);
    editor.SetIndicatorCurrent(0);
    editor.IndicatorFillRange(2, 5);
    EXPECT_EQ(editor.Indicated(0, 0), "----");
    EXPECT_EQ(editor.TextRange(2, 6), "");
    EXPECT_EQ(editor.faults.size(), 2u);

    editor.faults.clear();
    editor.IndicatorFillRange(1, 2);
    editor.IndicatorFillRange(3, 0);  // empty: nothing, and no fault
    EXPECT_EQ(editor.Indicated(0, 0), "-XX-");
    EXPECT_THAT(editor.faults, IsEmpty());
}

// What the editor does with the requests it does not refuse outright: each is
// reported all the same.
TEST(FakeEditor, ClampsAsTheEditorDoesAndReportsIt) {
    FakeEditor editor("ab\ncd", 4);
    editor.SetIndicatorCurrent(0);
    editor.IndicatorFillRange(-2, 3);  // from 0
    EXPECT_EQ(editor.Indicated(0, 0), "X--");
    editor.StartStyling(3);
    editor.SetStyling(5, 1);  // the bytes that are there
    EXPECT_EQ(editor.Styled(1, 1), "XX");
    EXPECT_EQ(editor.LineEndPosition(-1), -1);
    EXPECT_EQ(editor.PositionFromLine(-1), 3) << "the selection's line";
    editor.SetSel(-1, 99);
    EXPECT_EQ(editor.Caret(), 5);
    EXPECT_EQ(editor.Anchor(), 5);
    EXPECT_EQ(editor.faults.size(), 5u);
}

TEST(FakeEditor, KeepsLineStartsThroughEdits) {
    const struct {
        std::string_view what;
        std::function<void(FakeEditor&)> edit;
        std::string_view text;
    } cases[] = {
        {"a LF after a CR joins it", [](FakeEditor& e) { e.Insert(2, "\n"); }, "a\r\nb\n\rc"},
        {"text between CR and LF parts them", [](FakeEditor& e) { e.Insert(5, "x"); }, "a\rb\n\rxc"},
        {"a deletion joins CR and LF", [](FakeEditor& e) { e.Delete(2, 3); }, "a\r\n\rc"},
        {"lines pasted", [](FakeEditor& e) { e.Insert(0, "1\r\n2\r"); }, "1\r\n2\ra\rb\n\rc"},
        {"everything deleted", [](FakeEditor& e) { e.Delete(0, 7); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeEditor edited("a\rb\n\rc", 0);
        c.edit(edited);
        ASSERT_EQ(edited.Text(), c.text);
        const FakeEditor fresh{std::string(c.text)};
        const Line lines = fresh.SharedDocument()->Text().Lines();
        ASSERT_EQ(edited.SharedDocument()->Text().Lines(), lines);
        for (Line line = 0; line < lines; ++line)
            EXPECT_EQ(edited.SharedDocument()->Text().LineStart(line), fresh.SharedDocument()->Text().LineStart(line));
    }
}

TEST(FakeEditor, ViewsOfOneDocumentShareItsMarksButNotTheirDefinitions) {
    FakeEditor first("0123456789", 0);
    FakeEditor second(first.SharedDocument(), 5);
    first.SetIndicatorCurrent(2);
    first.IndicatorFillRange(3, 4);
    first.StyleSetBack(1, 0x123456);
    EXPECT_EQ(second.IndicatorEnd(2, 0), 3);
    EXPECT_EQ(second.IndicatorValueAt(2, 3), 1);
    EXPECT_EQ(second.StyleGetBack(1), 0xFFFFFF);
    first.Insert(5, "ab");
    EXPECT_EQ(second.Text(), "01234ab56789");
    EXPECT_EQ(second.Indicated(2, 0), "---XXXXXX---");
}

TEST(FakeEditor, TypingExtendsAMarkOnlyFromInside) {
    const struct {
        Position at;
        std::string_view marked;
    } cases[] = {
        {1, "--XX--"},  // at the mark's start: the mark moves right
        {2, "-XXX--"},  // inside: it grows
        {3, "-XX---"},  // at its end: it stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        FakeEditor editor("abcde", c.at);
        editor.SetIndicatorCurrent(0);
        editor.IndicatorFillRange(1, 2);
        editor.Type("!");
        EXPECT_EQ(editor.Indicated(0, 0), c.marked);
    }
}

TEST(FakeEditor, ViewsAnswerWithTheCurrentOne) {
    FakeEditor first, second;
    FakeViews views(first, second);
    views.current = 1;
    EXPECT_EQ(&views.Current(), &second);
    views.flipAfterAsk = true;
    EXPECT_EQ(&views.Current(), &second);
    EXPECT_EQ(&views.Current(), &first);
    EXPECT_EQ(views.asks, 3);
}

}  // namespace
}  // namespace korvex::testing
