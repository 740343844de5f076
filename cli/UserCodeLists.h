// `--codes DIR` of korvex check: the user's code lists beside the built-in
// ones for as long as the command runs.
#pragma once

#include <ostream>
#include <string>

#include "cli/ExitCode.h"

namespace korvex::cli {

class UserCodeLists {
public:
    UserCodeLists() = default;
    UserCodeLists(const UserCodeLists&) = delete;
    UserCodeLists& operator=(const UserCodeLists&) = delete;
    ~UserCodeLists();

    // Loads and installs the folder's *.tsv lists, naming on err each file that
    // is not used, with its faults. Unreadable for a folder that is missing or
    // cannot be listed.
    [[nodiscard]] ExitCode Install(const std::string& folder, std::ostream& err);

private:
    bool installed = false;
};

}  // namespace korvex::cli
