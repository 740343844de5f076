/*
 * Cuts requested ranges to the document and moves UTF-8 positions to a character's start, asking
 * the editor for the length and code page only once per object, so one object serves one operation
 * on unchanged text.
 */
#include "analysis/DocumentBounds.h"

#include <algorithm>
#include <limits>

namespace korvex {

namespace {
constexpr int utf8CodePage = 65001;
constexpr Position longestCharacter = 4;  // bytes of one UTF-8 character
}  // namespace

Position DocumentBounds::Length() {
    if (!documentLength)
        documentLength = std::max<Position>(editor.Length(), 0);
    return *documentLength;
}

int DocumentBounds::CodePage() {
    if (!codePage)
        codePage = editor.CodePage();
    return *codePage;
}

Position DocumentBounds::CharacterStart(Position position) {
    if (CodePage() != utf8CodePage)
        return position;
    const Span around = Clamp(position, longestCharacter);
    // At the document's end no byte follows the position, so it stands as given.
    if (around.length == 0)
        return position;
    return around.start + ToCharacterBoundary(editor.TextRange(around.start, around.End()), 0);
}

Span DocumentBounds::Clamp(Position start, Position length) {
    const Position size = Length();
    const Position first = std::clamp<Position>(start, 0, size);
    // Saturated: a request near the 64-bit limit must not wrap onto the text.
    Position end = 0;
    if (__builtin_add_overflow(start, std::max<Position>(length, 0), &end))
        end = std::numeric_limits<Position>::max();
    // Clamping the end to at least `first` keeps the length non-negative: start -5 with length 3
    // gives end -2, so the span is [0, 0).
    const Position last = std::clamp<Position>(end, first, size);
    return {first, last - first};
}

}  // namespace korvex
