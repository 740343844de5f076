// korvex check, show and export, driven without a process on documents the
// tests write (the check engine's GZ321 fixture and its broken copies) and on
// Vektis' own GZ321 test files where they lie beside the repository.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "BrokenDocuments.h"
#include "Gz321Document.h"
#include "catalogue/Berichtdefinities.h"
#include "checks/DocumentCheck.h"
#include "RunTool.h"
#include "ToolFolder.h"
#include "cli/Commands.h"

namespace korvex::cli {
namespace {

namespace fs = std::filesystem;
using checks::fixtures::Gz321Document;

// The n-th line of the text (from 0), or nothing where it has fewer.
std::string LineOf(const std::string& text, std::size_t n) {
    // Splits with the shared `Lines` helper. An index past the end gives an empty string, not an
    // exception.
    const auto lines = Lines(text);
    return n < lines.size() ? lines[n] : std::string();
}

// Standard input for as long as it lives, as "-" reads it.
class StandardInput {
public:
    // `buffer` is declared before `previous`, so it is constructed first. Only then is `&buffer`
    // handed to `std::cin.rdbuf`, which returns the old buffer to keep.
    explicit StandardInput(std::string text) : buffer(std::move(text)), previous(std::cin.rdbuf(&buffer)) {}
    // Puts the saved buffer back, so later tests do not read from a buffer that has been
    // destroyed.
    ~StandardInput() { std::cin.rdbuf(previous); }
    // A copy would restore the same saved buffer twice and leave `std::cin` pointing at a
    // destroyed `stringbuf`.
    StandardInput(const StandardInput&) = delete;
    StandardInput& operator=(const StandardInput&) = delete;

private:
    std::stringbuf buffer;
    std::streambuf* previous;
};

// Each test gets its own folder from `ToolFolder` to write documents into.
class DocumentCommands : public ToolFolder {};

// What the summary says of GZ321's fields whose code lists are not public.
constexpr std::string_view gz321ValuesUnchecked = "; 35 fields not checked for values (22 code lists unknown; see --codes)";

// Both LF and CRLF line ends must give a clean check of 16 lines with an Ok exit.
TEST_F(DocumentCommands, CheckOfTheCorrectDocumentIsCleanWhateverItsLineEnds) {
    const Gz321Document doc;
    std::string crLf = doc.Join("\r\n");
    for (const std::string& text : {doc.Join(), crLf}) {
        const Result r = RunTool({"check", Write("correct.asc", text)});
        EXPECT_EQ(r.code, ExitCode::Ok) << r.out << r.err;
        EXPECT_EQ(r.out, "korvex check: 1 file, 16 lines: no findings" + std::string(gz321ValuesUnchecked) + "\n");
        EXPECT_EQ(r.err, "");
    }
    // The last record, too, ends with a line end.
    const std::string file = Write("correct.asc", crLf.substr(0, crLf.size() - 2));
    const Result r = RunTool({"check", file});
    EXPECT_EQ(r.code, ExitCode::Faults);
    EXPECT_EQ(Lines(r.out).at(0), file + ":16:311: N1 file.line-end.last: last line without a line end");
}

// Every broken copy gives one finding line, FILE:LINE:COL: LEVEL RULE: MESSAGE [ELEMENT FIELD],
// with the engine's rule and message at the line and column it names.
TEST_F(DocumentCommands, CheckOfADocumentBrokenInOneRuleGivesExactlyThatFindingLine) {
    // `make` returns the broken text and the 0-based line of its single fault. The expected line
    // is then built from the engine's own report.
    for (const checks::fixtures::Broken& broken : checks::fixtures::brokenDocuments) {
        SCOPED_TRACE(broken.name);
        Gz321Document doc;
        const auto [text, line] = broken.make(doc);
        const std::string file = Write("broken.asc", text);
        const Result r = RunTool({"check", file});

        // The engine runs directly on the same text, so the CLI line is checked against the
        // engine's message, not against fixed text.
        const checks::Report report = checks::CheckDocument(text);
        ASSERT_EQ(report.findings.size(), 1u);
        const checks::Finding& finding = report.findings[0];
        // `columnStart` is 0-based and the CLI prints columns from 1, hence the + 1.
        std::string column = std::to_string(finding.columnStart + 1);
        // When the broken copy names a field, the column is that field's start in the definition,
        // plus one.
        if (!broken.veld.empty())
            column = std::to_string(doc.Field(finding.kind.View(), broken.veld).Start + 1);
        // Builds FILE:LINE:COL: LEVEL RULE: MESSAGE. `line` is 0-based, so it also gets + 1.
        std::string expected = file + ':' + std::to_string(line + 1) + ':' + column + ": " +
                               std::string(checks::LevelName(checks::LevelOf(broken.rule))) + ' ' +
                               std::string(checks::RuleId(broken.rule)) + ": " +
                               checks::Message(finding, checks::Language::English);
        // The bracket holds the element number and then the field name. The number and its space
        // are left out when the finding has no number.
        if (!broken.veld.empty())
            expected += " [" + (finding.nummer.empty() ? "" : std::string(finding.nummer) + ' ') +
                        std::string(broken.veld) + ']';

        const auto lines = Lines(r.out);
        // Exactly one finding line and one summary line.
        ASSERT_EQ(lines.size(), 2u) << r.out;
        EXPECT_EQ(lines[0], expected);
        EXPECT_TRUE(lines[1].starts_with("korvex check: 1 file, ")) << lines[1];
        // An unrecognised header is the only broken copy that exits with Unreadable rather than
        // Faults. Its reason, with code and version, also goes to err.
        if (broken.rule == checks::Rule::FileHeaderUnrecognised) {
            // Nothing but the header could be checked: named on standard error.
            EXPECT_EQ(r.code, ExitCode::Unreadable);
            EXPECT_NE(r.err.find("its header answers to no built-in definition: code '195', version '07'"),
                      std::string::npos)
                << r.err;
        } else {
            // Every other rule gives Faults, silence on err, and a summary of one finding.
            EXPECT_EQ(r.code, ExitCode::Faults);
            EXPECT_EQ(r.err, "");
            EXPECT_NE(lines[1].find(": 1 finding in 1 file"), std::string::npos) << lines[1];
        }
    }
}

TEST_F(DocumentCommands, CheckCountsFindingsBeyondTheCapAndWritesTheSameAsJson) {
    Gz321Document doc;
    // Three 04 lines get month 13 in "Begindatum Prestatie", which gives three identical
    // field.date findings.
    for (int nth = 0; nth < 3; ++nth)
        doc.Set(doc.LineOf("04", nth), "Begindatum Prestatie", "20231301");
    const std::string file = Write("dates.asc", doc.Join());

    const Result text = RunTool({"check", "--max-per-rule", "1", file});
    EXPECT_EQ(text.code, ExitCode::Faults);
    EXPECT_EQ(text.out, file + ":3:80: N3 field.date: invalid date: 20231301 [0411 Begindatum Prestatie]\n" + file +
                            ": 2 more findings not shown, beyond --max-per-rule 1: field.date 2\n"
                            "korvex check: 1 file, 16 lines: 3 findings in 1 file (2 not shown)" +
                            std::string(gz321ValuesUnchecked) + "\n");

    // The same run in JSON with `--lang nl`. Only the message is translated. Rule ids and levels
    // stay the same.
    const Result json = RunTool({"check", "--format", "json", "--lang", "nl", "--max-per-rule", "1", file});
    EXPECT_EQ(json.code, ExitCode::Faults);
    EXPECT_EQ(json.err, "");
    const nlohmann::json report = nlohmann::json::parse(json.out);
    ASSERT_EQ(report["files"].size(), 1u);
    const nlohmann::json& checked = report["files"][0];
    EXPECT_EQ(checked["name"], file);
    EXPECT_EQ(checked["definition"], "GZ321V0100");
    EXPECT_EQ(checked["lines"], 16);
    EXPECT_TRUE(checked["error"].is_null());
    // `endColumn` 88 is one past the eight-character value that starts at column 80, which covers
    // columns 80 to 87.
    EXPECT_EQ(checked["findings"], nlohmann::json::parse(R"([{
        "line": 3, "column": 80, "endColumn": 88, "recordKind": "04", "field": "Begindatum Prestatie",
        "element": "0411", "rule": "field.date", "level": "N3", "message": "Datum ongeldig: 20231301"}])"));
    // "omitted" maps each rule id to its count of withheld findings. The summary counts all 3,
    // shown or not.
    EXPECT_EQ(checked["omitted"], nlohmann::json::parse(R"({"field.date": 2})"));
    EXPECT_EQ(report["summary"]["findings"], 3);
    EXPECT_EQ(report["summary"]["omitted"], 2);
    EXPECT_EQ(report["summary"]["filesWithFindings"], 1);
    EXPECT_EQ(report["language"], "nl");
}

// Standard input that ends only after `bytes` bytes of the same bad line, noting
// how much of the output was written by the time half of it had been read.
class BadLinesForever : public std::streambuf {
public:
    // Holds a reference to out, which must outlive this buffer because `underflow` reads its size.
    BadLinesForever(std::string header, std::string line, std::size_t bytes, const std::ostringstream& out)
        : header(std::move(header)), line(std::move(line)), bytes(bytes), out(out) {}

    // 0 means half the input has not been reached yet. Once noted, the value is always at least 1.
    std::size_t writtenAtHalf = 0;

protected:
    // Called whenever the get area is used up. It hands out 64 KiB or more per call until `bytes`
    // is reached, so the total may pass `bytes` by up to one chunk.
    int_type underflow() override {
        if (given >= bytes)
            return traits_type::eof();
        // Notes out's size once, at the first refill at or past the halfway mark.
        if (given >= bytes / 2 && writtenAtHalf == 0)
            writtenAtHalf = out.str().size() + 1;  // + 1: noted, even when nothing was written
        // Only the first chunk begins with the header line. Every later chunk holds only copies of
        // the bad line.
        chunk = given == 0 ? header : std::string();
        while (chunk.size() < 64 * 1024)
            chunk += line;
        given += chunk.size();
        // The get area points into the member `chunk`, which stays alive until the next refill
        // replaces it.
        setg(chunk.data(), chunk.data(), chunk.data() + chunk.size());
        // Returns the first character without consuming it, as `underflow` must.
        return traits_type::to_int_type(chunk.front());
    }

private:
    std::string header, line;
    std::size_t bytes;
    // A const reference is enough here: only out's size is read.
    const std::ostringstream& out;
    std::string chunk;
    std::size_t given = 0;
};

// Findings are written as they are found, text and JSON alike: what an endless
// input with no cap on findings has written long before its end.
TEST_F(DocumentCommands, CheckWritesFindingsWhileItReads) {
    Gz321Document doc;
    doc.Set(doc.LineOf("04"), "Begindatum Prestatie", "20231301");
    // The broken 04 line plus its line end, repeated for as long as the stream lasts.
    const std::string bad = doc.lines[doc.LineOf("04")] + '\n';
    for (const std::string_view format : {"text", "json"}) {
        SCOPED_TRACE(format);
        std::ostringstream out, err;
        // 8 MiB of input, with the halfway mark noted after 4 MiB.
        BadLinesForever input(doc.lines[0] + '\n', bad, 8 * 1024 * 1024, out);
        // `std::cin` is swapped by hand, because `BadLinesForever` is not a `stringbuf` and
        // `StandardInput` cannot hold it.
        std::streambuf* previous = std::cin.rdbuf(&input);
        // The cap is set far above the number of findings, so none is withheld and each bad line
        // is written as found.
        const std::vector<std::string_view> args = {"check", "--format", format, "--max-per-rule", "1000000000", "-"};
        const ExitCode code = cli::Run(args, out, err);
        std::cin.rdbuf(previous);
        EXPECT_EQ(code, ExitCode::Faults) << err.str();
        // Half of 8 MiB of lines of 311 bytes: some 13000 findings already written.
        EXPECT_GT(input.writtenAtHalf, 13000u * 60u) << out.str().substr(0, 300);
        if (format == "json") {
            const nlohmann::json report = nlohmann::json::parse(out.str());
            // The streamed JSON must still parse whole, and its findings array must match the
            // summary's count.
            EXPECT_EQ(report["files"][0]["findings"].size(), report["summary"]["findings"]);
            // 8 MiB of 311-byte lines is about 26,973 findings, plus any overshoot in the last
            // chunk.
            EXPECT_GT(report["summary"]["findings"], 26000);
            EXPECT_EQ(report["files"][0]["findings"][0]["message"], "invalid date: 20231301");
        }
    }
}

// Korvex's own words follow --lang as the findings do: the summary, the reasons
// on standard error, and the JSON's error.
TEST_F(DocumentCommands, CheckSaysEverythingInDutchWithLangNl) {
    Gz321Document doc;
    const std::string good = Write("good.asc", doc.Join());
    doc.Set(doc.LineOf("04"), "Begindatum Prestatie", "20231301");
    const std::string bad = Write("bad.asc", doc.Join());
    const std::string missing = (folder / "missing.asc").string();
    // A header with code 999, version 01 and subversion 00, which matches no built-in definition.
    const std::string unknown = Write("unknown.asc", "01999" "0100\n");

    // With `--max-per-rule 0`, no finding is printed and each is only counted. Unreadable outranks
    // Faults in the exit code.
    const Result nl = RunTool({"check", "--lang", "nl", "--max-per-rule", "0", good, bad, missing, unknown});
    EXPECT_EQ(nl.code, ExitCode::Unreadable);
    // Both reasons go to err in Dutch, in command-line order: the missing file, then the unknown
    // header.
    EXPECT_EQ(nl.err, "korvex: " + missing + ": dit bestand bestaat niet\n" + "korvex: " + unknown +
                          ": de voorloop hoort bij geen ingebouwde definitie: code '999', versie '01', subversie '00' "
                          "(posities 3-5, 6-7, 8-9); --layouts MAP voegt uw eigen layoutbestanden toe\n");
    // 33 lines is 16 + 16 + 1 (missing adds none). 70 unchecked fields is GZ321's 35 counted for
    // both good and bad.
    EXPECT_EQ(nl.out, bad + ": 1 bevinding meer niet getoond, boven --max-per-rule 0: field.date 1\n" + unknown +
                          ": 1 bevinding meer niet getoond, boven --max-per-rule 0: file.header.unrecognised 1\n"
                          "korvex check: 4 bestanden, 33 regels: 2 bevindingen in 2 bestanden (2 niet getoond); "
                          "70 velden zonder waardecontrole (22 codelijsten onbekend; zie --codes); "
                          "2 bestanden onleesbaar of niet herkend (zie de standaardfout)\n");
    const Result json = RunTool({"check", "--lang", "nl", "--format", "json", missing});
    // The JSON error field uses the same Dutch reason as err.
    EXPECT_EQ(nlohmann::json::parse(json.out)["files"][0]["error"], "dit bestand bestaat niet");
    // English stays the default, for the next command too.
    EXPECT_NE(RunTool({"check", missing}).err.find(": there is no such file\n"), std::string::npos);
}

#if !defined(_WIN32)
// One reason for one cause, whichever command meets it (a loop of symbolic links, as POSIX has them).
TEST_F(DocumentCommands, EveryCommandGivesTheSameReason) {
    // Two links that point at each other, so opening either one fails with the system's loop
    // error.
    fs::create_symlink(folder / "b.layout", folder / "a.layout");
    fs::create_symlink(folder / "a.layout", folder / "b.layout");
    const std::string loop = (folder / "a.layout").string();
    const std::string reason = ": the file cannot be opened: Too many levels of symbolic links\n";
    // Every command that opens a file must report the same one-line reason and exit with
    // Unreadable.
    for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
             {"check", loop}, {"show", loop}, {"export", loop, "--record", "04"}, {"import", loop},
             {"layout", "check", loop}}) {
        SCOPED_TRACE(args.front());
        const Result r = RunTool(args);
        EXPECT_EQ(r.code, ExitCode::Unreadable);
        EXPECT_EQ(r.err, "korvex: " + loop + reason);
    }
}
#endif

// A NUL byte makes a file no text to export, as it is none to check.
TEST_F(DocumentCommands, ExportRefusesANulByteAsCheckDoes) {
    const Gz321Document doc;
    std::string withNul = doc.Join();
    withNul[5 * 311 + 20] = '\0';  // in the free text of the comment on line 6
    const std::string file = Write("zero-byte.asc", withNul);
    const std::string reason = "korvex: " + file + ": it is not a text file: a NUL byte at line 6, column 21\n";
    const Result check = RunTool({"check", file});
    EXPECT_EQ(check.code, ExitCode::Unreadable);
    EXPECT_EQ(check.err, reason);
    for (const std::string_view kind : {"04", "98"}) {
        const Result r = RunTool({"export", file, "--record", kind});
        EXPECT_EQ(r.code, ExitCode::Unreadable);
        EXPECT_EQ(r.err, reason);
        // Export must write no NUL byte to out, whatever it printed before it refused.
        EXPECT_EQ(r.out.find('\0'), std::string::npos);
    }
}

TEST_F(DocumentCommands, CheckReadsStandardInputForADash) {
    Gz321Document doc;
    // Blanks a mandatory name on the 02 line. The document is then fed through standard input with
    // CRLF line ends.
    doc.Set(doc.LineOf("02"), "Naam Verzekerde (01)", "");
    const StandardInput in(doc.Join("\r\n"));
    const Result r = RunTool({"check", "-"});
    EXPECT_EQ(r.code, ExitCode::Faults) << r.err;
    EXPECT_EQ(LineOf(r.out, 0), "<stdin>:2:64: N3 field.mandatory: mandatory field blank [0210 Naam Verzekerde (01)]");
}

// A file that cannot be checked is named with its reason; the file after it is still checked.
TEST_F(DocumentCommands, CheckNamesEveryUncheckableFileAndGoesOn) {
    const Gz321Document doc;
    const std::string good = Write("good.asc", doc.Join());
    std::string withNul = doc.Join();
    withNul[5 * 311 + 20] = '\0';  // in the free text of the comment on line 6
    Gz321Document otherVersion;
    otherVersion.Set(0, "Versienummer Berichtstandaard", "07");
    fs::create_directory(folder / "folder.asc");
    const struct {
        std::string_view name;
        std::string bytes;
        bool write;
        std::string_view reason;
        std::string_view finding;  // the engine's, for a header that answers to none
        // Expected total lines of both files. For example, version.asc is 16 + 16 = 32, short.asc
        // is 1 + 16 = 17, and missing.asc is 0 + 16.
        std::int64_t lines;        // of both files: an unrecognised file's are counted too
    } cases[] = {
        {"missing.asc", "", false, "there is no such file", "", 16},
        {"folder.asc", "", false, "this is a folder, not a file", "", 16},
        {"empty.asc", "", true, "it is empty", "", 16},
        {"image.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), true,
         "it is not a text file: a NUL byte at line 3, column 1", "file.header.unrecognised", 20},
        {"version.asc", otherVersion.Join(), true,
         "its header answers to no built-in definition: code '195', version '07', subversion '00' "
         "(positions 3-5, 6-7, 8-9); --layouts DIR adds your own layout files",
         ":1:3: N1 file.header.unrecognised: header not recognised: 1950700", 32},
        {"bom.asc", "\xEF\xBB\xBF" + doc.Join(), true, "it starts with a byte-order mark", "file.header.unrecognised",
         32},
        {"short.asc", "01195\n", true, "its first line has 5 bytes: too short for a header record",
         "file.header.unrecognised", 17},
        {"zero-byte.asc", withNul, true, "it is not a text file: a NUL byte at line 6, column 21", "", 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case with `write` false only builds the path. folder.asc already exists as a directory
        // from above.
        const std::string file = c.write ? Write(c.name, c.bytes) : (folder / c.name).string();
        // The good file comes second, to show that checking goes on after a file fails.
        const Result r = RunTool({"check", file, good});
        EXPECT_EQ(r.code, ExitCode::Unreadable);
        EXPECT_TRUE(r.err.starts_with("korvex: " + file + ": " + std::string(c.reason))) << r.err;
        // Exactly one err line per bad file.
        EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
        const auto lines = Lines(r.out);
        ASSERT_FALSE(lines.empty());
        // The summary counts both files. The one finding appears only where the engine reports the
        // unrecognised header.
        EXPECT_TRUE(lines.back().starts_with("korvex check: 2 files, " + std::to_string(c.lines) + " lines: " +
                                             (c.finding.empty() ? "no findings; " : "1 finding in 1 file; ")))
            << lines.back();
        EXPECT_TRUE(lines.back().ends_with("; 1 file unreadable or unrecognised (see standard error)")) << lines.back();
        // An unrecognised file's header finding prints on out before the summary, naming that
        // file.
        if (!c.finding.empty()) {
            ASSERT_EQ(lines.size(), 2u) << r.out;
            EXPECT_TRUE(lines[0].starts_with(file + ':')) << lines[0];
            EXPECT_NE(lines[0].find(c.finding), std::string::npos) << lines[0];
        }
    }
    // Empty standard input is refused the same way an empty file is.
    const StandardInput nothing("");
    const Result r = RunTool({"check", "-"});
    EXPECT_EQ(r.code, ExitCode::Unreadable);
    EXPECT_EQ(r.err, "korvex: <stdin>: it is empty\n");
}

// Past the first slice that the tool reads: a line across the slices' border,
// the line count, a fault near the end, a NUL byte's place, show's line.
TEST_F(DocumentCommands, LargeDocumentsAreReadInSlicesWithLinesCountedAcrossThem) {
    const Gz321Document doc;
    // Lines are 311 bytes, so they do not divide 1 MiB evenly, and some line crosses each slice
    // border.
    const long times = 700;  // 3 MB: lines of 311 bytes cross the 1 MiB borders
    std::string text = doc.Repeated(times);
    // One header line, one trailer line, and 14 more lines per copy: 2 + 14 × 700 = 9802.
    const std::int64_t lines = 2 + 14 * times;
    // 9802 − 14 = 9788 is the 0-based index of the last copy's first 04 line. The assert checks
    // its record kind.
    const std::size_t late = static_cast<std::size_t>(lines - 14);  // the last copy's first performance (04)
    ASSERT_EQ(text.substr(late * 311, 2), "04");
    // Offset 79, which is column 80, is where "Begindatum Prestatie" starts. Eight bytes give
    // month 13.
    text.replace(late * 311 + 79, 8, "20231301");
    const std::string file = Write("large.asc", text);

    const Result check = RunTool({"check", file});
    EXPECT_EQ(check.code, ExitCode::Faults) << check.err;
    EXPECT_EQ(check.out, file + ':' + std::to_string(late + 1) +
                             ":80: N3 field.date: invalid date: 20231301 [0411 Begindatum Prestatie]\n"
                             "korvex check: 1 file, " + std::to_string(lines) + " lines: 1 finding in 1 file" +
                             std::string(gz321ValuesUnchecked) + "\n");

    // `--line` is 1-based, so it is late + 1.
    const Result show = RunTool({"show", file, "--line", std::to_string(late + 1)});
    EXPECT_EQ(show.code, ExitCode::Ok) << show.err;
    EXPECT_NE(show.out.find("\nBegindatum Prestatie "), std::string::npos) << show.out;
    EXPECT_NE(show.out.find(" 80-87     20231301\n"), std::string::npos) << show.out;

    const std::size_t nulAt = (1 << 21) + 5;
    text[nulAt] = '\0';
    const Result nul = RunTool({"check", Write("zero-byte.asc", text)});
    EXPECT_NE(nul.err.find("a NUL byte at line " + std::to_string(nulAt / 311 + 1) + ", column " +
                           std::to_string(nulAt % 311 + 1) + '\n'),
              std::string::npos)
        << nul.err;
}

// A layout of the user's own, with the date and time patterns that GZ321 lacks.
constexpr std::string_view userLayout = R"(standaard  TS901
versie     01
subversie  00
codes      999

record 01 Voorlooprecord
   1   2   2  N  -               M  Kenmerk Record
   3   5   3  N  NNN             M  Code Externe-integratiebericht
   6   7   2  N  -               M  Versienummer Berichtstandaard
   8   9   2  N  -               C  Subversienummer Berichtstandaard
  10  40  31  AN -               S  Reserve

record 02 Tijdenrecord
   1   2   2  N  -               M  Kenmerk Record
   3   6   4  N  EEJJ            M  Jaar
   7   8   2  N  MM              M  Maand
   9  10   2  N  KK              M  Kwartaal
  11  14   4  N  UUMM            M  Tijd
  15  28  14  N  EEJJMMDDUUMMSS  M  Tijdstip
  29  40  12  AN -               S  Reserve
)";

// An N3 date fault and an N4 code fault. `--level` keeps findings up to the level it names, so N2
// drops both and gives Ok.
TEST_F(DocumentCommands, CheckLimitsTheLevelAndTakesTheUsersCodeLists) {
    Gz321Document doc;
    doc.Set(doc.LineOf("04"), "Begindatum Prestatie", "20231301");  // N3
    doc.Set(doc.LineOf("06"), "Indicatie Debet/credit (01)", "X");   // N4
    const std::string file = Write("levels.asc", doc.Join());

    const Result all = RunTool({"check", file});
    EXPECT_EQ(Lines(all.out).size(), 3u) << all.out;
    EXPECT_EQ(Lines(all.out).at(1), file + ":4:125: N4 field.code: code not in COD043-VEKT: X [0621 Indicatie Debet/credit (01)]");
    const Result upToN3 = RunTool({"check", "--level", "N3", file});
    EXPECT_EQ(Lines(upToN3.out).size(), 2u) << upToN3.out;
    EXPECT_TRUE(Lines(upToN3.out).at(0).find("N3 field.date") != std::string::npos) << upToN3.out;
    const Result upToN2 = RunTool({"check", "--level", "N2", file});
    EXPECT_EQ(upToN2.code, ExitCode::Ok) << upToN2.out;

    // The performance code list given: its one code is not the document's.
    const fs::path codes = folder / "codes";
    fs::create_directories(codes);
    std::ofstream(codes / "COD367-VEKT.tsv") << "# Prestatiecodelijsten\n050\tGespecialiseerde GGZ\n063\tBasis GGZ\n";
    // A row whose dates put the end before the begin. The whole list is refused with a message on
    // err and is not used.
    std::ofstream(codes / "COD016-VEKT.tsv") << "0329\tPsychiatrie\t20991231\t20000101\n";  // ends before it begins
    const Result listed = RunTool({"check", "--level", "N4", "--codes", codes.string(), file});
    EXPECT_EQ(listed.code, ExitCode::Faults);
    EXPECT_TRUE(listed.out.find(file + ":3:59: N4 field.code: code not in COD367-VEKT: 111 [0408 Aanduiding "
                                       "Prestatiecodelijst]") != std::string::npos)
        << listed.out;
    // With COD367 known, 30 fields go unchecked instead of 35, and 21 lists are unknown instead of
    // 22.
    EXPECT_TRUE(listed.out.find("; 30 fields not checked for values (21 code lists unknown; see --codes)") !=
                std::string::npos)
        << listed.out;
    EXPECT_EQ(listed.err, "korvex: " + (codes / "COD016-VEKT.tsv").string() +
                              ":1: the end date lies before the begin date; the list is not used\n");

    // A `--codes` folder that does not exist stops the run with Unreadable.
    const Result missing = RunTool({"check", "--codes", (folder / "none").string(), file});
    EXPECT_EQ(missing.code, ExitCode::Unreadable);
    EXPECT_TRUE(missing.err.starts_with("korvex: --codes: no folder named")) << missing.err;
}

TEST_F(DocumentCommands, CheckWithUserLayoutsRecognisesTheirFilesAndChecksTheirPatterns) {
    // A valid layout and one that holds only a `standaard` line. The broken one is reported and
    // skipped in every run.
    fs::create_directory(folder / "layouts");
    Write("layouts/ts901.layout", userLayout);
    Write("layouts/broken.layout", "standaard TS902\n");
    const std::string layouts = (folder / "layouts").string();
    // "01" then code 999, version 01 and subversion 00, padded with 31 blanks to the layout's 40
    // positions.
    const std::string header = "01999" "0100" + std::string(31, ' ');
    // 02, year 2024, month 12, quarter 03, time 1159, timestamp 20241231235959, then 12 blanks:
    // 2+4+2+2+4+14+12 = 40.
    const std::string correct = "022024120311592024123123595" "9" + std::string(12, ' ');
    ASSERT_EQ(correct.size(), 40u);
    const struct {
        std::size_t at;
        std::string_view value;
        std::string_view finding;
    } cases[] = {
        {0, "", ""},
        {2, "20X4", ":3: N3 field.year: invalid year: 20X4 [Jaar]"},
        {6, "13", ":7: N3 field.month: invalid month: 13 [Maand]"},
        {8, "05", ":9: N3 field.quarter: invalid quarter: 05 [Kwartaal]"},
        {10, "2460", ":11: N3 field.time: invalid time: 2460 [Tijd]"},
        {14, "20240230120000", ":15: N3 field.datetime: invalid date and time: 20240230120000 [Tijdstip]"},
    };
    // Each case overwrites one pattern field at 0-based `at`. The finding's column is at + 1: at 2
    // gives column 3, at 14 gives column 15.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finding);
        std::string line = correct;
        line.replace(c.at, c.value.size(), c.value);
        const std::string file = Write("ts901.txt", header + '\n' + line + '\n');
        const Result r = RunTool({"check", "--layouts", layouts, file});
        EXPECT_EQ(r.code, c.finding.empty() ? ExitCode::Ok : ExitCode::Faults) << r.out << r.err;
        // The unusable layout is named on err even when the run is clean.
        EXPECT_NE(r.err.find("broken.layout:"), std::string::npos) << "the unusable layout named: " << r.err;
        EXPECT_NE(r.err.find("; the file is not used\n"), std::string::npos) << r.err;
        if (!c.finding.empty()) {
            EXPECT_EQ(LineOf(r.out, 0), file + ":2" + std::string(c.finding));
        }
    }
    const std::string file = Write("ts901.txt", header + '\n' + correct + '\n');
    // Without `--layouts`, code 999 is unknown and the file is unreadable.
    const Result builtIn = RunTool({"check", file});
    EXPECT_EQ(builtIn.code, ExitCode::Unreadable);
    EXPECT_NE(builtIn.err.find("code '999'"), std::string::npos) << builtIn.err;
    EXPECT_EQ(RunTool({"show", "--layouts", layouts, file, "--line", "2"}).code, ExitCode::Ok);
    // A missing `--layouts` folder stops the run before anything is written to out.
    const Result missing = RunTool({"check", "--layouts", (folder / "none").string(), file});
    EXPECT_EQ(missing.code, ExitCode::Unreadable);
    EXPECT_NE(missing.err.find("korvex: --layouts: no folder named"), std::string::npos) << missing.err;
    EXPECT_EQ(missing.out, "");
}

TEST_F(DocumentCommands, ShowPrintsALinesFieldsAlignedWithVektisPositions) {
    Gz321Document doc;
    const std::string file = Write("doc.asc", doc.Join());

    const Result header = RunTool({"show", file});
    EXPECT_EQ(header.code, ExitCode::Ok) << header.err;
    const auto lines = Lines(header.out);
    ASSERT_EQ(lines.size(), 2u + 20u);
    EXPECT_EQ(lines[0], file + ":1: record 01 Voorlooprecord of GZ321V0100, 310 positions");
    // The widest name, "Versieaanduiding Informatiesysteem Softwareleverancier", sets the columns;
    // a field's element number and type as the definition gives them, - where it does not.
    const Regel& voorloop = *Berichtdefinities::FindKlasse("GZ321V0100")->FindRegel("01");
    // The number is padded to 8 characters and the type to 6 more, with "-" where the definition
    // gives none.
    const auto numberAndType = [](const Veld& veld) {
        std::string text(veld.Nummer.empty() ? "-" : veld.Nummer);
        text.resize(8, ' ');
        text += veld.Type.empty() ? "-" : veld.Type;
        text.resize(14, ' ');
        return text;
    };
    // The name column is 56 wide: the 54 characters of the widest name plus 2 blanks. "Code
    // Externe-integratiebericht" is 30 characters plus 26 blanks.
    EXPECT_EQ(lines[1], "Field" + std::string(51, ' ') + "Number  Type  Position  Value");
    EXPECT_EQ(lines[3], "Code Externe-integratiebericht" + std::string(26, ' ') + numberAndType(voorloop.Velden[1]) +
                            "3-5       195");
    // The position column is 10 wide. The value of Reserve, 118-310, is 310 − 118 + 1 = 193
    // blanks.
    EXPECT_EQ(lines[21], "Reserve" + std::string(49, ' ') + numberAndType(voorloop.Velden.back()) + "118-310   " +
                             std::string(193, ' '));

    const Result trailer = RunTool({"show", file, "--line", "16"});
    const Veld& totaal = *Berichtdefinities::FindKlasse("GZ321V0100")->FindRegel("99")->FindVeldByNaam(
        "Totaal Declaratiebedrag");
    // In the trailer the name column is narrower, 30, because its widest name sets the columns.
    EXPECT_NE(trailer.out.find("\nTotaal Declaratiebedrag       " + numberAndType(totaal) + "52-62     00000008500\n"),
              std::string::npos)
        << trailer.out;
    // Decimal, leading zeros and all: 010 is line ten, not the octal eight.
    EXPECT_TRUE(RunTool({"show", file, "--line", "010"}).out.starts_with(file + ":10: record ")) << file;

    doc.lines[3].resize(300);
    doc.Set(4, "Kenmerk Record", "15");
    const std::string broken = Write("broken.asc", doc.Join());
    const Result shortLine = RunTool({"show", broken, "--line", "4"});
    EXPECT_EQ(shortLine.code, ExitCode::Ok);
    // A short line is still shown, with Ok. The title names the expected length and the actual
    // one.
    EXPECT_EQ(LineOf(shortLine.out, 0),
              broken + ":4: record 06 Tariefrecord of GZ321V0100, 310 positions; the line has 300");
    // The last field loses its final 10 of 123 positions, so 113 blanks are shown before the note.
    EXPECT_TRUE(shortLine.out.ends_with(std::string(123 - 10, ' ') + " (cut short: the line ends at 300)\n"))
        << shortLine.out;

    // Held for the table's string views.
    const std::string missing = (folder / "none.asc").string();
    const struct {
        std::vector<std::string_view> args;
        std::string reason;
    } errors[] = {
        {{"show", broken, "--line", "17"}, "there is no line 17: it has 16 lines"},
        {{"show", broken, "--line", "5"},
         "line 5: record kind '15' is not one of GZ321V0100's: 01 Voorlooprecord, 02 Verzekerdenrecord, "},
        {{"show", missing}, "there is no such file"},
    };
    for (const auto& e : errors) {
        SCOPED_TRACE(e.reason);
        const Result r = RunTool(e.args);
        EXPECT_EQ(r.code, ExitCode::Unreadable);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(e.reason), std::string::npos) << r.err;
    }
}

// The same document in UTF-8 and in Windows-1252: clean, and the same values
// from show and export, which write UTF-8; each encoding named or decided.
TEST_F(DocumentCommands, PositionsCountCharactersOfTheFilesEncoding) {
    // The same document, with accented names, in two encodings.
    const Gz321Document doc;
    const std::string utf8 = Write("utf8.asc", doc.WithDiacritics(encoding::Encoding::Utf8));
    const std::string latin1 = Write("latin1.asc", doc.WithDiacritics(encoding::Encoding::Windows1252));
    const std::string line = std::to_string(doc.LineOf("02") + 1);
    // Removes every occurrence of the file name, so output from different files can be compared.
    const auto withoutName = [](const std::string& out, const std::string& file) {
        std::string text = out;
        for (std::size_t at; (at = text.find(file)) != std::string::npos;)
            text.erase(at, file.size());
        return text;
    };
    std::optional<std::string> shown;
    std::optional<std::string> exported;
    // Each file is read both with auto-detection and with its encoding named. All four runs must
    // give identical show and export output.
    for (const auto& [file, named] : {std::pair{utf8, "utf-8"}, std::pair{latin1, "latin1"}}) {
        for (const std::string_view choice : {std::string_view("auto"), std::string_view(named)}) {
            SCOPED_TRACE(file + " as " + std::string(choice));
            const Result check = RunTool({"check", "--encoding", choice, file});
            EXPECT_EQ(check.code, ExitCode::Ok) << check.out << check.err;
            const Result show = RunTool({"show", "--encoding", choice, "--line", line, file});
            EXPECT_EQ(show.code, ExitCode::Ok) << show.err;
            // On the first run `shown` is empty, so `value_or` compares the output with itself.
            // Each later run must match it.
            EXPECT_EQ(withoutName(show.out, file), shown.value_or(withoutName(show.out, file)));
            shown = withoutName(show.out, file);
            const Result csv = RunTool({"export", "--encoding", choice, "--record", "02", file});
            EXPECT_EQ(csv.code, ExitCode::Ok) << csv.err;
            EXPECT_EQ(csv.out, exported.value_or(csv.out));
            exported = csv.out;
        }
    }
    // The value M\xC3\xBCller plus 19 blanks fills positions 64-88, 25 wide. Six characters are
    // counted even though the UTF-8 form takes seven bytes.
    EXPECT_NE(shown->find("  64-88     M\xC3\xBCller" + std::string(19, ' ') + "\n"),
              std::string::npos) << *shown;
    // A later field keeps the same positions in both files, which shows positions count
    // characters, not bytes.
    EXPECT_NE(shown->find("  142-147   1234AB\n"), std::string::npos) << *shown;
    // Export writes UTF-8 whatever the input encoding.
    EXPECT_NE(exported->find(",M\xC3\xBCller,,0,\xC3\x89mile-Gr\xC3\xB6n,,"), std::string::npos) << *exported;

    // Standard input is decided too.
    {
        const StandardInput in(doc.WithDiacritics(encoding::Encoding::Utf8));
        const Result r = RunTool({"export", "--record", "02", "-"});
        EXPECT_EQ(r.out, *exported) << r.err;
    }
    {
        const StandardInput in(doc.WithDiacritics(encoding::Encoding::Windows1252));
        const Result r = RunTool({"show", "--line", line, "-"});
        EXPECT_EQ(withoutName(r.out, "<stdin>"), *shown) << r.err;
    }

    // Named wrongly: UTF-8 counted as bytes is too long, Windows-1252 read as UTF-8 is no UTF-8.
    const Result asBytes = RunTool({"check", "--encoding", "latin1", utf8});
    // UTF-8 read as single bytes counts 315 positions on the 02 line, five over the 310 of the
    // record.
    EXPECT_EQ(LineOf(asBytes.out, 0), utf8 + ":" + line + ":311: N2 record.length.long: line too long: 315 of 310 positions");
    const Result asUtf8 = RunTool({"check", "--encoding", "utf-8", latin1});
    // The single byte at column 65 is not valid UTF-8 and is shown escaped in the message.
    EXPECT_EQ(asUtf8.out, latin1 + ":" + line + ":65: N3 record.utf8: not valid UTF-8: \\xFC\n"
                          "korvex check: 1 file, 16 lines: 1 finding in 1 file" + std::string(gz321ValuesUnchecked) + "\n");
}

TEST_F(DocumentCommands, ExportWritesOneRecordKindAsCsvWithItsValuesAsText) {
    Gz321Document doc;
    // A value holding both a comma and double quotes, to exercise CSV quoting.
    doc.Set(doc.LineOf("06"), "Referentienummer Voorgaande Gerelateerde Tariefrecord", "a,\"b\"");
    const std::string file = Write("doc.asc", doc.Join());

    const Result csv = RunTool({"export", file, "--record", "06"});
    EXPECT_EQ(csv.code, ExitCode::Ok) << csv.err;
    EXPECT_EQ(csv.err, "");
    const auto rows = Lines(csv.out);
    // A heading row plus the four 06 lines of the document.
    ASSERT_EQ(rows.size(), 1u + 4u);
    std::string headings;
    for (const Veld& veld : doc.bericht.FindRegel("06")->Velden) {
        if (!headings.empty())
            headings += ',';
        // The one name with a comma is quoted.
        const bool comma = veld.Naam.find(',') != std::string_view::npos;
        // A heading is quoted only when it holds the separator, which is the default comma here.
        headings += comma ? '"' + std::string(veld.Naam) + '"' : std::string(veld.Naam);
    }
    EXPECT_EQ(rows[0], headings);
    // Leading zeros kept, trailing blanks left out, a comma and quotes quoted.
    EXPECT_TRUE(rows[1].starts_with("06,000000000003,123456782,1111,,111,111111,20240115,")) << rows[1];
    // The quotes are doubled inside a quoted cell. The trailing blanks of the last field are left
    // out.
    EXPECT_TRUE(rows[1].ends_with(",00010000,D,11111111111111111111,\"a,\"\"b\"\"\",")) << rows[1];

    const Result kept = RunTool({"export", file, "--record", "06", "--keep-blanks", "--separator", ";"});
    // `--keep-blanks` keeps every position: 5 characters plus 15 blanks of one field, and 123
    // blanks of the last.
    EXPECT_TRUE(LineOf(kept.out, 1).ends_with(";\"a,\"\"b\"\"" + std::string(15, ' ') + "\";" + std::string(123, ' ')))
        << kept.out;
    // With ';' as separator, a heading holding a comma needs no quotes.
    EXPECT_NE(LineOf(kept.out, 0).find(";Uzovi-nummer;Verzekerdennummer (inschrijvingsnummer, Relatienummer);"),
              std::string::npos);

    const Result excel = RunTool({"export", file, "--record", "06", "--excel"});
    // `--excel` writes each non-empty value as a quoted ="..." text formula, so a spreadsheet
    // keeps its zeros. Empty cells stay empty.
    EXPECT_TRUE(LineOf(excel.out, 1).starts_with(R"("=""06""","=""000000000003""","=""123456782""","=""1111""",,)"))
        << excel.out;
    EXPECT_TRUE(LineOf(excel.out, 1).ends_with(R"(,"=""a,""""b""""""",)")) << excel.out;

    const Result tabs = RunTool({"export", file, "--record", "99", "--separator", "tab"});
    EXPECT_TRUE(LineOf(tabs.out, 1).starts_with("99\t000002\t000000\t000003\t")) << tabs.out;

    // The second 06 line is cut to 200 positions. Export still writes every row but exits with
    // Faults and reports on err.
    doc.lines[doc.LineOf("06", 1)].resize(200);
    const std::string cut = Write("cut.asc", doc.Join());
    const Result faults = RunTool({"export", cut, "--record", "06"});
    EXPECT_EQ(faults.code, ExitCode::Faults);
    EXPECT_EQ(Lines(faults.out).size(), 5u);
    EXPECT_NE(faults.err.find(": 1 of the 4 lines of record 06 are not 310 positions long (the first: line 5)"),
              std::string::npos)
        << faults.err;

    // A record kind that the file's definition lacks is a usage error, and err lists the kinds it
    // has.
    const Result unknown = RunTool({"export", file, "--record", "05"});
    EXPECT_EQ(unknown.code, ExitCode::Usage);
    EXPECT_EQ(unknown.out, "");
    EXPECT_NE(unknown.err.find("is GZ321V0100, which has no record kind '05'; its kinds: 01 Voorlooprecord, "),
              std::string::npos)
        << unknown.err;
}

// A value of the file or a name of a layout that a spreadsheet would run as a
// formula is written as text, in either mode and whatever its length.
TEST_F(DocumentCommands, ExportWritesNoCellThatASpreadsheetRuns) {
    // Names and values that begin with =, +, - or @, or with a tab, would run as formulas in a
    // spreadsheet.
    fs::create_directory(folder / "layouts");
    Write("layouts/ts902.layout", R"(standaard  TS902
versie     01
subversie  00
codes      998

record 01 Voorlooprecord
   1   2   2  N  -    M  Kenmerk Record
   3   5   3  N  NNN  M  Code Externe-integratiebericht
   6   7   2  N  -    M  Versienummer Berichtstandaard
   8   9   2  N  -    C  Subversienummer Berichtstandaard
  10 310 301  AN -    S  Reserve

record 02 Waarden
   1   2   2  N  -    M  Kenmerk Record
   3  10   8  AN -    M  =HYPERLINK("http://x";"y")
  11  18   8  AN -    M  +Plus
  19  26   8  AN -    M  -Min
  27  34   8  AN -    M  @At
  35  42   8  AN -    M  Tab
  43 310 268  AN -    M  Long
)");
    const std::string layouts = (folder / "layouts").string();
    // Nine header positions plus 301 blanks, 310 in all.
    const std::string header = "01998" "0100" + std::string(301, ' ');
    const std::string values = "02=1+2    +3      -4      @SUM(A1)\tcmd    ";
    // Five fields of 8, the 2-character kind, and a Long field of "=" plus 267 'x', so 2 + 40 +
    // 268 = 310.
    const std::string line = values + "=" + std::string(267, 'x');
    ASSERT_EQ(line.size(), 310u);
    const std::string file = Write("ts902.txt", header + '\n' + line + '\n');

    // Each dangerous heading gets a leading apostrophe. The HYPERLINK name is also quoted, with
    // its quotes doubled.
    const std::string headings = "Kenmerk Record,\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\",'+Plus,'-Min,'@At,Tab,Long";
    const Result plain = RunTool({"export", "--layouts", layouts, file, "--record", "02"});
    EXPECT_EQ(plain.code, ExitCode::Ok) << plain.err;
    // In plain mode every dangerous value gets the apostrophe, including the tab-led one and the
    // long one.
    EXPECT_EQ(plain.out, headings + "\n02,'=1+2,'+3,'-4,'@SUM(A1),'\tcmd,'=" + std::string(267, 'x') + '\n');

    const Result excel = RunTool({"export", "--layouts", layouts, file, "--record", "02", "--excel", "--separator", ";"});
    EXPECT_EQ(excel.code, ExitCode::Ok) << excel.err;
    const auto rows = Lines(excel.out);
    ASSERT_EQ(rows.size(), 2u) << excel.out;
    EXPECT_EQ(rows[0], "Kenmerk Record;\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\";'+Plus;'-Min;'@At;Tab;Long");
    // Text formulas, never run; past Excel's 255 characters a plain cell, guarded.
    const std::string formulas = "\"=\"\"02\"\"\";\"=\"\"=1+2\"\"\";\"=\"\"+3\"\"\";\"=\"\"-4\"\"\";"
                                 "\"=\"\"@SUM(A1)\"\"\";\"=\"\"\tcmd\"\"\";'=";
    // Values up to 255 characters become text formulas. The 268-character Long field is written
    // plain, led by an apostrophe.
    EXPECT_EQ(rows[1], formulas + std::string(267, 'x'));
}

TEST_F(DocumentCommands, ExportNumbersFieldNamesThatRepeat) {
    const Bericht* kz = Berichtdefinities::FindKlasse("KZ302V0302");
    ASSERT_NE(kz, nullptr);
    // Builds a header from KZ302V0302's first code, its version and subversion, padded to 370
    // positions.
    std::string header =
        "01" + std::string(kz->Codes.front()) + std::string(kz->Versie) + std::string(kz->Subversie);
    header.resize(370, ' ');
    const Result r = RunTool({"export", Write("kz.asc", header + '\n'), "--record", "01"});
    EXPECT_EQ(r.code, ExitCode::Ok) << r.err;
    const std::string headings = LineOf(r.out, 0);
    // The first Reserve keeps its bare name.
    EXPECT_NE(headings.find(",Valutacode,Reserve,Referentienummer Zorgverzekeraar,"), std::string::npos) << headings;
    // The later repeat of Reserve is numbered (2).
    EXPECT_TRUE(headings.ends_with(",Retourcode (03),Reserve (2)")) << headings;
}

// Each case is a usage error: a missing file, a bad value, level N6, two files for `show`, or
// `export` without `--record`.
TEST(DocumentCommandsUsage, BadOptionsAreUsageErrors) {
    const std::vector<std::vector<std::string_view>> cases = {
        {"check"},
        {"check", "--lang", "fr", "x.asc"},
        {"check", "--format", "xml", "x.asc"},
        {"check", "--max-per-rule", "-1", "x.asc"},
        {"check", "--level", "N6", "x.asc"},
        {"show"},
        {"show", "x.asc", "--line", "0"},
        {"show", "x.asc", "y.asc"},
        {"export", "x.asc"},
        {"export", "x.asc", "--record", "04", "--separator", "|"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(args.begin(), args.end())));
        const Result r = RunTool(args);
        EXPECT_EQ(r.code, ExitCode::Usage);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Run 'korvex help"), std::string::npos) << r.err;
    }
}

// Vektis' own GZ321 1.0 test files, read where they lie.
class CliVektisSample : public testing::Test {
protected:
    // `KORVEX_VEKTIS_SAMPLES` is a build-time path. Without that folder the tests are skipped, not
    // failed.
    void SetUp() override {
        if (!fs::is_directory(KORVEX_VEKTIS_SAMPLES))
            GTEST_SKIP() << "Vektis samples not found: " KORVEX_VEKTIS_SAMPLES " is absent";
    }
    static std::string Sample(std::string_view name) { return (fs::path(KORVEX_VEKTIS_SAMPLES) / name).string(); }
};

// The correct sample is clean in 29 lines, with the same unchecked tail as the fixture.
TEST_F(CliVektisSample, CheckFindsNothingInTheCorrectFileAndTheHeaderInTheBrokenOnes) {
    const std::string correct = Sample("GZ321-basisbestand-correct.ASC");
    const Result clean = RunTool({"check", correct});
    EXPECT_EQ(clean.code, ExitCode::Ok) << clean.out << clean.err;
    EXPECT_EQ(clean.out, "korvex check: 1 file, 29 lines: no findings" + std::string(gz321ValuesUnchecked) + "\n");

    const std::string unrecognised = Sample("GZ321v1.0_RBCu4_TB_N1_0002_01_v1.asc");
    const Result n1 = RunTool({"check", unrecognised});
    EXPECT_EQ(n1.code, ExitCode::Unreadable);
    // A header of '@' characters is unrecognised, so the run exits with Unreadable and err echoes
    // code '@@@'.
    EXPECT_EQ(LineOf(n1.out, 0), unrecognised + ":1:3: N1 file.header.unrecognised: header not recognised: @@@@@@@");
    EXPECT_NE(n1.err.find("code '@@@'"), std::string::npos) << n1.err;

    const std::string noHeader = Sample("GZ321v1.0_RBCu4_TB_N3_0101_01_v1.asc");
    const Result n3 = RunTool({"check", noHeader});
    EXPECT_EQ(n3.code, ExitCode::Faults);
    // A file without a header record is still checked, so it exits with Faults. Its unchecked
    // counts differ from the usual GZ321 tail.
    EXPECT_EQ(n3.out, noHeader + ":1:1: N1 file.header.missing: first line is not a header record (01)\n"
                                 "korvex check: 1 file, 29 lines: 1 finding in 1 file; 31 fields not checked for values "
                                 "(18 code lists unknown; see --codes)\n");

    // The correct sample, read whole and fed through standard input, must also check clean.
    std::ifstream in(fs::path(correct), std::ios::binary);
    const StandardInput sample(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(RunTool({"check", "-"}).code, ExitCode::Ok);
}

}  // namespace
}  // namespace korvex::cli
