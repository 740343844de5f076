// What show and export read of a line: its fields' bytes, as far as the line reaches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/Bericht.h"
#include "encoding/Encoding.h"

namespace korvex::cli {

struct FieldText {
    std::string_view value;    // the bytes of the field that the line holds
    std::int64_t missing = 0;  // the characters of the field beyond the line's end
};

// The field in a line of `length` characters, of which `start` holds the first
// (at least as many as the record has).
[[nodiscard]] FieldText FieldOf(const Veld& veld, std::string_view start, std::int64_t length,
                                encoding::Encoding encoding = encoding::Encoding::Windows1252) noexcept;

// The record kinds of a definition with their names, for a message:
// "01 Voorlooprecord, 02 Verzekerdenrecord, ...".
[[nodiscard]] std::string KindsOf(const Bericht& bericht);

}  // namespace korvex::cli
