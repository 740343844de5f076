// From the tables of a sheet to a definition: casing, positions, the class, and every
// fault a sheet can have, on small tables built here.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "import/Names.h"
#include "import/SheetImport.h"
#include "layouts/LayoutWriter.h"

namespace korvex {
namespace {

// TitleCase is expected to capitalise only the first letter of each blank-separated word and lower
// the rest, so a hyphen, slash, apostrophe or parenthesis inside a word starts no new capital
// ("(bsn)", "Declaratie-/factuurperiode", "Bsn's"). Trailing blanks are kept. SentenceCase
// capitalises only the first character of the whole text, and only if it is a letter: "(E)125"
// therefore becomes "(e)125" with nothing raised.
TEST(ImportNames, CasesFieldNamesByWordAndRecordNamesAsASentence) {
    const struct {
        std::string_view sheet, title;
    } fields[] = {
        {"BURGERSERVICENUMMER (BSN) VERZEKERDE", "Burgerservicenummer (bsn) Verzekerde"},
        {"TARIEF PRESTATIE (INCL. BTW)", "Tarief Prestatie (incl. Btw)"},
        {"BEGINDATUM DECLARATIE-/FACTUURPERIODE", "Begindatum Declaratie-/factuurperiode"},
        {"AANTAL UNIEKE BSN'S", "Aantal Unieke Bsn's"},
        {"CLIËNTNUMMER INDICATIEORGAAN", "Cliëntnummer Indicatieorgaan"},
        {"ÉÉN  ÏNDEX", "Één  Ïndex"},  // a capital letter of Latin-1 begins a word; two blanks stay two
        {"UZOVI-NUMMER ", "Uzovi-nummer "},
        {"naam\xFF" "DEEL", "Naam\xFF" "deel"},  // a byte that is no UTF-8 stays
    };
    for (const auto& c : fields)
        EXPECT_EQ(TitleCase(c.sheet), c.title);
    EXPECT_EQ(SentenceCase("VOORLOOPRECORD"), "Voorlooprecord");
    EXPECT_EQ(SentenceCase("(E)125 FORMULIERRECORD "), "(e)125 formulierrecord ");
    EXPECT_EQ(SentenceCase("ÉÉN RECORD"), "Één record");
}

// A sheet of standard ZZ901 1.0 in Vektis' columns: a header record of 20 positions and
// one detail record. Each row: record name, record code, field, type, length, pattern,
// start, end, mandatory, example value.
using Rows = std::vector<std::vector<std::string>>;

// Record 01 fills positions 1–20 as 1–2, 3–5, 6–7, 8–9 and 10–20, and record 04 as 1–2, 3–10 and
// 11–20, so neither has a gap or overlap. The example values of rows 3 to 5 (901, 01, 00) supply
// the message code, version and subversion that the good layout expects.
Rows GoodRows() {
    return {
        {"Recordnaam", "Recordcode", "Naam gegevenselement", "Type", "Lengte", "Patroon", "Beginpositie",
         "Eindpositie", "Verplichting", "Voorbeeld vulling"},
        {"VOORLOOPRECORD", "01", "KENMERK RECORD", "N", "2", "", "1", "2", "M", ""},  // [1], row 2
        {"VOORLOOPRECORD", "01", "CODE EXTERNE-INTEGRATIEBERICHT", "N", "3", "NNN", "3", "5", "M", "901"},
        {"VOORLOOPRECORD", "01", "VERSIENUMMER BERICHTSTANDAARD", "N", "2", "", "6", "7", "M", "01"},
        {"VOORLOOPRECORD", "01", "SUBVERSIENUMMER BERICHTSTANDAARD", "N", "2", "", "8", "9", "C", "00"},
        {"VOORLOOPRECORD", "01", "RESERVE", "AN", "11", "", "10", "20", "S", ""},             // [5], row 6
        {"DETAILRECORD", "04", "KENMERK RECORD", "N", "2", "", "1", "2", "M", ""},            // [6], row 7
        {"DETAILRECORD", "04", "DATUM PRESTATIE", "N", "8", "EEJJMMDD", "3", "10", "M", ""},  // [7], row 8
        {"DETAILRECORD", "04", "RESERVE", "AN", "10", "", "11", "20", "S", ""},               // [8], row 9
    };
}

// Column indexes into every row of GoodRows (Lengte, Beginpositie, Eindpositie), used to edit or
// erase those cells by position.
constexpr std::size_t lengte = 4, start = 6, eind = 7;

// The rows become one unnamed table, numbered from 1 as a sheet numbers them, so Rows index i is
// reported as "row i+1" in faults and `bron` lines.
SheetFile Export(const Rows& rows) {
    SheetFile file;
    // emplace_back returns a reference to the new table, which the loop then fills; the file is
    // returned by value, so the reference does not outlive it.
    SheetTable& table = file.tables.emplace_back();
    for (std::size_t i = 0; i < rows.size(); ++i)
        table.rows.push_back({static_cast<std::int32_t>(i + 1), rows[i]});
    return file;
}

// The default name has the export form that the class test reads standard, version and codes from;
// tests that need the sheet's own values to win pass another name.
ImportResult Import(const Rows& rows, std::string_view fileName = "ZZ901v1.0_export_901_01.txt") {
    return ImportTables(Export(rows), fileName);
}

TEST(ImportTables, MakesTheDefinitionOfAGoodSheet) {
    const ImportResult result = Import(GoodRows());
    // gtest builds the streamed message only when the assertion fails, so front() is read only
    // when faults is not empty.
    ASSERT_TRUE(result.faults.empty()) << Describe(result.faults.front());
    // The layout's version 01, subversion 00 and code 901 come from the example values of rows 3
    // to 5. Each `bron` names the sheet rows of its record, names are title-cased and record names
    // sentence-cased, an empty pattern is written "-", and the column heading appears only above
    // the first record.
    EXPECT_EQ(WriteLayout(*result.bericht),
              "standaard  ZZ901\n"
              "versie     01\n"
              "subversie  00\n"
              "codes      901\n"
              "bron       ZZ901v1.0_export_901_01.txt\n"
              "\n"
              "record 01 Voorlooprecord\n"
              "bron       ZZ901v1.0_export_901_01.txt, rows 2 to 6\n"
              "#  start  eind  lengte  type  patroon   verplicht  naam\n"
              "       1     2       2  N     -         M          Kenmerk Record\n"
              "       3     5       3  N     NNN       M          Code Externe-integratiebericht\n"
              "       6     7       2  N     -         M          Versienummer Berichtstandaard\n"
              "       8     9       2  N     -         C          Subversienummer Berichtstandaard\n"
              "      10    20      11  AN    -         S          Reserve\n"
              "\n"
              "record 04 Detailrecord\n"
              "bron       ZZ901v1.0_export_901_01.txt, rows 7 to 9\n"
              "       1     2       2  N     -         M          Kenmerk Record\n"
              "       3    10       8  N     EEJJMMDD  M          Datum Prestatie\n"
              "      11    20      10  AN    -         S          Reserve\n");
}

// The layout of the full sheet is the reference that each reduced sheet must reproduce exactly.
TEST(ImportTables, DerivesStartOrEndFromTheOtherAndTheLength) {
    const ImportResult full = Import(GoodRows());
    ASSERT_TRUE(full.bericht);
    const std::string expected = WriteLayout(*full.bericht);
    // Each pass drops one position column, so the importer must derive it from the other and the
    // length. For example, without Beginpositie, Datum Prestatie's end 10 and length 8 must give
    // start 3 (10 − 8 + 1).
    for (const std::size_t dropped : {start, eind}) {
        SCOPED_TRACE(dropped == start ? "no Beginpositie column" : "no Eindpositie column");
        Rows rows = GoodRows();
        for (auto& row : rows)
            row.erase(row.begin() + static_cast<std::ptrdiff_t>(dropped));
        const ImportResult result = Import(rows);
        ASSERT_TRUE(result.bericht) << Describe(result.faults.front());
        EXPECT_EQ(WriteLayout(*result.bericht), expected);
    }
    // Numbers as some programs store them, a record code as a number.
    Rows rows = GoodRows();
    // Rows 7 to 9 are record 04's. A code stored as the number 4 must read back as "04" and a
    // length of "8.0" as 8, or the layout would differ from the reference.
    rows[6][1] = rows[7][1] = rows[8][1] = "4";
    rows[7][lengte] = "8.0";
    const ImportResult result = Import(rows);
    ASSERT_TRUE(result.bericht) << Describe(result.faults.front());
    EXPECT_EQ(WriteLayout(*result.bericht), expected);
}

// The class is the standard, "V", a two-digit version and a two-digit subversion (ZZ901, version
// 01, subversion 00 gives ZZ901V0100). Each case moves the source of these values and of the
// message codes, and checks which source wins.
TEST(ImportTables, FindsTheClassInTheSheetElseInTheFileName) {
    const struct {
        std::string_view label;
        // Each change edits a fresh copy of GoodRows before import.
        std::function<void(Rows&)> change;
        std::string_view fileName;
        std::string_view klasse, codes;
    } cases[] = {
        {"example values, before the file name", [](Rows&) {}, "ZZ901v9.9_export_999_09.txt", "ZZ901V0100", "901"},
        {"a regular expression, constraints (the last 'waarde' of them)",
         [](Rows& r) {
             // The two new headings sit after Voorbeeld vulling at indexes 10 and 11. The examples
             // of rows 3 to 5 are cleared next, so only these columns can give the code, version
             // and subversion.
             r[0].insert(r[0].end(), {"Reguliere expressie", "Constraints/condities"});
             r[2][9] = r[3][9] = r[4][9] = "";
             // A regular expression of alternatives gives one message code per alternative, kept
             // in order: 187, 428, 430.
             r[2].insert(r[2].end(), {"187|428|430", ""});
             r[3].insert(r[3].end(), {"", "Waarde 02 vullen."});
             // The subversion cell names '00' and then '04', and the expected class ends in 04, so
             // the last value named is the one taken.
             r[4].insert(r[4].end(), {"", "anders waarde '00' vullen. Waarde '04' vullen."});
         },
         "ZZ901v9.9.txt", "ZZ901V0204", "187 428 430"},
        {"a Standaardcode column",
         [](Rows& r) {
             // A Standaardcode cell on every data row must override the standard ZZ901 that the
             // file name gives, while version and code still come from the examples.
             r[0].push_back("Standaardcode");
             for (std::size_t i = 1; i < r.size(); ++i)
                 r[i].push_back("QQ123");
         },
         "ZZ901v1.0_export_901_01.txt", "QQ123V0100", "901"},
        {"labels above the table",
         [](Rows& r) {
             r[2][9] = r[3][9] = r[4][9] = "";
             // Three label rows go above the heading row, which pushes it to row 4. A label's
             // value may stand two cells along, past an empty one. "sheet.txt" gives nothing, so
             // the labels alone must yield WMO303, version 2.0 as 0200, and code 416.
             r.insert(r.begin(), {{"Standaardcode", "", "WMO303"}, {"Versie", "2.0"}, {"Code EI-bericht", "416"}});
         },
         "sheet.txt", "WMO303V0200", "416"},
        {"the file name", [](Rows& r) { r[2][9] = r[3][9] = r[4][9] = ""; }, "ZH308v9.0_export_101_09.txt",
         "ZH308V0900", "101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Rows rows = GoodRows();
        c.change(rows);
        const ImportResult result = Import(rows, c.fileName);
        ASSERT_TRUE(result.bericht) << Describe(result.faults.front());
        EXPECT_EQ(result.bericht->Klasse(), c.klasse);
        // The codes are joined with single spaces so the whole list is compared as one string.
        std::string codes;
        for (std::string_view code : result.bericht->Codes) {
            if (!codes.empty())
                codes += ' ';
            codes += code;
        }
        EXPECT_EQ(codes, c.codes);
    }
}

// Each case breaks one thing in the good rows. It passes if no definition comes out and at least
// one fault matches in kind, place and message text, so other faults may follow from the same
// change.
TEST(ImportTables, NamesEveryFaultWithItsRow) {
    const struct {
        std::string_view label;
        std::function<void(Rows&)> change;
        ImportFaultKind kind;
        // An empty where marks a fault of the whole sheet rather than of one row.
        std::string_view where;
        // Only a fragment of the message is matched, with find, so the case names the part that
        // identifies the fault.
        std::string_view message;
    } cases[] = {
        {"a gap", [](Rows& r) { r[7][lengte] = "6", r[7][eind] = "8"; }, ImportFaultKind::Gap, "row 9",
         "field 'Reserve' starts at 11, but the previous field 'Datum Prestatie' (row 8) ends at 8: positions 9 to "
         "10 are in no field"},
        {"a gap before the first field", [](Rows& r) { r[6][start] = "2", r[6][eind] = "3"; },
         ImportFaultKind::Gap, "row 7", "record 04's first field 'Kenmerk Record' starts at 2: position 1 is"},
        {"an overlap", [](Rows& r) { r[8][start] = "9", r[8][lengte] = "12"; }, ImportFaultKind::Overlap, "row 9",
         "field 'Reserve' starts at 9, inside the previous field 'Datum Prestatie' (row 8), which ends at 10"},
        {"a length against start and end", [](Rows& r) { r[7][lengte] = "7"; }, ImportFaultKind::LengthMismatch,
         "row 8", "field 'Datum Prestatie' has length 7 but runs from 3 to 10, which is 8 positions"},
        {"a record code 3 wide",
         [](Rows& r) { r[6][lengte] = "3", r[6][eind] = "3", r[7][lengte] = "7", r[7][start] = "4"; },
         ImportFaultKind::KindField, "row 7", "record 04's first field 'Kenmerk Record' is 3 wide"},
        {"the version elsewhere",
         [](Rows& r) { r[3][lengte] = "3", r[3][eind] = "8", r[4][lengte] = "1", r[4][start] = "9"; },
         ImportFaultKind::HeaderField, "row 4",
         "the header record's field 'Versienummer Berichtstandaard' lies at 6 to 8; the version lies at 6 to 7"},
        {"no header record", [](Rows& r) { r.erase(r.begin() + 1, r.begin() + 6); }, ImportFaultKind::NoHeaderRecord,
         "", "the sheet has no header record 01"},
        {"a record's rows apart", [](Rows& r) { std::swap(r[5], r[7]); }, ImportFaultKind::RecordSplit, "row 8",
         "record 01 goes on here after other records; its rows began at row 2"},
        {"a record code", [](Rows& r) { r[7][1] = "4A"; }, ImportFaultKind::BadCell, "row 8",
         "record code '4A' is not two digits"},
        {"a length", [](Rows& r) { r[7][lengte] = "acht"; }, ImportFaultKind::BadCell, "row 8",
         "field 'Datum Prestatie': length 'acht' is not a whole number"},
        {"a type", [](Rows& r) { r[7][3] = "D"; }, ImportFaultKind::BadCell, "row 8", "type 'D' is not N or AN"},
        {"a pattern", [](Rows& r) { r[7][5] = "EEJJ MMDD"; }, ImportFaultKind::BadCell, "row 8",
         "pattern 'EEJJ MMDD' is not one word"},
        {"a mandatory letter", [](Rows& r) { r[7][8] = "Ja"; }, ImportFaultKind::BadCell, "row 8",
         "mandatory 'Ja' is not one letter"},
        {"a name", [](Rows& r) { r[7][2] = " "; }, ImportFaultKind::BadCell, "row 8", "the field has no name"},
        {"an end too near the start",
         [](Rows& r) {
             // With Beginpositie gone, start must be derived from end and length; end 2 and length
             // 5 would give start −2.
             for (auto& row : r)
                 row.erase(row.begin() + start);
             // Row 7 is record 04's first field, which is 2 long in the good sheet.
             r[6][lengte] = "5";
         },
         ImportFaultKind::BadCell, "row 7", "ends at 2 but is 5 long: it would start before position 1"},
        {"a column", [](Rows& r) { r[0][8] = "Status"; }, ImportFaultKind::NoColumns, "",
         "no row names all of the columns Recordcode, Naam gegevenselement, Lengte, Beginpositie or Eindpositie, and "
         "Verplichting; the nearest, row 1, lacks Verplichting"},
        {"no fields", [](Rows& r) { r.resize(1); }, ImportFaultKind::NoHeaderRecord, "",
         "the sheet lists no fields under its header row (row 1)"},
        {"no message code", [](Rows& r) { r[2][9] = ""; }, ImportFaultKind::NoCodes, "",
         "the message code is given neither"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Rows rows = GoodRows();
        c.change(rows);
        // Only the "no message code" case gets a file name without a code, so the name cannot
        // supply the code cleared from row 3.
        const ImportResult result = Import(rows, c.label == std::string_view("no message code") ? "ZZ901v1.0.txt"
                                                                                              : "ZZ901v1.0_export_901_01.txt");
        EXPECT_FALSE(result.bericht);
        const auto found = std::find_if(result.faults.begin(), result.faults.end(), [&](const ImportFault& f) {
            // All three must match on the same fault; the message is searched as a substring.
            return f.kind == c.kind && f.where == c.where && f.message.find(c.message) != std::string::npos;
        });
        // On failure the first fault is shown, or "no fault" when the import reported none.
        EXPECT_NE(found, result.faults.end()) << (result.faults.empty() ? "no fault" : Describe(result.faults.front()));
    }
}

// The sheet's columns beyond a field's place, and a structure worksheet beside it.
SheetFile WithAttributesAndStructure(const std::function<void(Rows&, Rows&)>& change = {}) {
    // Record 98 is added at sheet rows 10 and 11 so that the structure sheet has a third record to
    // place, one it lists twice.
    Rows rows = GoodRows();
    rows.push_back({"COMMENTAARRECORD", "98", "KENMERK RECORD", "N", "2", "", "1", "2", "M", ""});
    rows.push_back({"COMMENTAARRECORD", "98", "REGEL COMMENTAAR", "AN", "18", "", "3", "20", "M", ""});
    // Row i of this table is appended to row i of the field rows, so there must be exactly one
    // entry per field row, heading included. Element numbers of three digits ("101") are expected
    // back padded to four, and the lower-case key "t" as "T".
    const std::vector<std::vector<std::string>> more = {
        {"Volgnummer", "Sleutel", "Code codelijst", "Naam codelijst", "Reguliere expressie",
         "Constraints/condities", "Beschrijving functie", "Toelichting"},
        {"101", "T", "", "", "01", "", "", ""},
        {"0102", "", "COD002-VEKT", "IDENTIFICATIE EI/EDI BERICHT", "901",
         " Waarde 901 vullen.\r\n\r\n Zie ook  0101. \r\n", "Code van het bericht.", "Vektis kent hem toe."},
        {"103", "", "", "", "", "", "", ""}, {"104", "", "", "", "", "", "", ""}, {"105", "", "", "", "", "", "", ""},
        {"401", "t", "", "", "", "", "", ""}, {"402", "L", "", "", "", "", "", ""}, {"403", "", "", "", "", "", "", ""},
        {"9801", "T", "", "", "", "", "", ""}, {"9802", "", "", "", "", "", "", ""},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].insert(rows[i].end(), more[i].begin(), more[i].end());
    // The level column a record's name stands in gives its depth; "Unbounded" stands for no
    // maximum. Record 98 appears twice, at level 3 with 0..9 and at level 2 with 0..Unbounded, and
    // the test expects parent "*", minimum 0 and no maximum for it.
    Rows structure = {
        {"Externe-integratiestandaard"},
        {"Standaardcode", "Recordcode", "Level 1", "Level 2", "Level 3", "MinOccur", "MaxOccur"},
        {"ZZ901", "01", "VOORLOOPRECORD", "", "", "1", "1"},
        {"ZZ901", "04", "", "DETAILRECORD", "", "1", "Unbounded"},
        {"ZZ901", "98", "", "", "COMMENTAARRECORD", "0", "9"},
        {"ZZ901", "98", "", "COMMENTAARRECORD", "", "0", "Unbounded"},
    };
    if (change)
        change(rows, structure);
    SheetFile file;
    // The structure table comes first and the field table second, so the importer must find the
    // field table by its contents and not by its place. The names are what fault places quote, as
    // in "sheet 'GISR504'".
    for (const Rows* table : {&structure, &rows}) {
        SheetTable& sheet = file.tables.emplace_back();
        sheet.name = table == &rows ? "GIS027-028" : "GISR504";
        for (std::size_t i = 0; i < table->size(); ++i)
            sheet.rows.push_back({static_cast<std::int32_t>(i + 1), (*table)[i]});
    }
    return file;
}

TEST(ImportTables, ReadsWhatTheSheetSaysOfEachFieldAndTheStructure) {
    const ImportResult result = ImportTables(WithAttributesAndStructure(), "ZZ901v1.0.xlsx");
    ASSERT_TRUE(result.bericht) << Describe(result.faults.front());
    const LayoutBericht& b = *result.bericht;
    ASSERT_EQ(b.Regels.size(), 3u);
    // Velden[1] of record 01 is the row that carries the code list, condition and both description
    // cells.
    const Veld& code = b.Regels[0].Velden[1];
    EXPECT_EQ(code.Nummer, "0102");
    EXPECT_EQ(code.Sleutel, "");
    EXPECT_EQ(code.Codelijst, "COD002-VEKT");
    EXPECT_EQ(code.CodelijstNaam, "IDENTIFICATIE EI/EDI BERICHT");
    EXPECT_EQ(code.Waarden, "901");
    // Expected: CRLF becomes LF, each line loses its outer blanks, the blank line and the double
    // blank inside a line are kept, and the final line end is dropped.
    EXPECT_EQ(code.Conditie, "Waarde 901 vullen.\n\nZie ook  0101.");
    // Beschrijving functie and Toelichting are expected joined by a line end, in that order.
    EXPECT_EQ(code.Toelichting, "Code van het bericht.\nVektis kent hem toe.");
    EXPECT_EQ(b.Regels[0].Velden[0].Nummer, "0101");
    EXPECT_EQ(b.Regels[0].Velden[0].Sleutel, "T");
    EXPECT_EQ(b.Regels[1].Velden[0].Sleutel, "T");
    EXPECT_EQ(b.Regels[1].Velden[1].Sleutel, "L");
    EXPECT_EQ(b.Regels[2].Velden[1].Nummer, "9802");

    const struct {
        std::string_view ouder;
        std::int32_t min, max;
    } places[] = {{"", 1, 1}, {"01", 1, Onbegrensd}, {"*", 0, Onbegrensd}};
    for (std::size_t i = 0; i < std::size(places); ++i) {
        SCOPED_TRACE(b.Regels[i].Kenmerk);
        EXPECT_TRUE(b.Regels[i].Structuur);
        EXPECT_EQ(b.Regels[i].Ouder, places[i].ouder);
        EXPECT_EQ(b.Regels[i].MinAantal, places[i].min);
        EXPECT_EQ(b.Regels[i].MaxAantal, places[i].max);
    }
    // A record's source names both its field rows and every structure row that places it.
    EXPECT_EQ(b.RegelBronnen[2], "ZZ901v1.0.xlsx, sheet 'GIS027-028', rows 10 to 11; structure: sheet 'GISR504', rows 5, 6");

    // Without the structure worksheet the records have no place; the fields keep theirs.
    SheetFile fieldsOnly = WithAttributesAndStructure();
    // The first table is the structure sheet; with it gone the records must import without a place
    // while the field attributes stay.
    fieldsOnly.tables.erase(fieldsOnly.tables.begin());
    const ImportResult plain = ImportTables(fieldsOnly, "ZZ901v1.0.xlsx");
    ASSERT_TRUE(plain.bericht) << Describe(plain.faults.front());
    EXPECT_FALSE(plain.bericht->Regels[0].Structuur);
    EXPECT_EQ(plain.bericht->Regels[0].Velden[1].Codelijst, "COD002-VEKT");

    const struct {
        std::string_view label;
        std::function<void(Rows&, Rows&)> change;
        // Cases here are told apart by place and message alone; no fault kind is checked.
        std::string_view where, message;
    } faults[] = {
        {"an element number of another record", [](Rows& r, Rows&) { r[3][10] = "203"; }, "sheet 'GIS027-028', row 4",
         "element number '203' does not belong to record 01"},
        {"an element number twice", [](Rows& r, Rows&) { r[3][10] = "102"; }, "sheet 'GIS027-028', row 4",
         "element number 0102 is given to row 3 already"},
        {"an element number that is no number", [](Rows& r, Rows&) { r[3][10] = "1.3a"; }, "sheet 'GIS027-028', row 4",
         "element number '1.3a' is not a number of four digits"},
        {"a key", [](Rows& r, Rows&) { r[3][11] = "K"; }, "sheet 'GIS027-028', row 4", "key 'K' is not T or L"},
        {"a code list of two words", [](Rows& r, Rows&) { r[3][12] = "COD 1"; }, "sheet 'GIS027-028', row 4",
         "code list 'COD 1' is not one word"},
        {"MaxOccur 0", [](Rows&, Rows& s) { s[3][6] = "0"; }, "sheet 'GISR504', row 4", "MaxOccur '0' is not"},
        {"MinOccur above MaxOccur", [](Rows&, Rows& s) { s[3][5] = "2", s[3][6] = "1"; }, "sheet 'GISR504', row 4",
         "MinOccur 2 is more than MaxOccur 1"},
        {"a level below no record", [](Rows&, Rows& s) { s[2][2] = "", s[2][4] = "X"; }, "sheet 'GISR504', row 3",
         "record 01 has no level, or one below no record"},
        {"a record without fields", [](Rows&, Rows& s) { s[5][1] = "03"; }, "sheet 'GISR504', row 6",
         "record 03 has its place in the structure but no fields in the sheet"},
    };
    // Each case rebuilds the workbook through the change hook, which runs before the tables are
    // numbered.
    for (const auto& c : faults) {
        SCOPED_TRACE(c.label);
        const ImportResult bad = ImportTables(WithAttributesAndStructure(c.change), "ZZ901v1.0.xlsx");
        EXPECT_FALSE(bad.bericht);
        const auto found = std::find_if(bad.faults.begin(), bad.faults.end(), [&](const ImportFault& f) {
            return f.where == c.where && f.message.find(c.message) != std::string::npos;
        });
        EXPECT_NE(found, bad.faults.end()) << (bad.faults.empty() ? "no fault" : Describe(bad.faults.front()));
    }
}

// The version example is cleared and "layout.txt" names nothing, while the code 901 and subversion
// 00 remain in the sheet. Exactly two faults must remain, the standard first and the version
// second.
TEST(ImportTables, NamesASheetWithoutStandardOrVersion) {
    Rows rows = GoodRows();
    rows[3][9] = "";
    const ImportResult result = Import(rows, "layout.txt");
    ASSERT_EQ(result.faults.size(), 2u);
    EXPECT_EQ(result.faults[0].kind, ImportFaultKind::NoStandard);
    EXPECT_NE(result.faults[0].message.find("the standard is named neither"), std::string::npos);
    EXPECT_EQ(result.faults[1].kind, ImportFaultKind::NoStandard);
    EXPECT_NE(result.faults[1].message.find("the version is given neither"), std::string::npos);
}

// Each added row has the type "X" and no positions, so it faults at least once. The list must stop
// at ImportMaxFaults and end with one TooMany fault.
TEST(ImportTables, StopsListingAfterSoManyFaults) {
    Rows rows = GoodRows();
    for (int i = 0; i < 80; ++i)
        rows.push_back({"DETAILRECORD", "04", "VELD", "X", "1", "", "", "", "M", ""});
    const ImportResult result = Import(rows);
    ASSERT_EQ(result.faults.size(), ImportMaxFaults + 1);
    EXPECT_EQ(result.faults.back().kind, ImportFaultKind::TooMany);
}

}  // namespace
}  // namespace korvex
