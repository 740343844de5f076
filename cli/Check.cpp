// `korvex check [--lang en|nl] [--format text|json] [--max-per-rule N] [--layouts DIR] FILE...`.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "checks/DocumentCheck.h"
#include "cli/DocumentInput.h"
#include "cli/Printable.h"
#include "cli/Subcommand.h"
#include "cli/UserLayouts.h"

namespace korvex::cli {

namespace {

using Json = nlohmann::ordered_json;  // keys in the order written: name first

struct Options {
    std::vector<std::string> files;
    std::string lang = "en";
    std::string format = "text";
    std::int64_t maxPerRule = 100;
    std::string encoding = "auto";
    std::string layouts;
    CLI::Option* layoutsOption = nullptr;
};

// Field names come from the definitions (user layouts included): shown whole, escaped.
constexpr std::size_t shownName = 200;

// One file's outcome. Its findings' field names point into the definition
// checked: use them while the registry holds it, that is within the command.
struct Checked {
    std::string name;
    const Bericht* bericht = nullptr;
    std::optional<std::int64_t> lines;  // none where the file was not read through
    checks::Report report;
    std::optional<encoding::Encoding> encoding;  // what it was checked in
    std::string error;  // why the file is unreadable, unrecognised or no text; empty when none

    [[nodiscard]] std::int64_t FindingCount() const noexcept {
        return static_cast<std::int64_t>(report.findings.size()) + report.OmittedTotal();
    }
};

// Feeds the checker, and notes where the first NUL byte lies: its line from
// the checker's count of the lines before it, its column from the bytes since
// the last line end. Looks for nothing more once one is found.
class NulTracker {
public:
    template <class Checker>
    void Feed(Checker& checker, std::string_view bytes) {
        if (!found) {
            if (const void* nul = std::memchr(bytes.data(), '\0', bytes.size())) {
                const auto offset = static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data());
                const std::string_view before = bytes.substr(0, offset);
                checker.Feed(before);
                Track(before);
                found = true;
                // A CR just before is a lone CR: it ended a line the checker counts only at its next byte.
                line = checker.LinesChecked() + (lastCr ? 1 : 0) + 1;
                column = tail + 1;
                checker.Feed(bytes.substr(offset));
                return;
            }
            Track(bytes);
        }
        checker.Feed(bytes);
    }

    [[nodiscard]] std::optional<std::string> Reason() const {
        if (!found)
            return std::nullopt;
        return "it is not a text file: a NUL byte at line " + std::to_string(line) + ", column " +
               std::to_string(column);
    }

private:
    void Track(std::string_view bytes) noexcept {
        if (bytes.empty())
            return;
        const std::size_t end = bytes.find_last_of("\r\n");
        tail = end == std::string_view::npos ? tail + static_cast<std::int64_t>(bytes.size())
                                             : static_cast<std::int64_t>(bytes.size() - end - 1);
        lastCr = bytes.back() == '\r';
    }

    bool found = false;
    std::int64_t tail = 0;  // bytes of the current line so far
    bool lastCr = false;
    std::int64_t line = 0;
    std::int64_t column = 0;
};

Checked CheckReadable(std::string_view argument, const Options& options, bool userLayouts) {
    Checked result;
    DocumentInput input(argument);
    result.name = input.Shown();
    if (!input.Opened()) {
        result.error = input.Reason();
        return result;
    }
    const std::string_view head = input.Next();
    if (input.Failed()) {
        result.error = input.Reason();
        return result;
    }
    const Bericht* bericht = RecogniseDocument(head, userLayouts, result.error);
    if (bericht == nullptr) {
        // The engine's own finding for a header it cannot place, from the first line alone.
        if (!head.empty()) {
            const std::string_view first = head.substr(0, std::min(head.find_first_of("\r\n"), head.size()));
            result.report = checks::CheckDocument(first, {static_cast<std::size_t>(options.maxPerRule)});
        }
        return result;
    }
    result.bericht = bericht;
    const auto maxPerRule = static_cast<std::size_t>(options.maxPerRule);
    NulTracker nul;
    // Read once: `auto` checks in both encodings while it cannot yet tell.
    const auto checkAll = [&](auto& checker) {
        for (std::string_view slice = head; !slice.empty(); slice = input.Next())
            nul.Feed(checker, slice);
        return !input.Failed();
    };
    bool read = false;
    if (const auto fixed = FixedEncoding(options.encoding)) {
        checks::DocumentChecker checker(*bericht, {maxPerRule, *fixed});
        if ((read = checkAll(checker))) {
            result.report = checker.Finish();
            result.encoding = fixed;
        }
    } else {
        checks::AutoEncodingChecker checker(*bericht, {maxPerRule});
        if ((read = checkAll(checker))) {
            result.report = checker.Finish();
            result.encoding = checker.Decided();
        }
    }
    if (!read) {
        // Findings of a part are no result: the file is named unreadable, nothing else.
        result.error = input.Reason();
        return result;
    }
    result.lines = result.report.lines;
    if (const auto reason = nul.Reason())
        result.error = *reason;
    return result;
}

// A file whose check fails (out of memory for a cap set too high, say) is named
// as one that could not be checked; the others are still checked.
Checked CheckFile(std::string_view argument, const Options& options, bool userLayouts) {
    try {
        return CheckReadable(argument, options, userLayouts);
    } catch (const std::exception& e) {
        Checked failed;
        failed.name = DocumentInput::ShownName(argument);
        failed.error = "it cannot be checked: " + Printable(e.what(), 300);
        return failed;
    }
}

std::string Plural(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

void PrintText(const Checked& file, checks::Language language, std::int64_t maxPerRule, std::ostream& out) {
    for (const checks::Finding& finding : file.report.findings) {
        out << file.name << ':' << finding.line + 1 << ':' << finding.columnStart + 1 << ": "
            << checks::RuleId(finding.rule) << ": " << checks::Message(finding, language);
        if (!finding.veld.empty())
            out << " [" << Printable(finding.veld, shownName) << ']';
        out << '\n';
    }
    if (const std::int64_t omitted = file.report.OmittedTotal(); omitted > 0) {
        out << file.name << ": " << Plural(omitted, "more finding", "more findings")
            << " not shown, beyond --max-per-rule " << maxPerRule << ':';
        const char* separator = " ";
        for (std::size_t rule = 0; rule < checks::RuleCount; ++rule)
            if (file.report.omitted[rule] > 0) {
                out << separator << checks::RuleId(static_cast<checks::Rule>(rule)) << ' ' << file.report.omitted[rule];
                separator = ", ";
            }
        out << '\n';
    }
}

// Null for an empty text: a file finding has no record kind, a line finding no field.
Json TextOrNull(std::string_view text) {
    return text.empty() ? Json() : Json(std::string(text));
}

Json FileReport(const Checked& file, checks::Language language) {
    Json findings = Json::array();
    for (const checks::Finding& finding : file.report.findings) {
        // Columns from 1, the end the column after the range, as SARIF counts them.
        findings.push_back({
            {"line", finding.line + 1},
            {"column", finding.columnStart + 1},
            {"endColumn", finding.columnEnd + 1},
            {"recordKind", TextOrNull(Printable(finding.kind.View()))},
            {"field", TextOrNull(finding.veld)},
            {"rule", checks::RuleId(finding.rule)},
            {"message", checks::Message(finding, language)},
        });
    }
    Json omitted = Json::object();
    for (std::size_t rule = 0; rule < checks::RuleCount; ++rule)
        if (file.report.omitted[rule] > 0)
            omitted[std::string(checks::RuleId(static_cast<checks::Rule>(rule)))] = file.report.omitted[rule];
    return {
        {"name", file.name},
        {"definition", file.bericht ? Json(file.bericht->Klasse()) : Json()},
        {"encoding", file.encoding ? Json(std::string(encoding::EncodingName(*file.encoding))) : Json()},
        {"lines", file.lines ? Json(*file.lines) : Json()},
        {"error", TextOrNull(file.error)},
        {"findings", std::move(findings)},
        {"omitted", std::move(omitted)},
    };
}

struct Totals {
    std::int64_t files = 0;
    std::int64_t lines = 0;
    std::int64_t findings = 0;  // with those not shown
    std::int64_t omitted = 0;
    std::int64_t withFindings = 0;
    std::int64_t clean = 0;
    std::int64_t unreadable = 0;

    void Add(const Checked& file) {
        ++files;
        lines += file.lines.value_or(0);
        findings += file.FindingCount();
        omitted += file.report.OmittedTotal();
        withFindings += file.FindingCount() > 0 ? 1 : 0;
        unreadable += file.error.empty() ? 0 : 1;
        clean += file.error.empty() && file.FindingCount() == 0 ? 1 : 0;
    }
};

void PrintSummary(const Totals& totals, std::ostream& out) {
    out << "korvex check: " << Plural(totals.files, "file", "files") << ", " << Plural(totals.lines, "line", "lines")
        << ": ";
    if (totals.findings == 0)
        out << "no findings";
    else
        out << Plural(totals.findings, "finding", "findings") << " in " << Plural(totals.withFindings, "file", "files");
    if (totals.omitted > 0)
        out << " (" << totals.omitted << " not shown)";
    if (totals.unreadable > 0)
        out << "; " << Plural(totals.unreadable, "file", "files") << " unreadable or unrecognised (see standard error)";
    out << '\n';
}

ExitCode RunCheck(const Options& options, std::ostream& out, std::ostream& err) {
    UserLayouts userLayouts;
    if (options.layoutsOption->count() > 0)
        if (const ExitCode code = userLayouts.Install(options.layouts, err); code != ExitCode::Ok)
            return code;
    const checks::Language language = options.lang == "nl" ? checks::Language::Dutch : checks::Language::English;
    const bool json = options.format == "json";

    Totals totals;
    Json files = Json::array();
    for (const std::string& argument : options.files) {
        const Checked file = CheckFile(argument, options, userLayouts.Installed());
        totals.Add(file);
        if (json)
            files.push_back(FileReport(file, language));
        else
            PrintText(file, language, options.maxPerRule, out);
        if (!file.error.empty())
            err << "korvex: " << file.name << ": " << file.error << '\n';
        if (!out)
            break;
    }
    if (json) {
        const Json report = {
            {"korvex", KORVEX_VERSION},
            {"language", options.lang},
            {"maxPerRule", options.maxPerRule},
            {"files", std::move(files)},
            {"summary",
             {{"files", totals.files},
              {"lines", totals.lines},
              {"findings", totals.findings},
              {"omitted", totals.omitted},
              {"filesWithFindings", totals.withFindings},
              {"filesClean", totals.clean},
              {"filesUnreadable", totals.unreadable}}},
        };
        out << report.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    } else {
        PrintSummary(totals, out);
    }
    if (const ExitCode written = Finish(out, err); written != ExitCode::Ok)
        return written;
    if (totals.unreadable > 0)
        return ExitCode::Unreadable;
    return totals.findings > 0 ? ExitCode::Faults : ExitCode::Ok;
}

}  // namespace

Subcommand AddCheck(CLI::App& korvex) {
    auto options = std::make_shared<Options>();
    CLI::App* command = korvex.add_subcommand("check", "Check EI files against their definitions");
    command->footer(
        "Each file is recognised by its header, as the plug-in does, and checked line\n"
        "by line: the file (header, trailer, line ends, what follows the trailer), its\n"
        "records (kind, order, length), every field (mandatory, filler, numeric, dates,\n"
        "times, patterns, citizen service numbers) and the trailer's counters and total.\n"
        "\n"
        "Output: one line per finding, FILE:LINE:COL: RULE: MESSAGE [FIELD], with LINE\n"
        "and COL counted from 1 and COL the finding's first character, as editors and CI\n"
        "logs read them; then a line per file with the findings beyond --max-per-rule, and a\n"
        "summary line. A file that cannot be read, is empty, whose header answers to no\n"
        "definition, or that is no text (it holds a NUL byte; its findings are still\n"
        "listed) is named on standard error with the reason; the other files are still\n"
        "checked. FILE '-' is standard input, shown as <stdin>.\n"
        "\n"
        "Positions count characters: with --encoding utf-8 those of UTF-8 (a byte that\n"
        "is no UTF-8 character is a finding, record.utf8), with latin1 a byte each\n"
        "(Windows-1252); auto, the default, takes UTF-8 for a file that is valid UTF-8\n"
        "and holds a character beyond ASCII, else latin1.\n"
        "\n"
        "--format json writes one JSON document instead: per file its name, definition\n"
        "(class), encoding, lines, error (null when none), findings (line, column, endColumn: the\n"
        "column after the range, recordKind, field, rule, message) and omitted (per\n"
        "rule); then a summary.\n"
        "\n"
        "Exit status: 0 every file clean, 1 findings, 2 a file unreadable or\n"
        "unrecognised (or bad usage), 4 the output could not be written.");
    command->add_option("FILE", options->files, "EI files to check; - for standard input")->required();
    command->add_option("--lang", options->lang, "The language of the messages: en (English) or nl (Dutch)")
        ->check(CLI::IsMember({"en", "nl"}))
        ->capture_default_str();
    command->add_option("--format", options->format, "text: a line per finding; json: one JSON document")
        ->check(CLI::IsMember({"text", "json"}))
        ->capture_default_str();
    command
        ->add_option("--max-per-rule", options->maxPerRule,
                     "Findings shown per rule and file; the rest are counted (0: counts only)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    AddEncodingOption(*command, options->encoding);
    options->layoutsOption = command->add_option(
        "--layouts", options->layouts,
        "A folder of layout files (*.layout, see docs/LAYOUTS.md) to recognise files by as well");
    return {command, [options](std::ostream& out, std::ostream& err) { return RunCheck(*options, out, err); }};
}

}  // namespace korvex::cli
