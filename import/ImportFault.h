// What stops a sheet from becoming a layout file, and where in the sheet.
#pragma once

#include <cstdint>
#include <string>

namespace korvex {

enum class ImportFaultKind {
    // The file.
    Unreadable,     // missing, a folder, or it cannot be read
    TooLarge,       // larger than ImportMaxFileBytes, or a part of it unpacks larger
    OldExcel,       // an Excel 97-2003 workbook (.xls): to be saved as .xlsx
    NotAWorkbook,   // a ZIP archive, but no Excel workbook in it
    Damaged,        // an .xlsx whose ZIP or XML cannot be read
    NotASheet,      // neither a workbook nor a tab-separated export with the columns
    NoColumns,      // a workbook without a sheet whose header row names the columns
    // The rows of the record descriptions.
    BadCell,        // a record code, number, type, pattern or letter that is not one
    Gap,            // positions between two fields (or before the first) in no field
    Overlap,        // a field starting before the previous one ends
    LengthMismatch, // length disagrees with start and end
    KindField,      // a record's first field is not the record code at 1-2
    HeaderField,    // the header's message code, version or subversion elsewhere than 3-5, 6-7, 8-9
    NoHeaderRecord, // no record 01
    RecordSplit,    // a record's rows interrupted by another record's
    TooMany,        // records, fields or positions beyond the layout file's limits
    // The class.
    NoStandard,     // no standard, version or subversion in the sheet or its file name
    NoCodes,        // no message code in the header record's example values
    Layout,         // the result breaks a layout file rule (a fault of the importer)
};

struct ImportFault {
    ImportFaultKind kind{};
    std::string where;    // "sheet 'GIS027-028', row 45", "row 12" or empty for the file
    std::string message;  // English, one sentence
};

// "sheet 'GIS027-028', row 45: field ..." or the message alone.
[[nodiscard]] std::string Describe(const ImportFault& fault);

}  // namespace korvex
