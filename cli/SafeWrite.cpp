/*
 * Replaces a file's whole content without ever leaving it half written. WriteSafely first looks at
 * the target without following links and refuses anything that is not a regular file.
 * CreateExclusive then makes a temporary file beside it, WriteAll fills it and flushes it to disk,
 * Close closes it, and rename puts it over the target. The temporary is removed if any of these
 * steps fails.
 */
#include "cli/SafeWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace korvex::cli {

namespace {

namespace fs = std::filesystem;

// Creates the file, failing if anything has that name already: a link planted
// there is never followed.
int CreateExclusive(const fs::path& path) {
#if defined(_WIN32)
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // Each write is capped at 2^30 bytes, so the count fits the int that _write takes.
        const unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), 1u << 30));
#if defined(_WIN32)
        const int written = _write(fd, bytes.data(), chunk);
#else
        const ssize_t written = ::write(fd, bytes.data(), chunk);
        // A write interrupted by a signal is retried. A return of 0 or less is otherwise a
        // failure, which keeps the loop from spinning.
        if (written < 0 && errno == EINTR)
            continue;
#endif
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
#if defined(_WIN32)
    // The data is flushed to disk before the rename, so the renamed file holds it rather than
    // being empty after a crash.
    return _commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

int Close(int fd) {
#if defined(_WIN32)
    return _close(fd);
#else
    return ::close(fd);
#endif
}

}  // namespace

bool WriteSafely(const fs::path& target, std::string_view bytes, std::string& reason) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(target, error);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_regular_file(status)) {
        reason = fs::is_symlink(status)     ? "it is a symbolic link: name the file it points to"
                 : fs::is_directory(status) ? "it is a folder, not a file"
                                            : "it is not a regular file";
        return false;
    }

    std::random_device random;
    // A bare file name is made beside itself, in the current folder.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    fs::path temporary;
    int fd = -1;
    // At most 16 random names such as AW319V0104.layout.korvex-123.tmp are tried. Only a name that
    // is already taken leads to another try; any other error stops at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = folder / (target.filename().native() +
                              fs::path(".korvex-" + std::to_string(random()) + ".tmp").native());
        fd = CreateExclusive(temporary);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        reason = std::string("a file cannot be made in its folder: ") + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes);
    const bool closed = Close(fd) == 0;
    if (!written || !closed) {
        fs::remove(temporary, error);
        reason = "writing it failed";
        return false;
    }
    if (exists) {
        // An existing target's permissions are carried over to the new file. If copying them
        // fails, the write still goes ahead.
        fs::permissions(temporary, status.permissions(), fs::perm_options::replace, error);
        error.clear();
    }
    fs::rename(temporary, target, error);
    if (error) {
        reason = error.message();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

}  // namespace korvex::cli
