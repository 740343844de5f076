// The built-in code lists, and the user's lists read as strictly as layout files.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codelists/CodeList.h"

namespace korvex::codelists {
namespace {

// Numeric lists compare by value, so "09" matches the code 9. The others compare characters
// exactly, so a lowercase "d" misses D, though blank padding after a code is dropped.
TEST(CodeLists, BuiltInListsAreFoundByTheirNumberAndCompareNumbersByValue) {
    const struct {
        std::string_view list;
        std::string_view value;
        bool known;
    } cases[] = {
        {"COD043-VEKT", "D", true}, {"COD043-VEKT", "C", true},  {"COD043-VEKT", "d", false},
        {"COD043-VEKT", " ", false}, {"COD046-NEN", "0", true},  {"COD046-NEN", "9", true},
        {"COD046-NEN", "3", false},  {"COD046-NEN", "09", true},  // a code right-aligned in a wider numeric field
        {"COD032-NEN", "NL", true},  {"COD032-NEN", "BE", true},  {"COD032-NEN", "XX", false},
        {"COD363-ISO", "EUR", true}, {"COD363-ISO", "USD", true}, {"COD363-ISO", "EUX", false},
        {"COD363-ISO", "EUR ", true},  // blank padding after a code
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << " '" << c.value << "'");
        const auto list = Find(c.list);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Contains(c.value), c.known);
    }
    // COD016-VEKT has no built-in list. The sizes are only lower bounds on each list's length.
    EXPECT_EQ(Find("COD016-VEKT"), nullptr);  // not public: the user's to give
    EXPECT_EQ(Find(""), nullptr);
    EXPECT_GT(Find("COD032-NEN")->Codes().size(), 240u);
    EXPECT_GT(Find("COD363-ISO")->Codes().size(), 150u);
}

TEST(CodeLists, AUserListIsReadStrictlyAndEveryFaultNamedWithItsLine) {
    const struct {
        std::string_view name;
        std::string_view text;
        std::int64_t line;  // of the first fault; -1 for none
    } cases[] = {
        {"good", "# code\tmeaning\n0329\tPsychiatrie\n0301\tOogheelkunde\t20000101\t20991231\r\n\n", -1},
        {"a byte-order mark", "\xEF\xBB\xBF" "01\tEen\n", -1},
        {"one column", "0329\n", 1},
        {"five columns", "01\ta\t20000101\t20010101\tx\n", 1},
        {"an empty code", "\tNiets\n", 1},
        {"blanks around a code", "# c\n 01\tEen\n", 2},
        {"a begin date that is none", "01\tEen\t20000231\n", 1},
        {"an end before the begin", "01\tEen\t20200101\t20190101\n", 1},
        {"a code repeated for the same period", "01\tEen\n02\tTwee\n01\tNog een\n", 3},
        {"the same code in two periods", "01\tEen\t20000101\t20091231\n01\tEen\t20100101\n", -1},
        {"a control character", "01\tE\x01n\n", 1},
        {"no codes", "# nothing\n", 0},
        {"not UTF-8", "01\tE\xE9n\n", 0},
        {"an overlong UTF-8 form", "01\tE\xC0\xAFn\n", 0},
        {"a UTF-8 surrogate", "01\tE\xED\xA0\x80n\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CodeListFault> faults;
        // The list's name is the file name without its extension, even when the text has faults.
        const CodeList list = ReadCodeList("COD016-VEKT.tsv", c.text, faults);
        EXPECT_EQ(list.Name(), "COD016-VEKT");
        if (c.line < 0) {
            // The streamed message is built only when the expectation fails, which is when faults
            // is not empty, so front() is never read from an empty vector.
            EXPECT_TRUE(faults.empty()) << faults.front().line << ": " << faults.front().message;
            continue;
        }
        ASSERT_FALSE(faults.empty());
        EXPECT_EQ(faults.front().line, c.line) << faults.front().message;
        EXPECT_EQ(faults.front().file, "COD016-VEKT.tsv");
    }
}

TEST(CodeLists, AFolderIsInstalledBesideTheBuiltInOnesAndTakesTheirPlaceByName) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("korvex-codelists-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(folder);
    std::ofstream(folder / "COD016-VEKT.tsv") << "0329\tPsychiatrie\n";
    std::ofstream(folder / "COD043-VEKT.TSV") << "D\tdebet\n";  // narrower than the built-in
    std::ofstream(folder / "kapot.tsv") << "x\n";
    std::ofstream(folder / "notes.txt") << "not a list\n";
    // Files ending in .tsv, in either case, are read and the rest skipped: two lists load,
    // kapot.tsv gives only faults, and each fault names its file without the folder.
    const CodeListFolder loaded = LoadCodeListFolder(folder);
    ASSERT_EQ(loaded.lists.size(), 2u);
    ASSERT_FALSE(loaded.faults.empty());
    for (const CodeListFault& fault : loaded.faults)
        EXPECT_EQ(fault.file, "kapot.tsv");

    // A user's list replaces the built-in one of the same name, so COD043-VEKT then holds D only.
    // Install({}) drops the user's lists, which also restores the shared lists for later tests.
    const auto before = Generation();
    Install(loaded.lists);
    EXPECT_GT(Generation(), before);
    EXPECT_TRUE(Find("COD016-VEKT")->Contains("0329"));
    EXPECT_FALSE(Find("COD016-VEKT")->Contains("0330"));
    EXPECT_FALSE(Find("COD043-VEKT")->Contains("C"));
    Install({});
    EXPECT_EQ(Find("COD016-VEKT"), nullptr);
    EXPECT_TRUE(Find("COD043-VEKT")->Contains("C"));
    EXPECT_THROW((void)LoadCodeListFolder(folder / "missing"), std::runtime_error);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace korvex::codelists
