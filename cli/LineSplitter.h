// Slices of a document cut into lines as the editor and the checks count them:
// LF, CR LF and a lone CR each end a line, a final line end starts none, and
// an empty document is one empty line. Of a line that spans slices, only its
// first `keep` bytes are kept (the longest record: what lies beyond is only
// counted), so that a document without line ends costs no more memory than
// one with them. In UTF-8 a line's length and `keep` count characters.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "encoding/Encoding.h"

namespace korvex::cli {

class LineSplitter {
public:
    explicit LineSplitter(std::size_t keep, encoding::Encoding encoding = encoding::Encoding::Windows1252)
        : keep(encoding == encoding::Encoding::Utf8 ? keep * 4 : keep), encoding(encoding) {}

    // Calls onLine(start, length, number) for every line the bytes end: start
    // holds the line's first min(length, keep) characters or more, length
    // counts its characters, number counts from 0.
    // onLine returns false to stop; Feed then returns false too.
    template <class OnLine>
    bool Feed(std::string_view bytes, OnLine&& onLine) {
        std::size_t at = 0;
        if (pendingCr && !bytes.empty()) {
            pendingCr = false;
            if (bytes.front() == '\n')
                at = 1;
            if (!EndLine({}, onLine))
                return false;
        }
        while (at < bytes.size()) {
            const std::size_t end = bytes.find_first_of("\r\n", at);
            if (end == std::string_view::npos) {
                Keep(bytes.substr(at));
                return true;
            }
            const std::string_view line = bytes.substr(at, end - at);
            if (bytes[end] == '\r' && end + 1 == bytes.size()) {
                Keep(line);
                pendingCr = true;  // CR LF or a lone CR: the next slice tells
                return true;
            }
            at = end + (bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
            if (!EndLine(line, onLine))
                return false;
        }
        return true;
    }

    // The end of the document: its last line, if it has no line end.
    template <class OnLine>
    bool Finish(OnLine&& onLine) {
        if (pendingCr || carryLength > 0 || number == 0) {
            pendingCr = false;
            return EndLine({}, onLine);
        }
        return true;
    }

    // The lines ended so far.
    [[nodiscard]] std::int64_t Lines() const noexcept { return number; }

private:
    void Keep(std::string_view part) {
        carry.append(part.substr(0, keep - std::min(keep, carry.size())));
        carryLength += static_cast<std::int64_t>(part.size());
        if (encoding == encoding::Encoding::Utf8)
            characters.Feed(part);
    }

    template <class OnLine>
    bool EndLine(std::string_view last, OnLine& onLine) {
        bool goOn = true;
        if (carryLength == 0) {
            goOn = onLine(last, encoding::CharacterCount(last, encoding), number);
        } else {
            Keep(last);
            std::int64_t length = carryLength;
            if (encoding == encoding::Encoding::Utf8) {
                characters.Finish();
                length = characters.Characters();
                characters = {};
            }
            goOn = onLine(std::string_view(carry), length, number);
            carry.clear();
            carryLength = 0;
        }
        ++number;
        return goOn;
    }

    std::size_t keep;
    encoding::Encoding encoding;
    encoding::Utf8Reader characters;
    std::string carry;
    std::int64_t carryLength = 0;
    bool pendingCr = false;
    std::int64_t number = 0;
};

}  // namespace korvex::cli
