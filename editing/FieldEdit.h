// A field's new value written as the layout wants it: numeric right-aligned and
// zero-filled, alphanumeric left-aligned and blank-filled, never cut. A value
// that does not fit is refused with the reason. The line's length in
// characters never changes; in UTF-8 its length in bytes may.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Bericht.h"
#include "checks/Finding.h"
#include "editing/Text.h"

namespace korvex::editing {

using checks::Language;

// Whether a field holds a number: its type "N", or no type and a pattern of only N.
[[nodiscard]] bool IsNumeric(const Veld& veld) noexcept;

// The field's new characters (in the document's encoding), or the reason why
// the value does not fit. The value is taken as given, in the document's encoding.
struct Fit {
    std::string written;  // exactly the field's length in characters; empty when refused
    std::string refusal;  // empty when it fits

    [[nodiscard]] bool Fits() const noexcept { return refusal.empty(); }
};
[[nodiscard]] Fit FitValue(const Veld& veld, std::string_view value, Encoding encoding, Language language);

// One replacement of the document's bytes [offset, offset + length).
struct Edit {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::string bytes;
};
// The document with the edits made; they lie in ascending order and do not overlap.
[[nodiscard]] std::string Apply(std::string_view document, const std::vector<Edit>& edits);

// A field's value before and after an edit, for the user to read.
struct Change {
    std::int64_t line = 0;  // 0-based
    const Veld* veld = nullptr;
    std::string before;
    std::string after;
};

// A field in a record: by its element number ("0413", or "13" within the
// record), or by its name, case as it is or not.
[[nodiscard]] const Veld* FindField(const Regel& regel, std::string_view numberOrName) noexcept;

// The edit that writes value into a field of line `line` (0-based) of the
// document, or the reason why it cannot: the line's record kind unknown to the
// definition, the line too short for the field, the value not fitting.
struct FieldEdit {
    std::string refusal;
    Edit edit;
    Change change;
};
[[nodiscard]] FieldEdit EditField(const Bericht& bericht, std::string_view document, Encoding encoding,
                                  std::int64_t line, std::string_view field, std::string_view value,
                                  Language language);
// The same on one line's bytes (without its line end), for the editor, which
// reads only the caret's line; edit.offset counts from the line's start.
[[nodiscard]] FieldEdit EditFieldInLine(const Bericht& bericht, std::string_view lineBytes, Encoding encoding,
                                        const Veld& veld, std::string_view value, Language language);

}  // namespace korvex::editing
