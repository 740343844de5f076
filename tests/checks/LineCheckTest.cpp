// The rules of a single line, on a small definition with a field for every
// pattern the checks read; and the messages they give.
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Gz321Document.h"
#include "Printing.h"
#include "checks/AllowedValues.h"
#include "checks/LineCheck.h"

namespace korvex::checks {
namespace {

// A record definition with three kinds: 01 as the header, 10 positions long; 02, 102 positions
// long, with one field for each pattern the checks read; and 09, which defines only its kind
// field. Each row gives name, length, start, end, pattern and then the code the tests read as
// mandatory ("M"), optional ("C") or filler ("S"). One row adds the type "N" as a seventh value.
class ToyBericht final : public Bericht {
public:
    ToyBericht() {
        Standaard = "TOY01";
        Versie = "01";
        Subversie = "00";
        Codes = {"TOY"};
        Regels = {
            {"01", "Voorlooprecord",
             {{"Kenmerk Record", 2, 0, 2, "", "M"}, {"Code", 3, 2, 5, "NNN", "M"}, {"Reserve", 5, 5, 10, "", "S"}}},
            {"02", "Veldenrecord",
             {{"Kenmerk Record", 2, 0, 2, "", "M"},
              {"Verplicht", 3, 2, 5, "", "M"},
              {"Vrij", 3, 5, 8, "", "C"},
              {"Getal", 4, 8, 12, "NNNN", "C"},
              {"Getal Volgens Type", 4, 12, 16, "", "C", "N"},
              {"Datum", 8, 16, 24, "EEJJMMDD", "C"},
              {"Datum Verplicht", 8, 24, 32, "EEJJMMDD", "M"},
              {"Jaar", 4, 32, 36, "EEJJ", "C"},
              {"Maand", 2, 36, 38, "MM", "C"},
              {"Kwartaal", 2, 38, 40, "KK", "C"},
              {"Tijd", 4, 40, 44, "UUMM", "C"},
              {"Tijd Met Seconden", 6, 44, 50, "HHMMSS", "C"},
              {"Tijdstip", 14, 50, 64, "EEJJMMDDUUMMSS", "C"},
              {"Postcode", 6, 64, 70, "NNNNAA", "C"},
              {"Bedrag", 6, 70, 76, "NNN,NN", "C"},
              {"Burgerservicenummer Verzekerde", 9, 76, 85, "", "O"},
              {"Kenmerk Van Elders", 12, 85, 97, "EEJJ", "C"},  // a pattern narrower than its field
              {"Reserve", 5, 97, 102, "", "S"}}},
            {"09", "Onbekende indeling", {{"Kenmerk Record", 2, 0, 2, "", "M"}}},
        };
    }
};

// One shared instance. Line02 takes its field positions from it, so the lines it builds agree with
// the definition the checks use.
const ToyBericht toy;

// Builds a field from its start and length and sets the end to start + lengte; start 20 and length
// 1 give an end of 21. The pattern stays empty, so only the type, the code list, the allowed
// values and the condition drive the checks.
Veld Field(std::string_view naam, std::int32_t start, std::int32_t lengte, std::string_view verplicht,
           std::string_view type, std::string_view nummer, std::string_view codelijst = {},
           std::string_view waarden = {}, std::string_view conditie = {}) {
    Veld veld{naam, lengte, start, start + lengte, "", verplicht, type, nummer};
    veld.Codelijst = codelijst;
    veld.Waarden = waarden;
    veld.Conditie = conditie;
    return veld;
}

// Fields with a type, an element number, code lists and allowed values, as
// Vektis' sheets give them.
class TypedBericht final : public Bericht {
public:
    // One record kind, 04, of 40 positions. Each field starts where the previous one ends, from 0
    // + 2 = 2 for the first up to 38 + 2 = 40 for Reserve.
    TypedBericht() {
        Standaard = "TYP01";
        Versie = "01";
        Subversie = "00";
        Codes = {"TYP"};
        Regels = {{"04",
                   "Typerecord",
                   {Field("Kenmerk Record", 0, 2, "M", "N", "0401"),
                    Field("Uzovi-nummer", 2, 4, "M", "N", "0402"),
                    Field("Aantal Tijdseenheden", 6, 4, "M", "N", "0403"),
                    Field("Naam", 10, 10, "C", "AN", "0404"),
                    Field("Indicatie Debet/credit", 20, 1, "M", "AN", "0405", "COD043-VEKT"),
                    Field("Code Geslacht", 21, 1, "M", "N", "0406", "COD046-NEN"),
                    Field("Code Land", 22, 2, "C", "AN", "0407", "COD032-NEN"),
                    Field("Valutacode", 24, 3, "M", "AN", "0408", "COD363-ISO"),
                    Field("Soort", 27, 1, "C", "AN", "0409", "", "P|T"),
                    Field("Voorletters", 28, 6, "C", "AN", "0410", "", "^[a-zA-Z\xC3\x80-\xC3\xBF][a-zA-Z\\s]{5}"),
                    Field("Code Onbekend", 34, 2, "M", "N", "0411", "COD999-VEKT"),
                    Field("Volgnummer", 36, 2, "M", "N", "0412", "", "", "Anders met '00' vullen."),
                    Field("Reserve", 38, 2, "S", "AN", "0480")}}};
    }
};

// Returns a valid 04 line, or that line with the named field overwritten from its start by the
// bytes of value. Only value.size() bytes change, so a value shorter than the field leaves the
// field's tail as it was. The name must be one of TypedBericht's fields, because the field
// FindVeldByNaam returns is dereferenced.
std::string Line04(std::string_view veldNaam = {}, std::string_view value = {}) {
    static const TypedBericht typed;
    // 40 bytes in field order: 04, 0123, 0000, Jansen padded to ten, D, 1, NL, EUR, P, J padded to
    // six, then 01 for Code Onbekend, 00 for Volgnummer and two blanks of filler.
    std::string line = "0401230000Jansen    D1NLEURPJ     0100  ";
    if (!veldNaam.empty()) {
        const Veld* veld = typed.Regels[0].FindVeldByNaam(veldNaam);
        line.replace(static_cast<std::size_t>(veld->Start), value.size(), value);
    }
    return line;
}

// A valid "02" line, with one field replaced.
std::string Line02(std::string_view veldNaam = {}, std::string_view value = {}) {
    // Starts from the kind and a filled mandatory field, then pads with blanks to the record's 102
    // positions, so every optional field starts out blank.
    std::string line = "02VVV";
    line.resize(102, ' ');
    line.replace(12, 4, "0000");  // zero-filled, as a numeric field is
    // Datum Verplicht is mandatory and must hold a real date, so the clean line carries one at
    // positions 24 to 32.
    line.replace(24, 8, "20240101");
    if (!veldNaam.empty()) {
        // The same prefix overwrite as in Line04: the value "x" for Getal leaves "x   " at
        // positions 8 to 12.
        const Veld* veld = toy.Regels[1].FindVeldByNaam(veldNaam);
        line.replace(static_cast<std::size_t>(veld->Start), value.size(), value);
    }
    return line;
}

std::vector<Finding> Check(const LineCheck& check, std::string_view line, std::int64_t number = 1) {
    CappedFindings findings;
    check.Check(line, number, findings);
    return findings.Findings();
}

// A line with one field's value changed, and the rule it breaks (none: no finding).
struct FieldCase {
    std::string_view veld;
    std::string_view value;
    // Empty when the changed line must give no finding at all.
    std::optional<Rule> rule;
};

// The line of each case has no finding, or one: its rule, at its field.
void ExpectFieldFindings(const LineCheck& check, const Regel& regel, std::span<const FieldCase> cases,
                         std::string (*line)(std::string_view veldNaam, std::string_view value)) {
    // The unchanged line must be clean first, so that any finding in a case can only come from
    // that case's value.
    ASSERT_TRUE(Check(check, line({}, {})).empty()) << Describe(Check(check, line({}, {})));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.veld << " = '" << c.value << "'");
        // Each case changes only its own field of an otherwise valid line.
        const std::vector<Finding> findings = Check(check, line(c.veld, c.value));
        if (!c.rule) {
            EXPECT_TRUE(findings.empty()) << Describe(findings);
            continue;
        }
        ASSERT_EQ(findings.size(), 1u) << Describe(findings);
        // The field as the definition gives it. The finding must name it and carry its element
        // number and its full column span, start to end, not only the bad bytes.
        const Veld& veld = *regel.FindVeldByNaam(c.veld);
        EXPECT_EQ(findings[0].rule, *c.rule) << RuleId(findings[0].rule);
        EXPECT_EQ(findings[0].veld, c.veld);
        EXPECT_EQ(findings[0].nummer, veld.Nummer);
        EXPECT_EQ(findings[0].columnStart, veld.Start);
        EXPECT_EQ(findings[0].columnEnd, veld.Eind);
        EXPECT_FALSE(Message(findings[0], Language::English).empty());
    }
}

TEST(LineCheck, EachFieldPatternAcceptsItsValuesAndNamesTheOthers) {
    // Worked cases: 19000229 fails because 1900 is divisible by 100 but not by 400, while 20000229
    // passes because 2000 is divisible by 400. A blank optional field passes unless its type is N,
    // as with Getal Volgens Type. A date of zeros passes only where the field is optional, and a
    // blank mandatory date gives FieldMandatory rather than FieldDate. 000000000 passes the
    // burgerservicenummer rule because its weighted sum is 0, a multiple of 11.
    const FieldCase cases[] = {
        {"Verplicht", "   ", Rule::FieldMandatory},
        {"Verplicht", "  x", {}},
        {"Vrij", "   ", {}},  // blank optional: a finding only where the type is numeric
        {"Getal Volgens Type", "    ", Rule::FieldNumeric},
        {"Getal", "0123", {}},
        {"Getal", "12a4", Rule::FieldNumeric},
        {"Getal", " 123", Rule::FieldNumeric},
        {"Getal Volgens Type", "12 4", Rule::FieldNumeric},
        {"Getal Volgens Type", "0042", {}},
        {"Datum", "20240229", {}},  // leap year
        {"Datum", "20000229", {}},  // divisible by 400
        {"Datum", "19000229", Rule::FieldDate},
        {"Datum", "20230231", Rule::FieldDate},
        {"Datum", "20231301", Rule::FieldDate},
        {"Datum", "20230100", Rule::FieldDate},
        {"Datum", "00000101", Rule::FieldDate},  // no year 0
        {"Datum", "2023023 ", Rule::FieldDate},
        {"Datum", "00000000", {}},  // an optional date left out, as Vektis writes it
        {"Datum Verplicht", "00000000", Rule::FieldDate},
        {"Datum Verplicht", "        ", Rule::FieldMandatory},
        {"Jaar", "2024", {}},
        {"Jaar", "20X4", Rule::FieldYear},
        {"Maand", "12", {}},
        {"Maand", "13", Rule::FieldMonth},
        {"Maand", "1 ", Rule::FieldMonth},
        {"Kwartaal", "04", {}},
        {"Kwartaal", "05", Rule::FieldQuarter},
        {"Tijd", "2359", {}},
        {"Tijd", "2400", Rule::FieldTime},
        {"Tijd", "1260", Rule::FieldTime},
        {"Tijd Met Seconden", "000000", {}},
        {"Tijd Met Seconden", "235960", Rule::FieldTime},
        {"Tijdstip", "20240101235959", {}},
        {"Tijdstip", "20240230120000", Rule::FieldDateTime},
        {"Tijdstip", "20240101246000", Rule::FieldDateTime},
        {"Postcode", "1234AB", {}},
        {"Postcode", "1234ab", Rule::FieldPattern},
        {"Postcode", "123ABC", Rule::FieldPattern},
        {"Bedrag", "012,50", {}},
        {"Bedrag", "012.50", Rule::FieldPattern},
        {"Burgerservicenummer Verzekerde", "123456782", {}},
        {"Burgerservicenummer Verzekerde", "000000000", {}},  // passes the test; see PassesElevenTest
        {"Burgerservicenummer Verzekerde", "123456789", Rule::FieldBsn},
        {"Burgerservicenummer Verzekerde", "12345678 ", Rule::FieldBsn},
        {"Kenmerk Van Elders", "ABCDEFGHIJKL", {}},
        {"Reserve", " x   ", Rule::FieldFiller},
    };
    // Fields are looked up in toy.Regels[1], the 02 record, which is the record Line02 builds.
    ExpectFieldFindings(LineCheck(toy), toy.Regels[1], cases, Line02);
}

// A sheet's expression counts characters: in UTF-8 a letter such as "É" is one,
// in Windows-1252 its one byte; a character beyond Latin-1 is in no range.
TEST(AllowedValues, MatchesAValueCharacterByCharacterInEitherEncoding) {
    // A sheet expression: one letter, then five letters or blanks, six characters in all. The
    // assertion needs a non-null result before Accepts is called on it.
    const auto initials = AllowedValues::Compile("^[a-zA-Z\xC3\x80-\xC3\xBF][a-zA-Z\xC3\x80-\xC3\xBF\\s]{5}");
    ASSERT_NE(initials, nullptr);
    // Each case gives the bytes, the encoding to read them in, and whether the expression must
    // accept them. The same bytes pass as UTF-8 and fail as Windows-1252, so Accepts counts
    // characters by the encoding it is given before it matches.
    const struct {
        std::string_view value;
        encoding::Encoding encoding;
        bool accepted;
    } cases[] = {
        {"\xC9mile ", encoding::Encoding::Windows1252, true},
        {"\xC3\x89mile ", encoding::Encoding::Utf8, true},
        {"\xC3\x89mile ", encoding::Encoding::Windows1252, false},  // seven characters there
        {"\xE2\x82\xACmile ", encoding::Encoding::Utf8, false},
        {"1mile ", encoding::Encoding::Utf8, false},
    };
    // The value goes into the failure message, so a failing case can be told apart from the
    // others.
    for (const auto& c : cases)
        EXPECT_EQ(initials->Accepts(c.value, c.encoding), c.accepted) << c.value;
}

TEST(LineCheck, TypesCodeListsAndAllowedValuesEachGiveTheirFindingWithTheElementNumber) {
    // Uzovi-nummer "0000" gives FieldZero, yet Aantal Tijdseenheden "0000" passes, so all zeros
    // counts as unfilled only for some numeric fields. " 123" fails because numbers must be
    // right-aligned and zero-filled. " Jansen   " fails because text must start at the field's
    // first position.
    const FieldCase cases[] = {
        {"Uzovi-nummer", "0000", Rule::FieldZero},         // an identifier of zeros is not filled
        {"Uzovi-nummer", " 123", Rule::FieldNumeric},      // right-aligned, zero-filled
        {"Aantal Tijdseenheden", "0000", {}},              // a quantity may be zero
        {"Volgnummer", "00", {}},                          // its condition asks for zeros
        {"Naam", " Jansen   ", Rule::FieldAlignment},
        {"Naam", "          ", {}},
        {"Indicatie Debet/credit", "X", Rule::FieldCode},
        {"Indicatie Debet/credit", "C", {}},
        {"Code Geslacht", "3", Rule::FieldCode},
        {"Code Geslacht", "9", {}},
        {"Code Land", "XX", Rule::FieldCode},
        {"Code Land", "BE", {}},
        {"Code Land", "  ", {}},                           // optional, left out
        {"Valutacode", "EUX", Rule::FieldCode},
        {"Valutacode", "USD", {}},
        {"Soort", "Q", Rule::FieldValue},
        {"Soort", "T", {}},
        {"Voorletters", "J.    ", Rule::FieldValue},
        {"Voorletters", "\xC9" "A    ", {}},           // Latin-1 capital E acute
        {"Code Onbekend", "77", {}},                       // no such list: not checked, counted
    };
    // An instance for this test only. Line04 builds its lines from its own static copy, and both
    // come from the same constructor, so the positions agree.
    const TypedBericht typed;
    const LineCheck check(typed);
    // Records()[0] holds the check's data for the single 04 kind.
    const auto& record = check.Records()[0];
    // valuesUnchecked lists the fields whose code list the check cannot look up: here only Code
    // Onbekend, with COD999-VEKT, which is why its "77" passes.
    ASSERT_EQ(record.valuesUnchecked.size(), 1u);
    EXPECT_EQ(record.valuesUnchecked[0]->Naam, "Code Onbekend");
    ExpectFieldFindings(check, typed.Regels[0], cases, Line04);
    // Each message names the code list, or the allowed-values expression, together with the value
    // that broke it.
    EXPECT_EQ(Message(Check(check, Line04("Indicatie Debet/credit", "X"))[0], Language::English),
              "code not in COD043-VEKT: X");
    EXPECT_EQ(Message(Check(check, Line04("Soort", "Q"))[0], Language::Dutch), "Waarde niet toegestaan (P|T): Q");
}

// A line is read in blocks of positions first and field by field only where
// that cannot settle it: each field of every record of a correct document,
// changed alone, gives the finding its own rules give its value, and no other.
TEST(LineCheck, EachFieldChangedAloneGivesWhatItsOwnRulesSay) {
    // wide is left as constructed, while narrow is switched to reading sixteen positions at a
    // time. Both must give the same findings as the field-by-field oracle.
    const fixtures::Gz321Document correct;
    LineCheck wide(correct.bericht);
    LineCheck narrow(correct.bericht);
    narrow.ReadSixteenAtATime();
    // A spread of values: empty, zeros, single characters, codes, a valid and an invalid date, a
    // BSN, a tab and one high byte. Each passes for some fields and fails for others.
    const std::string_view values[] = {"",         "0",         "00000000000000", "1",  "X",         " 1",
                                       "D",        "C",         "9",              "3",  "EUR",       "123456782",
                                       "20240230", "20240115",  "11111111111111", "x ", "0000 0000", "\x80",
                                       "\t",       "1234AB"};
    int findings = 0;
    for (std::size_t line = 0; line < correct.lines.size(); ++line) {
        const Regel& regel = *correct.bericht.FindRegel(correct.lines[line].substr(0, 2));
        for (const Veld& veld : regel.Velden) {
            // Skips the record kind at positions 0 and 1. Changing it would turn the line into
            // another record or an unknown one, not give a field finding.
            if (veld.Start < 2)
                continue;
            for (const std::string_view value : values) {
                // A fresh copy for every value, so exactly one field differs from the correct
                // document.
                fixtures::Gz321Document doc = correct;
                doc.Set(line, veld.Naam, value);
                const std::string& changed = doc.lines[line];
                // FieldFault judges the field's bytes alone. They are taken from the changed line
                // after Set has written them, so any padding Set applies is seen by both checkers
                // and by the expectation.
                const auto expected = FieldFault(veld, std::string_view(changed).substr(
                                                           static_cast<std::size_t>(veld.Start),
                                                           static_cast<std::size_t>(veld.Lengte)));
                SCOPED_TRACE(testing::Message() << "line " << line << ", " << veld.Naam << " = '" << value << "'");
                // The same changed line goes through both checkers, and each must match
                // FieldFault, so reading in blocks can neither hide a finding nor add one.
                for (const LineCheck* check : {&wide, &narrow}) {
                    const std::vector<Finding> found = Check(*check, changed, static_cast<std::int64_t>(line));
                    if (!expected) {
                        EXPECT_TRUE(found.empty()) << Describe(found);
                        continue;
                    }
                    // Counted once per checker, so each faulty change adds two.
                    ++findings;
                    ASSERT_EQ(found.size(), 1u) << Describe(found);
                    EXPECT_EQ(found[0].rule, *expected) << RuleId(found[0].rule);
                    EXPECT_EQ(found[0].columnStart, veld.Start);
                }
            }
        }
    }
    // Makes sure the loop really produced faults. With two checkers per change, more than 2000
    // means more than 1000 faulty changes were checked.
    EXPECT_GT(findings, 2000);
}

// Fields that overlap (a user's layout may have them) ask contradicting things
// of the same positions: each is still checked.
TEST(LineCheck, OverlappingFieldsAreEachChecked) {
    // Getal covers 2 to 6 and Reserve covers 4 to 8, so positions 4 and 5 belong to both fields.
    // Tekst, at 8 to 10, stands alone.
    class Overlapping final : public Bericht {
    public:
        Overlapping() {
            Standaard = "OVL01";
            Codes = {"OVL"};
            Regels = {{"02",
                       "Overlap",
                       {Field("Kenmerk Record", 0, 2, "M", "N", "0201"), Field("Getal", 2, 4, "M", "N", "0202"),
                        Field("Reserve", 4, 4, "S", "AN", "0203"), Field("Tekst", 8, 2, "M", "AN", "0204")}}};
        }
    } overlapping;
    const LineCheck check(overlapping);
    // No field of this layout is left for field-by-field reading after the block reading.
    EXPECT_EQ(check.Records()[0].unsettled.size(), 0u);
    const auto rules = [&](std::string_view line) {
        std::vector<Rule> found;
        for (const Finding& finding : Check(check, line))
            found.push_back(finding.rule);
        return found;
    };
    // "1234" passes Getal but puts "34" into Reserve, so only FieldFiller is given. In the next
    // line "12  " keeps Reserve blank but fails Getal, so only FieldNumeric is given.
    EXPECT_EQ(rules("021234  AB"), std::vector<Rule>{Rule::FieldFiller});
    EXPECT_EQ(rules("0212    AB"), std::vector<Rule>{Rule::FieldNumeric});
    EXPECT_EQ(rules("021234  A "), (std::vector<Rule>{Rule::FieldFiller}));
    // A blank Tekst adds FieldMandatory after FieldFiller, which shows the findings come in field
    // order.
    EXPECT_EQ(rules("021234    "), (std::vector<Rule>{Rule::FieldFiller, Rule::FieldMandatory}));
}

TEST(LineCheck, RecordRulesNameKindLengthAndTheHeadersPlace) {
    const struct {
        std::string_view name;
        std::string line;
        std::int64_t number;
        std::vector<Rule> rules;
    } cases[] = {
        {"header on line 0", "01999     ", 0, {}},
        {"header anywhere else", "01999     ", 5, {Rule::FileHeaderRepeated}},
        {"detail record on line 0", Line02(), 0, {Rule::FileHeaderMissing}},
        {"garbage on line 0: one finding", "XX", 0, {Rule::FileHeaderMissing}},
        {"unknown kind", "03" + std::string(100, ' '), 1, {Rule::RecordKindUnknown}},
        {"empty line", "", 1, {Rule::RecordKindUnknown}},
        {"one byte", "0", 1, {Rule::RecordKindUnknown}},
        {"short: fields it does not reach unchecked", Line02().substr(0, 30), 1, {Rule::RecordLengthShort}},
        {"long", Line02() + "xyz", 1, {Rule::RecordLengthLong}},
        {"short and a field broken", Line02("Getal", "x").substr(0, 30), 1,
         {Rule::RecordLengthShort, Rule::FieldNumeric}},
        {"record known by its kind only: any length", "09" + std::string(500, 'x'), 1, {}},
    };
    const LineCheck check(toy);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Rule> rules;
        for (const Finding& finding : Check(check, c.line, c.number)) {
            rules.push_back(finding.rule);
            // Every finding's columns stay inside the line, even on the empty line, where both
            // must be 0.
            EXPECT_LE(finding.columnStart, finding.columnEnd);
            EXPECT_LE(finding.columnEnd, static_cast<std::int64_t>(c.line.size()));
        }
        EXPECT_EQ(rules, c.rules) << Describe(Check(check, c.line, c.number));
    }
}

TEST(LineCheck, LengthFindingsCarryActualAndExpectedLength) {
    const LineCheck check(toy);
    // A short line's finding covers all 97 bytes present. A long line's finding covers only the
    // bytes past position 102, which is 102 to 104 for two extra bytes. Both messages give the
    // actual and the expected length.
    const auto shortLine = Check(check, Line02().substr(0, 97));
    ASSERT_EQ(shortLine.size(), 1u);
    EXPECT_EQ(shortLine[0].columnStart, 0);
    EXPECT_EQ(shortLine[0].columnEnd, 97);
    EXPECT_EQ(Message(shortLine[0], Language::Dutch), "Regel te kort: 97 van 102 posities");
    EXPECT_EQ(Message(shortLine[0], Language::English), "line too short: 97 of 102 positions");
    const auto longLine = Check(check, Line02() + "12");
    ASSERT_EQ(longLine.size(), 1u);
    EXPECT_EQ(longLine[0].columnStart, 102);
    EXPECT_EQ(longLine[0].columnEnd, 104);
    EXPECT_EQ(Message(longLine[0], Language::English), "line too long: 104 of 102 positions");
}

TEST(PassesElevenTest, WeighsNineToTwoAndMinusOne) {
    EXPECT_TRUE(PassesElevenTest("123456782"));   // 9+16+21+24+25+24+21+16 - 2 = 154
    EXPECT_TRUE(PassesElevenTest("111222333"));   // 9+8+7+12+10+8+9+6 - 3 = 66
    // Changing the last digit of 111222333 from 3 to 4 gives 9+8+7+12+10+8+9+6 - 4 = 65, which is
    // not a multiple of 11.
    EXPECT_FALSE(PassesElevenTest("111222334"));
    EXPECT_TRUE(PassesElevenTest("100000009"));   // 9 - 9: the last digit weighs -1, not 1
    // A non-digit fails, and so does an empty string, although its sum would be 0.
    EXPECT_FALSE(PassesElevenTest("12345678X"));
    EXPECT_FALSE(PassesElevenTest(""));
}

TEST(Message, EveryRuleSaysSomethingInBothLanguagesAndItsIdReadsBack) {
    // Casts every index below RuleCount to a Rule, so rules must be numbered 0 to RuleCount - 1
    // with no gaps. Each id must read back to its own rule, and the Dutch and English texts must
    // differ.
    for (std::size_t i = 0; i < RuleCount; ++i) {
        const auto rule = static_cast<Rule>(i);
        SCOPED_TRACE(RuleId(rule));
        EXPECT_EQ(RuleFromId(RuleId(rule)), rule);
        Finding finding;
        finding.rule = rule;
        EXPECT_FALSE(Message(finding, Language::Dutch).empty());
        EXPECT_FALSE(Message(finding, Language::English).empty());
        EXPECT_NE(Message(finding, Language::Dutch), Message(finding, Language::English));
    }
    // An unknown id reads back as nullopt, not as some rule.
    EXPECT_EQ(RuleFromId("field.nonsense"), std::nullopt);
}

TEST(Message, ShowsValuesSafelyAndCounts) {
    // Excerpt shapes the value as a finding shows it. actual and expected carry counts, or
    // line-end kinds for FileLineEnd.
    const auto make = [](Rule rule, std::string_view value, std::int64_t actual = 0, std::int64_t expected = 0) {
        Finding finding;
        finding.rule = rule;
        finding.value = Excerpt(value);
        finding.actual = actual;
        finding.expected = expected;
        return finding;
    };
    // Bytes outside printable ASCII show as backslash-x escapes. A value with a leading blank is
    // quoted so the blank can be seen, and 40 characters are cut to 32 followed by "...". A count
    // of 1 takes the singular, a lone CR leaves out the earlier line end, and an empty value of an
    // unknown kind reads as an empty line.
    const struct {
        Finding finding;
        std::string dutch;
        std::string english;
    } cases[] = {
        {make(Rule::FieldDate, "20230231"), "Datum ongeldig: 20230231", "invalid date: 20230231"},
        {make(Rule::FieldNumeric, "1\x01\xC3\xA9"), "Niet numeriek: 1\\x01\\xC3\\xA9", "not numeric: 1\\x01\\xC3\\xA9"},
        {make(Rule::FieldNumeric, " 12"), "Niet numeriek: ' 12'", "not numeric: ' 12'"},
        {make(Rule::FieldFiller, std::string(40, 'x')), "Reserve niet leeg: " + std::string(32, 'x') + "...",
         "filler not blank: " + std::string(32, 'x') + "..."},
        {make(Rule::FileAfterTrailer, "", 1), "1 regel na het sluitrecord", "1 line after the trailer record"},
        {make(Rule::FileAfterTrailer, "", 3), "3 regels na het sluitrecord", "3 lines after the trailer record"},
        {make(Rule::FileLineEnd, "", static_cast<int>(LineEnd::CrLf), static_cast<int>(LineEnd::Lf)),
         "Regeleinde CR LF, eerder LF", "line end CR LF, earlier LF"},
        {make(Rule::FileLineEnd, "", static_cast<int>(LineEnd::Cr), static_cast<int>(LineEnd::Lf)),
         "Regeleinde alleen CR", "line end CR alone"},
        {make(Rule::RecordKindUnknown, ""), "Lege regel", "empty line"},
        {make(Rule::RecordKindUnknown, "X3"), "Recordsoort onbekend: X3", "unknown record kind: X3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(RuleId(c.finding.rule));
        EXPECT_EQ(Message(c.finding, Language::Dutch), c.dutch);
        EXPECT_EQ(Message(c.finding, Language::English), c.english);
    }
}

}  // namespace
}  // namespace korvex::checks
