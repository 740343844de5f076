#include "cli/Printable.h"

#include <cstdint>
#include <cstdio>
#include <optional>

namespace korvex::cli {

namespace {

struct Decoded {
    char32_t codePoint;
    std::size_t length;
};

// The UTF-8 character at the front of text; none for a malformed, overlong or
// surrogate sequence, whose first byte is then shown escaped.
std::optional<Decoded> DecodeUtf8(std::string_view text) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return Decoded{lead, 1};
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return std::nullopt;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return std::nullopt;
    return Decoded{codePoint, length};
}

// Characters that move the cursor, recolour the terminal or reorder what
// follows them on the line.
bool IsControl(char32_t c) noexcept {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A byte as \xNN: an ASCII control character, or a byte that is no UTF-8.
void AppendByte(std::string& out, std::uint8_t byte) {
    switch (byte) {
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    default: break;
    }
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(byte));
    out += buffer;
}

void AppendEscaped(std::string& out, char32_t c) {
    if (c < 0x80) {
        AppendByte(out, static_cast<std::uint8_t>(c));
        return;
    }
    char buffer[12];
    std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
    out += buffer;
}

}  // namespace

std::string Printable(std::string_view text, std::size_t maxCharacters) {
    std::string out;
    std::size_t characters = 0;
    while (!text.empty()) {
        if (characters == maxCharacters) {
            out += "...";
            break;
        }
        const std::optional<Decoded> decoded = DecodeUtf8(text);
        if (!decoded) {
            AppendByte(out, static_cast<std::uint8_t>(text.front()));
            text.remove_prefix(1);
        } else {
            if (IsControl(decoded->codePoint))
                AppendEscaped(out, decoded->codePoint);
            else
                out.append(text.substr(0, decoded->length));
            text.remove_prefix(decoded->length);
        }
        ++characters;
    }
    return out;
}

}  // namespace korvex::cli
