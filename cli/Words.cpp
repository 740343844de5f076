/*
 * Words reads a file-wide setting and picks the Dutch text only while SetLanguage has chosen
 * Dutch.
 */
#include "cli/Words.h"

namespace korvex::cli {

namespace {

checks::Language current = checks::Language::English;

}  // namespace

void SetLanguage(checks::Language language) noexcept {
    current = language;
}

std::string Words(std::string_view english, std::string_view dutch) {
    return std::string(current == checks::Language::Dutch ? dutch : english);
}

}  // namespace korvex::cli
