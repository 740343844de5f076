// The rules of one line on its own: its record kind, its length and every
// field. Cheap enough for every caret move: the definition is read once, into
// per-record lists of the fields that have something to check, and a clean
// line allocates nothing.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "catalogue/Bericht.h"
#include "checks/AllowedValues.h"
#include "checks/Finding.h"
#include "codelists/CodeList.h"
#include "encoding/Encoding.h"

namespace korvex::checks {

// What a field's value must look like, from its pattern and data type.
enum class Format : std::uint8_t {
    None,      // anything
    Digits,    // a pattern of only N ("NNN", "NNNNNNNN") or the type "N"
    Pattern,   // N a digit, A a capital letter, anything else itself ("NNNNAA", "NNN,NN")
    // Dates and times from here on: in a field that is not mandatory, all zeros means left out.
    Date,      // EEJJMMDD
    Year,      // EEJJ
    Month,     // MM
    Quarter,   // KK
    TimeHm,    // UUMM
    TimeHms,   // HHMMSS
    DateTime,  // EEJJMMDDUUMMSS
};

struct FieldRule {
    const Veld* veld = nullptr;
    std::int32_t start = 0;
    std::int32_t length = 0;
    Format format = Format::None;
    bool mandatory = false;  // "M": not blank
    bool filler = false;     // "S": blank
    bool bsn = false;        // passes the eleven-test when filled
    bool bsnNines = false;   // its condition allows a dummy of nines (999999999), which fails the test
    bool numeric = false;    // type N: zero-filled, so blank is a fault too
    bool alignLeft = false;  // type AN: a value does not start with a blank
    bool zerosUnfilled = false;  // mandatory, and zeros do not fill it (ZerosAreUnfilled)
    std::shared_ptr<const AllowedValues> allowed;    // the sheet's expression, when readable
    std::shared_ptr<const codelists::CodeList> codes;  // its code list, when known
};

enum class Role : std::uint8_t { Header, Trailer, Comment, Detail };

// A test that settles a field of a line whose bytes are all in their ranges:
// passed, the field has no finding.
enum class Quick : std::uint8_t {
    BlankOrAligned,  // an optional text: blank, or not starting with a blank
    Byte,            // one byte, in its set
    NotZeros,        // digits (the ranges say so) that must not be all zeros
    Date,            // digits that are a date
    DateOrZeros,     // or all zeros: an optional date left out
    Bsn,             // digits that pass the eleven-test
    BsnNotZeros,     // and are not all zeros
    Count
};
inline constexpr std::size_t QuickCount = static_cast<std::size_t>(Quick::Count);

struct QuickField {
    std::int32_t start = 0;
    std::int32_t length = 0;
    std::uint32_t bytes = 0;  // for Byte: its set's index in byteValues
};

struct RecordRules {
    const Regel* regel = nullptr;
    std::optional<std::int64_t> length;  // none where only the record kind is known
    Role role = Role::Detail;
    std::vector<FieldRule> fields;       // in line order; fields with nothing to check left out
    const Veld* detailId = nullptr;      // its "Identificatie Detailrecord"
    // Fields whose values go unchecked: their code list is not known, or their
    // expression cannot be read.
    std::vector<const Veld*> valuesUnchecked;

    // The fast path for a line read as bytes that reaches fieldsEnd. Per position,
    // the bytes a value without a finding may hold there, as a range: the byte
    // minus `base` (wrapping) at most `limit` (a digit, a blank, any but a blank,
    // anything); padded with anything to whole blocks of 32. Where every
    // byte is in range, a field the ranges settle (a filler, a plain number, the
    // first byte of a mandatory text) has no finding, and only `unsettled` is
    // checked field by field; otherwise every field is. Empty where the fields'
    // ranges contradict each other (overlapping fields of a user's layout).
    // Beside them, `quick`: a field those leave open whose value can be settled
    // by one cheap test (a text blank or aligned, a one-byte value in its set of
    // bytes, a date, a number not zeros); where one fails, every field is checked.
    std::vector<std::uint8_t> base;
    std::vector<std::uint8_t> limit;
    std::array<std::vector<QuickField>, QuickCount> quick;  // per test: its fields

    std::vector<std::bitset<256>> byteValues;  // per Quick::Byte: the bytes without a finding
    std::vector<FieldRule> unsettled;
    std::int64_t fieldsEnd = 0;
};

[[nodiscard]] Format FormatOf(const Veld& veld) noexcept;

// The rule a field's whole value (all its positions, padding included) breaks,
// as Check would find it in a line: mandatory, filler, type, format, values.
[[nodiscard]] std::optional<Rule> FieldFault(const Veld& veld, std::string_view value,
                                             encoding::Encoding encoding = encoding::Encoding::Windows1252);

class LineCheck {
public:
    // Keeps a reference: the definition must outlive the check. Positions are
    // characters of the document's encoding: in UTF-8, a field's value is the
    // bytes of its characters. The code lists are looked up once, here (codelists::Find).
    explicit LineCheck(const Bericht& bericht, encoding::Encoding encoding = encoding::Encoding::Windows1252);

    // The findings of one line (without its line end) to sink, in column order.
    // Line 0 must be the header, no other line may be one. Gives the index in
    // Records() of the line's record kind, if the definition has it.
    std::optional<std::size_t> Check(std::string_view line, std::int64_t lineNumber, FindingSink& sink) const;
    // The same for a line of `length` characters of which `start` holds at
    // least the first LongestRecord() characters (or all, if shorter): the rest
    // matters only for its length. In UTF-8, firstInvalid is the column of the
    // line's first byte that is no character, wherever it lies; NoInvalid where
    // there is none (a plain number: it is passed for every line).
    // inRanges: WholeRecordAt has found the line in its record's ranges.
    static constexpr std::int64_t NoInvalid = -1;
    std::optional<std::size_t> Check(std::string_view start, std::int64_t length, std::int64_t lineNumber,
                                     FindingSink& sink, std::int64_t firstInvalid = NoInvalid,
                                     bool inRanges = false) const;

    // The length of the line at `line` (of which `available` bytes can be read),
    // where it is a record of a known length whose fields reach its end, a CR or
    // LF follows, and the bytes before are in the record's ranges (which take no
    // CR or LF); else 0. One pass for the line's end and its first rules.
    [[nodiscard]] std::size_t WholeRecordAt(const char* line, std::size_t available) const noexcept;

    [[nodiscard]] encoding::Encoding Encoding() const noexcept { return encoding; }

    // Reads the ranges sixteen bytes a step, as on a processor without AVX2:
    // for tests, which run on one processor and must see both ways agree.
    void ReadSixteenAtATime() noexcept { avx2 = false; }

    [[nodiscard]] const Bericht& Definition() const noexcept { return bericht; }
    [[nodiscard]] const std::vector<RecordRules>& Records() const noexcept { return records; }
    // The index in Records() of the line's record kind.
    [[nodiscard]] std::optional<std::size_t> Find(std::string_view line) const noexcept;
    [[nodiscard]] std::size_t LongestRecord() const noexcept { return longest; }

private:
    friend class DocumentChecker;  // switches a check begun on ASCII to another encoding
    const Bericht& bericht;
    encoding::Encoding encoding;
    std::vector<RecordRules> records;
    std::array<std::int16_t, 100> byDigits{};  // two-digit kind -> index + 1; 0 for none
    std::size_t longest = 2;
    bool avx2 = false;  // the processor's: the ranges are read 32 bytes a step
    [[nodiscard]] bool InRanges(const RecordRules& record, const char* line) const noexcept;
    // Check's scratch: the byte offsets of a UTF-8 line's characters. A member, not
    // a thread_local, whose destructor would pin the module in the host's process;
    // so one LineCheck is used by one thread at a time.
    mutable std::vector<std::uint32_t> columnOffsets;
};

// The eleven-test of the citizen service number: digits d1..dn weighed n..2
// and the last -1, the sum divisible by 11. Not all digits: fails. A field
// holding one is tested when filled, that is not blank; 000000000 passes (its
// sum is 0) and is let be: whether a standard allows it is not the test's to say.
[[nodiscard]] bool PassesElevenTest(std::string_view number) noexcept;

}  // namespace korvex::checks
