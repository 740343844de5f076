// Findings as GoogleTest shows them on a failure, and as lists tests compare.
#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "checks/DocumentCheck.h"

namespace korvex::checks {

// GoogleTest finds this overload through argument lookup. It prints line:start-end, the rule id,
// the field name in brackets when one is set, and then the English message.
inline void PrintTo(const Finding& finding, std::ostream* out) {
    *out << finding.line << ':' << finding.columnStart << '-' << finding.columnEnd << ' ' << RuleId(finding.rule);
    if (!finding.veld.empty())
        *out << " [" << finding.veld << ']';
    *out << ' ' << Message(finding, Language::English);
}

inline std::string Describe(const std::vector<Finding>& findings) {
    std::string text;
    for (const Finding& finding : findings) {
        std::ostringstream line;
        PrintTo(finding, &line);
        text += "\n  " + line.str();
    }
    // Puts each finding on its own indented line, and shows "(none)" for an empty list so the
    // failure text never ends bare.
    return text.empty() ? "\n  (none)" : text;
}

}  // namespace korvex::checks
