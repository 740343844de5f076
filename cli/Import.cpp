// `korvex import SHEET [-o PATH]`.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <CLI/CLI.hpp>

#include "cli/Files.h"
#include "cli/Printable.h"
#include "cli/Subcommand.h"
#include "import/SheetImport.h"
#include "layouts/LayoutFolder.h"
#include "layouts/LayoutWriter.h"

namespace korvex::cli {

namespace {

// The settings of one import run. outputGiven is set by the -o option's own callback, so that an
// -o given an empty value is told apart from no -o at all: Target then refuses the empty name
// rather than writing to standard output.
struct Options {
    std::string sheet;
    std::string output;
    bool outputGiven = false;
};

// A message of the importer may quote any text of the sheet.
constexpr std::size_t shownCharacters = 400;

// The faults of the file as a whole: it cannot be read as a sheet at all.
bool Unreadable(ImportFaultKind kind) {
    // Maps a fault kind to the exit status. The kinds listed are about the file as a whole; every
    // other kind falls to default, is a fault of a row of a sheet that was read, and leads to
    // ExitCode::Faults.
    switch (kind) {
    case ImportFaultKind::Unreadable:
    case ImportFaultKind::TooLarge:
    case ImportFaultKind::OldExcel:
    case ImportFaultKind::NotAWorkbook:
    case ImportFaultKind::Damaged:
    case ImportFaultKind::NotASheet: return true;
    default: return false;
    }
}

// Where -o writes: a name ending in .layout is the file; anything else is a folder,
// made when missing, that gets <CLASS>.layout. A target that is the sheet itself is
// refused, whatever its name.
bool Target(const std::string& output, const std::filesystem::path& sheet, const std::string& klasse,
            std::filesystem::path& target, std::string& reason) {
    namespace fs = std::filesystem;
    // An empty -o is refused here, and Import shows it as '' since there is no name to print.
    if (output.empty()) {
        reason = "an empty file name";
        return false;
    }
    target = fs::path(output);
    // With an error_code, a missing path gives file_type::not_found instead of throwing.
    // fs::status follows symbolic links.
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    // The folder case: an existing folder, a name that IsLayoutFileName rejects, or a trailing
    // separator. For example "out/" names the folder out, and "x.layout" names a folder if one
    // exists by that name.
    if (status.type() == fs::file_type::directory || !IsLayoutFileName(output) || output.back() == '/' ||
        output.back() == '\\') {
        // Only a path that does not exist is made into a folder, with any missing parent folders
        // along the way.
        if (status.type() == fs::file_type::not_found) {
            fs::create_directories(target, error);
            if (error) {
                reason = "the folder cannot be made: " + error.message();
                return false;
            }
        } else if (status.type() != fs::file_type::directory) {
            reason = "it is no folder, and a layout file's name ends in .layout";
            return false;
        }
        // For class AW319V0104 and "out/", the target becomes out/AW319V0104.layout.
        target /= klasse + ".layout";
    }
    // equivalent compares the files themselves, so another spelling of the sheet's path or a hard
    // link to it is caught. A target that does not exist yet sets the error and compares unequal,
    // so it passes.
    if (fs::equivalent(target, sheet, error)) {
        reason = "it is the sheet being imported";
        return false;
    }
    return true;
}

// Reads the sheet up to the size limit and imports it. It then either reports every fault, or
// writes the layout text to standard output or to the -o target.
ExitCode Import(const Options& options, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    const fs::path sheet(options.sheet);
    std::string bytes;
    std::string reason;
    ImportResult result;
    // One byte past the limit is read, for ReadSheetBytes to refuse a larger file.
    if (!ReadFilePart(sheet, ImportMaxFileBytes, bytes, reason))
        result.faults.push_back({ImportFaultKind::Unreadable, {}, reason});
    else
        result = ImportTables(ReadSheetBytes(bytes), Shown(sheet.filename()));
    // Releases the raw sheet bytes before the layout text is built.
    bytes = {};
    // Without a bericht, every fault is printed, each message cut at shownCharacters. One
    // whole-file fault is enough to make the exit status Unreadable (2). Faults of rows only give
    // Faults (1).
    if (!result.bericht) {
        bool unreadable = false;
        for (const ImportFault& fault : result.faults) {
            err << "korvex: " << Printable(options.sheet) << ": " << Printable(Describe(fault), shownCharacters) << '\n';
            unreadable = unreadable || Unreadable(fault.kind);
        }
        return unreadable ? ExitCode::Unreadable : ExitCode::Faults;
    }
    // The text is built before the output is chosen, so both paths write exactly the same bytes.
    const std::string text = WriteLayout(*result.bericht);
    if (!options.outputGiven) {
        out << text;
        return Finish(out, err);
    }

    // The || stops early, so ReplaceFile runs only once Target has resolved a path. The reason
    // comes from whichever of the two failed.
    fs::path target;
    if (!Target(options.output, sheet, result.bericht->Klasse(), target, reason) ||
        !ReplaceFile(target, text, reason)) {
        // The resolved target is shown, not the -o text, so a folder given as -o is reported with
        // the file name inside it.
        err << "korvex: cannot write "
            << Printable(options.output.empty() ? std::string("''") : Shown(target), shownCharacters) << ": "
            << Printable(reason, shownCharacters) << '\n';
        return ExitCode::OutputFailed;
    }
    // The report on standard output names the file written, its class and how many records it
    // holds.
    out << "Wrote " << Printable(Shown(target), shownCharacters) << ": " << result.bericht->Klasse() << ", " << result.bericht->Regels.size()
        << " records\n";
    return Finish(out, err);
}

}  // namespace

// Registers the import subcommand. options is shared between the CLI11 option bindings and the run
// callback, so it outlives this function until the parsed values are used.
Subcommand AddImport(CLI::App& korvex) {
    auto options = std::make_shared<Options>();
    CLI::App* command =
        korvex.add_subcommand("import", "Make a layout file of Vektis' record-layout sheet for one standard version");
    command->footer(
        "SHEET is Vektis' workbook (.xlsx) or the tab-separated export of its sheet of\n"
        "record descriptions; the format is told by the file's content. An Excel 97-2003\n"
        "workbook (.xls) is to be saved as .xlsx first. The sheet is found by its header\n"
        "row, which names the columns Recordcode, Naam gegevenselement, Lengte,\n"
        "Beginpositie or Eindpositie, and Verplichting. Read where given: Recordnaam,\n"
        "Type, Patroon, the example values, Volgnummer, Sleutel, Code codelijst, Naam\n"
        "codelijst, Reguliere expressie, Constraints/condities, Beschrijving functie and\n"
        "Toelichting; and a workbook's structure sheet (Level 1/2/3, MinOccur, MaxOccur).\n"
        "\n"
        "The layout file (see docs/LAYOUTS.md) holds every record of the sheet, field\n"
        "names title-cased as Korvex's own, and each record's rows in its `bron` line. The\n"
        "standard, version and message codes come from the sheet (the header record's\n"
        "example values), else from the file name, as in AW319v1.4_BERu7.xlsx.\n"
        "\n"
        "Every fault of the sheet (a gap or an overlap between fields, a length that\n"
        "disagrees with start and end, no header record...) is named on standard error\n"
        "with its sheet and row, and nothing is written: exit status 1. A file that cannot\n"
        "be read as a sheet (missing, damaged, too large, an .xls, no workbook) gives 2;\n"
        "an output that cannot be written 4.");
    // A path may begin with '/' on Windows too: it is no /option there.
    command->allow_windows_style_options(false);
    command->add_option("SHEET", options->sheet, "The sheet file: .xlsx, or a tab-separated export")->required();
    // The each callback runs once for every -o on the command line, whatever the value, including
    // an empty one.
    command
        ->add_option("-o,--output", options->output,
                     "Write the layout file there instead of to standard output. A PATH\n"
                     "that ends in .layout is the file; any other is a folder (made when\n"
                     "missing) that gets <CLASS>.layout, e.g. AW319V0104.layout. An existing\n"
                     "file is replaced whole, or left as it was should writing fail; a device,\n"
                     "a pipe, a symbolic link or the sheet itself is never written.")
        ->each([options](const std::string&) { options->outputGiven = true; });
    // The returned callback runs Import only after parsing has filled options.
    return {command, [options](std::ostream& out, std::ostream& err) { return Import(*options, out, err); }};
}

}  // namespace korvex::cli
