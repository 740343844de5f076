/*
 * Turns one layout file's text into a LayoutBericht or into a list of faults, never both.
 * ReadLayout rejects an oversized text, hands the text to the bericht's Keep and runs a Reader
 * over the view Keep returns, so every string_view the reader takes points into text the bericht
 * holds. The Reader splits the text into lines and checks each line's bytes. It then sends the
 * line by its first character or keyword: head keywords before any record, `record` lines opening
 * a RecordBuild, `bron`/`ouder`/`voorkomen` before a record's fields, digit-led field lines, and
 * text lines after a field. A record is closed, and its multi-line texts joined, when the next one
 * opens or at the end; Finish then checks file-wide rules and parent links. Faults are sorted by
 * line, and only a fault-free file yields Regels, ordered by record kind.
 */
#include "LayoutReader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace korvex {

namespace {

using K = LayoutFaultKind;

// Only space and tab count as blanks here: a carriage return is stripped by Run, and any other
// control character is already a fault from CheckBytes.
constexpr bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }
constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool IsCapital(char c) noexcept { return c >= 'A' && c <= 'Z'; }

// Strips blanks from both ends; an all-blank text comes back empty, and that is how IsBlankName
// and the comment test in Line find nothing to read.
std::string_view Trim(std::string_view text) noexcept {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A word as a fault quotes it: at most 40 bytes, cut on a character boundary (the
// line has been checked to be UTF-8 before any word is taken from it).
std::string Excerpt(std::string_view word) {
    // Backs off from byte 40 while that byte is a UTF-8 continuation byte (10xxxxxx), so the cut
    // falls before the lead byte. word[40] exists because the size is above 40 here.
    constexpr std::size_t most = 40;
    if (word.size() <= most)
        return std::string(word);
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80)
        --end;
    return std::string(word.substr(0, end)) + "...";
}

// Where CheckBytes stops and why: code carries the control character's value for ControlCharacter
// and stays 0 otherwise.
struct ByteFault {
    LayoutFaultKind kind;
    std::int64_t column;  // from 1
    std::int64_t code = 0;
};

// The first thing wrong with a line's bytes: a NUL, a control character other than a
// tab, or a sequence that is not UTF-8 (overlong forms and surrogates included).
std::optional<ByteFault> CheckBytes(std::string_view line) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t n = line.size();
    // True when byte i exists and lies in [lo, hi]; the narrowed bounds below reject overlong
    // forms, surrogates and code points above U+10FFFF.
    const auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < n && p[i] >= lo && p[i] <= hi;
    };
    std::size_t i = 0;
    while (i < n) {
        // Eight bytes at a time while they are plain printable ASCII, as nearly all are.
        if (i + 8 <= n) {
            constexpr std::uint64_t ones = 0x0101010101010101u;
            constexpr std::uint64_t high = 0x8080808080808080u;
            std::uint64_t w;
            std::memcpy(&w, p + i, sizeof w);
            // Bytes equal to 0x7F become zero in del, which the third term below detects.
            const std::uint64_t del = w ^ (ones * 0x7F);
            // Per byte, the high bit is set by a byte of 0x80 or more (w), a byte below 0x20 (the
            // borrow test on w), or a 0x7F (the zero test on del). A flag raised without cause
            // only sends one byte through the checks below, which are exact.
            const std::uint64_t special = (w | ((w - ones * 0x20) & ~w) | ((del - ones) & ~del)) & high;
            if (special == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        const auto column = static_cast<std::int64_t>(i) + 1;
        // A tab passes because it is below 0x20 but excepted; NUL gets a fault kind of its own,
        // before the control test.
        if (c < 0x80) {
            if (c == 0)
                return ByteFault{K::NulByte, column};
            if ((c < 0x20 && c != '\t') || c == 0x7F)
                return ByteFault{K::ControlCharacter, column, c};
            ++i;
            continue;
        }
        // length stays 0 for lone continuation bytes, 0xC0, 0xC1 and 0xF5 upward, and for a
        // truncated or out-of-range sequence, so all of them become InvalidUtf8 at the lead byte's
        // column.
        std::size_t length = 0;
        if (c >= 0xC2 && c <= 0xDF)
            length = cont(i + 1) ? 2 : 0;
        else if (c == 0xE0)
            length = cont(i + 1, 0xA0) && cont(i + 2) ? 3 : 0;
        else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
            length = cont(i + 1) && cont(i + 2) ? 3 : 0;
        else if (c == 0xED)
            length = cont(i + 1, 0x80, 0x9F) && cont(i + 2) ? 3 : 0;
        else if (c == 0xF0)
            length = cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3) ? 4 : 0;
        else if (c >= 0xF1 && c <= 0xF3)
            length = cont(i + 1) && cont(i + 2) && cont(i + 3) ? 4 : 0;
        else if (c == 0xF4)
            length = cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3) ? 4 : 0;
        if (length == 0)
            return ByteFault{K::InvalidUtf8, column};
        i += length;
    }
    return std::nullopt;
}

// Splits a line into words separated by blanks and tabs; Rest() is what follows the
// words taken so far, without the blanks around it.
class Words {
public:
    // Works on a view, so the line must outlive the Words; Line and the keyword handlers use it
    // only within one call.
    explicit Words(std::string_view line) noexcept : rest_(line) {}

    // Returns the next run of non-blanks and leaves rest_ starting at the blank after it; once
    // only blanks remain, rest_ is emptied and nullopt comes back on every later call.
    [[nodiscard]] std::optional<std::string_view> Next() noexcept {
        std::size_t i = 0;
        while (i < rest_.size() && IsBlank(rest_[i]))
            ++i;
        if (i == rest_.size()) {
            rest_ = {};
            return std::nullopt;
        }
        std::size_t end = i;
        while (end < rest_.size() && !IsBlank(rest_[end]))
            ++end;
        const std::string_view word = rest_.substr(i, end - i);
        rest_.remove_prefix(end);
        return word;
    }

    // What follows the words taken so far, e.g. after taking `record` from `record 12  Kop  `,
    // Rest() is "12  Kop".
    [[nodiscard]] std::string_view Rest() const noexcept { return Trim(rest_); }

private:
    std::string_view rest_;
};

// A name as the file writes it: between double quotes when it has a blank at an end.
std::string_view Unquote(std::string_view name) noexcept {
    // Only a pair of quotes around the whole name is removed; `""` becomes an empty name, which
    // IsBlankName then reports as EmptyName.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        return name.substr(1, name.size() - 2);
    return name;
}

bool IsBlankName(std::string_view name) noexcept { return Trim(name).empty(); }

// Two or three capitals, then three digits: for six characters letters is 3, so "ABC123" passes
// and "AB1234" fails at its third character.
bool IsStandaard(std::string_view word) noexcept {
    if (word.size() != 5 && word.size() != 6)
        return false;
    const std::size_t letters = word.size() - 3;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (i < letters ? !IsCapital(word[i]) : !IsDigit(word[i]))
            return false;
    return true;
}

// Only an exact count of digits passes: "07" for two, not "7" or "007".
bool AllDigits(std::string_view word, std::size_t size) noexcept {
    return word.size() == size && std::all_of(word.begin(), word.end(), IsDigit);
}

struct HeadKeyword {
    std::int32_t line = 0;  // where it stands; 0: not given
};

// The columns a `kolommen` line may add between `verplicht` and `naam`.
enum class Extra { Nummer, Sleutel, Codelijst };
constexpr std::size_t MaxExtras = 3;
constexpr std::size_t FixedColumns = 6;  // start eind lengte type patroon verplicht

// The texts that follow a field on lines of their own, by keyword.
enum class Text { Waarden, CodelijstNaam, Conditie, Toelichting };

std::optional<Text> TextKeyword(std::string_view keyword) noexcept {
    if (keyword == "waarden")
        return Text::Waarden;
    if (keyword == "codelijstnaam")
        return Text::CodelijstNaam;
    if (keyword == "conditie")
        return Text::Conditie;
    if (keyword == "toelichting")
        return Text::Toelichting;
    return std::nullopt;
}

// Toelichting is also the default arm, so every Text value maps to one of Veld's four views.
std::string_view& TextOf(Veld& veld, Text text) noexcept {
    switch (text) {
    case Text::Waarden: return veld.Waarden;
    case Text::CodelijstNaam: return veld.CodelijstNaam;
    case Text::Conditie: return veld.Conditie;
    default: return veld.Toelichting;
    }
}

// One line of a field's text: joined with the field's other lines of the same keyword
// when the record closes, so that a text of many lines costs one copy.
struct TextLine {
    std::size_t veld;
    Text text;
    std::string_view line;
};

// Everything the reader gathers for one `record` line until the next one; ReadLayout turns it into
// a Regel only when the whole file has no fault.
struct RecordBuild {
    std::string_view kenmerk;  // empty when its line gave none that is valid
    std::string_view naam;
    std::string_view bron;
    std::int32_t line = 0;
    std::int32_t bronLine = 0;
    bool header = false;         // the first record 01: its first fields are checked
    std::size_t fieldLines = 0;  // field lines seen, faulty ones included
    bool linesSkipped = false;   // a line whose bytes were wrong: positions are uncertain
    bool headerOk = true;        // the header fields seen so far lie where they must
    // One past the previous field's eind; reset to none after a faulty or skipped line, so the
    // next field's start goes unchecked and sets it anew.
    std::optional<std::int64_t> expectedStart = 1;
    std::int64_t previousEind = 0;
    std::vector<Veld> velden;
    bool lastFieldRead = false;  // the latest field line gave a field: texts go to it
    std::vector<TextLine> texts;
    // Index 7 holds the line of nummer "1207" in record 12; a second 1207 in the same record is
    // RepeatedNummer.
    std::array<std::int32_t, 100> nummerLine{};  // by the element's last two digits; 0: not seen
    // `ouder` and `voorkomen`, and the lines they stand on (0: not given).
    std::int32_t ouderLine = 0, voorkomenLine = 0;
    std::string_view ouder;
    bool ouderValid = false;
    // The defaults when a record has no `voorkomen`: from zero times to unbounded.
    std::int32_t minAantal = 0, maxAantal = Onbegrensd;
};

// Reads one file's text line by line into the public members; Run is the only entry, and the
// members hold their results after it returns.
class Reader {
public:
    Reader(std::string_view text, LayoutBericht& store) noexcept : text_(text), store_(store) {}

    void Run();

    std::vector<LayoutFault> faults;
    std::string_view standaard, versie, subversie, bron;
    std::vector<std::string_view> codes;
    std::vector<RecordBuild> records;

private:
    // Returns false once the limit is reached; later faults are then dropped and Run stops reading
    // lines.
    bool Add(LayoutFault fault);
    bool Add(K kind, std::string subject = {}, std::string word = {}, std::int64_t value = 0,
             std::int64_t expected = 0, std::int64_t extra = 0) {
        return Add(LayoutFault{kind, line_, std::move(subject), std::move(word), value, expected,
                               extra});
    }

    void Line(std::string_view line);
    void HeadValue(std::string_view keyword, Words& words, HeadKeyword& seen,
                   std::string_view& value);
    void Codes(Words& words);
    void HeadBron(std::string_view rest);
    void RecordBron(std::string_view rest);
    bool RecordKeywordPlace(std::string_view keyword, std::int32_t given);
    void Ouder(Words& words);
    void Voorkomen(Words& words);
    void Kolommen(Words& words);
    void FieldText(std::string_view keyword, Text text, std::string_view rest);
    void Record(Words& words);
    void Field(std::string_view line);
    void CloseRecord();
    void JoinTexts(RecordBuild& record);
    void CheckParents();
    void Finish();

    std::optional<std::int64_t> Number(std::string_view column, std::string_view word);
    // The record being read is always the last one opened; null before the first `record` line.
    [[nodiscard]] RecordBuild* Current() noexcept { return records.empty() ? nullptr : &records.back(); }

    // A line of the current record went unread: it may have been a field, so the
    // next one's place cannot be checked.
    void Skipped() noexcept {
        // Before any record there are no positions to lose, so nothing is marked.
        if (RecordBuild* record = Current()) {
            record->linesSkipped = true;
            record->expectedStart.reset();
        }
    }

    std::string_view text_;
    LayoutBericht& store_;  // keeps the texts joined from several lines
    std::int32_t line_ = 0;
    bool stopped_ = false;
    // The line each head keyword first stood on, for RepeatedKeyword and for Finish's check of the
    // required ones.
    HeadKeyword standaardSeen_, versieSeen_, subversieSeen_, codesSeen_, bronSeen_, kolommenSeen_;
    std::array<Extra, MaxExtras> extras_{};  // the optional columns of a field line, in order
    std::size_t extraCount_ = 0;
    // The column list as the file declares it, quoted in MissingColumns; this default holds until
    // a valid `kolommen` line replaces it.
    std::string columnNames_ = "start eind lengte type patroon verplicht naam";
    // Index 12 holds the line of `record 12`; index 1 is what Finish checks for the header record.
    std::array<std::int32_t, 100> kenmerkLine_{};  // by the kind's value; 0: not seen
    bool tooManyRecords_ = false;
};

bool Reader::Add(LayoutFault fault) {
    if (stopped_)
        return false;
    // At exactly LayoutMaxFaults, one TooManyFaults fault carrying the limit is appended, so the
    // list ends with LayoutMaxFaults + 1 entries.
    if (faults.size() == LayoutMaxFaults) {
        LayoutFault last;
        last.kind = K::TooManyFaults;
        last.value = static_cast<std::int64_t>(LayoutMaxFaults);
        faults.push_back(std::move(last));
        stopped_ = true;
        return false;
    }
    faults.push_back(std::move(fault));
    return true;
}

void Reader::Run() {
    std::string_view rest = text_;
    // These three bytes are dropped only at the very start, so they never reach CheckBytes or the
    // first line's keyword.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    while (!rest.empty() && !stopped_) {
        ++line_;
        // Lines end at LF, and a CR before it is removed below, so both LF and CRLF files count
        // lines the same; a final line without LF is still read.
        const void* lf = std::memchr(rest.data(), '\n', rest.size());
        const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - rest.data())
                                   : rest.size();
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(lf ? end + 1 : end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        Line(line);
    }
    // After the fault limit, Finish is skipped: its file-wide faults could not be added anyway.
    if (!stopped_)
        Finish();
    // Line order for a person reading them; the file-wide ones close the list.
    std::stable_sort(faults.begin(), faults.end(), [](const LayoutFault& a, const LayoutFault& b) {
        const auto key = [](const LayoutFault& f) {
            return f.kind == K::TooManyFaults ? INT32_MAX : f.line == 0 ? INT32_MAX - 1 : f.line;
        };
        return key(a) < key(b);
    });
}

void Reader::Line(std::string_view line) {
    // A line too long or with bad bytes is not parsed at all, and Skipped keeps the current record
    // from judging positions after it.
    if (line.size() > LayoutMaxLineBytes) {
        Add(K::LineTooLong, {}, {}, static_cast<std::int64_t>(line.size()),
            static_cast<std::int64_t>(LayoutMaxLineBytes));
        Skipped();
        return;
    }
    if (const auto bad = CheckBytes(line)) {
        Add(bad->kind, {}, {}, bad->column, bad->code);
        Skipped();
        return;
    }
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#')
        return;

    // A field line starts with its start column, the only line kind that begins with a digit.
    if (IsDigit(trimmed.front())) {
        Field(trimmed);
        return;
    }
    Words words(trimmed);
    // trimmed is non-empty and starts with a non-blank, so Next always yields a word here.
    const std::string_view keyword = *words.Next();
    if (keyword == "record") {
        Record(words);
        return;
    }
    if (keyword == "bron") {
        // The same keyword serves the head and a record: before the first `record` line it names
        // the file's source.
        if (records.empty())
            HeadBron(words.Rest());
        else
            RecordBron(words.Rest());
        return;
    }
    if (keyword == "ouder") {
        Ouder(words);
        return;
    }
    if (keyword == "voorkomen") {
        Voorkomen(words);
        return;
    }
    if (const auto text = TextKeyword(keyword)) {
        FieldText(keyword, *text, words.Rest());
        return;
    }
    const bool head = keyword == "standaard" || keyword == "versie" || keyword == "subversie" ||
                      keyword == "codes" || keyword == "kolommen";
    if (!head) {
        Add(K::UnknownKeyword, {}, Excerpt(keyword));
        return;
    }
    // Head keywords are only valid before the first `record` line.
    if (!records.empty()) {
        Add(K::MisplacedKeyword, std::string(keyword));
        return;
    }
    if (keyword == "standaard")
        HeadValue(keyword, words, standaardSeen_, standaard);
    else if (keyword == "versie")
        HeadValue(keyword, words, versieSeen_, versie);
    else if (keyword == "subversie")
        HeadValue(keyword, words, subversieSeen_, subversie);
    else if (keyword == "kolommen")
        Kolommen(words);
    else
        Codes(words);
}

void Reader::Kolommen(Words& words) {
    // The line is taken as seen before its words are checked, so a second `kolommen` is
    // RepeatedKeyword even when the first was faulty.
    if (kolommenSeen_.line != 0) {
        Add(K::RepeatedKeyword, "kolommen", {}, kolommenSeen_.line);
        return;
    }
    kolommenSeen_.line = line_;
    static constexpr std::string_view fixed[FixedColumns] = {"start",   "eind",    "lengte",
                                                             "type",    "patroon", "verplicht"};
    static constexpr std::pair<std::string_view, Extra> optional[] = {
        {"nummer", Extra::Nummer}, {"sleutel", Extra::Sleutel}, {"codelijst", Extra::Codelijst}};
    std::array<Extra, MaxExtras> extras{};
    std::size_t count = 0, taken = 0;
    bool named = false;
    std::string names;
    // The six fixed columns must come first in their order; then nummer, sleutel and codelijst in
    // any order, each at most once; then `naam`, which must be last. For "start eind lengte type
    // patroon verplicht sleutel nummer naam" the extras become Sleutel, Nummer.
    while (const auto word = words.Next()) {
        if (named) {  // `naam` takes the rest of a field line: nothing follows it
            Add(K::BadKolommen, {}, Excerpt(*word));
            return;
        }
        bool fits = false;
        if (taken < FixedColumns) {
            fits = *word == fixed[taken];
        } else if (*word == "naam") {
            fits = named = true;
        } else {
            // A name already chosen is not found again, so a repeated `nummer` leaves fits false
            // and ends as BadKolommen.
            for (const auto& [name, extra] : optional) {
                const auto chosen = extras.begin() + static_cast<std::ptrdiff_t>(count);
                if (*word == name && std::find(extras.begin(), chosen, extra) == chosen) {
                    extras[count++] = extra;
                    fits = true;
                }
            }
        }
        if (!fits) {
            Add(K::BadKolommen, {}, Excerpt(*word));
            return;
        }
        ++taken;
        names += names.empty() ? "" : " ";
        names += *word;
    }
    if (taken == 0) {
        Add(K::MissingValue, "kolommen");
        return;
    }
    // The words ran out before `naam`, e.g. after only the six fixed columns.
    if (!named) {
        Add(K::BadKolommen);
        return;
    }
    // Only a fully valid line replaces the layout; after any fault, field lines keep being read
    // with the default columns.
    extras_ = extras;
    extraCount_ = count;
    columnNames_ = std::move(names);
}

void Reader::HeadValue(std::string_view keyword, Words& words, HeadKeyword& seen,
                       std::string_view& value) {
    if (seen.line != 0) {
        Add(K::RepeatedKeyword, std::string(keyword), {}, seen.line);
        return;
    }
    seen.line = line_;
    const auto word = words.Next();
    if (!word) {
        Add(K::MissingValue, std::string(keyword));
        return;
    }
    if (const auto extra = words.Next()) {
        Add(K::ExtraValue, std::string(keyword), Excerpt(*extra));
        return;
    }
    // A `standaard` value is checked by IsStandaard; `versie` and `subversie` must be two digits.
    if (keyword == "standaard" ? !IsStandaard(*word) : !AllDigits(*word, 2)) {
        if (keyword == "standaard")
            Add(K::BadStandaard, {}, Excerpt(*word));
        else
            Add(K::BadVersie, std::string(keyword), Excerpt(*word));
        return;
    }
    value = *word;
}

void Reader::Codes(Words& words) {
    if (codesSeen_.line != 0) {
        Add(K::RepeatedKeyword, "codes", {}, codesSeen_.line);
        return;
    }
    codesSeen_.line = line_;
    bool any = false;
    while (const auto word = words.Next()) {
        any = true;
        // A word of two quotes stands for an empty code; each other word must be three digits. A
        // bad word is reported while the rest are still kept, and duplicates are kept as they
        // stand.
        if (*word == "\"\"")
            codes.emplace_back();
        else if (AllDigits(*word, 3))
            codes.push_back(*word);
        else
            Add(K::BadCode, {}, Excerpt(*word));
    }
    if (!any)
        Add(K::MissingValue, "codes");
}

void Reader::HeadBron(std::string_view rest) {
    if (bronSeen_.line != 0) {
        Add(K::RepeatedKeyword, "bron", {}, bronSeen_.line);
        return;
    }
    bronSeen_.line = line_;
    if (rest.empty())
        Add(K::MissingValue, "bron");
    // Kept even when empty, which matters only if the empty fault is later dropped by the fault
    // limit.
    bron = rest;
}

void Reader::RecordBron(std::string_view rest) {
    // Line calls this only when records is non-empty, so back() is valid.
    RecordBuild& record = records.back();
    if (record.bronLine != 0) {
        Add(K::RepeatedKeyword, "bron", {}, record.bronLine);
        return;
    }
    // Repetition is checked before place, so a second `bron` after fields is RepeatedKeyword, not
    // MisplacedKeyword.
    if (record.fieldLines > 0) {
        Add(K::MisplacedKeyword, "bron");
        return;
    }
    record.bronLine = line_;
    if (rest.empty())
        Add(K::MissingValue, "bron");
    record.bron = rest;
}

// `bron`, `ouder` and `voorkomen` stand once each, between a record line and its fields.
bool Reader::RecordKeywordPlace(std::string_view keyword, std::int32_t given) {
    RecordBuild* record = Current();
    if (record == nullptr || record->fieldLines > 0) {
        Add(K::MisplacedKeyword, std::string(keyword));
        return false;
    }
    if (given != 0) {
        Add(K::RepeatedKeyword, std::string(keyword), {}, given);
        return false;
    }
    return true;
}

void Reader::Ouder(Words& words) {
    // With no record, given is 0 and RecordKeywordPlace reports the misplacement before
    // records.back() is reached.
    if (!RecordKeywordPlace("ouder", Current() ? Current()->ouderLine : 0))
        return;
    RecordBuild& record = records.back();
    // Set before the value is checked: CloseRecord's HalfStructure test and ReadLayout's Structuur
    // both go by whether the keyword stood, not by whether its value was valid.
    record.ouderLine = line_;
    const auto word = words.Next();
    if (!word) {
        Add(K::MissingValue, "ouder");
        return;
    }
    if (const auto extra = words.Next()) {
        Add(K::ExtraValue, "ouder", Excerpt(*extra));
        return;
    }
    // `-` means no parent and is stored as an empty view; `*` is kept as it stands, and
    // CheckParents checks only two-digit parents.
    if (*word != "-" && *word != "*" && !AllDigits(*word, 2)) {
        Add(K::BadOuder, {}, Excerpt(*word));
        return;
    }
    record.ouder = *word == "-" ? std::string_view{} : *word;
    record.ouderValid = true;
}

void Reader::Voorkomen(Words& words) {
    if (!RecordKeywordPlace("voorkomen", Current() ? Current()->voorkomenLine : 0))
        return;
    RecordBuild& record = records.back();
    record.voorkomenLine = line_;
    const auto least = words.Next();
    // With no first word, most stays empty, so both a bare `voorkomen` and one with a single word
    // are MissingValue.
    const auto most = least ? words.Next() : std::nullopt;
    if (!most) {
        Add(K::MissingValue, "voorkomen");
        return;
    }
    if (const auto extra = words.Next()) {
        Add(K::ExtraValue, "voorkomen", Excerpt(*extra));
        return;
    }
    // Nine digits at most: any count a message can hold, and no overflow.
    const auto count = [](std::string_view word) -> std::optional<std::int32_t> {
        // Nine digits reach at most 999999999, below the int32 maximum of 2147483647.
        if (word.empty() || word.size() > 9 || !std::all_of(word.begin(), word.end(), IsDigit))
            return std::nullopt;
        std::int32_t value = 0;
        for (char c : word)
            value = value * 10 + (c - '0');
        return value;
    };
    const auto min = count(*least);
    auto max = *most == "*" ? std::optional<std::int32_t>(Onbegrensd) : count(*most);
    if (!min)
        Add(K::BadAantal, "minimum", Excerpt(*least));
    // A maximum of 0 would allow no occurrence at all, so it is rejected like a malformed one.
    if (!max || *max == 0) {
        Add(K::BadAantal, "maximum", Excerpt(*most));
        max.reset();
    }
    if (!min || !max)
        return;
    // "voorkomen 3 2" gives AantalOrder with 3 and 2; the record then keeps its defaults.
    if (*min > *max) {
        Add(K::AantalOrder, {}, {}, *min, *max);
        return;
    }
    record.minAantal = *min;
    record.maxAantal = *max;
}

void Reader::FieldText(std::string_view keyword, Text text, std::string_view rest) {
    RecordBuild* record = Current();
    // A text line needs a field line of the current record before it.
    if (record == nullptr || record->fieldLines == 0) {
        Add(K::TextOutsideField, std::string(keyword));
        return;
    }
    // After a faulty field line the text has no field to go to; that line's fault says enough.
    if (record->lastFieldRead)
        record->texts.push_back({record->velden.size() - 1, text, rest});
}

void Reader::Record(Words& words) {
    // The previous record is closed first, so its faults and joined texts are settled before the
    // new one is pushed.
    CloseRecord();
    // Reported once, when the count reaches the limit; records past it are still read.
    if (records.size() == LayoutMaxRecords && !tooManyRecords_) {
        tooManyRecords_ = true;
        Add(K::TooManyRecords, {}, {}, 0, static_cast<std::int64_t>(LayoutMaxRecords));
    }
    RecordBuild& record = records.emplace_back();
    record.line = line_;
    const auto kind = words.Next();
    if (!kind) {
        Add(K::MissingValue, "record");
        return;
    }
    if (!AllDigits(*kind, 2)) {
        Add(K::BadKenmerk, {}, Excerpt(*kind));
    } else {
        // Index from the two digits, e.g. "12" gives 12; only the first record of a kind gets its
        // line stored.
        std::int32_t& first = kenmerkLine_[static_cast<std::size_t>(((*kind)[0] - '0') * 10 + ((*kind)[1] - '0'))];
        if (first != 0) {
            Add(K::RepeatedKenmerk, std::string(*kind), {}, first);
        } else {
            first = line_;
            // Only the first `record 01` is the header; a repeated 01 gets no header checks.
            record.header = *kind == "01";
        }
        // Kept even when repeated, so later faults of this record can still name its kind.
        record.kenmerk = *kind;
    }
    record.naam = Unquote(words.Rest());
    if (IsBlankName(record.naam))
        Add(K::EmptyName, "record");
}

std::optional<std::int64_t> Reader::Number(std::string_view column, std::string_view word) {
    // The columns come from splitting on blanks and are never empty, so this loop sees at least
    // one character.
    if (!std::all_of(word.begin(), word.end(), IsDigit)) {
        Add(K::BadNumber, std::string(column), Excerpt(word));
        return std::nullopt;
    }
    // Nine digits cannot overflow; more are out of range whatever they say.
    std::int64_t value = LayoutMaxPosition + 1;
    // Ten or more digits keep the preset LayoutMaxPosition + 1, which fails the range test below
    // without any arithmetic that could overflow.
    if (word.size() <= 9) {
        value = 0;
        for (char c : word)
            value = value * 10 + (c - '0');
    }
    if (value < 1 || value > LayoutMaxPosition) {
        Add(K::NumberOutOfRange, std::string(column), Excerpt(word), 0, LayoutMaxPosition);
        return std::nullopt;
    }
    return value;
}

void Reader::Field(std::string_view line) {
    RecordBuild* record = Current();
    if (record == nullptr) {
        Add(K::FieldOutsideRecord);
        return;
    }
    // Every field line counts, faulty or not; only the first line past LayoutMaxFields reports
    // TooManyFields, and the later ones are dropped silently.
    const std::size_t number = ++record->fieldLines;
    record->lastFieldRead = false;
    if (number > LayoutMaxFields) {
        if (number == LayoutMaxFields + 1)
            Add(K::TooManyFields, std::string(record->kenmerk), {}, 0,
                static_cast<std::int64_t>(LayoutMaxFields));
        return;
    }

    // Positions rather than views while splitting: the hot loop of a large folder.
    const std::size_t wanted = FixedColumns + extraCount_;
    std::array<std::size_t, FixedColumns + MaxExtras> begins{}, ends{};
    std::size_t found = 0, at = 0;
    // Stops after the declared columns; whatever follows is the field's name, so a name may
    // contain blanks.
    while (found < wanted) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        if (at == line.size())
            break;
        begins[found] = at;
        while (at < line.size() && !IsBlank(line[at]))
            ++at;
        ends[found++] = at;
    }
    const std::string_view naam = Unquote(Trim(line.substr(at)));
    // The expected count includes the name: with the default columns, a line of four words gives
    // MissingColumns with 4 and 7.
    if (found < wanted) {
        Add(K::MissingColumns, columnNames_, {}, static_cast<std::int64_t>(found),
            static_cast<std::int64_t>(wanted + 1));
        record->expectedStart.reset();
        record->headerOk = false;
        return;
    }
    std::array<std::string_view, FixedColumns + MaxExtras> columns;
    for (std::size_t i = 0; i < wanted; ++i)
        columns[i] = line.substr(begins[i], ends[i] - begins[i]);

    const auto start = Number("start", columns[0]);
    const auto eind = Number("eind", columns[1]);
    const auto lengte = Number("lengte", columns[2]);
    const std::string_view type = columns[3];
    if (type != "N" && type != "AN" && type != "-")
        Add(K::BadType, {}, Excerpt(type));
    const std::string_view verplicht = columns[5];
    if (verplicht != "-" && !(verplicht.size() == 1 && IsCapital(verplicht[0])))
        Add(K::BadVerplicht, {}, Excerpt(verplicht));
    if (IsBlankName(naam))
        Add(K::EmptyName, "veld");
    std::string_view nummer, sleutel, codelijst;
    for (std::size_t i = 0; i < extraCount_; ++i) {
        const std::string_view word = columns[FixedColumns + i];
        // `-` in an optional column means no value and is stored as an empty view.
        const std::string_view value = word == "-" ? std::string_view{} : word;
        switch (extras_[i]) {
        case Extra::Nummer:
            if (!value.empty() && !AllDigits(value, 4)) {
                Add(K::BadNummer, {}, Excerpt(value));
            } else if (!value.empty() && !record->kenmerk.empty()) {
                // The first two digits must be the record's kind: in record 12, "1207" is taken
                // and "1307" is ForeignNummer. A record whose kind was invalid gets no such check.
                if (value.substr(0, 2) != record->kenmerk) {
                    Add(K::ForeignNummer, std::string(record->kenmerk), std::string(value));
                } else {
                    std::int32_t& first = record->nummerLine[static_cast<std::size_t>(
                        (value[2] - '0') * 10 + (value[3] - '0'))];
                    if (first != 0)
                        Add(K::RepeatedNummer, {}, std::string(value), first);
                    else
                        first = line_;
                }
            }
            nummer = value;
            break;
        case Extra::Sleutel:
            if (value != "" && value != "T" && value != "L")
                Add(K::BadSleutel, {}, Excerpt(value));
            sleutel = value;
            break;
        case Extra::Codelijst: codelijst = value; break;
        }
    }

    // Without all three numbers no place can be checked; the next field's start then goes
    // unchecked too.
    if (!start || !eind || !lengte) {
        record->expectedStart.reset();
        record->headerOk = false;
        return;
    }
    bool placed = true;  // starts where it must
    // The first field must start at 1 and be two wide; after a skipped line, number 1 may not be
    // the real first field, so this check is left out.
    if (number == 1 && !record->linesSkipped) {
        if (*start != 1) {
            Add(K::StartGap, {}, {}, *start, 1, 0);
            placed = false;
        }
        if (*lengte != 2)
            Add(K::KindFieldWidth, {}, {}, *lengte);
    } else if (record->expectedStart && *start != *record->expectedStart) {
        Add(K::StartGap, {}, {}, *start, *record->expectedStart, record->previousEind);
        placed = false;
    }
    // eind is inclusive: start 3 with lengte 3 must end at 5.
    if (*eind != *start + *lengte - 1)
        Add(K::EindMismatch, {}, {}, *eind, *start + *lengte - 1);

    // Fields 2 to 4 of the header record must lie at 3-5, 6-7 and 8-9. Once one is out of place or
    // follows a skipped line, headerOk stays false and the later ones are not reported as well.
    if (record->header && number >= 2 && number <= 4) {
        if (record->linesSkipped || !placed) {
            record->headerOk = false;
        } else if (record->headerOk) {
            static constexpr std::int64_t wanted[][2] = {{3, 5}, {6, 7}, {8, 9}};
            const auto& place = wanted[number - 2];
            if (*start != place[0] || *eind != place[1]) {
                Add(K::HeaderField, {}, {}, static_cast<std::int64_t>(number), *start, *eind);
                record->headerOk = false;
            }
        }
    }
    // The next field must start right after this one, even when this one itself was out of place.
    record->expectedStart = *eind + 1;
    record->previousEind = *eind;

    Veld veld;
    veld.Naam = naam;
    veld.Lengte = static_cast<std::int32_t>(*lengte);
    // Veld positions are zero-based with an exclusive end: start 3, lengte 3 gives Start 2 and
    // Eind 5.
    veld.Start = static_cast<std::int32_t>(*start - 1);
    veld.Eind = static_cast<std::int32_t>(*start - 1 + *lengte);
    veld.Patroon = columns[4] == "-" ? std::string_view{} : columns[4];
    veld.Verplicht = verplicht == "-" ? std::string_view{} : verplicht;
    veld.Type = type == "-" ? std::string_view{} : type;
    veld.Nummer = nummer;
    veld.Sleutel = sleutel;
    veld.Codelijst = codelijst;
    record->velden.push_back(veld);
    record->lastFieldRead = true;
}

void Reader::CloseRecord() {
    RecordBuild* record = Current();
    if (record == nullptr)
        return;
    const auto saved = line_;
    // Faults found on closing point at the record's own line, not at the line that closed it.
    line_ = record->line;
    // After a skipped line a record may have had fields that went unread, so neither count fault
    // is raised.
    if (record->fieldLines == 0 && !record->linesSkipped)
        Add(K::EmptyRecord, std::string(record->kenmerk));
    else if (record->header && record->fieldLines < 4 && !record->linesSkipped)
        Add(K::HeaderTooFewFields, {}, {}, static_cast<std::int64_t>(record->fieldLines));
    // `ouder` and `voorkomen` come as a pair; the fault names the one that is missing.
    if ((record->ouderLine == 0) != (record->voorkomenLine == 0))
        Add(K::HalfStructure, record->ouderLine == 0 ? "ouder" : "voorkomen");
    line_ = saved;
    JoinTexts(*record);
}

// Each field's text from its lines, in file order; a text of one line stays a view
// into the file.
void Reader::JoinTexts(RecordBuild& record) {
    // Stable, so the lines of one field's keyword stay in file order while the different keywords
    // and fields are grouped.
    std::stable_sort(record.texts.begin(), record.texts.end(), [](const TextLine& a, const TextLine& b) {
        return a.veld != b.veld ? a.veld < b.veld : a.text < b.text;
    });
    for (std::size_t i = 0; i < record.texts.size();) {
        std::size_t end = i + 1;
        // The joined size is the lines plus one newline between each two, so reserve covers the
        // join exactly.
        std::size_t size = record.texts[i].line.size();
        while (end < record.texts.size() && record.texts[end].veld == record.texts[i].veld &&
               record.texts[end].text == record.texts[i].text)
            size += 1 + record.texts[end++].line.size();
        std::string_view& target = TextOf(record.velden[record.texts[i].veld], record.texts[i].text);
        if (end == i + 1) {
            target = record.texts[i].line;
        } else {
            std::string joined;
            joined.reserve(size);
            for (std::size_t j = i; j < end; ++j) {
                if (j > i)
                    joined += '\n';
                joined += record.texts[j].line;
            }
            // The joined string is local, so the field keeps the view that store_.Keep returns.
            target = store_.Keep(joined);
        }
        i = end;
    }
    record.texts.clear();
    // Nothing more is added to a closed record, so its text lines are dropped.
    record.texts.shrink_to_fit();
}

void Reader::Finish() {
    CloseRecord();
    const std::int32_t saved = line_;
    // Missing head keywords point at the first record's line, or at 0 when there is none.
    line_ = records.empty() ? 0 : records.front().line;
    // `bron` and `kolommen` may be left out; these four may not.
    const std::pair<std::string_view, const HeadKeyword*> required[] = {
        {"standaard", &standaardSeen_},
        {"versie", &versieSeen_},
        {"subversie", &subversieSeen_},
        {"codes", &codesSeen_},
    };
    for (const auto& [keyword, seen] : required)
        if (seen->line == 0)
            Add(K::MissingKeyword, std::string(keyword));
    line_ = 0;
    if (records.empty())
        Add(K::NoRecords);
    else if (kenmerkLine_[1] == 0)
        Add(K::NoHeaderRecord);
    CheckParents();
    line_ = saved;
}

// Every parent named is a record of the file, and no record comes under itself.
void Reader::CheckParents() {
    // Only valid for two-digit kinds; both loops below check the size before calling it.
    const auto index = [](std::string_view kind) {
        return static_cast<std::size_t>((kind[0] - '0') * 10 + (kind[1] - '0'));
    };
    std::array<std::string_view, 100> parentOf{};  // by kind: a two-digit parent, else empty
    for (const RecordBuild& record : records)
        if (record.ouderValid && record.ouder.size() == 2 && !record.kenmerk.empty())
            parentOf[index(record.kenmerk)] = record.ouder;
    for (const RecordBuild& record : records) {
        if (!record.ouderValid || record.ouder.size() != 2 || record.kenmerk.empty())
            continue;
        line_ = record.ouderLine;
        // The parent must be the kind of some `record` line in the file, whatever its place.
        if (kenmerkLine_[index(record.ouder)] == 0) {
            Add(K::UnknownOuder, std::string(record.kenmerk), std::string(record.ouder));
            continue;
        }
        std::string_view at = record.ouder;
        // Walks up the parent chain from the parent; reaching the record's own kind is a cycle,
        // e.g. 10 under 20 and 20 under 10. The bound of 100 steps ends a walk caught in a cycle
        // that does not pass through this record.
        for (std::size_t step = 0; step < parentOf.size() && !at.empty(); ++step) {
            if (at == record.kenmerk) {
                Add(K::OuderCycle, std::string(record.kenmerk));
                break;
            }
            at = parentOf[index(at)];
        }
    }
}

}  // namespace

LayoutReadResult ReadLayout(std::string_view text, std::string_view fileName) {
    LayoutReadResult result;
    // An oversized file gets one fault and is not read at all.
    if (text.size() > LayoutMaxFileBytes) {
        LayoutFault fault;
        fault.kind = K::FileTooLarge;
        fault.value = static_cast<std::int64_t>(text.size());
        fault.expected = static_cast<std::int64_t>(LayoutMaxFileBytes);
        result.faults.push_back(std::move(fault));
        return result;
    }
    auto bericht = std::make_unique<LayoutBericht>(std::string(fileName));
    // The reader takes its views from the text the bericht keeps, so they stay valid as long as
    // the bericht.
    Reader reader(bericht->Keep(text), *bericht);
    reader.Run();
    // Any fault at all means no bericht: the result carries only the faults.
    if (!reader.faults.empty()) {
        result.faults = std::move(reader.faults);
        return result;
    }

    bericht->Standaard = reader.standaard;
    bericht->Versie = reader.versie;
    bericht->Subversie = reader.subversie;
    bericht->Codes = std::move(reader.codes);
    bericht->Bron = reader.bron;
    // Records are ordered by kind; without faults each kind occurs once.
    std::stable_sort(reader.records.begin(), reader.records.end(),
                     [](const RecordBuild& a, const RecordBuild& b) { return a.kenmerk < b.kenmerk; });
    bericht->Regels.reserve(reader.records.size());
    bericht->RegelBronnen.reserve(reader.records.size());
    for (RecordBuild& record : reader.records) {
        Regel& regel = bericht->Regels.emplace_back(Regel{record.kenmerk, record.naam, std::move(record.velden)});
        // A record is a structure record when it gave `ouder`, which CloseRecord has ensured comes
        // with `voorkomen`.
        regel.Structuur = record.ouderLine != 0;
        regel.Ouder = record.ouder;
        regel.MinAantal = record.minAantal;
        regel.MaxAantal = record.maxAantal;
        // RegelBronnen runs parallel to Regels: entry i is the `bron` of Regels[i], empty when
        // none was given.
        bericht->RegelBronnen.push_back(record.bron);
    }
    result.bericht = std::move(bericht);
    return result;
}

}  // namespace korvex
