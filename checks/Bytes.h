// What the checks ask of a field's bytes. Internal to checks/.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace korvex::checks {

[[nodiscard]] inline bool IsDigit(char c) noexcept { return static_cast<unsigned char>(c - '0') < 10; }

// Eight bytes at a time: a byte is a digit when its high half is 3 and adding
// 6 keeps it so (0x30-0x39; 0x3A-0x3F carry into 0x40-0x45, no further).
[[nodiscard]] inline bool AllDigits(std::string_view text) noexcept {
    constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0ULL;
    constexpr std::uint64_t threes = 0x3030303030303030ULL;
    constexpr std::uint64_t sixes = 0x0606060606060606ULL;
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if ((word & high) != threes || ((word + sixes) & high) != threes)
            return false;
    }
    for (; n > 0; ++p, --n)
        if (!IsDigit(*p))
            return false;
    return true;
}

// Blank means spaces only: a tab or a zero byte in a fixed-width field is data.
// Eight bytes at a time: fillers run to hundreds of positions on every line.
[[nodiscard]] inline bool AllBlank(std::string_view text) noexcept {
    constexpr std::uint64_t spaces = 0x2020202020202020ULL;
    const char* p = text.data();
    std::size_t n = text.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if (word != spaces)
            return false;
    }
    for (; n > 0; ++p, --n)
        if (*p != ' ')
            return false;
    return true;
}

// Digits as a number; none for anything else, or for more than 18 digits.
[[nodiscard]] inline std::optional<std::int64_t> ReadNumber(std::string_view text) noexcept {
    if (text.empty() || text.size() > 18 || !AllDigits(text))
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text)
        value = value * 10 + (c - '0');
    return value;
}

}  // namespace korvex::checks
