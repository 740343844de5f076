// What the checks read from the names in a definition: which fields hold a
// citizen service number, a detail record's identification, a debit/credit
// indicator; which trailer fields count which records and which total which
// amounts; and how the record kinds nest. The catalogue carries no such
// relations, only names, so every reading of a name is here, in one place.
// Names compare case-insensitively (ASCII): user layouts may write them in the
// sheets' capitals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "catalogue/Bericht.h"

namespace korvex::checks {

inline constexpr std::string_view HeaderKind = "01";
inline constexpr std::string_view CommentKind = "98";
inline constexpr std::string_view TrailerKind = "99";

[[nodiscard]] bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept;

// "Burgerservicenummer (bsn) Verzekerde" and any other name containing the word.
[[nodiscard]] bool IsBsnField(std::string_view naam) noexcept;
// "Identificatie Detailrecord": the number a comment record repeats of its detail record.
[[nodiscard]] bool IsDetailIdField(std::string_view naam) noexcept;
// "Indicatie Debet/credit", with or without a "(01)" suffix.
[[nodiscard]] bool IsDebitCreditField(std::string_view naam) noexcept;

// Whether a field of zeros is a field not filled, and so a fault where the field
// is mandatory: a numeric identifier, code, sequence number or count (Uzovi
// 0000, BSN 000000000, number of services 0000). Not an amount, tariff,
// percentage or quantity, which may be zero; not a field whose condition
// speaks of zeros, nor one whose values a list or expression decides.
[[nodiscard]] bool ZerosAreUnfilled(const Veld& veld) noexcept;

// The records a trailer counter counts: every line but header and trailer, or
// the lines of one record of the definition (its index in Regels).
struct CounterTarget {
    bool allDetails = false;
    std::size_t regel = 0;
};
[[nodiscard]] std::optional<CounterTarget> CounterOf(const Bericht& bericht, std::string_view trailerVeld);

// Whether a trailer field is a total, and whether a detail field is one of the
// amounts it totals.
[[nodiscard]] bool IsTotalField(std::string_view trailerVeld) noexcept;
[[nodiscard]] bool IsAmountOf(std::string_view trailerVeld, std::string_view detailVeld) noexcept;

// How the detail records of a definition nest, for the order rule.
enum class Nesting : std::uint8_t {
    Unknown,     // a name outside the table: the order of detail kinds is not checked
    OpensGroup,  // a kind after which the higher kinds start again (a new insured, a new performance)
    Inside,      // a kind that only follows its group's lower kinds
};
[[nodiscard]] Nesting NestingOf(std::string_view regelNaam) noexcept;

}  // namespace korvex::checks
