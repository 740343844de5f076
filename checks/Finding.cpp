/*
 * Gives each rule its stable id and level, turns a finding into a one-line message in Dutch or
 * English, and keeps findings under a cap per rule. The tables ruleIds and levels are indexed by a
 * Rule's numeric value, so their entries must follow the order of the Rule enum. Renderer builds a
 * message into its own string through small helpers. CappedFindings::Add first drops rules above
 * the level limit, then either passes a finding on or stores it until the rule's cap is reached,
 * after which it only counts it.
 */
#include "checks/Finding.h"

#include <algorithm>
#include <cstdio>

namespace korvex::checks {

namespace {

// Position is identity here: RuleId reads an entry by the rule's value and RuleFromId turns a
// found position back into a Rule, so inserting an id anywhere but in enum order shifts every rule
// after it.
constexpr std::array<std::string_view, RuleCount> ruleIds = {
    "file.header.missing",
    "file.header.unrecognised",
    "file.header.repeated",
    "file.trailer.missing",
    "file.trailer.repeated",
    "file.after-trailer",
    "file.line-end",
    "file.count",
    "file.total",
    "record.kind.unknown",
    "record.order",
    "record.order.comment",
    "record.length.short",
    "record.length.long",
    "record.utf8",
    "field.mandatory",
    "field.filler",
    "field.numeric",
    "field.date",
    "field.year",
    "field.month",
    "field.quarter",
    "field.time",
    "field.datetime",
    "field.pattern",
    "field.bsn",
    "file.line-end.last",
    "field.alignment",
    "field.zero",
    "field.value",
    "field.code",
    "record.parent",
    "record.children.missing",
    "record.children.excess",
    "record.duplicate",
    "record.sequence",
    "record.key",
};

// Structure is order, occurrences and length; format is type, pattern, mandatory
// and the trailer's counters; a value is checked against what the field allows;
// relations tie one record to another.
constexpr Level levels[] = {
    Level::N1,  // file.header.missing
    Level::N1,  // file.header.unrecognised
    Level::N1,  // file.header.repeated
    Level::N1,  // file.trailer.missing
    Level::N1,  // file.trailer.repeated
    Level::N1,  // file.after-trailer
    Level::N1,  // file.line-end
    Level::N3,  // file.count
    Level::N5,  // file.total
    Level::N2,  // record.kind.unknown
    Level::N2,  // record.order
    Level::N2,  // record.order.comment
    Level::N2,  // record.length.short
    Level::N2,  // record.length.long
    Level::N3,  // record.utf8
    Level::N3,  // field.mandatory
    Level::N3,  // field.filler
    Level::N3,  // field.numeric
    Level::N3,  // field.date
    Level::N3,  // field.year
    Level::N3,  // field.month
    Level::N3,  // field.quarter
    Level::N3,  // field.time
    Level::N3,  // field.datetime
    Level::N3,  // field.pattern
    Level::N4,  // field.bsn
    Level::N1,  // file.line-end.last
    Level::N3,  // field.alignment
    Level::N3,  // field.zero
    Level::N4,  // field.value
    Level::N4,  // field.code
    Level::N2,  // record.parent
    Level::N2,  // record.children.missing
    Level::N2,  // record.children.excess
    Level::N2,  // record.duplicate
    Level::N2,  // record.sequence
    Level::N5,  // record.key
};

// Document bytes go into a message as printable ASCII only: the message is
// UTF-8 for the editor and the terminal, the document may be anything.
void AppendShown(std::string& out, std::string_view bytes, bool truncated) {
    // Blank edges are made visible by quoting, so " AB" shows as ' AB'; an empty view gets no
    // quotes and shows nothing.
    const bool quoted = !bytes.empty() && (bytes.front() == ' ' || bytes.back() == ' ');
    if (quoted)
        out += '\'';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Only 0x20 to 0x7E pass as they are; tabs, control bytes and every byte of 0x80 or above,
        // including each byte of a UTF-8 sequence, are escaped one by one.
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            // Five chars fit a backslash, x, two hex digits and the terminator; an unsigned char
            // never needs more than two digits, so 0xE9 becomes \xE9.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    // The ellipsis goes inside the quotes, so a truncated " AB" excerpt reads ' AB...'.
    if (truncated)
        out += "...";
    if (quoted)
        out += '\'';
}

// Takes the number because a Finding carries line ends in its integer actual and expected fields;
// None and any value outside the enum both show as "-".
std::string_view LineEndName(std::int64_t lineEnd) noexcept {
    switch (static_cast<LineEnd>(lineEnd)) {
    case LineEnd::Lf: return "LF";
    case LineEnd::CrLf: return "CR LF";
    case LineEnd::Cr: return "CR";
    case LineEnd::None: break;
    }
    return "-";
}

// A signed sum as the trailer writes it: the amount, then D (debit) or C (credit).
std::string SignedAmount(std::int64_t amount) {
    // Negating through unsigned long long keeps the most negative int64 representable; -150 gives
    // "150 C", while 0 and positives get D, so 0 shows as "0 D".
    if (amount < 0)
        return std::to_string(-static_cast<unsigned long long>(amount)) + " C";
    return std::to_string(amount) + " D";
}

// The two languages side by side, so that they cannot drift apart.
struct Text {
    std::string_view nl;
    std::string_view en;
};

// One renderer per message: out accumulates text, and each helper appends to it and returns it, so
// a case may end by returning a helper's result.
class Renderer {
public:
    Renderer(const Finding& finding, Language language) : f(finding), dutch(language == Language::Dutch) {}

    std::string Render() {
        switch (f.rule) {
        case Rule::FileHeaderMissing:
            return Say({"Eerste regel is geen voorlooprecord (01)", "first line is not a header record (01)"});
        case Rule::FileHeaderUnrecognised:
            return WithValue({"Voorlooprecord niet herkend", "header not recognised"});
        case Rule::FileHeaderRepeated:
            return Say({"Nog een voorlooprecord", "another header record"});
        case Rule::FileTrailerMissing:
            return Say({"Sluitrecord ontbreekt", "trailer record missing"});
        case Rule::FileTrailerRepeated:
            return Say({"Nog een sluitrecord", "another trailer record"});
        case Rule::FileAfterTrailer:
            // The count leads the message and decides the wording: 1 gives "1 line after the
            // trailer record", 3 gives "3 lines after the trailer record".
            out = std::to_string(f.actual);
            return Add(f.actual == 1 ? Text{" regel na het sluitrecord", " line after the trailer record"}
                                     : Text{" regels na het sluitrecord", " lines after the trailer record"});
        case Rule::FileLineEnd:
            // A lone CR gets its own text; otherwise actual is this line's end and expected the
            // one seen earlier, as in "line end LF, earlier CR LF".
            if (static_cast<LineEnd>(f.actual) == LineEnd::Cr)
                return Say({"Regeleinde alleen CR", "line end CR alone"});
            Add({"Regeleinde ", "line end "});
            out += LineEndName(f.actual);
            Add({", eerder ", ", earlier "});
            out += LineEndName(f.expected);
            return out;
        case Rule::FileCount:
            WithValue({"Aantal onjuist", "count wrong"});
            Add({", geteld ", ", counted "});
            out += std::to_string(f.actual);
            return out;
        case Rule::FileTotal:
            WithValue({"Totaal onjuist", "total wrong"});
            Add({", som detailrecords ", ", sum of detail records "});
            // actual holds the sum over the detail records, written signed the way the trailer
            // writes it, after the trailer's own value.
            out += SignedAmount(f.actual);
            return out;
        case Rule::RecordKindUnknown:
            // A line with no kind bytes at all is reported as empty rather than as an unknown kind
            // with a blank value.
            if (f.value.View().empty())
                return Say({"Lege regel", "empty line"});
            return WithValue({"Recordsoort onbekend", "unknown record kind"});
        case Rule::RecordOrder:
            Add({"Volgorde: ", "out of order: "});
            AppendShown(out, f.kind.View(), false);
            Add({" na ", " after "});
            AppendShown(out, f.value.View(), false);
            return out;
        case Rule::RecordOrderComment:
            // An empty value means no detail record came before the comment; otherwise the value
            // names the detail record the comment does not fit.
            if (f.value.View().empty())
                return Say({"Commentaar zonder detailrecord ervoor", "comment without a detail record before it"});
            Add({"Commentaar hoort niet bij detailrecord ", "comment does not belong to detail record "});
            AppendShown(out, f.value.View(), f.value.Truncated());
            return out;
        case Rule::RecordLengthShort:
            return Length({"Regel te kort: ", "line too short: "});
        case Rule::RecordLengthLong:
            return Length({"Regel te lang: ", "line too long: "});
        case Rule::RecordUtf8:
            return WithValue({"Geen geldige UTF-8", "not valid UTF-8"});
        case Rule::FieldMandatory:
            return Say({"Verplicht veld leeg", "mandatory field blank"});
        case Rule::FieldFiller:
            return WithValue({"Reserve niet leeg", "filler not blank"});
        case Rule::FieldNumeric:
            return WithValue({"Niet numeriek", "not numeric"});
        case Rule::FieldDate:
            return WithValue({"Datum ongeldig", "invalid date"});
        case Rule::FieldYear:
            return WithValue({"Jaar ongeldig", "invalid year"});
        case Rule::FieldMonth:
            return WithValue({"Maand ongeldig", "invalid month"});
        case Rule::FieldQuarter:
            return WithValue({"Kwartaal ongeldig", "invalid quarter"});
        case Rule::FieldTime:
            return WithValue({"Tijd ongeldig", "invalid time"});
        case Rule::FieldDateTime:
            return WithValue({"Datum en tijd ongeldig", "invalid date and time"});
        case Rule::FieldPattern:
            return Against({"Voldoet niet aan ", "does not match "}, ": ");
        case Rule::FieldBsn:
            return WithValue({"Burgerservicenummer ongeldig (elfproef)",
                              "citizen service number fails the eleven-test"});
        case Rule::FileLastLineEnd:
            return Say({"Laatste regel zonder regeleinde", "last line without a line end"});
        case Rule::FieldAlignment:
            return WithValue({"Begint met een spatie (links uitlijnen)", "starts with a blank (align left)"});
        case Rule::FieldZero:
            return WithValue({"Alleen nullen: niet gevuld", "zeros only: not filled"});
        case Rule::FieldValue:
            return Against({"Waarde niet toegestaan (", "value not allowed ("}, "): ");
        case Rule::FieldCode:
            return Against({"Code niet in ", "code not in "}, ": ");
        case Rule::RecordParent:
            Add({"Record hoort onder ", "record belongs under "});
            AppendShown(out, f.value.View(), false);
            return Add({", dat ervoor ontbreekt", ", which is missing before it"});
        case Rule::RecordChildMissing:
            Add({"Te weinig ", "too few "});
            AppendShown(out, f.value.View(), false);
            Add({"-records eronder: ", " records under it: "});
            out += std::to_string(f.actual);
            Add({" van minstens ", " of at least "});
            out += std::to_string(f.expected);
            return out;
        case Rule::RecordChildExcess:
            Add({"Te veel ", "too many "});
            AppendShown(out, f.kind.View(), false);
            Add({"-records onder ", " records under "});
            AppendShown(out, f.value.View(), false);
            Add({": meer dan ", ": more than "});
            out += std::to_string(f.expected);
            return out;
        case Rule::RecordDuplicate:
            return Say({"Zelfde record als het vorige", "same record as the one before"});
        case Rule::RecordSequence:
            WithValue({"Volgnummer niet opvolgend", "number not one up from the previous"});
            Add({", verwacht ", ", expected "});
            out += std::to_string(f.expected);
            return out;
        case Rule::RecordKey:
            WithValue({"Sleutel wijkt af", "key differs"});
            Add({" van record ", " from record "});
            AppendShown(out, f.patroon, false);
            Add({" op regel ", " at line "});
            out += std::to_string(f.expected);
            return out;
        // Count is the enum's size, not a rule; like any other value the switch does not handle,
        // it falls through to the generic text.
        case Rule::Count:
            break;
        }
        return Say({"Onbekende bevinding", "unknown finding"});
    }

private:
    // Returns a reference so that chained calls keep appending; Say returns a copy because its
    // caller returns the finished message.
    std::string& Add(Text text) {
        out += dutch ? text.nl : text.en;
        return out;
    }
    std::string Say(Text text) { return Add(text); }
    std::string& WithValue(Text text) {
        Add(text);
        // The ": value" part is left out when the finding carries no value, so the message does
        // not end in a dangling colon.
        if (!f.value.View().empty()) {
            out += ": ";
            AppendShown(out, f.value.View(), f.value.Truncated());
        }
        return out;
    }
    // What the field asks (its pattern, expression or code list), then its value.
    std::string& Against(Text text, std::string_view between) {
        Add(text);
        AppendShown(out, f.patroon, false);
        out += between;
        AppendShown(out, f.value.View(), f.value.Truncated());
        return out;
    }
    // actual comes before expected, as in "line too short: 118 of 120 positions".
    std::string Length(Text text) {
        Add(text);
        out += std::to_string(f.actual);
        Add({" van ", " of "});
        out += std::to_string(f.expected);
        return Add({" posities", " positions"});
    }

    const Finding& f;
    bool dutch;
    std::string out;
};

}  // namespace

std::string_view RuleId(Rule rule) noexcept {
    const auto index = static_cast<std::size_t>(rule);
    // A value outside the table gives an empty id rather than reading past the array.
    return index < RuleCount ? ruleIds[index] : std::string_view{};
}

std::optional<Rule> RuleFromId(std::string_view id) noexcept {
    // A linear scan over a few dozen entries; an unknown id gives nullopt, and only an exact,
    // case-sensitive match counts.
    const auto found = std::find(ruleIds.begin(), ruleIds.end(), id);
    if (found == ruleIds.end())
        return std::nullopt;
    return static_cast<Rule>(found - ruleIds.begin());
}

// ruleIds is sized by its type, but levels takes its size from its initialiser, so this assertion
// is what ties its length to RuleCount.
static_assert(std::size(levels) == RuleCount, "every rule has its level");

Level LevelOf(Rule rule) noexcept {
    const auto index = static_cast<std::size_t>(rule);
    // Out-of-range values map to N1, the lowest level.
    return index < RuleCount ? levels[index] : Level::N1;
}

std::string_view LevelName(Level level) noexcept {
    constexpr std::array<std::string_view, 5> names = {"N1", "N2", "N3", "N4", "N5"};
    // Levels count from 1, as LevelFromName shows, so N1 is at index 0; a level of 0 wraps to the
    // largest size_t, fails the bound and gives an empty name.
    const auto index = static_cast<std::size_t>(level) - 1;
    return index < names.size() ? names[index] : std::string_view{};
}

std::optional<Level> LevelFromName(std::string_view name) noexcept {
    // Accepts exactly two characters, N or n followed by 1 to 5: "n4" gives N4, while "N6" and
    // "N10" give nullopt.
    if (name.size() == 2 && (name[0] == 'N' || name[0] == 'n') && name[1] >= '1' && name[1] <= '5')
        return static_cast<Level>(name[1] - '0');
    return std::nullopt;
}

Excerpt::Excerpt(std::string_view text) noexcept
    : size(static_cast<std::uint8_t>(std::min(text.size(), Capacity))), truncated(text.size() > Capacity) {
    std::copy_n(text.data(), size, bytes.data());
}

Finding FindingAt(Rule rule, std::int64_t line, std::int64_t columnStart, std::int64_t columnEnd,
                  std::string_view kind) noexcept {
    // Only the rule, position and kind are filled in; value, actual, expected and patroon keep
    // their defaults for the caller to set.
    Finding finding;
    finding.rule = rule;
    finding.line = line;
    finding.columnStart = columnStart;
    finding.columnEnd = columnEnd;
    finding.kind = Excerpt(kind);
    return finding;
}

std::string Message(const Finding& finding, Language language) {
    // A fresh renderer per call, since its out string only grows.
    return Renderer(finding, language).Render();
}

void CappedFindings::Add(const Finding& finding) {
    const auto index = static_cast<std::size_t>(finding.rule);
    // Rules above maxLevel and out-of-range rules are dropped without being counted as omitted, so
    // a report's omitted totals cover enabled rules only.
    if (index >= RuleCount || LevelOf(finding.rule) > maxLevel)
        return;
    // With maxPerRule 100, the first 100 findings of a rule are kept or passed on and the 101st
    // only raises omitted for that rule; a cap of 0 counts everything as omitted.
    if (static_cast<std::size_t>(kept[index]) < maxPerRule) {
        // With a sink set, kept findings go there and the findings vector stays empty, though kept
        // still counts them against the cap.
        if (passOn != nullptr)
            passOn->Add(finding);
        else
            findings.push_back(finding);
        ++kept[index];
    } else {
        ++omitted[index];
    }
}

void CappedFindings::Clear() noexcept {
    // Resetting kept as well as the stored findings makes the cap start afresh for every rule.
    findings.clear();
    kept.fill(0);
    omitted.fill(0);
}

std::int64_t CappedFindings::Omitted(Rule rule) const noexcept {
    const auto index = static_cast<std::size_t>(rule);
    // An out-of-range rule reports zero omitted instead of indexing past the array.
    return index < RuleCount ? omitted[index] : 0;
}

}  // namespace korvex::checks
