// Reads a sheet file, whatever its format, into tables of text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/ImportFault.h"
#include "import/Sheet.h"

namespace korvex {

// A sheet file larger than this is not read; nor is a workbook whose parts unpack to
// more, together.
inline constexpr std::size_t ImportMaxFileBytes = 64u * 1024u * 1024u;
// A record-layout sheet has some thousands of cells of some tens of columns; these
// keep what a hostile file costs a small multiple of its size.
inline constexpr std::size_t ImportMaxCells = 2'000'000;      // held, in all its tables
inline constexpr std::size_t ImportMaxColumns = 16'384;       // in a row: Excel's own, A to XFD

enum class SheetFormat { Xlsx, Export };

struct SheetFile {
    SheetFormat format = SheetFormat::Export;
    std::vector<SheetTable> tables;  // the worksheets in workbook order; an export's one table
    std::optional<ImportFault> fault;  // set when the file gave no tables
};

// Tells the format by the bytes, not by the name: a ZIP archive is read as an .xlsx
// workbook, an Excel 97-2003 file is refused with the advice to save it as .xlsx, and
// anything else is read as a tab-separated export (UTF-8, UTF-16 with its byte-order
// mark, or else Windows-1252, as Vektis' exports are). TooLarge beyond ImportMaxFileBytes.
[[nodiscard]] SheetFile ReadSheetBytes(std::string_view bytes);

// The same for a file; Unreadable when it cannot be read, TooLarge beyond ImportMaxFileBytes.
[[nodiscard]] SheetFile ReadSheetFile(const std::filesystem::path& path);

// The two readers, for the formats ReadSheetBytes tells apart.
[[nodiscard]] SheetFile ReadXlsx(std::string_view bytes);
[[nodiscard]] SheetFile ReadExport(std::string_view bytes);

}  // namespace korvex
