// korvex import -o and layout check, driven without a process: where the layout
// file goes, and what is never written over.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "RunTool.h"
#include "ToolFolder.h"
#include "import/SheetFile.h"

namespace korvex::cli {
namespace {

namespace fs = std::filesystem;

const fs::path fixtures = KORVEX_IMPORT_FIXTURES;

class ImportOutput : public ToolFolder {
protected:
    void SetUp() override {
        ToolFolder::SetUp();
        layout = RunTool({"import", (fixtures / "small.xlsx").string()}).out;
        ASSERT_NE(layout.find("standaard  ZZ901"), std::string::npos);
    }

    std::string layout;  // as written to standard output
};

// -o names a folder (made when missing) unless it ends in .layout; what exists
// there and is not a regular file, or is the sheet itself, is never written.
TEST_F(ImportOutput, WritesIntoAFolderOrALayoutFileAndNothingElse) {
    const std::string sheet = (fixtures / "small.xlsx").string();
    fs::create_directory(folder / "existing");
    fs::create_directory(folder / "odd.layout");
    std::ofstream(folder / "notes.txt") << "mine";
    std::ofstream(folder / "target.layout") << "mine";
    ASSERT_EQ(::mkfifo((folder / "pipe.layout").c_str(), 0600), 0);
    fs::create_symlink(folder / "target.layout", folder / "link.layout");
    fs::copy_file(fixtures / "ZZ901v2.3_export_901_02.txt", folder / "ZZ901v2.3_export_901_02.layout");

    const struct {
        std::string output;    // -o, in the test's folder
        std::string written;   // the file then holding the layout; empty when refused
        std::string_view reason;
    } cases[] = {
        {"existing", "existing/ZZ901V0203.layout", ""},
        {"fresh", "fresh/ZZ901V0203.layout", ""},  // the README's `-o layouts` in a new folder
        {"made/deep/", "made/deep/ZZ901V0203.layout", ""},
        {"odd.layout", "odd.layout/ZZ901V0203.layout", ""},  // a folder, whatever its name
        {"mine.layout", "mine.layout", ""},
        {"MINE2.LAYOUT", "MINE2.LAYOUT", ""},
        {"target.layout", "target.layout", ""},  // a regular file is replaced
        {"notes.txt", "", "it is no folder, and a layout file's name ends in .layout"},
        {"pipe.layout", "", "it is a pipe (FIFO), and only a regular file is replaced"},
        {"link.layout", "", "it is a symbolic link, and only a regular file is replaced"},
        {"absent/x.layout", "", "a file cannot be made in its folder: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        const std::string output = (folder / c.output).string();
        const Result r = RunTool({"import", sheet, "-o", output});
        if (c.written.empty()) {
            EXPECT_EQ(r.code, ExitCode::OutputFailed);
            EXPECT_EQ(r.err, "korvex: cannot write " + output + ": " + std::string(c.reason) + '\n');
            continue;
        }
        EXPECT_EQ(r.code, ExitCode::Ok) << r.err;
        EXPECT_EQ(r.out, "Wrote " + (folder / c.written).string() + ": ZZ901V0203, 4 records\n");
        EXPECT_EQ(Read(folder / c.written), layout);
    }
    EXPECT_EQ(Read(folder / "notes.txt"), "mine");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(folder / "pipe.layout")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "link.layout")));
    EXPECT_FALSE(fs::exists(folder / "absent"));
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();

    // The sheet itself, under a layout file's name.
    const std::string self = (folder / "ZZ901v2.3_export_901_02.layout").string();
    const std::string before = Read(self);
    const Result same = RunTool({"import", self, "-o", self});
    EXPECT_EQ(same.code, ExitCode::OutputFailed);
    EXPECT_EQ(same.err, "korvex: cannot write " + self + ": it is the sheet being imported\n");
    EXPECT_EQ(Read(self), before);

    const Result empty = RunTool({"import", sheet, "-o", ""});
    EXPECT_EQ(empty.code, ExitCode::OutputFailed);
    EXPECT_EQ(empty.err, "korvex: cannot write '': an empty file name\n");
}

TEST_F(ImportOutput, KeepsTheReplacedFilesPermissions) {
    const fs::path target = folder / "private.layout";
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const Result r = RunTool({"import", (fixtures / "small.xlsx").string(), "-o", target.string()});
    EXPECT_EQ(r.code, ExitCode::Ok) << r.err;
    EXPECT_EQ(Read(target), layout);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// layout check takes a layout file's name only, as docs/LAYOUTS.md has it.
TEST_F(ImportOutput, LayoutCheckRefusesANameWithoutLayout) {
    std::ofstream(folder / "ZZ901V0203.txt") << layout;
    std::ofstream(folder / "ZZ901V0203.Layout") << layout;
    const Result wrong = RunTool({"layout", "check", (folder / "ZZ901V0203.txt").string()});
    EXPECT_EQ(wrong.code, ExitCode::Faults);
    EXPECT_EQ(wrong.err, "korvex: " + (folder / "ZZ901V0203.txt").string() + ": a layout file's name ends in .layout\n");
    const Result right = RunTool({"layout", "check", (folder / "ZZ901V0203.Layout").string()});
    EXPECT_EQ(right.code, ExitCode::Ok) << right.err;
}

// A sheet past the size any record-layout sheet has is refused before it is parsed.
TEST_F(ImportOutput, RefusesASheetLargerThanTheLimit) {
    const std::string sheet = Write("huge.txt", std::string(ImportMaxFileBytes + 1, 'x'));
    const Result r = RunTool({"import", sheet});
    EXPECT_EQ(r.code, ExitCode::Unreadable);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "korvex: " + sheet + ": the file is larger than 64 MiB, too large for a record-layout sheet\n");
}

}  // namespace
}  // namespace korvex::cli
