// Reads a layout file (docs/LAYOUTS.md) into a definition, or lists what is wrong with it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "layouts/LayoutBericht.h"
#include "layouts/LayoutFault.h"

namespace korvex {

// Faults after which the reader stops: a file of nothing but faults stays cheap to report.
inline constexpr std::size_t LayoutMaxFaults = 100;

// Exactly one of the two is set: a file with any fault gives no definition.
struct LayoutReadResult {
    std::unique_ptr<LayoutBericht> bericht;
    std::vector<LayoutFault> faults;  // in line order, file-wide ones (line 0) last
};

// Reads the bytes of a layout file. The file name is only remembered by the definition.
// Every fault is listed (up to LayoutMaxFaults), with its line, so that a person can
// mend them all at once. The definition's records are in ascending record kind.
[[nodiscard]] LayoutReadResult ReadLayout(std::string_view text, std::string_view fileName);

}  // namespace korvex
