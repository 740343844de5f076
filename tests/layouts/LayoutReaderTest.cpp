// Reading layout files: a good one field by field, and a table of broken ones, each
// expected to fail with its fault at its line and to give no definition.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "layouts/LayoutReader.h"

namespace korvex {
namespace {

using K = LayoutFaultKind;

// Line numbers below refer to this file.
const std::vector<std::string> baseLines = {
    "# a test layout",                                                                   // 1
    "standaard  ZZ301",                                                                  // 2
    "versie     01",                                                                     // 3
    "subversie  00",                                                                     // 4
    "codes      901 902",                                                                // 5
    "",                                                                                  // 6
    "record 01 Voorlooprecord",                                                          // 7
    "       1     2       2  N     -         M          Kenmerk Record",                 // 8
    "       3     5       3  N     NNN       M          Code Externe-integratiebericht", // 9
    "       6     7       2  N     -         M          Versienummer Berichtstandaard",  // 10
    "       8     9       2  N     -         C          Subversienummer Berichtstandaard", // 11
    "      10    20      11  AN    -         S          Reserve",                        // 12
    "",                                                                                  // 13
    "record 04 Prestatierecord",                                                         // 14
    "       1     2       2  N     -         M          Kenmerk Record",                 // 15
    "       3    10       8  N     EEJJMMDD  M          Begindatum Prestatie",           // 16
    "      11    20      10  AN    -         S          Reserve",                        // 17
    "",                                                                                  // 18
    "record 99 Sluitrecord",                                                             // 19
    "       1     2       2  N     -         M          Kenmerk Record",                 // 20
    "       3    20      18  AN    -         S          Reserve",                        // 21
};

// How one base line is edited when building a test file.
enum class Edit { Replace, InsertBefore, Delete };

// One edit. line is the 1-based number of a line in the base file, and text is unused for Delete.
struct Change {
    Edit edit;
    int line;
    std::string text{};
};

// The base file with the changes made, each by the base's line numbers.
std::string Changed(const std::vector<std::string>& baseLines, std::vector<Change> changes,
                    std::string_view lineEnd = "\n") {
    std::vector<std::vector<std::string>> slots(baseLines.size() + 1);
    std::vector<bool> keep(baseLines.size(), true);
    for (const Change& c : changes) {
        const auto i = static_cast<std::size_t>(c.line - 1);
        if (c.edit == Edit::InsertBefore)
            slots[i].push_back(c.text);
        else if (c.edit == Edit::Delete)
            keep[i] = false;
        else {
            keep[i] = false;
            slots[i].push_back(c.text);
        }
    }
    std::string text;
    // Runs to size() inclusive so that lines inserted after the last base line are written too.
    // Every line, the last included, ends with lineEnd.
    for (std::size_t i = 0; i <= baseLines.size(); ++i) {
        for (const std::string& inserted : slots[i])
            text.append(inserted).append(lineEnd);
        if (i < baseLines.size() && keep[i])
            text.append(baseLines[i]).append(lineEnd);
    }
    return text;
}

// Edits the shorter base file, whose records carry no kolommen columns.
std::string Changed(std::vector<Change> changes, std::string_view lineEnd = "\n") {
    return Changed(baseLines, std::move(changes), lineEnd);
}

// A file with every column and line of what the sheets say; line numbers below refer to it.
const std::vector<std::string> fullLines = {
    "standaard  ZZ301",                                                             // 1
    "versie     01",                                                                // 2
    "subversie  00",                                                                // 3
    "codes      901",                                                               // 4
    "kolommen   start eind lengte type patroon verplicht nummer sleutel codelijst naam",  // 5
    "",                                                                             // 6
    "record 01 Voorlooprecord",                                                     // 7
    "ouder      -",                                                                 // 8
    "voorkomen  1 1",                                                               // 9
    " 1  2  2 N  -   M 0101 T -           Kenmerk Record",                          // 10
    " 3  5  3 N  NNN M 0102 - COD002-VEKT Code Externe-integratiebericht",          // 11
    "        waarden        901",                                                   // 12
    "        codelijstnaam  Identificatie ei/edi bericht",                          // 13
    " 6  7  2 N  -   M 0103 - -           Versienummer Berichtstandaard",           // 14
    " 8  9  2 N  -   C 0104 - -           Subversienummer Berichtstandaard",        // 15
    "10 20 11 AN -   S 0105 - -           Reserve",                                 // 16
    "",                                                                             // 17
    "record 02 Verzekerdenrecord",                                                  // 18
    "ouder      -",                                                                 // 19
    "voorkomen  1 *",                                                               // 20
    " 1  2  2 N  -   M 0201 T -           Kenmerk Record",                          // 21
    " 3 20 18 N  -   M 0202 L -           Burgerservicenummer",                     // 22
    "        conditie       Vullen als bekend.",                                    // 23
    "        toelichting    Het nummer van de verzekerde.",                         // 24
    "        toelichting",                                                          // 25
    "        toelichting    Zie ook   0203. ",                                      // 26
    "",                                                                             // 27
    "record 04 Prestatierecord",                                                    // 28
    "ouder      02",                                                                // 29
    "voorkomen  0 *",                                                               // 30
    " 1  2  2 N  -   M 0401 T -           Kenmerk Record",                          // 31
    " 3 20 18 AN -   S -    - -           Reserve",                                 // 32
    "",                                                                             // 33
    "record 98 Commentaarrecord",                                                   // 34
    "ouder      *",                                                                 // 35
    "voorkomen  0 99",                                                              // 36
    " 1  2  2 N  -   M 9801 T -           Kenmerk Record",                          // 37
    " 3 20 18 AN -   M 9802 - -           Regel Commentaar",                        // 38
    "",                                                                             // 39
    "record 99 Sluitrecord",                                                        // 40
    " 1  2  2 N  -   M 9901 T -           Kenmerk Record",                          // 41
    " 3 20 18 AN -   S 9902 - -           Reserve",                                 // 42
};

TEST(LayoutReader, ReadsAGoodFileIntoTheModel) {
    // A byte-order mark, CR LF line ends, tabs, a quoted name, a `bron` for the file and a
    // record, an empty code, and the records out of order: all allowed.
    std::string text = "\xEF\xBB\xBF" + Changed({
        {Edit::Replace, 5, "codes\t901 \"\" 902"},
        {Edit::InsertBefore, 6, "bron       Vektis' sheet, hand-corrected"},
        {Edit::Replace, 11, "8\t9\t2\t-\t-\t-\t\"Subversienummer \""},
        {Edit::Delete, 14}, {Edit::Delete, 15}, {Edit::Delete, 16}, {Edit::Delete, 17},
        {Edit::InsertBefore, 7, "record 04 Prestatierecord"},
        {Edit::InsertBefore, 7, "bron   sheet 2, row 4"},
        {Edit::InsertBefore, 7, "  1 2 2 N - M Kenmerk Record"},
        {Edit::InsertBefore, 7, "  3 10 8 N EEJJMMDD M  Begindatum Prestatie  "},
        {Edit::InsertBefore, 7, "  11 20 10 AN - S Reserve"},
    }, "\r\n");
    // In the file, record 04 comes before record 01. The model still lists the records as 01, 04,
    // 99, and RegelBronnen follows that order.
    const LayoutReadResult read = ReadLayout(text, "zz301.layout");
    // gtest builds the streamed message only when the assertion fails, so front() is not taken
    // from an empty vector on success.
    ASSERT_TRUE(read.faults.empty()) << Describe(read.faults.front(), Language::English);
    ASSERT_NE(read.bericht, nullptr);
    const LayoutBericht& b = *read.bericht;
    EXPECT_EQ(b.Bestand(), "zz301.layout");
    EXPECT_EQ(b.Klasse(), "ZZ301V0100");
    // The empty quoted code is kept as an empty string between the two real codes.
    EXPECT_EQ(b.Codes, (std::vector<std::string_view>{"901", "", "902"}));
    EXPECT_EQ(b.Bron, "Vektis' sheet, hand-corrected");

    ASSERT_EQ(b.Regels.size(), 3u);
    EXPECT_EQ(b.Regels[0].Kenmerk, "01");
    EXPECT_EQ(b.Regels[1].Kenmerk, "04");
    EXPECT_EQ(b.Regels[1].Naam, "Prestatierecord");
    EXPECT_EQ(b.RegelBronnen, (std::vector<std::string_view>{"", "sheet 2, row 4", ""}));
    EXPECT_EQ(b.Regels[2].Naam, "Sluitrecord");

    const Veld& code = b.Regels[0].Velden[1];
    EXPECT_EQ(code.Naam, "Code Externe-integratiebericht");
    // Start is zero-based while Eind is not: "3 5 3" becomes Start 2, Eind 5, a span of 3
    // characters.
    EXPECT_EQ(code.Start, 2);
    EXPECT_EQ(code.Eind, 5);
    EXPECT_EQ(code.Lengte, 3);
    EXPECT_EQ(code.Patroon, "NNN");
    EXPECT_EQ(code.Verplicht, "M");
    EXPECT_EQ(code.Type, "N");
    const Veld& sub = b.Regels[0].Velden[3];
    // A quoted name keeps its trailing space. The "-" in type, patroon and verplicht reads as an
    // empty string.
    EXPECT_EQ(sub.Naam, "Subversienummer ");
    EXPECT_EQ(sub.Patroon, "");
    EXPECT_EQ(sub.Verplicht, "");
    EXPECT_EQ(sub.Type, "");
    const Veld& begin = b.Regels[1].Velden[1];
    // The unquoted name "Begindatum Prestatie  " loses its trailing spaces. With no kolommen line,
    // the optional columns such as Nummer are empty.
    EXPECT_EQ(begin.Naam, "Begindatum Prestatie");
    EXPECT_EQ(begin.Start, 2);
    EXPECT_EQ(begin.Eind, 10);
    EXPECT_EQ(begin.Nummer, "");
    EXPECT_EQ(begin.Toelichting, "");
    EXPECT_EQ(b.Regels[2].Velden.back().Eind, 20);
    // Record 04 has neither ouder nor voorkomen, so it is not structured.
    EXPECT_FALSE(b.Regels[1].Structuur);
}

TEST(LayoutReader, ReadsWhatTheSheetsSayOfFieldsAndRecords) {
    const LayoutReadResult read = ReadLayout(Changed(fullLines, {}), "full.layout");
    ASSERT_TRUE(read.faults.empty()) << Describe(read.faults.front(), Language::English);
    const LayoutBericht& b = *read.bericht;

    const Veld& code = b.Regels[0].Velden[1];
    EXPECT_EQ(code.Naam, "Code Externe-integratiebericht");
    EXPECT_EQ(code.Nummer, "0102");
    EXPECT_EQ(code.Sleutel, "");
    EXPECT_EQ(code.Codelijst, "COD002-VEKT");
    EXPECT_EQ(code.Waarden, "901");
    EXPECT_EQ(code.CodelijstNaam, "Identificatie ei/edi bericht");
    EXPECT_EQ(code.Conditie, "");
    EXPECT_EQ(b.Regels[0].Velden[0].Sleutel, "T");
    const Veld& bsn = b.Regels[1].Velden[1];
    EXPECT_EQ(bsn.Sleutel, "L");
    EXPECT_EQ(bsn.Conditie, "Vullen als bekend.");
    EXPECT_EQ(bsn.Toelichting, "Het nummer van de verzekerde.\n\nZie ook   0203.");
    EXPECT_EQ(b.Regels[2].Velden[1].Nummer, "");

    // Expected place of each record: ouder "-" reads as empty, "*" is kept, and a "*" maximum
    // reads as Onbegrensd. Record 99 has neither line, so it is unstructured with 0 to Onbegrensd.
    const struct {
        std::string_view kenmerk;
        bool structuur;
        std::string_view ouder;
        std::int32_t min, max;
    } records[] = {{"01", true, "", 1, 1},  {"02", true, "", 1, Onbegrensd},
                   {"04", true, "02", 0, Onbegrensd}, {"98", true, "*", 0, 99},
                   {"99", false, "", 0, Onbegrensd}};
    ASSERT_EQ(b.Regels.size(), std::size(records));
    for (std::size_t i = 0; i < std::size(records); ++i) {
        const Regel& regel = b.Regels[i];
        SCOPED_TRACE(regel.Kenmerk);
        EXPECT_EQ(regel.Kenmerk, records[i].kenmerk);
        EXPECT_EQ(regel.Structuur, records[i].structuur);
        EXPECT_EQ(regel.Ouder, records[i].ouder);
        EXPECT_EQ(regel.MinAantal, records[i].min);
        EXPECT_EQ(regel.MaxAantal, records[i].max);
    }

    // Only some of the optional columns, in another order.
    const LayoutReadResult some = ReadLayout(
        "standaard ZZ301\nversie 01\nsubversie 00\ncodes 901\n"
        "kolommen start eind lengte type patroon verplicht codelijst nummer naam\n"
        "record 01 Voorlooprecord\n"
        "1 2 2 N - M - 0101 Kenmerk Record\n3 5 3 N - M COD002-VEKT 0102 Code\n"
        "6 7 2 N - M - 0103 Versie\n8 9 2 N - M - 0104 Subversie\n",
        "some.layout");
    // Columns are taken in the order the kolommen line names them, here codelijst before nummer
    // and without sleutel. A file holding only record 01 reads with no faults.
    ASSERT_TRUE(some.faults.empty()) << Describe(some.faults.front(), Language::English);
    const Veld& someCode = some.bericht->Regels[0].Velden[1];
    EXPECT_EQ(someCode.Codelijst, "COD002-VEKT");
    EXPECT_EQ(someCode.Nummer, "0102");
    EXPECT_EQ(someCode.Naam, "Code");
}

// Each case edits fullLines and must give no definition, with its first fault of the expected kind
// and at the expected line of the edited file. A line inserted before line n sits at line n
// itself.
TEST(LayoutReader, RefusesEachBrokenRuleOfTheSheetsPartsAtItsLine) {
    const struct {
        std::string_view what;
        std::vector<Change> changes;
        K kind;
        int line;
    } cases[] = {
        // The `kolommen` line.
        {"unknown column", {{Edit::Replace, 5, "kolommen start eind lengte type patroon verplicht nummber naam"}}, K::BadKolommen, 5},
        {"column twice", {{Edit::Replace, 5, "kolommen start eind lengte type patroon verplicht nummer nummer naam"}}, K::BadKolommen, 5},
        {"naam not last", {{Edit::Replace, 5, "kolommen start eind lengte type patroon verplicht naam nummer"}}, K::BadKolommen, 5},
        {"no naam", {{Edit::Replace, 5, "kolommen start eind lengte type patroon verplicht nummer"}}, K::BadKolommen, 5},
        {"fixed columns out of order", {{Edit::Replace, 5, "kolommen eind start lengte type patroon verplicht naam"}}, K::BadKolommen, 5},
        {"kolommen twice", {{Edit::InsertBefore, 6, "kolommen start eind lengte type patroon verplicht naam"}}, K::RepeatedKeyword, 6},
        {"kolommen in a record", {{Edit::InsertBefore, 17, "kolommen start eind lengte type patroon verplicht naam"}}, K::MisplacedKeyword, 17},
        // The new columns.
        {"a column short", {{Edit::Replace, 14, "6 7 2 N - M 0103 -"}}, K::MissingColumns, 14},
        {"element number of three digits", {{Edit::Replace, 14, "6 7 2 N - M 103 - - Versienummer"}}, K::BadNummer, 14},
        {"element number of another record", {{Edit::Replace, 14, "6 7 2 N - M 0203 - - Versienummer"}}, K::ForeignNummer, 14},
        {"element number twice", {{Edit::Replace, 14, "6 7 2 N - M 0102 - - Versienummer"}}, K::RepeatedNummer, 14},
        {"unknown key", {{Edit::Replace, 14, "6 7 2 N - M 0103 X - Versienummer"}}, K::BadSleutel, 14},
        {"small-letter key", {{Edit::Replace, 14, "6 7 2 N - M 0103 l - Versienummer"}}, K::BadSleutel, 14},
        // Texts.
        {"text before the record's first field", {{Edit::InsertBefore, 10, "waarden 01"}}, K::TextOutsideField, 10},
        {"text in the head", {{Edit::InsertBefore, 6, "toelichting x"}}, K::TextOutsideField, 6},
        // A record's place.
        {"ouder in the head", {{Edit::InsertBefore, 6, "ouder -"}}, K::MisplacedKeyword, 6},
        {"ouder after fields", {{Edit::InsertBefore, 32, "ouder 02"}}, K::MisplacedKeyword, 32},
        {"ouder twice", {{Edit::InsertBefore, 30, "ouder 01"}}, K::RepeatedKeyword, 30},
        {"ouder not a kind", {{Edit::Replace, 29, "ouder 2"}}, K::BadOuder, 29},
        {"ouder of two kinds", {{Edit::Replace, 29, "ouder 02 01"}}, K::ExtraValue, 29},
        {"ouder not in the file", {{Edit::Replace, 29, "ouder 03"}}, K::UnknownOuder, 29},
        {"ouder itself", {{Edit::Replace, 29, "ouder 04"}}, K::OuderCycle, 29},
        {"two records under each other", {{Edit::Replace, 19, "ouder 04"}}, K::OuderCycle, 19},
        {"voorkomen without ouder", {{Edit::Delete, 29}}, K::HalfStructure, 28},
        {"ouder without voorkomen", {{Edit::Delete, 30}}, K::HalfStructure, 28},
        {"voorkomen of one number", {{Edit::Replace, 30, "voorkomen 0"}}, K::MissingValue, 30},
        {"voorkomen of three", {{Edit::Replace, 30, "voorkomen 0 1 2"}}, K::ExtraValue, 30},
        {"least more than most", {{Edit::Replace, 30, "voorkomen 2 1"}}, K::AantalOrder, 30},
        {"most zero", {{Edit::Replace, 30, "voorkomen 0 0"}}, K::BadAantal, 30},
        {"least any", {{Edit::Replace, 30, "voorkomen * *"}}, K::BadAantal, 30},
        {"least of ten digits", {{Edit::Replace, 30, "voorkomen 1000000000 *"}}, K::BadAantal, 30},
    };
    // SCOPED_TRACE puts the case's description on any failure inside this iteration.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Expected line numbers are in the edited file. In "two records under each other", records
        // 02 and 04 each name the other as ouder, and the cycle is reported at 02's ouder line,
        // 19, the earlier one. A record with only one of ouder and voorkomen is reported at its
        // record line, 28.
        const LayoutReadResult read = ReadLayout(Changed(fullLines, c.changes), "case.layout");
        EXPECT_EQ(read.bericht, nullptr);
        ASSERT_FALSE(read.faults.empty());
        const LayoutFault& first = read.faults.front();
        EXPECT_EQ(first.kind, c.kind) << Describe(first, Language::English);
        EXPECT_EQ(first.line, c.line) << Describe(first, Language::English);
    }

    const LayoutReadResult shortLine =
        ReadLayout(Changed(fullLines, {{Edit::Replace, 14, "6 7 2 N - M 0103 -"}}), "s.layout");
    ASSERT_EQ(shortLine.faults.size(), 1u);
    EXPECT_EQ(Describe(shortLine.faults[0], Language::English),
              "line 14: a field line has 10 columns (start eind lengte type patroon verplicht "
              "nummer sleutel codelijst naam); this one has 8");
    const LayoutReadResult foreign =
        ReadLayout(Changed(fullLines, {{Edit::Replace, 14, "6 7 2 N - M 0203 - - Versienummer"}}), "f.layout");
    ASSERT_EQ(foreign.faults.size(), 1u);
    EXPECT_EQ(Describe(foreign.faults[0], Language::English),
              "line 14: nummer 0203 does not belong to record 01 (its first two digits are the record kind)");
    // The same fault described in Dutch, so both languages are checked for this kind.
    EXPECT_EQ(Describe(foreign.faults[0], Language::Dutch),
              "regel 14: nummer 0203 hoort niet bij record 01 (de eerste twee cijfers zijn het recordkenmerk)");
}

TEST(LayoutReader, RefusesEachBrokenRuleAtItsLine) {
    // 5000 characters, used for the LineTooLong case below.
    const std::string longLine(5000, 'x');
    // The NUL is added as a char, since inside a string literal passed as const char* it would end
    // the string.
    const std::string withNul = std::string("       3    10       8  N     -         M          Begin") +
                                '\0' + "datum";
    const struct {
        std::string_view what;
        std::vector<Change> changes;
        K kind;
        int line;
    } cases[] = {
        // Head keywords and their values.
        {"unknown keyword", {{Edit::Replace, 6, "stanndaard ZZ301"}}, K::UnknownKeyword, 6},
        {"keyword in capitals", {{Edit::Replace, 2, "Standaard ZZ301"}}, K::UnknownKeyword, 2},
        {"repeated keyword", {{Edit::Replace, 6, "versie 02"}}, K::RepeatedKeyword, 6},
        {"missing keyword", {{Edit::Delete, 3}}, K::MissingKeyword, 6},
        {"head keyword in a record", {{Edit::InsertBefore, 13, "standaard ZZ302"}}, K::MisplacedKeyword, 13},
        {"missing value", {{Edit::Replace, 3, "versie"}}, K::MissingValue, 3},
        {"no codes", {{Edit::Replace, 5, "codes"}}, K::MissingValue, 5},
        {"two versions", {{Edit::Replace, 3, "versie 01 02"}}, K::ExtraValue, 3},
        {"short standard", {{Edit::Replace, 2, "standaard ZZ30"}}, K::BadStandaard, 2},
        {"four letters", {{Edit::Replace, 2, "standaard ABCD301"}}, K::BadStandaard, 2},
        {"small letters", {{Edit::Replace, 2, "standaard zz301"}}, K::BadStandaard, 2},
        {"one-digit version", {{Edit::Replace, 3, "versie 1"}}, K::BadVersie, 3},
        {"subversion not digits", {{Edit::Replace, 4, "subversie 0a"}}, K::BadVersie, 4},
        {"two-digit code", {{Edit::Replace, 5, "codes 901 12"}}, K::BadCode, 5},
        {"quoted code", {{Edit::Replace, 5, "codes \"901\""}}, K::BadCode, 5},
        // Records.
        {"field before any record", {{Edit::InsertBefore, 6, "1 2 2 N - M Kenmerk Record"}}, K::FieldOutsideRecord, 6},
        {"record without kind", {{Edit::Replace, 14, "record"}}, K::MissingValue, 14},
        {"one-digit kind", {{Edit::Replace, 14, "record 4 Prestatierecord"}}, K::BadKenmerk, 14},
        {"repeated kind", {{Edit::Replace, 14, "record 01 Nogmaals"}}, K::RepeatedKenmerk, 14},
        {"record without name", {{Edit::Replace, 14, "record 04"}}, K::EmptyName, 14},
        {"record with an empty quoted name", {{Edit::Replace, 14, "record 04 \"  \""}}, K::EmptyName, 14},
        {"record without fields", {{Edit::Delete, 15}, {Edit::Delete, 16}, {Edit::Delete, 17}}, K::EmptyRecord, 14},
        {"bron after fields", {{Edit::InsertBefore, 16, "bron sheet"}}, K::MisplacedKeyword, 16},
        {"two bron lines", {{Edit::InsertBefore, 15, "bron a"}, {Edit::InsertBefore, 15, "bron b"}}, K::RepeatedKeyword, 16},
        {"no header record", {{Edit::Replace, 7, "record 02 Verzekerdenrecord"}}, K::NoHeaderRecord, 0},
        // Field lines.
        {"field without name", {{Edit::Replace, 16, "3 10 8 N EEJJMMDD M"}}, K::EmptyName, 16},
        {"field with too few columns", {{Edit::Replace, 16, "3 10 8 N"}}, K::MissingColumns, 16},
        {"start not a number", {{Edit::Replace, 16, "3x 10 8 N - M Begindatum"}}, K::BadNumber, 16},
        {"lengte zero", {{Edit::Replace, 16, "3 10 0 N - M Begindatum"}}, K::NumberOutOfRange, 16},
        {"eind past the limit", {{Edit::Replace, 21, "3 100001 99999 AN - S Reserve"}}, K::NumberOutOfRange, 21},
        {"number that overflows", {{Edit::Replace, 16, "3 99999999999999999999 8 N - M B"}}, K::NumberOutOfRange, 16},
        {"unknown type", {{Edit::Replace, 16, "3 10 8 A - M Begindatum"}}, K::BadType, 16},
        {"two letters for verplicht", {{Edit::Replace, 16, "3 10 8 N - MC Begindatum"}}, K::BadVerplicht, 16},
        {"small letter for verplicht", {{Edit::Replace, 16, "3 10 8 N - m Begindatum"}}, K::BadVerplicht, 16},
        // Positions.
        {"gap", {{Edit::Replace, 16, "4 10 7 N - M Begindatum"}}, K::StartGap, 16},
        {"overlap", {{Edit::Replace, 17, "10 20 11 AN - S Reserve"}}, K::StartGap, 17},
        {"first field not at 1", {{Edit::Replace, 15, "2 3 2 N - M Kenmerk Record"}}, K::StartGap, 15},
        {"eind not start + lengte - 1", {{Edit::Replace, 16, "3 11 8 N - M Begindatum"}}, K::EindMismatch, 16},
        {"record kind 3 wide", {{Edit::Replace, 15, "1 3 3 N - M Kenmerk Record"}}, K::KindFieldWidth, 15},
        {"header code 4 wide", {{Edit::Replace, 9, "3 6 4 N NNN M Code"}}, K::HeaderField, 9},
        {"header too short", {{Edit::Delete, 10}, {Edit::Delete, 11}, {Edit::Delete, 12}}, K::HeaderTooFewFields, 7},
        // Bytes.
        {"line too long", {{Edit::Replace, 16, longLine}}, K::LineTooLong, 16},
        {"NUL byte", {{Edit::Replace, 16, withNul}}, K::NulByte, 16},
        {"control character", {{Edit::Replace, 16, "3 10 8 N - M Begin\x01" "datum"}}, K::ControlCharacter, 16},
        {"lone carriage return", {{Edit::Replace, 16, "3 10 8 N - M Begin\rdatum"}}, K::ControlCharacter, 16},
        {"truncated sequence", {{Edit::Replace, 16, "3 10 8 N - M Begin\xC3(datum"}}, K::InvalidUtf8, 16},
        {"overlong form", {{Edit::Replace, 16, "3 10 8 N - M Begin\xC0\xAF"}}, K::InvalidUtf8, 16},
        {"surrogate", {{Edit::Replace, 16, "3 10 8 N - M Begin\xED\xA0\x80"}}, K::InvalidUtf8, 16},
        {"Latin-1 text", {{Edit::Replace, 1, "# Cli\xEBntrecord"}}, K::InvalidUtf8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LayoutReadResult read = ReadLayout(Changed(c.changes), "case.layout");
        EXPECT_EQ(read.bericht, nullptr);
        ASSERT_FALSE(read.faults.empty());
        const LayoutFault& first = read.faults.front();
        EXPECT_EQ(first.kind, c.kind) << Describe(first, Language::English);
        EXPECT_EQ(first.line, c.line) << Describe(first, Language::English);
    }
}

TEST(LayoutReader, ListsEveryFaultOnce) {
    // Three faults on three lines: a bad versie, an unknown type and a field line with no name.
    // Each must be listed once, in line order.
    const LayoutReadResult read = ReadLayout(
        Changed({{Edit::Replace, 3, "versie 1"},
                 {Edit::Replace, 16, "3 10 8 X - M Begindatum"},
                 {Edit::Replace, 20, "1 2 2 N - M"}}),
        "three.layout");
    ASSERT_EQ(read.bericht, nullptr);
    ASSERT_EQ(read.faults.size(), 3u);
    EXPECT_EQ(Describe(read.faults[0], Language::English), "line 3: versie '1' is not two digits");
    EXPECT_EQ(Describe(read.faults[1], Language::English), "line 16: type 'X' is not N, AN or -");
    // The same list can be described in either language, fault by fault.
    EXPECT_EQ(Describe(read.faults[2], Language::Dutch), "regel 20: het veld heeft geen naam");
}

TEST(LayoutReader, SaysWhatIsWrongInBothLanguages) {
    const LayoutReadResult read =
        ReadLayout(Changed({{Edit::Replace, 16, "3 10 8 N - M Begindatum"},
                            {Edit::Replace, 17, "12 20 9 AN - S Reserve"}}),
                   "gap.layout");
    ASSERT_EQ(read.faults.size(), 1u);
    EXPECT_EQ(Describe(read.faults[0], Language::English),
              "line 17: field starts at 12, expected 11 (the previous field ends at 10)");
    EXPECT_EQ(Describe(read.faults[0], Language::Dutch),
              "regel 17: veld begint op 12, verwacht 11 (het vorige veld eindigt op 10)");

    // Every kind has a sentence of its own in either language.
    for (int k = 0; k <= static_cast<int>(K::HeaderField); ++k) {
        LayoutFault fault;
        fault.kind = static_cast<K>(k);
        fault.value = 2;
        EXPECT_NE(Message(fault, Language::English), "unknown fault") << k;
        EXPECT_NE(Message(fault, Language::Dutch), "onbekende fout") << k;
    }
}

TEST(LayoutReader, KeepsToItsLimits) {
    // Over the size limit: refused before anything else is looked at.
    const LayoutReadResult large = ReadLayout(std::string(LayoutMaxFileBytes + 1, '#'), "large.layout");
    ASSERT_EQ(large.faults.size(), 1u);
    EXPECT_EQ(large.faults[0].kind, K::FileTooLarge);
    EXPECT_EQ(large.faults[0].line, 0);

    // A file of nothing but faults: the first hundred, then a note that more follow.
    std::string junk;
    for (int i = 0; i < 1000; ++i)
        junk += "junk\n";
    // Each of the 1000 "junk" lines is an unknown keyword. The list keeps LayoutMaxFaults of them,
    // plus one TooManyFaults.
    const LayoutReadResult many = ReadLayout(junk, "junk.layout");
    ASSERT_EQ(many.faults.size(), LayoutMaxFaults + 1);
    EXPECT_EQ(many.faults.back().kind, K::TooManyFaults);

    // A thousand fields in a record are fine, one more is not.
    std::vector<Change> fields;
    for (std::size_t i = 0; i + 2 < LayoutMaxFields; ++i)
        fields.push_back({Edit::InsertBefore, 21,
                          std::to_string(3 + i) + " " + std::to_string(3 + i) + " 1 AN - S F"});
    const std::string last = std::to_string(LayoutMaxFields + 1);
    fields.push_back({Edit::Replace, 21, last + " " + last + " 1 AN - S F"});
    EXPECT_TRUE(ReadLayout(Changed(fields), "wide.layout").faults.empty());
    const std::string extra = std::to_string(LayoutMaxFields + 2);
    // This insert lands in the same slot after the replacing line, so it continues at
    // LayoutMaxFields + 2 and makes LayoutMaxFields + 1 fields.
    fields.push_back({Edit::InsertBefore, 21, extra + " " + extra + " 1 AN - S F"});
    const LayoutReadResult wide = ReadLayout(Changed(fields), "wide.layout");
    ASSERT_EQ(wide.faults.size(), 1u);
    EXPECT_EQ(wide.faults[0].kind, K::TooManyFields);
    EXPECT_EQ(wide.faults[0].line, 20 + static_cast<int>(LayoutMaxFields));

    // A hundred and one records: one kind repeats, and the limit is named.
    std::string records = Changed({});
    // Adds kinds 02 through 99, zero-padded below 10, to the file's 01, 04 and 99: 101 records in
    // all. Kinds 04 and 99 are given twice.
    for (int i = 0; i < 98; ++i)
        records += "record " + std::string(i < 8 ? "0" : "") + std::to_string(i + 2) +
                   " R\n1 2 2 N - M Kenmerk Record\n";
    const LayoutReadResult tall = ReadLayout(records, "tall.layout");
    EXPECT_EQ(tall.bericht, nullptr);
    EXPECT_TRUE(std::any_of(tall.faults.begin(), tall.faults.end(),
                            [](const LayoutFault& f) { return f.kind == K::TooManyRecords; }));
}

TEST(LayoutReader, ReportsAnEmptyFileAndAHeadWithoutRecords) {
    // An empty file lacks all four head keywords (standaard, versie, subversie, codes) and any
    // record, giving five faults in that order.
    const LayoutReadResult empty = ReadLayout("", "empty.layout");
    ASSERT_EQ(empty.bericht, nullptr);
    std::vector<K> kinds;
    for (const LayoutFault& f : empty.faults)
        kinds.push_back(f.kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::MissingKeyword, K::MissingKeyword, K::MissingKeyword,
                                     K::MissingKeyword, K::NoRecords}));

    // A complete head with no record gives NoRecords alone.
    const LayoutReadResult head = ReadLayout("standaard ZZ301\nversie 01\nsubversie 00\ncodes 901\n", "head.layout");
    ASSERT_EQ(head.faults.size(), 1u);
    EXPECT_EQ(head.faults[0].kind, K::NoRecords);
}

}  // namespace
}  // namespace korvex
