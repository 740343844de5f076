// A line's character columns as positions of the document. A record's
// positions are characters: in a UTF-8 document (code page 65001) a field's
// start and end are counted in characters from the line's start, which the
// editor converts (SCI_COUNTCHARACTERS, SCI_POSITIONRELATIVE). A line of
// single-byte characters, and every line in another code page, counts bytes
// and costs no request more than it always did.
#pragma once

#include <optional>
#include <string_view>

#include "analysis/DocumentBounds.h"
#include "analysis/Editor.h"
#include "analysis/Recognise.h"
#include "catalogue/Bericht.h"

namespace korvex {

class LineColumns {
public:
    // knownStart: the line's first bytes where the caller has read them (the
    // caret line): when they are the whole line and all ASCII, nothing is asked.
    LineColumns(Editor& editor, DocumentBounds& bounds, Position lineStart, Position lineEnd,
                std::optional<std::string_view> knownStart = std::nullopt);

    [[nodiscard]] Position LineStart() const noexcept { return lineStart; }
    [[nodiscard]] Position LineEnd() const noexcept { return lineEnd; }
    // Columns are bytes on this line.
    [[nodiscard]] bool Bytes() const noexcept { return !characters; }
    // The line's columns, its line end not counted (of a line longer than any
    // record, those of its first 8 KiB).
    [[nodiscard]] std::int64_t Length() const noexcept { return characters ? *characters : lineEnd - lineStart; }

    // The position of a column, cut to [line start, line end].
    [[nodiscard]] Position PositionOf(std::int64_t column);
    // Columns [first, last) cut at the line's end (as FieldSpan cuts a field);
    // a stretch that begins past the end is empty.
    [[nodiscard]] Span Columns(std::int64_t first, std::int64_t last);
    [[nodiscard]] Span Field(const Veld& veld);
    // The column FindVeldAt takes for a caret or click position (see ColumnAfter).
    [[nodiscard]] std::int32_t ColumnAfter(Position position);

private:
    Editor& editor;
    Position lineStart;
    Position lineEnd;
    std::optional<Position> characters;  // of the line, where they are not its bytes
    Position countedEnd = 0;             // where the count of characters stopped
    // The last column converted: the next is asked relative to it, so that a
    // walk over a line's fields steps over each character once.
    std::int64_t anchorColumn = 0;
    Position anchorPosition = 0;
};

}  // namespace korvex
