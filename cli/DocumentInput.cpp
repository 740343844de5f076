#include "cli/DocumentInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include <CLI/CLI.hpp>

#include "catalogue/Berichtdefinities.h"
#include "checks/DocumentCheck.h"
#include "cli/Printable.h"

namespace korvex::cli {

namespace {

// Names and arguments are shown whole: a path is rarely long, and one cut short names no file.
constexpr std::size_t shownCharacters = 1024;

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

}  // namespace

std::string DocumentInput::ShownName(std::string_view argument) {
    return argument == StandardInput ? std::string("<stdin>") : Printable(argument, shownCharacters);
}

DocumentInput::DocumentInput(std::string_view argument) : shown(ShownName(argument)) {
    namespace fs = std::filesystem;
    if (argument == StandardInput) {
        standardInput = true;
#if defined(_WIN32)
        _setmode(_fileno(stdin), _O_BINARY);
#endif
        opened = true;
        buffer.resize(SliceBytes);
        return;
    }
    if (argument.empty()) {
        reason = "an empty file name";
        return;
    }
    try {
        std::error_code error;
        const fs::path path{std::string(argument)};
        const fs::file_status status = fs::status(path, error);
        if (status.type() == fs::file_type::not_found) {
            reason = "there is no such file";
            return;
        }
        if (status.type() == fs::file_type::directory) {
            reason = "this is a folder, not a file";
            return;
        }
        errno = 0;
#if defined(_WIN32)
        file = _wfopen(path.c_str(), L"rb");
#else
        file = std::fopen(path.c_str(), "rb");
#endif
        if (file == nullptr) {
            reason = "the file cannot be opened";
            if (errno != 0)
                reason += ": " + ErrorText(errno);
            else if (error)
                reason += ": " + error.message();
            return;
        }
    } catch (const std::exception& e) {
        // A name that makes no path where the system's code page cannot hold it.
        reason = "the name cannot be used as a path: " + Printable(e.what(), 200);
        return;
    }
    opened = true;
    buffer.resize(SliceBytes);
}

DocumentInput::~DocumentInput() {
    if (file != nullptr)
        std::fclose(file);
}

std::string_view DocumentInput::Next() {
    if (!opened || failed)
        return {};
    std::size_t got = 0;
    if (standardInput) {
        // A pipe gives what it has: read on until the slice is full or the input ends.
        std::streambuf* in = std::cin.rdbuf();
        while (in != nullptr && got < buffer.size()) {
            const std::streamsize n =
                in->sgetn(buffer.data() + got, static_cast<std::streamsize>(buffer.size() - got));
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
    } else {
        errno = 0;
        got = std::fread(buffer.data(), 1, buffer.size(), file);
        if (got < buffer.size() && std::ferror(file)) {
            failed = true;
            reason = "the file cannot be read";
            if (errno != 0)
                reason += ": " + ErrorText(errno);
            reason += " (after " + std::to_string(bytesRead + static_cast<std::int64_t>(got)) + " bytes)";
            return {};
        }
    }
    bytesRead += static_cast<std::int64_t>(got);
    return {buffer.data(), got};
}

std::optional<encoding::Encoding> DocumentInput::DecideEncoding(std::string_view head) {
    encoding::Utf8Reader reader;
    std::FILE* spool = nullptr;
    if (standardInput) {
        spool = std::tmpfile();
        if (spool == nullptr) {
            failed = true;
            reason = "standard input cannot be kept in a temporary file to decide its encoding: "
                     "name it with --encoding";
            return std::nullopt;
        }
    }
    for (std::string_view slice = head; !slice.empty(); slice = Next()) {
        if (!reader.FirstInvalid())
            reader.Feed(slice);
        else if (spool == nullptr)
            break;  // no UTF-8: decided
        if (spool != nullptr && std::fwrite(slice.data(), 1, slice.size(), spool) != slice.size()) {
            failed = true;
            reason = "standard input cannot be kept in a temporary file to decide its encoding: "
                     "name it with --encoding";
            break;
        }
    }
    if (spool != nullptr) {
        if (failed) {
            std::fclose(spool);
            return std::nullopt;
        }
        file = spool;
        standardInput = false;
    }
    if (failed)
        return std::nullopt;
    reader.Finish();
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        failed = true;
        reason = "the file cannot be read again from its start";
        return std::nullopt;
    }
    bytesRead = 0;
    return reader.Decided();
}

void AddEncodingOption(CLI::App& command, std::string& name) {
    command
        .add_option("--encoding", name,
                    "How the file's bytes are characters: utf-8, latin1 (Windows-1252, a byte each) or auto "
                    "(UTF-8 when the file is valid UTF-8 with a letter beyond ASCII, else latin1)")
        ->check(CLI::IsMember({"utf-8", "latin1", "auto"}))
        ->capture_default_str();
}

std::optional<encoding::Encoding> FixedEncoding(const std::string& name) noexcept {
    return encoding::EncodingFromName(name);
}

std::optional<Recognised> OpenAndRecognise(DocumentInput& input, bool userLayouts, std::ostream& err) {
    std::string reason;
    Recognised recognised;
    if (input.Opened()) {
        recognised.head = input.Next();
        if (!input.Failed())
            recognised.bericht = RecogniseDocument(recognised.head, userLayouts, reason);
    }
    if (recognised.bericht)
        return recognised;
    input.Fail(err, reason.empty() ? input.Reason() : reason);
    return std::nullopt;
}

ExitCode DocumentInput::Fail(std::ostream& err, std::string_view reason) const {
    err << "korvex: " << shown << ": " << reason << '\n';
    return ExitCode::Unreadable;
}

ExitCode ReadingDocument(std::string_view argument, std::ostream& err, const std::function<ExitCode()>& run) {
    try {
        return run();
    } catch (const std::exception& e) {
        err << "korvex: " << DocumentInput::ShownName(argument) << ": it cannot be read: " << Printable(e.what(), 300)
            << '\n';
        return ExitCode::Unreadable;
    }
}

const Bericht* RecogniseDocument(std::string_view head, bool userLayouts, std::string& reason) {
    if (head.empty()) {
        reason = "it is empty";
        return nullptr;
    }
    if (const Bericht* bericht = checks::RecogniseBericht(head))
        return bericht;
    if (const std::size_t nul = head.find('\0'); nul != std::string_view::npos) {
        const TextPosition at = PositionOf(head, nul);
        reason = "it is not a text file: a NUL byte at line " + std::to_string(at.line) + ", column " +
                 std::to_string(at.column);
        return nullptr;
    }
    if (head.starts_with("\xEF\xBB\xBF")) {
        reason = "it starts with a byte-order mark (bytes EF BB BF), which an EI file has not: "
                 "save it without one";
        return nullptr;
    }
    const std::string_view firstLine = head.substr(0, std::min(head.find_first_of("\r\n"), head.size()));
    const auto key = checks::ReadHeaderKey(head);
    if (!key) {
        reason = "its first line has " + std::to_string(firstLine.size()) +
                 " bytes: too short for a header record, whose code, version and subversion take positions 3 to 9";
        return nullptr;
    }
    reason = "its header answers to no " + std::string(userLayouts ? "" : "built-in ") + "definition: code '" +
             Printable(key->code) + "', version '" + Printable(key->versie) + "', subversion '" +
             Printable(key->subversie) + "' (positions 3-5, 6-7, 8-9)";
    if (!userLayouts)
        reason += "; --layouts DIR adds your own layout files";
    return nullptr;
}

TextPosition PositionOf(std::string_view text, std::size_t offset) noexcept {
    TextPosition at;
    const std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        const bool lineEnd = text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
        if (lineEnd) {
            ++at.line;
            at.column = 1;
        } else if (text[i] != '\r') {
            ++at.column;
        }
    }
    return at;
}

}  // namespace korvex::cli
