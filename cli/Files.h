// Reading and writing the files the tool's commands name.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace korvex::cli {

// Reads at most limit + 1 bytes, so that a larger file is told apart without reading it
// all. On failure, says why in reason ("there is no such file").
[[nodiscard]] bool ReadFilePart(const std::filesystem::path& path, std::size_t limit, std::string& bytes,
                                std::string& reason);

// Writes the text to a new file beside the target, then renames it over the target: the
// target is the whole text or stays as it was. On failure, says why in reason.
[[nodiscard]] bool ReplaceFile(const std::filesystem::path& target, std::string_view text, std::string& reason);

// A path as given on the command line, as text to show (before Printable).
[[nodiscard]] std::string Shown(const std::filesystem::path& path);

}  // namespace korvex::cli
