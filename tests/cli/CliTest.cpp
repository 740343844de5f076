// The korvex tool's command line, driven without a process.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "RunTool.h"
#include "ToolFolder.h"
#include "cli/Commands.h"
#include "cli/Printable.h"

namespace korvex::cli {
namespace {

// The header that `catalogue` writes when positions are counted as offsets: start from 0 and end
// exclusive. It has fourteen tab-separated columns, which matches the thirteen tabs that `Placed`
// requires of each row.
constexpr std::string_view offsetHeader =
    "class\tcodes\trecord\trecord name\tfield\tlength\tstart (from 0)\tend (exclusive)\tpattern\tmandatory\t"
    "number\ttype\tkey\tcode list";

// A row's first ten columns, class to mandatory: what every definition gives. The
// other four (number, type, key, code list) are there, each empty where not given.
std::string Placed(const std::string& row) {
    // Each row must carry all fourteen columns, even when number, type, key and code list are
    // empty. A row that lacks a column fails here, before its prefix is compared.
    EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), 13) << row;
    // `at` ends on the tenth tab, so the substring stops just before it. If the row has fewer
    // tabs, `find` gives npos, the loop stops, and `substr(0, npos)` returns the whole row.
    std::size_t at = 0;
    // The first search starts at 0 and every later one starts one past the tab found before it.
    // For "a\tb\t..." the first tab is at 1 and the second search starts at 2, so no tab is found
    // twice.
    for (int tabs = 0; tabs < 10 && at != std::string::npos; ++tabs)
        at = row.find('\t', at + (tabs > 0 ? 1 : 0));
    return row.substr(0, at);
}

// One class gives exactly one header line and then one row per field. Nothing goes to standard
// error.
TEST(CliCatalogue, ListsOneDefinitionFieldByFieldUnderAHeader) {
    const Result r = RunTool({"catalogue", "GZ340V0100"});
    ASSERT_EQ(r.code, ExitCode::Ok);
    EXPECT_EQ(r.err, "");
    const auto lines = Lines(r.out);
    // One header line and 32 field rows. The Vektis-counted listing below asserts the same 33
    // lines.
    ASSERT_EQ(lines.size(), 1u + 8u + 20u + 4u);
    EXPECT_EQ(lines[0], offsetHeader);
    // In offset counting, "Kenmerk Record" is 2 long and runs from 0 to 2 exclusive. An empty
    // pattern still keeps its column, so two tabs stand side by side.
    EXPECT_EQ(Placed(lines[1]), "GZ340V0100\t249\t01\tVoorlooprecord\tKenmerk Record\t2\t0\t2\t\tM");
    // Worked case: length 3, start 2, end 5 exclusive, which covers offsets 2, 3 and 4.
    EXPECT_EQ(Placed(lines[2]), "GZ340V0100\t249\t01\tVoorlooprecord\tCode Externe-integratiebericht\t3\t2\t5\tNNN\tM");
    // The last row belongs to record 99. A field 152 long starting at 18 ends at 18 + 152 = 170,
    // exclusive.
    EXPECT_EQ(Placed(lines.back()), "GZ340V0100\t249\t99\tSluitrecord\tReserve\t152\t18\t170\t\tS");
    // A class is one class in any case, as show and check take it.
    const Result lower = RunTool({"catalogue", "gz340v0100"});
    // A lower-case class name must give byte-for-byte the same listing as the upper-case one.
    EXPECT_EQ(lower.code, ExitCode::Ok);
    EXPECT_EQ(lower.out, r.out);
}

TEST(CliCatalogue, CountsPositionsAsVektisSheetsWhenAsked) {
    // `--positions vektis` counts from 1 with an inclusive end. Only the start shifts by one:
    // offset 2..5 exclusive becomes 3..5 inclusive.
    const Result r = RunTool({"catalogue", "--positions", "vektis", "GZ340V0100"});
    ASSERT_EQ(r.code, ExitCode::Ok);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(lines[0],
              "class\tcodes\trecord\trecord name\tfield\tlength\tstart (from 1)\tend (inclusive)\tpattern\tmandatory\t"
              "number\ttype\tkey\tcode list");
    // Offset 0..2 exclusive becomes 1..2 inclusive. The length does not change.
    EXPECT_EQ(Placed(lines[1]), "GZ340V0100\t249\t01\tVoorlooprecord\tKenmerk Record\t2\t1\t2\t\tM");
    EXPECT_EQ(Placed(lines[2]), "GZ340V0100\t249\t01\tVoorlooprecord\tCode Externe-integratiebericht\t3\t3\t5\tNNN\tM");
    // Reserve: offset 18..170 exclusive becomes 19..170 inclusive.
    EXPECT_EQ(Placed(lines.back()), "GZ340V0100\t249\t99\tSluitrecord\tReserve\t152\t19\t170\t\tS");
    // The `--positions=offset` form, written with '=', must match the default exactly.
    EXPECT_EQ(RunTool({"catalogue", "--positions=offset", "GZ340V0100"}).out,
              RunTool({"catalogue", "GZ340V0100"}).out);
}

TEST(CliCatalogue, KeepsCodesTrailingBlanksAndRegistryOrder) {
    // ZH308V0702 has several message codes. They share the one codes column, joined by commas in
    // the order shown.
    const Result zh = RunTool({"catalogue", "ZH308V0702"});
    const auto zhLines = Lines(zh.out);
    ASSERT_GE(zhLines.size(), 2u);
    EXPECT_EQ(Placed(zhLines[1]), "ZH308V0702\t101,103,156,160,162\t01\tVoorlooprecord\tKenmerk Record\t2\t0\t2\t\tM");
    const Result ef = RunTool({"catalogue", "EF301V0101"});
    // The field name "Uzovi-nummer " keeps its trailing blank. The numbers show the offset rule
    // again: 4 long from 13 to 17.
    EXPECT_NE(ef.out.find("\tVoorlooprecord\tUzovi-nummer \t4\t13\t17\t\tM\t"), std::string::npos);
    // A record name with a trailing blank is kept too, for record kind 18.
    EXPECT_NE(ef.out.find("\t18\t(e)125 formulierrecord \tKenmerk Record\t"), std::string::npos);

    // With no class, every class in the registry is listed under a single header, not one header
    // per class.
    const Result all = RunTool({"catalogue"});
    ASSERT_EQ(all.code, ExitCode::Ok);
    const auto lines = Lines(all.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], offsetHeader);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(offsetHeader)), 1);
    // `substr(0, 11)` takes the ten-character class name plus its tab. The first row and the last
    // row pin the registry's order from end to end.
    EXPECT_EQ(lines[1].substr(0, 11), "AP304V0702\t");
    EXPECT_EQ(lines.back().substr(0, 11), "ZV303V0100\t");
    // This drops the header line from the single-class output, leaving only ZH308V0702's rows.
    const std::string zhRows = zh.out.substr(zh.out.find('\n') + 1);
    EXPECT_NE(all.out.find(zhRows), std::string::npos) << "one class prints as it does in the whole";
}

// An unknown class exits with UnknownDefinition, writes nothing to out, and names on err the
// nearest known classes, nearest first. For "zh308v0950" the order turns round, so ZH308V0900
// comes first.
TEST(CliCatalogue, NamesTheClosestClassesToAnUnknownOne) {
    const struct {
        std::string_view asked;
        std::string_view message;
    } cases[] = {
        {"ZH308V0703", "'ZH308V0703'; closest: ZH308V0702, ZH308V0800, ZH308V0900\n"},
        {"zh308v0950", "closest: ZH308V0900, ZH308V0800, ZH308V0702\n"},
        {"ZH308", "closest: ZH308V0702, ZH308V0800, ZH308V0900\n"},
        {"GZ340V", "closest: GZ340V0100\n"},
        {"ZH380V0900", "closest: ZH308V0900, "},  // a typo in the standard
        {"ZZ999V0100", "nor one close to it"},
        {"", "named ''"},
    };
    // Each case matches only a fragment of err, so one message can be checked at its start, middle
    // or end.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const Result r = RunTool({"catalogue", c.asked});
        EXPECT_EQ(r.code, ExitCode::UnknownDefinition);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// Every usage error exits with Usage, leaves out empty, names the problem, and points to `korvex
// help`.
TEST(CliCatalogue, RefusesBadUsageWithTheUsageOnErr) {
    const struct {
        std::vector<std::string_view> args;
        std::string_view message;
    } cases[] = {
        {{}, "Usage: korvex [OPTIONS] SUBCOMMAND"},
        {{"katalogus"}, "no command named 'katalogus'"},
        {{"catalogue", "ZH308V0702", "extra"}, "Usage: korvex catalogue [OPTIONS] [CLASS]"},
        {{"catalogue", "--positions", "sheet", "ZH308V0702"}, "sheet"},
        {{"catalogue", "--colour"}, "--colour"},
        {{"help", "catalog"}, "'korvex' has no command 'catalog'"},
        {{"help", "catalogue", "extra"}, "'korvex catalogue' has no command 'extra'"},
    };
    for (const auto& c : cases) {
        // The trace gives only the argument count, because an argument list may be empty.
        SCOPED_TRACE(testing::Message() << c.args.size() << " arguments");
        const Result r = RunTool(c.args);
        EXPECT_EQ(r.code, ExitCode::Usage);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Run 'korvex help"), std::string::npos) << r.err;
    }
}

// Numbers are decimal digits only, and every usage error says in plain words
// what the option takes: no parser's type names, limits or capitals.
TEST(CliUsage, OptionValuesAreReadAsWrittenAndRefusedInPlainWords) {
    // Each case pairs arguments with a fragment that err must contain. Some fragments include
    // "korvex: " and the final newline, which pins the whole line.
    const struct {
        std::vector<std::string_view> args;
        std::string_view message;
    } cases[] = {
        {{"show", "x.asc", "--line", "0"},
         "korvex: --line: '0' is less than 1; it takes a line number: a whole number from 1 up, in the digits 0-9\n"},
        {{"show", "x.asc", "--line", "0x10"}, "--line: '0x10' is no number; it takes a line number"},
        {{"show", "x.asc", "--line", "1e3"}, "--line: '1e3' is no number; it takes a line number"},
        {{"show", "x.asc", "--line", "-3"}, "--line: '-3' is no number"},
        {{"show", "x.asc", "--line", "99999999999999999999"}, "--line: '99999999999999999999' is too large"},
        {{"show", "x.asc", "--line="}, "korvex: --line: a value is missing\n"},
        {{"set", "x.asc", "--line", "0x2", "--field", "01", "--value", "9"},
         "korvex: --line: '0x2' is no number; it takes a line number: a whole number from 1 up, in the digits 0-9\n"},
        {{"check", "--max-per-rule", "-1", "x.asc"},
         "--max-per-rule: '-1' is no number; it takes a count: a whole number from 0 up, in the digits 0-9\n"},
        {{"check", "--max-per-rule", "1.5", "x.asc"}, "'1.5' is no number"},
        {{"check", "--lang", "fr", "x.asc"}, "korvex: --lang: 'fr' is not one of its values; it takes 'en', 'nl'\n"},
        {{"check", "--format", "xml", "x.asc"}, "--format: 'xml' is not one of its values; it takes 'text', 'json'\n"},
        {{"export", "x.asc", "--record", "04", "--separator", "|"},
         "--separator: '|' is not one of its values; it takes ',', ';', 'tab'\n"},
        {{"catalogue", "--positions", "sheet"}, "--positions: 'sheet' is not one of its values; it takes 'offset', 'vektis'"},
        {{"catalogue", "A", "B"}, "korvex: the following argument was not expected: B\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::vector<std::string>(c.args.begin(), c.args.end())));
        const Result r = RunTool(c.args);
        EXPECT_EQ(r.code, ExitCode::Usage);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // None of the parser's own words may leak into err: its type names, range wording,
        // conversion error or a printed floating-point limit.
        for (const std::string_view parser : {"TEXT", "INT", "not in range", "Could not convert", "0.000000"})
            EXPECT_EQ(r.err.find(parser), std::string::npos) << r.err;
    }

    // Leading zeros are decimal: 010 is ten, not the octal eight (show's --line: in DocumentCommandsTest).
    const Result json = RunTool({"check", "--max-per-rule", "010", "--format", "json", "no-such-file.asc"});
    // "010" becomes 10 in the JSON report. The report is written even though the file does not
    // exist, and it echoes the option as read.
    EXPECT_NE(json.out.find("\"maxPerRule\": 10,"), std::string::npos) << json.out;
}

// `--help`, `help` and `-h` all print the same top-level usage to out and exit with Ok.
TEST(CliHelp, PrintsTheUsageOnOutWithSuccess) {
    const Result dashes = RunTool({"--help"});
    EXPECT_EQ(dashes.code, ExitCode::Ok);
    EXPECT_EQ(dashes.err, "");
    EXPECT_NE(dashes.out.find("Usage: korvex [OPTIONS] SUBCOMMAND"), std::string::npos) << dashes.out;
    EXPECT_NE(dashes.out.find("catalogue"), std::string::npos);
    EXPECT_EQ(RunTool({"help"}).out, dashes.out);
    EXPECT_EQ(RunTool({"-h"}).out, dashes.out);

    // `help catalogue` and `catalogue --help` give the same command usage, which includes
    // `--positions`.
    const Result command = RunTool({"help", "catalogue"});
    EXPECT_EQ(command.code, ExitCode::Ok);
    EXPECT_NE(command.out.find("Usage: korvex catalogue [OPTIONS] [CLASS]"), std::string::npos) << command.out;
    EXPECT_NE(command.out.find("--positions"), std::string::npos);
    EXPECT_EQ(RunTool({"catalogue", "--help"}).out, command.out);

    const Result version = RunTool({"--version"});
    EXPECT_EQ(version.code, ExitCode::Ok);
    // The version text comes from the `KORVEX_VERSION` macro, pasted between "korvex " and a
    // newline.
    EXPECT_EQ(version.out, "korvex " KORVEX_VERSION "\n");
}

// Whatever the tool echoes of its arguments stays on one bounded line.
TEST(CliEcho, ShowsNoControlCharacterAndNoUnboundedArgument) {
    // This argument carries an escape sequence, a carriage return and 5000 more characters. None
    // of it may reach the terminal as it stands.
    const std::string hostile = "ZH308V09\x1b[2J\r" + std::string(5000, 'y');
    // An option value with an escape sequence ending in BEL, followed by 5000 characters.
    const std::string option = "--positions=\x1b]0;title\x07" + std::string(5000, 'z');
    const std::vector<std::vector<std::string_view>> cases = {
        {"catalogue", hostile},
        {"catalogue", "ZH308V0702", hostile},
        {"catalogue", option, "ZH308V0702"},
        {"help", hostile},
        {hostile},
    };
    for (const auto& args : cases) {
        const Result r = RunTool(args);
        // Each case fails in its own way: an unknown class, an extra argument, a bad option value,
        // an unknown help topic, or an unknown command.
        EXPECT_NE(r.code, ExitCode::Ok);
        for (const std::string& line : Lines(r.err)) {
            SCOPED_TRACE(line);
            // Each err line stays under 500 bytes, so an echoed 5000-character argument must have
            // been cut.
            EXPECT_LT(line.size(), 500u);
            // No C0 control byte and no DEL may appear. Bytes of 0x80 and above are allowed,
            // because UTF-8 text is echoed as it is.
            EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
            }));
        }
        // ESC must appear as the four characters "\x1B", which shows the argument was echoed but
        // escaped.
        EXPECT_NE(r.err.find("\\x1B"), std::string::npos) << r.err;
    }
}

// `Printable` escapes controls and malformed bytes. It keeps well-formed UTF-8 and cuts long text
// to 64 characters, not 64 bytes.
TEST(CliEcho, PrintableEscapesAndCutsByCharacter) {
    // 70 ASCII characters: 64 are kept and "..." marks the cut.
    const std::string tooLong(70, 'x');
    // 70 two-byte characters (140 bytes): the cut keeps 64 characters, which is 128 bytes, so no
    // character is split.
    std::string accents;
    for (int i = 0; i < 70; ++i)
        accents += "\xC3\xA9";  // é
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"ZH308V0900", "ZH308V0900"},
        {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {"\x1b[2J\x7f", "\\x1B[2J\\x7F"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xC2\x85", "\\u0085"},                  // C1 next line
        {"a\xE2\x80\xAE" "b", "a\\u202Eb"},       // right-to-left override
        {"\xFF\xC3", "\\xFF\\xC3"},               // no UTF-8; a sequence cut short
        {"\xC0\xAF\xED\xA0\x80", "\\xC0\\xAF\\xED\\xA0\\x80"},  // overlong, surrogate
        {tooLong, std::string(64, 'x') + "..."},
        {accents, accents.substr(0, 128) + "..."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Printable(c.text), c.shown);
}

// A folder of its own for each test's layouts, removed however the test ends.
class CliUserLayouts : public ToolFolder {};

// The user's layouts are the registry's for one command only: in a process that runs
// more (this test's), the next command sees the built-in definitions alone.
TEST_F(CliUserLayouts, ListsUserLayoutsForThatCommandOnly) {
    namespace fs = std::filesystem;
    // This reads the built-in layout for GZ340V0100 from the source tree and renames its first
    // "Reserve" field.
    std::string layout = Read(fs::path(KORVEX_SOURCE_DIR) / "catalogue" / "layouts" / "GZ340V0100.layout");
    const std::size_t at = layout.find("Reserve");
    ASSERT_NE(at, std::string::npos);
    // Replaces the seven characters of "Reserve" with "Eigen veld". No other line of the layout
    // changes.
    layout.replace(at, 7, "Eigen veld");
    // Written under the same file name as the built-in definition, so the user's copy stands for
    // that class.
    std::ofstream(folder / "GZ340V0100.layout", std::ios::binary) << layout;

    const std::string folderArg = folder.string();
    // `--layouts` points at the fixture's folder, so the renamed field must appear.
    const Result user = RunTool({"catalogue", "--layouts", folderArg, "GZ340V0100"});
    EXPECT_EQ(user.code, ExitCode::Ok) << user.err;
    EXPECT_NE(user.out.find("\tEigen veld\t"), std::string::npos) << user.out;
    // The next run in the same process has no `--layouts` and must see the built-in name again.
    const Result builtIn = RunTool({"catalogue", "GZ340V0100"});
    EXPECT_EQ(builtIn.out.find("\tEigen veld\t"), std::string::npos) << builtIn.out;
    // Only a name changed, so both listings have the same number of lines.
    EXPECT_EQ(Lines(builtIn.out).size(), Lines(user.out).size());
}

// What the sheets say of fields and records, from a user's layout: the four columns, and
// the record tree with --structure.
TEST_F(CliUserLayouts, ListsNumberTypeKeyCodeListAndTheRecordTree) {
    // A layout with the columns named in the `kolommen` line, where "-" means not given. Record 04
    // sits under 02 by `ouder 02`. Record 98 has `ouder *`. Record 99 gives neither parent nor
    // occurrence.
    std::ofstream(folder / "ZZ301V0100.layout", std::ios::binary)
        << "standaard ZZ301\nversie 01\nsubversie 00\ncodes 901\n"
           "kolommen start eind lengte type patroon verplicht nummer sleutel codelijst naam\n"
           "record 01 Voorlooprecord\nouder -\nvoorkomen 1 1\n"
           "1 2 2 N - M 0101 T - Kenmerk Record\n3 5 3 N NNN M 0102 - COD002-VEKT Code\n"
           "6 7 2 N - M 0103 - - Versie\n8 9 2 N - M 0104 - - Subversie\n"
           "record 02 Verzekerdenrecord\nouder -\nvoorkomen 1 *\n1 2 2 N - M 0201 T - Kenmerk Record\n"
           "record 04 Prestatierecord\nouder 02\nvoorkomen 0 *\n1 2 2 N - M 0401 T - Kenmerk Record\n"
           "3 4 2 AN - M 0402 L - Sleutel\n"
           "record 98 Commentaarrecord\nouder *\nvoorkomen 0 9\n1 2 2 N - M 9801 T - Kenmerk Record\n"
           "record 99 Sluitrecord\n1 2 2 N - M - - - Kenmerk Record\n";
    const std::string folderArg = folder.string();

    const Result fields = RunTool({"catalogue", "--layouts", folderArg, "ZZ301V0100"});
    ASSERT_EQ(fields.code, ExitCode::Ok) << fields.err;
    const auto lines = Lines(fields.out);
    // lines[2] is record 01's second field. Start 3 and end 5 in the layout become offset 2..5
    // exclusive. Number 0102, type N, no key, code list COD002-VEKT.
    EXPECT_EQ(lines[2], "ZZ301V0100\t901\t01\tVoorlooprecord\tCode\t3\t2\t5\tNNN\tM\t0102\tN\t\tCOD002-VEKT");
    // lines[7] is the second field of record 04, after the header, four rows for 01, one for 02
    // and one for 04. AN type and key L come through, and the code list is empty.
    EXPECT_EQ(lines[7], "ZZ301V0100\t901\t04\tPrestatierecord\tSleutel\t2\t2\t4\t\tM\t0402\tAN\tL\t");
    // Record 99's number, key and code list are "-" and stay empty, but its type N is printed.
    EXPECT_EQ(lines.back(), "ZZ301V0100\t901\t99\tSluitrecord\tKenmerk Record\t2\t0\t2\t\tM\t\tN\t\t");

    const Result tree = RunTool({"catalogue", "--layouts", folderArg, "ZZ301V0100", "--structure"});
    ASSERT_EQ(tree.code, ExitCode::Ok) << tree.err;
    // `--structure` nests 04 under its parent 02 and prints "min..max" from `voorkomen`. `ouder *`
    // reads as "under whichever record it follows". A record without `ouder` gets "(its place is
    // not given)".
    EXPECT_EQ(tree.out,
              "ZZ301V0100: records, each under the one it belongs under, with how often it occurs there\n"
              "01  Voorlooprecord                      1..1\n"
              "02  Verzekerdenrecord                   1..*\n"
              "    04  Prestatierecord                 0..*\n"
              "98  Commentaarrecord                    0..9  under whichever record it follows\n"
              "99  Sluitrecord                         (its place is not given)\n");

    // `--structure` lists one class's tree, so without a CLASS it is a usage error.
    const Result noClass = RunTool({"catalogue", "--structure"});
    EXPECT_EQ(noClass.code, ExitCode::Usage);
    EXPECT_NE(noClass.err.find("--structure needs a CLASS"), std::string::npos) << noClass.err;
}

// `cli::Run` is called on string streams so that out can be made to fail.
TEST(CliCatalogue, ReportsAFailedWrite) {
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"catalogue", "GZ340V0100"}, std::vector<std::string_view>{"--help"}}) {
        std::ostringstream out, err;
        // With badbit set, every write to out fails. Both the catalogue and the help text must
        // then report OutputFailed and say something on err.
        out.setstate(std::ios::badbit);
        EXPECT_EQ(cli::Run(args, out, err), ExitCode::OutputFailed);
        EXPECT_NE(err.str(), "");
    }
}

}  // namespace
}  // namespace korvex::cli
