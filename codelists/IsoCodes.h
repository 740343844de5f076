// The ISO 3166-1 alpha-2 country codes and ISO 4217 currency codes, generated
// at build time from Debian's iso-codes package (tools/generate_iso_codes.py).
#pragma once

#include <span>
#include <string_view>

namespace korvex::codelists {

struct BuiltInCode {
    std::string_view code;
    std::string_view meaning;  // English, UTF-8
};

// Ascending by code.
[[nodiscard]] std::span<const BuiltInCode> IsoCountries() noexcept;
[[nodiscard]] std::span<const BuiltInCode> IsoCurrencies() noexcept;

}  // namespace korvex::codelists
