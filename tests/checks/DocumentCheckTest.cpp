// The whole-document check on a correct GZ321 document and on copies of it
// that each break one rule; fed whole and in chunks of any size.
#include <algorithm>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BrokenDocuments.h"
#include "Gz321Document.h"
#include "Printing.h"
#include "checks/DocumentCheck.h"

namespace korvex::checks {
namespace {

using fixtures::brokenDocuments;
using fixtures::Gz321Document;

// Both line ends must give a clean report, and `lines` must equal the number of records; Join puts
// a line end after every record, the last too, so the final line end opens no extra line.
TEST(CheckDocument, CorrectDocumentHasNoFinding) {
    const Gz321Document doc;
    for (const std::string_view lineEnd : {"\n", "\r\n"}) {
        const Report report = CheckDocument(doc.Join(lineEnd));
        EXPECT_TRUE(report.Clean()) << Describe(report.findings);
        EXPECT_EQ(report.lines, static_cast<std::int64_t>(doc.lines.size()));
    }
    // An insured without a citizen service number: the dummy of nines its condition asks for.
    Gz321Document dummy;
    // The loop bounds skip the header and trailer, and the prefix test skips comment records; Set
    // throws std::invalid_argument on a record without the named field, so every other detail
    // record here must carry the insured's number.
    for (std::size_t i = 1; i + 1 < dummy.lines.size(); ++i)
        if (!dummy.lines[i].starts_with("98"))
            dummy.Set(i, "Burgerservicenummer (bsn) Verzekerde", "999999999");
    // The document is checked a second time only to describe the findings when the expectation
    // fails.
    EXPECT_TRUE(CheckDocument(dummy.Join()).Clean()) << Describe(CheckDocument(dummy.Join()).findings);

    // Every record ends with a line end, the last one too.
    std::string text = doc.Join();
    // Join ends with "\n"; dropping it leaves the trailer unterminated, and the finding lands on
    // its 0-based index: 15 in this 16-line document.
    text.pop_back();
    const Report unended = CheckDocument(text);
    ASSERT_EQ(unended.findings.size(), 1u) << Describe(unended.findings);
    EXPECT_EQ(unended.findings[0].rule, Rule::FileLastLineEnd);
    EXPECT_EQ(unended.findings[0].line, static_cast<std::int64_t>(doc.lines.size()) - 1);
}

// Each fixture breaks one rule and returns the text with the line the finding must name; rule,
// line and field must match, and a named field's column span must equal its definition's.
TEST(CheckDocument, DocumentBrokenInOneRuleGivesExactlyThatFinding) {
    for (const fixtures::Broken& broken : brokenDocuments) {
        SCOPED_TRACE(broken.name);
        Gz321Document doc;
        const auto [text, line] = broken.make(doc);
        const Report report = CheckDocument(text);
        ASSERT_EQ(report.findings.size(), 1u) << Describe(report.findings);
        const Finding& finding = report.findings[0];
        EXPECT_EQ(finding.rule, broken.rule) << RuleId(finding.rule);
        EXPECT_EQ(finding.line, static_cast<std::int64_t>(line));
        EXPECT_EQ(finding.veld, broken.veld);
        if (!broken.veld.empty()) {
            // The field is looked up under the finding's own record kind, so a finding on the
            // wrong kind fails here rather than matching by name alone.
            const Veld& veld = doc.Field(finding.kind.View(), broken.veld);
            EXPECT_EQ(finding.columnStart, veld.Start);
            EXPECT_EQ(finding.columnEnd, veld.Eind);
        }
        // A finding without a field must still have a span that is not reversed.
        EXPECT_LE(finding.columnStart, finding.columnEnd);
    }
}

// Each entry is level, rule id and field number; a finding without a field number leaves a
// trailing space, as in "N1 file.line-end.last ".
TEST(CheckDocument, OneFaultPerLevelGivesOneFindingOfEachLevel) {
    Gz321Document doc;
    const Report report = CheckDocument(fixtures::OneFaultPerLevel(doc, "\n"));
    std::vector<std::string> found;
    for (const Finding& finding : report.findings)
        found.push_back(std::string(LevelName(LevelOf(finding.rule))) + ' ' + std::string(RuleId(finding.rule)) + ' ' +
                        std::string(finding.nummer));
    // Sorting makes the comparison independent of the order in which the checker reports.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"N1 file.line-end.last ", "N2 record.duplicate ", "N3 field.date 0207",
                                               "N4 field.code 0621", "N5 record.key 1603"}));
    // Up to a level, the others left out.
    CheckOptions upToN3;
    upToN3.maxLevel = Level::N3;
    // A fresh document is built because OneFaultPerLevel takes its document by non-const
    // reference; only the N1, N2 and N3 faults survive the cap on level.
    Gz321Document again;
    EXPECT_EQ(CheckDocument(fixtures::OneFaultPerLevel(again, "\n"), upToN3).findings.size(), 3u);
}

// The document has four tariff records and amounts 10000 − 2500 + 700 + 300 = 8500 debit, so a
// trailer claiming 9 records and 100 credit gives two findings: the count first, then the total.
TEST(CheckDocument, CountersAndTotalsReportWhatTheTrailerSaysAndWhatWasCounted) {
    Gz321Document doc;
    const std::size_t trailer = doc.LineOf("99");
    doc.Set(trailer, "Aantal Tariefrecords", "000009");
    doc.Set(trailer, "Totaal Declaratiebedrag", "00000000100");
    doc.Set(trailer, "Indicatie Debet/credit", "C");
    const Report report = CheckDocument(doc.Join());
    ASSERT_EQ(report.findings.size(), 2u) << Describe(report.findings);
    EXPECT_EQ(Message(report.findings[0], Language::English), "count wrong: 000009, counted 4");
    EXPECT_EQ(Message(report.findings[0], Language::Dutch), "Aantal onjuist: 000009, geteld 4");
    EXPECT_EQ(Message(report.findings[1], Language::English),
              "total wrong: 00000000100 C, sum of detail records 8500 D");
}

// The inserted copies have a date with month 13 and an amount of zero, so the trailer's total
// still matches and only its counters go wrong.
TEST(CheckDocument, FindingsBeyondTheCapAreCountedPerRule) {
    Gz321Document doc;
    // nth is 0-based, so this is the fourth tariff record, the document's last.
    const std::size_t last = doc.LineOf("06", 3);
    const std::string broken = [&] {
        Gz321Document copy = doc;
        copy.Set(last, "Einddatum Deelprestatie", "20231301");
        copy.Set(last, "Declaratiebedrag (incl. Btw)", "00000000");
        return copy.lines[last];
    }();
    // 250 more tariff records of nothing with a bad date, under the last performance.
    doc.lines.insert(doc.lines.begin() + static_cast<long>(last) + 1, 250, broken);
    doc.Renumber();
    for (const std::size_t cap : {std::size_t{100}, std::size_t{7}}) {
        SCOPED_TRACE(cap);
        // The brace form sets only the first CheckOptions member, the cap on findings per rule.
        const Report report = CheckDocument(doc.Join(), {cap});
        const auto dates = std::count_if(report.findings.begin(), report.findings.end(),
                                         [](const Finding& f) { return f.rule == Rule::FieldDate; });
        // With a cap of 7, 7 date findings are kept and 243 are counted as omitted, for 9 findings
        // in all with the two counters.
        EXPECT_EQ(dates, static_cast<long>(cap));
        EXPECT_EQ(report.omitted[static_cast<std::size_t>(Rule::FieldDate)], 250 - static_cast<long>(cap));
        EXPECT_EQ(report.OmittedTotal(), 250 - static_cast<long>(cap));
        // The counters that the extra records put wrong are still reported.
        EXPECT_EQ(report.findings.size(), cap + 2) << Describe(report.findings);
    }
}

// Without a definition given, the header decides which one applies, so each unreadable start
// yields the single unrecognised-header finding and nothing further.
TEST(CheckDocument, EmptyAndHeaderlessDocumentsAreReportedNotCrashedOn) {
    const struct {
        std::string_view text;
        std::vector<Rule> rules;
    } cases[] = {
        {"", {Rule::FileHeaderUnrecognised}},
        {"\n\n", {Rule::FileHeaderUnrecognised}},
        {"0119501", {Rule::FileHeaderUnrecognised}},                    // header shorter than 9
        {std::string_view("01195\0" "100", 9), {Rule::FileHeaderUnrecognised}},  // a zero byte in it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const Report report = CheckDocument(c.text);
        std::vector<Rule> rules;
        for (const Finding& finding : report.findings)
            rules.push_back(finding.rule);
        EXPECT_EQ(rules, c.rules) << Describe(report.findings);
    }
    // With the definition given, an empty document lacks header and trailer.
    const Gz321Document doc;
    const Report report = CheckDocument(doc.bericht, "");
    ASSERT_EQ(report.findings.size(), 2u) << Describe(report.findings);
    EXPECT_EQ(report.findings[0].rule, Rule::FileHeaderMissing);
    EXPECT_EQ(report.findings[1].rule, Rule::FileTrailerMissing);
    EXPECT_EQ(report.findings[1].line, 0);
}

// The key is the first nine bytes: record kind, the three-byte code, then two-byte version and
// subversion; bytes after them are ignored, while a short line, a line end or a zero byte inside
// them leaves it unrecognised.
TEST(ReadHeaderKey, TakesCodeVersionAndSubversionFromTheFirstLineOnly) {
    const struct {
        std::string_view document;
        bool recognised;
    } cases[] = {
        {"011950100T", true},
        {"011950100", true},
        {"011950100\r\n02", true},
        {"01195010", false},         // eight bytes
        {"01195\n0100", false},      // the line ends before the subversion
        {"01195\r0100", false},      // so does a lone CR
        {std::string_view("0119501\0" "0", 9), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.document)));
        const auto key = ReadHeaderKey(c.document);
        ASSERT_EQ(key.has_value(), c.recognised);
        if (key) {
            EXPECT_EQ(key->code, "195");
            EXPECT_EQ(key->versie, "01");
            EXPECT_EQ(key->subversie, "00");
            // Every recognised key here must also resolve to a definition.
            EXPECT_NE(RecogniseBericht(c.document), nullptr);
        }
    }
}

// Findings, per-rule omitted counts and the line count must all agree, not just the findings.
void ExpectSameReport(const Report& expected, const Report& actual) {
    EXPECT_EQ(expected.findings, actual.findings) << "whole:" << Describe(expected.findings)
                                                  << "\nchunked:" << Describe(actual.findings);
    EXPECT_EQ(expected.omitted, actual.omitted);
    EXPECT_EQ(expected.lines, actual.lines);
}

Report Chunked(const Bericht& bericht, std::string_view text, const std::vector<std::size_t>& sizes,
               encoding::Encoding encoding = encoding::Encoding::Windows1252) {
    // A cap of five per rule makes the omitted counts part of the comparison for the broken
    // documents.
    DocumentChecker checker(bericht, {5, encoding});
    std::size_t at = 0;
    // Sizes are used in turn and wrap around; for sizes {3} and a 7-byte text the feeds are 3, 3
    // and 1 bytes. A size of zero feeds an empty chunk, and sizes that are all zero would never
    // end the loop.
    for (std::size_t i = 0; at < text.size(); ++i) {
        const std::size_t size = std::min(sizes[i % sizes.size()], text.size() - at);
        checker.Feed(text.substr(at, size));
        at += size;
    }
    return checker.Finish();
}

// Documents with something at every place a chunk boundary can fall: CR LF,
// a lone CR, lines longer and shorter than their record, a line end at the end.
std::vector<std::string> ChunkingDocuments() {
    Gz321Document doc;
    std::vector<std::string> texts = {doc.Join(), doc.Join("\r\n")};
    // One line gets 2000 extra bytes and the next is cut to 100, so records run both long and
    // short across chunk edges.
    doc.lines[2] += std::string(2000, 'x');
    doc.lines[3].resize(100);
    doc.Set(doc.LineOf("98"), "Identificatie Detailrecord", "x");
    // The year 2023 has no February 29, so this is an invalid date.
    doc.Set(doc.LineOf("04", 1), "Begindatum Prestatie", "20230229");
    std::string messy = doc.Join("\r\n");
    // The first CR LF at or after byte 1000 becomes a lone CR, and the first at or after byte 3000
    // a lone LF.
    messy.replace(messy.find("\r\n", 1000), 2, "\r");
    messy.replace(messy.find("\r\n", 3000), 2, "\n");
    messy += "garbage\r\n\r\n\r";
    texts.push_back(messy);
    // A text of nothing but line ends, with a lone CR at the very end.
    texts.push_back("\r\r\n\n\r");
    return texts;
}

// The same for characters: UTF-8 letters and broken sequences where a chunk
// boundary can cut them, in short and long lines.
std::vector<std::string> Utf8ChunkingDocuments() {
    Gz321Document doc;
    std::string text = doc.WithDiacritics(encoding::Encoding::Utf8, "\r\n");
    std::string broken = text;
    // An incomplete sequence, a long run of bytes, a complete four-byte sequence and a lone lead
    // byte go into one line, so chunk edges fall inside each.
    broken.insert(broken.find("\r\n", 2000), "\xE2\x82" + std::string(1500, 'x') + "\xF0\x9F\x98\x80\xC3");
    // A single Windows-1252 byte replaces a two-byte UTF-8 letter, giving an invalid byte inside a
    // field.
    broken.replace(broken.find("M\xC3\xBC"), 3, "M\xFC");
    // An unterminated record is appended that ends in a lone CR and a lead byte cut off by the end
    // of input.
    broken += "01\xC3\xA9\xED\xA0\x80\r\xE2";
    return {text, broken};
}

TEST(DocumentChecker, ChunkedFeedingCountsCharactersAsOneCallDoes) {
    const Gz321Document doc;
    for (const std::string& text : Utf8ChunkingDocuments()) {
        // One chunk larger than the text is the reference; sizes 1, 2 and 3 cut every multi-byte
        // sequence at each possible place.
        const Report whole = Chunked(doc.bericht, text, {text.size() + 1}, encoding::Encoding::Utf8);
        for (const std::size_t size : {1, 2, 3, 5, 311, 312, 1241, 4096}) {
            SCOPED_TRACE(testing::Message() << "chunks of " << size);
            ExpectSameReport(whole, Chunked(doc.bericht, text, {size}, encoding::Encoding::Utf8));
        }
    }
}

TEST(AutoEncodingChecker, ChecksInTheEncodingTheWholeDocumentDecides) {
    const Gz321Document doc;
    const std::string utf8 = doc.WithDiacritics(encoding::Encoding::Utf8);
    const std::string latin1 = doc.WithDiacritics(encoding::Encoding::Windows1252);
    // UTF-8 until a Windows-1252 byte near the end: no UTF-8 after all.
    std::string mixed = utf8;
    // The last "Müller" in the UTF-8 text becomes a Windows-1252 byte, so the checker learns only
    // near the end that the text is not UTF-8.
    mixed.replace(mixed.rfind("M\xC3\xBC"), 3, "M\xFC");
    mixed.insert(mixed.find("\n") + 1, doc.lines[doc.LineOf("02")] + "\n");  // no Müller here: an extra line
    const struct {
        std::string_view name;
        const std::string& text;
        encoding::Encoding decided;
        bool clean;
    } cases[] = {
        {"ASCII", doc.Join(), encoding::Encoding::Windows1252, true},
        {"UTF-8", utf8, encoding::Encoding::Utf8, true},
        {"Windows-1252", latin1, encoding::Encoding::Windows1252, true},
        {"UTF-8 then a byte of Windows-1252", mixed, encoding::Encoding::Windows1252, false},
    };
    for (const auto& c : cases) {
        // The last slice size feeds the whole text at once; substr clips the final, shorter slice.
        for (const std::size_t slice : {std::size_t{1}, std::size_t{7}, std::size_t{311}, c.text.size()}) {
            SCOPED_TRACE(testing::Message() << c.name << ", slices of " << slice);
            AutoEncodingChecker checker(doc.bericht);
            for (std::size_t at = 0; at < c.text.size(); at += slice)
                checker.Feed(std::string_view(c.text).substr(at, slice));
            const Report report = checker.Finish();
            // Pure ASCII is decided as Windows-1252, and the report must equal a one-call check in
            // the decided encoding.
            EXPECT_EQ(checker.Decided(), c.decided);
            const Report expected = CheckDocument(c.text, {100, c.decided});
            ExpectSameReport(expected, report);
            EXPECT_EQ(report.Clean(), c.clean) << Describe(report.findings);
        }
    }
}

TEST(CheckDocument, PositionsAreCharactersOfTheDocumentsEncoding) {
    const Gz321Document doc;
    const std::string utf8 = doc.WithDiacritics(encoding::Encoding::Utf8);
    const std::string latin1 = doc.WithDiacritics(encoding::Encoding::Windows1252);
    const Report asUtf8 = CheckDocument(utf8, {100, encoding::Encoding::Utf8});
    EXPECT_TRUE(asUtf8.Clean()) << Describe(asUtf8.findings);
    const Report asLatin1 = CheckDocument(latin1, {100, encoding::Encoding::Windows1252});
    EXPECT_TRUE(asLatin1.Clean()) << Describe(asLatin1.findings);
    // Counted as bytes, the UTF-8 line is five too long and its fields shift.
    const Report asBytes = CheckDocument(utf8, {100, encoding::Encoding::Windows1252});
    // ü, ö and É each take one byte more in UTF-8 and € two more, so the 310-character record
    // counts 315 bytes.
    ASSERT_FALSE(asBytes.Clean());
    EXPECT_EQ(asBytes.findings.front().rule, Rule::RecordLengthLong);
    EXPECT_EQ(asBytes.findings.front().actual, 315);

    // A byte that is no UTF-8 character is one finding at its column, and one
    // character long, as the editor counts it: nothing else moves.
    const std::size_t insured = doc.LineOf("02");
    // Windows-1252 text read as UTF-8: the letters' single bytes are invalid sequences.
    const Report invalid = CheckDocument(latin1, {100, encoding::Encoding::Utf8});
    // Of the four such bytes on the line, the first is reported.
    ASSERT_EQ(invalid.findings.size(), 1u) << Describe(invalid.findings);
    EXPECT_EQ(invalid.findings[0].rule, Rule::RecordUtf8);
    EXPECT_EQ(invalid.findings[0].line, static_cast<std::int64_t>(insured));
    // Columns follow the same convention as Veld::Start; the invalid byte is the second character
    // of the name field, right after 'M'.
    EXPECT_EQ(invalid.findings[0].columnStart, doc.Field("02", "Naam Verzekerde (01)").Start + 1);
    EXPECT_EQ(Message(invalid.findings[0], Language::English), "not valid UTF-8: \\xFC");
}

TEST(DocumentChecker, ChunkedFeedingFindsWhatOneCallFinds) {
    const Gz321Document doc;
    // A fixed seed keeps the random chunk sizes the same on every run.
    std::mt19937 random(12);
    for (const std::string& text : ChunkingDocuments()) {
        const Report whole = Chunked(doc.bericht, text, {text.size() + 1});
        // Sizes 309 to 312 sit around the 310-character record length, so boundaries fall just
        // before, on and after line ends.
        for (const std::size_t size : {1, 2, 3, 7, 64, 309, 310, 311, 312, 4096}) {
            SCOPED_TRACE(testing::Message() << "chunks of " << size);
            ExpectSameReport(whole, Chunked(doc.bericht, text, {size}));
        }
        for (int round = 0; round < 20; ++round) {
            std::vector<std::size_t> sizes(17);
            for (std::size_t& size : sizes)
                size = std::uniform_int_distribution<std::size_t>(0, 700)(random);
            // A size of one guarantees progress in Chunked's loop even if all random sizes come
            // out zero.
            sizes.push_back(1);  // never all empty
            SCOPED_TRACE(testing::Message() << "random chunks, round " << round);
            ExpectSameReport(whole, Chunked(doc.bericht, text, sizes));
        }
    }
}

TEST(DocumentChecker, CrLfSplitAcrossChunksIsOneLineEnd) {
    const Gz321Document doc;
    const std::string text = doc.Join("\r\n");
    DocumentChecker checker(doc.bericht);
    const std::size_t cr = text.find('\r');
    checker.Feed(std::string_view(text).substr(0, cr + 1));
    // A chunk ending in CR cannot close the line yet, since the next byte may be its LF.
    EXPECT_EQ(checker.LinesChecked(), 0);  // CR LF or a lone CR: not known yet
    checker.Feed(std::string_view(text).substr(cr + 1));
    const Report report = checker.Finish();
    EXPECT_TRUE(report.Clean()) << Describe(report.findings);
    // The split CR LF counts as one line end, so the line count matches the record count.
    EXPECT_EQ(report.lines, static_cast<std::int64_t>(doc.lines.size()));
}

// A record's end is taken from its definition only where no line end comes
// before it: a CR, LF or CR LF inside a record ends the line there; a vertical
// tab or form feed there is data.
TEST(DocumentChecker, ALineEndInsideARecordEndsTheLineThere) {
    for (const std::string_view inside : {"\r", "\n", "\r\n", "\v", "\f"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(inside)));
        Gz321Document doc;
        const std::size_t at = doc.LineOf("06");
        // Offset 170 of the first tariff record lies in an optional text field; for "\r\n" two
        // bytes are replaced.
        doc.lines[at].replace(170, inside.size(), inside);  // in an optional text
        const bool ends = inside != "\v" && inside != "\f";
        const Report report = CheckDocument(doc.bericht, doc.Join());
        // A real line end splits the record into two lines, adding one to the count; a vertical
        // tab or form feed does not.
        EXPECT_EQ(report.lines, static_cast<std::int64_t>(doc.lines.size()) + (ends ? 1 : 0));
        ASSERT_FALSE(report.findings.empty());
        EXPECT_EQ(report.findings[0].line, static_cast<std::int64_t>(at));
        // The cut record is reported as too short, while a control byte kept as data breaks the
        // field's alignment.
        EXPECT_EQ(report.findings[0].rule, ends ? Rule::RecordLengthShort : Rule::FieldAlignment)
            << Describe(report.findings);
    }
}

// Finish ends the checker's life: a later Feed or Finish throws std::logic_error; the casts
// discard the nodiscard results.
TEST(DocumentChecker, FeedingOrFinishingAfterFinishIsALogicError) {
    const Gz321Document doc;
    DocumentChecker checker(doc.bericht);
    checker.Feed(doc.Join());
    (void)checker.Finish();
    EXPECT_THROW(checker.Feed("01"), std::logic_error);
    EXPECT_THROW((void)checker.Finish(), std::logic_error);
}

}  // namespace
}  // namespace korvex::checks
