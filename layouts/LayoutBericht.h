// A message definition read from a layout file (see docs/LAYOUTS.md).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Bericht.h"

namespace korvex {

// The limits of a layout file; a file beyond any of them is not read.
inline constexpr std::size_t LayoutMaxFileBytes = 4u * 1024u * 1024u;
inline constexpr std::size_t LayoutMaxLineBytes = 4096;
inline constexpr std::size_t LayoutMaxRecords = 100;
inline constexpr std::size_t LayoutMaxFields = 1000;        // in one record
inline constexpr std::int32_t LayoutMaxPosition = 100'000;  // a record's length

// A Bericht that owns every text its string_views point to, so that it can live
// as long as the registry wants it to. It never moves (Bericht is not movable),
// which keeps those views valid.
class LayoutBericht final : public Bericht {
public:
    explicit LayoutBericht(std::string bestand) : bestand_(std::move(bestand)) {}

    // The name of the file it was read from (UTF-8), as given to the reader.
    [[nodiscard]] const std::string& Bestand() const noexcept { return bestand_; }

    // Where the layout comes from: the head's `bron` line, and each record's, by the
    // index of the record in Regels. Empty where the file gives none.
    std::string_view Bron;
    std::vector<std::string_view> RegelBronnen;

    // Copies text into storage of this definition; the view stays valid as long as
    // the definition. For building one from another source than a layout file.
    [[nodiscard]] std::string_view Keep(std::string_view text) { return texts_.emplace_back(text); }

private:
    std::string bestand_;
    std::deque<std::string> texts_;  // a deque never moves its elements
};

}  // namespace korvex
