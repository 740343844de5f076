// The language of the tool's own words (summaries, reasons), as `check --lang`
// chooses it for the command that runs; English otherwise.
#pragma once

#include <string>
#include <string_view>

#include "checks/Finding.h"

namespace korvex::cli {

// Set at the start of each command line (English) and by a command that takes --lang.
void SetLanguage(checks::Language language) noexcept;

// The English or the Dutch words, as the language is.
[[nodiscard]] std::string Words(std::string_view english, std::string_view dutch);

}  // namespace korvex::cli
