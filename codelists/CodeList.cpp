/*
 * Holds closed code lists and answers whether a value belongs to one. A CodeList turns its codes
 * into sorted keys, and into sorted packed integers when every key is short, so Contains is a
 * binary search. Built-in lists are made once; user lists sit in a process-wide registry that
 * Install replaces whole, raising its generation. ReadCodeList parses one TSV file into a list
 * plus faults, LoadCodeListFolder runs it over a folder, and Find searches user lists before
 * built-in ones.
 */
#include "codelists/CodeList.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "codelists/IsoCodes.h"
#include "encoding/Encoding.h"

namespace korvex::codelists {

namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The form Contains compares: trailing blanks dropped, and a number without
// its leading zeros.
std::string_view Key(std::string_view value) noexcept {
    // Only trailing spaces are trimmed. Examples: "007  " gives "7", "000" gives "0" so an
    // all-zero number stays non-empty, "A1 " gives "A1", and "   " gives an empty key.
    const auto last = value.find_last_not_of(' ');
    value = last == std::string_view::npos ? std::string_view{} : value.substr(0, last + 1);
    if (!value.empty() && std::all_of(value.begin(), value.end(), IsDigit)) {
        const auto first = value.find_first_not_of('0');
        value = first == std::string_view::npos ? value.substr(value.size() - 1) : value.substr(first);
    }
    return value;
}

// Up to eight bytes as one number, for lists whose codes are all that short.
std::uint64_t Packed(std::string_view key) noexcept {
    std::uint64_t packed = 0;
    for (const char c : key)
        packed = (packed << 8) | static_cast<unsigned char>(c);
    // The length goes into the top four bits, so "A" and a NUL followed by "A" pack to different
    // numbers. Up to seven bytes fill the lower 56 bits.
    return packed | (static_cast<std::uint64_t>(key.size()) << 60);
}

// "COD046" of "COD046-NEN".
std::string_view Number(std::string_view name) noexcept { return name.substr(0, name.find('-')); }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::shared_ptr<const CodeList> FromBuiltIn(std::string name, std::span<const BuiltInCode> builtIn) {
    std::vector<Code> codes;
    codes.reserve(builtIn.size());
    for (const BuiltInCode& code : builtIn)
        codes.push_back({std::string(code.code), std::string(code.meaning), {}, {}});
    return std::make_shared<const CodeList>(std::move(name), std::move(codes));
}

// The public, closed lists, by number: debit/credit (COD043), gender (COD046),
// countries (COD032, ISO 3166-1 alpha-2) and currencies (COD363, ISO 4217).
const std::vector<std::shared_ptr<const CodeList>>& BuiltIns() {
    static const std::vector<std::shared_ptr<const CodeList>> lists = [] {
        std::vector<std::shared_ptr<const CodeList>> made;
        constexpr BuiltInCode debitCredit[] = {{"C", "credit"}, {"D", "debet"}};
        constexpr BuiltInCode gender[] = {
            {"0", "onbekend"}, {"1", "mannelijk"}, {"2", "vrouwelijk"}, {"9", "niet gespecificeerd"}};
        made.push_back(FromBuiltIn("COD043", debitCredit));
        made.push_back(FromBuiltIn("COD046", gender));
        made.push_back(FromBuiltIn("COD032", IsoCountries()));
        made.push_back(FromBuiltIn("COD363", IsoCurrencies()));
        return made;
    }();
    return lists;
}

struct Registry {
    std::vector<std::shared_ptr<const CodeList>> user;
    std::uint64_t generation = 0;
};
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// Accepts exactly eight digits forming a real date. 20240229 passes because 2024 is a leap year,
// 20230229 fails the February check, and year 0000 is refused.
bool IsDate(std::string_view text) noexcept {
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), IsDigit))
        return false;
    const int year = std::stoi(std::string(text.substr(0, 4)));
    const int month = std::stoi(std::string(text.substr(4, 2)));
    const int day = std::stoi(std::string(text.substr(6, 2)));
    constexpr int daysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > daysIn[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month != 2 || day <= 28 || leap;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> columns;
    for (std::size_t from = 0;;) {
        const auto tab = line.find('\t', from);
        // Every tab starts a new column, so empty columns are kept: "a\t\tb" gives three columns,
        // and a line without tabs gives one.
        columns.push_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
        if (tab == std::string_view::npos)
            return columns;
        from = tab + 1;
    }
}

}  // namespace

CodeList::CodeList(std::string name, std::vector<Code> codes) : name(std::move(name)), codes(std::move(codes)) {
    keys.reserve(this->codes.size());
    for (const Code& code : this->codes)
        keys.emplace_back(Key(code.code));
    std::sort(keys.begin(), keys.end());
    // Keys that coincide collapse into one, such as "01" and "1", or one code listed for several
    // periods.
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // Checked on nearly every line (debit/credit): short codes compare as numbers.
    shortCodes = std::all_of(keys.begin(), keys.end(), [](const std::string& key) { return key.size() <= 7; });
    // An empty list also counts as short; packed then stays empty and Contains finds nothing.
    if (shortCodes) {
        for (const std::string& key : keys)
            packed.push_back(Packed(key));
        std::sort(packed.begin(), packed.end());
    }
}

bool CodeList::Contains(std::string_view value) const noexcept {
    const std::string_view key = Key(value);
    if (key.empty())
        return false;
    // A key longer than seven bytes cannot be among all-short codes, so it fails before packing.
    if (shortCodes)
        return key.size() <= 7 && std::binary_search(packed.begin(), packed.end(), Packed(key));
    return std::binary_search(keys.begin(), keys.end(), key);
}

std::shared_ptr<const CodeList> Find(std::string_view name) {
    if (name.empty())
        return nullptr;
    // User lists match on their whole name, ignoring ASCII case, and so come before a built-in
    // list with the same number.
    for (const auto& list : TheRegistry().user)
        if (EqualsIgnoringCase(list->Name(), name))
            return list;
    // Built-ins match on the number alone: "cod046-NEN" and "COD046" both find COD046.
    for (const auto& list : BuiltIns())
        if (EqualsIgnoringCase(list->Name(), Number(name)))
            return list;
    return nullptr;
}

void Install(std::vector<CodeList> lists) {
    Registry& registry = TheRegistry();
    registry.user.clear();
    for (CodeList& list : lists)
        registry.user.push_back(std::make_shared<const CodeList>(std::move(list)));
    ++registry.generation;
}

std::uint64_t Generation() noexcept { return TheRegistry().generation; }

CodeList ReadCodeList(std::string_view file, std::string_view text, std::vector<CodeListFault>& faults) {
    const auto fault = [&](std::int64_t line, std::string message) {
        faults.push_back({std::string(file), line, std::move(message)});
    };
    // The list name is the file name up to its last dot: "COD016-VEKT.tsv" gives "COD016-VEKT",
    // while ".tsv" gives an empty name, which is a fault.
    std::string_view name = file;
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    if (name.empty())
        fault(0, "the file's name gives no list name");
    // A UTF-8 byte order mark is skipped so that it does not become part of the first code.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (encoding::FirstInvalidUtf8(text))
        fault(0, "not UTF-8 text");

    const std::size_t faultsBefore = faults.size();
    std::vector<Code> codes;
    std::map<std::string, std::int64_t> seen;  // code and period -> line
    std::int64_t number = 0;
    for (std::size_t from = 0; from < text.size();) {
        const auto lf = text.find('\n', from);
        std::string_view line = text.substr(from, lf == std::string_view::npos ? std::string_view::npos : lf - from);
        from = lf == std::string_view::npos ? text.size() : lf + 1;
        ++number;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // Blank and # lines are skipped but still counted, so fault line numbers match the file.
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.front() == '#')
            continue;
        // Tabs separate columns, and any other byte below 0x20 rejects the line. A trailing
        // carriage return was already cut off.
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return c != '\t' && static_cast<unsigned char>(c) < 0x20; })) {
            fault(number, "a control character");
            continue;
        }
        const std::vector<std::string_view> columns = SplitTabs(line);
        if (columns.size() < 2 || columns.size() > 4) {
            fault(number, "expected 2 to 4 tab-separated columns (code, meaning, begin, end), found " +
                              std::to_string(columns.size()));
            continue;
        }
        Code code{std::string(columns[0]), std::string(columns[1]), {}, {}};
        if (code.code.empty() || code.code.front() == ' ' || code.code.back() == ' ') {
            fault(number, "the code is empty or has blanks around it");
            continue;
        }
        // Both date columns are checked before the line is dropped, so each bad date gets its own
        // fault.
        bool datesGood = true;
        for (std::size_t c = 2; c < columns.size(); ++c) {
            if (!columns[c].empty() && !IsDate(columns[c])) {
                fault(number, std::string(c == 2 ? "begin" : "end") + " date is not a date EEJJMMDD: '" +
                                  std::string(columns[c]) + "'");
                datesGood = false;
            }
            (c == 2 ? code.begin : code.end) = std::string(columns[c]);
        }
        if (!datesGood)
            continue;
        // Eight-digit dates compare as strings in date order, so an end of 20231231 with a begin
        // of 20240101 is refused. An open begin or end is never compared.
        if (!code.begin.empty() && !code.end.empty() && code.end < code.begin) {
            fault(number, "the end date lies before the begin date");
            continue;
        }
        // A code may repeat for a different period; only an identical code, begin and end is
        // reported, against its first line.
        const std::string key = code.code + '\t' + code.begin + '\t' + code.end;
        if (const auto [at, added] = seen.emplace(key, number); !added) {
            fault(number, "code '" + code.code + "' repeats line " + std::to_string(at->second));
            continue;
        }
        codes.push_back(std::move(code));
    }
    // An empty or comment-only file gets a fault only when none of its lines had one.
    if (codes.empty() && faults.size() == faultsBefore)
        fault(0, "no codes");
    return CodeList(std::string(name), std::move(codes));
}

CodeListFolder LoadCodeListFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        throw std::runtime_error("cannot list the folder " + folder.string() + ": " + error.message());
    for (const auto& entry : entries) {
        std::string extension = entry.path().extension().string();
        // Extensions compare case-insensitively, so "LIST.TSV" is read too.
        for (char& c : extension)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        // Only regular files are read, symbolic links followed; an entry whose status cannot be
        // read is skipped.
        if (extension == ".tsv" && entry.is_regular_file(error))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    CodeListFolder result;
    for (const auto& path : files) {
        const std::string file = path.filename().string();
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Reaching end of file is the expected stop; any other stream failure makes the whole file
        // a fault.
        if (!in && !in.eof()) {
            result.faults.push_back({file, 0, "cannot be read"});
            continue;
        }
        std::vector<CodeListFault> faults;
        CodeList list = ReadCodeList(file, text.str(), faults);
        // A file with any fault contributes all its faults and no list, even if most of its lines
        // were good.
        if (faults.empty())
            result.lists.push_back(std::move(list));
        else
            result.faults.insert(result.faults.end(), faults.begin(), faults.end());
    }
    return result;
}

}  // namespace korvex::codelists
