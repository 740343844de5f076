// The user's own layout files in the host's configuration folder: the panel
// and the marking follow them; a broken one leaves the built-in in place.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "catalogue/Berichtdefinities.h"
#include "layouts/LayoutWriter.h"
#include "tests/host/DialogScript.h"
#include "tests/host/TestHost.h"
#include "tests/plugin/Documents.h"
#include "ui/ids.h"

using namespace korvex::testdocs;
using korvex::testhost::TestHost;

namespace {

namespace fs = std::filesystem;
// Index of the indicator that IndicatorPicture reads back here, the one that marks the field under
// the caret.
constexpr int Active = 0;

// Throws instead of returning null, so a class missing from the catalogue stops the test with its
// name rather than crashing on a dereference.
const korvex::Bericht& BuiltIn(std::string_view klasse) {
    if (const korvex::Bericht* bericht = korvex::Berichtdefinities::FindKlasse(klasse))
        return *bericht;
    throw std::runtime_error("no built-in " + std::string(klasse));
}

// A built-in complete layout under another class: `replacements` pairs of texts.
std::string Renamed(std::string_view klasse, std::vector<std::pair<std::string, std::string>> replacements) {
    // The built-in definition, serialised with WriteLayout, is the starting text. Only the first
    // occurrence of each `from` is replaced, and every `from` must occur: find gives npos
    // otherwise, and std::string::replace throws std::out_of_range for that position.
    std::string text = korvex::WriteLayout(BuiltIn(klasse));
    for (const auto& [from, to] : replacements)
        text.replace(text.find(from), from.size(), to);
    return text;
}

// DG301 1.0 knows the kind of its detail records only; AW319 1.4 has the same
// record set and length.
std::string CompletedDg301() {
    // Standard, subversion and codes are swapped, so a header of code 197, version 01, subversion
    // 00 selects this file while the records stay those of AW319 1.4.
    return Renamed("AW319V0104", {{"standaard  AW319", "standaard  DG301"},
                                  {"versie     01\nsubversie  04", "versie     01\nsubversie  00"},
                                  {"codes      187 428 430", "codes      197"}});
}

// The box's own visibility: the dialog itself is shown only when its loop
// first goes idle, which may come after the script's first step.
bool Shown(HWND box) { return (::GetWindowLongW(box, GWL_STYLE) & WS_VISIBLE) != 0; }

std::string Document(std::string_view code, std::string_view versie, std::string_view subversie) {
    std::string header = "01" + std::string(code) + std::string(versie) + std::string(subversie);
    header.resize(310, ' ');
    return header + "\n" + Record("02", 310) + "\n";
}

// The host comes with the fixture, so its configuration folder exists by SetUp. In every test here
// the layout files are written before EntriesOnLine1 switches the panel on.
class UserLayout : public testing::Test {
protected:
    void SetUp() override {
        folder = host.ConfigDir() / L"Korvex" / L"layouts";
        // create_directories succeeds without error when the folder is already there.
        fs::create_directories(folder);
    }
    void Write(const wchar_t* name, const std::string& text) {
        // Binary, so "\n" stays one byte. The temporary stream closes at the end of the statement,
        // so the file is complete before the next step reads it.
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // Switched on, the document opened, the caret on line 1.
    int EntriesOnLine1(const std::string& document) {
        // Runs command 0 only while its menu item is unchecked, so a second call in one test does
        // not run it again.
        if (!host.MenuChecked(0))
            host.RunCommand(0);
        host.SetText(document);
        host.Caret(311 + 20);
        return static_cast<int>(::SendDlgItemMessageW(host.Panel(), IDC_LISTBOX1, LB_GETCOUNT, 0, 0));
    }

    TestHost host;
    fs::path folder;
};

TEST_F(UserLayout, ALayoutCompletesAPartialBuiltInAndTheMarkFollowsIt) {
    Write(L"DG301V0100.layout", CompletedDg301());
    const auto& record = *BuiltIn("AW319V0104").FindRegel("02");
    // The built-in DG301 1.0 gives only the record's kind. Having as many entries as AW319's "02"
    // record has fields shows that the user's file took its place.
    EXPECT_EQ(EntriesOnLine1(Document("197", "01", "00")), static_cast<int>(record.Velden.size()));
    // The caret at column 20 stands in "Burgerservicenummer (bsn) Verzekerde", 14..23.
    EXPECT_EQ(host.IndicatorPicture(Active, 311 + 12, 311 + 25), "--XXXXXXXXX--");
}

TEST_F(UserLayout, ALayoutAddsADefinitionForAHeaderNoBuiltInAnswersTo) {
    Write(L"ZZ301V0100.layout", Renamed("AW319V0104", {{"standaard  AW319", "standaard  ZZ301"},
                                                     {"versie     01\nsubversie  04", "versie     01\nsubversie  00"},
                                                     {"codes      187 428 430", "codes      999"}}));
    // No built-in answers to code 999, so more than one entry, and ZZ301 on the label, can only
    // come from the user's file.
    EXPECT_GT(EntriesOnLine1(Document("999", "01", "00")), 1);
    wchar_t standaard[32] = {};
    ::GetDlgItemTextW(host.Panel(), IDC_LABEL_STANDAARD, standaard, 32);
    EXPECT_STREQ(standaard, L"ZZ301");
}

TEST_F(UserLayout, ABrokenLayoutLeavesTheBuiltInDefinitionAndTheAboutDialogNamesIt) {
    std::string broken = CompletedDg301();
    // One number in one row of the field table is changed, so the file no longer loads, and the
    // About text reports it as not used.
    broken.replace(broken.find("       3    14      12"), 21, "       3    15      12");
    Write(L"DG301V0100.layout", broken);
    // This file keeps subversion 04, so it is named as in use for ZZ301V0104.
    Write(L"ZZ301V0100.layout", Renamed("AW319V0104", {{"standaard  AW319", "standaard  ZZ301"},
                                                     {"codes      187 428 430", "codes      999"}}));
    EXPECT_EQ(EntriesOnLine1(Document("197", "01", "00")), 1) << "the built-in record: its kind only";

    std::wstring shown;
    bool visible = false;
    // The step runs while the About dialog opened by command 4 is up. It only records what it
    // finds; the checks come after Run returns, because an ASSERT inside the lambda leaves only
    // the lambda.
    korvex::testhost::DialogScript script({[&] {
        const HWND about = ::FindWindowW(nullptr, L"Over Korvex editor");
        ASSERT_NE(about, nullptr);
        const HWND box = ::GetDlgItem(about, IDC_LAYOUTS_TEXT);
        visible = Shown(box);
        shown = korvex::testhost::WindowText(box);
    }});
    script.Run([&] { host.RunCommand(4); });
    EXPECT_TRUE(visible);
    EXPECT_NE(shown.find(L"DG301V0100.layout: niet gebruikt, regel "), std::wstring::npos);
    EXPECT_NE(shown.find(L"ZZ301V0100.layout: in gebruik voor ZZ301V0104"), std::wstring::npos);
}

TEST_F(UserLayout, WithoutLayoutFilesTheAboutDialogIsAsBefore) {
    // Starts true, so a step that never runs fails the check below rather than passing it.
    bool visible = true;
    korvex::testhost::DialogScript script({[&] {
        const HWND about = ::FindWindowW(nullptr, L"Over Korvex editor");
        ASSERT_NE(about, nullptr);
        visible = Shown(::GetDlgItem(about, IDC_LAYOUTS_TEXT));
    }});
    script.Run([&] { host.RunCommand(4); });
    EXPECT_FALSE(visible);
}

}  // namespace
