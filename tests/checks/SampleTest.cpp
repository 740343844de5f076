// Vektis' own GZ321 1.0 test files, read where they lie: the correct one gives
// no finding, the two with a broken header give the header's finding only.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "Printing.h"
#include "checks/DocumentCheck.h"

namespace korvex::checks {
namespace {

class VektisSample : public testing::Test {
protected:
    // Skips every test of the fixture when the sample directory is absent.
    void SetUp() override {
        if (!std::filesystem::is_directory(KORVEX_VEKTIS_SAMPLES))
            GTEST_SKIP() << "Vektis samples not found: " KORVEX_VEKTIS_SAMPLES " is absent";
    }

    static std::string Read(std::string_view name) {
        const std::filesystem::path path = std::filesystem::path(KORVEX_VEKTIS_SAMPLES) / name;
        // Binary mode keeps the file's bytes and line ends exactly as they are in the file.
        std::ifstream in(path, std::ios::binary);
        // EXPECT rather than ASSERT, because this function returns a value. An unreadable file
        // then yields empty text, which each test stops on with ASSERT_FALSE.
        EXPECT_TRUE(in) << "cannot read " << path;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(VektisSample, CorrectFileGivesNoFinding) {
    const std::string text = Read("GZ321-basisbestand-correct.ASC");
    ASSERT_FALSE(text.empty());
    // The definition is recognised from the text alone, and CheckDocument below is likewise given
    // only the text.
    const Bericht* bericht = RecogniseBericht(text);
    ASSERT_NE(bericht, nullptr);
    EXPECT_EQ(bericht->Standaard, "GZ321");
    const Report report = CheckDocument(text);
    EXPECT_TRUE(report.Clean()) << Describe(report.findings);
    // All 29 lines of the file must be read.
    EXPECT_EQ(report.lines, 29);
}

TEST_F(VektisSample, BrokenHeaderGivesTheHeadersFindingOnly) {
    const struct {
        std::string_view file;
        Rule rule;
    } cases[] = {
        {"GZ321v1.0_RBCu4_TB_N1_0002_01_v1.asc", Rule::FileHeaderUnrecognised},  // "@@@@@@@@@": no definition
        {"GZ321v1.0_RBCu4_TB_N3_0101_01_v1.asc", Rule::FileHeaderMissing},       // "XX1950100": GZ321, kind XX
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = Read(c.file);
        ASSERT_FALSE(text.empty());
        const Report report = CheckDocument(text);
        ASSERT_EQ(report.findings.size(), 1u) << Describe(report.findings);
        EXPECT_EQ(report.findings[0].rule, c.rule) << RuleId(report.findings[0].rule);
        EXPECT_EQ(report.findings[0].line, 0);
    }
}

}  // namespace
}  // namespace korvex::checks
