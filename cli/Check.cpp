// `korvex check [--lang en|nl] [--format text|json] [--max-per-rule N] [--level N1..N5] [--layouts DIR]
// [--codes DIR] FILE...`.
#include <algorithm>
#include <array>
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
#include "cli/OptionValues.h"
#include "cli/Printable.h"
#include "cli/Subcommand.h"
#include "cli/UserCodeLists.h"
#include "cli/UserLayouts.h"
#include "cli/Words.h"

namespace korvex::cli {

namespace {

using Json = nlohmann::ordered_json;  // keys in the order written: name first

// Filled in by CLI11 through the shared pointer made in AddCheck and read by RunCheck. The two
// option pointers let RunCheck ask whether --layouts or --codes was given at all, through count(),
// rather than judging by an empty folder string.
struct Options {
    std::vector<std::string> files;
    std::string lang = "en";
    std::string format = "text";
    // The DecimalNumber(0, ...) transform keeps this at 0 or more, so CheckReadable can cast it to
    // size_t; 0 lists no findings and only counts them.
    std::int64_t maxPerRule = 100;
    // Handed to FixedEncoding; where that gives no encoding, as for "auto", CheckReadable decides
    // the encoding while it reads.
    std::string encoding = "auto";
    std::string layouts;
    CLI::Option* layoutsOption = nullptr;
    // IsMember limits this to N1..N5; CheckReadable still falls back to N5 if LevelFromName gives
    // nothing.
    std::string level = "N5";
    std::string codes;
    CLI::Option* codesOption = nullptr;
};

// Field names come from the definitions (user layouts included): shown whole, escaped.
constexpr std::size_t shownName = 200;

// One file's outcome, its findings aside: those are written as they are found.
struct Checked {
    // The name as DocumentInput shows it, so '-' becomes <stdin>; it is also the prefix of every
    // text finding of the file.
    std::string name;
    // Set only once the header is recognised and the check goes on; it stays null for a file that
    // could not be opened or placed.
    const Bericht* bericht = nullptr;
    std::optional<std::int64_t> lines;  // none where the file was not read through
    std::optional<encoding::Encoding> encoding;  // what it was checked in
    // Taken from Listing::Listed once the file's findings are written.
    std::int64_t listed = 0;            // findings written
    // Indexed by the rule's numeric value, 0 to RuleCount - 1, as EndFile reads it back.
    std::array<std::int64_t, checks::RuleCount> omitted{};  // per rule, beyond --max-per-rule
    std::string error;  // why the file is unreadable, unrecognised or no text; empty when none
    std::int64_t linesUnchecked = 0;    // their record layout is not published
    std::int64_t fieldsUnchecked = 0;   // their values: the code list is unknown
    // Code list names, made printable and cut to 64 characters in CheckReadable.
    std::vector<std::string> listsUnknown;

    // Sums the per-rule counts; for example, omitted counts of 0, 3 and 2 give 5.
    [[nodiscard]] std::int64_t OmittedTotal() const noexcept {
        std::int64_t total = 0;
        for (const std::int64_t count : omitted)
            total += count;
        return total;
    }
    // Shown and unshown together: 100 listed and 5 omitted give 105. Totals and the exit status
    // use this, so with --max-per-rule 0 a file still counts as having findings.
    [[nodiscard]] std::int64_t FindingCount() const noexcept { return listed + OmittedTotal(); }
};

// Feeds the checker, and notes where the first NUL byte lies: its line from
// the checker's count of the lines before it, its column from the bytes since
// the last line end. Looks for nothing more once one is found.
class NulTracker {
public:
    // Only the slice holding the first NUL is split. The part before it is fed and tracked first,
    // so the checker's line count covers the lines before the NUL. The rest, from the NUL on, is
    // fed next. After that, every slice goes straight through.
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
                // Counts bytes, not characters: tail is the byte count since the last CR or LF.
                column = tail + 1;
                // The NUL and what follows are still checked, so their findings are listed as
                // well.
                checker.Feed(bytes.substr(offset));
                return;
            }
            // Tracking stops once a NUL is found; tail and lastCr then keep the values they had at
            // the NUL.
            Track(bytes);
        }
        checker.Feed(bytes);
    }

    // Gives nothing until a NUL is seen. Otherwise it gives NotText's text for that line and
    // column, which CheckReadable stores as the file's error after the report.
    [[nodiscard]] std::optional<std::string> Reason() const {
        if (!found)
            return std::nullopt;
        return NotText({line, column});
    }

private:
    void Track(std::string_view bytes) noexcept {
        if (bytes.empty())
            return;
        // tail restarts after the last CR or LF in the slice. A slice without either continues the
        // previous line: tail 3 plus "xy" gives 5, while "a\r\nbc" gives 2.
        const std::size_t end = bytes.find_last_of("\r\n");
        tail = end == std::string_view::npos ? tail + static_cast<std::int64_t>(bytes.size())
                                             : static_cast<std::int64_t>(bytes.size() - end - 1);
        // An empty slice returns early above, so when the NUL is the first byte of a slice, lastCr
        // still holds the final byte of the previous slice.
        lastCr = bytes.back() == '\r';
    }

    bool found = false;
    std::int64_t tail = 0;  // bytes of the current line so far
    bool lastCr = false;
    std::int64_t line = 0;
    std::int64_t column = 0;
};

// For example, (1, "line", "lines") gives "1 line" and 0 gives "0 lines".
std::string Plural(std::int64_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

// Null for an empty text: a file finding has no record kind, a line finding no field.
Json TextOrNull(std::string_view text) {
    return text.empty() ? Json() : Json(std::string(text));
}

// Writes a value as dump(2) would inside a document, its lines indented.
void WriteJson(const Json& value, std::size_t indent, std::ostream& out) {
    // Indent 2, non-ASCII kept as is, and invalid UTF-8 replaced by U+FFFD rather than thrown. The
    // first line is not indented, since the caller has already placed it. Each later line gets the
    // margin, so a value dumped as "{\n  \"a\": 1\n}" at indent 6 lines up under its key.
    const std::string text = value.dump(2, ' ', false, Json::error_handler_t::replace);
    const std::string margin(indent, ' ');
    std::size_t from = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', from)) {
        out.write(text.data() + from, static_cast<std::streamsize>(end - from));
        out << '\n' << margin;
        from = end + 1;
    }
    out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

// Add is called once per file in RunCheck, and End turns the totals into the summary.
struct Totals {
    std::int64_t files = 0;
    std::int64_t lines = 0;
    std::int64_t findings = 0;  // with those not shown
    std::int64_t omitted = 0;
    std::int64_t withFindings = 0;
    std::int64_t clean = 0;
    std::int64_t unreadable = 0;
    std::int64_t linesUnchecked = 0;
    std::int64_t fieldsUnchecked = 0;
    std::vector<std::string> listsUnknown;

    void Add(const Checked& file) {
        linesUnchecked += file.linesUnchecked;
        fieldsUnchecked += file.fieldsUnchecked;
        // Deduplicated across files in first-seen order, with a linear search for each name.
        for (const std::string& name : file.listsUnknown)
            if (std::find(listsUnknown.begin(), listsUnknown.end(), name) == listsUnknown.end())
                listsUnknown.push_back(name);
        ++files;
        // A file that was not read through adds no lines.
        lines += file.lines.value_or(0);
        findings += file.FindingCount();
        omitted += file.OmittedTotal();
        // A file whose findings were all beyond the cap still counts. A file with an error can
        // count both here and as unreadable: one with a NUL byte, or one that failed partway.
        withFindings += file.FindingCount() > 0 ? 1 : 0;
        unreadable += file.error.empty() ? 0 : 1;
        // A file with lines left unchecked is not called clean.
        clean += file.error.empty() && file.FindingCount() == 0 && file.linesUnchecked == 0 ? 1 : 0;
    }
};

// The listing, text or JSON, written while the files are checked: each finding
// as the checker finds it, so that memory stays flat whatever --max-per-rule.
class Listing final : public checks::FindingSink {
public:
    // Holds Options by reference, so the options must outlive the listing, as RunCheck's do. The
    // calls must come in order: Begin, then BeginFile, Add and EndFile for each file, then End.
    Listing(const Options& options, std::ostream& out)
        : options(options), language(options.lang == "nl" ? checks::Language::Dutch : checks::Language::English),
          json(options.format == "json"), out(out) {}

    // Text mode writes nothing before the first finding. JSON opens the document and the files
    // array, which BeginFile adds to and End closes.
    void Begin() {
        if (!json)
            return;
        out << "{\n  \"korvex\": " << Json(KORVEX_VERSION).dump() << ",\n  \"language\": " << Json(options.lang).dump()
            << ",\n  \"maxPerRule\": " << options.maxPerRule << ",\n  \"level\": " << Json(options.level).dump()
            << ",\n  \"files\": [";
    }

    // The file's findings follow, then End.
    void BeginFile(const std::string& name, const Bericht* bericht) {
        // began and shownFile let FileBegun tell CheckFile whether this file's entry is already
        // open, so that an exception never opens it twice.
        began = true;
        shownFile = name;
        findings = 0;
        if (!json)
            return;
        // files counts the entries written, so every entry but the first is preceded by a comma;
        // End uses the same count to close an empty array.
        out << (files++ > 0 ? ",\n    {\n" : "\n    {\n") << "      \"name\": ";
        WriteJson(Json(name), 6, out);
        out << ",\n      \"definition\": ";
        WriteJson(bericht ? Json(bericht->Klasse()) : Json(), 6, out);
        out << ",\n      \"findings\": [";
    }

    // Called by the checker through check.stream, or by CappedFindings. findings counts the
    // findings of the current file only and is reset by BeginFile.
    void Add(const checks::Finding& finding) override {
        ++findings;
        if (!json) {
            out << shownFile << ':' << finding.line + 1 << ':' << finding.columnStart + 1 << ": "
                << checks::LevelName(checks::LevelOf(finding.rule)) << ' ' << checks::RuleId(finding.rule) << ": "
                << checks::Message(finding, language);
            if (!finding.veld.empty()) {
                // "0413 Prestatievolgnummer Algemeen": the element number first, where the definition gives it.
                out << " [";
                if (!finding.nummer.empty())
                    out << Printable(finding.nummer, 8) << ' ';
                out << Printable(finding.veld, shownName) << ']';
            }
            out << '\n';
            return;
        }
        // Columns from 1, the end the column after the range, as SARIF counts them.
        const Json object = {
            {"line", finding.line + 1},
            {"column", finding.columnStart + 1},
            {"endColumn", finding.columnEnd + 1},
            {"recordKind", TextOrNull(Printable(finding.kind.View()))},
            {"field", TextOrNull(finding.veld)},
            {"element", TextOrNull(Printable(finding.nummer))},
            {"rule", checks::RuleId(finding.rule)},
            {"level", checks::LevelName(checks::LevelOf(finding.rule))},
            {"message", checks::Message(finding, language)},
        };
        // findings has already been incremented, so 1 marks the first finding, which takes no
        // comma.
        out << (findings > 1 ? ",\n        " : "\n        ");
        WriteJson(object, 8, out);
    }

    void EndFile(const Checked& file) {
        if (json) {
            // Only rules with a count above 0, keyed by rule id in rule order; ordered_json keeps
            // that order.
            Json omitted = Json::object();
            for (std::size_t rule = 0; rule < checks::RuleCount; ++rule)
                if (file.omitted[rule] > 0)
                    omitted[std::string(checks::RuleId(static_cast<checks::Rule>(rule)))] = file.omitted[rule];
            // An empty findings array closes on the same line as "[]", and a filled one on its own
            // line.
            out << (findings > 0 ? "\n      ],\n" : "],\n") << "      \"omitted\": ";
            WriteJson(omitted, 6, out);
            out << ",\n      \"encoding\": ";
            WriteJson(file.encoding ? Json(std::string(encoding::EncodingName(*file.encoding))) : Json(), 6, out);
            out << ",\n      \"lines\": ";
            WriteJson(file.lines ? Json(*file.lines) : Json(), 6, out);
            out << ",\n      \"error\": ";
            WriteJson(TextOrNull(file.error), 6, out);
            out << ",\n      \"linesUnchecked\": " << file.linesUnchecked << ",\n      \"fieldsUnchecked\": "
                << file.fieldsUnchecked << ",\n      \"codeListsUnknown\": ";
            WriteJson(Json(file.listsUnknown), 6, out);
            out << "\n    }";
            return;
        }
        // The text-mode lines for a file come after its findings, and only when there is something
        // to report. Errors go to standard error in RunCheck.
        if (file.linesUnchecked > 0)
            out << file.name << ": "
                << (language == checks::Language::Dutch
                        ? Plural(file.linesUnchecked, "regel", "regels") + " niet gecontroleerd: indeling onbekend\n"
                        : Plural(file.linesUnchecked, "line", "lines") + " not checked: record layout not published\n");
        if (const std::int64_t omitted = file.OmittedTotal(); omitted > 0) {
            out << file.name << ": "
                << (language == checks::Language::Dutch
                        ? Plural(omitted, "bevinding meer", "bevindingen meer") + " niet getoond, boven --max-per-rule "
                        : Plural(omitted, "more finding", "more findings") + " not shown, beyond --max-per-rule ")
                << options.maxPerRule << ':';
            // The first rule gets a space and later ones ", ": counts of 3 and 2 read ": A 3, B 2"
            // for rules A and B.
            const char* separator = " ";
            for (std::size_t rule = 0; rule < checks::RuleCount; ++rule)
                if (file.omitted[rule] > 0) {
                    out << separator << checks::RuleId(static_cast<checks::Rule>(rule)) << ' ' << file.omitted[rule];
                    separator = ", ";
                }
            out << '\n';
        }
    }

    [[nodiscard]] std::int64_t Listed() const noexcept { return findings; }
    // False once a write to the output has failed; CheckReadable then stops feeding slices, and
    // RunCheck stops after the file.
    [[nodiscard]] bool Writing() const { return static_cast<bool>(out); }
    [[nodiscard]] bool FileBegun(const std::string& name) const { return began && shownFile == name; }

    void End(const Totals& totals);

private:
    const Options& options;
    checks::Language language;
    bool json;
    std::ostream& out;
    std::string shownFile;
    std::int64_t files = 0;
    std::int64_t findings = 0;  // of the file
    bool began = false;
};

// Checks one file, its findings written to the listing as they are found.
void CheckReadable(std::string_view argument, const Options& options, bool userLayouts, Listing& listing,
                   Checked& result) {
    // One set of options for both the check and an unrecognised file's header finding, so both use
    // the same cap and level.
    checks::CheckOptions check;
    check.maxPerRule = static_cast<std::size_t>(options.maxPerRule);
    check.stream = &listing;
    check.maxLevel = checks::LevelFromName(options.level).value_or(checks::Level::N5);
    DocumentInput input(argument);
    result.name = input.Shown();
    // head is read only if the file opened. It serves both to recognise the document and as the
    // first slice checked, so it is not read twice.
    std::string_view head = input.Opened() ? input.Next() : std::string_view();
    // The entry is begun with no definition and the input's reason as the error; lines stays
    // empty, so the summary adds none.
    if (!input.Opened() || input.Failed()) {
        listing.BeginFile(result.name, nullptr);
        result.error = input.Reason();
        return;
    }
    // Recognition comes before BeginFile, so the JSON entry can name the class, or null.
    const Bericht* bericht = RecogniseDocument(head, userLayouts, result.error);
    listing.BeginFile(result.name, bericht);
    if (bericht == nullptr) {
        // The engine's own finding for a header it cannot place, from the first line alone.
        if (!head.empty()) {
            // The first line up to the first CR or LF; min turns npos into the whole head.
            const std::string_view first = head.substr(0, std::min(head.find_first_of("\r\n"), head.size()));
            // Held to --max-per-rule as every other finding.
            checks::CappedFindings capped(check.maxPerRule, &listing, check.maxLevel);
            for (const checks::Finding& finding : checks::CheckDocument(first).findings)
                capped.Add(finding);
            // Read from the listing after the capped findings have been added, so it counts only
            // those written.
            result.listed = listing.Listed();
            result.omitted = capped.OmittedPerRule();
            // Its lines are still counted, as the summary counts those of every file read.
            LineSplitter lines(0);
            const auto none = [](std::string_view, std::int64_t, std::int64_t) { return true; };
            if (SplitDocument(input, head, lines, none))
                result.lines = lines.Lines();
        }
        return;
    }
    result.bericht = bericht;
    // Findings are written as they are found, so `auto` cannot wait for the end to
    // decide: while the document is ASCII both encodings find the same; at the first
    // slice beyond it, the rest is read through once to decide (standard input kept
    // in a temporary file from there on), and the check goes on in that encoding.
    const std::optional<encoding::Encoding> fixed = FixedEncoding(options.encoding);
    // Without a fixed encoding, the check starts in Windows-1252: ASCII reads the same in both
    // encodings.
    checks::CheckOptions inEncoding = check;
    inEncoding.encoding = fixed.value_or(encoding::Encoding::Windows1252);
    checks::DocumentChecker checker(*bericht, inEncoding);
    // Built from the first checker at the moment of decision, when that checker has seen only
    // ASCII.
    std::optional<checks::DocumentChecker> utf8;  // auto, where the rest is UTF-8
    bool deciding = !fixed;
    NulTracker nul;
    // Ends at the first empty slice or once the output can no longer be written.
    for (std::string_view slice = head; !slice.empty() && listing.Writing(); slice = input.Next()) {
        // The decision is taken once, at the first non-ASCII slice; deciding stays false
        // afterwards.
        if (deciding && !encoding::IsAscii(slice)) {
            deciding = false;
            const auto decided = input.DecideEncoding(slice);
            // With no answer, the loop stops and the file goes on to the Failed test below.
            if (!decided)
                break;
            if (*decided == encoding::Encoding::Utf8)
                utf8.emplace(checker, encoding::Encoding::Utf8);
            // The slice in hand is not fed; the check resumes with what input.Next gives after the
            // decision.
            slice = input.Next();
            if (slice.empty())
                break;
        }
        // Feeds whichever checker is active, through the NUL tracker.
        nul.Feed(utf8 ? *utf8 : checker, slice);
    }
    // None of the report's counts are taken, so lines stays empty.
    if (input.Failed()) {
        // The findings listed so far are of a part: the file is named unreadable.
        result.error = input.Reason();
        return;
    }
    // UTF-8 only where it was decided; otherwise the fixed encoding, or Windows-1252.
    result.encoding = utf8 ? encoding::Encoding::Utf8 : inEncoding.encoding;
    const checks::Report report = utf8 ? utf8->Finish() : checker.Finish();
    result.listed = listing.Listed();
    result.lines = report.lines;
    result.omitted = report.omitted;
    result.linesUnchecked = report.linesUnchecked;
    result.fieldsUnchecked = report.fieldsUnchecked;
    for (const std::string_view name : report.listsUnknown)
        result.listsUnknown.push_back(Printable(name, 64));
    // Set after the report, so a file with a NUL keeps its findings and line count but is counted
    // as unreadable.
    if (const auto reason = nul.Reason())
        result.error = *reason;
}

// JSON closes the files array and writes the summary. Text writes one line, for example "korvex
// check: 2 files, 10 lines: 3 findings in 1 file (1 not shown)".
void Listing::End(const Totals& totals) {
    if (json) {
        const Json summary = {{"files", totals.files},
                              {"lines", totals.lines},
                              {"findings", totals.findings},
                              {"omitted", totals.omitted},
                              {"filesWithFindings", totals.withFindings},
                              {"filesClean", totals.clean},
                              {"filesUnreadable", totals.unreadable},
                              {"linesUnchecked", totals.linesUnchecked},
                              {"fieldsUnchecked", totals.fieldsUnchecked}};
        // files counts the entries BeginFile wrote; with none, the array closes as "[]".
        out << (files > 0 ? "\n  ],\n" : "],\n") << "  \"summary\": ";
        WriteJson(summary, 2, out);
        out << "\n}\n";
        return;
    }
    const bool dutch = language == checks::Language::Dutch;
    out << "korvex check: " << (dutch ? Plural(totals.files, "bestand", "bestanden") : Plural(totals.files, "file", "files"))
        << ", " << (dutch ? Plural(totals.lines, "regel", "regels") : Plural(totals.lines, "line", "lines")) << ": ";
    if (totals.findings == 0)
        out << (dutch ? "geen bevindingen" : "no findings");
    else
        out << (dutch ? Plural(totals.findings, "bevinding", "bevindingen") : Plural(totals.findings, "finding", "findings"))
            << " in "
            << (dutch ? Plural(totals.withFindings, "bestand", "bestanden")
                      : Plural(totals.withFindings, "file", "files"));
    if (totals.omitted > 0)
        out << " (" << totals.omitted << (dutch ? " niet getoond)" : " not shown)");
    if (totals.linesUnchecked > 0)
        out << "; "
            << (dutch ? Plural(totals.linesUnchecked, "regel", "regels") + " niet gecontroleerd (indeling onbekend)"
                      : Plural(totals.linesUnchecked, "line", "lines") + " not checked (record layout not published)");
    if (totals.fieldsUnchecked > 0) {
        // The code list part is shown only inside the fields clause, since unknown lists leave
        // fields unchecked.
        const auto lists = static_cast<std::int64_t>(totals.listsUnknown.size());
        out << "; "
            << (dutch ? Plural(totals.fieldsUnchecked, "veld", "velden") + " zonder waardecontrole"
                      : Plural(totals.fieldsUnchecked, "field", "fields") + " not checked for values");
        if (lists > 0)
            out << " (" << (dutch ? Plural(lists, "codelijst", "codelijsten") + " onbekend; zie --codes"
                                  : Plural(lists, "code list", "code lists") + " unknown; see --codes")
                << ')';
    }
    if (totals.unreadable > 0)
        out << "; "
            << (dutch ? Plural(totals.unreadable, "bestand", "bestanden") +
                            " onleesbaar of niet herkend (zie de standaardfout)"
                      : Plural(totals.unreadable, "file", "files") + " unreadable or unrecognised (see standard error)");
    out << '\n';
}

// A file whose check fails (out of memory, say) is named as one that could not
// be checked; the others are still checked.
Checked CheckFile(std::string_view argument, const Options& options, bool userLayouts, Listing& listing) {
    // Catches std::exception from any step. The name is rebuilt from the argument, since result
    // may hold a partial state.
    Checked result;
    try {
        CheckReadable(argument, options, userLayouts, listing, result);
    } catch (const std::exception& e) {
        result.name = DocumentInput::ShownName(argument);
        // Opens the entry only if CheckReadable had not opened it yet; EndFile in RunCheck then
        // closes it, keeping the JSON whole.
        if (!listing.FileBegun(result.name))
            listing.BeginFile(result.name, nullptr);
        result.listed = listing.Listed();
        // Dropped, so a file that was counted only partly adds no lines to the summary.
        result.lines.reset();
        result.error = Words("it cannot be checked: ", "het kan niet worden gecontroleerd: ") + Printable(e.what(), 300);
    }
    return result;
}

ExitCode RunCheck(const Options& options, std::ostream& out, std::ostream& err) {
    // Set before any file is checked, so messages and Words texts use the chosen language.
    SetLanguage(options.lang == "nl" ? checks::Language::Dutch : checks::Language::English);
    UserLayouts userLayouts;
    // Layouts and code lists are installed before the listing begins. A failing install returns
    // its code before anything is written to the output.
    if (options.layoutsOption->count() > 0)
        if (const ExitCode code = userLayouts.Install(options.layouts, err); code != ExitCode::Ok)
            return code;
    UserCodeLists userCodes;
    if (options.codesOption->count() > 0)
        if (const ExitCode code = userCodes.Install(options.codes, err); code != ExitCode::Ok)
            return code;

    Totals totals;
    Listing listing(options, out);
    listing.Begin();
    for (const std::string& argument : options.files) {
        // Whether user layouts were installed decides how RecogniseDocument may place the file.
        const Checked file = CheckFile(argument, options, userLayouts.Installed(), listing);
        listing.EndFile(file);
        totals.Add(file);
        // Errors go to standard error as each file ends, in text and JSON alike.
        if (!file.error.empty())
            err << "korvex: " << file.name << ": " << file.error << '\n';
        // After a failed write no further file is checked, but End still runs and Finish reports
        // the failure.
        if (!out)
            break;
    }
    listing.End(totals);
    // The order of precedence: an output failure, then an unreadable file, then findings. One
    // unreadable file and one with findings give Unreadable.
    if (const ExitCode written = Finish(out, err); written != ExitCode::Ok)
        return written;
    if (totals.unreadable > 0)
        return ExitCode::Unreadable;
    return totals.findings > 0 ? ExitCode::Faults : ExitCode::Ok;
}

}  // namespace

Subcommand AddCheck(CLI::App& korvex) {
    // Shared between the option bindings and the run callback, which keeps the options alive after
    // AddCheck returns.
    auto options = std::make_shared<Options>();
    CLI::App* command = korvex.add_subcommand("check", "Check EI files against their definitions");
    command->footer(
        "Each file is recognised by its header, as the plug-in does, and checked line\n"
        "by line at Vektis' levels: N1 the file (header, trailer, line ends), N2 its\n"
        "structure (record kinds, order, parents, occurrences, length, duplicates,\n"
        "detail numbering), N3 every field's format (type, mandatory, filler, dates,\n"
        "times, patterns, alignment, zeros) and the trailer's counters, N4 values\n"
        "(allowed values, code lists, citizen service numbers), N5 relations (logical\n"
        "keys, the trailer's total).\n"
        "\n"
        "Output: one line per finding, FILE:LINE:COL: LEVEL RULE: MESSAGE [ELEMENT FIELD],\n"
        "with LINE and COL counted from 1 and COL the finding's first character, as\n"
        "editors and CI logs read them; then a line per file with the lines not checked\n"
        "because their record layout is not published and the findings beyond\n"
        "--max-per-rule; and a summary line, which counts the fields whose values went\n"
        "unchecked because their code list is unknown (see --codes). A file that cannot be read, is empty, whose header answers to no\n"
        "definition, or that is no text (it holds a NUL byte; its findings are still\n"
        "listed) is named on standard error with the reason; the other files are still\n"
        "checked. FILE '-' is standard input, shown as <stdin>.\n"
        "\n"
        "Positions count characters: with --encoding utf-8 those of UTF-8 (a byte that\n"
        "is no UTF-8 character is a finding, record.utf8), with latin1 a byte each\n"
        "(Windows-1252); auto, the default, takes UTF-8 for a file that is valid UTF-8\n"
        "and holds a character beyond ASCII, else latin1.\n"
        "\n"
        "--format json writes one JSON document instead, as the findings are found: per\n"
        "file its name, definition (class), findings (line, column, endColumn: the column\n"
        "after the range, recordKind, field, element, rule, level, message), omitted (per\n"
        "rule), encoding, lines, error (null when none), linesUnchecked, fieldsUnchecked\n"
        "and codeListsUnknown; then a summary.\n"
        "\n"
        "Exit status: 0 every file clean, 1 findings, 2 a file unreadable or\n"
        "unrecognised (or bad usage), 4 the output could not be written.");
    // required() makes CLI11 reject a call without at least one FILE.
    command->add_option("FILE", options->files, "EI files to check; - for standard input")->required();
    command->add_option("--lang", options->lang, "The language of the messages: en (English) or nl (Dutch)")
        ->transform(OneOf({"en", "nl"}))
        ->type_name("LANG")
        ->capture_default_str();
    command->add_option("--format", options->format, "text: a line per finding; json: one JSON document")
        ->transform(OneOf({"text", "json"}))
        ->type_name("FORMAT")
        ->capture_default_str();
    command
        ->add_option("--max-per-rule", options->maxPerRule,
                     "Findings shown per rule and file; the rest are counted (0: counts only)")
        ->transform(DecimalNumber(0, "a count"))
        ->type_name("N")
        ->capture_default_str();
    command
        ->add_option("--level", options->level,
                     "Report the rules of Vektis' levels up to this one: N1 file, N2 structure, N3 format, "
                     "N4 values, N5 relations")
        ->check(CLI::IsMember({"N1", "N2", "N3", "N4", "N5"}))
        ->capture_default_str();
    // The option pointer is kept so RunCheck can tell whether --codes was given, even with an
    // empty value.
    options->codesOption = command->add_option(
        "--codes", options->codes,
        "A folder of code lists (*.tsv, see docs/CODELISTS.md) to check fields' values against as well");
    AddEncodingOption(*command, options->encoding);
    options->layoutsOption = command->add_option(
        "--layouts", options->layouts,
        "A folder of layout files (*.layout, see docs/LAYOUTS.md) to recognise files by as well");
    // The callback runs only after parsing has filled the shared options.
    return {command, [options](std::ostream& out, std::ostream& err) { return RunCheck(*options, out, err); }};
}

}  // namespace korvex::cli
