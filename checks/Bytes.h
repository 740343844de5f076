// What the checks ask of a field's bytes. Internal to checks/.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace korvex::checks {

[[nodiscard]] inline bool IsDigit(char c) noexcept { return static_cast<unsigned char>(c - '0') < 10; }

namespace bytes {

inline std::uint64_t Word(const char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return word;
}

// Whether `ok` holds for every byte of text, asked of words of eight bytes: whole
// words, the last overlapping the one before; four to seven bytes as two halves
// that overlap; one to three as a word of the first byte with the others in it.
// So a field costs a word or two and no loop over its last bytes.
template <class Ok>
[[gnu::always_inline]] inline bool EveryWord(std::string_view text, Ok ok) noexcept {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8)
            if (!ok(Word(p + i)))
                return false;
        return ok(Word(p + n - 8));
    }
    if (n >= 4) {
        std::uint32_t first;
        std::uint32_t last;
        std::memcpy(&first, p, 4);
        std::memcpy(&last, p + n - 4, 4);
        return ok(first | static_cast<std::uint64_t>(last) << 32);
    }
    if (n == 0)
        return true;
    const auto byte = [](char c) { return static_cast<std::uint64_t>(static_cast<unsigned char>(c)); };
    return ok((0x0101010101010101ULL * byte(p[0]) & ~0xFFFF00ULL) | byte(p[n / 2]) << 8 | byte(p[n - 1]) << 16);
}

}  // namespace bytes

// Whether n bytes at a and b are the same: a key of a few tens of bytes in words
// of eight, without a call.
[[nodiscard]] inline bool SameBytes(const char* a, const char* b, std::size_t n) noexcept {
    if (n < 8) {
        if (n >= 4) {
            std::uint32_t x[2];
            std::uint32_t y[2];
            std::memcpy(&x[0], a, 4);
            std::memcpy(&x[1], a + n - 4, 4);
            std::memcpy(&y[0], b, 4);
            std::memcpy(&y[1], b + n - 4, 4);
            return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
        }
        return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
    }
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i + 8 < n; i += 8)
        differ |= bytes::Word(a + i) ^ bytes::Word(b + i);
    return (differ | (bytes::Word(a + n - 8) ^ bytes::Word(b + n - 8))) == 0;
}

// A byte is a digit when its high half is 3 and adding 6 keeps it so (0x30-0x39;
// 0x3A-0x3F carry into 0x40-0x45, no further).
[[nodiscard]] inline bool AllDigits(std::string_view text) noexcept {
    return bytes::EveryWord(text, [](std::uint64_t word) {
        constexpr std::uint64_t high = 0xF0F0F0F0F0F0F0F0ULL;
        constexpr std::uint64_t threes = 0x3030303030303030ULL;
        constexpr std::uint64_t sixes = 0x0606060606060606ULL;
        return (word & high) == threes && ((word + sixes) & high) == threes;
    });
}

// Blank means spaces only: a tab or a zero byte in a fixed-width field is data.
[[nodiscard]] inline bool AllBlank(std::string_view text) noexcept {
    return bytes::EveryWord(text, [](std::uint64_t word) { return word == 0x2020202020202020ULL; });
}

// Numbers are zero-padded: most run on with zeros.
[[nodiscard]] inline bool AllZeros(std::string_view text) noexcept {
    return bytes::EveryWord(text, [](std::uint64_t word) { return word == 0x3030303030303030ULL; });
}

// Eight digits as their number, in a few multiplications: the first digit in
// the lowest byte, as a little-endian processor reads them.
[[nodiscard]] inline std::uint64_t EightDigits(std::uint64_t word) noexcept {
    std::uint64_t v = word - 0x3030303030303030ULL;
    v = v * 10 + (v >> 8);  // pairs of digits in each 16 bits
    return ((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32)) +
            ((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32))) >> 32;
}

// Digits as a number; none for anything else, or for more than 18 digits.
[[nodiscard]] inline std::optional<std::int64_t> ReadNumber(std::string_view text) noexcept {
    if (text.empty() || text.size() > 18 || !AllDigits(text))
        return std::nullopt;
    const char* p = text.data();
    const std::size_t n = text.size();
    if constexpr (std::endian::native == std::endian::little) {
        if (n > 8 && n < 16) {
            // The first n - 8 digits as a word of eight, zeros before them; then the last eight.
            const std::size_t head = n - 8;
            const std::uint64_t first = bytes::Word(p) << (8 * (8 - head)) | 0x3030303030303030ULL >> (8 * head);
            return static_cast<std::int64_t>(EightDigits(first) * 100000000 + EightDigits(bytes::Word(p + head)));
        }
    }
    std::int64_t value = 0;
    std::size_t i = 0;
    if constexpr (std::endian::native == std::endian::little)
        for (; i + 8 <= n; i += 8)
            value = value * 100000000 + static_cast<std::int64_t>(EightDigits(bytes::Word(p + i)));
    for (; i < n; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

}  // namespace korvex::checks
