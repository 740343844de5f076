#include "cli/Files.h"

#include <fstream>
#include <random>
#include <system_error>

namespace korvex::cli {

bool ReadFilePart(const std::filesystem::path& path, std::size_t limit, std::string& bytes, std::string& reason) {
    namespace fs = std::filesystem;
    bytes.clear();
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) {
        reason = "there is no such file";
        return false;
    }
    if (fs::is_directory(status)) {
        reason = "this is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "the file cannot be opened";
        return false;
    }
    std::string buffer(64 * 1024, '\0');
    while (bytes.size() <= limit) {
        in.read(buffer.data(), static_cast<std::streamsize>(std::min(buffer.size(), limit + 1 - bytes.size())));
        bytes.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (!in)
            break;
    }
    if (in.bad()) {
        reason = "the file cannot be read";
        return false;
    }
    return true;
}

bool ReplaceFile(const std::filesystem::path& target, std::string_view text, std::string& reason) {
    namespace fs = std::filesystem;
    std::random_device random;
    const fs::path temporary =
        target.parent_path() / (target.filename().native() + fs::path(".korvex-" + std::to_string(random()) + ".tmp").native());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            reason = "a file cannot be made in its folder";
            return false;
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            reason = "writing it failed";
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        reason = error.message();
        return false;
    }
    return true;
}

std::string Shown(const std::filesystem::path& path) {
    try {
        const std::u8string u8 = path.u8string();
        return std::string(u8.begin(), u8.end());
    } catch (const std::exception&) {
        return "?";
    }
}

}  // namespace korvex::cli
