#include "editing/Text.h"

namespace korvex::editing {

namespace {

bool IsContinuation(unsigned char c) noexcept { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at text[at], or 0.
std::size_t SequenceLength(std::string_view text, std::size_t at) noexcept {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t code = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        code = c & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(next))
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
        return 0;
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) noexcept {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

Encoding DetectEncoding(std::string_view document) noexcept {
    bool multiByte = false;
    for (std::size_t at = 0; at < document.size();) {
        const std::size_t length = SequenceLength(document, at);
        if (length == 0)
            return Encoding::SingleByte;
        multiByte |= length > 1;
        at += length;
    }
    return multiByte ? Encoding::Utf8 : Encoding::SingleByte;
}

// In UTF-8 an invalid byte counts as one character, as the editor counts it.
std::int64_t CharacterCount(std::string_view text, Encoding encoding) noexcept {
    if (encoding == Encoding::SingleByte)
        return static_cast<std::int64_t>(text.size());
    std::int64_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const std::size_t length = SequenceLength(text, at);
        at += length == 0 ? 1 : length;
    }
    return count;
}

std::optional<ByteRange> CharactersToBytes(std::string_view line, Encoding encoding, std::int64_t start,
                                           std::int64_t length) noexcept {
    if (start < 0 || length < 0)
        return std::nullopt;
    if (encoding == Encoding::SingleByte) {
        if (static_cast<std::uint64_t>(start) + static_cast<std::uint64_t>(length) > line.size())
            return std::nullopt;
        return ByteRange{static_cast<std::size_t>(start), static_cast<std::size_t>(start + length)};
    }
    std::size_t at = 0;
    std::int64_t character = 0;
    const auto advance = [&] {
        const std::size_t n = SequenceLength(line, at);
        at += n == 0 ? 1 : n;
        ++character;
    };
    while (character < start && at < line.size())
        advance();
    if (character < start)
        return std::nullopt;
    const std::size_t begin = at;
    while (character < start + length && at < line.size())
        advance();
    if (character < start + length)
        return std::nullopt;
    return ByteRange{begin, at};
}

std::vector<LineSpan> SplitLines(std::string_view document) {
    std::vector<LineSpan> lines;
    std::size_t begin = 0;
    for (std::size_t at = 0; at < document.size(); ++at) {
        if (document[at] != '\n' && document[at] != '\r')
            continue;
        lines.push_back({begin, at - begin});
        if (document[at] == '\r' && at + 1 < document.size() && document[at + 1] == '\n')
            ++at;
        begin = at + 1;
    }
    if (begin < document.size() || lines.empty())
        lines.push_back({begin, document.size() - begin});
    return lines;
}

}  // namespace korvex::editing
