// What of a user's text may be echoed in a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace korvex::cli {

// The text as it can be shown on one terminal line: control characters (C0,
// DEL, C1 and the bidirectional overrides) escaped as \t, \n, \r, \xNN or
// \uNNNN, bytes that are no UTF-8 as \xNN, and cut after maxCharacters
// characters of the text, with "..." in place of the rest.
[[nodiscard]] std::string Printable(std::string_view text, std::size_t maxCharacters = 64);

}  // namespace korvex::cli
