/*
 * Scopes the user's code lists to this object's lifetime. Install loads a folder through
 * LoadCodeListFolder, reports the faults of each file it leaves out and installs the rest. The
 * destructor then installs an empty user set.
 */
#include "cli/UserCodeLists.h"

#include <exception>
#include <filesystem>

#include "cli/Files.h"
#include "cli/Printable.h"
#include "codelists/CodeList.h"

namespace korvex::cli {

UserCodeLists::~UserCodeLists() {
    // Only an object whose Install got this far clears the registry; a failed or unused one leaves
    // it as it was.
    if (installed)
        codelists::Install({});
}

ExitCode UserCodeLists::Install(const std::string& folder, std::ostream& err) {
    namespace fs = std::filesystem;
    if (!IsFolderOption("--codes", folder, err))
        return ExitCode::Unreadable;
    const fs::path path(folder);
    codelists::CodeListFolder loaded;
    try {
        loaded = codelists::LoadCodeListFolder(path);
    } catch (const std::exception& e) {
        err << "korvex: --codes: " << Printable(e.what(), 1024) << '\n';
        return ExitCode::Unreadable;
    }
    for (const codelists::CodeListFault& fault : loaded.faults) {
        err << "korvex: " << Printable((path / fault.file).string(), 1024);
        if (fault.line > 0)
            err << ':' << fault.line;
        err << ": " << Printable(fault.message, 300) << "; the list is not used\n";
    }
    codelists::Install(std::move(loaded.lists));
    installed = true;
    return ExitCode::Ok;
}

}  // namespace korvex::cli
