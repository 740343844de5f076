#include "checks/LineCheck.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "checks/Bytes.h"
#include "checks/Cpu.h"
#include "checks/Names.h"

namespace korvex::checks {

namespace {

std::string_view TrimBlanks(std::string_view text) noexcept {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value of digits the caller has checked.
int Number(std::string_view digits) noexcept {
    int value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

bool InRange(std::string_view text, int low, int high) noexcept {
    if (!AllDigits(text))
        return false;
    const int value = Number(text);
    return value >= low && value <= high;
}

// Eight digits that are a Gregorian date; there is no year 0. The year is read
// only for 29 February: this runs on every date of every line.
bool IsDateOfDigits(const char* p) noexcept {
    const auto digit = [&](int i) { return static_cast<unsigned>(p[i] - '0'); };
    const unsigned month = digit(4) * 10 + digit(5);
    const unsigned day = digit(6) * 10 + digit(7);
    constexpr unsigned daysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || std::memcmp(p, "0000", 4) == 0)
        return false;
    if (day <= daysIn[month - 1])
        return true;
    const unsigned year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && day == 29 && leap;
}

// Any value: eight bytes, all digits, a date.
[[gnu::always_inline]] inline bool IsDate(std::string_view eejjmmdd) noexcept {
    return eejjmmdd.size() == 8 && AllDigits(eejjmmdd) && IsDateOfDigits(eejjmmdd.data());
}

// Hours, minutes and (with seconds) seconds of a time of day.
bool IsTime(std::string_view text) noexcept {
    if (text.size() != 4 && text.size() != 6)
        return false;
    return InRange(text.substr(0, 2), 0, 23) && InRange(text.substr(2, 2), 0, 59) &&
           (text.size() == 4 || InRange(text.substr(4, 2), 0, 59));
}

bool MatchesPattern(std::string_view text, std::string_view pattern) noexcept {
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (pattern[i]) {
        case 'N':
            if (!IsDigit(c))
                return false;
            break;
        case 'A':
            if (c < 'A' || c > 'Z')
                return false;
            break;
        default:
            if (c != pattern[i])
                return false;
        }
    }
    return true;
}

// A pattern that MatchesPattern can read: N and A for digits and capitals,
// anything that is not a letter or digit as itself, at least one N or A.
bool IsLiteralPattern(std::string_view pattern) noexcept {
    bool placeholder = false;
    for (const char c : pattern) {
        if (c == 'N' || c == 'A')
            placeholder = true;
        else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || IsDigit(c) ||
                 static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    }
    return placeholder;
}

// The rule a filled value breaks, if any.
std::optional<Rule> BrokenFormat(const FieldRule& rule, std::string_view value) noexcept {
    switch (rule.format) {
    case Format::None:
        break;
    case Format::Digits:
        if (!AllDigits(value))
            return Rule::FieldNumeric;
        break;
    case Format::Date:
        if (!IsDate(value))
            return Rule::FieldDate;
        break;
    case Format::Year:
        if (!AllDigits(value))
            return Rule::FieldYear;
        break;
    case Format::Month:
        if (!InRange(value, 1, 12))
            return Rule::FieldMonth;
        break;
    case Format::Quarter:
        if (!InRange(value, 1, 4))
            return Rule::FieldQuarter;
        break;
    case Format::TimeHm:
    case Format::TimeHms:
        if (!IsTime(value))
            return Rule::FieldTime;
        break;
    case Format::DateTime:
        if (!IsDate(value.substr(0, 8)) || !IsTime(value.substr(8)))
            return Rule::FieldDateTime;
        break;
    case Format::Pattern:
        if (!MatchesPattern(value, rule.veld->Patroon))
            return Rule::FieldPattern;
        break;
    }
    if (rule.bsn && !PassesElevenTest(value) &&
        !(rule.bsnNines && value.find_first_not_of('9') == std::string_view::npos))
        return Rule::FieldBsn;
    return std::nullopt;
}

// The first rule a filled value breaks: its format, then its values. One finding
// a field: a value of the wrong form is not also looked up in a list.
[[gnu::always_inline]] inline std::optional<Rule> FilledFault(const FieldRule& rule, std::string_view value,
                                                               encoding::Encoding encoding) {
    // Vektis fills a number, date or period it leaves out with zeros: Vektis' own
    // correct GZ321 test file has 00000000 in the optional "Verwijsdatum". Looked
    // for only where it matters: most values are not zeros, and this runs on every field.
    const bool zerosLeaveOut = !rule.mandatory && (rule.numeric || rule.format >= Format::Date);
    if (rule.format != Format::None || rule.bsn)
        if (const auto broken = BrokenFormat(rule, value))
            return zerosLeaveOut && AllZeros(value) ? std::nullopt : broken;
    if (rule.zerosUnfilled && AllZeros(value))
        return Rule::FieldZero;
    if (rule.alignLeft && value.front() == ' ')
        return Rule::FieldAlignment;
    if (rule.allowed || rule.codes) {
        if (zerosLeaveOut && AllZeros(value))
            return std::nullopt;
        if (rule.allowed && !rule.allowed->Accepts(value, encoding))
            return Rule::FieldValue;
        if (rule.codes && !rule.codes->Contains(value))
            return Rule::FieldCode;
    }
    return std::nullopt;
}

// The rule a field's whole value breaks, if any. A value is seldom blank: its
// first byte tells most apart.
std::optional<Rule> Fault(const FieldRule& rule, std::string_view value, encoding::Encoding encoding) {
    const bool blank = value.empty() || (value.front() == ' ' && AllBlank(value));
    if (rule.filler)
        return blank ? std::nullopt : std::optional<Rule>(Rule::FieldFiller);
    if (blank) {
        if (rule.mandatory)
            return Rule::FieldMandatory;
        return rule.numeric ? std::optional<Rule>(Rule::FieldNumeric) : std::nullopt;  // zero-filled, never blank
    }
    return FilledFault(rule, value, encoding);
}

// A citizen service number field whose condition gives an insured without one a
// dummy of nines.
bool DummyOfNines(const Veld& veld) noexcept {
    return IsBsnField(veld.Naam) && veld.Conditie.find("negens") != std::string_view::npos;
}

// What there is to check of a field; `nines`: its definition gives an insured
// without a citizen service number a dummy of nines.
FieldRule RuleOf(const Veld& veld, bool nines) {
    FieldRule rule;
    rule.veld = &veld;
    rule.start = veld.Start;
    rule.length = veld.Lengte;
    rule.mandatory = veld.Verplicht == "M";
    rule.filler = veld.Verplicht == "S";
    rule.bsn = !rule.filler && IsBsnField(veld.Naam);
    rule.bsnNines = rule.bsn && nines;
    rule.format = rule.filler ? Format::None : FormatOf(veld);
    if (!rule.filler) {
        rule.numeric = veld.Type == "N" && rule.format != Format::None;
        rule.alignLeft = veld.Type == "AN";
        rule.zerosUnfilled = rule.format == Format::Digits && ZerosAreUnfilled(veld);
        if (!veld.Waarden.empty())
            rule.allowed = AllowedValues::Compile(veld.Waarden);
        if (!veld.Codelijst.empty())
            rule.codes = codelists::Find(veld.Codelijst);
    }
    return rule;
}

// What a position of a line may hold, as the fast path compares it.
enum class Held : std::uint8_t { Any, Digit, Blank, NotBlank, Contradiction };

Held Both(Held a, Held b) noexcept {
    if (a == b || b == Held::Any)
        return a;
    if (a == Held::Any)
        return b;
    if ((a == Held::Digit && b == Held::NotBlank) || (a == Held::NotBlank && b == Held::Digit))
        return Held::Digit;
    return Held::Contradiction;
}

// What every value of a field without a finding holds: `held` at each position
// (or at its first only). Where `settles`, the converse holds too: such a value
// has no finding.
struct Asked {
    Held held = Held::Any;
    bool firstOnly = false;
    bool settles = false;
};

// A field whose form is all there is to check: no eleven-test, expression or code list.
bool Plain(const FieldRule& rule) noexcept { return !rule.bsn && !rule.allowed && !rule.codes; }

Asked AskedOf(const FieldRule& rule) noexcept {
    if (rule.filler)
        return {Held::Blank, false, true};
    const bool plain = Plain(rule);
    if (rule.format == Format::None) {
        // Blank is the mandatory rule's finding, a blank first byte the alignment's;
        // a filled first byte is all a plain mandatory text asks.
        if (rule.bsn || !rule.mandatory || !(rule.alignLeft || plain))
            return {};
        return {Held::NotBlank, true, plain};
    }
    // A number, date or time is digits, or zeros where left out; blank only where optional and not numeric.
    if (rule.format == Format::Pattern || !(rule.mandatory || rule.numeric))
        return {};
    return {Held::Digit, false, rule.format == Format::Digits && plain && !rule.zerosUnfilled};
}

// A field the ranges do not settle: a quick test where one settles it, else
// checked field by field.
void Leave(RecordRules& record, const FieldRule& rule, const Asked& asked) {
    const auto quick = [&](Quick test, std::uint32_t bytes = 0) {
        record.quick[static_cast<std::size_t>(test)].push_back({rule.start, rule.length, bytes});
    };
    const bool plain = Plain(rule);
    const bool digits = asked.held == Held::Digit && !asked.firstOnly;
    if (rule.length == 1) {
        // Every value a byte can be, looked up once. Read only where a byte is a
        // character (the line is ASCII in UTF-8), where both encodings agree.
        std::bitset<256> fine;
        for (int byte = 0; byte < 256; ++byte) {
            const char c = static_cast<char>(byte);
            fine[static_cast<std::size_t>(byte)] =
                !Fault(rule, std::string_view(&c, 1), encoding::Encoding::Windows1252);
        }
        quick(Quick::Byte, static_cast<std::uint32_t>(record.byteValues.size()));
        record.byteValues.push_back(fine);
    } else if (rule.format == Format::None && plain && !rule.mandatory && rule.alignLeft) {
        quick(Quick::BlankOrAligned);
    } else if (digits && rule.format == Format::Digits && plain && rule.zerosUnfilled) {
        quick(Quick::NotZeros);
    } else if (digits && rule.format == Format::Digits && rule.bsn && !rule.allowed && !rule.codes) {
        quick(rule.zerosUnfilled ? Quick::BsnNotZeros : Quick::Bsn);
    } else if (digits && rule.format == Format::Date && plain && rule.length == 8) {
        quick(rule.mandatory ? Quick::Date : Quick::DateOrZeros);
    } else {
        record.unsettled.push_back(rule);
    }
}

// The eleven-test of digits: PassesElevenTest without looking for other bytes.
bool PassesElevenTestOfDigits(std::string_view number) noexcept {
    if (number.size() != 9)
        return PassesElevenTest(number);
    const auto d = [&](std::size_t i) { return static_cast<int>(number[i]) - '0'; };
    const int sum = 9 * d(0) + 8 * d(1) + 7 * d(2) + 6 * d(3) + 5 * d(4) + 4 * d(5) + 3 * d(6) + 2 * d(7) - d(8);
    return sum % 11 == 0;
}

// Whether each quick test of the record passes on the line's bytes, whose
// digits the ranges have seen to.
bool QuickPasses(const RecordRules& record, const char* line) noexcept {
    const auto of = [&](Quick test) -> const std::vector<QuickField>& {
        return record.quick[static_cast<std::size_t>(test)];
    };
    const auto value = [&](const QuickField& field) {
        return std::string_view(line + field.start, static_cast<std::size_t>(field.length));
    };
    bool pass = true;
    for (const QuickField& field : of(Quick::BlankOrAligned))
        pass &= line[field.start] != ' ' || AllBlank(value(field));
    for (const QuickField& field : of(Quick::Byte))
        pass &= record.byteValues[field.bytes][static_cast<unsigned char>(line[field.start])];
    for (const QuickField& field : of(Quick::NotZeros))
        pass &= !AllZeros(value(field));
    for (const QuickField& field : of(Quick::Date))
        pass &= IsDateOfDigits(line + field.start);
    for (const QuickField& field : of(Quick::DateOrZeros))
        pass &= IsDateOfDigits(line + field.start) || AllZeros(value(field));
    for (const QuickField& field : of(Quick::Bsn))
        pass &= PassesElevenTestOfDigits(value(field));
    for (const QuickField& field : of(Quick::BsnNotZeros))
        pass &= PassesElevenTestOfDigits(value(field)) && !AllZeros(value(field));
    return pass;
}

// The fast path's ranges of a record and the fields they leave to be checked one by one.
void Settle(RecordRules& record) {
    const auto end = static_cast<std::size_t>(record.fieldsEnd);
    std::vector<Held> held((end + 31) / 32 * 32, Held::Any);
    bool contradiction = false;
    for (const FieldRule& rule : record.fields) {
        const Asked asked = AskedOf(rule);
        if (!asked.settles)
            Leave(record, rule, asked);
        const auto from = static_cast<std::size_t>(rule.start);
        const std::size_t to = asked.firstOnly ? from + 1 : from + static_cast<std::size_t>(rule.length);
        for (std::size_t at = from; at < to && asked.held != Held::Any; ++at) {
            held[at] = Both(held[at], asked.held);
            contradiction |= held[at] == Held::Contradiction;
        }
    }
    if (contradiction) {
        record.quick = {};
        record.byteValues.clear();
        record.unsettled.clear();
        return;
    }
    record.base.reserve(held.size());
    record.limit.reserve(held.size());
    for (const Held h : held) {
        switch (h) {
        case Held::Digit:
            record.base.push_back('0');
            record.limit.push_back(9);
            break;
        case Held::Blank:
            record.base.push_back(' ');
            record.limit.push_back(0);
            break;
        // Neither of the last two takes a line end (0x0A-0x0D): a line in its
        // ranges holds none before its end (WholeRecordAt). A control byte there
        // only sends the line the slow way.
        case Held::NotBlank:  // 0x21-0xFF
            record.base.push_back(0x21);
            record.limit.push_back(0xDE);
            break;
        default:  // anything but 0x0A-0x0D: from 0x0E round to 0x09
            record.base.push_back(0x0E);
            record.limit.push_back(0xFB);
        }
    }
}

// Whether each of the record's first fieldsEnd bytes at `line` lies in its position's range.
bool InRanges(const RecordRules& record, const char* line) noexcept {
    const auto end = static_cast<std::size_t>(record.fieldsEnd);
    const std::size_t whole = end / 16 * 16;
    const std::uint8_t* base = record.base.data();
    const std::uint8_t* limit = record.limit.data();
#if defined(__SSE2__)
    __m128i all = _mm_set1_epi8(-1);
    const auto block = [&](const char* bytes, std::size_t at) {
        const __m128i offset = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)),
                                            _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at)));
        const __m128i ceiling = _mm_loadu_si128(reinterpret_cast<const __m128i*>(limit + at));
        all = _mm_and_si128(all, _mm_cmpeq_epi8(_mm_min_epu8(offset, ceiling), offset));
    };
    for (std::size_t at = 0; at < whole; at += 16)
        block(line + at, at);
    if (whole < end) {
        if (end >= 16) {
            block(line + end - 16, end - 16);  // the last sixteen, overlapping the block before
        } else {
            std::array<char, 16> tail{};
            std::memcpy(tail.data(), line, end);
            block(tail.data(), 0);
        }
    }
    return _mm_movemask_epi8(all) == 0xFFFF;
#else
    bool in = true;
    for (std::size_t at = 0; at < end; ++at)
        in &= static_cast<std::uint8_t>(static_cast<std::uint8_t>(line[at]) - base[at]) <= limit[at];
    return in;
#endif
}

#if defined(KORVEX_CHECKS_AVX2)
// The same, 32 bytes a step; the ranges are padded to whole blocks of 32.
[[gnu::target("avx2")]] bool InRangesAvx2(const RecordRules& record, const char* line) noexcept {
    const auto end = static_cast<std::size_t>(record.fieldsEnd);
    if (end < 32)
        return InRanges(record, line);
    const std::uint8_t* base = record.base.data();
    const std::uint8_t* limit = record.limit.data();
    __m256i all = _mm256_set1_epi8(-1);
    // Whole blocks, the last one overlapping the block before (a lambda would not take the target).
    for (std::size_t at = 0; at < end; at += 32) {
        const std::size_t from = std::min(at, end - 32);
        const __m256i offset = _mm256_sub_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + from)),
                                               _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + from)));
        const __m256i ceiling = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(limit + from));
        all = _mm256_and_si256(all, _mm256_cmpeq_epi8(_mm256_min_epu8(offset, ceiling), offset));
    }
    return _mm256_movemask_epi8(all) == -1;
}
#endif

// The only field of a record whose layout is not published is its kind.
bool OnlyKindKnown(const Regel& regel) noexcept {
    return regel.Velden.size() <= 1 && (regel.Velden.empty() || regel.Velden.front().Eind <= 2);
}

Role RoleOf(std::string_view kenmerk) noexcept {
    if (kenmerk == HeaderKind)
        return Role::Header;
    if (kenmerk == TrailerKind)
        return Role::Trailer;
    if (kenmerk == CommentKind)
        return Role::Comment;
    return Role::Detail;
}

}  // namespace

Format FormatOf(const Veld& veld) noexcept {
    const std::string_view pattern = veld.Patroon;
    if (!pattern.empty() && pattern.find_first_not_of('N') == std::string_view::npos)
        return Format::Digits;
    // Date and time patterns, and literal ones, only where they are as wide as the
    // field: a pattern of another width says nothing certain about the value.
    if (!pattern.empty() && static_cast<std::int64_t>(pattern.size()) == veld.Lengte) {
        constexpr struct {
            std::string_view pattern;
            Format format;
        } named[] = {
            {"EEJJMMDD", Format::Date},  {"EEJJ", Format::Year},        {"MM", Format::Month},
            {"KK", Format::Quarter},     {"UUMM", Format::TimeHm},      {"HHMMSS", Format::TimeHms},
            {"EEJJMMDDUUMMSS", Format::DateTime},
        };
        for (const auto& entry : named)
            if (entry.pattern == pattern)
                return entry.format;
        if (IsLiteralPattern(pattern))
            return Format::Pattern;
    }
    if (veld.Type == "N")
        return Format::Digits;
    return Format::None;
}

std::optional<Rule> FieldFault(const Veld& veld, std::string_view value, encoding::Encoding encoding) {
    return Fault(RuleOf(veld, DummyOfNines(veld)), value, encoding);
}

bool PassesElevenTest(std::string_view number) noexcept {
    if (number.size() < 2)
        return false;
    // One pass: it runs on nearly every detail line.
    long sum = 0;
    bool other = false;
    long weight = static_cast<long>(number.size());
    for (std::size_t i = 0; i + 1 < number.size(); ++i, --weight) {
        const unsigned digit = static_cast<unsigned char>(number[i]) - static_cast<unsigned>('0');
        other |= digit > 9;
        sum += weight * static_cast<long>(digit);
    }
    const unsigned last = static_cast<unsigned char>(number.back()) - static_cast<unsigned>('0');
    return !other && last <= 9 && (sum - static_cast<long>(last)) % 11 == 0;
}

LineCheck::LineCheck(const Bericht& bericht, encoding::Encoding encoding)
    : bericht(bericht), encoding(encoding), avx2(HasAvx2()) {
    records.reserve(bericht.Regels.size());
    // An insured without a citizen service number gets a dummy of nines where the
    // definition says so, and the records below repeat it.
    bool nines = false;
    for (const Regel& regel : bericht.Regels)
        for (const Veld& veld : regel.Velden)
            nines = nines || DummyOfNines(veld);
    for (std::size_t index = 0; index < bericht.Regels.size(); ++index) {
        const Regel& regel = bericht.Regels[index];
        RecordRules record;
        record.regel = &regel;
        record.role = RoleOf(regel.Kenmerk);
        if (!OnlyKindKnown(regel)) {
            std::int64_t length = 0;
            for (const Veld& veld : regel.Velden)
                length = std::max<std::int64_t>(length, veld.Eind);
            record.length = length;
            longest = std::max(longest, static_cast<std::size_t>(length));
        }
        for (const Veld& veld : regel.Velden) {
            if (veld.Start < 0 || veld.Lengte <= 0)
                continue;
            if (IsDetailIdField(veld.Naam) && record.detailId == nullptr)
                record.detailId = &veld;
            // The kind itself was matched to find the record.
            if (veld.Start == 0 && veld.Lengte == 2)
                continue;
            const FieldRule rule = RuleOf(veld, nines);
            if ((!veld.Waarden.empty() && !rule.filler && rule.allowed == nullptr) ||
                (!veld.Codelijst.empty() && !rule.filler && rule.codes == nullptr))
                record.valuesUnchecked.push_back(&veld);
            if (rule.mandatory || rule.filler || rule.bsn || rule.format != Format::None || rule.alignLeft ||
                rule.allowed || rule.codes)
                record.fields.push_back(rule);
        }
        std::sort(record.fields.begin(), record.fields.end(),
                  [](const FieldRule& a, const FieldRule& b) { return a.start < b.start; });
        for (const FieldRule& rule : record.fields)
            record.fieldsEnd = std::max<std::int64_t>(record.fieldsEnd, rule.start + rule.length);
        Settle(record);
        const std::string_view kenmerk = regel.Kenmerk;
        if (kenmerk.size() == 2 && IsDigit(kenmerk[0]) && IsDigit(kenmerk[1])) {
            auto& slot = byDigits[static_cast<std::size_t>((kenmerk[0] - '0') * 10 + (kenmerk[1] - '0'))];
            if (slot == 0)
                slot = static_cast<std::int16_t>(index + 1);
        }
        records.push_back(std::move(record));
    }
}

std::optional<std::size_t> LineCheck::Find(std::string_view line) const noexcept {
    if (line.size() < 2)
        return std::nullopt;
    if (IsDigit(line[0]) && IsDigit(line[1])) {
        const int slot = byDigits[static_cast<std::size_t>((line[0] - '0') * 10 + (line[1] - '0'))];
        if (slot == 0)
            return std::nullopt;
        return static_cast<std::size_t>(slot - 1);
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].regel->Kenmerk == line.substr(0, 2))
            return i;
    return std::nullopt;
}

std::optional<std::size_t> LineCheck::Check(std::string_view line, std::int64_t lineNumber, FindingSink& sink) const {
    if (encoding == encoding::Encoding::Windows1252 || encoding::IsAscii(line))
        return Check(line, static_cast<std::int64_t>(line.size()), lineNumber, sink);
    encoding::Utf8Reader reader;  // one pass for the count and the first invalid byte
    reader.Feed(line);
    reader.Finish();
    return Check(line, reader.Characters(), lineNumber, sink, reader.FirstInvalid().value_or(NoInvalid));
}

bool LineCheck::InRanges(const RecordRules& record, const char* line) const noexcept {
#if defined(KORVEX_CHECKS_AVX2)
    if (avx2)
        return InRangesAvx2(record, line);
#endif
    return checks::InRanges(record, line);
}

std::size_t LineCheck::WholeRecordAt(const char* line, std::size_t available) const noexcept {
    if (available < 2)
        return 0;
    const std::optional<std::size_t> index = Find({line, 2});
    if (!index)
        return 0;
    const RecordRules& record = records[*index];
    if (!record.length || record.base.empty() || *record.length != record.fieldsEnd)
        return 0;
    const auto length = static_cast<std::size_t>(record.fieldsEnd);
    if (length + 2 > available || (line[length] != '\n' && line[length] != '\r') || !InRanges(record, line))
        return 0;
    return length;
}

std::optional<std::size_t> LineCheck::Check(std::string_view start, std::int64_t length, std::int64_t lineNumber,
                                            FindingSink& sink, std::int64_t firstInvalid, bool inRanges) const {
    const std::string_view kind = start.substr(0, std::min<std::size_t>(2, start.size()));
    const auto kindEnd = static_cast<std::int64_t>(kind.size());
    const std::optional<std::size_t> index = Find(start);
    if (lineNumber == 0 && kind != HeaderKind) {
        sink.Add(FindingAt(Rule::FileHeaderMissing, lineNumber, 0, kindEnd, kind));
        if (!index)
            return index;  // a broken header is one fault, not also an unknown kind
    } else if (lineNumber > 0 && index && records[*index].role == Role::Header) {
        sink.Add(FindingAt(Rule::FileHeaderRepeated, lineNumber, 0, kindEnd, kind));
    }
    if (!index) {
        Finding finding = FindingAt(Rule::RecordKindUnknown, lineNumber, 0, kindEnd, kind);
        finding.value = Excerpt(kind);
        sink.Add(finding);
        return index;
    }

    // Where a UTF-8 line holds more than ASCII, a column is found through the
    // offsets of its characters; every other line is read as bytes.
    const bool characters = encoding == encoding::Encoding::Utf8 && !encoding::IsAscii(start);
    if (characters)
        encoding::CharacterOffsets(start, longest, columnOffsets);
    const auto byteAt = [&](std::int64_t column) -> std::size_t {
        return characters ? columnOffsets[static_cast<std::size_t>(column)] : static_cast<std::size_t>(column);
    };

    if (firstInvalid != NoInvalid) {
        Finding finding = FindingAt(Rule::RecordUtf8, lineNumber, firstInvalid, firstInvalid + 1, kind);
        if (characters && static_cast<std::size_t>(firstInvalid) + 1 < columnOffsets.size())
            finding.value = Excerpt(start.substr(byteAt(firstInvalid), 1));
        sink.Add(finding);
    }

    const RecordRules& record = records[*index];
    if (record.length && length != *record.length) {
        const bool shortLine = length < *record.length;
        Finding finding = FindingAt(shortLine ? Rule::RecordLengthShort : Rule::RecordLengthLong, lineNumber,
                                      shortLine ? 0 : *record.length, length, kind);
        finding.actual = length;
        finding.expected = *record.length;
        sink.Add(finding);
    }

    const auto available = std::min<std::int64_t>(
        length, static_cast<std::int64_t>(characters ? columnOffsets.size() - 1 : start.size()));
    const std::vector<FieldRule>* rules = &record.fields;
    if (!characters && !record.base.empty() && available >= record.fieldsEnd &&
        (inRanges || InRanges(record, start.data())) &&
        QuickPasses(record, start.data()))
        rules = &record.unsettled;
    for (const FieldRule& rule : *rules) {
        // A field the line does not reach is the length's fault, not the field's.
        if (rule.start + rule.length > available)
            break;
        const std::size_t first = byteAt(rule.start);
        const std::string_view value(start.data() + first, byteAt(rule.start + rule.length) - first);
        const std::optional<Rule> broken = Fault(rule, value, encoding);
        if (!broken)
            continue;
        // A filler shows what fills it; a blank field shows nothing.
        const std::string_view shown = rule.filler ? TrimBlanks(value) : AllBlank(value) ? std::string_view{} : value;
        Finding finding = FindingAt(*broken, lineNumber, rule.start, rule.start + rule.length, kind);
        finding.veld = rule.veld->Naam;
        finding.nummer = rule.veld->Nummer;
        finding.patroon = *broken == Rule::FieldValue  ? rule.veld->Waarden
                          : *broken == Rule::FieldCode ? rule.veld->Codelijst
                                                       : rule.veld->Patroon;
        finding.value = Excerpt(shown);
        sink.Add(finding);
    }
    return index;
}

}  // namespace korvex::checks
