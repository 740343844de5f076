// The documents that check, show and export read: a file, or standard input
// for "-" (in binary mode on Windows: a CR LF or a byte 1A stays as it is).
// Read in slices of a fixed size, so that memory stays flat whatever the
// document's size; standard input is no different from a file.
//
// Streamed rather than memory-mapped: a mapped file that another program cuts
// short while it is read ends the process (SIGBUS, or an exception on Windows)
// instead of giving a read error, a pipe cannot be mapped, and reading a slice
// from the page cache costs little beside checking it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Bericht.h"
#include "cli/ExitCode.h"
#include "encoding/Encoding.h"
#include "cli/LineSplitter.h"

namespace CLI {
class App;
}

namespace korvex::cli {

class DocumentInput {
public:
    static constexpr std::size_t SliceBytes = std::size_t{1} << 20;
    static constexpr std::string_view StandardInput = "-";

    // Opens the file the argument names, or standard input for "-". On
    // failure Opened() is false and Reason() says why ("there is no such file").
    explicit DocumentInput(std::string_view argument);
    ~DocumentInput();
    DocumentInput(const DocumentInput&) = delete;
    DocumentInput& operator=(const DocumentInput&) = delete;

    [[nodiscard]] bool Opened() const noexcept { return opened; }
    // The next bytes, SliceBytes of them but at the end; empty at the end and
    // after a read error, which Failed() and Reason() then tell.
    [[nodiscard]] std::string_view Next();
    [[nodiscard]] bool Failed() const noexcept { return failed; }
    [[nodiscard]] const std::string& Reason() const noexcept { return reason; }

    // The name to show in messages: the argument, or "<stdin>" for "-", with
    // control characters escaped (see Printable).
    [[nodiscard]] const std::string& Shown() const noexcept { return shown; }
    [[nodiscard]] static std::string ShownName(std::string_view argument);
    [[nodiscard]] bool IsStandardInput() const noexcept { return standardInput; }
    [[nodiscard]] std::int64_t BytesRead() const noexcept { return bytesRead; }

    // Reads the document through from `head`, the slice the last Next() gave, to
    // decide the encoding `auto` stands for (encoding::Utf8Reader::Decided) from
    // there on, then goes back: the next Next() gives `head` again. Standard input
    // is kept in a temporary file from `head` on meanwhile. None on a read or
    // write error (Reason()). Before `head`, the document is taken to be ASCII.
    [[nodiscard]] std::optional<encoding::Encoding> DecideEncoding(std::string_view head);

    // Writes "korvex: NAME: reason" to err; Unreadable, to return.
    ExitCode Fail(std::ostream& err, std::string_view reason) const;

private:
    std::string shown;
    bool standardInput = false;
    std::FILE* file = nullptr;  // standard input is read through std::cin's buffer
    bool opened = false;
    bool failed = false;
    std::string reason;
    std::vector<char> buffer;
    std::int64_t bytesRead = 0;
};

// The definition the document's header answers to (the registry's, user layouts
// included), from its first bytes: the first slice. None, with the reason for
// standard error, for a document that is empty, is no text (a NUL byte where a
// header should be), or whose header answers to no definition.
[[nodiscard]] const Bericht* RecogniseDocument(std::string_view head, bool userLayouts, std::string& reason);

// Opens the document and recognises it from its first slice, for the commands
// that read one document: its definition and that slice, or none with the
// reason written to err as "korvex: NAME: reason".
struct Recognised {
    const Bericht* bericht = nullptr;
    std::string_view head;
};
[[nodiscard]] std::optional<Recognised> OpenAndRecognise(DocumentInput& input, bool userLayouts, std::ostream& err);

// Feeds the document to `lines`, from its first slice `head` on, until onLine
// stops, then ends its last line. False on a read error (input.Reason()).
template <class OnLine>
[[nodiscard]] bool SplitDocument(DocumentInput& input, std::string_view head, LineSplitter& lines, OnLine&& onLine) {
    bool goOn = true;
    for (std::string_view slice = head; goOn && !slice.empty(); slice = input.Next())
        goOn = lines.Feed(slice, onLine);
    if (input.Failed())
        return false;
    if (goOn)
        lines.Finish(onLine);
    return true;
}

// Runs a command that reads the document `argument` names; what it throws
// (out of memory, a name no path can hold) becomes
// "korvex: NAME: it cannot be read: ..." on err and Unreadable.
[[nodiscard]] ExitCode ReadingDocument(std::string_view argument, std::ostream& err,
                                       const std::function<ExitCode()>& run);

// --encoding for the commands that read documents: utf-8, latin1 or auto (the
// default). Which encoding a name fixes; none for auto.
void AddEncodingOption(CLI::App& command, std::string& name);
[[nodiscard]] std::optional<encoding::Encoding> FixedEncoding(const std::string& name) noexcept;
// The encoding --encoding names, or for auto the one the document decides
// (DecideEncoding, `head` then read again). None on a read error (input.Reason()).
[[nodiscard]] std::optional<encoding::Encoding> EncodingOf(const std::string& name, DocumentInput& input,
                                                           std::string_view& head);

// Where a byte lies, as the tool shows it: line and column from 1, lines
// counted as the checks count them (LF, CR LF and a lone CR each end one).
struct TextPosition {
    std::int64_t line = 1;
    std::int64_t column = 1;
};
[[nodiscard]] TextPosition PositionOf(std::string_view text, std::size_t offset) noexcept;

// "it is not a text file: a NUL byte at line L, column C": check's and export's verdict alike.
[[nodiscard]] std::string NotText(TextPosition at);

// Where the first NUL byte of a document lies, fed its slices in order; lines
// counted as the checks count them.
class NulFinder {
public:
    // The bytes of the slice before its first NUL (all of them where it has
    // none); once one is found, Found() tells where.
    std::string_view Feed(std::string_view bytes) noexcept;
    [[nodiscard]] const std::optional<TextPosition>& Found() const noexcept { return found; }

private:
    TextPosition at;
    bool lastCr = false;
    std::optional<TextPosition> found;
};

}  // namespace korvex::cli
