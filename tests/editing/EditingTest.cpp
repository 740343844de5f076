/*
 * Tests the editing layer. FitValue shapes a typed value to a field's width, type and allowed
 * values, or refuses it with a reason. FieldBytes and LineAt turn a character column and a line
 * index into byte ranges. EditField joins these into one edit of one field on one line, and Apply
 * writes edits into the text. UpdateTrailer recomputes the trailer on the GZ321 fixture, and the
 * check engine then checks its result. The FitValue and EditField tests share one read-only Fields
 * record.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Gz321Document.h"
#include "checks/DocumentCheck.h"
#include "editing/FieldEdit.h"
#include "editing/Text.h"
#include "editing/Trailer.h"

namespace korvex::editing {
namespace {

// One record of each kind of field the editing rules tell apart.
class Fields final : public Bericht {
public:
    Fields() {
        Standaard = "XX999";
        Versie = "01";
        Subversie = "00";
        Regel regel;
        regel.Kenmerk = "02";
        regel.Naam = "Testrecord";
        // Each field's Nummer begins with the record kind 02, and EditField finds a field by that
        // number as well as by its name.
        const auto add = [&](std::string_view naam, int lengte, std::string_view patroon, std::string_view verplicht,
                             std::string_view type, std::string_view waarden = {}, std::string_view nummer = {}) {
            Veld veld;
            veld.Naam = naam;
            // Fields lie end to end from column 0, so Kenmerk Record spans 0–2, Bedrag 2–8, Naam
            // 8–16, Datum 16–24, Postcode 24–30, the debit/credit sign 30, Reserve 31–34,
            // Burgerservicenummer 34–43, Aantal 43–47, Voorletters 47–53 and Landcode 53–55.
            veld.Start = regel.Velden.empty() ? 0 : regel.Velden.back().Eind;
            veld.Lengte = lengte;
            veld.Eind = veld.Start + lengte;
            veld.Patroon = patroon;
            veld.Verplicht = verplicht;
            veld.Type = type;
            veld.Waarden = waarden;
            veld.Nummer = nummer;
            regel.Velden.push_back(veld);
        };
        add("Kenmerk Record", 2, "NN", "M", "N", {}, "0201");
        add("Bedrag", 6, "", "N", "N", {}, "0202");
        add("Naam", 8, "", "N", "AN", {}, "0203");
        add("Datum", 8, "EEJJMMDD", "N", "N", {}, "0204");
        add("Postcode", 6, "NNNNAA", "N", "AN", {}, "0205");
        add("Indicatie Debet/credit", 1, "", "M", "AN", "D|C", "0206");
        add("Reserve", 3, "", "S", "AN", {}, "0207");
        add("Burgerservicenummer", 9, "NNNNNNNNN", "N", "N", {}, "0208");
        add("Aantal", 4, "NNNN", "M", "", {}, "0209");
        // As Vektis' sheets write allowed values: for the whole field, padding included.
        add("Voorletters", 6, "", "N", "AN", "^[a-zA-Z\xC3\x80-\xC3\xBF][a-zA-Z\xC3\x80-\xC3\xBF\\s]{5}", "0210");
        add("Landcode", 2, "", "N", "AN", "\\s{2}|0{2}|[A-Za-z]{2}", "0211");
        Regels.push_back(std::move(regel));
    }
};

const Fields fields;
// Field dereferences the lookup's result directly, so it must be given one of the names added
// above.
const Veld& Field(std::string_view naam) { return *fields.Regels[0].FindVeldByNaam(naam); }

// Numbers are right-aligned with zeros, and a number left out becomes all zeros. Text is
// left-aligned with blanks. Burgerservicenummer takes the eleven test: for 123456782, the first
// eight digits weighted 9 down to 2 sum to 156, and less the last digit that is 154 = 14 × 11,
// while 123456789 gives 147. Kenmerk Record refuses anything but the record's own kind 02, and
// Reserve, marked S, takes only blanks.
TEST(FitValue, WritesEachTypeAsItsLayoutWantsOrRefusesWithTheReason) {
    struct Case {
        std::string_view veld;
        std::string_view value;
        std::string_view written;  // empty: refused
        std::string_view reason;   // a part of the English refusal
    } cases[] = {
        {"Bedrag", "42", "000042", {}},
        {"Bedrag", "123456", "123456", {}},
        {"Bedrag", "1234567", {}, "too long: 7 characters, the field holds 6"},
        {"Bedrag", "12.5", {}, "digits only"},
        {"Bedrag", "", "000000", {}},  // a number left out is zeros
        {"Naam", "Jansen", "Jansen  ", {}},
        {"Naam", "Jansen-Groot", {}, "too long"},
        {"Naam", "a\tb", {}, "control character"},
        {"Naam", "a\nb", {}, "line end"},
        {"Datum", "20240229", "20240229", {}},
        {"Datum", "20230229", {}, "invalid date"},
        {"Datum", "2024", {}, "invalid date"},
        {"Postcode", "1234AB", "1234AB", {}},
        {"Postcode", "1234ab", {}, "NNNNAA"},
        {"Indicatie Debet/credit", "C", "C", {}},
        {"Indicatie Debet/credit", "X", {}, "allowed values: D|C"},
        {"Indicatie Debet/credit", "", {}, "mandatory"},
        {"Reserve", "", "   ", {}},
        {"Reserve", "x", {}, "blank"},
        {"Burgerservicenummer", "123456782", "123456782", {}},
        {"Burgerservicenummer", "123456789", {}, "eleven"},
        {"Aantal", "7", "0007", {}},  // no type: a pattern of N is numeric
        {"Kenmerk Record", "03", {}, "record kind"},
        {"Voorletters", "PJ", "PJ    ", {}},
        {"Voorletters", "\xC9", "\xC9     ", {}},  // É, in Windows-1252: a letter of the range
        {"Voorletters", "1A", {}, "allowed values"},
        {"Landcode", "NL", "NL", {}},
        {"Landcode", "N1", {}, "allowed values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.veld) + " <- '" + std::string(c.value) + "'");
        const Fit fit = FitValue(Field(c.veld), c.value, Encoding::Windows1252, Language::English);
        EXPECT_EQ(fit.written, c.written);
        if (c.reason.empty())
            EXPECT_TRUE(fit.Fits()) << fit.refusal;
        else
            EXPECT_NE(fit.refusal.find(c.reason), std::string::npos) << fit.refusal;
    }
}

TEST(FitValue, CountsCharactersInUtf8AndBytesInASingleByteDocument) {
    const Veld& naam = Field("Naam");
    // "Müller" is six characters, seven bytes in UTF-8.
    EXPECT_EQ(FitValue(naam, "M\xC3\xBCller", Encoding::Utf8, Language::English).written, "M\xC3\xBCller  ");
    EXPECT_EQ(FitValue(naam, "M\xFCller", Encoding::Windows1252, Language::English).written, "M\xFCller  ");
    // Declared Windows-1252, each byte counts as a character, so five é in UTF-8 are ten
    // characters, too long for 8. Read as UTF-8 they are five characters and get three blanks of
    // padding.
    EXPECT_EQ(FitValue(naam, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", Encoding::Windows1252, Language::English)
                  .refusal,
              "too long: 10 characters, the field holds 8");
    // A lone 0xFC byte is not UTF-8, so the refusal names UTF-8 rather than a length.
    EXPECT_NE(FitValue(naam, "M\xFCller", Encoding::Utf8, Language::English).refusal.find("UTF-8"), std::string::npos);
    EXPECT_EQ(FitValue(naam, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", Encoding::Utf8, Language::Dutch).written,
              "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9   ");
    EXPECT_EQ(FitValue(naam, "123456789", Encoding::Utf8, Language::Dutch).refusal,
              "te lang: 9 tekens, het veld heeft er 8");
    // The allowed values count characters too: "É" is one letter of the range in UTF-8.
    EXPECT_EQ(FitValue(Field("Voorletters"), "\xC3\x89mile", Encoding::Utf8, Language::English).written,
              "\xC3\x89mile ");
}

// The line is nine bytes but six UTF-8 characters. Column 2 (é) begins at byte 2 and column 4 (a)
// at byte 7, so columns 4–6 are bytes 7–9. Columns 5–7 run past the sixth character and are not
// found. In Windows-1252 a column is a byte, so column 8 is the last byte, and 8–10 is not found.
TEST(FieldBytes, FindsAFieldAfterMultiByteCharacters) {
    const std::string_view line = "02\xC3\xA9\xE2\x82\xAC" "ab";  // 0 2 é € a b
    struct Case {
        Encoding encoding;
        int start, length;
        bool found;
        std::size_t begin, end;
    } cases[] = {
        {Encoding::Utf8, 2, 2, true, 2, 7},   {Encoding::Utf8, 4, 2, true, 7, 9},
        {Encoding::Utf8, 5, 2, false, 0, 0},  {Encoding::Windows1252, 2, 2, true, 2, 4},
        {Encoding::Windows1252, 8, 1, true, 8, 9}, {Encoding::Windows1252, 8, 2, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto bytes = FieldBytes(line, c.encoding, c.start, c.length);
        ASSERT_EQ(bytes.has_value(), c.found) << c.start;
        if (c.found) {
            EXPECT_EQ(bytes->start, c.begin);
            EXPECT_EQ(bytes->end, c.end);
        }
    }
}

// Lines end at LF, CR LF or a lone CR, as the checks count them; a final line end starts none.
TEST(LineAt, CountsLinesAsTheChecksDo) {
    const struct {
        std::string_view document;
        std::int64_t index;
        std::optional<std::string_view> line;  // none past the last
    } cases[] = {
        {"", 0, ""},
        {"", 1, std::nullopt},
        {"a\n", 0, "a"},
        {"a\n", 1, std::nullopt},
        {"a\r\n", 1, std::nullopt},
        {"a\r\nb", 1, "b"},
        {"a\rb\nc", 2, "c"},
        {"a\n\nb", 1, ""},
        {"a\n\nb", 2, "b"},
        {"a\nb", -1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::string(c.document)) << " line " << c.index);
        const std::optional<LineSpan> span = LineAt(c.document, c.index);
        ASSERT_EQ(span.has_value(), c.line.has_value());
        if (span) {
            EXPECT_EQ(c.document.substr(span->begin, span->length), *c.line);
        }
    }
}

TEST(EditField, ReplacesExactlyTheFieldsCharactersOnItsLine) {
    // A record of the test definition, with "Müller" in its name in UTF-8.
    const std::string line = "02000100M\xC3\xBCller  20240101      D   000000000" "0001";
    const std::string document = "first\r\n" + line + "\r\nlast";
    struct Case {
        std::string_view field, value, after;
    } cases[] = {
        {"Naam", "Jansen", "02000100Jansen  20240101      D   0000000000001"},
        {"0202", "7", "02000007M\xC3\xBCller  20240101      D   0000000000001"},
        {"05", "1234AB", "02000100M\xC3\xBCller  202401011234ABD   0000000000001"},
        {"indicatie debet/credit", "C", "02000100M\xC3\xBCller  20240101      C   0000000000001"},
    };
    // A field may be named in any case, or by its number: "0202" is Bedrag, and "05" reaches
    // Postcode, whose number is 0205.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const FieldEdit edit = EditField(fields, document, Encoding::Utf8, 1, c.field, c.value, Language::English);
        ASSERT_EQ(edit.refusal, "");
        EXPECT_EQ(Apply(document, {edit.edit}), "first\r\n" + std::string(c.after) + "\r\nlast");
        // Each edit keeps the line's character count. Writing "Jansen  " over "Müller  " drops a
        // byte but no character, so both lines stay 47 characters.
        EXPECT_EQ(encoding::CharacterCount(c.after, Encoding::Utf8), encoding::CharacterCount(line, Encoding::Utf8));
    }
    const struct {
        std::int64_t line;
        std::string_view field, value, reason;
    } refused[] = {
        {0, "Naam", "x", "record kind is not in the definition"},
        {1, "Geboortedatum", "x", "has no field Geboortedatum"},
        {1, "Naam", "Jansen-Groot", "too long"},
        {3, "Naam", "x", "no line 4"},
    };
    for (const auto& r : refused) {
        const FieldEdit edit = EditField(fields, document, Encoding::Utf8, r.line, r.field, r.value, Language::English);
        EXPECT_NE(edit.refusal.find(r.reason), std::string::npos) << edit.refusal;
    }
    // A line cut short before the field.
    EXPECT_NE(EditField(fields, "02000100Mu", Encoding::Utf8, 0, "Naam", "x", Language::English).refusal.find("too short"),
              std::string::npos);
}

// The trailer, recomputed on documents the tests build from the check engine's GZ321 fixture.
using checks::fixtures::Gz321Document;

// The findings of the trailer's counters and total: a record removed or repeated
// also breaks the structure, which the trailer cannot mend.
std::vector<checks::Rule> TrailerRules(const checks::Report& report) {
    std::vector<checks::Rule> rules;
    // A finding is kept when it concerns the file's count or total, or lies on a record of kind
    // 99, the trailer.
    for (const checks::Finding& finding : report.findings)
        if (finding.rule == checks::Rule::FileCount || finding.rule == checks::Rule::FileTotal ||
            finding.kind.View() == "99")
            rules.push_back(finding.rule);
    return rules;
}

// Every byte outside the trailer's line is the same.
void ExpectOnlyTrailerChanged(const std::string& before, const std::string& after) {
    ASSERT_EQ(before.size(), after.size());
    // The search starts two bytes from the end, so a line end that closes the text is skipped. For
    // "a\r\nb\r\n" it finds index 2 and the trailer starts at 3, the same as for "a\r\nb".
    const std::size_t trailerStart = before.rfind('\n', before.size() - 2) + 1;
    EXPECT_EQ(before.substr(0, trailerStart), after.substr(0, trailerStart));
}

TEST(UpdateTrailer, BringsCountsAndTotalsUpToDateAndTheCheckFindsNoTrailerFault) {
    struct Case {
        std::string_view what;
        // Each captureless lambda converts to this plain function pointer. changes counts the
        // trailer fields UpdateTrailer rewrites, and sign is the trailer's debit/credit indication
        // afterwards.
        void (*change)(Gz321Document&);
        std::size_t changes;
        std::string_view sign;
    } cases[] = {
        {"up to date", [](Gz321Document&) {}, 0, "D"},
        {"an amount changed",
         [](Gz321Document& d) { d.Set(d.LineOf("06"), "Declaratiebedrag (incl. Btw)", "00020000"); }, 1, "D"},
        {"a tariff record removed", [](Gz321Document& d) { d.lines.erase(d.lines.begin() + static_cast<long>(d.LineOf("06", 2))); },
         3, "D"},
        {"credit outweighs debit",
         [](Gz321Document& d) {
             // Both edits go to the first 06 record, turning its amount to a credit large enough
             // that the trailer's sign must become C.
             d.Set(d.LineOf("06"), "Indicatie Debet/credit (03)", "C");
             d.Set(d.LineOf("06"), "Declaratiebedrag (incl. Btw)", "00010000");
         },
         2, "C"},
        {"a comment record added",
         [](Gz321Document& d) { d.lines.insert(d.lines.begin() + static_cast<long>(d.LineOf("98") + 1), d.lines[d.LineOf("98")]); },
         2, "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gz321Document fixture;
        c.change(fixture);
        const std::string before = fixture.Join("\r\n");
        const TrailerUpdate update = UpdateTrailer(fixture.bericht, before, Encoding::Windows1252, Language::English);
        ASSERT_EQ(update.refusal, "");
        EXPECT_EQ(update.changes.size(), c.changes);
        const std::string after = Apply(before, update.edits);
        ExpectOnlyTrailerChanged(before, after);
        const checks::Report report = checks::CheckDocument(fixture.bericht, after);
        EXPECT_EQ(TrailerRules(report), std::vector<checks::Rule>{});
        const Veld& sign = fixture.Field("99", "Indicatie Debet/credit");
        // In Windows-1252 a column is a byte, so the sign field's Start indexes the trailer string
        // directly.
        const std::string trailer = after.substr(after.rfind('\n', after.size() - 2) + 1);
        EXPECT_EQ(trailer.substr(static_cast<std::size_t>(sign.Start), 1), c.sign);
    }
}

TEST(UpdateTrailer, NamesTheChangedFieldsWithTheirValuesBeforeAndAfter) {
    Gz321Document fixture;
    // Removing the 17 record changes two fields, reported in order. Aantal Tijdsbestedingrecords
    // goes from 000002 to 000001, then Totaal Aantal Detailrecords, on the trailer, which is the
    // last line counted from 0.
    fixture.lines.erase(fixture.lines.begin() + static_cast<long>(fixture.LineOf("17")));
    const TrailerUpdate update =
        UpdateTrailer(fixture.bericht, fixture.Join(), Encoding::Windows1252, Language::English);
    ASSERT_EQ(update.changes.size(), 2u);
    EXPECT_EQ(update.changes[0].veld->Naam, "Aantal Tijdsbestedingrecords");
    EXPECT_EQ(update.changes[0].before, "000002");
    EXPECT_EQ(update.changes[0].after, "000001");
    EXPECT_EQ(update.changes[1].veld->Naam, "Totaal Aantal Detailrecords");
    EXPECT_EQ(update.changes[1].line, static_cast<std::int64_t>(fixture.lines.size() - 1));
}

TEST(UpdateTrailer, RefusesWhatItCannotCountWithTheReason) {
    struct Case {
        std::string_view what;
        void (*change)(Gz321Document&);
        std::string_view reason;
    } cases[] = {
        {"no trailer", [](Gz321Document& d) { d.lines.pop_back(); }, "no trailer record"},
        {"two trailers", [](Gz321Document& d) { d.lines.push_back(d.lines.back()); }, "more than one trailer record"},
        {"an unknown record", [](Gz321Document& d) { d.lines.insert(d.lines.begin() + 2, "77" + std::string(308, ' ')); },
         "line 3 has a record kind the definition does not know: 77"},
        {"an unreadable amount",
         [](Gz321Document& d) { d.Set(d.LineOf("06"), "Declaratiebedrag (incl. Btw)", "12x"); }, "cannot be computed"},
        {"a trailer cut short", [](Gz321Document& d) { d.lines.back().resize(40); }, "too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Gz321Document fixture;
        c.change(fixture);
        const TrailerUpdate update = UpdateTrailer(fixture.bericht, fixture.Join(), Encoding::Windows1252, Language::English);
        EXPECT_NE(update.refusal.find(c.reason), std::string::npos) << update.refusal;
        EXPECT_TRUE(update.edits.empty());
    }
}

TEST(UpdateTrailer, KeepsTheBytesOfAUtf8DocumentOutsideItsChangedFields) {
    Gz321Document fixture;
    fixture.Set(fixture.LineOf("06"), "Declaratiebedrag (incl. Btw)", "00020000");
    std::string before = fixture.Join();
    // A name with multi-byte characters in a comment line: counted, never touched.
    const std::size_t comment = before.find("\n98") + 1;
    // Four ASCII bytes of the 98 comment line become four é, eight bytes. The line keeps its
    // character count, so read as UTF-8 the record still lines up, while its byte length grows by
    // four.
    before.replace(comment + 30, 4, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    const TrailerUpdate update = UpdateTrailer(fixture.bericht, before, Encoding::Utf8, Language::English);
    ASSERT_EQ(update.refusal, "");
    // Only the total amount follows the 06 amount set above; no count changes.
    ASSERT_EQ(update.changes.size(), 1u);
    EXPECT_EQ(update.changes[0].veld->Naam, "Totaal Declaratiebedrag");
    const std::string after = Apply(before, update.edits);
    ExpectOnlyTrailerChanged(before, after);
    // The check is told UTF-8 as well, so it counts each é as one character, as UpdateTrailer did.
    checks::CheckOptions utf8;
    utf8.encoding = Encoding::Utf8;
    EXPECT_EQ(TrailerRules(checks::CheckDocument(fixture.bericht, after, utf8)), std::vector<checks::Rule>{});
}

}  // namespace
}  // namespace korvex::editing
