/*
 * Cuts a field out of a line by character positions, and lists a definition's record kinds for
 * messages. FieldOf clamps the field's start and end to the characters the line holds, converts
 * those columns to byte offsets with ColumnBytes, and reports the part of the field that lies past
 * the line's end.
 */
#include "cli/RecordText.h"

#include <algorithm>

#include "cli/Printable.h"

namespace korvex::cli {

FieldText FieldOf(const Veld& veld, std::string_view start, std::int64_t length, encoding::Encoding encoding) noexcept {
    if (encoding == encoding::Encoding::Utf8 && encoding::IsAscii(start))
        encoding = encoding::Encoding::Windows1252;  // a byte each: no walk over the line
    const auto available = std::min<std::int64_t>(length, encoding::CharacterCount(start, encoding));
    // For example, Start 10 and Lengte 5 on a line of 12 characters give from 10 and to 12. The
    // value is 2 characters and missing is 3.
    const std::int64_t from = std::min<std::int64_t>(std::max(veld.Start, 0), available);
    const std::int64_t to = std::min<std::int64_t>(from + std::max(veld.Lengte, 0), available);
    const encoding::ByteRange bytes = encoding::ColumnBytes(start, encoding, from, to);
    FieldText text;
    text.value = start.substr(bytes.start, bytes.Size());
    text.missing = std::max<std::int64_t>(veld.Lengte, 0) - (to - from);
    return text;
}

std::string KindsOf(const Bericht& bericht) {
    std::string kinds;
    for (const Regel& regel : bericht.Regels) {
        if (!kinds.empty())
            kinds += ", ";
        kinds += Printable(regel.Kenmerk);
        kinds += ' ';
        kinds += Printable(regel.Naam, 200);
    }
    return kinds;
}

}  // namespace korvex::cli
