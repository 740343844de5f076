// The values the tool's options take, checked in its own words: a usage error
// says what the option takes, never the parser's type names or limits.
#pragma once

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace korvex::cli {

// A whole number of at least `least`, in decimal digits only: 010 is ten, not
// the octal eight; 0x10, 1e3, -1 and a number past the largest are refused.
// `what` names it: "a line number". Turns the value into its plain decimal form
// for the parser to store.
inline CLI::Validator DecimalNumber(std::int64_t least, std::string what) {
    const std::string takes = what + ": a whole number from " + std::to_string(least) + " up, in the digits 0-9";
    return CLI::Validator(
        [least, takes](std::string& value) -> std::string {
            const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
            std::int64_t number = 0;
            if (digits) {
                const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
                if (error == std::errc::result_out_of_range)
                    return "'" + value + "' is too large; it takes " + takes;
                if (number < least)
                    return "'" + value + "' is less than " + std::to_string(least) + "; it takes " + takes;
                value = std::to_string(number);
                return {};
            }
            return "'" + value + "' is no number; it takes " + takes;
        },
        "", "DecimalNumber");
}

// One of the words, as they are written.
inline CLI::Validator OneOf(std::initializer_list<std::string_view> words) {
    std::string list;
    for (const std::string_view word : words) {
        list += list.empty() ? "" : ", ";
        list += '\'';
        list += word;
        list += '\'';
    }
    return CLI::Validator(
        [allowed = std::vector<std::string>(words.begin(), words.end()), list](std::string& value) -> std::string {
            for (const std::string& word : allowed)
                if (value == word)
                    return {};
            return "'" + value + "' is not one of its values; it takes " + list;
        },
        "", "OneOf");
}

}  // namespace korvex::cli
