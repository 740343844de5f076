// korvex set and korvex trailer, driven without a process on the check
// engine's GZ321 fixture: what they print, what they write and what they leave.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Gz321Document.h"
#include "RunTool.h"
#include "ToolFolder.h"

namespace korvex::cli {
namespace {

namespace fs = std::filesystem;
using checks::fixtures::Gz321Document;

class EditCommands : public ToolFolder {};

// The fixture with a tariff record gone and an amount raised: two counters and the total wrong.
std::string WrongTrailer(std::string_view lineEnd) {
    // The amount is raised before the erase, and the cast is needed because iterator offsets are
    // signed.
    Gz321Document doc;
    doc.Set(doc.LineOf("06"), "Declaratiebedrag (incl. Btw)", "00020000");
    doc.lines.erase(doc.lines.begin() + static_cast<long>(doc.LineOf("06", 2)));
    return doc.Join(lineEnd);
}

TEST_F(EditCommands, TrailerPrintsTheChangesAndWritesAFileTheCheckFindsClean) {
    const std::string before = WrongTrailer("\r\n");
    const std::string file = Write("wrong.asc", before);
    const std::string out = (folder / "right.asc").string();

    const Result preview = RunTool({"trailer", file});
    EXPECT_EQ(preview.code, ExitCode::Ok) << preview.err;
    EXPECT_EQ(preview.out, file + ":15: Aantal Tariefrecords (21-26): '000004' -> '000003'\n" + file +
                               ":15: Totaal Aantal Detailrecords (45-51): '0000014' -> '0000013'\n" + file +
                               ":15: Totaal Declaratiebedrag (52-62): '00000008500' -> '00000017800'\n");
    EXPECT_FALSE(fs::exists(out));

    const Result written = RunTool({"trailer", file, "-o", out});
    EXPECT_EQ(written.code, ExitCode::Ok) << written.err;
    // The "Wrote" line comes after the list of changes, so only the last printed line is compared.
    EXPECT_EQ(Lines(written.out).back(), "Wrote " + out);
    EXPECT_EQ(Read(file), before);  // the input as it was
    const std::string after = Read(out);
    // An equal size and an equal count of carriage returns show that the CRLF line ends and the
    // field widths survived the rewrite.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(std::count(after.begin(), after.end(), '\r'), std::count(before.begin(), before.end(), '\r'));
    // The record removed leaves its parent short of children; the trailer is right.
    const Result check = RunTool({"check", out});
    // Only the trailer's fault codes are searched for, not the exit code, because the erased
    // record leaves other faults in place.
    EXPECT_EQ(check.out.find("file.count"), std::string::npos) << check.out;
    EXPECT_EQ(check.out.find("file.total"), std::string::npos) << check.out;

    // A second run on the corrected file finds nothing to change.
    const Result again = RunTool({"trailer", out});
    EXPECT_EQ(again.out, out + ": the trailer is up to date\n");
}

TEST_F(EditCommands, InPlaceReplacesTheFileAndKeepsTheOriginalAsBak) {
    const std::string before = WrongTrailer("\n");
    const std::string file = Write("wrong.asc", before);
    const Result r = RunTool({"trailer", file, "--in-place"});
    EXPECT_EQ(r.code, ExitCode::Ok) << r.err;
    EXPECT_EQ(Read(file + ".bak"), before);
    EXPECT_EQ(RunTool({"check", file}).out.find("file.count"), std::string::npos);

    const std::string other = Write("other.asc", before);
    EXPECT_EQ(RunTool({"trailer", other, "--in-place", "--no-backup"}).code, ExitCode::Ok);
    EXPECT_FALSE(fs::exists(other + ".bak"));
    // With --no-backup the rewritten file matches the one written with a backup.
    EXPECT_EQ(Read(other), Read(file));
}

// A layout of the user's own, with the types that say how a value is padded.
constexpr std::string_view layout = R"(standaard  TS901
versie     01
subversie  00
codes      999

record 01 Voorlooprecord
   1   2   2  N   -         M  Kenmerk Record
   3   5   3  N   NNN       M  Code Externe-integratiebericht
   6   7   2  N   -         M  Versienummer Berichtstandaard
   8   9   2  N   -         C  Subversienummer Berichtstandaard
  10  20  11  AN  -         S  Reserve

record 02 Regelrecord
   1   2   2  N   -         M  Kenmerk Record
   3  10   8  N   EEJJMMDD  M  Datum
  11  16   6  N   -         M  Bedrag
  17  20   4  AN  -         C  Naam
)";
// The 20 columns follow record 01: kind "01", code 999, version 01, subversion 00, then 11 reserve
// spaces.
constexpr std::string_view header = "019990100           ";

TEST_F(EditCommands, SetWritesTheFieldPaddedAndRefusesWhatDoesNotFit) {
    fs::create_directories(folder / "layouts");
    Write("layouts/ts901.layout", layout);
    const std::string layouts = (folder / "layouts").string();
    const std::string before = std::string(header) + "\r\n0220240115000123Piet\r\n0220240115000123    \r\n";
    const std::string file = Write("doc.txt", before);
    const std::string out = (folder / "out.txt").string();

    // Each case reads the untouched input and writes to out, so cases never build on one another.
    // N fields are padded with leading zeros ("42" becomes "000042"), AN fields with trailing
    // spaces ("Jan" becomes "Jan "), and field names are matched regardless of case.
    const struct {
        std::string_view line, field, value, change, document;
    } cases[] = {
        {"3", "Bedrag", "42", ":3: Bedrag (11-16): '000123' -> '000042'", "0220240115000042    "},
        {"3", "naam", "Jan", ":3: Naam (17-20): '    ' -> 'Jan '", "0220240115000123Jan "},
        {"2", "Naam", "", ":2: Naam (17-20): 'Piet' -> '    '", "0220240115000123    "},
        {"2", "Datum", "20240229", ":2: Datum (3-10): '20240115' -> '20240229'", "0220240229000123Piet"},
        // A value given in UTF-8 for a Windows-1252 file is written in 1252, and shown in UTF-8.
        {"3", "Naam", "J\xC3\xBC", ":3: Naam (17-20): '    ' -> 'J\xC3\xBC  '", "0220240115000123J\xFC  "},
    };
    for (const auto& c : cases) {
        // Labels any failure below with the change the case expects.
        SCOPED_TRACE(c.change);
        const Result r = RunTool({"set", file, "--layouts", layouts, "--line", c.line, "--field", c.field, "--value",
                                  c.value, "-o", out});
        // ASSERT stops the case before out is read when the run failed.
        ASSERT_EQ(r.code, ExitCode::Ok) << r.err;
        EXPECT_EQ(Lines(r.out).front(), file + std::string(c.change));
        std::vector<std::string> lines = Lines(before);
        // This turns the 1-based line text into an index and only works for one-digit lines. The
        // other lines still carry their carriage return from Lines, so the replaced line gets its
        // own one.
        lines[static_cast<std::size_t>(c.line[0] - '1')] = std::string(c.document) + "\r";
        std::string expected;
        for (const std::string& line : lines)
            expected += line + "\n";
        EXPECT_EQ(Read(out), expected);
    }
    EXPECT_EQ(Read(file), before);

    // Each refusal must leave no output: too many digits, a comma in a numeric field, month 13, an
    // unknown field, a change to the record kind, a line beyond the three present, and "010" read
    // as ten.
    const struct {
        std::string_view line, field, value, err;
    } refused[] = {
        {"2", "Bedrag", "1234567", "line 2: too long: 7 characters, the field holds 6"},
        {"2", "Bedrag", "12,50", "digits only"},
        {"2", "Datum", "20241301", "invalid date"},
        {"2", "Geboortedatum", "1", "has no field Geboortedatum"},
        {"2", "Kenmerk Record", "03", "record kind"},
        {"4", "Naam", "x", "no line 4"},
        {"010", "Naam", "x", "line 10: "},  // decimal, not the octal eight
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.err);
        fs::remove(out);
        const Result r = RunTool({"set", file, "--layouts", layouts, "--line", c.line, "--field", c.field, "--value",
                                  c.value, "-o", out});
        EXPECT_EQ(r.code, ExitCode::Faults);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
    EXPECT_EQ(Read(file), before);
}

TEST_F(EditCommands, RefusesToWriteTheInputWithoutInPlaceOrAnythingButARegularFile) {
    const std::string file = Write("wrong.asc", WrongTrailer("\n"));
    // Writing over the input through -o is a usage error that points to --in-place.
    const Result same = RunTool({"trailer", file, "-o", file});
    EXPECT_EQ(same.code, ExitCode::Usage);
    EXPECT_NE(same.err.find("give --in-place"), std::string::npos);
    const Result folderTarget = RunTool({"trailer", file, "-o", folder.string()});
    EXPECT_EQ(folderTarget.code, ExitCode::OutputFailed);
    EXPECT_NE(folderTarget.err.find("a folder"), std::string::npos);
    // -o together with --in-place is rejected, and standard input has no file to replace in place.
    EXPECT_EQ(RunTool({"trailer", file, "-o", "x", "--in-place"}).code, ExitCode::Usage);
    EXPECT_EQ(RunTool({"trailer", "-", "--in-place"}).code, ExitCode::Unreadable);
    EXPECT_EQ(Read(file), WrongTrailer("\n"));
#if !defined(_WIN32)
    // Symbolic links and POSIX permission bits are tested only outside Windows.
    const fs::path link = folder / "link.asc";
    fs::create_symlink(file, link);
    // An in-place rewrite through a symbolic link is refused rather than replacing the link.
    const Result linked = RunTool({"trailer", link.string(), "--in-place", "--no-backup"});
    EXPECT_EQ(linked.code, ExitCode::OutputFailed);
    EXPECT_NE(linked.err.find("symbolic link"), std::string::npos);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(RunTool({"trailer", file, "--in-place"}).code, ExitCode::Ok);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
}

}  // namespace
}  // namespace korvex::cli
