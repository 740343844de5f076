// The text of a document as the editing commands see it: its lines, and a
// field's characters as bytes of a line (characters as encoding/ counts them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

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
[[nodiscard]] std::vector<LineSpan> SplitLines(std::string_view document);

}  // namespace korvex::editing
