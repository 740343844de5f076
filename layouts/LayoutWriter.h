// Writes a definition as a layout file (docs/LAYOUTS.md), in the canonical aligned form.
#pragma once

#include <string>

#include "catalogue/Bericht.h"

namespace korvex {

// The layout file of a definition: the head, then each record with its fields, the
// columns aligned across the file, LF line ends, no byte-order mark. A LayoutBericht's
// `bron` lines are written too. Names with a blank at an end, or that look quoted, are
// written between double quotes; control characters in texts are written as blanks, so
// the result is always a file of the right lines. A definition that keeps the rules
// (see ReadLayout) reads back equal to itself.
[[nodiscard]] std::string WriteLayout(const Bericht& bericht);

}  // namespace korvex
