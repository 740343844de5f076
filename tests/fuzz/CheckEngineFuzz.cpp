// Arbitrary bytes through the check engine, fed whole and in arbitrary chunks.
// Asserts that both give the same report, that every finding lies inside the
// document and inside its line, and that nothing throws.
//
// Input: byte 0 seeds the chunk sizes, byte 1 picks the definition (0: the one
// the header names, else one of the built-in definitions), byte 2 the cap per
// rule (its top bit: UTF-8, whose columns count characters); the rest is the
// document. The encoding `auto` decides is checked against a check in it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "catalogue/Berichtdefinities.h"
#include "checks/DocumentCheck.h"
#include "encoding/Encoding.h"

namespace {

using namespace korvex;
using namespace korvex::checks;

[[noreturn]] void Fail(const char* what, const Finding* finding = nullptr) {
    std::fprintf(stderr, "check engine fuzz: %s\n", what);
    if (finding != nullptr)
        std::fprintf(stderr, "  %s at line %lld, columns %lld-%lld\n", std::string(RuleId(finding->rule)).c_str(),
                     static_cast<long long>(finding->line), static_cast<long long>(finding->columnStart),
                     static_cast<long long>(finding->columnEnd));
    std::abort();
}

// Line lengths as the editor splits lines: at LF, CR LF and a lone CR. A final
// line end starts no line; an empty document is one empty line.
// Lengths in characters of the encoding.
std::vector<std::int64_t> LineLengths(std::string_view text, encoding::Encoding encoding) {
    std::vector<std::int64_t> lengths;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lengths.push_back(encoding::CharacterCount(text.substr(start, i - start), encoding));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size() || lengths.empty())
        lengths.push_back(encoding::CharacterCount(text.substr(start), encoding));
    return lengths;
}

void ExpectInside(const Report& report, const std::vector<std::int64_t>& lengths) {
    if (report.lines != static_cast<std::int64_t>(lengths.size()))
        Fail("line count differs from the editor's");
    for (const Finding& finding : report.findings) {
        if (finding.line < 0 || finding.line >= static_cast<std::int64_t>(lengths.size()))
            Fail("finding outside the document", &finding);
        const std::int64_t length = lengths[static_cast<std::size_t>(finding.line)];
        if (finding.columnStart < 0 || finding.columnStart > finding.columnEnd || finding.columnEnd > length)
            Fail("finding outside its line", &finding);
        if (Message(finding, Language::Dutch).empty() || Message(finding, Language::English).empty())
            Fail("finding without a message", &finding);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    std::uint32_t seed = data[0] * 2654435761u + 1;
    const std::uint8_t choice = data[1];
    const std::size_t cap = 1 + (data[2] & 0x7F) % 100;
    const encoding::Encoding encoding =
        (data[2] & 0x80) != 0 ? encoding::Encoding::Utf8 : encoding::Encoding::Windows1252;
    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

    const auto standaarden = Berichtdefinities::Standaarden();
    const Bericht* bericht = choice == 0 ? RecogniseBericht(text) : standaarden[(choice - 1) % standaarden.size()];
    if (bericht == nullptr) {
        const Report report = CheckDocument(text, {cap});
        if (report.findings.size() != 1 || report.findings[0].rule != Rule::FileHeaderUnrecognised)
            Fail("an unrecognised header gives one finding");
        ExpectInside(report, LineLengths(text, encoding::Encoding::Windows1252));
        return 0;
    }

    const Report whole = CheckDocument(*bericht, text, {cap, encoding});
    DocumentChecker checker(*bericht, {cap, encoding});
    AutoEncodingChecker automatic(*bericht, {cap});
    for (std::size_t at = 0; at < text.size();) {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        const std::size_t size = seed % 4 == 0 ? 1 : seed % 700;
        checker.Feed(text.substr(at, size));
        automatic.Feed(text.substr(at, size));
        at += std::min(size, text.size() - at);
    }
    const Report chunked = checker.Finish();
    if (whole.findings != chunked.findings || whole.omitted != chunked.omitted || whole.lines != chunked.lines)
        Fail("chunked feeding differs from one call");
    const std::vector<std::int64_t> lengths = LineLengths(text, encoding);
    ExpectInside(whole, lengths);
    const Report decided = automatic.Finish();
    const Report expected = CheckDocument(*bericht, text, {cap, automatic.Decided()});
    if (decided.findings != expected.findings || decided.omitted != expected.omitted)
        Fail("auto differs from a check in the encoding it decided");

    // The single-line check on each line, as the editor runs it.
    const LineCheck lines(*bericht, encoding);
    CappedFindings found(cap);
    std::int64_t number = 0;
    for (std::size_t i = 0, start = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n' && text[i] != '\r')
            continue;
        if (i == text.size() && start == i && number > 0)
            break;
        const std::string_view line = text.substr(start, i - start);
        found.Clear();
        (void)lines.Check(line, number, found);
        for (const Finding& finding : found.Findings())
            if (finding.line != number || finding.columnStart < 0 || finding.columnStart > finding.columnEnd ||
                finding.columnEnd > encoding::CharacterCount(line, encoding))
                Fail("line finding outside its line", &finding);
        if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
        ++number;
    }
    return 0;
}
