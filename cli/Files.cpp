/*
 * Gathers the file work the commands share: opening a file to read, reading at most a limit plus
 * one byte, replacing a file whole, and turning a path into text to show. Failures never throw;
 * each function returns false or null and fills the caller's reason string with words a message
 * can print. ReplaceFile calls the private helpers in a fixed order: it makes a temporary file
 * exclusively, writes all of it, closes it, copies the target's permissions onto it and renames it
 * over the target, so the target is never half written.
 */
#include "cli/Files.h"

#include "cli/Printable.h"
#include "cli/Words.h"

#include <cerrno>
#include <random>
#include <system_error>

#include <fcntl.h>
#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

namespace korvex::cli {

// The generic category gives the portable errno text, the same on every platform.
std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

namespace {

// What lies at the path without following a symbolic link, in the words of a reason.
std::string KindOf(std::filesystem::file_type type) {
    namespace fs = std::filesystem;
    // Called only for a path that exists and is not a regular file, so the default case covers
    // what the listed kinds do not.
    switch (type) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::symlink: return "a symbolic link";
    case fs::file_type::block:
    case fs::file_type::character: return "a device";
    case fs::file_type::fifo: return "a pipe (FIFO)";
    case fs::file_type::socket: return "a socket";
    default: return "not a regular file";
    }
}

// A new file of that name, made exclusively: nothing that lies there already is
// opened, a symbolic link included. -1 when it cannot be made.
int CreateExclusively(const std::filesystem::path& path) {
#if defined(_WIN32)
    // Windows has no O_NOFOLLOW. _O_EXCL alone makes the call fail if anything already lies at the
    // path, and _O_BINARY stops any line-end translation of the written bytes.
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    // O_CREAT with O_EXCL fails on any existing path, a dangling symbolic link included. The mode
    // 0666 is reduced by the process umask.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
#endif
}

bool WriteAll(int descriptor, std::string_view text) {
    while (!text.empty()) {
#if defined(_WIN32)
        // _write takes an unsigned count and returns an int, so writes go in pieces of at most 1
        // MiB to keep the result in range.
        const int chunk = static_cast<int>(std::min<std::size_t>(text.size(), 1u << 20));
        const int written = _write(descriptor, text.data(), static_cast<unsigned>(chunk));
#else
        const ssize_t written = ::write(descriptor, text.data(), text.size());
#endif
        // A write interrupted by a signal is retried. A write of zero bytes counts as a failure,
        // which keeps the loop from spinning forever.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool Close(int descriptor) {
#if defined(_WIN32)
    return _close(descriptor) == 0;
#else
    return ::close(descriptor) == 0;
#endif
}

}  // namespace

// The error_code overload of status does not throw; on error the type comes back as none, and the
// code goes on to fopen, which then gives the reason.
std::FILE* OpenToRead(const std::filesystem::path& path, std::string& reason) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        reason = Words("there is no such file", "dit bestand bestaat niet");
        return nullptr;
    }
    if (status.type() == fs::file_type::directory) {
        reason = Words("this is a folder, not a file", "dit is een map, geen bestand");
        return nullptr;
    }
    // errno is cleared so that only fopen's own error is reported, not one left from an earlier
    // call.
    errno = 0;
#if defined(_WIN32)
    std::FILE* file = _wfopen(path.c_str(), L"rb");
#else
    std::FILE* file = std::fopen(path.c_str(), "rb");
#endif
    if (file == nullptr) {
        // A loop of symbolic links, a denied permission: the system's own words.
        reason = Words("the file cannot be opened", "het bestand kan niet worden geopend");
        if (errno != 0)
            reason += ": " + ErrorText(errno);
        else if (error)
            reason += ": " + error.message();
    }
    return file;
}

bool ReadFilePart(const std::filesystem::path& path, std::size_t limit, std::string& bytes, std::string& reason) {
    bytes.clear();
    std::FILE* file = OpenToRead(path, reason);
    if (file == nullptr)
        return false;
    // Reads in 64 KiB pieces into a reused buffer.
    std::string buffer(64 * 1024, '\0');
    bool failed = false;
    // want never lets the total pass limit + 1. With limit 100 and a 200-byte file, the first want
    // is min(65536, 101) = 101. Reading 101 bytes makes bytes.size() greater than the limit, so
    // the loop ends and the caller sees that the file is larger.
    while (bytes.size() <= limit) {
        errno = 0;
        const std::size_t want = std::min(buffer.size(), limit + 1 - bytes.size());
        const std::size_t got = std::fread(buffer.data(), 1, want, file);
        bytes.append(buffer.data(), got);
        // A short read is either the end of the file or an error, and ferror tells them apart.
        // Only an error fails the call.
        if (got < want) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    // errno is saved before fclose, which could overwrite it.
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        reason = Words("the file cannot be read", "het bestand kan niet worden gelezen");
        if (readError != 0)
            reason += ": " + ErrorText(readError);
        return false;
    }
    return true;
}

bool ReplaceFile(const std::filesystem::path& target, std::string_view text, std::string& reason) {
    namespace fs = std::filesystem;
    // An empty path has no parent and no file name to build the temporary's name from.
    if (target.empty()) {
        reason = "an empty file name";
        return false;
    }
    std::error_code error;
    // symlink_status does not follow a link, so a symbolic link at the target is seen as one and
    // refused rather than written through.
    const fs::file_status existing = fs::symlink_status(target, error);
    const bool exists = existing.type() != fs::file_type::not_found && existing.type() != fs::file_type::none;
    if (exists && existing.type() != fs::file_type::regular) {
        reason = "it is " + KindOf(existing.type()) + ", and only a regular file is replaced";
        return false;
    }

    // The temporary's name is the target's name with a random part added, for example
    // report.ei.korvex-12345.tmp. It lies in the target's own folder, so the rename stays on one
    // file system.
    std::random_device random;
    const fs::path temporary =
        target.parent_path() / (target.filename().native() + fs::path(".korvex-" + std::to_string(random()) + ".tmp").native());
    errno = 0;
    const int descriptor = CreateExclusively(temporary);
    if (descriptor < 0) {
        reason = "a file cannot be made in its folder";
        if (errno != 0)
            reason += ": " + ErrorText(errno);
        return false;
    }
    const bool written = WriteAll(descriptor, text);
    // errno is saved straight after writing, before Close can change it.
    const int writeError = errno;
    // A failed close counts as a failed write even when every byte went out. The temporary is
    // removed so that no stray file is left beside the target.
    if (!Close(descriptor) || !written) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        reason = "writing it failed";
        if (writeError != 0)
            reason += ": " + ErrorText(writeError);
        return false;
    }
    // The file replaced keeps who may read it: a private layout stays private.
    if (exists)
        fs::permissions(temporary, existing.permissions(), fs::perm_options::replace, error);
    // Only after the rename does the target hold the new text; before it, the target stays as it
    // was.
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
        // Converting a path to UTF-8 can throw when its native form does not convert, and then "?"
        // is shown instead.
        const std::u8string u8 = path.u8string();
        return std::string(u8.begin(), u8.end());
    } catch (const std::exception&) {
        return "?";
    }
}

bool IsFolderOption(std::string_view option, const std::string& folder, std::ostream& err) {
    namespace fs = std::filesystem;
    const fs::path path(folder);
    std::error_code error;
    // is_directory follows symbolic links, so a link to a folder is accepted. The error_code
    // overloads here do not throw.
    if (fs::is_directory(path, error))
        return true;
    err << "korvex: " << option << ": " << (fs::exists(path, error) ? "not a folder: '" : "no folder named '")
        << Printable(folder, 1024) << "'\n";
    return false;
}

}  // namespace korvex::cli
