// The whole-document check: every line's own rules plus those of the file
// (header and trailer, line ends, record order, the trailer's counters and
// total), in one pass over bytes the caller owns. Fed in chunks cut anywhere,
// it keeps a few counters and at most one record's worth of a line that spans
// chunks, so that an editor can check a large document a slice at a time.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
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
    Level maxLevel = Level::N5;  // the rules of higher levels are left out
};

struct Report {
    std::vector<Finding> findings;               // by line; within a line, as found
    std::array<std::int64_t, RuleCount> omitted{};  // per rule, beyond maxPerRule
    std::int64_t lines = 0;                      // as the editor counts them
    // What went unchecked, never to be taken for clean: lines whose record
    // layout is not published (only their kind is known), and fields of the
    // records met whose values could not be checked, with the code lists missing.
    std::int64_t linesUnchecked = 0;
    std::int64_t fieldsUnchecked = 0;
    std::vector<std::string_view> listsUnknown;  // code lists, each once; they point into the definition

    [[nodiscard]] std::int64_t OmittedTotal() const noexcept;
    [[nodiscard]] bool Clean() const noexcept { return findings.empty(); }
};

// What a trailer should hold, counted by the rules its check compares with:
// each counter's count of records and each total's signed sum of the detail
// amounts (none where an amount could not be read or the sum overflows).
struct TrailerTally {
    struct Count {
        const Veld* veld = nullptr;  // in the trailer
        std::int64_t counted = 0;
    };
    struct Sum {
        const Veld* amount = nullptr;  // in the trailer
        const Veld* sign = nullptr;    // its debit/credit indicator
        std::optional<std::int64_t> sum;
    };
    std::optional<std::int64_t> line;  // the (first) trailer's line; none without one
    std::vector<Count> counts;
    std::vector<Sum> sums;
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

    // After Finish: what the trailer should hold.
    [[nodiscard]] TrailerTally Tally() const;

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
                   std::int64_t firstInvalid);
    void CheckOrder(const RecordRules& record, std::size_t index, std::string_view start, std::string_view kind);
    void AddAmounts(std::size_t index, std::string_view start);
    void ReadTrailer(std::string_view start);
    void FileFindings();
    void CheckStructure(std::size_t index, std::string_view start, std::int64_t length, std::string_view kind);
    void CloseFrame();
    [[nodiscard]] bool SameKeys(std::size_t index, std::string_view start, std::string_view parent) const noexcept;
    [[nodiscard]] bool IsAncestor(std::size_t ancestor, std::size_t record) const noexcept;
    void FeedChunk(std::string_view bytes);
    void KeepPrevious();
    bool Duplicate(std::size_t index, std::string_view start, std::int64_t length);
    void CheckSequence(const RecordRules& record, std::string_view start, std::string_view kind);
    [[nodiscard]] std::int64_t Counted(const Counter& counter) const noexcept;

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
    std::vector<bool> summed;  // per record: it holds an amount of a total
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

    // The record structure, where the definition gives it: the chain of records
    // open above the current line, never more. A frame keeps its line's first
    // bytes for the keys its children repeat, and how many of each kind it holds.
    struct KeyPair {
        const Veld* child = nullptr;
        const Veld* parent = nullptr;
    };
    // Passes a line's findings on, noting where its faulty fields start: a
    // faulty key has its own finding and is not compared as well.
    class LineFaults final : public FindingSink {
    public:
        explicit LineFaults(FindingSink& next) noexcept : next(&next) {}
        void Add(const Finding& finding) override {
            next->Add(finding);
            if (finding.veld.empty())
                return;
            if (size < starts.size())
                starts[size++] = finding.columnStart;
            else
                overflow = true;
        }
        void Reset() noexcept {
            size = 0;
            overflow = false;
        }
        [[nodiscard]] bool At(std::int64_t start) const noexcept {
            return overflow || std::find(starts.begin(), starts.begin() + size, start) != starts.begin() + size;
        }

    private:
        FindingSink* next;
        std::array<std::int64_t, 8> starts{};
        std::size_t size = 0;
        bool overflow = false;
    };
    struct Frame {
        std::size_t record = 0;
        std::int64_t line = 0;
        std::string bytes;
        std::vector<std::int32_t> children;  // per record
        LineFaults faults{nullSink};
        [[nodiscard]] bool Faulty(std::int64_t start) const noexcept { return faults.At(start); }
    };
    class NullSink final : public FindingSink {
    public:
        void Add(const Finding&) override {}
    };
    static inline NullSink nullSink;
    bool structureKnown = false;
    std::vector<std::optional<std::size_t>> parentOf;  // per record; none at the top or for a comment
    std::vector<std::vector<KeyPair>> keys;             // per record: its logical keys and its parent's
    std::vector<std::vector<std::size_t>> mandatoryChildren;  // per record: the kinds it must hold
    std::vector<std::size_t> keyBytes;                  // per record: its first bytes that children's keys repeat
    // Per record: its keys as runs of adjacent fields repeating adjacent fields of the parent.
    struct KeyRun {
        std::size_t child = 0;
        std::size_t parent = 0;
        std::size_t length = 0;
    };
    std::vector<std::vector<KeyRun>> keyRuns;
    std::vector<bool> isParent;                         // per record: some record belongs under it
    std::vector<Frame> frames;                          // reused: frames[0, depth) are open
    std::size_t depth = 0;

    std::string previousLine;  // the last record's first bytes, for duplicates, once its chunk is gone
    std::string_view previousView;  // where they are: in the chunk being fed, or previousLine
    bool lineInChunk = false;       // the line being checked lies in the chunk being fed
    bool lineInRanges = false;      // and LineCheck::WholeRecordAt found it in its ranges
    std::int64_t previousLength = -1;
    std::optional<std::size_t> previousRecord;
    // Plain numbers, noNumber for none: they are read and written on every line.
    static constexpr std::int64_t noNumber = std::numeric_limits<std::int64_t>::min();
    std::int64_t previousNumber = noNumber;  // the last detail record's identification
    std::int64_t expectedNumber = noNumber;  // what it should have been, when it was not
    std::int64_t linesUnchecked = 0;
    std::int64_t lastLength = 0;  // of the line checked last, as its findings count columns
    LineFaults lineFaults{findings};
};

// A check in the encoding `auto` decides (encoding::Utf8Reader::Decided). While
// the bytes are ASCII one check serves both encodings; from the first other
// byte on a UTF-8 check runs beside the Windows-1252 one, until a byte that is
// no UTF-8 character ends it. So the document is read once, and an ASCII
// document costs what it cost before. Its findings come in the report (a stream
// in the options is not used): a check that writes them as they are found
// decides the encoding before (the tool reads the rest of the file once).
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
