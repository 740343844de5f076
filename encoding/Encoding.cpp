/*
 * Implements the one character model used throughout. In Windows-1252 each byte is one character.
 * In UTF-8 a sequence that Classify accepts is one character; otherwise its lead byte alone is one
 * invalid character. Every count and column function goes through At and Classify, with an
 * eight-byte ASCII shortcut wherever only counts matter. Conversion in both directions uses one
 * table for bytes 0x80-0x9F. Utf8Reader applies the same classification to text that arrives in
 * pieces, holding up to four bytes of a split sequence between calls to Feed.
 */
#include "encoding/Encoding.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvex::encoding {

namespace {

// Written in place of each invalid UTF-8 byte when converting to UTF-8.
constexpr char32_t replacement = 0xFFFD;

// Windows-1252's 0x80-0x9F; the five bytes it leaves unassigned stand for the
// C1 controls of the same number, as Windows converts them.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A continuation byte has the bit pattern 10xxxxxx.
bool IsTrail(unsigned char byte) noexcept { return (byte & 0xC0) == 0x80; }

// The length a lead byte announces; 1 for ASCII and for a byte that leads nothing.
std::uint8_t Announced(unsigned char lead) noexcept {
    // 0xC0 and 0xC1 could only start overlong two-byte forms, and 0xF5 and above only code points
    // past U+10FFFF. So they fall through to 1, as do trail bytes.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

// size must be at least 1. A rejected sequence reports length 1, so callers step one byte and
// classify the next byte afresh. For example, E2 82 41 fails the trail check at 41: E2 is one
// invalid character, 82 another, and 41 a valid one.
Character Classify(const unsigned char* us, std::size_t size) noexcept {
    constexpr Character invalid{1, false};
    if (us[0] < 0x80)
        return {1, true};
    const std::uint8_t length = Announced(us[0]);
    // length > size catches a sequence cut off by the end of the bytes.
    if (length == 1 || length > size)
        return invalid;
    for (std::uint8_t i = 1; i < length; ++i)
        if (!IsTrail(us[i]))
            return invalid;
    switch (length) {
    case 2:
        // Two-byte leads start at 0xC2, so no overlong form reaches here.
        return {2, true};
    case 3:
        if (us[0] == 0xE0 && us[1] < 0xA0)
            return invalid;  // overlong
        if (us[0] == 0xED && us[1] >= 0xA0)
            return invalid;  // a surrogate
        if (us[0] == 0xEF && us[1] == 0xBF && us[2] >= 0xBE)
            return invalid;  // U+FFFE, U+FFFF
        if (us[0] == 0xEF && us[1] == 0xB7 && us[2] >= 0x90 && us[2] <= 0xAF)
            return invalid;  // U+FDD0-U+FDEF
        return {3, true};
    default:
        if (us[0] == 0xF0 && us[1] < 0x90)
            return invalid;  // overlong
        if (us[0] == 0xF4 && us[1] > 0x8F)
            return invalid;  // beyond U+10FFFF
        // The code point's low 16 bits come from the second byte's low four bits and the payloads
        // of the third and fourth bytes. So this matches ...FFFE and ...FFFF in planes 1 to 16.
        if ((us[1] & 0x0F) == 0x0F && us[2] == 0xBF && us[3] >= 0xBE)
            return invalid;  // U+nFFFE, U+nFFFF
        return {4, true};
    }
}

Character At(std::string_view bytes, std::size_t offset) noexcept {
    // offset must lie below bytes.size(), since Classify always reads the first byte.
    return Classify(reinterpret_cast<const unsigned char*>(bytes.data()) + offset, bytes.size() - offset);
}

// Eight ASCII bytes at offset.
bool AsciiWord(const char* p) noexcept {
    std::uint64_t word;
    // memcpy avoids an unaligned load, and the mask tests the high bit of all eight bytes at once,
    // whatever the byte order.
    std::memcpy(&word, p, 8);
    return (word & 0x8080808080808080ULL) == 0;
}


}  // namespace

std::optional<Encoding> EncodingFromName(std::string_view name) noexcept {
    std::string lower;
    // Lowers ASCII letters only, so names compare without regard to case and without a locale.
    for (const char c : name)
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "utf-8" || lower == "utf8")
        return Encoding::Utf8;
    if (lower == "latin1" || lower == "latin-1" || lower == "windows-1252" || lower == "cp1252" || lower == "ansi")
        return Encoding::Windows1252;
    return std::nullopt;
}

std::string_view EncodingName(Encoding encoding) noexcept {
    // Any value other than Utf8 is named "latin1", a spelling that EncodingFromName accepts back.
    return encoding == Encoding::Utf8 ? "utf-8" : "latin1";
}

Character NextUtf8(std::string_view bytes) noexcept {
    if (bytes.empty())
        return {1, false};
    return At(bytes, 0);
}

bool IsAscii(std::string_view bytes) noexcept {
    std::size_t i = 0;
#if defined(__SSE2__)
    // The tool asks it of every slice of a file: 64 bytes a branch where the
    // processor has SSE2 (every x86-64 does), else the eight-byte steps alone.
    for (; i + 64 <= bytes.size(); i += 64) {
        const auto at = [&](std::size_t k) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i + k));
        };
        // OR-ing the four 16-byte blocks keeps any set high bit, and movemask gathers the high
        // bits, so one test covers 64 bytes.
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(at(0), at(16)), _mm_or_si128(at(32), at(48)))) != 0)
            return false;
    }
#endif
    // What remains, or everything without SSE2, goes eight bytes at a time and then one byte at a
    // time.
    for (; i + 8 <= bytes.size(); i += 8)
        if (!AsciiWord(bytes.data() + i))
            return false;
    for (; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}

std::int64_t CharacterCount(std::string_view bytes, Encoding encoding) noexcept {
    if (encoding == Encoding::Windows1252)
        return static_cast<std::int64_t>(bytes.size());
    std::int64_t count = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Eight ASCII bytes are eight characters. Otherwise each step counts one character, valid
        // or not.
        if (i + 8 <= bytes.size() && AsciiWord(bytes.data() + i)) {
            i += 8;
            count += 8;
            continue;
        }
        i += At(bytes, i).length;
        ++count;
    }
    return count;
}

ByteRange ColumnBytes(std::string_view line, Encoding encoding, std::int64_t first, std::int64_t last) noexcept {
    first = std::max<std::int64_t>(first, 0);
    last = std::max(last, first);
    if (encoding == Encoding::Windows1252) {
        const auto size = static_cast<std::int64_t>(line.size());
        // Clamped the same way as the UTF-8 walk, which stops at the line's end. For example,
        // columns [5, 20) of a 10-byte line give bytes [5, 10).
        return {static_cast<std::size_t>(std::min(first, size)), static_cast<std::size_t>(std::min(last, size))};
    }
    std::size_t offset = 0;
    std::int64_t column = 0;
    // Each step moves over a whole character, so both ends fall on character boundaries.
    for (; column < first && offset < line.size(); ++column)
        offset += At(line, offset).length;
    const std::size_t start = offset;
    for (; column < last && offset < line.size(); ++column)
        offset += At(line, offset).length;
    return {start, offset};
}

std::int64_t ColumnOf(std::string_view line, Encoding encoding, std::size_t offset) noexcept {
    offset = std::min(offset, line.size());
    if (encoding == Encoding::Windows1252)
        return static_cast<std::int64_t>(offset);
    std::int64_t column = 0;
    // A step covers a whole character, so an offset inside one still counts it. For example,
    // offset 1 inside a two-byte first character gives column 1.
    for (std::size_t at = 0; at < offset; ++column)
        at += At(line, at).length;
    return column;
}

void CharacterOffsets(std::string_view bytes, std::size_t limit, std::vector<std::uint32_t>& offsets) {
    offsets.clear();
    std::size_t offset = 0;
    for (std::size_t column = 0; column < limit && offset < bytes.size(); ++column) {
        offsets.push_back(static_cast<std::uint32_t>(offset));
        offset += At(bytes, offset).length;
    }
    // The final push gives the end of the last character read, so there is one more entry than
    // characters; empty bytes give just 0.
    offsets.push_back(static_cast<std::uint32_t>(offset));
}

std::optional<std::size_t> FirstInvalidUtf8(std::string_view bytes) noexcept {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // An ASCII word holds no invalid byte, so it is skipped whole.
        if (i + 8 <= bytes.size() && AsciiWord(bytes.data() + i)) {
            i += 8;
            continue;
        }
        const Character character = At(bytes, i);
        if (!character.valid)
            return i;
        i += character.length;
    }
    return std::nullopt;
}

void AppendCodePoint(std::string& out, char32_t c) {
    // Standard UTF-8 bit layout. For example, U+00E9 is below 0x800 and becomes C3 A9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf8(std::string& out, std::string_view text, Encoding from) {
    if (from == Encoding::Windows1252) {
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80)
                out += c;
            else
                AppendCodePoint(out, byte < 0xA0 ? windows1252High[byte - 0x80] : byte);
        }
        return;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        const Character character = At(text, i);
        if (character.valid)
            out.append(text.data() + i, character.length);
        else
            AppendCodePoint(out, replacement);
        // Advancing by the returned length replaces an invalid lead byte alone, and the byte after
        // it is read afresh.
        i += character.length;
    }
}

std::optional<std::string> Utf8ToWindows1252(std::string_view utf8) {
    std::string result;
    result.reserve(utf8.size());
    while (!utf8.empty()) {
        const Character character = NextUtf8(utf8);
        if (!character.valid)
            return std::nullopt;
        const auto lead = static_cast<unsigned char>(utf8[0]);
        // Keeps the lead byte's payload bits by sequence length, then shifts in six bits for each
        // trail byte. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t code = character.length == 1   ? lead
                        : character.length == 2 ? (lead & 0x1Fu)
                        : character.length == 3 ? (lead & 0x0Fu)
                                                : (lead & 0x07u);
        for (std::size_t i = 1; i < character.length; ++i)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
        utf8.remove_prefix(character.length);
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            result += static_cast<char>(code);
            continue;
        }
        // A code point below 0x100 here lies in 0x80-0x9F and is refused. So the five C1 controls
        // the table holds convert only from bytes, never back.
        const char16_t* found = code < 0x100 ? std::end(windows1252High)
                                             : std::find(std::begin(windows1252High), std::end(windows1252High), code);
        if (found == std::end(windows1252High))
            return std::nullopt;
        // The table position is the byte's distance from 0x80.
        result += static_cast<char>(0x80 + (found - std::begin(windows1252High)));
    }
    return result;
}

std::string ToUtf8(std::string_view text, Encoding from) {
    std::string out;
    out.reserve(text.size());
    AppendUtf8(out, text, from);
    return out;
}

void Utf8Reader::Take(Character character) noexcept {
    // Records the character index, not the byte offset, of the first invalid character, and only
    // once.
    if (!character.valid && !firstInvalid)
        firstInvalid = characters;
    multiByte |= character.length > 1;
    ++characters;
}

void Utf8Reader::Feed(std::string_view bytes) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t size = bytes.size();
    // A sequence the previous piece cut: completed from this one's first bytes.
    while (waitingSize > 0) {
        // The held bytes plus this piece still fall short of the announced length, which is at
        // most 4, so they fit in waiting.
        if (waitingSize + size < Announced(waiting[0])) {
            std::memcpy(waiting + waitingSize, p, size);
            waitingSize = static_cast<std::uint8_t>(waitingSize + size);
            return;
        }
        unsigned char joined[4];
        // At most four bytes are joined, and Classify decides how many of them form the next
        // character.
        const std::size_t taken = std::min<std::size_t>(4 - waitingSize, size);
        std::memcpy(joined, waiting, waitingSize);
        std::memcpy(joined + waitingSize, p, taken);
        const Character character = Classify(joined, waitingSize + taken);
        Take(character);
        // A valid sequence uses all the held bytes and part of this piece. An invalid one has
        // length 1: with one byte held it takes nothing from the piece, and with more the rest of
        // waiting is joined again.
        if (character.length >= waitingSize) {
            p += character.length - waitingSize;
            size -= character.length - waitingSize;
            waitingSize = 0;
        } else {
            waitingSize = static_cast<std::uint8_t>(waitingSize - character.length);
            std::memmove(waiting, waiting + character.length, waitingSize);
        }
    }
    std::size_t i = 0;
    while (i < size) {
        if (i + 8 <= size && AsciiWord(reinterpret_cast<const char*>(p + i))) {
            i += 8;
            characters += 8;
            continue;
        }
        // A lead whose announced sequence runs past this piece is held for the next Feed, not
        // classified as cut short.
        if (p[i] >= 0x80 && size - i < Announced(p[i])) {
            waitingSize = static_cast<std::uint8_t>(size - i);
            std::memcpy(waiting, p + i, waitingSize);
            return;
        }
        const Character character = Classify(p + i, size - i);
        Take(character);
        i += character.length;
    }
}

void Utf8Reader::Finish() noexcept {
    // Held bytes left at the end are classified alone, so a cut sequence counts as one invalid
    // character per byte.
    std::size_t at = 0;
    while (at < waitingSize) {
        const Character character = Classify(waiting + at, waitingSize - at);
        Take(character);
        at += character.length;
    }
    waitingSize = 0;
}

}  // namespace korvex::encoding
