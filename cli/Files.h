// Reading and writing the files the tool's commands name.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace korvex::cli {

// The system's words for an errno value: "Permission denied".
[[nodiscard]] std::string ErrorText(int error);

// Opens a file to read, in binary. On failure null, and reason says why in the words
// every command uses ("there is no such file", "this is a folder, not a file", "the file
// cannot be opened: Permission denied").
[[nodiscard]] std::FILE* OpenToRead(const std::filesystem::path& path, std::string& reason);

// Reads at most limit + 1 bytes, so that a larger file is told apart without reading it
// all. On failure, says why in reason (as OpenToRead).
[[nodiscard]] bool ReadFilePart(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                                std::string& reason);

// Writes the text to a new file beside the target (made exclusively, so that nothing
// that lies there is written through), then renames it over the target: the target is
// the whole text or stays as it was. A target that exists must be a regular file (not a
// device, a pipe, a folder or a symbolic link); its permissions are kept. On failure,
// says why in reason.
[[nodiscard]] bool ReplaceFile(const std::filesystem::path& target, std::string_view text, std::string& reason);

// A path as given on the command line, as text to show (before Printable).
[[nodiscard]] std::string Shown(const std::filesystem::path& path);

// Whether the folder an option names (--layouts, --codes) is one; if not, says so on err:
// "korvex: --layouts: no folder named 'DIR'" (or "not a folder: 'DIR'").
[[nodiscard]] bool IsFolderOption(std::string_view option, const std::string& folder, std::ostream& err);

}  // namespace korvex::cli
