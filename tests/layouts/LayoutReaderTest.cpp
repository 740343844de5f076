// Reading layout files: a good one field by field, and a table of broken ones, each
// expected to fail with its fault at its line and to give no definition.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "layouts/LayoutReader.h"

namespace korvex {
namespace {

using K = LayoutFaultKind;

// Line numbers below refer to this file.
const std::vector<std::string> baseLines = {
    "# a test layout",                                                                   // 1
    "standaard  ZZ301",                                                                  // 2
    "versie     01",                                                                     // 3
    "subversie  00",                                                                     // 4
    "codes      901 902",                                                                // 5
    "",                                                                                  // 6
    "record 01 Voorlooprecord",                                                          // 7
    "       1     2       2  N     -         M          Kenmerk Record",                 // 8
    "       3     5       3  N     NNN       M          Code Externe-integratiebericht", // 9
    "       6     7       2  N     -         M          Versienummer Berichtstandaard",  // 10
    "       8     9       2  N     -         C          Subversienummer Berichtstandaard", // 11
    "      10    20      11  AN    -         S          Reserve",                        // 12
    "",                                                                                  // 13
    "record 04 Prestatierecord",                                                         // 14
    "       1     2       2  N     -         M          Kenmerk Record",                 // 15
    "       3    10       8  N     EEJJMMDD  M          Begindatum Prestatie",           // 16
    "      11    20      10  AN    -         S          Reserve",                        // 17
    "",                                                                                  // 18
    "record 99 Sluitrecord",                                                             // 19
    "       1     2       2  N     -         M          Kenmerk Record",                 // 20
    "       3    20      18  AN    -         S          Reserve",                        // 21
};

enum class Edit { Replace, InsertBefore, Delete };

struct Change {
    Edit edit;
    int line;
    std::string text{};
};

// The base file with the changes made, each by the base's line numbers.
std::string Changed(std::vector<Change> changes, std::string_view lineEnd = "\n") {
    std::vector<std::vector<std::string>> slots(baseLines.size() + 1);
    std::vector<bool> keep(baseLines.size(), true);
    for (const Change& c : changes) {
        const auto i = static_cast<std::size_t>(c.line - 1);
        if (c.edit == Edit::InsertBefore)
            slots[i].push_back(c.text);
        else if (c.edit == Edit::Delete)
            keep[i] = false;
        else {
            keep[i] = false;
            slots[i].push_back(c.text);
        }
    }
    std::string text;
    for (std::size_t i = 0; i <= baseLines.size(); ++i) {
        for (const std::string& inserted : slots[i])
            text.append(inserted).append(lineEnd);
        if (i < baseLines.size() && keep[i])
            text.append(baseLines[i]).append(lineEnd);
    }
    return text;
}

TEST(LayoutReader, ReadsAGoodFileIntoTheModel) {
    // A byte-order mark, CR LF line ends, tabs, a quoted name, a `bron` for the file and a
    // record, an empty code, and the records out of order: all allowed.
    std::string text = "\xEF\xBB\xBF" + Changed({
        {Edit::Replace, 5, "codes\t901 \"\" 902"},
        {Edit::InsertBefore, 6, "bron       Vektis' sheet, hand-corrected"},
        {Edit::Replace, 11, "8\t9\t2\t-\t-\t-\t\"Subversienummer \""},
        {Edit::Delete, 14}, {Edit::Delete, 15}, {Edit::Delete, 16}, {Edit::Delete, 17},
        {Edit::InsertBefore, 7, "record 04 Prestatierecord"},
        {Edit::InsertBefore, 7, "bron   sheet 2, row 4"},
        {Edit::InsertBefore, 7, "  1 2 2 N - M Kenmerk Record"},
        {Edit::InsertBefore, 7, "  3 10 8 N EEJJMMDD M  Begindatum Prestatie  "},
        {Edit::InsertBefore, 7, "  11 20 10 AN - S Reserve"},
    }, "\r\n");
    const LayoutReadResult read = ReadLayout(text, "zz301.layout");
    ASSERT_TRUE(read.faults.empty()) << Describe(read.faults.front(), Language::English);
    ASSERT_NE(read.bericht, nullptr);
    const LayoutBericht& b = *read.bericht;
    EXPECT_EQ(b.Bestand(), "zz301.layout");
    EXPECT_EQ(b.Klasse(), "ZZ301V0100");
    EXPECT_EQ(b.Codes, (std::vector<std::string_view>{"901", "", "902"}));
    EXPECT_EQ(b.Bron, "Vektis' sheet, hand-corrected");

    ASSERT_EQ(b.Regels.size(), 3u);
    EXPECT_EQ(b.Regels[0].Kenmerk, "01");
    EXPECT_EQ(b.Regels[1].Kenmerk, "04");
    EXPECT_EQ(b.Regels[1].Naam, "Prestatierecord");
    EXPECT_EQ(b.RegelBronnen, (std::vector<std::string_view>{"", "sheet 2, row 4", ""}));
    EXPECT_EQ(b.Regels[2].Naam, "Sluitrecord");

    const Veld& code = b.Regels[0].Velden[1];
    EXPECT_EQ(code.Naam, "Code Externe-integratiebericht");
    EXPECT_EQ(code.Start, 2);
    EXPECT_EQ(code.Eind, 5);
    EXPECT_EQ(code.Lengte, 3);
    EXPECT_EQ(code.Patroon, "NNN");
    EXPECT_EQ(code.Verplicht, "M");
    EXPECT_EQ(code.Type, "N");
    const Veld& sub = b.Regels[0].Velden[3];
    EXPECT_EQ(sub.Naam, "Subversienummer ");
    EXPECT_EQ(sub.Patroon, "");
    EXPECT_EQ(sub.Verplicht, "");
    EXPECT_EQ(sub.Type, "");
    const Veld& begin = b.Regels[1].Velden[1];
    EXPECT_EQ(begin.Naam, "Begindatum Prestatie");
    EXPECT_EQ(begin.Start, 2);
    EXPECT_EQ(begin.Eind, 10);
    EXPECT_EQ(b.Regels[2].Velden.back().Eind, 20);
}

TEST(LayoutReader, RefusesEachBrokenRuleAtItsLine) {
    const std::string longLine(5000, 'x');
    const std::string withNul = std::string("       3    10       8  N     -         M          Begin") +
                                '\0' + "datum";
    const struct {
        std::string_view what;
        std::vector<Change> changes;
        K kind;
        int line;
    } cases[] = {
        // Head keywords and their values.
        {"unknown keyword", {{Edit::Replace, 6, "stanndaard ZZ301"}}, K::UnknownKeyword, 6},
        {"keyword in capitals", {{Edit::Replace, 2, "Standaard ZZ301"}}, K::UnknownKeyword, 2},
        {"repeated keyword", {{Edit::Replace, 6, "versie 02"}}, K::RepeatedKeyword, 6},
        {"missing keyword", {{Edit::Delete, 3}}, K::MissingKeyword, 6},
        {"head keyword in a record", {{Edit::InsertBefore, 13, "standaard ZZ302"}}, K::MisplacedKeyword, 13},
        {"missing value", {{Edit::Replace, 3, "versie"}}, K::MissingValue, 3},
        {"no codes", {{Edit::Replace, 5, "codes"}}, K::MissingValue, 5},
        {"two versions", {{Edit::Replace, 3, "versie 01 02"}}, K::ExtraValue, 3},
        {"short standard", {{Edit::Replace, 2, "standaard ZZ30"}}, K::BadStandaard, 2},
        {"four letters", {{Edit::Replace, 2, "standaard ABCD301"}}, K::BadStandaard, 2},
        {"small letters", {{Edit::Replace, 2, "standaard zz301"}}, K::BadStandaard, 2},
        {"one-digit version", {{Edit::Replace, 3, "versie 1"}}, K::BadVersie, 3},
        {"subversion not digits", {{Edit::Replace, 4, "subversie 0a"}}, K::BadVersie, 4},
        {"two-digit code", {{Edit::Replace, 5, "codes 901 12"}}, K::BadCode, 5},
        {"quoted code", {{Edit::Replace, 5, "codes \"901\""}}, K::BadCode, 5},
        // Records.
        {"field before any record", {{Edit::InsertBefore, 6, "1 2 2 N - M Kenmerk Record"}}, K::FieldOutsideRecord, 6},
        {"record without kind", {{Edit::Replace, 14, "record"}}, K::MissingValue, 14},
        {"one-digit kind", {{Edit::Replace, 14, "record 4 Prestatierecord"}}, K::BadKenmerk, 14},
        {"repeated kind", {{Edit::Replace, 14, "record 01 Nogmaals"}}, K::RepeatedKenmerk, 14},
        {"record without name", {{Edit::Replace, 14, "record 04"}}, K::EmptyName, 14},
        {"record with an empty quoted name", {{Edit::Replace, 14, "record 04 \"  \""}}, K::EmptyName, 14},
        {"record without fields", {{Edit::Delete, 15}, {Edit::Delete, 16}, {Edit::Delete, 17}}, K::EmptyRecord, 14},
        {"bron after fields", {{Edit::InsertBefore, 16, "bron sheet"}}, K::MisplacedKeyword, 16},
        {"two bron lines", {{Edit::InsertBefore, 15, "bron a"}, {Edit::InsertBefore, 15, "bron b"}}, K::RepeatedKeyword, 16},
        {"no header record", {{Edit::Replace, 7, "record 02 Verzekerdenrecord"}}, K::NoHeaderRecord, 0},
        // Field lines.
        {"field without name", {{Edit::Replace, 16, "3 10 8 N EEJJMMDD M"}}, K::EmptyName, 16},
        {"field with too few columns", {{Edit::Replace, 16, "3 10 8 N"}}, K::MissingColumns, 16},
        {"start not a number", {{Edit::Replace, 16, "3x 10 8 N - M Begindatum"}}, K::BadNumber, 16},
        {"lengte zero", {{Edit::Replace, 16, "3 10 0 N - M Begindatum"}}, K::NumberOutOfRange, 16},
        {"eind past the limit", {{Edit::Replace, 21, "3 100001 99999 AN - S Reserve"}}, K::NumberOutOfRange, 21},
        {"number that overflows", {{Edit::Replace, 16, "3 99999999999999999999 8 N - M B"}}, K::NumberOutOfRange, 16},
        {"unknown type", {{Edit::Replace, 16, "3 10 8 A - M Begindatum"}}, K::BadType, 16},
        {"two letters for verplicht", {{Edit::Replace, 16, "3 10 8 N - MC Begindatum"}}, K::BadVerplicht, 16},
        {"small letter for verplicht", {{Edit::Replace, 16, "3 10 8 N - m Begindatum"}}, K::BadVerplicht, 16},
        // Positions.
        {"gap", {{Edit::Replace, 16, "4 10 7 N - M Begindatum"}}, K::StartGap, 16},
        {"overlap", {{Edit::Replace, 17, "10 20 11 AN - S Reserve"}}, K::StartGap, 17},
        {"first field not at 1", {{Edit::Replace, 15, "2 3 2 N - M Kenmerk Record"}}, K::StartGap, 15},
        {"eind not start + lengte - 1", {{Edit::Replace, 16, "3 11 8 N - M Begindatum"}}, K::EindMismatch, 16},
        {"record kind 3 wide", {{Edit::Replace, 15, "1 3 3 N - M Kenmerk Record"}}, K::KindFieldWidth, 15},
        {"header code 4 wide", {{Edit::Replace, 9, "3 6 4 N NNN M Code"}}, K::HeaderField, 9},
        {"header too short", {{Edit::Delete, 10}, {Edit::Delete, 11}, {Edit::Delete, 12}}, K::HeaderTooFewFields, 7},
        // Bytes.
        {"line too long", {{Edit::Replace, 16, longLine}}, K::LineTooLong, 16},
        {"NUL byte", {{Edit::Replace, 16, withNul}}, K::NulByte, 16},
        {"control character", {{Edit::Replace, 16, "3 10 8 N - M Begin\x01" "datum"}}, K::ControlCharacter, 16},
        {"lone carriage return", {{Edit::Replace, 16, "3 10 8 N - M Begin\rdatum"}}, K::ControlCharacter, 16},
        {"truncated sequence", {{Edit::Replace, 16, "3 10 8 N - M Begin\xC3(datum"}}, K::InvalidUtf8, 16},
        {"overlong form", {{Edit::Replace, 16, "3 10 8 N - M Begin\xC0\xAF"}}, K::InvalidUtf8, 16},
        {"surrogate", {{Edit::Replace, 16, "3 10 8 N - M Begin\xED\xA0\x80"}}, K::InvalidUtf8, 16},
        {"Latin-1 text", {{Edit::Replace, 1, "# Cli\xEBntrecord"}}, K::InvalidUtf8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LayoutReadResult read = ReadLayout(Changed(c.changes), "case.layout");
        EXPECT_EQ(read.bericht, nullptr);
        ASSERT_FALSE(read.faults.empty());
        const LayoutFault& first = read.faults.front();
        EXPECT_EQ(first.kind, c.kind) << Describe(first, Language::English);
        EXPECT_EQ(first.line, c.line) << Describe(first, Language::English);
    }
}

TEST(LayoutReader, ListsEveryFaultOnce) {
    const LayoutReadResult read = ReadLayout(
        Changed({{Edit::Replace, 3, "versie 1"},
                 {Edit::Replace, 16, "3 10 8 X - M Begindatum"},
                 {Edit::Replace, 20, "1 2 2 N - M"}}),
        "three.layout");
    ASSERT_EQ(read.bericht, nullptr);
    ASSERT_EQ(read.faults.size(), 3u);
    EXPECT_EQ(Describe(read.faults[0], Language::English), "line 3: versie '1' is not two digits");
    EXPECT_EQ(Describe(read.faults[1], Language::English), "line 16: type 'X' is not N, AN or -");
    EXPECT_EQ(Describe(read.faults[2], Language::Dutch), "regel 20: het veld heeft geen naam");
}

TEST(LayoutReader, SaysWhatIsWrongInBothLanguages) {
    const LayoutReadResult read =
        ReadLayout(Changed({{Edit::Replace, 16, "3 10 8 N - M Begindatum"},
                            {Edit::Replace, 17, "12 20 9 AN - S Reserve"}}),
                   "gap.layout");
    ASSERT_EQ(read.faults.size(), 1u);
    EXPECT_EQ(Describe(read.faults[0], Language::English),
              "line 17: field starts at 12, expected 11 (the previous field ends at 10)");
    EXPECT_EQ(Describe(read.faults[0], Language::Dutch),
              "regel 17: veld begint op 12, verwacht 11 (het vorige veld eindigt op 10)");

    // Every kind has a sentence of its own in either language.
    for (int k = 0; k <= static_cast<int>(K::HeaderField); ++k) {
        LayoutFault fault;
        fault.kind = static_cast<K>(k);
        fault.value = 2;
        EXPECT_NE(Message(fault, Language::English), "unknown fault") << k;
        EXPECT_NE(Message(fault, Language::Dutch), "onbekende fout") << k;
    }
}

TEST(LayoutReader, KeepsToItsLimits) {
    // Over the size limit: refused before anything else is looked at.
    const LayoutReadResult large = ReadLayout(std::string(LayoutMaxFileBytes + 1, '#'), "large.layout");
    ASSERT_EQ(large.faults.size(), 1u);
    EXPECT_EQ(large.faults[0].kind, K::FileTooLarge);
    EXPECT_EQ(large.faults[0].line, 0);

    // A file of nothing but faults: the first hundred, then a note that more follow.
    std::string junk;
    for (int i = 0; i < 1000; ++i)
        junk += "junk\n";
    const LayoutReadResult many = ReadLayout(junk, "junk.layout");
    ASSERT_EQ(many.faults.size(), LayoutMaxFaults + 1);
    EXPECT_EQ(many.faults.back().kind, K::TooManyFaults);

    // A thousand fields in a record are fine, one more is not.
    std::vector<Change> fields;
    for (std::size_t i = 0; i + 2 < LayoutMaxFields; ++i)
        fields.push_back({Edit::InsertBefore, 21,
                          std::to_string(3 + i) + " " + std::to_string(3 + i) + " 1 AN - S F"});
    const std::string last = std::to_string(LayoutMaxFields + 1);
    fields.push_back({Edit::Replace, 21, last + " " + last + " 1 AN - S F"});
    EXPECT_TRUE(ReadLayout(Changed(fields), "wide.layout").faults.empty());
    const std::string extra = std::to_string(LayoutMaxFields + 2);
    fields.push_back({Edit::InsertBefore, 21, extra + " " + extra + " 1 AN - S F"});
    const LayoutReadResult wide = ReadLayout(Changed(fields), "wide.layout");
    ASSERT_EQ(wide.faults.size(), 1u);
    EXPECT_EQ(wide.faults[0].kind, K::TooManyFields);
    EXPECT_EQ(wide.faults[0].line, 20 + static_cast<int>(LayoutMaxFields));

    // A hundred and one records: one kind repeats, and the limit is named.
    std::string records = Changed({});
    for (int i = 0; i < 98; ++i)
        records += "record " + std::string(i < 8 ? "0" : "") + std::to_string(i + 2) +
                   " R\n1 2 2 N - M Kenmerk Record\n";
    const LayoutReadResult tall = ReadLayout(records, "tall.layout");
    EXPECT_EQ(tall.bericht, nullptr);
    EXPECT_TRUE(std::any_of(tall.faults.begin(), tall.faults.end(),
                            [](const LayoutFault& f) { return f.kind == K::TooManyRecords; }));
}

TEST(LayoutReader, ReportsAnEmptyFileAndAHeadWithoutRecords) {
    const LayoutReadResult empty = ReadLayout("", "empty.layout");
    ASSERT_EQ(empty.bericht, nullptr);
    std::vector<K> kinds;
    for (const LayoutFault& f : empty.faults)
        kinds.push_back(f.kind);
    EXPECT_EQ(kinds, (std::vector<K>{K::MissingKeyword, K::MissingKeyword, K::MissingKeyword,
                                     K::MissingKeyword, K::NoRecords}));

    const LayoutReadResult head = ReadLayout("standaard ZZ301\nversie 01\nsubversie 00\ncodes 901\n", "head.layout");
    ASSERT_EQ(head.faults.size(), 1u);
    EXPECT_EQ(head.faults[0].kind, K::NoRecords);
}

}  // namespace
}  // namespace korvex
