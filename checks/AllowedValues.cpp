#include "checks/AllowedValues.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace korvex::checks {

namespace {

bool IsLiteralList(std::string_view expression) noexcept {
    return std::all_of(expression.begin(), expression.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '|';
    });
}

// The sheets write their expressions in UTF-8; the documents they check are
// ISO 8859-1, so a character of that range ("À-ÿ") becomes its one byte.
std::string ToLatin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte == 0xC2 || byte == 0xC3) && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            out += static_cast<char>(((byte & 0x03) << 6) | (next & 0x3F));
            ++i;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

// A UTF-8 value as the expression reads it: a character of Latin-1 as its byte, any
// other character (and a byte that is none) as SUB, which no range of a sheet holds
// but "." still matches: one character stays one.
std::string ValueAsLatin1(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const encoding::Character character = encoding::NextUtf8(utf8);
        const auto lead = static_cast<unsigned char>(utf8[0]);
        if (character.length == 1 && lead < 0x80)
            out += static_cast<char>(lead);
        else if (character.valid && character.length == 2 && (lead == 0xC2 || lead == 0xC3))
            out += static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(utf8[1]) & 0x3F));
        else
            out += '\x1A';
        utf8.remove_prefix(character.length);
    }
    return out;
}

}  // namespace

std::shared_ptr<const AllowedValues> AllowedValues::Compile(std::string_view expression) {
    if (expression.empty())
        return nullptr;
    // Compiling a regular expression costs more than checking a whole file's values
    // (tens of milliseconds for a definition's worth), and a file check starts anew
    // at every edit: each expression is compiled once and shared. Bounded, for the
    // user's layouts may bring any number of them over time.
    static std::mutex guard;
    static std::map<std::string, std::shared_ptr<const AllowedValues>, std::less<>> compiled;
    const std::lock_guard lock(guard);
    if (const auto found = compiled.find(expression); found != compiled.end())
        return found->second;
    if (compiled.size() >= 4096)
        compiled.clear();
    auto made = Make(expression);
    compiled.emplace(std::string(expression), made);
    return made;
}

std::shared_ptr<const AllowedValues> AllowedValues::Make(std::string_view expression) {
    auto allowed = std::make_shared<AllowedValues>();
    if (IsLiteralList(expression)) {
        for (std::size_t from = 0;;) {
            const auto bar = expression.find('|', from);
            const std::string_view literal = expression.substr(from, bar == std::string_view::npos ? bar : bar - from);
            if (literal.empty())
                return nullptr;
            allowed->literals.emplace_back(literal);
            if (bar == std::string_view::npos)
                break;
            from = bar + 1;
        }
        return allowed;
    }
    try {
        allowed->expression.emplace(ToLatin1(expression), std::regex::ECMAScript | std::regex::optimize);
    } catch (const std::regex_error&) {
        return nullptr;
    }
    return allowed;
}

bool AllowedValues::Accepts(std::string_view value, encoding::Encoding encoding) const {
    // The library matches by recursion, a level or more per character: a value
    // longer than any record's field of the sheets is not matched, so that a
    // user's layout with a field of thousands of positions cannot exhaust the stack.
    if (expression) {
        if (value.size() > MaxMatched)
            return true;
        if (encoding == encoding::Encoding::Utf8 && !encoding::IsAscii(value)) {
            const std::string latin1 = ValueAsLatin1(value);
            return std::regex_match(latin1.begin(), latin1.end(), *expression);
        }
        return std::regex_match(value.begin(), value.end(), *expression);
    }
    const auto last = value.find_last_not_of(' ');
    const std::string_view trimmed = last == std::string_view::npos ? std::string_view{} : value.substr(0, last + 1);
    return std::find(literals.begin(), literals.end(), trimmed) != literals.end();
}

}  // namespace korvex::checks
