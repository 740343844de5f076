// `korvex layout check FILE...`.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/Files.h"
#include "cli/Printable.h"
#include "cli/Subcommand.h"
#include "layouts/LayoutBericht.h"
#include "layouts/LayoutFolder.h"
#include "layouts/LayoutReader.h"

namespace korvex::cli {

namespace {

// The files named on the command line. The option is required, so there is at least one.
struct Options {
    std::vector<std::string> files;
};

// The most characters of a file name or a message echoed on standard error.
constexpr std::size_t shownCharacters = 400;

// Checks each file on its own and goes on to the next after any failure, so that one run reports
// every file. A file that cannot be read outranks faults: one unreadable file and one faulty file
// give Unreadable.
ExitCode Check(const Options& options, std::ostream& err) {
    bool faults = false;
    bool unreadable = false;
    // One buffer, reused for every file.
    std::string bytes;
    for (const std::string& file : options.files) {
        const std::string shown = Printable(file, shownCharacters);
        std::string reason;
        // Only the final name part is tested, so the folders on the path may be named anything.
        if (!IsLayoutFileName(Shown(std::filesystem::path(file).filename()))) {
            err << "korvex: " << shown << ": a layout file's name ends in .layout\n";
            faults = true;
            continue;
        }
        if (!ReadFilePart(std::filesystem::path(file), LayoutMaxFileBytes, bytes, reason)) {
            err << "korvex: " << shown << ": " << reason << '\n';
            unreadable = true;
            continue;
        }
        LayoutReadResult read;
        // More bytes than the limit means the file is too large. Its real size is reported when
        // file_size succeeds; otherwise the limit plus one.
        if (bytes.size() > LayoutMaxFileBytes) {
            // Only the limit and a byte were read: the fault names the file's own size.
            std::error_code error;
            const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(file), error);
            LayoutFault& fault = read.faults.emplace_back();
            fault.kind = LayoutFaultKind::FileTooLarge;
            fault.value = error ? static_cast<std::int64_t>(bytes.size()) : static_cast<std::int64_t>(size);
            fault.expected = static_cast<std::int64_t>(LayoutMaxFileBytes);
        } else {
            read = ReadLayout(bytes, file);
        }
        for (const LayoutFault& fault : read.faults) {
            err << shown;
            if (fault.line > 0)
                err << ':' << fault.line;
            err << ": " << Printable(Message(fault, Language::English), shownCharacters) << '\n';
        }
        faults = faults || !read.faults.empty();
    }
    return unreadable ? ExitCode::Unreadable : faults ? ExitCode::Faults : ExitCode::Ok;
}

}  // namespace

// layout is a parent command that requires exactly one subcommand, so far only check.
Subcommand AddLayout(CLI::App& korvex) {
    auto options = std::make_shared<Options>();
    CLI::App* layout = korvex.add_subcommand("layout", "Work with layout files");
    layout->require_subcommand(1);
    layout->footer("Run 'korvex help layout check' for the help of check.");
    // A path may begin with '/' on Windows too: it is no /option there (check inherits this).
    layout->allow_windows_style_options(false);
    CLI::App* check = layout->add_subcommand("check", "List every fault of layout files");
    check->footer(
        "Each fault goes to standard error as FILE:LINE: message (FILE: message for one of\n"
        "the file as a whole), in line order, up to 100 a file; a file without faults\n"
        "gives no output. The rules are in docs/LAYOUTS.md.\n"
        "\n"
        "Exit status: 0 when every file is clean, 1 when any has a fault, 2 when a file\n"
        "cannot be read (it is named) or the command line is wrong.");
    check->add_option("FILE", options->files, "A layout file")->required();
    // The command line cannot name `layout` alone: require_subcommand refuses it.
    return {layout, [options, check](std::ostream&, std::ostream& err) {
                // When check was not parsed, the command line named no work, and the status is
                // Usage.
                return check->parsed() ? Check(*options, err) : ExitCode::Usage;
            }};
}

}  // namespace korvex::cli
