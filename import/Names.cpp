#include "import/Names.h"
#include "encoding/Encoding.h"

#include <cstdint>

namespace korvex {

namespace {

constexpr char32_t noCharacter = 0xFFFFFFFF;

// The UTF-8 character at text[at], and its length; noCharacter for a byte that starts none.
char32_t Decode(std::string_view text, std::size_t at, std::size_t& length) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    length = 1;
    if (lead < 0x80)
        return lead;
    std::size_t size = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0)
        size = 2, c = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0)
        size = 3, c = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0)
        size = 4, c = lead & 0x07;
    else
        return noCharacter;
    if (at + size > text.size())
        return noCharacter;
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return noCharacter;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[size] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return noCharacter;
    length = size;
    return c;
}


// Latin-1's capitals are U+00C0-U+00DE and its small letters U+00E0-U+00FE, 0x20
// apart, but for the signs × and ÷ between them; ÿ's capital lies in Latin Extended-A.
char32_t Lower(char32_t c) noexcept {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    return c == 0x178 ? 0xFF : c;
}

char32_t Upper(char32_t c) noexcept {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    return c == 0xFF ? 0x178 : c;
}

// Lower-cases the whole text; upper-cases each character for which capital(previous
// character, is first) says so. Bytes that are no UTF-8 are kept.
template <typename Capital>
std::string Recase(std::string_view text, Capital capital) {
    std::string out;
    out.reserve(text.size());
    char32_t previous = noCharacter;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        const char32_t c = Decode(text, at, length);
        if (c == noCharacter)
            out += text[at];
        else
            encoding::AppendCodePoint(out, capital(previous, at == 0) ? Upper(Lower(c)) : Lower(c));
        previous = c;
        at += length;
    }
    return out;
}

}  // namespace

std::string TitleCase(std::string_view name) {
    return Recase(name, [](char32_t previous, bool first) { return first || previous == ' '; });
}

std::string SentenceCase(std::string_view name) {
    return Recase(name, [](char32_t, bool first) { return first; });
}

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

}  // namespace korvex
