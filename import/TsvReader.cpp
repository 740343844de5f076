// The tab-separated export of a sheet: text in one of the encodings Windows programs
// write, split into rows and cells by libcsv (fields with a tab, a quote or a line end
// in them come between double quotes, a quote in them doubled).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <csv.h>

#include "encoding/Encoding.h"
#include "import/Names.h"
#include "import/SheetFile.h"

namespace korvex {

namespace {


bool IsUtf8(std::string_view text) noexcept {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t size = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                                                       : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        if (size == 0 || i + size > text.size())
            return false;
        for (std::size_t k = 1; k < size; ++k)
            if ((static_cast<std::uint8_t>(text[i + k]) & 0xC0) != 0x80)
                return false;
        const auto second = static_cast<std::uint8_t>(text[i + 1 < text.size() ? i + 1 : i]);
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
            (lead == 0xF4 && second > 0x8F))
            return false;  // overlong, a surrogate, or beyond U+10FFFF
        i += size;
    }
    return true;
}

// Windows-1252, the code page of Vektis' exports and of Excel's "Text (tab
// delimited)": Latin-1 but for 0x80-0x9F. Its five unassigned bytes are taken as the
// C1 characters of the same number, as Windows itself converts them.
std::string FromWindows1252(std::string_view bytes) {
    return encoding::ToUtf8(bytes, encoding::Encoding::Windows1252);
}

// UTF-16 as Excel's "Unicode Text" writes it; a lone surrogate becomes U+FFFD.
std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string text;
    text.reserve(bytes.size());
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<std::uint8_t>(bytes[i]), b = static_cast<std::uint8_t>(bytes[i + 1]);
        return bigEndian ? (a << 8) | b : (b << 8) | a;
    };
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        encoding::AppendCodePoint(text, c);
    }
    return text;
}

std::string Decode(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE"))
        return FromUtf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF"))
        return FromUtf16(bytes.substr(2), true);
    if (bytes.starts_with("\xEF\xBB\xBF") && IsUtf8(bytes.substr(3)))
        return std::string(bytes.substr(3));
    if (IsUtf8(bytes))
        return std::string(bytes);
    return FromWindows1252(bytes);
}

// Rows of cells; an empty cell is only counted until a cell after it in its row
// has text, so that a row of nothing but tabs costs nothing.
struct Collector {
    SheetTable table;
    SheetRow row;
    std::int32_t number = 1;
    std::size_t emptyCells = 0;  // since the row's last cell with text
    std::size_t cells = 0;       // held (up to the last with text of each row), in all rows
    std::optional<ImportFault> fault;

    static void Field(void* data, std::size_t size, void* self) {
        auto& c = *static_cast<Collector*>(self);
        if (c.fault)
            return;
        if (data == nullptr || size == 0) {
            ++c.emptyCells;
        } else if (c.row.cells.size() + c.emptyCells >= ImportMaxColumns) {
            c.fault = ImportFault{ImportFaultKind::TooLarge, "row " + std::to_string(c.number),
                                  "the row has more than " + std::to_string(ImportMaxColumns) +
                                      " columns, too many for a record-layout sheet"};
        } else if ((c.cells += c.emptyCells + 1) > ImportMaxCells) {
            c.fault = ImportFault{ImportFaultKind::TooLarge, {},
                                  "the export has more than " + std::to_string(ImportMaxCells) +
                                      " cells, too many for a record-layout sheet"};
        } else {
            c.row.cells.resize(c.row.cells.size() + c.emptyCells);
            c.emptyCells = 0;
            c.row.cells.emplace_back(static_cast<const char*>(data), size);
        }
    }
    static void RowEnd(int, void* self) {
        auto& c = *static_cast<Collector*>(self);
        c.row.number = c.number++;
        c.emptyCells = 0;
        if (!c.row.cells.empty() && !c.fault)
            c.table.rows.push_back(std::move(c.row));
        c.row = {};
    }
};

// Blanks and tabs are the cells' own: libcsv would trim them as padding.
int NoPadding(unsigned char) { return 0; }

}  // namespace

SheetFile ReadExport(std::string_view bytes) {
    SheetFile file;
    file.format = SheetFormat::Export;
    const std::string text = Decode(bytes);
    if (text.find('\0') != std::string::npos) {
        file.fault = ImportFault{ImportFaultKind::NotASheet, {},
                                 "this is not a record-layout sheet: neither an .xlsx workbook nor a "
                                 "tab-separated export, but a binary file"};
        return file;
    }
    csv_parser parser{};
    if (csv_init(&parser, 0) != 0) {
        file.fault = ImportFault{ImportFaultKind::TooLarge, {}, "out of memory reading the export"};
        return file;
    }
    csv_set_delim(&parser, CSV_TAB);
    csv_set_space_func(&parser, NoPadding);
    Collector collector;
    const bool parsed = csv_parse(&parser, text.data(), text.size(), Collector::Field, Collector::RowEnd,
                                  &collector) == text.size() &&
                        csv_fini(&parser, Collector::Field, Collector::RowEnd, &collector) == 0;
    csv_free(&parser);
    if (collector.fault) {
        file.fault = std::move(collector.fault);
        return file;
    }
    if (!parsed) {
        file.fault = ImportFault{ImportFaultKind::TooLarge, {}, "out of memory reading the export"};
        return file;
    }
    file.tables.push_back(std::move(collector.table));
    return file;
}

}  // namespace korvex
