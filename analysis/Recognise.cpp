/*
 * Turns the positions and bytes the editor reports into columns, field stretches, record kinds,
 * trims and character boundaries. Each function stands alone, and out-of-range input is saturated,
 * clamped or cut, so it gives no field or an empty stretch rather than a wrapped value.
 */
#include "analysis/Recognise.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace korvex {

// Example: position 15 on a line starting at 10 is distance 5, so column 6.
std::int32_t ColumnAfter(Position position, Position lineStart) noexcept {
    // In unsigned arithmetic: position - lineStart + 1 overflows for positions
    // near the 64-bit limit, and a column that far finds no field anyway.
    constexpr auto highest = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    if (position >= lineStart) {
        const std::uint64_t distance = static_cast<std::uint64_t>(position) - static_cast<std::uint64_t>(lineStart);
        return distance >= highest ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(distance + 1);
    }
    // A position before the line start gives 1 minus its distance: 9 on a line starting at 10
    // gives column 0.
    const std::uint64_t distance = static_cast<std::uint64_t>(lineStart) - static_cast<std::uint64_t>(position);
    return distance > highest ? std::numeric_limits<std::int32_t>::min() : static_cast<std::int32_t>(1 - static_cast<std::int64_t>(distance));
}

Span FieldSpan(const Veld& veld, Position lineStart, Position lineEnd) noexcept {
    const Position start = lineStart + veld.Start;
    Position length = veld.Lengte;
    if (start + length > lineEnd)
        length = std::max<Position>(lineEnd - start, 0);
    return {start, length};
}

std::string UpToTerminator(std::string text) {
    if (const auto zero = text.find('\0'); zero != std::string::npos)
        text.resize(zero);
    return text;
}

// The view points into `line`, so it is valid only as long as that text lives.
std::optional<std::string_view> RecordKind(std::string_view line) noexcept {
    if (line.size() < 2)
        return std::nullopt;
    return line.substr(0, 2);
}

namespace {
bool IsBlank(unsigned char byte, bool singleByte) noexcept {
    // '\t' through '\r' are tab, line feed, vertical tab, form feed and carriage return.
    return byte == ' ' || (byte >= '\t' && byte <= '\r') || (singleByte && byte == 0xA0);
}
}  // namespace

Trim TrimBlanks(std::string_view text, bool singleByte) noexcept {
    const auto blank = [singleByte](char c) { return IsBlank(static_cast<unsigned char>(c), singleByte); };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    // The backward search stops at `first`, so an all-blank text gives lead equal to its size and
    // kept 0.
    const auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), blank).base();
    return {first - text.begin(), last - first};
}

Position ToCharacterBoundary(std::string_view bytes, Position offset) noexcept {
    const auto size = static_cast<Position>(bytes.size());
    offset = std::clamp<Position>(offset, 0, size);
    // Bytes of the form 10xxxxxx continue a UTF-8 character: offset 1 in the two bytes C3 A9 moves
    // to 2.
    while (offset < size && (static_cast<unsigned char>(bytes[static_cast<std::size_t>(offset)]) & 0xC0) == 0x80)
        ++offset;
    return offset;
}

}  // namespace korvex
