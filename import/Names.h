// Names from a sheet, cased as the catalogue cases its own.
#pragma once

#include <string>
#include <string_view>

namespace korvex {

// A field name as the catalogue writes it: the whole name in small letters, then the
// first character of every blank-separated word a capital when it is a letter.
// "BURGERSERVICENUMMER (BSN) VERZEKERDE" becomes "Burgerservicenummer (bsn) Verzekerde",
// "CLIËNTNUMMER" "Cliëntnummer". Letters are cased in ASCII and Latin-1 (with ÿ/Ÿ),
// which holds every letter of Dutch; others, and bytes that are no UTF-8, stay as
// they are.
[[nodiscard]] std::string TitleCase(std::string_view name);

// A record name as the catalogue writes it: all small letters, the first character a
// capital when it is a letter. "VOORLOOPRECORD" becomes "Voorlooprecord".
[[nodiscard]] std::string SentenceCase(std::string_view name);

// The text with its ASCII letters made capitals.
[[nodiscard]] std::string AsciiUpper(std::string_view text);

}  // namespace korvex
