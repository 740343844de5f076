// The whole-document check: every line's own rules plus those of the file
// (header and trailer, line ends, record order, the trailer's counters and
// total), in one pass over bytes the caller owns. Fed in chunks cut anywhere,
// it keeps a few counters and at most one record's worth of a line that spans
// chunks, so that an editor can check a large document a slice at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Bericht.h"
#include "checks/Finding.h"
#include "checks/LineCheck.h"

namespace korvex::checks {

struct CheckOptions {
    std::size_t maxPerRule = 100;  // findings kept per rule; the rest are only counted
    // What a position counts: bytes of Windows-1252, or characters of UTF-8
    // (where a byte that is no character is a finding of its own).
    encoding::Encoding encoding = encoding::Encoding::Windows1252;
    // Where set, the findings within the cap go there as they are found instead of
    // into the report: by line, but for the file's own (the trailer's counters and
    // total, a missing trailer, lines after it), which come at Finish.
    FindingSink* stream = nullptr;
};

struct Report {
    std::vector<Finding> findings;               // by line; within a line, as found
    std::array<std::int64_t, RuleCount> omitted{};  // per rule, beyond maxPerRule
    std::int64_t lines = 0;                      // as the editor counts them

    [[nodiscard]] std::int64_t OmittedTotal() const noexcept;
    [[nodiscard]] bool Clean() const noexcept { return findings.empty(); }
};

class DocumentChecker {
public:
    // Keeps a reference: the definition must outlive the checker.
    explicit DocumentChecker(const Bericht& bericht, CheckOptions options = {});
    // The check `sofar` has made, to go on in another encoding: only while
    // every byte fed was ASCII, which both encodings read alike.
    DocumentChecker(const DocumentChecker& sofar, encoding::Encoding encoding);

    // The next bytes of the document, right after the previous ones.
    void Feed(std::string_view bytes);
    // The end of the document: the last line and the file's rules. Once only;
    // feeding afterwards is a logic error.
    [[nodiscard]] Report Finish();

    // From now on, the findings within the cap go there (see CheckOptions::stream).
    void StreamTo(FindingSink* sink) noexcept { findings.PassOn(sink); }

    [[nodiscard]] std::int64_t LinesChecked() const noexcept { return line; }
    [[nodiscard]] std::int64_t BytesFed() const noexcept { return bytesFed; }

private:
    struct Counter {
        const Veld* veld = nullptr;
        bool allDetails = false;
        std::size_t record = 0;
        bool read = false;  // the trailer holds a value, digits or not
        std::optional<std::int64_t> value;
        Excerpt text;
    };
    struct Amount {
        std::size_t record = 0;
        const Veld* amount = nullptr;
        const Veld* sign = nullptr;
    };
    struct Total {
        const Veld* amount = nullptr;  // in the trailer
        const Veld* sign = nullptr;
        std::vector<Amount> amounts;   // in the detail records
        std::int64_t sum = 0;
        bool sumKnown = true;          // false once an amount could not be read
        bool read = false;
        std::optional<std::int64_t> value;
        Excerpt text;
    };

    void Partial(const char* begin, const char* end);
    void EndLine(const char* begin, const char* end, LineEnd lineEnd);
    void CheckWhole(std::string_view line, LineEnd lineEnd);
    void CheckCarry(LineEnd lineEnd);
    void CheckLine(std::string_view start, std::int64_t length, LineEnd lineEnd,
                   std::optional<std::int64_t> firstInvalid);
    void CheckOrder(const RecordRules& record, std::size_t index, std::string_view start, std::string_view kind);
    void AddAmounts(std::size_t index, std::string_view start);
    void ReadTrailer(std::string_view start);
    void FileFindings();

    LineCheck rules;
    CappedFindings findings;
    bool finished = false;

    // The line in progress when a chunk ends inside it: its first bytes, up to
    // the longest record, and its full length in bytes; in UTF-8 its characters
    // are counted as they come.
    std::string carry;
    std::size_t carryRoom = 0;
    std::int64_t carryLength = 0;
    encoding::Utf8Reader carryCharacters;
    // A UTF-8 line's characters as one byte each (a multi-byte one as DEL), for
    // the counters, amounts and identifiers this class reads by column.
    std::string narrow;
    bool pendingCr = false;  // the chunk ended in CR: CR LF or a lone CR decides the next
    std::int64_t line = 0;
    std::int64_t bytesFed = 0;
    LineEnd firstLineEnd = LineEnd::None;

    std::vector<std::int64_t> counts;  // per record of the definition
    std::int64_t detailLines = 0;
    std::vector<Counter> counters;
    std::vector<Total> totals;
    std::optional<std::size_t> trailerRecord;
    std::optional<std::int64_t> trailerLine;
    std::optional<std::int64_t> firstAfterTrailer;
    std::int64_t firstAfterTrailerLength = 0;
    std::int64_t linesAfterTrailer = 0;

    bool orderKnown = false;
    std::vector<bool> opensGroup;  // per record
    std::vector<int> rank;         // per record: its kind's place in ascending order
    std::optional<std::size_t> previousDetail;
    std::array<char, 32> previousId{};  // its "Identificatie Detailrecord", if that short
    std::optional<std::size_t> previousIdSize;
};

// A check in the encoding `auto` decides (encoding::Utf8Reader::Decided). While
// the bytes are ASCII one check serves both encodings; from the first other
// byte on a UTF-8 check runs beside the Windows-1252 one, until a byte that is
// no UTF-8 character ends it. So the document is read once, and an ASCII
// document costs what it cost before.
class AutoEncodingChecker {
public:
    AutoEncodingChecker(const Bericht& bericht, CheckOptions options = {});

    void Feed(std::string_view bytes);
    [[nodiscard]] Report Finish();
    // What the check was made in; after Finish.
    [[nodiscard]] encoding::Encoding Decided() const noexcept { return decided; }
    [[nodiscard]] std::int64_t LinesChecked() const noexcept { return bytes.LinesChecked(); }

    // Holds pointers to its own members: neither copied nor moved.
    AutoEncodingChecker(const AutoEncodingChecker&) = delete;
    AutoEncodingChecker& operator=(const AutoEncodingChecker&) = delete;

private:
    // With a stream, the findings from the first byte beyond ASCII on, held until
    // the encoding is decided; before it both encodings find the same.
    struct Held final : FindingSink {
        std::vector<Finding> findings;
        void Add(const Finding& finding) override { findings.push_back(finding); }
        void Flush(FindingSink& to) {
            for (const Finding& finding : findings)
                to.Add(finding);
            findings = {};
        }
    };
    FindingSink* stream = nullptr;
    Held heldBytes;
    Held heldUtf8;
    DocumentChecker bytes;
    std::optional<DocumentChecker> utf8;
    encoding::Utf8Reader reader;
    bool beyondAscii = false;
    encoding::Encoding decided = encoding::Encoding::Windows1252;
};

// The header's message code, version and subversion: bytes 2-5, 5-7 and 7-9 of
// the document's first line. None when that line is shorter or has a zero byte there.
struct HeaderKey {
    std::string_view code;
    std::string_view versie;
    std::string_view subversie;
};
[[nodiscard]] std::optional<HeaderKey> ReadHeaderKey(std::string_view document) noexcept;
// The built-in definition that answers to the header.
[[nodiscard]] const Bericht* RecogniseBericht(std::string_view document);

[[nodiscard]] Report CheckDocument(const Bericht& bericht, std::string_view document, CheckOptions options = {});
// Recognises the definition first; a header that answers to none gives the one
// finding file.header.unrecognised, since nothing else can be checked.
[[nodiscard]] Report CheckDocument(std::string_view document, CheckOptions options = {});

}  // namespace korvex::checks
