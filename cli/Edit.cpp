// `korvex set FILE --line N --field NUMBER|NAME --value V` and `korvex trailer FILE`:
// a field written as its layout wants it, the trailer brought up to date.
// What changes is printed; a file is written only with -o or --in-place.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/DocumentInput.h"
#include "cli/Printable.h"
#include "cli/Files.h"
#include "cli/OptionValues.h"
#include "cli/Subcommand.h"
#include "cli/UserLayouts.h"
#include "editing/FieldEdit.h"
#include "editing/Trailer.h"

namespace korvex::cli {

namespace {

namespace fs = std::filesystem;
using editing::Encoding;

// The parsed command line, shared by set and trailer. CLI11 writes into these fields when it
// parses, so they are read only when a command runs. outputOption and layoutsOption are the option
// handles, and their count() tells whether the option was given at all, which an empty string
// cannot. AddCommonOptions must set both, because both are dereferenced without a null check.
struct Options {
    std::string file;
    std::string output;
    CLI::Option* outputOption = nullptr;
    bool inPlace = false;
    bool noBackup = false;
    std::string encoding = "auto";
    std::string layouts;
    CLI::Option* layoutsOption = nullptr;
    // set only
    std::int64_t line = 0;
    // An element number or a name, passed as given to EditField, which resolves it.
    std::string field;
    std::string value;
};

// The largest document edited: it is held in memory twice.
constexpr std::int64_t largestDocument = std::int64_t{1} << 30;

// The whole input held in memory together with what recognition found. bericht points to a layout
// that recognition chose and is not owned here. encoding is either the one --encoding forces or
// the one decided from all the bytes.
struct Document {
    std::string shown;  // the input's name as messages show it
    bool standardInput = false;
    std::string bytes;
    const Bericht* bericht = nullptr;
    Encoding encoding = Encoding::Windows1252;
};

// The whole document, read and the file closed again: Windows replaces no file
// that is still open.
std::optional<Document> ReadDocument(const Options& options, std::ostream& err) {
    DocumentInput input(options.file);
    // Standard input cannot be renamed over, so this case is refused before anything is read.
    if (options.inPlace && input.IsStandardInput()) {
        input.Fail(err, "--in-place needs a file, not standard input");
        return std::nullopt;
    }
    // Recognition has already read a head of the input. Those bytes go first into document.bytes,
    // and Next() then gives the rest.
    const std::optional<Recognised> recognised = OpenAndRecognise(input, options.layoutsOption->count() > 0, err);
    if (!recognised)
        return std::nullopt;
    Document document;
    document.shown = input.Shown();
    document.standardInput = input.IsStandardInput();
    document.bericht = recognised->bericht;
    document.bytes.assign(recognised->head);
    // The loop ends at the first empty slice, which is either the end of the input or a failure.
    // Failed() afterwards tells the two apart.
    for (std::string_view slice = input.Next(); !slice.empty(); slice = input.Next()) {
        // The limit, 2^30 = 1073741824 bytes, is checked before each slice is added, so at most
        // one slice beyond it is ever read.
        if (input.BytesRead() > largestDocument) {
            input.Fail(err, "it is larger than 1 GiB, the most that is edited");
            return std::nullopt;
        }
        document.bytes.append(slice);
    }
    if (input.Failed()) {
        input.Fail(err, input.Reason());
        return std::nullopt;
    }
    // If --encoding names no fixed encoding, all the bytes go through a UTF-8 reader and its
    // decision is used.
    if (const std::optional<Encoding> fixed = FixedEncoding(options.encoding)) {
        document.encoding = *fixed;
    } else {
        encoding::Utf8Reader reader;
        reader.Feed(document.bytes);
        reader.Finish();
        document.encoding = reader.Decided();
    }
    return document;
}

// A value given in UTF-8 for a single-byte document, in Windows-1252; one that
// is no UTF-8 is taken as it is. None for a character 1252 does not have.
std::optional<std::string> ToWindows1252(std::string_view value) {
    // A value that is not valid UTF-8 is taken as bytes already meant for the file. An ASCII value
    // reads the same in both encodings. Any other value is converted, so "é", two bytes in UTF-8,
    // becomes one byte.
    if (encoding::FirstInvalidUtf8(value) || encoding::IsAscii(value))
        return std::string(value);
    return encoding::Utf8ToWindows1252(value);
}

// The values in UTF-8, as the tool writes all text, whatever the file's encoding.
void PrintChange(const Document& document, const editing::Change& change, std::ostream& out) {
    const Encoding encoding = document.encoding;
    const Veld& veld = *change.veld;
    // before and after are the document's own bytes, so they are converted to UTF-8 for printing.
    const std::string before = encoding::ToUtf8(change.before, encoding);
    const std::string after = encoding::ToUtf8(change.after, encoding);
    // change.line and veld.Start count from 0 and are printed from 1, while Eind is printed as it
    // is. A field with Start 4 and Eind 10 therefore shows as "(5-10)". The values are limited to
    // their own length, so they are never cut, while the name is cut at 200.
    out << document.shown << ':' << change.line + 1 << ": " << Printable(veld.Naam, 200) << " (" << veld.Start + 1
        << '-' << veld.Eind << "): '" << Printable(before, before.size()) << "' -> '"
        << Printable(after, after.size()) << "'\n";
}

// Writes the corrected document where the options say, if they say.
ExitCode Write(const Options& options, const Document& document,
               const std::string& corrected, std::ostream& out, std::ostream& err) {
    // Every write failure is reported the same way and ends with exit code 4.
    const auto fail = [&](const fs::path& target, const std::string& reason) {
        err << "korvex: cannot write " << Printable(target.string()) << ": " << Printable(reason) << '\n';
        return ExitCode::OutputFailed;
    };
    std::string reason;
    if (options.inPlace) {
        const fs::path target(options.file);
        // The backup holds the bytes as read and is written before FILE is touched. If the backup
        // cannot be written, FILE stays as it was. An existing FILE.bak is replaced.
        if (!options.noBackup) {
            const fs::path backup(options.file + ".bak");
            if (!ReplaceFile(backup, document.bytes, reason))
                return fail(backup, reason);
        }
        if (!ReplaceFile(target, corrected, reason))
            return fail(target, reason);
        out << "Wrote " << document.shown << (options.noBackup ? "" : " (the original in " + document.shown + ".bak)")
            << '\n';
    } else if (options.outputOption->count() > 0) {
        const fs::path target(options.output);
        std::error_code error;
        // equivalent fails with an error, and returns false, when either path does not exist yet,
        // so a new output file passes. Standard input is skipped because "-" names no file.
        if (!document.standardInput && fs::equivalent(target, fs::path(options.file), error)) {
            err << "korvex: " << document.shown << ": -o names the input itself: give --in-place to change it\n";
            return ExitCode::Usage;
        }
        if (!ReplaceFile(target, corrected, reason))
            return fail(target, reason);
        out << "Wrote " << Printable(options.output) << '\n';
    }
    // With neither -o nor --in-place, nothing is written and only the printed change is left.
    return Finish(out, err);
}

// A refusal means the document was read but the edit is not possible. It exits with 1, and the
// reason is cut at 400 characters.
ExitCode Refused(const Document& document, std::string_view reason, std::ostream& err) {
    err << "korvex: " << document.shown << ": " << Printable(reason, 400) << '\n';
    return ExitCode::Faults;
}

ExitCode RunSet(const Options& options, const Document& document, std::ostream& out, std::ostream& err) {
    std::string value = options.value;
    if (document.encoding == Encoding::Windows1252) {
        const std::optional<std::string> converted = ToWindows1252(value);
        if (!converted)
            return Refused(document, "the value has a character that a Windows-1252 document cannot hold", err);
        value = *converted;
    }
    const editing::FieldEdit edit = editing::EditField(*document.bericht, document.bytes, document.encoding,
                                                       options.line - 1, options.field, value, checks::Language::English);
    // A refused edit returns before anything is printed or written.
    if (!edit.refusal.empty())
        return Refused(document, "line " + std::to_string(options.line) + ": " + edit.refusal, err);
    PrintChange(document, edit.change, out);
    // The single edit is applied to a copy, so the original bytes stay in the document for the
    // backup.
    return Write(options, document, editing::Apply(document.bytes, {edit.edit}), out, err);
}

ExitCode RunTrailer(const Options& options, const Document& document, std::ostream& out, std::ostream& err) {
    const editing::TrailerUpdate update =
        editing::UpdateTrailer(*document.bericht, document.bytes, document.encoding, checks::Language::English);
    if (!update.refusal.empty())
        return Refused(document, update.refusal, err);
    // Every differing trailer field is printed before anything is written.
    for (const editing::Change& change : update.changes)
        PrintChange(document, change, out);
    if (update.changes.empty())
        out << document.shown << ": the trailer is up to date\n";
    // Write runs even when there are no edits, so -o still writes a copy of the file.
    return Write(options, document, editing::Apply(document.bytes, update.edits), out, err);
}

using RunEdit = ExitCode (*)(const Options&, const Document&, std::ostream& out, std::ostream& err);

// The document read (recognised by the user's layouts too, with --layouts) and the edit run on it.
ExitCode RunOnDocument(const Options& options, RunEdit run, std::ostream& out, std::ostream& err) {
    // The user's layouts are installed before the document is read, so recognition can find them.
    // The object lives until the edit has run.
    UserLayouts userLayouts;
    if (options.layoutsOption->count() > 0)
        if (const ExitCode code = userLayouts.Install(options.layouts, err); code != ExitCode::Ok)
            return code;
    const std::optional<Document> document = ReadDocument(options, err);
    if (!document)
        return ExitCode::Unreadable;
    return run(options, *document, out, err);
}

void AddCommonOptions(CLI::App& command, Options& options) {
    // Without this, CLI11 could take a FILE beginning with / for a Windows-style option.
    command.allow_windows_style_options(false);
    command.add_option("FILE", options.file, "An EI file; - for standard input (not with --in-place)")->required();
    options.outputOption =
        command.add_option("-o,--output", options.output, "Write the corrected file there (never the input itself)");
    CLI::Option* inPlace = command.add_flag("--in-place", options.inPlace,
                                            "Correct FILE itself, keeping the original as FILE.bak");
    // CLI11 rejects -o together with --in-place, and --no-backup without --in-place, before the
    // command runs.
    inPlace->excludes(options.outputOption);
    command.add_flag("--no-backup", options.noBackup, "With --in-place: keep no FILE.bak")->needs(inPlace);
    AddEncodingOption(command, options.encoding);
    options.layoutsOption = command.add_option(
        "--layouts", options.layouts,
        "A folder of layout files (*.layout, see docs/LAYOUTS.md) to recognise the file by as well");
}

// The footer text that set and trailer share; it is joined into each command's help.
constexpr std::string_view writing =
    "Nothing is written unless -o OUT or --in-place is given. --in-place writes a new\n"
    "file beside FILE and renames it over FILE, after writing the original to FILE.bak\n"
    "(unless --no-backup). Line ends and the encoding are kept: only the field's\n"
    "characters change, and a line's number of characters never does.\n";

// The lambda holds the shared_ptr, so the Options that CLI11 writes into outlive AddSet and
// AddTrailer and are still there when the command runs.
Subcommand EditCommand(CLI::App* command, std::shared_ptr<Options> options, RunEdit run) {
    return {command, [options = std::move(options), run](std::ostream& out, std::ostream& err) {
                return ReadingDocument(options->file, err, [&] { return RunOnDocument(*options, run, out, err); });
            }};
}

}  // namespace

Subcommand AddSet(CLI::App& korvex) {
    auto options = std::make_shared<Options>();
    CLI::App* command = korvex.add_subcommand("set", "Write a value into one field of an EI file");
    command->footer(
        "Writes VALUE into the field of line N as its layout wants it: a numeric field\n"
        "right-aligned and zero-filled, an alphanumeric one left-aligned and blank-filled;\n"
        "an empty VALUE leaves the field blank. A value that does not fit (too long, not\n"
        "digits in a numeric field, not as the field's pattern or allowed values want, a\n"
        "mandatory field left blank) is refused with the reason, never cut. The field is\n"
        "named by its element number (0413, or 13 within its record) or its name. The\n"
        "change is printed as FILE:LINE: FIELD (POSITIONS): 'BEFORE' -> 'AFTER'.\n\n" +
        std::string(writing) +
        "\nExit status: 0 done; 1 the change is refused (the reason on standard error);\n"
        "2 bad usage or a file that cannot be read or recognised; 4 the output cannot be written.");
    AddCommonOptions(*command, *options);
    // The line is required, and its text goes through DecimalNumber, which is given 1, before it
    // reaches options->line.
    command->add_option("--line", options->line, "The line, from 1")
        ->required()
        ->transform(DecimalNumber(1, "a line number"))
        ->type_name("N");
    command->add_option("--field", options->field, "The field: its element number or its name")->required();
    command->add_option("--value", options->value, "The new value")->required();
    return EditCommand(command, options, RunSet);
}

// The trailer command takes only the common options; the --line, --field and --value of set stay
// unused.
Subcommand AddTrailer(CLI::App& korvex) {
    auto options = std::make_shared<Options>();
    CLI::App* command = korvex.add_subcommand("trailer", "Bring the trailer of an EI file up to date");
    command->footer(
        "Counts the records and sums the detail amounts as 'korvex check' does and prints\n"
        "each trailer field that differs (record counters, the total number of detail\n"
        "records, the total amount and its debit/credit indicator) as\n"
        "FILE:LINE: FIELD (POSITIONS): 'BEFORE' -> 'AFTER'. A counter or total left blank\n"
        "stays blank unless it is mandatory. Refused when the file has no trailer or more\n"
        "than one, records whose kind the definition does not know, or an amount that\n"
        "cannot be read.\n\n" +
        std::string(writing) +
        "\nExit status: 0 done; 1 refused (the reason on standard error); 2 bad usage or\n"
        "a file that cannot be read or recognised; 4 the output cannot be written.");
    AddCommonOptions(*command, *options);
    return EditCommand(command, options, RunTrailer);
}

}  // namespace korvex::cli
