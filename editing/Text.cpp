#include "editing/Text.h"

namespace korvex::editing {

std::optional<encoding::ByteRange> FieldBytes(std::string_view line, Encoding encoding, std::int64_t start,
                                              std::int64_t length) noexcept {
    if (start < 0 || length < 0 || start > INT64_MAX - length ||
        encoding::CharacterCount(line, encoding) < start + length)
        return std::nullopt;
    return encoding::ColumnBytes(line, encoding, start, start + length);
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
