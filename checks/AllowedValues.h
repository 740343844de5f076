// A field's allowed values as Vektis' sheet writes them: a list of literals
// ("D|C", "01", "187|428|430") or a regular expression ("\s{10}|^[^\s].{9}"),
// matched against the whole value.
#pragma once

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/Encoding.h"

namespace korvex::checks {

class AllowedValues {
public:
    // Null when the expression cannot be read as either: the field is then not
    // checked for values.
    [[nodiscard]] static std::shared_ptr<const AllowedValues> Compile(std::string_view expression);

    // A literal matches the value without its trailing blanks; an expression the value
    // as it is, character by character: in UTF-8 a letter such as "é" is one character.
    [[nodiscard]] bool Accepts(std::string_view value,
                               encoding::Encoding encoding = encoding::Encoding::Windows1252) const;

    // The longest value an expression is matched against; a longer one is accepted unchecked.
    static constexpr std::size_t MaxMatched = 1024;

private:
    [[nodiscard]] static std::shared_ptr<const AllowedValues> Make(std::string_view expression);

    std::vector<std::string> literals;
    std::optional<std::regex> expression;
};

}  // namespace korvex::checks
