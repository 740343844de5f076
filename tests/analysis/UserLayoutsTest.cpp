// The user's own layout files as the plug-in takes them: read at the first
// update, again after a switch of document when the folder changed.
#include <filesystem>
#include <fstream>

#include "Fixture.h"
#include "catalogue/Berichtdefinities.h"
#include "layouts/LayoutWriter.h"

namespace korvex::testing {
namespace {

namespace fs = std::filesystem;

const Bericht& BuiltIn(std::string_view klasse) {
    if (const Bericht* bericht = Berichtdefinities::FindKlasse(klasse))
        return *bericht;
    throw std::runtime_error("no built-in " + std::string(klasse));
}

// DG301 1.0 has no published layout for its detail records; AW319 1.4 has
// the same record set and length. Its layout, renamed, completes DG301's.
std::string CompletedDg301() {
    std::string text = WriteLayout(BuiltIn("AW319V0104"));
    const auto replace = [&text](std::string_view from, std::string_view to) {
        text.replace(text.find(from), from.size(), to);
    };
    replace("standaard  AW319", "standaard  DG301");
    replace("versie     01\nsubversie  04", "versie     01\nsubversie  00");
    replace("codes      187 428 430", "codes      197");
    return text;
}

// A header of 310 positions for code, version and subversion, and one line of kind 02.
std::string Document(std::string_view header) {
    std::string text(header);
    text.resize(310, ' ');
    return text + "\n02" + std::string(308, ' ');
}

class UserLayouts : public AnalysisTest {
protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        folder = fs::temp_directory_path() / ("korvex-layouts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        Main::layoutsFolder = folder;
    }
    void TearDown() override {
        Main::layoutsFolder.reset();
        Main::layoutsSignature.reset();
        Main::layoutFiles.clear();
        Berichtdefinities::Install({});
        fs::remove_all(folder);
        AnalysisTest::TearDown();
    }
    void Write(std::string_view name, std::string_view text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // The record of kind 02 as the panel lists it, with the caret on line 1.
    std::size_t FieldsListedOnLine1(std::string_view header) {
        Open(Document(header), 311, nullptr);
        Main::DoUpdateAll(false);
        return panel.fields.size();
    }

    fs::path folder;
};

TEST_F(UserLayouts, ALayoutCompletesAPartialBuiltInDefinition) {
    ASSERT_EQ(FieldsListedOnLine1("011970100"), 1u) << "the built-in knows the record kind only";
    Write("DG301V0100.layout", CompletedDg301());
    Main::Reset();  // the next document
    EXPECT_EQ(FieldsListedOnLine1("011970100"), BuiltIn("AW319V0104").FindRegel("02")->Velden.size());
    EXPECT_EQ(Main::ei->Standaard, "DG301");
    ASSERT_EQ(Main::layoutFiles.size(), 1u);
    EXPECT_TRUE(Main::layoutFiles[0].used);
    EXPECT_EQ(Main::layoutFiles[0].klasse, "DG301V0100");
}

TEST_F(UserLayouts, ABrokenLayoutIsNamedAndTheBuiltInStays) {
    std::string broken = CompletedDg301();
    broken.replace(broken.find("       3    14      12"), 21, "       3    15      12");
    Write("DG301V0100.layout", broken);
    EXPECT_EQ(FieldsListedOnLine1("011970100"), 1u);
    ASSERT_EQ(Main::layoutFiles.size(), 1u);
    EXPECT_FALSE(Main::layoutFiles[0].used);
    EXPECT_EQ(Main::layoutFiles[0].name, "DG301V0100.layout");
    EXPECT_TRUE(Main::layoutFiles[0].fault.starts_with("regel ")) << Main::layoutFiles[0].fault;
}

TEST_F(UserLayouts, TheFolderIsLookedAtOncePerDocument) {
    EXPECT_EQ(FieldsListedOnLine1("011970100"), 1u);
    Write("DG301V0100.layout", CompletedDg301());
    for (Position caret : {0, 5, 311, 320}) {
        UpdateAt(caret);
        EXPECT_EQ(Main::layoutFiles.size(), 0u) << "not on a caret move";
    }
    Main::Reset();
    Main::DoUpdateAll(false);
    EXPECT_EQ(Main::layoutFiles.size(), 1u);

    // Taken away again: the built-in definition is back.
    fs::remove(folder / "DG301V0100.layout");
    Main::Reset();
    EXPECT_EQ(FieldsListedOnLine1("011970100"), 1u);
    EXPECT_TRUE(Main::layoutFiles.empty());
}

// The About dialog reads the folder at once, and a changed or removed layout
// frees the set in use. A click in the panel's list, or a double-click where
// the caret already stands (the editor sends no update then), comes before
// any update: neither may find anything of the old set.
TEST_F(UserLayouts, NothingPointsIntoASetTheAboutDialogReplaced) {
    Write("DG301V0100.layout", CompletedDg301());
    ASSERT_GT(FieldsListedOnLine1("011970100"), 3u);
    const Veld& entry = *panel.fields[3];
    const Position caret = 311 + entry.Start;
    UpdateAt(caret);
    ASSERT_EQ(panel.selected, &entry);

    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "the layout removed" : "the layout written again");
        if (removed)
            fs::remove(folder / "DG301V0100.layout");
        else
            Write("DG301V0100.layout", CompletedDg301() + "\n");
        Main::RefreshLayouts(true);  // as the About dialog does
        EXPECT_EQ(Main::regel, nullptr);
        EXPECT_THAT(panel.fields, ::testing::IsEmpty()) << "the list named the fields of the set that went";
        EXPECT_EQ(panel.selected, nullptr);

        Main::DoubleClick(caret + 1, 1, 0);
        EXPECT_FALSE(Main::doubleClickSelection);
        Main::FieldListClick(entry);  // an entry the list showed: its field is not read
        EXPECT_EQ(main.Caret(), caret);

        UpdateAt(caret);  // the next update finds the record in the set in use
        EXPECT_EQ(panel.fields.size(), removed ? 1u : BuiltIn("AW319V0104").FindRegel("02")->Velden.size());
    }
}

}  // namespace
}  // namespace korvex::testing
