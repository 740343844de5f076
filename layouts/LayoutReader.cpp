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

constexpr bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }
constexpr bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool IsCapital(char c) noexcept { return c >= 'A' && c <= 'Z'; }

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
    constexpr std::size_t most = 40;
    if (word.size() <= most)
        return std::string(word);
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80)
        --end;
    return std::string(word.substr(0, end)) + "...";
}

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
            const std::uint64_t del = w ^ (ones * 0x7F);
            const std::uint64_t special = (w | ((w - ones * 0x20) & ~w) | ((del - ones) & ~del)) & high;
            if (special == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        const auto column = static_cast<std::int64_t>(i) + 1;
        if (c < 0x80) {
            if (c == 0)
                return ByteFault{K::NulByte, column};
            if ((c < 0x20 && c != '\t') || c == 0x7F)
                return ByteFault{K::ControlCharacter, column, c};
            ++i;
            continue;
        }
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
    explicit Words(std::string_view line) noexcept : rest_(line) {}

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

    [[nodiscard]] std::string_view Rest() const noexcept { return Trim(rest_); }

private:
    std::string_view rest_;
};

// A name as the file writes it: between double quotes when it has a blank at an end.
std::string_view Unquote(std::string_view name) noexcept {
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        return name.substr(1, name.size() - 2);
    return name;
}

bool IsBlankName(std::string_view name) noexcept { return Trim(name).empty(); }

bool IsStandaard(std::string_view word) noexcept {
    if (word.size() != 5 && word.size() != 6)
        return false;
    const std::size_t letters = word.size() - 3;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (i < letters ? !IsCapital(word[i]) : !IsDigit(word[i]))
            return false;
    return true;
}

bool AllDigits(std::string_view word, std::size_t size) noexcept {
    return word.size() == size && std::all_of(word.begin(), word.end(), IsDigit);
}

struct HeadKeyword {
    std::int32_t line = 0;  // where it stands; 0: not given
};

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
    std::optional<std::int64_t> expectedStart = 1;
    std::int64_t previousEind = 0;
    std::vector<Veld> velden;
};

class Reader {
public:
    explicit Reader(std::string_view text) noexcept : text_(text) {}

    void Run();

    std::vector<LayoutFault> faults;
    std::string_view standaard, versie, subversie, bron;
    std::vector<std::string_view> codes;
    std::vector<RecordBuild> records;

private:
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
    void Record(Words& words);
    void Field(std::string_view line);
    void CloseRecord();
    void Finish();

    std::optional<std::int64_t> Number(std::string_view column, std::string_view word);
    [[nodiscard]] RecordBuild* Current() noexcept { return records.empty() ? nullptr : &records.back(); }

    // A line of the current record went unread: it may have been a field, so the
    // next one's place cannot be checked.
    void Skipped() noexcept {
        if (RecordBuild* record = Current()) {
            record->linesSkipped = true;
            record->expectedStart.reset();
        }
    }

    std::string_view text_;
    std::int32_t line_ = 0;
    bool stopped_ = false;
    HeadKeyword standaardSeen_, versieSeen_, subversieSeen_, codesSeen_, bronSeen_;
    std::array<std::int32_t, 100> kenmerkLine_{};  // by the kind's value; 0: not seen
    bool tooManyRecords_ = false;
};

bool Reader::Add(LayoutFault fault) {
    if (stopped_)
        return false;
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
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    while (!rest.empty() && !stopped_) {
        ++line_;
        const void* lf = std::memchr(rest.data(), '\n', rest.size());
        const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - rest.data())
                                   : rest.size();
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(lf ? end + 1 : end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        Line(line);
    }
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

    if (IsDigit(trimmed.front())) {
        Field(trimmed);
        return;
    }
    Words words(trimmed);
    const std::string_view keyword = *words.Next();
    if (keyword == "record") {
        Record(words);
        return;
    }
    if (keyword == "bron") {
        if (records.empty())
            HeadBron(words.Rest());
        else
            RecordBron(words.Rest());
        return;
    }
    const bool head = keyword == "standaard" || keyword == "versie" || keyword == "subversie" ||
                      keyword == "codes";
    if (!head) {
        Add(K::UnknownKeyword, {}, Excerpt(keyword));
        return;
    }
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
    else
        Codes(words);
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
    bron = rest;
}

void Reader::RecordBron(std::string_view rest) {
    RecordBuild& record = records.back();
    if (record.bronLine != 0) {
        Add(K::RepeatedKeyword, "bron", {}, record.bronLine);
        return;
    }
    if (record.fieldLines > 0) {
        Add(K::MisplacedKeyword, "bron");
        return;
    }
    record.bronLine = line_;
    if (rest.empty())
        Add(K::MissingValue, "bron");
    record.bron = rest;
}

void Reader::Record(Words& words) {
    CloseRecord();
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
        std::int32_t& first = kenmerkLine_[static_cast<std::size_t>(((*kind)[0] - '0') * 10 + ((*kind)[1] - '0'))];
        if (first != 0) {
            Add(K::RepeatedKenmerk, std::string(*kind), {}, first);
        } else {
            first = line_;
            record.header = *kind == "01";
        }
        record.kenmerk = *kind;
    }
    record.naam = Unquote(words.Rest());
    if (IsBlankName(record.naam))
        Add(K::EmptyName, "record");
}

std::optional<std::int64_t> Reader::Number(std::string_view column, std::string_view word) {
    if (!std::all_of(word.begin(), word.end(), IsDigit)) {
        Add(K::BadNumber, std::string(column), Excerpt(word));
        return std::nullopt;
    }
    // Nine digits cannot overflow; more are out of range whatever they say.
    std::int64_t value = LayoutMaxPosition + 1;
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
    const std::size_t number = ++record->fieldLines;
    if (number > LayoutMaxFields) {
        if (number == LayoutMaxFields + 1)
            Add(K::TooManyFields, std::string(record->kenmerk), {}, 0,
                static_cast<std::int64_t>(LayoutMaxFields));
        return;
    }

    // Positions rather than views while splitting: the hot loop of a large folder.
    std::array<std::size_t, 6> begins{}, ends{};
    std::size_t found = 0, at = 0;
    while (found < begins.size()) {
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
    if (found < begins.size()) {
        Add(K::MissingColumns, {}, {}, static_cast<std::int64_t>(found));
        record->expectedStart.reset();
        record->headerOk = false;
        return;
    }
    std::array<std::string_view, 6> columns;
    for (std::size_t i = 0; i < columns.size(); ++i)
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

    if (!start || !eind || !lengte) {
        record->expectedStart.reset();
        record->headerOk = false;
        return;
    }
    bool placed = true;  // starts where it must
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
    if (*eind != *start + *lengte - 1)
        Add(K::EindMismatch, {}, {}, *eind, *start + *lengte - 1);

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
    record->expectedStart = *eind + 1;
    record->previousEind = *eind;

    Veld veld;
    veld.Naam = naam;
    veld.Lengte = static_cast<std::int32_t>(*lengte);
    veld.Start = static_cast<std::int32_t>(*start - 1);
    veld.Eind = static_cast<std::int32_t>(*start - 1 + *lengte);
    veld.Patroon = columns[4] == "-" ? std::string_view{} : columns[4];
    veld.Verplicht = verplicht == "-" ? std::string_view{} : verplicht;
    veld.Type = type == "-" ? std::string_view{} : type;
    record->velden.push_back(veld);
}

void Reader::CloseRecord() {
    RecordBuild* record = Current();
    if (record == nullptr)
        return;
    const auto saved = line_;
    line_ = record->line;
    if (record->fieldLines == 0 && !record->linesSkipped)
        Add(K::EmptyRecord, std::string(record->kenmerk));
    else if (record->header && record->fieldLines < 4 && !record->linesSkipped)
        Add(K::HeaderTooFewFields, {}, {}, static_cast<std::int64_t>(record->fieldLines));
    line_ = saved;
}

void Reader::Finish() {
    CloseRecord();
    const std::int32_t saved = line_;
    line_ = records.empty() ? 0 : records.front().line;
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
    line_ = saved;
}

}  // namespace

LayoutReadResult ReadLayout(std::string_view text, std::string_view fileName) {
    LayoutReadResult result;
    if (text.size() > LayoutMaxFileBytes) {
        LayoutFault fault;
        fault.kind = K::FileTooLarge;
        fault.value = static_cast<std::int64_t>(text.size());
        fault.expected = static_cast<std::int64_t>(LayoutMaxFileBytes);
        result.faults.push_back(std::move(fault));
        return result;
    }
    auto bericht = std::make_unique<LayoutBericht>(std::string(fileName));
    Reader reader(bericht->Keep(text));
    reader.Run();
    if (!reader.faults.empty()) {
        result.faults = std::move(reader.faults);
        return result;
    }

    bericht->Standaard = reader.standaard;
    bericht->Versie = reader.versie;
    bericht->Subversie = reader.subversie;
    bericht->Codes = std::move(reader.codes);
    bericht->Bron = reader.bron;
    std::stable_sort(reader.records.begin(), reader.records.end(),
                     [](const RecordBuild& a, const RecordBuild& b) { return a.kenmerk < b.kenmerk; });
    bericht->Regels.reserve(reader.records.size());
    bericht->RegelBronnen.reserve(reader.records.size());
    for (RecordBuild& record : reader.records) {
        bericht->Regels.push_back(Regel{record.kenmerk, record.naam, std::move(record.velden)});
        bericht->RegelBronnen.push_back(record.bron);
    }
    result.bericht = std::move(bericht);
    return result;
}

}  // namespace korvex
