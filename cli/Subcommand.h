// How a subcommand joins the korvex tool: it adds itself, its options and its
// help to the parser, and says what runs when the command line chose it. A new
// command is one such function, listed in the table in Commands.cpp.
#pragma once

#include <functional>
#include <ostream>

#include "cli/ExitCode.h"

namespace CLI {
class App;
}

namespace korvex::cli {

struct Subcommand {
    CLI::App* app;  // the parser's node for it; its run is called when app->parsed()
    std::function<ExitCode(std::ostream& out, std::ostream& err)> run;
};

using AddSubcommand = Subcommand (*)(CLI::App& korvex);

// `korvex catalogue`, in Catalogue.cpp.
[[nodiscard]] Subcommand AddCatalogue(CLI::App& korvex);
// `korvex import`, in Import.cpp.
[[nodiscard]] Subcommand AddImport(CLI::App& korvex);
// `korvex layout check`, in Layout.cpp.
[[nodiscard]] Subcommand AddLayout(CLI::App& korvex);
// `korvex check`, `korvex show` and `korvex export`, in Check.cpp, Show.cpp and Export.cpp.
[[nodiscard]] Subcommand AddCheck(CLI::App& korvex);
[[nodiscard]] Subcommand AddShow(CLI::App& korvex);
[[nodiscard]] Subcommand AddExport(CLI::App& korvex);
// `korvex set` and `korvex trailer`, in Edit.cpp.
[[nodiscard]] Subcommand AddSet(CLI::App& korvex);
[[nodiscard]] Subcommand AddTrailer(CLI::App& korvex);

// Flushes out; a failed write is reported on err, never a short listing as success.
[[nodiscard]] ExitCode Finish(std::ostream& out, std::ostream& err);

}  // namespace korvex::cli
