// Vektis' record-layout sheet for one standard version, made into a layout definition.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "import/ImportFault.h"
#include "import/Sheet.h"
#include "import/SheetFile.h"
#include "layouts/LayoutBericht.h"

namespace korvex {

// At most this many faults are listed; a sheet with more gets a last one saying so.
inline constexpr std::size_t ImportMaxFaults = 50;

// Exactly one of the two is set: a sheet with any fault gives no definition.
struct ImportResult {
    std::unique_ptr<LayoutBericht> bericht;
    std::vector<ImportFault> faults;
};

// Makes a definition of the tables of a sheet file.
//
// The table is found by its content: the first worksheet with a row naming the columns
// Recordcode, Naam gegevenselement, Lengte, Beginpositie or Eindpositie (or both), and
// Verplichting (Recordnaam, Type, Patroon and the example-value columns are read where
// present). Every row below it with a record code is a field, in record and line order;
// a field's start is derived from its end and length, or the other way round, and
// checked against both where the sheet gives all three. Every record the sheet has is
// taken, each with a `bron` line naming the file and its rows.
//
// Field names are title-cased as the catalogue's (TitleCase), record names sentence-cased
// (SentenceCase); the type (N, AN), pattern and mandatory letter are taken as given.
//
// The standard comes from the Standaardcode column or a "Standaardcode" label on any
// sheet, the version and subversion from the header record's rows (their example value:
// Voorbeeld vulling, Reguliere expressie, or "waarde 'NN'" in Constraints/condities), then
// a "Versie" label ("1.4"), and the message codes from the message-code row the same way,
// then a "Code EI-bericht" label. Failing those, the file name: AW319v1.4_BERu7.xlsx gives
// AW319 01 04, GZ311v2.0_export_181_02.txt GZ311 02 00 with code 181.
//
// fileName is only named: in the faults' messages and the `bron` lines.
[[nodiscard]] ImportResult ImportTables(const SheetFile& file, std::string_view fileName);

// Reads the file (ReadSheetFile) and makes a definition of it.
[[nodiscard]] ImportResult ImportSheet(const std::filesystem::path& path);

}  // namespace korvex
