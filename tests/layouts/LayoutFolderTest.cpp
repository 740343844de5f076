// The user's layout folder as the plug-in loads it, and the registry taking what it gives.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "catalogue/Berichtdefinities.h"
#include "layouts/LayoutFolder.h"
#include "layouts/LayoutReader.h"
#include "layouts/LayoutWriter.h"

namespace korvex {
namespace {

namespace fs = std::filesystem;

// Looks a class up among the built-in definitions and throws when it is absent, so a test stops
// with the class named instead of going on with a null definition.
const Bericht& BuiltIn(std::string_view klasse) {
    if (const Bericht* bericht = Berichtdefinities::FindKlasse(klasse))
        return *bericht;
    throw std::runtime_error("no built-in " + std::string(klasse));
}

// A built-in definition's layout with its first record's name changed, so that it can be
// told from the built-in one.
std::string Renamed(std::string_view klasse, std::string_view recordName) {
    // Writes the built-in definition back out as layout text and swaps the rest of its "record 01
    // " line for the new name. The prefix is 10 characters, hence the +10; the replaced span runs
    // to the next newline. For example, "record 01 Voorlooprecord" becomes "record 01 Eigen
    // voorlooprecord". The writer's text must hold that prefix and a newline after it.
    std::string text = WriteLayout(BuiltIn(klasse));
    const std::size_t at = text.find("record 01 ") + 10;
    text.replace(at, text.find('\n', at) - at, recordName);
    return text;
}

// A definition for a class that is not built in, answering to code 999.
std::string NewClass() {
    // Starts from GZ340V0100 and changes the first "GZ340" (5 characters) to "ZZ340". It changes
    // "codes      249" (14 characters, spaced as the writer lays it out) to code 999. The lookups
    // below then find it by code 999, version 01, subversion 00, and the built-in GZ340 keeps code
    // 249.
    std::string text = Renamed("GZ340V0100", "Nieuw voorlooprecord");
    text.replace(text.find("GZ340"), 5, "ZZ340");
    text.replace(text.find("codes      249"), 14, "codes      999");
    return text;
}

// Returns the read definition, or throws with the first fault in English, so a broken test input
// shows its reason.
std::unique_ptr<const Bericht> Read(const std::string& text) {
    LayoutReadResult read = ReadLayout(text, "test.layout");
    if (!read.bericht)
        throw std::runtime_error(Describe(read.faults.front(), Language::English));
    return std::move(read.bericht);
}

// Installing an empty set in TearDown puts the built-in definitions back, so no test leaves its
// own definitions for the next one.
class Registry : public testing::Test {
protected:
    void TearDown() override { Berichtdefinities::Install({}); }
};

TEST_F(Registry, UserDefinitionsReplaceInPlaceOrComeAfter) {
    // Copies the built-in pointers before installing, so object identity can be compared
    // afterwards.
    const std::vector<const Bericht*> builtIn(Berichtdefinities::Standaarden().begin(),
                                              Berichtdefinities::Standaarden().end());
    const std::uint64_t generation = Berichtdefinities::Generation();

    std::vector<std::unique_ptr<const Bericht>> set;
    // Three user definitions: a class that is not built in, and two of AW319V0104. Only the first
    // of these two is expected to take the built-in one's slot.
    set.push_back(Read(NewClass()));
    set.push_back(Read(Renamed("AW319V0104", "Eigen voorlooprecord")));
    set.push_back(Read(Renamed("AW319V0104", "Tweede van dezelfde klasse")));
    const Bericht* added = set[0].get();
    const Bericht* replacing = set[1].get();
    Berichtdefinities::Install(std::move(set));

    EXPECT_NE(Berichtdefinities::Generation(), generation);
    const auto now = Berichtdefinities::Standaarden();
    // One more than before: the new class is appended, and the two AW319V0104 definitions together
    // take only the one existing slot.
    ASSERT_EQ(now.size(), builtIn.size() + 1);
    for (std::size_t i = 0; i < builtIn.size(); ++i) {
        if (builtIn[i]->Klasse() == "AW319V0104")
            EXPECT_EQ(now[i], replacing) << "in the built-in one's place, the first of its class";
        else
            EXPECT_EQ(now[i], builtIn[i]) << builtIn[i]->Klasse();
    }
    EXPECT_EQ(now.back(), added);
    // Code 430 with version 01 and subversion 04 now resolves to the replacing object, not to the
    // built-in AW319V0104.
    EXPECT_EQ(Berichtdefinities::FindBericht("430", "01", "04"), replacing);
    EXPECT_EQ(Berichtdefinities::FindBericht("430", "01", "04")->FindRegel("01")->Naam,
              "Eigen voorlooprecord");
    EXPECT_EQ(Berichtdefinities::FindBericht("999", "01", "00"), added);
    // NewClass moved its copy to code 999, so code 249 still gives the built-in GZ340V0100 object
    // itself.
    EXPECT_EQ(Berichtdefinities::FindBericht("249", "01", "00"), &BuiltIn("GZ340V0100"));

    // An empty set brings back the built-in definitions, the very same objects.
    Berichtdefinities::Install({});
    const auto restored = Berichtdefinities::Standaarden();
    EXPECT_EQ(std::vector<const Bericht*>(restored.begin(), restored.end()), builtIn);
    EXPECT_EQ(Berichtdefinities::FindBericht("999", "01", "00"), nullptr);
}

class LayoutFolderTest : public testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own folder under the test temp dir, named after the test. Removing it
        // first clears anything left by an earlier run.
        folder = fs::path(testing::TempDir()) /
                 ("korvex-layouts-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        // The loaded definitions are installed in the registry, so the built-in ones are put back
        // here as in the Registry fixture.
        Berichtdefinities::Install({});
    }
    void Write(const std::string& name, std::string_view text) const {
        // Binary mode writes the bytes as given, with no line-end translation.
        std::ofstream(folder / name, std::ios::binary) << text;
    }

    fs::path folder;
};

TEST_F(LayoutFolderTest, UsesTheGoodFilesAndNamesTheOthers) {
    // A mix of entries: a good file, one with a capitalised extension, a broken file, a second
    // file for a class already given, two names that do not end in .layout, a directory and a
    // dangling link, both with .layout names.
    Write("b-aw319.layout", Renamed("AW319V0104", "Eigen voorlooprecord"));
    Write("A-new.LAYOUT", NewClass());
    Write("c-broken.layout", "standaard AW319\nversie 1\n");
    Write("d-aw319-again.layout", Renamed("AW319V0104", "Later"));
    Write("notes.txt", "not a layout");
    Write("e.layout.bak", NewClass());
    fs::create_directory(folder / "f-folder.layout");
    fs::create_symlink(folder / "nowhere", folder / "g-dangling.layout");

    LayoutFolder loaded = LoadLayoutFolder(folder);
    EXPECT_FALSE(loaded.error);
    // Six entries: notes.txt and e.layout.bak are left out, but the directory and the dangling
    // link are listed. "A-new.LAYOUT" is expected before "b-aw319.layout".
    ASSERT_EQ(loaded.files.size(), 6u);
    EXPECT_EQ(loaded.files[0].name, "A-new.LAYOUT");
    EXPECT_EQ(loaded.files[1].name, "b-aw319.layout");
    EXPECT_TRUE(loaded.files[0].used);
    EXPECT_TRUE(loaded.files[1].used);
    // The definition records the name of the file it came from.
    EXPECT_EQ(loaded.files[1].bericht->Bestand(), "b-aw319.layout");

    const LayoutFileResult& broken = loaded.files[2];
    EXPECT_FALSE(broken.used);
    EXPECT_EQ(broken.bericht, nullptr);
    ASSERT_NE(broken.FirstFault(), nullptr);
    EXPECT_EQ(Describe(*broken.FirstFault(), Language::English), "line 2: versie '1' is not two digits");
    EXPECT_GT(broken.faults.size(), 1u) << "the missing keywords and records too";

    // The second AW319V0104 file comes after b-aw319.layout in the listed order, so it loses and
    // gets a single fault naming the file that won.
    const LayoutFileResult& again = loaded.files[3];
    EXPECT_FALSE(again.used);
    ASSERT_EQ(again.faults.size(), 1u);
    EXPECT_EQ(Describe(again.faults[0], Language::English),
              "AW319V0104 is already given by b-aw319.layout; this file is not used");

    // Named as layout files, but none: named, not passed over.
    for (const std::size_t i : {4u, 5u}) {
        EXPECT_FALSE(loaded.files[i].used);
        ASSERT_EQ(loaded.files[i].faults.size(), 1u);
        EXPECT_EQ(Describe(loaded.files[i].faults[0], Language::English), "this is no regular file; it is not read");
    }
    EXPECT_EQ(loaded.files[4].name, "f-folder.layout");
    EXPECT_EQ(loaded.files[5].name, "g-dangling.layout");

    // TakeDefinitions hands the used definitions to the registry. The per-file results keep their
    // used flags afterwards.
    Berichtdefinities::Install(TakeDefinitions(loaded));
    EXPECT_EQ(Berichtdefinities::FindBericht("430", "01", "04")->FindRegel("01")->Naam,
              "Eigen voorlooprecord");
    EXPECT_NE(Berichtdefinities::FindBericht("999", "01", "00"), nullptr);
    EXPECT_TRUE(loaded.files[1].used) << "still told as used once taken";
}

TEST_F(LayoutFolderTest, SignatureChangesWithTheLayoutFilesOnly) {
    Write("a.layout", NewClass());
    // SignLayoutFolder alone and the signature that LoadLayoutFolder returns must agree, and
    // signing twice with no change gives the same value.
    const LayoutFolderSignature before = SignLayoutFolder(folder);
    EXPECT_EQ(LoadLayoutFolder(folder).signature, before);
    EXPECT_EQ(SignLayoutFolder(folder), before);

    Write("other.txt", "ignored");
    EXPECT_EQ(SignLayoutFolder(folder), before);

    // Moving only the modification time forward by 5 seconds must change the signature, so write
    // times are part of it.
    fs::last_write_time(folder / "a.layout", fs::last_write_time(folder / "a.layout") + std::chrono::seconds(5));
    const LayoutFolderSignature touched = SignLayoutFolder(folder);
    EXPECT_NE(touched, before);

    // An added .layout file changes it even when it is empty.
    Write("b.layout", "");
    EXPECT_NE(SignLayoutFolder(folder), touched);
}

TEST_F(LayoutFolderTest, AMissingFolderIsEmpty) {
    const LayoutFolder loaded = LoadLayoutFolder(folder / "not-there");
    EXPECT_TRUE(loaded.files.empty());
    EXPECT_FALSE(loaded.error);
    // A folder that does not exist gives no files and no error, and a default-constructed
    // signature.
    EXPECT_EQ(SignLayoutFolder(folder / "not-there"), LayoutFolderSignature{});
}

TEST_F(LayoutFolderTest, AFileOverTheLimitIsNotRead) {
    // Ten bytes over the per-file limit yields exactly one fault, FileTooLarge.
    Write("large.layout", std::string(LayoutMaxFileBytes + 10, '#'));
    const LayoutFolder loaded = LoadLayoutFolder(folder);
    ASSERT_EQ(loaded.files.size(), 1u);
    ASSERT_EQ(loaded.files[0].faults.size(), 1u);
    EXPECT_EQ(loaded.files[0].faults[0].kind, LayoutFaultKind::FileTooLarge);
}

// A folder of many large files is read up to a budget, far past any real one: the
// files beyond it are named, not read.
TEST_F(LayoutFolderTest, FilesPastTheFoldersBudgetAreNotRead) {
    // Ties the folder budget to four whole files. The message below gives it as 16777216 bytes, so
    // each file may hold a quarter of that.
    static_assert(LayoutMaxFolderBytes == 4 * LayoutMaxFileBytes);
    Write("a.layout", NewClass());
    for (const char* name : {"b.layout", "c.layout", "d.layout", "e.layout"}) {
        Write(name, "");
        fs::resize_file(folder / name, LayoutMaxFileBytes);  // sparse: costs no disk
    }
    const LayoutFolder loaded = LoadLayoutFolder(folder);
    ASSERT_EQ(loaded.files.size(), 5u);
    EXPECT_TRUE(loaded.files[0].used);
    // The small a.layout plus b, c and d total NewClass().size() + 3 × LayoutMaxFileBytes, which
    // is under the budget, so those three are read. As single lines of zero bytes they fail first
    // with LineTooLong.
    for (std::size_t i = 1; i < 4; ++i) {
        ASSERT_FALSE(loaded.files[i].faults.empty());
        EXPECT_EQ(loaded.files[i].faults[0].kind, LayoutFaultKind::LineTooLong) << "read: " << loaded.files[i].name;
    }
    ASSERT_EQ(loaded.files[4].faults.size(), 1u);
    // Adding e's LayoutMaxFileBytes to this total passes 4 × LayoutMaxFileBytes, so e is named
    // with the bytes already read and is not opened.
    const std::uintmax_t before = NewClass().size() + 3 * LayoutMaxFileBytes;
    EXPECT_EQ(Describe(loaded.files[4].faults[0], Language::English),
              "the layout files before it hold " + std::to_string(before) + " bytes together; at most 16777216 are "
              "read");
}

}  // namespace
}  // namespace korvex
