/*
 * Maps a document's lines to byte spans, and a line's character positions to bytes. The field and
 * trailer edits first slice a line with LineAt, then slice a field inside that line with
 * FieldBytes.
 */
#include "editing/Text.h"

namespace korvex::editing {

std::optional<encoding::ByteRange> FieldBytes(std::string_view line, Encoding encoding, std::int64_t start,
                                              std::int64_t length) noexcept {
    // The overflow test runs before the sum, so start + length cannot wrap. A field that ends
    // exactly at the line's last character still fits.
    if (start < 0 || length < 0 || start > INT64_MAX - length ||
        encoding::CharacterCount(line, encoding) < start + length)
        return std::nullopt;
    return encoding::ColumnBytes(line, encoding, start, start + length);
}

std::optional<LineSpan> LineAt(std::string_view document, std::int64_t index) noexcept {
    if (index < 0)
        return std::nullopt;
    std::size_t begin = 0;
    for (std::int64_t at = 0;; ++at) {
        const std::size_t end = document.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            // The rest is a line unless a line end closed the last: an empty document is one empty line.
            if (at == index && (begin < document.size() || at == 0))
                return LineSpan{begin, document.size() - begin};
            return std::nullopt;
        }
        if (at == index)
            return LineSpan{begin, end - begin};
        // A CR LF pair is skipped as one line end, so "a\r\nb" has lines starting at bytes 0 and
        // 3, with no empty line between them.
        begin = end + (document.substr(end, 2) == "\r\n" ? 2 : 1);
    }
}

}  // namespace korvex::editing
