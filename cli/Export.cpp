// `korvex export --record KIND [--keep-blanks] [--excel] [--separator S] [--layouts DIR] FILE`.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "catalogue/Bericht.h"
#include "checks/LineCheck.h"
#include "cli/DocumentInput.h"
#include "cli/OptionValues.h"
#include "cli/Printable.h"
#include "cli/RecordText.h"
#include "cli/Subcommand.h"
#include "cli/UserLayouts.h"

namespace korvex::cli {

namespace {

struct Options {
    std::string file;
    std::string record;
    bool keepBlanks = false;
    bool excel = false;
    std::string separator = ",";
    std::string header = "naam";
    std::string encoding = "auto";
    std::string layouts;
    CLI::Option* layoutsOption = nullptr;
};

// Excel keeps at most this many characters in a text constant of a formula.
constexpr std::size_t excelTextLimit = 255;

// A spreadsheet runs a cell that begins with one of these as a formula (a tab or
// a CR before one is skipped by some), whatever program wrote the file.
bool StartsAsFormula(std::string_view value) noexcept {
    return !value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos;
}

// A cell as RFC 4180 writes it: quoted where it holds the separator, a quote
// or a line end, with its quotes doubled. A value that would be run as a
// formula gets a ' before it, which spreadsheets take as "this is text"; only
// --excel's own text formulas are written as formulas.
void WriteCell(std::string_view value, char separator, std::ostream& out, bool formula = false) {
    const std::string_view guard = !formula && StartsAsFormula(value) ? "'" : "";
    if (value.find_first_of(std::string{'"', '\r', '\n', separator}) == std::string_view::npos) {
        out << guard << value;
        return;
    }
    out << '"' << guard;
    for (const char c : value) {
        if (c == '"')
            out << '"';
        out << c;
    }
    out << '"';
}

// Excel reads a cell ="000123" as the text 000123, where it would make 000123
// the number 123, 20240115 a number and 1-2 a date. The value is the formula's
// text constant, never run, whatever it begins with. Excel takes a constant of
// at most 255 characters: a longer value is written as a plain cell.
void WriteExcelCell(std::string_view value, char separator, std::ostream& out) {
    if (value.empty() || value.size() > excelTextLimit) {
        WriteCell(value, separator, out);
        return;
    }
    std::string text = "=\"";
    for (const char c : value) {
        if (c == '"')
            text += '"';
        text += c;
    }
    text += '"';
    WriteCell(text, separator, out, true);
}

// The fields' names as column headings, each once: a name that repeats (as
// "Reserve" does) gets its number among them, "Reserve (2)". By element number, each
// field's number where the definition gives one, else its name.
std::vector<std::string> Headings(const Regel& regel, bool byNummer) {
    std::vector<std::string> headings;
    std::set<std::string> taken;
    for (const Veld& veld : regel.Velden) {
        if (byNummer && !veld.Nummer.empty() && !taken.contains(std::string(veld.Nummer))) {
            headings.emplace_back(veld.Nummer);
            taken.insert(headings.back());
            continue;
        }
        std::string heading(veld.Naam);
        for (int n = 2; taken.contains(heading); ++n)
            heading = std::string(veld.Naam) + " (" + std::to_string(n) + ')';
        taken.insert(heading);
        headings.push_back(std::move(heading));
    }
    return headings;
}

ExitCode RunExport(const Options& options, std::ostream& out, std::ostream& err) {
    UserLayouts userLayouts;
    if (options.layoutsOption->count() > 0)
        if (const ExitCode code = userLayouts.Install(options.layouts, err); code != ExitCode::Ok)
            return code;
    DocumentInput input(options.file);
    const std::optional<Recognised> document = OpenAndRecognise(input, userLayouts.Installed(), err);
    if (!document)
        return ExitCode::Unreadable;
    const Bericht* bericht = document->bericht;
    std::string_view head = document->head;
    const checks::LineCheck check(*bericht);
    const auto index = check.Find(options.record);
    if (options.record.size() != 2 || !index) {
        err << "korvex: " << input.Shown() << " is " << bericht->Klasse() << ", which has no record kind '"
            << Printable(options.record) << "'; its kinds: " << KindsOf(*bericht) << '\n';
        return ExitCode::Usage;
    }
    const std::optional<encoding::Encoding> encoding = EncodingOf(options.encoding, input, head);
    if (!encoding)
        return input.Fail(err, input.Reason());
    const checks::RecordRules& record = check.Records()[*index];
    const Regel& regel = *record.regel;
    const char separator = options.separator == "tab" ? '\t' : options.separator.front();

    const std::vector<std::string> headings = Headings(regel, options.header == "nummer");
    for (std::size_t i = 0; i < headings.size(); ++i) {
        if (i > 0)
            out << separator;
        WriteCell(headings[i], separator, out);
    }
    out << '\n';

    std::int64_t rows = 0;
    std::int64_t otherLength = 0;
    std::int64_t firstOtherLength = 0;
    std::string cell;
    const auto onLine = [&](std::string_view start, std::int64_t length, std::int64_t number) {
        if (start.substr(0, 2) != regel.Kenmerk)
            return true;
        ++rows;
        if (record.length && length != *record.length && otherLength++ == 0)
            firstOtherLength = number + 1;
        for (std::size_t i = 0; i < regel.Velden.size(); ++i) {
            if (i > 0)
                out << separator;
            std::string_view value = FieldOf(regel.Velden[i], start, length, *encoding).value;
            if (!options.keepBlanks)
                value = value.substr(0, value.find_last_not_of(' ') + 1);
            // UTF-8 out, whatever the file's encoding.
            if (!encoding::IsAscii(value)) {
                cell.clear();
                encoding::AppendUtf8(cell, value, *encoding);
                value = cell;
            }
            if (options.excel)
                WriteExcelCell(value, separator, out);
            else
                WriteCell(value, separator, out);
        }
        out << '\n';
        return static_cast<bool>(out);
    };
    // A NUL byte makes it no text file, as check says: no row from it on.
    LineSplitter lines(check.LongestRecord(), *encoding);
    NulFinder nul;
    bool goOn = true;
    for (std::string_view slice = head; goOn && !slice.empty() && !nul.Found(); slice = input.Next())
        goOn = lines.Feed(nul.Feed(slice), onLine);
    if (input.Failed())
        return input.Fail(err, input.Reason());
    if (const auto at = nul.Found()) {
        out.flush();
        return input.Fail(err, NotText(*at));
    }
    if (goOn)
        lines.Finish(onLine);
    if (const ExitCode written = Finish(out, err); written != ExitCode::Ok)
        return written;
    if (otherLength > 0) {
        err << "korvex: " << input.Shown() << ": " << otherLength << " of the " << rows << " lines of record "
            << Printable(regel.Kenmerk) << " are not " << *record.length
            << " positions long (the first: line " << firstOtherLength
            << "); their fields are as far as the line reaches. 'korvex check' names them all\n";
        return ExitCode::Faults;
    }
    return ExitCode::Ok;
}

}  // namespace

Subcommand AddExport(CLI::App& korvex) {
    auto options = std::make_shared<Options>();
    CLI::App* command = korvex.add_subcommand("export", "Write the lines of one record kind as CSV");
    command->footer(
        "Writes a header row of the record's field names (a name that repeats, such as\n"
        "Reserve, numbered: Reserve (2)), then a row per line of that record kind, in\n"
        "the file's order; with --header nummer, a field's heading is its element number\n"
        "(0413) where the definition gives one. Cells are quoted as RFC 4180 says where\n"
        "they hold the separator or a quote; rows end as the tool's lines do (CR LF on\n"
        "Windows).\n"
        "Values are the file's text as it is, leading zeros and blanks included;\n"
        "only trailing blanks are left out (--keep-blanks keeps them). The output is\n"
        "UTF-8; positions count characters of the file's encoding (--encoding; auto\n"
        "decides from the file as 'korvex check' does). FILE '-' is standard input.\n"
        "\n"
        "Excel makes a number of every cell that looks like one when it opens a CSV\n"
        "file: 000123 becomes 123, a long number loses digits. To keep the values as\n"
        "text, either import the file (Data > From Text/CSV, every column as Text), or\n"
        "write it with --excel: each value as a formula =\"000123\" that Excel shows as\n"
        "the text 000123 (values over 255 bytes stay plain). Excel with Dutch settings\n"
        "expects ; between cells: --separator ';'.\n"
        "\n"
        "A value or field name that begins with =, +, -, @, a tab or a CR is written with\n"
        "a ' before it, so that no spreadsheet runs it as a formula (with --excel, values\n"
        "are text formulas, never run).\n"
        "\n"
        "Exit status: 0 written; 1 written, but lines of the record had another length\n"
        "(named on standard error); 2 the file cannot be read or recognised, holds a NUL\n"
        "byte (no text file: nothing from that line on is written), or its definition\n"
        "has no such record kind (or bad usage).");
    command->add_option("FILE", options->file, "An EI file; - for standard input")->required();
    command->add_option("--record", options->record, "The record kind to write, e.g. 04")->required();
    command->add_flag("--keep-blanks", options->keepBlanks, "Keep the values' trailing blanks");
    command->add_flag("--excel", options->excel, "Write each value as =\"value\", which Excel keeps as text");
    command->add_option("--separator", options->separator, "Between cells: , or ; or tab")
        ->transform(OneOf({",", ";", "tab"}))
        ->type_name("SEP")
        ->capture_default_str();
    command->add_option("--header", options->header, "The header row: the fields' naam, or their element nummer")
        ->transform(OneOf({"naam", "nummer"}))
        ->type_name("WHAT")
        ->capture_default_str();
    AddEncodingOption(*command, options->encoding);
    options->layoutsOption = command->add_option(
        "--layouts", options->layouts,
        "A folder of layout files (*.layout, see docs/LAYOUTS.md) to recognise the file by as well");
    return {command, [options](std::ostream& out, std::ostream& err) {
                return ReadingDocument(options->file, err, [&] { return RunExport(*options, out, err); });
            }};
}

}  // namespace korvex::cli
