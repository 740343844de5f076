/*
 * Reads a document named on the command line, or standard input for "-", in slices of SliceBytes
 * into one reused buffer, so each view Next() returns is valid only until the next read.
 * OpenAndRecognise reads the first slice and passes it to RecogniseDocument, which asks the
 * registry and otherwise builds the reason no definition matches. For `auto`, EncodingOf has
 * DecideEncoding read on from that slice and seek back so it can be read again; standard input is
 * copied to a temporary file first so that it can be reread. Failures are kept in `reason` and
 * reported by Fail as "korvex: NAME: reason" with Unreadable.
 */
#include "cli/DocumentInput.h"
#include "cli/OptionValues.h"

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
#include "cli/Files.h"
#include "cli/Printable.h"
#include "cli/Words.h"

namespace korvex::cli {

namespace {

// Names and arguments are shown whole: a path is rarely long, and one cut short names no file.
constexpr std::size_t shownCharacters = 1024;

}  // namespace

// "-" becomes "<stdin>"; any other argument goes through Printable, capped at shownCharacters
// (1024) so that a path is not cut short.
std::string DocumentInput::ShownName(std::string_view argument) {
    return argument == StandardInput ? std::string("<stdin>") : Printable(argument, shownCharacters);
}

// The buffer is sized only once the input is opened; Next() returns before touching it when
// `opened` is false.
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
        reason = Words("an empty file name", "een lege bestandsnaam");
        return;
    }
    try {
        // Building the path from the argument can throw; the catch below turns that into a reason
        // instead of letting it leave the constructor.
        file = OpenToRead(fs::path{std::string(argument)}, reason);
        if (file == nullptr)
            return;
    } catch (const std::exception& e) {
        // A name that makes no path where the system's code page cannot hold it.
        reason = Words("the name cannot be used as a path: ", "de naam is als pad onbruikbaar: ") + Printable(e.what(), 200);
        return;
    }
    opened = true;
    buffer.resize(SliceBytes);
}

DocumentInput::~DocumentInput() {
    if (file != nullptr)
        std::fclose(file);
}

// An empty result means both the end and an error, so callers must ask Failed() to tell them
// apart; once failed, every later call returns empty.
std::string_view DocumentInput::Next() {
    if (!opened || failed)
        return {};
    std::size_t got = 0;
    if (standardInput) {
        // A pipe gives what it has: read on until the slice is full or the input ends.
        std::streambuf* in = std::cin.rdbuf();
        try {
            while (in != nullptr && got < buffer.size()) {
                // Cleared before each read so that an errno left by earlier code is not reported
                // as this read's cause.
                errno = 0;
                const std::streamsize n =
                    in->sgetn(buffer.data() + got, static_cast<std::streamsize>(buffer.size() - got));
                // A pipe may give a few KiB per call; the loop keeps going until the 1 MiB slice
                // is full or sgetn gives nothing more.
                if (n <= 0)
                    break;
                got += static_cast<std::size_t>(n);
            }
        } catch (const std::exception&) {
            // The library throws where the system refuses to read (a folder given as input).
            failed = true;
            reason = errno == EISDIR ? Words("standard input is a folder, not a file",
                                             "de standaardinvoer is een map, geen bestand")
                                     : Words("standard input cannot be read", "de standaardinvoer kan niet worden gelezen") +
                                           (errno != 0 ? ": " + ErrorText(errno) : "");
            return {};
        }
    } else {
        errno = 0;
        got = std::fread(buffer.data(), 1, buffer.size(), file);
        // A short count at the end of the file is normal; only ferror marks a failure. The count
        // shown includes the partial slice: two full slices then 300 bytes gives 2097452.
        if (got < buffer.size() && std::ferror(file)) {
            failed = true;
            reason = Words("the file cannot be read", "het bestand kan niet worden gelezen");
            if (errno != 0)
                reason += ": " + ErrorText(errno);
            reason += Words(" (after ", " (na ") + std::to_string(bytesRead + static_cast<std::int64_t>(got)) + " bytes)";
            return {};
        }
    }
    // Counts the bytes handed out, which DecideEncoding uses to find where `head` began.
    bytesRead += static_cast<std::int64_t>(got);
    return {buffer.data(), got};
}

std::optional<encoding::Encoding> DocumentInput::DecideEncoding(std::string_view head) {
    // Where `head` begins in the document: the next Next() gives it again.
    const std::int64_t from = bytesRead - static_cast<std::int64_t>(head.size());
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
    // `head` is used before any Next() call overwrites the buffer. A file stops at its first
    // invalid UTF-8 byte and seeks back; standard input must be copied to its end whatever the
    // verdict, because the copy is all that can be read again.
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
    std::int64_t seekTo = from;
    if (spool != nullptr) {
        if (failed) {
            std::fclose(spool);
            return std::nullopt;
        }
        // From here Next() reads the copy with fread, and the destructor closes it.
        file = spool;
        standardInput = false;
        seekTo = 0;  // the copy begins with `head`
    }
    if (failed)
        return std::nullopt;
    reader.Finish();
#ifdef _WIN32
    const int sought = _fseeki64(file, seekTo, SEEK_SET);
#else
    const int sought = fseeko(file, static_cast<off_t>(seekTo), SEEK_SET);
#endif
    if (sought != 0) {
        failed = true;
        reason = "the file cannot be read again from where its encoding was decided";
        return std::nullopt;
    }
    // Rewound so that the counts after `head` is read again match the first pass.
    bytesRead = from;
    return reader.Decided();
}

// capture_default_str shows the value `name` holds now as the help's default, so the caller sets
// the default before this call.
void AddEncodingOption(CLI::App& command, std::string& name) {
    command
        .add_option("--encoding", name,
                    "How the file's bytes are characters: utf-8, latin1 (Windows-1252, a byte each) or auto "
                    "(UTF-8 when the file is valid UTF-8 with a letter beyond ASCII, else latin1)")
        ->transform(OneOf({"utf-8", "latin1", "auto"}))
        ->type_name("ENCODING")
        ->capture_default_str();
}

std::optional<encoding::Encoding> FixedEncoding(const std::string& name) noexcept {
    return encoding::EncodingFromName(name);
}

// For `auto`, the old `head` points into a buffer that the pass overwrote, so it is refreshed by
// reading again after the seek; after a failure Next() gives empty and Failed() is checked.
std::optional<encoding::Encoding> EncodingOf(const std::string& name, DocumentInput& input, std::string_view& head) {
    if (const auto fixed = FixedEncoding(name))
        return fixed;
    const auto decided = input.DecideEncoding(head);
    head = input.Next();
    if (input.Failed())
        return std::nullopt;
    return decided;
}

std::optional<Recognised> OpenAndRecognise(DocumentInput& input, bool userLayouts, std::ostream& err) {
    std::string reason;
    Recognised recognised;
    // An unopened input or a failed first read leaves `reason` empty, so the input's own reason is
    // reported.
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

// Leaves `failed` unchanged; it only reports, and the caller returns its code.
ExitCode DocumentInput::Fail(std::ostream& err, std::string_view reason) const {
    err << "korvex: " << shown << ": " << reason << '\n';
    return ExitCode::Unreadable;
}

// Takes the argument rather than a DocumentInput because the exception may come before one could
// be built.
ExitCode ReadingDocument(std::string_view argument, std::ostream& err, const std::function<ExitCode()>& run) {
    try {
        return run();
    } catch (const std::exception& e) {
        err << "korvex: " << DocumentInput::ShownName(argument) << ": it cannot be read: " << Printable(e.what(), 300)
            << '\n';
        return ExitCode::Unreadable;
    }
}

// The registry is asked first; then a NUL byte is reported with its position before the
// byte-order-mark and header checks, so binary input is named as such.
const Bericht* RecogniseDocument(std::string_view head, bool userLayouts, std::string& reason) {
    if (head.empty()) {
        reason = Words("it is empty", "het is leeg");
        return nullptr;
    }
    if (const Bericht* bericht = checks::RecogniseBericht(head))
        return bericht;
    if (const std::size_t nul = head.find('\0'); nul != std::string_view::npos) {
        const TextPosition at = PositionOf(head, nul);
        reason = NotText(at);
        return nullptr;
    }
    if (head.starts_with("\xEF\xBB\xBF")) {
        reason = Words("it starts with a byte-order mark (bytes EF BB BF), which an EI file has not: "
                       "save it without one",
                       "het begint met een byte-order mark (bytes EF BB BF), die een EI-bestand niet heeft: "
                       "sla het zonder op");
        return nullptr;
    }
    // Ends at the first CR or LF, or spans the whole head when there is none (npos clamped to its
    // size); a first line "ABC" is reported as 3 bytes.
    const std::string_view firstLine = head.substr(0, std::min(head.find_first_of("\r\n"), head.size()));
    const auto key = checks::ReadHeaderKey(head);
    if (!key) {
        reason = Words("its first line has ", "de eerste regel heeft ") + std::to_string(firstLine.size()) +
                 Words(" bytes: too short for a header record, whose code, version and subversion take positions 3 to 9",
                       " bytes: te kort voor een voorlooprecord, waarvan code, versie en subversie de posities 3 tot "
                       "en met 9 beslaan");
        return nullptr;
    }
    reason = Words("its header answers to no ", "de voorloop hoort bij geen ") +
             (userLayouts ? std::string() : Words("built-in ", "ingebouwde ")) + Words("definition: code '", "definitie: code '") +
             Printable(key->code) + Words("', version '", "', versie '") + Printable(key->versie) +
             Words("', subversion '", "', subversie '") + Printable(key->subversie) +
             Words("' (positions 3-5, 6-7, 8-9)", "' (posities 3-5, 6-7, 8-9)");
    if (!userLayouts)
        reason += Words("; --layouts DIR adds your own layout files", "; --layouts MAP voegt uw eigen layoutbestanden toe");
    return nullptr;
}

std::string NotText(TextPosition at) {
    return Words("it is not a text file: a NUL byte at line ", "het is geen tekstbestand: een NUL-byte op regel ") +
           std::to_string(at.line) + Words(", column ", ", kolom ") + std::to_string(at.column);
}

TextPosition PositionOf(std::string_view text, std::size_t offset) noexcept {
    TextPosition at;
    const std::size_t end = std::min(offset, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        // A CR as the very last byte of `text` counts as a line end, since no LF can be seen after
        // it.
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

// Once a NUL is found, every later slice gives empty bytes.
std::string_view NulFinder::Feed(std::string_view bytes) noexcept {
    if (found)
        return {};
    const std::size_t nul = bytes.find('\0');
    const std::string_view before = bytes.substr(0, nul);
    for (std::size_t i = 0; i < before.size(); ++i) {
        const char c = before[i];
        // A CR ends the line at once; an LF right after a CR is its second half, and `lastCr`
        // carries this across slices so that a CR LF split between two slices counts once.
        if (c == '\r' || (c == '\n' && !lastCr)) {
            ++at.line;
            at.column = 1;
        } else if (c != '\n') {
            ++at.column;
        }
        lastCr = c == '\r';
    }
    if (nul != std::string_view::npos)
        found = at;
    return before;
}

}  // namespace korvex::cli
