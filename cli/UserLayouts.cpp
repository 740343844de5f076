/*
 * Scopes user layout definitions to this object's lifetime. Install loads the folder, reports on
 * err the first fault of each faulty file, and hands the definitions to
 * Berichtdefinities::Install. After a successful Install, the destructor installs an empty set.
 */
#include "cli/UserLayouts.h"

#include <exception>
#include <filesystem>

#include "catalogue/Berichtdefinities.h"
#include "cli/Files.h"
#include "cli/Printable.h"
#include "layouts/LayoutFolder.h"

namespace korvex::cli {

namespace {

// The file's path in UTF-8; its name alone where the path cannot be converted.
std::string Shown(const LayoutFileResult& file) {
    // u8string can throw when the path has no UTF-8 form, and the report then shows the file's
    // name alone.
    try {
        const std::u8string path = file.path.u8string();
        return {path.begin(), path.end()};
    } catch (const std::exception&) {
        return file.name;
    }
}

}  // namespace

UserLayouts::~UserLayouts() {
    if (installed)
        Berichtdefinities::Install({});
}

ExitCode UserLayouts::Install(const std::string& folder, std::ostream& err) {
    namespace fs = std::filesystem;
    if (!IsFolderOption("--layouts", folder, err))
        return ExitCode::Unreadable;
    const fs::path path(folder);
    LayoutFolder loaded = LoadLayoutFolder(path);
    // A folder that cannot be listed stops the command with Unreadable; faults in single files do
    // not.
    if (loaded.error) {
        err << "korvex: --layouts: the folder '" << Printable(folder, 1024)
            << "' cannot be listed: " << Printable(loaded.error.message(), 300) << '\n';
        return ExitCode::Unreadable;
    }
    for (const LayoutFileResult& file : loaded.files)
        if (const LayoutFault* fault = file.FirstFault()) {
            err << "korvex: " << Printable(Shown(file), 1024);
            if (fault->line > 0)
                err << ':' << fault->line;
            err << ": " << Printable(Message(*fault, Language::English), 300) << "; the file is not used\n";
        }
    // Files with faults were reported above, and the command goes on with Ok.
    Berichtdefinities::Install(TakeDefinitions(loaded));
    installed = true;
    return ExitCode::Ok;
}

}  // namespace korvex::cli
