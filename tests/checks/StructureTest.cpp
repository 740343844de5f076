// The record structure and the logical keys, on a small definition that gives
// both as Vektis' sheets do: a correct document, and copies that each change one
// thing and give exactly that rule's finding.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Printing.h"
#include "checks/DocumentCheck.h"

namespace korvex::checks {
namespace {

// Builds a field whose end is start + lengte, with its key marker in Sleutel and no element
// number.
Veld Field(std::string_view naam, std::int32_t start, std::int32_t lengte, std::string_view verplicht,
           std::string_view type, std::string_view sleutel = {}) {
    Veld veld{naam, lengte, start, start + lengte, "", verplicht, type};
    veld.Sleutel = sleutel;
    return veld;
}

// Builds a structure record of 16 positions. 01 and 99 hold the kind and filler; every other kind
// holds a four-digit detail number at 2 to 6, an insured number at 6 to 12, and filler. ouder
// names the parent kind, and min and max bound how many of this record may stand under each
// parent.
Regel Record(std::string_view kenmerk, std::string_view ouder, std::int32_t min, std::int32_t max) {
    Regel regel{kenmerk, "Record", {Field("Kenmerk Record", 0, 2, "M", "N", "T")}};
    if (kenmerk == "01" || kenmerk == "99") {
        regel.Velden.push_back(Field("Reserve", 2, 14, "S", "AN"));
    } else {
        regel.Velden.push_back(Field("Identificatie Detailrecord", 2, 4, "M", "N", "T"));
        regel.Velden.push_back(Field("Verzekerdennummer", 6, 6, "M", "AN", "L"));
        regel.Velden.push_back(Field("Reserve", 12, 4, "S", "AN"));
    }
    regel.Structuur = true;
    regel.Ouder = ouder;
    regel.MinAantal = min;
    regel.MaxAantal = max;
    return regel;
}

// 02 insured under the header, 04 performances under an insured, at most three
// 06 tariffs under a performance; each under its parent at least once.
class StructuurBericht final : public Bericht {
public:
    StructuurBericht() {
        Standaard = "STR01";
        Versie = "01";
        Subversie = "00";
        Codes = {"STR"};
        // 98 has "*" as its parent and a minimum of 0. The correct document places one between two
        // 06 records and gets no finding.
        Regels = {Record("01", "", 1, 1),   Record("02", "01", 1, Onbegrensd), Record("04", "02", 1, Onbegrensd),
                  Record("06", "04", 1, 3), Record("98", "*", 0, Onbegrensd), Record("99", "", 1, 1)};
    }
};

const StructuurBericht bericht;

// A document as short codes, each a kind plus an insured letter, which Text expands. Indexes count
// from 0, as the findings' line numbers do: 01 at 0, 02A at 1, 04A at 2, 06A at 3, 98A at 4, 06A
// at 5, 02B at 6, 04B at 7, 06B at 8 and 9, 99 at 10.
struct Document {
    std::vector<std::string> lines = {"01", "02A", "04A", "06A", "98A", "06A", "02B", "04B", "06B", "06B", "99"};

    // Kind and insured of each line written out, numbered from 1 (a comment takes its record's number).
    [[nodiscard]] std::string Text() const {
        std::string text;
        int id = 0;
        for (const std::string& line : lines) {
            std::string record = line.substr(0, 2);
            if (line.size() > 2) {
                // A 98 keeps the previous number. So 06A is 0003, 98A is also 0003, the next 06A
                // is 0004 and 02B is 0005.
                if (!record.starts_with("98"))
                    ++id;
                std::string number = std::to_string(id);
                // Pads the number to four digits, then NR000 plus the letter fills the six insured
                // positions: 02A becomes "020001NR000A".
                record += std::string(4 - number.size(), '0') + number;
                record += "NR000" + line.substr(2);
            }
            // Every record, 01 and 99 included, becomes 16 bytes; with its newline that makes 17,
            // the size the tests cut and copy.
            record.resize(16, ' ');
            text += record + "\n";
        }
        return text;
    }
};

// Checks the text against the structure definition and keeps only the findings.
std::vector<Finding> Check(const std::string& text) { return CheckDocument(bericht, text).findings; }

TEST(Structure, EachChangeGivesExactlyThatRulesFindingWhereItLies) {
    const struct {
        std::string_view name;
        std::function<std::string(Document&)> change;
        Rule rule;
        std::int64_t line;
        std::int64_t column;
        std::string_view message;  // in English
    } cases[] = {
        {"a tariff with no performance above it",
         [](Document& d) {
             // Inserted at index 7, before 04B, so this 06B follows 02B directly.
             d.lines.insert(d.lines.begin() + 7, "06B");
             return d.Text();
         },
         Rule::RecordParent, 7, 0, "record belongs under 04, which is missing before it"},
        {"a performance without its tariffs",
         [](Document& d) {
             // Removes both 06B records at 8 and 9, which leaves 04B at 7 with no child before the
             // 99.
             d.lines.erase(d.lines.begin() + 8, d.lines.begin() + 10);
             return d.Text();
         },
         Rule::RecordChildMissing, 7, 0, "too few 06 records under it: 0 of at least 1"},
        {"an insured without performances, the last record",
         [](Document& d) {
             d.lines.erase(d.lines.begin() + 7, d.lines.begin() + 10);
             return d.Text();
         },
         Rule::RecordChildMissing, 6, 0, "too few 04 records under it: 0 of at least 1"},
        {"a fourth tariff under one performance",
         [](Document& d) {
             d.lines.insert(d.lines.begin() + 9, {"06B", "06B"});
             return d.Text();
         },
         Rule::RecordChildExcess, 11, 0, "too many 06 records under 04: more than 3"},
        {"a record written twice",
         [](Document& d) {
             std::string text = d.Text();
             const std::size_t at = text.find("\n06") + 1;
             return text.insert(at, text.substr(at, 17));
         },
         Rule::RecordDuplicate, 4, 0, "same record as the one before"},
        {"a detail number one too high",
         [](Document& d) {
             std::string text = d.Text();
             text.replace(text.find("020005") + 2, 4, "0006");
             return text;
         },
         Rule::RecordSequence, 6, 2, "number not one up from the previous: 0006, expected 5"},
        {"a tariff of another insured than its performance",
         [](Document& d) {
             // 06C under 04B: column 6 is where the insured number starts. The message gives the
             // 04's line as 8, one more than its index 7.
             d.lines[9] = "06C";
             return d.Text();
         },
         Rule::RecordKey, 9, 6, "key differs: NR000C from record 04 at line 8"},
    };
    // The correct document must be clean, or a case's single finding could have some other cause.
    const Document correct;
    ASSERT_TRUE(Check(correct.Text()).empty()) << Describe(Check(correct.Text()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Document doc;
        const std::vector<Finding> findings = Check(c.change(doc));
        ASSERT_EQ(findings.size(), 1u) << Describe(findings);
        EXPECT_EQ(findings[0].rule, c.rule) << RuleId(findings[0].rule);
        EXPECT_EQ(findings[0].line, c.line);
        EXPECT_EQ(findings[0].columnStart, c.column);
        EXPECT_EQ(Message(findings[0], Language::English), c.message);
        EXPECT_FALSE(Message(findings[0], Language::Dutch).empty());
    }
}

TEST(Structure, NumbersRenumberedAfterAGapAreOneFindingNotOnePerLine) {
    Document doc;
    std::string text = doc.Text();
    // The fourth detail record removed: the numbers after it run on from 5.
    const std::size_t at = text.find("060004");
    text.erase(at, 17);
    const std::vector<Finding> findings = Check(text);
    ASSERT_EQ(findings.size(), 1u) << Describe(findings);
    EXPECT_EQ(findings[0].rule, Rule::RecordSequence);
}

TEST(Structure, KeepsOnlyTheChainOfOpenRecords) {
    // A long file of orphans and parents alike keeps a bounded chain: its
    // memory is that of one record per level, whatever the file's size.
    std::string text = "01" + std::string(14, ' ') + "\n";
    // 2000 06 records directly under the header, none with an 04 above it, so each one gives
    // RecordParent.
    for (int i = 0; i < 2000; ++i)
        text += "06" + std::string(4, '0') + "NR000A" + std::string(4, ' ') + "\n";
    text += "99" + std::string(14, ' ') + "\n";
    CheckOptions options;
    options.maxPerRule = 5;
    const Report report = CheckDocument(bericht, text, options);
    // With five findings kept per rule, 2000 - 5 = 1995 are counted as omitted.
    EXPECT_EQ(report.omitted[static_cast<std::size_t>(Rule::RecordParent)], 1995);
}

}  // namespace
}  // namespace korvex::checks
