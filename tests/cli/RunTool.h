// The korvex tool run in process, as the tests of its commands call it.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Commands.h"

namespace korvex::cli {

struct Result {
    ExitCode code;
    std::string out;
    std::string err;
};

inline Result RunTool(std::vector<std::string_view> args) {
    std::ostringstream out, err;
    const ExitCode code = cli::Run(args, out, err);
    return {code, out.str(), err.str()};
}

// The text's lines, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

}  // namespace korvex::cli
