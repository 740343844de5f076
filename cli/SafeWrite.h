// Writing a corrected document: into a new, exclusively created file beside
// the target, then renamed over it, so that the target is either the whole new
// text or as it was. A target that exists and is not a regular file (a folder,
// a device, a pipe, a symbolic link) is refused; an existing one keeps its
// permissions.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvex::cli {

[[nodiscard]] bool WriteSafely(const std::filesystem::path& target, std::string_view bytes, std::string& reason);

}  // namespace korvex::cli
