// A real Vektis test file (GZ321 1.0) read through the catalogue, as the analyser reads it.
// The file lies beside the repository, never in it: where that folder is absent, these
// tests report themselves skipped.
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalogue/Berichtdefinities.h"

namespace korvex {
namespace {

// Opened in binary mode, so no line-end translation takes place. getline splits on LF only, which
// leaves any CR at a line's end to count in the length check. Empty lines are dropped. A file that
// cannot be opened yields an empty vector, which SetUp reports.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// SetUp skips when the samples folder is absent. Otherwise it reads the sample and resolves its
// definition from the header's columns 2–5, 5–7 and 7–9 as code, version and subversion. Every
// test then uses lines and bericht.
class SampleGZ321 : public testing::Test {
protected:
    void SetUp() override {
        // KORVEX_VEKTIS_SAMPLES is a string-literal macro, joined to the literals beside it.
        // GTEST_SKIP returns from SetUp, so the test body does not run.
        if (!std::filesystem::is_directory(KORVEX_VEKTIS_SAMPLES))
            GTEST_SKIP() << "Vektis' sample files are not there: " KORVEX_VEKTIS_SAMPLES
                            " is absent (they lie beside the repository, never in it)";
        lines = ReadLines(KORVEX_VEKTIS_SAMPLES "/GZ321-basisbestand-correct.ASC");
        ASSERT_FALSE(lines.empty()) << "sample not found under " KORVEX_VEKTIS_SAMPLES;
        // substr throws std::out_of_range if the first line is shorter than 9 characters.
        bericht = Berichtdefinities::FindBericht(lines[0].substr(2, 3), lines[0].substr(5, 2),
                                                 lines[0].substr(7, 2));
        ASSERT_NE(bericht, nullptr);
    }

    // Gives the first line whose first two characters equal the kind, as a reference into lines.
    // Throws when the file has no such line.
    const std::string& FirstLineOfKind(std::string_view kenmerk) const {
        for (const std::string& line : lines)
            if (line.compare(0, 2, kenmerk) == 0)
                return line;
        throw std::runtime_error("no line of kind " + std::string(kenmerk));
    }

    std::vector<std::string> lines;
    const Bericht* bericht = nullptr;
};

TEST_F(SampleGZ321, HeaderIsRecognisedAndEveryLineHasItsRecordAndLength) {
    EXPECT_EQ(bericht->Standaard, "GZ321");
    EXPECT_EQ(bericht->Versie, "01");
    EXPECT_EQ(bericht->Subversie, "00");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i + 1);
        const Regel* regel = bericht->FindRegel(lines[i].substr(0, 2));
        ASSERT_NE(regel, nullptr) << lines[i].substr(0, 2);
        // A CR left by a CRLF line end, or a record cut short, makes the line differ from its
        // record's width.
        EXPECT_EQ(static_cast<int>(lines[i].size()), regel->Velden.back().Eind);
    }
}

// Columns where the caret stands (FindVeldAt takes column + 1), the field that the
// official GZ321 sheet places there, and what this file holds in it.
TEST_F(SampleGZ321, CaretColumnsFindTheFieldsOfTheOfficialSheet) {
    const struct {
        std::string_view kenmerk;
        int column;
        std::string_view naam;
        std::string_view value;  // the start of the field's text in the first line of the kind
    } cases[] = {
        {"01", 2, "Code Externe-integratiebericht", "195"},
        {"01", 71, "Begindatum Declaratieperiode", "20150101"},
        {"01", 114, "Valutacode", "EUR"},
        {"02", 14, "Burgerservicenummer (bsn) Verzekerde", "600000291"},
        {"02", 53, "Datum Geboorte Verzekerde", "19940130"},
        {"02", 146, "Postcode (huisadres) Verzekerde", "3831PE"},
        {"04", 61, "Prestatiecode/dbc Declaratiecode", "26A012"},
        {"04", 79, "Begindatum Prestatie", "20140101"},
        {"04", 247, "Indicatie Debet/credit", "D"},
        {"06", 72, "Poortspecialisme", "0329"},
        {"06", 166, "Referentienummer Dit Tariefrecord", "pres001_tar001"},
        {"16", 61, "Activiteitcode", "act_9.1"},
        {"16", 81, "Begindatum Zorgactiviteit", "20140110"},
        {"17", 63, "Zorgverlenerscode Hoofdbehandelaar", "03029353"},
        {"17", 106, "Referentienummer Dit Tijdsbestedingrecord", "pres001_tb001"},
        {"98", 18, "Vrije Tekst", "dit is het commentaar"},
        {"99", 14, "Aantal Prestatierecords", "000006"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kenmerk << " column " << c.column);
        const std::string& line = FirstLineOfKind(c.kenmerk);
        const Regel* regel = bericht->FindRegel(c.kenmerk);
        ASSERT_NE(regel, nullptr);
        // A caret at column 2 of the header passes 3. FindVeldAt resolves 3 to the field that
        // starts at 2.
        const Veld* veld = regel->FindVeldAt(c.column + 1);
        ASSERT_NE(veld, nullptr);
        EXPECT_EQ(veld->Naam, c.naam);
        // Only the field's beginning is compared, so values shorter than the field, such as padded
        // text, still match.
        EXPECT_EQ(line.substr(veld->Start, veld->Lengte).substr(0, c.value.size()), c.value);
    }
}

// The trailer counts the file's records: read at the trailer's own field positions, the
// counts agree with the lines, which they would not if a position were off.
TEST_F(SampleGZ321, TrailerCountsAgreeWithTheLines) {
    std::map<std::string, int> perKind;
    for (const std::string& line : lines)
        ++perKind[line.substr(0, 2)];
    const std::string& trailer = FirstLineOfKind("99");
    const Regel* sluit = bericht->FindRegel("99");
    ASSERT_NE(sluit, nullptr);
    const struct {
        std::string_view naam;
        int count;
    } counts[] = {
        {"Aantal Verzekerdenrecords", perKind["02"]},
        {"Aantal Prestatierecords", perKind["04"]},
        {"Aantal Tariefrecords", perKind["06"]},
        {"Aantal Zorgactiviteitrecords", perKind["16"]},
        {"Aantal Tijdsbestedingrecords", perKind["17"]},
        {"Aantal Commentaarrecords", perKind["98"]},
        {"Totaal Aantal Detailrecords", static_cast<int>(lines.size()) - 2},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.naam);
        const Veld* veld = sluit->FindVeldByNaam(c.naam);
        ASSERT_NE(veld, nullptr);
        // stoi accepts the leading zeros of the zero-filled counter and throws on text that does
        // not start with a number.
        EXPECT_EQ(std::stoi(trailer.substr(veld->Start, veld->Lengte)), c.count);
    }
}

// For every field with the pattern EEJJMMDD, the value must be all digits, and either all zeros or
// beginning with 19 or 20. This checks the century only, not a calendar date.
TEST_F(SampleGZ321, DateFieldsHoldDates) {
    for (const std::string& line : lines) {
        const Regel* regel = bericht->FindRegel(line.substr(0, 2));
        ASSERT_NE(regel, nullptr);
        for (const Veld& veld : regel->Velden) {
            if (veld.Patroon != "EEJJMMDD")
                continue;
            const std::string value = line.substr(veld.Start, veld.Lengte);
            SCOPED_TRACE(std::string(regel->Kenmerk) + " " + std::string(veld.Naam) + " [" + value + "]");
            EXPECT_EQ(value.find_first_not_of("0123456789"), std::string::npos);
            EXPECT_TRUE(value == "00000000" || value.compare(0, 2, "19") == 0 ||
                        value.compare(0, 2, "20") == 0);
        }
    }
}

}  // namespace
}  // namespace korvex
