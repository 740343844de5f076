// Vektis' own sheets, read where they lie beside the repository (never copied into it),
// against the built-in definitions transcribed from the same sources.
//
// How they compare: the class and the message codes as they are; every record of the
// built-in definition must be in the import, with its name and, field for field, the
// name, start, length, end, pattern and mandatory letter; then, where the built-in
// definition carries what the sheet says beyond a field's place, every attribute of
// every field and record. A sheet may describe records the built-in definition leaves
// out (a debtor record 03, say: the definition's record set decides what it carries);
// each case names those it expects, and any other is a failure.
#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/Berichtdefinities.h"
#include "import/SheetImport.h"

namespace korvex {
namespace {

const std::filesystem::path sources = KORVEX_VEKTIS_SOURCES;

class RealSheet : public testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::is_directory(sources))
            GTEST_SKIP() << "Vektis' sheets are not there: " KORVEX_VEKTIS_SOURCES
                            " is absent (they lie beside the repository, never in it)";
    }
};

TEST_F(RealSheet, ImportsEqualTheBuiltInDefinitions) {
    const struct {
        std::string_view file, klasse;
        std::vector<std::string_view> extraRecords;
    } cases[] = {
        {"AW319v1.4_BERu7.xlsx", "AW319V0104", {}},
        {"GZ311v2.0_export_181_02.txt", "GZ311V0200", {}},
        {"GZ321v1.0_export_195_01.txt", "GZ321V0100", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ImportResult result = ImportSheet(sources / c.file);
        ASSERT_TRUE(result.bericht) << Describe(result.faults.front());
        const Bericht& imported = *result.bericht;
        const Bericht* builtIn = Berichtdefinities::FindKlasse(c.klasse);
        ASSERT_NE(builtIn, nullptr);
        EXPECT_EQ(imported.Klasse(), c.klasse);
        EXPECT_EQ(imported.Codes, builtIn->Codes);

        for (const Regel& expected : builtIn->Regels) {
            SCOPED_TRACE("record " + std::string(expected.Kenmerk));
            const Regel* regel = imported.FindRegel(expected.Kenmerk);
            ASSERT_NE(regel, nullptr) << "the import lacks the record";
            EXPECT_EQ(regel->Naam, expected.Naam);
            ASSERT_EQ(regel->Velden.size(), expected.Velden.size());
            for (std::size_t i = 0; i < expected.Velden.size(); ++i) {
                const Veld& want = expected.Velden[i];
                const Veld& got = regel->Velden[i];
                SCOPED_TRACE(std::string(want.Naam));
                EXPECT_EQ(got.Naam, want.Naam);
                EXPECT_EQ(got.Start, want.Start);
                EXPECT_EQ(got.Lengte, want.Lengte);
                EXPECT_EQ(got.Eind, want.Eind);
                EXPECT_EQ(got.Patroon, want.Patroon);
                EXPECT_EQ(got.Verplicht, want.Verplicht);
            }
        }
        std::vector<std::string_view> extra;
        for (const Regel& regel : imported.Regels)
            if (builtIn->FindRegel(regel.Kenmerk) == nullptr)
                extra.push_back(regel.Kenmerk);
        EXPECT_EQ(extra, c.extraRecords);
    }
}

// Every attribute: type, element number, key, code list and its name, allowed values,
// condition, description, and the record's place where the sheet gives the structure
// (the workbook; the exports have none, so the built-in's structure is not the sheet's).
TEST_F(RealSheet, ImportsCarryWhatTheBuiltInDefinitionsSay) {
    const struct {
        std::string_view file, klasse;
        bool structure;
    } cases[] = {
        {"AW319v1.4_BERu7.xlsx", "AW319V0104", true},
        {"GZ311v2.0_export_181_02.txt", "GZ311V0200", false},
        {"GZ321v1.0_export_195_01.txt", "GZ321V0100", false},
    };
    std::vector<std::string_view> bare;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Bericht* builtIn = Berichtdefinities::FindKlasse(c.klasse);
        ASSERT_NE(builtIn, nullptr);
        const bool carries = std::any_of(builtIn->Regels.begin(), builtIn->Regels.end(), [](const Regel& r) {
            return std::any_of(r.Velden.begin(), r.Velden.end(), [](const Veld& v) { return !v.Nummer.empty(); });
        });
        if (!carries) {
            bare.push_back(c.klasse);
            continue;
        }
        const ImportResult result = ImportSheet(sources / c.file);
        ASSERT_TRUE(result.bericht) << Describe(result.faults.front());
        for (const Regel& expected : builtIn->Regels) {
            SCOPED_TRACE("record " + std::string(expected.Kenmerk));
            const Regel* regel = result.bericht->FindRegel(expected.Kenmerk);
            ASSERT_NE(regel, nullptr);
            if (c.structure) {
                EXPECT_EQ(regel->Structuur, expected.Structuur);
                EXPECT_EQ(regel->Ouder, expected.Ouder);
                EXPECT_EQ(regel->MinAantal, expected.MinAantal);
                EXPECT_EQ(regel->MaxAantal, expected.MaxAantal);
            }
            ASSERT_EQ(regel->Velden.size(), expected.Velden.size());
            for (std::size_t i = 0; i < expected.Velden.size(); ++i) {
                const Veld& want = expected.Velden[i];
                const Veld& got = regel->Velden[i];
                SCOPED_TRACE(std::string(want.Naam));
                EXPECT_EQ(got.Type, want.Type);
                EXPECT_EQ(got.Nummer, want.Nummer);
                EXPECT_EQ(got.Sleutel, want.Sleutel);
                EXPECT_EQ(got.Codelijst, want.Codelijst);
                EXPECT_EQ(got.CodelijstNaam, want.CodelijstNaam);
                EXPECT_EQ(got.Waarden, want.Waarden);
                EXPECT_EQ(got.Conditie, want.Conditie);
                EXPECT_EQ(got.Toelichting, want.Toelichting);
            }
        }
    }
    if (bare.size() == std::size(cases))
        GTEST_SKIP() << "the built-in definitions carry no element numbers yet: nothing to compare";
}

TEST_F(RealSheet, AnOldExcelWorkbookIsToBeSavedAsXlsx) {
    const ImportResult result = ImportSheet(sources / "ZH308v9.0_BERu2.xls");
    EXPECT_FALSE(result.bericht);
    ASSERT_EQ(result.faults.size(), 1u);
    EXPECT_EQ(result.faults[0].kind, ImportFaultKind::OldExcel);
}

}  // namespace
}  // namespace korvex
