// The text of a document as the editing commands see it: its lines, and a
// field's characters as bytes of a line (characters as encoding/ counts them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "encoding/Encoding.h"

namespace korvex::editing {

using encoding::Encoding;

// The bytes of characters [start, start + length) of a line (without its line
// end); none when the line does not reach their end.
[[nodiscard]] std::optional<encoding::ByteRange> FieldBytes(std::string_view line, Encoding encoding,
                                                            std::int64_t start, std::int64_t length) noexcept;

// One line of a document: [begin, begin + length) without its line end, which
// is LF, CR LF or a lone CR, as the editor and the checks count lines. A final
// line end starts no line.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t length = 0;
};
// Line `index` (from 0), found by reading up to it; none past the last.
[[nodiscard]] std::optional<LineSpan> LineAt(std::string_view document, std::int64_t index) noexcept;

}  // namespace korvex::editing
