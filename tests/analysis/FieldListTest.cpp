// A click on an entry of the panel's list puts the caret at that field of the
// caret's line, and never off that line or inside a character.
#include "Fixture.h"

namespace korvex::testing {
namespace {

class FieldList : public AnalysisTest {};

TEST_F(FieldList, PutsTheCaretAtTheFieldOnTheCaretsLine) {
    const struct {
        std::string_view what;
        std::string text;
        Position caret;
        int codePage;
        Position expected;
    } cases[] = {
        {"a field of the line", WithDetail("04XY1234\n04"), line1 + 7, 0, line1 + 4},
        {"a line shorter than the field's start: its end", WithDetail("04X\n04XY1234"), line1, 0, line1 + 3},
        {"the last line, shorter: the document's end", WithDetail("04X"), line1 + 1, 0, line1 + 3},
        {"CR LF: before the line end", std::string(toyHeader) + "\r\n04X\r\n04XY1234", 14, 0, 17},
        // "\xC3\xA9" is one character in UTF-8: the field starts after it.
        {"UTF-8: never inside a character", WithDetail("04X\xC3\xA9" "234"), line1, FakeEditor::utf8, line1 + 5},
        {"single-byte: bytes are characters", WithDetail("04X\xC3\xA9" "234"), line1, 0, line1 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.text, c.caret, &toy, c.codePage);
        Main::regel = toy.FindRegel("04");
        Main::FieldListClick(*Main::regel->FindVeldByNaam("Bedrag"));
        EXPECT_EQ(main.Caret(), c.expected);
        EXPECT_EQ(main.log.back(), "GrabFocus()");
    }
}

}  // namespace
}  // namespace korvex::testing
