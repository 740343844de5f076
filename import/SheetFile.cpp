/*
 * Picks a sheet reader by the file's first bytes and loads sheet files within the size limit.
 * ReadSheetFile checks that the path is a file, reads it in 64 KiB chunks until it passes the
 * limit or ends, and hands the bytes to ReadSheetBytes. ReadSheetBytes refuses oversized input,
 * sends ZIP archives to ReadXlsx, answers the compound-file signature with an OldExcel fault, and
 * passes everything else to ReadExport.
 */
#include "import/SheetFile.h"

#include <fstream>
#include <system_error>

namespace korvex {

namespace {

// A SheetFile with no tables and only a fault; its place is empty because the fault concerns the
// whole file.
SheetFile Fault(ImportFaultKind kind, std::string message) {
    SheetFile file;
    file.fault = ImportFault{kind, {}, std::move(message)};
    return file;
}

}  // namespace

SheetFile ReadSheetBytes(std::string_view bytes) {
    // The size is checked before the format; the message gives the limit in MiB, so 64 MiB shows
    // as "64".
    if (bytes.size() > ImportMaxFileBytes)
        return Fault(ImportFaultKind::TooLarge, "the file is larger than " +
                                                    std::to_string(ImportMaxFileBytes / (1024 * 1024)) +
                                                    " MiB, too large for a record-layout sheet");
    constexpr std::string_view zip = "PK\x03\x04";
    constexpr std::string_view emptyZip = "PK\x05\x06";
    constexpr std::string_view compoundFile = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    // Either signature, that of an archive with entries or that of an empty one, goes to the
    // workbook reader.
    if (bytes.starts_with(zip) || bytes.starts_with(emptyZip))
        return ReadXlsx(bytes);
    if (bytes.starts_with(compoundFile))
        return Fault(ImportFaultKind::OldExcel,
                     "this is an Excel 97-2003 workbook (.xls), which korvex does not read: open it in "
                     "Excel or LibreOffice Calc, save it as an Excel workbook (.xlsx) and import that");
    return ReadExport(bytes);
}

SheetFile ReadSheetFile(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    // The error_code overload throws nothing; a status that cannot be read counts as no such file.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status))
        return Fault(ImportFaultKind::Unreadable, "there is no such file");
    if (fs::is_directory(status))
        return Fault(ImportFaultKind::Unreadable, "this is a folder, not a sheet file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fault(ImportFaultKind::Unreadable, "the file cannot be opened");
    // One byte more than the limit tells a larger file apart without reading it all.
    std::string bytes;
    std::string buffer(64 * 1024, '\0');
    // The loop stops after the first chunk that takes the size past the limit, so at most one
    // chunk more is read and ReadSheetBytes refuses the result. A short read sets the stream's
    // fail bit and ends the loop: a 100 KiB file takes one full chunk and one of 36 KiB.
    while (bytes.size() <= ImportMaxFileBytes) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        bytes.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (!in)
            break;
    }
    // Only bad() marks a read error; the end of the file sets eof and fail, which are expected
    // here.
    if (in.bad())
        return Fault(ImportFaultKind::Unreadable, "the file cannot be read");
    return ReadSheetBytes(bytes);
}

}  // namespace korvex
