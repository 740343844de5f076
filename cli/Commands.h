// The korvex tool's command line, callable without a process so that tests can drive it.
#pragma once

#include <ostream>
#include <span>
#include <string_view>

#include "cli/ExitCode.h"

namespace korvex::cli {

// Runs the command line (without the program name). Help and version go to
// out with ExitCode::Ok; bad usage goes to err with ExitCode::Usage. The
// commands and their outputs are described in their help (`korvex help`).
[[nodiscard]] ExitCode Run(std::span<const std::string_view> args, std::ostream& out,
                           std::ostream& err);

}  // namespace korvex::cli
