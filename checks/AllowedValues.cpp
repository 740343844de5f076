#include "checks/AllowedValues.h"

#include <algorithm>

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

}  // namespace

std::shared_ptr<const AllowedValues> AllowedValues::Compile(std::string_view expression) {
    if (expression.empty())
        return nullptr;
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

bool AllowedValues::Accepts(std::string_view value) const {
    if (expression)
        return std::regex_match(value.begin(), value.end(), *expression);
    const auto last = value.find_last_not_of(' ');
    const std::string_view trimmed = last == std::string_view::npos ? std::string_view{} : value.substr(0, last + 1);
    return std::find(literals.begin(), literals.end(), trimmed) != literals.end();
}

}  // namespace korvex::checks
