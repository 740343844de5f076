// The text of a document as the editing commands see it: its encoding, its
// lines, and a field's characters as bytes of a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace korvex::editing {

// A field's positions are characters: in a single-byte document every byte is
// one, in UTF-8 a multi-byte sequence is one.
enum class Encoding : std::uint8_t { SingleByte, Utf8 };

// UTF-8 when the document is valid UTF-8 and holds at least one multi-byte
// sequence; anything else is single-byte (Windows-1252).
[[nodiscard]] Encoding DetectEncoding(std::string_view document) noexcept;
[[nodiscard]] bool IsValidUtf8(std::string_view text) noexcept;
[[nodiscard]] std::int64_t CharacterCount(std::string_view text, Encoding encoding) noexcept;

struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0;
};
// The bytes of characters [start, start + length) of a line (without its line
// end); none when the line does not reach their end.
[[nodiscard]] std::optional<ByteRange> CharactersToBytes(std::string_view line, Encoding encoding, std::int64_t start,
                                                         std::int64_t length) noexcept;

// One line of a document: [begin, begin + length) without its line end, which
// is LF, CR LF or a lone CR, as the editor and the checks count lines. A final
// line end starts no line.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t length = 0;
};
[[nodiscard]] std::vector<LineSpan> SplitLines(std::string_view document);

}  // namespace korvex::editing
