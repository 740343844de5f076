// What a check reports: one finding per fault, with where it lies and what to
// say about it. A finding owns everything it shows except the field's name and
// pattern, which point into the definition checked: keep that alive as long.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvex::checks {

// The rules. Their ids (RuleId) are stable: the tool prints them and reports
// in JSON carry them.
enum class Rule : std::uint8_t {
    FileHeaderMissing,       // file.header.missing: the first line is not a header record
    FileHeaderUnrecognised,  // file.header.unrecognised: its code and version answer to no definition
    FileHeaderRepeated,      // file.header.repeated: a header record after the first line
    FileTrailerMissing,      // file.trailer.missing: the definition has a trailer, the file has none
    FileTrailerRepeated,     // file.trailer.repeated: a second trailer record
    FileAfterTrailer,        // file.after-trailer: lines after the trailer, in one finding (a final line end is no line)
    FileLineEnd,             // file.line-end: a lone CR, or a line end unlike the file's first
    FileCount,               // file.count: a trailer counter unequal to the records counted
    FileTotal,               // file.total: the trailer's total unequal to the sum of the detail amounts
    RecordKindUnknown,       // record.kind.unknown: a kind the definition does not have
    RecordOrder,             // record.order: a lower kind where the structure does not restart
    RecordOrderComment,      // record.order.comment: a comment not after the detail record it names
    RecordLengthShort,       // record.length.short
    RecordLengthLong,        // record.length.long
    RecordUtf8,              // record.utf8: bytes of a UTF-8 document that are no UTF-8 character
    FieldMandatory,          // field.mandatory: an "M" field blank
    FieldFiller,             // field.filler: an "S" field not blank
    FieldNumeric,            // field.numeric: not all digits where the pattern or type says numeric
    FieldDate,               // field.date: EEJJMMDD not a calendar date
    FieldYear,               // field.year: EEJJ not four digits
    FieldMonth,              // field.month: MM not 01-12
    FieldQuarter,            // field.quarter: KK not 1-4
    FieldTime,               // field.time: UUMM or HHMMSS not a time of day
    FieldDateTime,           // field.datetime: EEJJMMDDUUMMSS not a date and time
    FieldPattern,            // field.pattern: not as the pattern writes it (NNNNAA, NNN,NN, ...)
    FieldBsn,                // field.bsn: a citizen service number that fails the eleven-test
    FileLastLineEnd,         // file.line-end.last: the last record ends without a line end
    FieldAlignment,          // field.alignment: an alphanumeric value that starts with a blank
    FieldZero,               // field.zero: a mandatory identifier, code, sequence number or count of zeros
    FieldValue,              // field.value: not one the field's allowed-values expression accepts
    FieldCode,               // field.code: not in the field's code list
    RecordParent,            // record.parent: a record not under a record of its parent's kind
    RecordChildMissing,      // record.children.missing: fewer records of a kind under it than it must have
    RecordChildExcess,       // record.children.excess: more records of a kind under one record than it may have
    RecordDuplicate,         // record.duplicate: a record identical to the one before it
    RecordSequence,          // record.sequence: "Identificatie Detailrecord" not one up from the previous
    RecordKey,               // record.key: a logical key field unlike the same field of its parent
    Count
};
inline constexpr std::size_t RuleCount = static_cast<std::size_t>(Rule::Count);

[[nodiscard]] std::string_view RuleId(Rule rule) noexcept;

// Vektis' levels of checking, each rule in one: the file, its structure (order,
// occurrences, length), the format of fields, their values, the relations between records.
enum class Level : std::uint8_t { N1 = 1, N2, N3, N4, N5 };
[[nodiscard]] Level LevelOf(Rule rule) noexcept;
[[nodiscard]] std::string_view LevelName(Level level) noexcept;  // "N1" .. "N5"
[[nodiscard]] std::optional<Level> LevelFromName(std::string_view name) noexcept;
[[nodiscard]] std::optional<Rule> RuleFromId(std::string_view id) noexcept;

// A few bytes of the document, kept by value: the offending text of a field,
// cut to Capacity bytes.
class Excerpt {
public:
    static constexpr std::size_t Capacity = 32;

    Excerpt() = default;
    explicit Excerpt(std::string_view text) noexcept;

    [[nodiscard]] std::string_view View() const noexcept { return {bytes.data(), size}; }
    [[nodiscard]] bool Truncated() const noexcept { return truncated; }
    friend bool operator==(const Excerpt& a, const Excerpt& b) noexcept {
        return a.View() == b.View() && a.truncated == b.truncated;
    }

private:
    std::array<char, Capacity> bytes{};
    std::uint8_t size = 0;
    bool truncated = false;
};

// How a line ended, for file.line-end (in actual and expected).
enum class LineEnd : std::uint8_t { None, Lf, CrLf, Cr };

struct Finding {
    std::int64_t line = 0;         // 0-based, as the editor counts lines (LF, CR LF and CR end one)
    std::int64_t columnStart = 0;  // characters within the line, [columnStart, columnEnd)
    std::int64_t columnEnd = 0;
    Rule rule = Rule::Count;
    Excerpt kind;                  // the line's record kind (its first two bytes); empty for file findings
    std::string_view veld;         // the field's name; empty for line and file findings
    std::string_view nummer;       // the field's element number ("0413"), where the definition gives it
    // What the value is held against: the field's pattern (field.pattern), its
    // allowed-values expression (field.value) or code list (field.code); for
    // record.key, the kind of the parent record whose key differs.
    std::string_view patroon;
    std::int64_t actual = 0;       // lengths, counts, sums, line ends: what the file has
    std::int64_t expected = 0;     // and what it should have
    Excerpt value;                 // the offending text, where there is one

    friend bool operator==(const Finding&, const Finding&) = default;
};

// A finding of `rule` at [columnStart, columnEnd) of a line of record kind `kind`.
[[nodiscard]] Finding FindingAt(Rule rule, std::int64_t line, std::int64_t columnStart, std::int64_t columnEnd,
                                std::string_view kind) noexcept;

enum class Language : std::uint8_t { Dutch, English };

// One short line: Dutch for the editor, English for the tool. Bytes of the
// document outside printable ASCII are shown as \xNN.
[[nodiscard]] std::string Message(const Finding& finding, Language language);

// Where the checks put their findings. Called once per finding, in line order.
class FindingSink {
public:
    virtual void Add(const Finding& finding) = 0;

protected:
    FindingSink() = default;
    FindingSink(const FindingSink&) = default;
    FindingSink& operator=(const FindingSink&) = default;
    ~FindingSink() = default;
};

// Keeps the first maxPerRule findings of every rule up to maxLevel and counts
// the rest, so that a file broken on every line costs bounded memory. Given a
// sink to pass them to, it keeps none: each finding within the cap goes there
// as it comes, so that memory stays flat whatever the cap.
class CappedFindings final : public FindingSink {
public:
    explicit CappedFindings(std::size_t maxPerRule = 100, FindingSink* passOn = nullptr,
                            Level maxLevel = Level::N5) noexcept
        : maxPerRule(maxPerRule), passOn(passOn), maxLevel(maxLevel) {}

    void Add(const Finding& finding) override;
    void Clear() noexcept;

    [[nodiscard]] const std::vector<Finding>& Findings() const noexcept { return findings; }
    [[nodiscard]] std::vector<Finding> TakeFindings() noexcept { return std::move(findings); }
    [[nodiscard]] std::int64_t Omitted(Rule rule) const noexcept;
    [[nodiscard]] const std::array<std::int64_t, RuleCount>& OmittedPerRule() const noexcept { return omitted; }

private:
    std::size_t maxPerRule;
    FindingSink* passOn;
    Level maxLevel;  // findings of higher levels are dropped, not counted
    std::vector<Finding> findings;
    std::array<std::int64_t, RuleCount> kept{};
    std::array<std::int64_t, RuleCount> omitted{};
};

}  // namespace korvex::checks
