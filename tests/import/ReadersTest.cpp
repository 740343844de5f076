// Sheet files to tables: the .xlsx workbook and the tab-separated export as their
// writers make them, and the files that are neither. The workbooks are written by
// make_fixtures.py into KORVEX_IMPORT_FIXTURES.
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "import/SheetImport.h"
#include "layouts/LayoutWriter.h"

namespace korvex {
namespace {

// The folder comes from the KORVEX_IMPORT_FIXTURES build definition named in the file's heading.
const std::filesystem::path fixtures = KORVEX_IMPORT_FIXTURES;

// Looks a row up by its number, not its index, so rows absent from the table shift no others. A
// column past the row's cells reads as empty, and a missing row returns text naming it, so the
// comparison fails with that row shown.
std::string Cell(const SheetTable& table, std::int32_t row, std::size_t column) {
    for (const SheetRow& r : table.rows)
        if (r.number == row)
            return column < r.cells.size() ? r.cells[column] : std::string();
    return "(no row " + std::to_string(row) + ")";
}

// The layout without its `bron` lines, which name the file and its rows, and without the
// allowed values, which only a workbook gives (Reguliere expressie).
std::string WithoutSources(const std::string& layout) {
    std::istringstream in(layout);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("bron") && !line.starts_with("          waarden "))
            kept += line + '\n';
    return kept;
}

TEST(ImportXlsx, ReadsTheCellsAsWorkbooksStoreThem) {
    const SheetFile file = ReadSheetFile(fixtures / "small.xlsx");
    ASSERT_FALSE(file.fault) << Describe(*file.fault);
    // The workbook's two worksheets are expected in workbook order, each under its sheet name.
    ASSERT_EQ(file.tables.size(), 2u);
    EXPECT_EQ(file.tables[0].name, "Titel");
    const SheetTable& records = file.tables[1];
    EXPECT_EQ(records.name, "Records");
    EXPECT_EQ(Cell(records, 5, 12), "Reguliere expressie");  // a shared string, column M
    EXPECT_EQ(Cell(records, 6, 1), "VOORLOOPRECORD");        // an inline string
    EXPECT_EQ(Cell(records, 6, 5), "2");                     // a number
    EXPECT_EQ(Cell(records, 13, 3), "BURGERSERVICENUMMER (BSN) VERZEKERDE");
    EXPECT_EQ(Cell(records, 14, 3), "CLIËNTNUMMER");       // rich-text runs, without the phonetic one
    EXPECT_EQ(Cell(records, 17, 3), "NAAM\nDEBITEUR");      // _x000A_
    EXPECT_EQ(Cell(records, 16, 2), "3");                   // the record code as a number
}

TEST(ImportXlsx, WorkbookAndExportOfOneSheetGiveOneLayout) {
    // Both fixtures describe one sheet, so their layouts must match once the file-specific `bron`
    // lines and the workbook-only waarden lines are removed.
    const ImportResult workbook = ImportSheet(fixtures / "small.xlsx");
    ASSERT_TRUE(workbook.bericht) << Describe(workbook.faults.front());
    const ImportResult exported = ImportSheet(fixtures / "ZZ901v2.3_export_901_02.txt");
    ASSERT_TRUE(exported.bericht) << Describe(exported.faults.front());

    const std::string layout = WriteLayout(*workbook.bericht);
    EXPECT_EQ(WithoutSources(WriteLayout(*exported.bericht)), WithoutSources(layout));
    EXPECT_EQ(workbook.bericht->Klasse(), "ZZ901V0203");
    // The regular expression gives the two codes 901 and 902, written in that order.
    EXPECT_NE(layout.find("codes      901 902\n"), std::string::npos) << layout;
    EXPECT_NE(layout.find("record 03 Debiteurrecord\nbron       small.xlsx, sheet 'Records', rows 16 to 18\n"),
              std::string::npos)
        << layout;
    EXPECT_NE(layout.find("  AN    -         C          0209    Cliëntnummer\n"), std::string::npos) << layout;
    EXPECT_NE(layout.find("  AN    -         M          0312    Naam Debiteur\n"), std::string::npos) << layout;
    EXPECT_NE(layout.find("          waarden        01\n"), std::string::npos) << layout;
    // The condition cell's line end splits it over two conditie lines.
    EXPECT_NE(layout.find("          conditie       Datum van de factuur; nooit \"00000000\"\n"
                          "          conditie       in de toekomst.\n"),
              std::string::npos)
        << layout;
}

// Four encodings of one text must all yield the same UTF-8 bytes for the data cell, and the
// heading must read without a byte order mark.
TEST(ImportExport, DecodesTheEncodingsWindowsProgramsWrite) {
    const std::string header = "Recordcode\tNaam gegevenselement\tLengte\r\n";
    const struct {
        std::string_view label;
        std::string bytes;
    } cases[] = {
        {"Windows-1252", header + "01\tCLI\xCBNT \x80\r\n"},
        {"UTF-8", header + "01\tCLI\xC3\x8BNT \xE2\x82\xAC\r\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + header + "01\tCLI\xC3\x8BNT \xE2\x82\xAC\r\n"},
        {"UTF-16", [&] {
             // FF FE is the little-endian UTF-16 byte order mark; each code unit is then written
             // low byte first.
             std::string utf16 = "\xFF\xFE";
             for (const char16_t c : u"Recordcode\tNaam gegevenselement\tLengte\r\n01\tCLI\u00CBNT \u20AC\r\n")
                 if (c != 0)
                     utf16 += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
             return utf16;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const SheetFile file = ReadSheetBytes(c.bytes);
        ASSERT_FALSE(file.fault);
        ASSERT_EQ(file.tables.size(), 1u);
        EXPECT_EQ(Cell(file.tables[0], 1, 0), "Recordcode");
        EXPECT_EQ(Cell(file.tables[0], 2, 1), "CLI\xC3\x8BNT \xE2\x82\xAC");
    }
    // A quoted cell keeps its tab, its line end and its quote, and ends no row.
    const SheetFile file = ReadSheetFile(fixtures / "ZZ901v2.3_export_901_02.txt");
    ASSERT_FALSE(file.fault);
    EXPECT_EQ(Cell(file.tables[0], 6, 10), "Datum van de factuur;\tnooit \"00000000\"\nin de toekomst.");
    // Row 7 reads as its own row, so the quoted line end in row 6 did not end that row.
    EXPECT_EQ(Cell(file.tables[0], 7, 3), "RESERVE");
}

// Each file must yield exactly one fault and no definition. Most are refused while reading, but
// gap.xlsx reads and its layout faults.
TEST(ImportFiles, RefusesWhatIsNoSheetWithTheReason) {
    const struct {
        std::string_view file;
        ImportFaultKind kind;
        std::string_view message;
    } cases[] = {
        {"truncated.xlsx", ImportFaultKind::Damaged, "its contents cannot be read: it is damaged or incomplete"},
        {"bad-xml.xlsx", ImportFaultKind::Damaged, "xl/worksheets/sheet2.xml is not well-formed XML"},
        {"bad-index.xlsx", ImportFaultKind::Damaged, "refers to a shared string it does not have, in row 7"},
        {"bomb.xlsx", ImportFaultKind::TooLarge, "unpack to more than 64 MiB (at its part xl/worksheets/sheet2.xml)"},
        // Refused, not read with its entity's name as a field.
        {"doctype.xlsx", ImportFaultKind::Damaged, "xl/sharedStrings.xml declares a DOCTYPE (entities)"},
        // What a hostile workbook costs is bounded, whatever it unpacks to.
        {"markup.xlsx", ImportFaultKind::TooLarge, "xl/worksheets/sheet1.xml holds more than 2000000 elements"},
        {"wide.xlsx", ImportFaultKind::TooLarge, "the workbook has more than 2000000 cells"},
        {"echo.xlsx", ImportFaultKind::TooLarge, "the workbook's cells hold more than 64 MiB of text"},
        {"spreadsheet.ods", ImportFaultKind::NotAWorkbook, "holds no Excel workbook"},
        {"old.xls", ImportFaultKind::OldExcel, "save it as an Excel workbook (.xlsx) and import that"},
        {"notes.txt", ImportFaultKind::NotASheet, "neither an .xlsx workbook nor a tab-separated export"},
        {"gap.xlsx", ImportFaultKind::Gap, "positions 10 to 11 are in no field"},
        {"absent.xlsx", ImportFaultKind::Unreadable, "there is no such file"},
        {".", ImportFaultKind::Unreadable, "this is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ImportResult result = ImportSheet(fixtures / c.file);
        EXPECT_FALSE(result.bericht);
        ASSERT_EQ(result.faults.size(), 1u);
        EXPECT_EQ(result.faults[0].kind, c.kind);
        EXPECT_NE(result.faults[0].message.find(c.message), std::string::npos) << Describe(result.faults[0]);
    }
    // The explicit length of 13 keeps the NUL and control bytes, which a plain char pointer would
    // cut at the first NUL.
    const SheetFile binary = ReadSheetBytes(std::string("Recordcode\0\x01\x02", 13));
    ASSERT_TRUE(binary.fault);
    EXPECT_EQ(binary.fault->kind, ImportFaultKind::NotASheet);
}

// An export's cost is bounded by what it holds: empty cells cost nothing until a
// cell with text follows them, and a row or a sheet beyond any real one is refused.
TEST(ImportExport, BoundsWhatAHostileExportCosts) {
    std::string cells;
    // 1,000,001 rows of two cells give 2,000,002 cells, just past the 2,000,000 named in the
    // expected fault.
    for (int i = 0; i < 1'000'001; ++i)
        cells += "a\tb\n";
    const struct {
        std::string_view name;
        std::string bytes;
        std::optional<std::string_view> fault;
    } cases[] = {
        {"tabs only", std::string(8 * 1024 * 1024, '\t') + "\n", std::nullopt},
        {"a row of 16384 columns", std::string(16383, '\t') + "x\n", std::nullopt},
        {"a row of 16385 columns", std::string(16384, '\t') + "x\n", "row 1: the row has more than 16384 columns"},
        {"2000002 cells", cells, "the export has more than 2000000 cells"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetFile file = ReadExport(c.bytes);
        // Cases without an expected fault only need to read cleanly.
        if (!c.fault) {
            EXPECT_FALSE(file.fault);
            continue;
        }
        ASSERT_TRUE(file.fault);
        EXPECT_EQ(file.fault->kind, ImportFaultKind::TooLarge);
        // The fault is matched through Describe, so the expected text may include the row that
        // Describe adds, as "row 1:" shows.
        EXPECT_NE(Describe(*file.fault).find(*c.fault), std::string::npos) << Describe(*file.fault);
    }
}

}  // namespace
}  // namespace korvex
