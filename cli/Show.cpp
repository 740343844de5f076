// `korvex show [--line N] [--layouts DIR] FILE`.
#include <algorithm>
#include <cstdint>
#include <memory>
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

// line defaults to 1, the header record. layoutsOption is kept so that RunShow can tell whether
// --layouts was given at all.
struct Options {
    std::string file;
    std::int64_t line = 1;
    std::string encoding = "auto";
    std::string layouts;
    CLI::Option* layoutsOption = nullptr;
};

// Characters on a terminal: UTF-8 continuation bytes take no column of their own.
std::size_t Width(std::string_view text) noexcept {
    // Counts the bytes that start a UTF-8 character. For example, "é", which is two bytes, counts
    // 1.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Pads by characters, not bytes, so that columns stay aligned after field names with accented
// letters.
void Pad(std::ostream& out, std::string_view text, std::size_t width) {
    out << text;
    for (std::size_t w = Width(text); w < width; ++w)
        out << ' ';
}

std::string Position(const Veld& veld) {
    // Start counts from 0 and is shown from 1. Start 2 with Eind 5 prints "3-5".
    return std::to_string(veld.Start + 1) + '-' + std::to_string(veld.Eind);
}

void PrintLine(const DocumentInput& input, std::string_view klasse, const checks::RecordRules& record,
               std::int64_t number, std::string_view line, std::int64_t length, encoding::Encoding encoding,
               std::ostream& out) {
    const Regel& regel = *record.regel;
    out << input.Shown() << ':' << number << ": record " << Printable(regel.Kenmerk) << ' '
        << Printable(regel.Naam, 200) << " of " << klasse << ", ";
    if (record.length)
        out << *record.length << " positions";
    else
        out << "only its record kind is known";
    // value_or(length) makes this false when the record's length is unknown, so only a known
    // length that differs is mentioned.
    if (length != record.length.value_or(length))
        out << "; the line has " << length;
    out << '\n';

    std::vector<std::string> names;
    std::size_t nameWidth = std::string_view("Field").size();
    std::size_t positionWidth = std::string_view("Position").size();
    // The Number and Type columns are as wide as their headings. Their values are cut to that
    // width by orDash's second argument.
    constexpr std::size_t numberWidth = std::string_view("Number").size();
    constexpr std::size_t typeWidth = std::string_view("Type").size();
    for (const Veld& veld : regel.Velden) {
        names.push_back(Printable(veld.Naam, 200));
        nameWidth = std::max(nameWidth, Width(names.back()));
        positionWidth = std::max(positionWidth, Position(veld).size());
    }
    // A field with no number or no type shows "-".
    const auto orDash = [](std::string_view text, std::size_t most) {
        return text.empty() ? std::string("-") : Printable(text, most);
    };
    Pad(out, "Field", nameWidth + 2);
    Pad(out, "Number", numberWidth + 2);
    Pad(out, "Type", typeWidth + 2);
    Pad(out, "Position", positionWidth + 2);
    out << "Value\n";
    for (std::size_t i = 0; i < regel.Velden.size(); ++i) {
        const Veld& veld = regel.Velden[i];
        Pad(out, names[i], nameWidth + 2);
        Pad(out, orDash(veld.Nummer, numberWidth), numberWidth + 2);
        Pad(out, orDash(veld.Type, typeWidth), typeWidth + 2);
        Pad(out, Position(veld), positionWidth + 2);
        const FieldText text = FieldOf(veld, line, length, encoding);
        // Written as UTF-8 whatever the file's encoding; in UTF-8 a byte that is no character shows as \xNN.
        const std::string value = encoding == encoding::Encoding::Utf8
                                      ? std::string(text.value)
                                      : encoding::ToUtf8(text.value, encoding::Encoding::Windows1252);
        // value.size() is an upper bound on its characters, so nothing is cut; control bytes are
        // only escaped.
        out << Printable(value, value.size());
        // With Lengte 8 and the line ending 3 characters into the field, missing is 5, so "cut
        // short" is shown. Had the line ended before the field, "missing" is shown.
        if (text.missing > 0)
            out << (text.value.empty() ? "(" : " (") << (text.missing == veld.Lengte ? "missing" : "cut short")
                << ": the line ends at " << length << ')';
        out << '\n';
    }
    // The characters of the line past the record's defined length are counted, not shown.
    if (record.length && length > *record.length)
        out << '(' << length - *record.length << " more characters after position " << *record.length << ")\n";
}

// Installs any user layouts, recognises the document and settles its encoding. It then splits it
// into lines until the wanted one is found, matches that line to a record kind, and prints its
// fields.
ExitCode RunShow(const Options& options, std::ostream& out, std::ostream& err) {
    UserLayouts userLayouts;
    // User layouts are installed only when --layouts was given.
    if (options.layoutsOption->count() > 0)
        if (const ExitCode code = userLayouts.Install(options.layouts, err); code != ExitCode::Ok)
            return code;
    DocumentInput input(options.file);
    const std::optional<Recognised> document = OpenAndRecognise(input, userLayouts.Installed(), err);
    if (!document)
        return ExitCode::Unreadable;
    const Bericht* bericht = document->bericht;
    std::string_view head = document->head;
    const std::optional<encoding::Encoding> encoding = EncodingOf(options.encoding, input, head);
    if (!encoding)
        return input.Fail(err, input.Reason());

    const checks::LineCheck check(*bericht, *encoding);
    // --line counts from 1; the splitter's numbers count from 0.
    const std::int64_t wanted = options.line - 1;
    // Each line is kept only up to the longest record, so a very long line costs no more memory
    // than that.
    LineSplitter lines(check.LongestRecord(), *encoding);
    std::string found;
    std::int64_t foundLength = -1;
    // Returning false at the wanted line stops the splitting, so lines after it are never read.
    // The kept bytes are trimmed to exactly the longest record's characters, as the splitter may
    // hand over more.
    const auto onLine = [&](std::string_view start, std::int64_t length, std::int64_t number) {
        if (number != wanted)
            return true;
        found.assign(start.substr(0, encoding::ColumnBytes(start, *encoding, 0, static_cast<std::int64_t>(check.LongestRecord())).end));
        foundLength = length;
        return false;
    };
    if (!SplitDocument(input, head, lines, onLine))
        return input.Fail(err, input.Reason());
    if (foundLength < 0)
        return input.Fail(err, "there is no line " + std::to_string(options.line) + ": it has " +
                                   std::to_string(lines.Lines()) + (lines.Lines() == 1 ? " line" : " lines"));

    const std::string where = "line " + std::to_string(options.line) + ": ";
    if (foundLength == 0)
        return input.Fail(err, where + "the line is empty");
    // When no record kind matches, the message quotes the line's first two bytes as its kind and
    // lists every kind of the definition.
    const auto index = check.Find(found);
    if (!index)
        return input.Fail(err, where + "record kind '" + Printable(std::string_view(found).substr(0, 2)) +
                                   "' is not one of " + bericht->Klasse() + "'s: " + KindsOf(*bericht));
    PrintLine(input, bericht->Klasse(), check.Records()[*index], options.line, found, foundLength, *encoding, out);
    return Finish(out, err);
}

}  // namespace

// Registers the show subcommand. options is shared by the option bindings and the run callback.
Subcommand AddShow(CLI::App& korvex) {
    auto options = std::make_shared<Options>();
    CLI::App* command = korvex.add_subcommand("show", "Show the fields of a line of an EI file");
    command->footer(
        "Prints the line's record kind and name and its definition, then one row per\n"
        "field: its name, its element number and type (N or AN; - where the definition\n"
        "gives none), its position (from 1, first-last, as Vektis' record-layout\n"
        "sheets count) and its value exactly as the line holds it, written in UTF-8,\n"
        "control characters and bytes that are no UTF-8 escaped (\\t, \\xNN). Positions\n"
        "count characters: of UTF-8 or of Windows-1252 (--encoding; auto decides from the\n"
        "file as 'korvex check' does). Without --line, the first line,\n"
        "the header record. Lines are counted as the editor counts them: LF, CR LF and\n"
        "a lone CR each end one. FILE '-' is standard input.\n"
        "\n"
        "Exit status: 0 shown; 2 the file cannot be read or recognised, has no such line,\n"
        "or the line is of no record kind of its definition (or bad usage).");
    command->add_option("FILE", options->file, "An EI file; - for standard input")->required();
    // DecimalNumber(1, ...) refuses 0 and reads 010 as ten.
    command->add_option("--line", options->line, "The line to show, from 1")
        ->transform(DecimalNumber(1, "a line number"))
        ->type_name("N")
        ->capture_default_str();
    AddEncodingOption(*command, options->encoding);
    options->layoutsOption = command->add_option(
        "--layouts", options->layouts,
        "A folder of layout files (*.layout, see docs/LAYOUTS.md) to recognise the file by as well");
    return {command, [options](std::ostream& out, std::ostream& err) {
                // RunShow runs inside ReadingDocument, which is given the file name and err along
                // with it.
                return ReadingDocument(options->file, err, [&] { return RunShow(*options, out, err); });
            }};
}

}  // namespace korvex::cli
