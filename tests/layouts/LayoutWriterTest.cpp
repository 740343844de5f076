// Writing definitions as layout files: every built-in one reads back as itself, and the
// written form is the aligned one that docs/LAYOUTS.md shows.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "catalogue/Berichtdefinities.h"
#include "layouts/LayoutReader.h"
#include "layouts/LayoutWriter.h"

namespace korvex {
namespace {

// Compares every member the writer and reader carry, from the message header down to each field,
// so a round trip that drops or changes any of them fails here with the record's kenmerk and the
// field's position in the trace.
void ExpectSameDefinition(const Bericht& read, const Bericht& original) {
    EXPECT_EQ(read.Standaard, original.Standaard);
    EXPECT_EQ(read.Versie, original.Versie);
    EXPECT_EQ(read.Subversie, original.Subversie);
    EXPECT_EQ(read.Codes, original.Codes);
    // ASSERT on the sizes returns from this helper before the loop would index past the end of the
    // shorter list; the calling test goes on.
    ASSERT_EQ(read.Regels.size(), original.Regels.size());
    for (std::size_t r = 0; r < original.Regels.size(); ++r) {
        const Regel& a = read.Regels[r];
        const Regel& b = original.Regels[r];
        SCOPED_TRACE("record " + std::string(b.Kenmerk));
        EXPECT_EQ(a.Kenmerk, b.Kenmerk);
        EXPECT_EQ(a.Naam, b.Naam);
        EXPECT_EQ(a.Structuur, b.Structuur);
        EXPECT_EQ(a.Ouder, b.Ouder);
        EXPECT_EQ(a.MinAantal, b.MinAantal);
        EXPECT_EQ(a.MaxAantal, b.MaxAantal);
        ASSERT_EQ(a.Velden.size(), b.Velden.size());
        for (std::size_t f = 0; f < b.Velden.size(); ++f) {
            const Veld& x = a.Velden[f];
            const Veld& y = b.Velden[f];
            // f + 1 numbers the fields from one in the failure trace, so the first field of a
            // record shows as "field 1".
            SCOPED_TRACE("field " + std::to_string(f + 1) + " " + std::string(y.Naam));
            EXPECT_EQ(x.Naam, y.Naam);
            EXPECT_EQ(x.Start, y.Start);
            EXPECT_EQ(x.Lengte, y.Lengte);
            EXPECT_EQ(x.Eind, y.Eind);
            EXPECT_EQ(x.Patroon, y.Patroon);
            EXPECT_EQ(x.Verplicht, y.Verplicht);
            EXPECT_EQ(x.Type, y.Type);
            EXPECT_EQ(x.Nummer, y.Nummer);
            EXPECT_EQ(x.Sleutel, y.Sleutel);
            EXPECT_EQ(x.Codelijst, y.Codelijst);
            EXPECT_EQ(x.CodelijstNaam, y.CodelijstNaam);
            EXPECT_EQ(x.Waarden, y.Waarden);
            EXPECT_EQ(x.Conditie, y.Conditie);
            EXPECT_EQ(x.Toelichting, y.Toelichting);
        }
    }
}

TEST(LayoutWriter, EveryBuiltInDefinitionReadsBackAsItself) {
    const auto standaarden = Berichtdefinities::Standaarden();
    // The count is pinned, so adding or dropping a built-in definition also shows up here and not
    // only in the catalogue's own tests.
    ASSERT_EQ(standaarden.size(), 103u);
    for (const Bericht* bericht : standaarden) {
        SCOPED_TRACE(bericht->Klasse());
        const std::string text = WriteLayout(*bericht);
        const LayoutReadResult read = ReadLayout(text, bericht->Klasse() + ".layout");
        // The streamed description is evaluated only when the assertion fails, that is when faults
        // is not empty, so front() is never called on an empty list.
        ASSERT_TRUE(read.faults.empty()) << Describe(read.faults.front(), Language::English);
        ExpectSameDefinition(*read.bericht, *bericht);
        // A second write of what was read must give the same bytes: writing is a fixed point after
        // one round trip.
        EXPECT_EQ(WriteLayout(*read.bericht), text) << "the written form is stable";
    }
}

// The example of docs/LAYOUTS.md, as the writer lays it out (the leading comment aside).
constexpr std::string_view documented =
    "standaard  AW319\n"
    "versie     01\n"
    "subversie  04\n"
    "codes      187 428 430\n"
    "\n"
    "record 01 Voorlooprecord\n"
    "#  start  eind  lengte  type  patroon   verplicht  naam\n"
    "       1     2       2  N     -         M          Kenmerk Record\n"
    "       3     5       3  N     NNN       M          Code Externe-integratiebericht\n"
    "       6     7       2  N     -         M          Versienummer Berichtstandaard\n"
    "       8     9       2  N     -         C          Subversienummer Berichtstandaard\n"
    "      10   310     301  AN    -         S          Reserve\n"
    "\n"
    "record 99 Sluitrecord\n"
    "       1     2       2  N     -         M          Kenmerk Record\n"
    "       3   310     308  AN    -         S          Reserve\n";

TEST(LayoutWriter, WritesTheDocumentedFormAndItsSources) {
    // The documented example has no pattern as wide as EEJJMMDD; one field gets one here.
    std::string text(documented);
    // The searched text is 17 characters (5 blanks, "-", 9 blanks, "C", a blank) and so is its
    // replacement (5 blanks, the 8-letter pattern, 2 blanks, "C", a blank), so the columns stay
    // aligned; the first match is the subversion line, the only C field.
    text.replace(text.find("     -         C "), 17, "     EEJJMMDD  C ");
    const LayoutReadResult read = ReadLayout(text, "aw319.layout");
    ASSERT_TRUE(read.faults.empty()) << Describe(read.faults.front(), Language::English);
    // The writer must reproduce the aligned text byte for byte, pattern column included.
    EXPECT_EQ(WriteLayout(*read.bericht), text);

    std::string withSources = text;
    // 22 is the length of "record 99 Sluitrecord\n", so the record's source line goes right after
    // its header line, before its fields.
    withSources.insert(withSources.find("record 99 Sluitrecord\n") + 22, "bron       sheet GIS028\n");
    // One past the first of the two newlines puts the message's source line after the codes line
    // and before the blank line that opens record 01.
    withSources.insert(withSources.find("\n\nrecord 01") + 1, "bron       AW319v1.4_BERu7.xlsx\n");
    const LayoutReadResult sourced = ReadLayout(withSources, "aw319.layout");
    ASSERT_TRUE(sourced.faults.empty()) << Describe(sourced.faults.front(), Language::English);
    // Only the message-level source is read out directly; the record-level one is checked by the
    // byte comparison that follows.
    EXPECT_EQ(sourced.bericht->Bron, "AW319v1.4_BERu7.xlsx");
    EXPECT_EQ(WriteLayout(*sourced.bericht), withSources);
}

// Texts a sheet may give that the file cannot hold as they are: quoted where a blank
// or quotes stand at the ends, blanked where they hold control characters; and a name
// so long that its line, padded, would be too long to read back.
TEST(LayoutWriter, WritesAwkwardNamesSoThatTheyReadBack) {
    // 30 bytes short of the limit, the name fits on a line by itself but not once it is padded
    // into the aligned columns.
    const std::string longName(LayoutMaxLineBytes - 30, 'x');
    const std::string_view awkward[] = {" leading", "trailing\t", "\"quoted\"", "\"", "\"half",
                                        "in \"the\" middle", "# not a comment", "Cli\xC3\xAB" "nt",
                                        longName};
    LayoutBericht bericht("awkward");
    bericht.Standaard = "ZZ301";
    bericht.Versie = "01";
    bericht.Subversie = "00";
    bericht.Codes = {"901", ""};
    // Blanks at both ends of the record name must survive as well; checked after reading.
    Regel header{"01", " Voorlooprecord ", {}};
    // Four header fields laid end to end from 0 with widths 2, 3, 2 and 2, leaving start at 9 for
    // the awkward ones.
    const std::int32_t widths[] = {2, 3, 2, 2};
    std::int32_t start = 0;
    for (std::int32_t width : widths) {
        header.Velden.push_back({"Kop", width, start, start + width, "", "M"});
        start += width;
    }
    // Each awkward name gets a one-position field after the four header fields, so the i-th lands
    // at index 4 + i when read back.
    for (std::string_view naam : awkward) {
        header.Velden.push_back({naam, 1, start, start + 1, "NNN,NN", "", "AN"});
        ++start;
    }
    // A line break cannot stay in a name; it comes back as a blank, so this field is checked on
    // its own and removed from both sides before the full comparison.
    header.Velden.push_back({"line\nbreak", 1, start, start + 1, "", ""});
    bericht.Regels.push_back(header);

    const LayoutReadResult read = ReadLayout(WriteLayout(bericht), "awkward.layout");
    ASSERT_TRUE(read.faults.empty()) << Describe(read.faults.front(), Language::English);
    const std::vector<Veld>& velden = read.bericht->Regels[0].Velden;
    EXPECT_EQ(read.bericht->Regels[0].Naam, " Voorlooprecord ");
    for (std::size_t i = 0; i < std::size(awkward); ++i)
        EXPECT_EQ(velden[4 + i].Naam, awkward[i]);
    EXPECT_EQ(velden.back().Naam, "line break");
    bericht.Regels[0].Velden.pop_back();
    read.bericht->Regels[0].Velden.pop_back();
    ExpectSameDefinition(*read.bericht, bericht);
}

// What the sheets say of fields and records: the optional columns only where a field
// fills them, texts of several lines (an empty one among them), the record's place.
TEST(LayoutWriter, WritesWhatTheSheetsSayAndReadsItBack) {
    LayoutBericht bericht("sheets");
    bericht.Standaard = "ZZ301";
    bericht.Versie = "01";
    bericht.Subversie = "00";
    bericht.Codes = {"901"};
    Regel header{"01", "Voorlooprecord", {}};
    header.Structuur = true;
    // Exactly one header record.
    header.MinAantal = header.MaxAantal = 1;
    const std::int32_t widths[] = {2, 3, 2, 2};
    const std::string_view nummers[] = {"0101", "0102", "0103", "0104"};
    std::int32_t start = 0;
    for (std::size_t i = 0; i < std::size(widths); ++i) {
        Veld veld{"Kop", widths[i], start, start + widths[i], "", "M", "N"};
        veld.Nummer = nummers[i];
        header.Velden.push_back(veld);
        start += widths[i];
    }
    header.Velden[0].Sleutel = "T";
    header.Velden[1].Waarden = "901|902";
    // The empty middle line must not be lost or end the text early.
    header.Velden[1].Toelichting = "Eerste regel.\n\nDerde regel, na een lege.";
    header.Velden[2].Conditie = "Altijd.";
    // The run of x is longer than any line the file holds, so the writer has to break the text,
    // and the only blanks are around it.
    const std::string longText = "woord " + std::string(LayoutMaxLineBytes, 'x') + " einde";
    header.Velden[3].Toelichting = longText;
    // A one-field record whose parent is "*" and whose counts are left as constructed; the written
    // form below shows them as "0 *".
    Regel comment{"98", "Commentaarrecord", {{"Kenmerk Record", 2, 0, 2, "", "M", "N"}}};
    comment.Structuur = true;
    comment.Ouder = "*";
    bericht.Regels = {header, comment};

    const std::string text = WriteLayout(bericht);
    // The column heading names nummer and sleutel because some field fills them; values,
    // explanations and conditions are written as indented lines under the field instead.
    EXPECT_NE(text.find("\nkolommen   start eind lengte type patroon verplicht nummer sleutel naam\n"),
              std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("\nouder      *\nvoorkomen  0 *\n"), std::string::npos);
    EXPECT_NE(text.find("          waarden        901|902\n"), std::string::npos);
    EXPECT_NE(text.find("          toelichting\n"), std::string::npos);
    const LayoutReadResult read = ReadLayout(text, "sheets.layout");
    ASSERT_TRUE(read.faults.empty()) << Describe(read.faults.front(), Language::English);
    // The line too long for the file comes back broken where the writer broke it.
    EXPECT_EQ(read.bericht->Regels[0].Velden[3].Toelichting.find('\n'), 5u);
    // The original takes the read-back text, break included, so the comparison checks everything
    // else.
    bericht.Regels[0].Velden[3].Toelichting = read.bericht->Regels[0].Velden[3].Toelichting;
    ExpectSameDefinition(*read.bericht, bericht);
    // Writing what was read reproduces the text, broken line included.
    EXPECT_EQ(WriteLayout(*read.bericht), text);
}

}  // namespace
}  // namespace korvex
