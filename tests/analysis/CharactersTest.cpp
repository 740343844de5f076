// In a UTF-8 document a record's positions are characters: the mark, the
// colours, the squiggles, the double-click selections and the list click land
// on exactly the characters of a field, before and after multi-byte ones. In
// any other code page the same bytes are characters one each, as always.
#include "Fixture.h"
#include "encoding/Encoding.h"

namespace korvex::testing {
namespace {

// The toy header, and a record of four fields that take names and a sign.
class WideBericht final : public Bericht {
public:
    WideBericht() {
        Standaard = "TOY01";
        Versie = "07";
        Subversie = "02";
        Codes = {"TOY"};
        Regels = {
            {"01", "Voorlooprecord",
             {{"Kenmerk Record", 2, 0, 2, "", "M"},
              {"Code Externe-integratiebericht", 3, 2, 5, "NNN", "M"},
              {"Versienummer Berichtstandaard", 2, 5, 7, "", "M"},
              {"Subversienummer Berichtstandaard", 2, 7, 9, "", "C"},
              {"Afzender", 3, 9, 12, "", "O"}}},
            {"06", "Adresrecord",
             {{"Kenmerk Record", 2, 0, 2, "", "M"},
              {"Naam", 8, 2, 10, "", "M"},
              {"Plaats", 6, 10, 16, "", "M"},
              {"Code", 2, 16, 18, "NN", "M"},
              {"Reserve", 2, 18, 20, "", "S"}}},
        };
    }
};
const WideBericht wide;

// "Müller  ", "Zürich", "€1" (not digits: a finding), two blanks.
const std::string line = "06M\xC3\xBCller  Z\xC3\xBCrich\xE2\x82\xAC" "1  ";
const Position lineStart = static_cast<Position>(toyHeader.size()) + 1;

class Characters : public AnalysisTest {
protected:
    void OpenWide(int codePage) {
        Open(std::string(toyHeader) + "\n" + line, lineStart, &wide, codePage);
        Main::DoUpdateAll(false);
    }
    static encoding::Encoding EncodingOf(int codePage) {
        return codePage == FakeEditor::utf8 ? encoding::Encoding::Utf8 : encoding::Encoding::Windows1252;
    }
    // A field's bytes on line 1, from its character columns in the document's encoding.
    static Span FieldBytes(const Veld& veld, int codePage) {
        const encoding::ByteRange bytes = encoding::ColumnBytes(line, EncodingOf(codePage), veld.Start, veld.Eind);
        return {lineStart + static_cast<Position>(bytes.start), static_cast<Position>(bytes.Size())};
    }
    // 'X' over a stretch of line 1, as FakeEditor::Indicated draws it.
    static std::string Picture(Span span) {
        std::string picture(line.size(), '-');
        for (Position p = span.start; p < span.End(); ++p)
            picture[static_cast<std::size_t>(p - lineStart)] = 'X';
        return picture;
    }
};

TEST_F(Characters, EveryFieldIsMarkedColouredAndSelectedOnItsOwnCharacters) {
    for (const int codePage : {FakeEditor::utf8, 0}) {
        SCOPED_TRACE(codePage == 0 ? "ANSI: bytes" : "UTF-8: characters");
        Main::alternateStylingEnabled = true;
        OpenWide(codePage);
        const auto& velden = wide.Regels[1].Velden;
        for (std::size_t i = 0; i < velden.size(); ++i) {
            const Veld& veld = velden[i];
            SCOPED_TRACE(std::string(veld.Naam));
            const Span field = FieldBytes(veld, codePage);
            if (codePage == FakeEditor::utf8 && i == 1) {
                EXPECT_EQ(field.length, 9);  // "Müller  ": eight characters, nine bytes
            }

            // The caret on any character of the field marks it.
            for (Position caret = field.start; caret < field.End(); ++caret) {
                if ((static_cast<unsigned char>(line[static_cast<std::size_t>(caret - lineStart)]) & 0xC0) == 0x80 &&
                    codePage == FakeEditor::utf8)
                    continue;  // no caret inside a character
                UpdateAt(caret);
                ASSERT_EQ(main.Indicated(Main::SCE_INDIC_ACTIVE, 1), Picture(field)) << "caret at " << caret;
                EXPECT_EQ(main.Styled(Main::SCE_STYLE_HIGHLIGHT, 1), Picture(field));
            }
            // The other fields carry their colours, each on its own characters.
            for (std::size_t j = 0; j < velden.size(); ++j) {
                if (j == i)
                    continue;
                const int colour = Main::GetIndicator(static_cast<std::int32_t>(j));
                const std::string shown = main.Indicated(colour, 1);
                const std::string wanted = Picture(FieldBytes(velden[j], codePage));
                for (std::size_t b = 0; b < wanted.size(); ++b) {
                    if (wanted[b] == 'X') {
                        EXPECT_EQ(shown[b], 'X') << "field " << velden[j].Naam << ", byte " << b;
                    }
                }
            }

            // A double-click selects it whole; the list click puts the caret at its start.
            Main::DoubleClick(field.start, 1, 0);
            EXPECT_EQ(main.selection, std::make_pair(field.End(), field.start));
            UpdateAt(lineStart);
            Main::FieldListClick(veld);
            EXPECT_EQ(main.Caret(), field.start);
        }
        // Ctrl+double-click: the name without its blanks, "Müller" whole.
        UpdateAt(lineStart + 2);
        Main::DoubleClick(lineStart + 3, 1, 2);
        EXPECT_EQ(main.selection, std::make_pair(lineStart + 9, lineStart + 2));
    }
}

TEST_F(Characters, SquigglesAndTheCaretsFindingLieOnTheFaultyFieldsCharacters) {
    const Veld& code = wide.Regels[1].Velden[3];
    for (const int codePage : {FakeEditor::utf8, 0}) {
        SCOPED_TRACE(codePage == 0 ? "ANSI: bytes" : "UTF-8: characters");
        OpenWide(codePage);
        Main::checksOn = true;
        const Span field = FieldBytes(code, codePage);
        UpdateAt(field.start);
        if (codePage == FakeEditor::utf8) {
            // "€1" is no number: one finding, under the sign and the digit only.
            EXPECT_EQ(main.Indicated(Main::SCE_INDIC_CHECK, 1), Picture(field));
            EXPECT_EQ(panel.bevinding, "Niet numeriek: \\xE2\\x82\\xAC1");
        } else {
            // As bytes the line is 22 long and every field after the names shifts.
            EXPECT_NE(main.Indicated(Main::SCE_INDIC_CHECK, 1), Picture(field));
        }
        Main::StopChecks();
        // A finding's click lands on its column's character.
        Main::FindingClick(1, code.Start);
        EXPECT_EQ(main.Caret(), field.start);
    }
}

}  // namespace
}  // namespace korvex::testing
