#include "analysis/LineColumns.h"

#include <algorithm>
#include <limits>

#include "encoding/Encoding.h"

namespace korvex {

namespace {
constexpr int utf8CodePage = 65001;
// The bytes of a line whose characters are counted: more than the longest
// record takes in UTF-8 (1,370 characters of four bytes at most). A longer line
// (a file without line ends) costs no more; its columns beyond are past every field.
constexpr Position countedBytes = Position{1} << 13;
}  // namespace

LineColumns::LineColumns(Editor& editor, DocumentBounds& bounds, Position lineStart, Position lineEnd,
                         std::optional<std::string_view> knownStart)
    : editor(editor), lineStart(lineStart), lineEnd(lineEnd), anchorPosition(lineStart) {
    if (lineEnd <= lineStart || bounds.CodePage() != utf8CodePage)
        return;
    if (knownStart && static_cast<Position>(knownStart->size()) >= lineEnd - lineStart &&
        encoding::IsAscii(knownStart->substr(0, static_cast<std::size_t>(lineEnd - lineStart))))
        return;
    const Span line = bounds.Clamp(lineStart, lineEnd - lineStart);
    if (line.length <= 0)
        return;
    countedEnd = line.start + std::min(line.length, countedBytes);
    const Position count = editor.CountCharacters(line.start, countedEnd);
    if (count != countedEnd - line.start)
        characters = std::clamp<Position>(count, 0, countedEnd - line.start);
}

Position LineColumns::PositionOf(std::int64_t column) {
    if (!characters)
        return lineStart + std::clamp<std::int64_t>(column, 0, std::max<Position>(lineEnd - lineStart, 0));
    column = std::clamp<std::int64_t>(column, 0, *characters);
    if (column == anchorColumn)
        return anchorPosition;
    // Within the line, never past the document: the editor's answer is a position.
    const Position position =
        std::clamp<Position>(editor.PositionRelative(anchorPosition, column - anchorColumn), lineStart, lineEnd);
    anchorColumn = column;
    anchorPosition = position;
    return position;
}

Span LineColumns::Columns(std::int64_t first, std::int64_t last) {
    if (!characters) {
        // Today's byte arithmetic, as FieldSpan does it.
        const Position start = lineStart + first;
        Position length = std::max<std::int64_t>(last - first, 0);
        if (start + length > lineEnd)
            length = std::max<Position>(lineEnd - start, 0);
        return {start, length};
    }
    if (first >= *characters)
        return {lineEnd + (first - *characters), 0};
    const Position start = PositionOf(first);
    return {start, PositionOf(std::max(first, last)) - start};
}

Span LineColumns::Field(const Veld& veld) {
    if (!characters)
        return FieldSpan(veld, lineStart, lineEnd);
    return Columns(veld.Start, static_cast<std::int64_t>(veld.Start) + veld.Lengte);
}

std::int32_t LineColumns::ColumnAfter(Position position) {
    if (!characters || position <= lineStart)
        return korvex::ColumnAfter(position, lineStart);
    if (position >= countedEnd) {
        // Past the last character counted (inside a CR LF): on in bytes.
        const std::int64_t column = *characters + (position - countedEnd) + 1;
        return static_cast<std::int32_t>(std::min<std::int64_t>(column, std::numeric_limits<std::int32_t>::max()));
    }
    const Position count = std::clamp<Position>(editor.CountCharacters(lineStart, position), 0, *characters);
    return static_cast<std::int32_t>(count + 1);
}

}  // namespace korvex
