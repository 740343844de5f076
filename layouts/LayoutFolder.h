// The user's folder of layout files: which are there, which are used, and what is
// wrong with the others.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "layouts/LayoutBericht.h"
#include "layouts/LayoutFault.h"

namespace korvex {

// What a layout file looked like when the folder was listed.
struct LayoutFileStamp {
    std::filesystem::path path;
    bool regular = true;  // false: named as a layout file, but a folder, a device, a pipe...
    std::uintmax_t size = 0;
    std::filesystem::file_time_type modified{};

    bool operator==(const LayoutFileStamp&) const = default;
};

// The folder's layout files by name, size and modification time: cheap to take (a
// listing, no reading) and equal for a folder whose layout files did not change.
struct LayoutFolderSignature {
    std::vector<LayoutFileStamp> files;  // in the loader's order

    bool operator==(const LayoutFolderSignature&) const = default;
};

struct LayoutFileResult {
    std::filesystem::path path;
    std::string name;  // the file name in UTF-8, for showing
    bool used = false;
    // Set when used, until TakeDefinitions moves it out.
    std::unique_ptr<LayoutBericht> bericht;
    std::vector<LayoutFault> faults;  // empty when used

    [[nodiscard]] const LayoutFault* FirstFault() const noexcept {
        return faults.empty() ? nullptr : &faults.front();
    }
};

struct LayoutFolder {
    std::vector<LayoutFileResult> files;
    LayoutFolderSignature signature;  // taken before the files were read
    // Set when the folder is there but could not be listed; a missing folder is no error.
    std::error_code error;
};

// Whether a file name is a layout file's: it ends in ".layout", in any case.
[[nodiscard]] bool IsLayoutFileName(std::string_view name) noexcept;

// The layout files of a folder together are read up to this many bytes: a folder of
// some hundred layouts holds a few MB. The files past it are named, not read.
inline constexpr std::uintmax_t LayoutMaxFolderBytes = 16u * 1024u * 1024u;

// The entries of the folder whose names end in ".layout" (in any case), in order of
// their names (letters compared without case, then byte by byte); those that are no
// regular file too, so that they are named rather than passed over.
[[nodiscard]] LayoutFolderSignature SignLayoutFolder(const std::filesystem::path& folder);

// Reads every layout file of the folder in that order, each of at most LayoutMaxFileBytes
// and all of them of at most LayoutMaxFolderBytes; an entry that is no regular file is
// not read, with NotARegularFile as its fault.
// A valid file is used unless an earlier file gives the same class; then it is not,
// with DuplicateClass as its fault. Never throws for anything the folder holds.
[[nodiscard]] LayoutFolder LoadLayoutFolder(const std::filesystem::path& folder);

// Moves the used definitions out, in file order, as Berichtdefinities::Install takes them.
[[nodiscard]] std::vector<std::unique_ptr<const Bericht>> TakeDefinitions(LayoutFolder& folder);

}  // namespace korvex
