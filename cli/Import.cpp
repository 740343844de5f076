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
#include "layouts/LayoutWriter.h"

namespace korvex::cli {

namespace {

struct Options {
    std::string sheet;
    std::string output;
    bool outputGiven = false;
};

// A message of the importer may quote any text of the sheet.
constexpr std::size_t shownCharacters = 400;

ExitCode Import(const Options& options, std::ostream& out, std::ostream& err) {
    const ImportResult result = ImportSheet(std::filesystem::path(options.sheet));
    if (!result.bericht) {
        bool unreadable = false;
        for (const ImportFault& fault : result.faults) {
            err << "korvex: " << Printable(options.sheet) << ": " << Printable(Describe(fault), shownCharacters) << '\n';
            unreadable = unreadable || fault.kind == ImportFaultKind::Unreadable;
        }
        return unreadable ? ExitCode::Unreadable : ExitCode::Faults;
    }
    const std::string text = WriteLayout(*result.bericht);
    if (!options.outputGiven) {
        out << text;
        return Finish(out, err);
    }

    namespace fs = std::filesystem;
    fs::path target(options.output);
    std::error_code error;
    if (fs::is_directory(target, error))
        target /= result.bericht->Klasse() + ".layout";
    std::string reason;
    if (!ReplaceFile(target, text, reason)) {
        err << "korvex: cannot write " << Printable(Shown(target)) << ": " << Printable(reason) << '\n';
        return ExitCode::OutputFailed;
    }
    out << "Wrote " << Printable(Shown(target), shownCharacters) << ": " << result.bericht->Klasse() << ", " << result.bericht->Regels.size()
        << " records\n";
    return Finish(out, err);
}

}  // namespace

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
        "be read gives 2; an output that cannot be written 4.");
    // A path may begin with '/' on Windows too: it is no /option there.
    command->allow_windows_style_options(false);
    command->add_option("SHEET", options->sheet, "The sheet file: .xlsx, or a tab-separated export")->required();
    command
        ->add_option("-o,--output", options->output,
                     "Write the layout file there instead of to standard output. A folder\n"
                     "gets the file <CLASS>.layout, e.g. AW319V0104.layout; an existing file\n"
                     "is replaced whole, or left as it was should writing fail.")
        ->each([options](const std::string&) { options->outputGiven = true; });
    return {command, [options](std::ostream& out, std::ostream& err) { return Import(*options, out, err); }};
}

}  // namespace korvex::cli
