// `--layouts DIR` of the commands that read documents: the user's layout files
// in the registry beside the built-in definitions, for as long as the command
// runs. A later command (in a test, in the same process) finds the built-in
// ones alone again.
#pragma once

#include <ostream>
#include <string>

#include "cli/ExitCode.h"

namespace korvex::cli {

class UserLayouts {
public:
    UserLayouts() = default;
    UserLayouts(const UserLayouts&) = delete;
    UserLayouts& operator=(const UserLayouts&) = delete;
    ~UserLayouts();

    // Loads and installs the folder's layout files (LoadLayoutFolder, TakeDefinitions,
    // Berichtdefinities::Install), naming on err each that is not used, with its
    // first fault. Unreadable for a folder that is missing or cannot be listed.
    [[nodiscard]] ExitCode Install(const std::string& folder, std::ostream& err);
    [[nodiscard]] bool Installed() const noexcept { return installed; }

private:
    bool installed = false;
};

}  // namespace korvex::cli
