// The characters of a document's bytes. Vektis counts a record's positions in
// characters; a document is either Windows-1252 (one byte, one character) or
// UTF-8, read as the editor reads it: a well-formed sequence is one character,
// and every byte that starts none is one character of its own. The check
// engine, the tool and the editor layer all count with these functions, so
// that a column means the same everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::encoding {

enum class Encoding : std::uint8_t {
    Windows1252,  // each byte one character (Latin-1 and the editor's ANSI)
    Utf8,
};

// "utf-8" and "latin1" (and a few common spellings); none for anything else.
[[nodiscard]] std::optional<Encoding> EncodingFromName(std::string_view name) noexcept;
[[nodiscard]] std::string_view EncodingName(Encoding encoding) noexcept;

// The character at the start of non-empty UTF-8 bytes: its length in bytes
// (1-4) and whether it is well formed. A lead byte whose sequence is cut short,
// overlong, a surrogate, beyond U+10FFFF or a non-character (U+FFFE, U+FFFF,
// U+FDD0-U+FDEF and their kin in each plane) is one invalid character of one
// byte, as the editor counts it.
struct Character {
    std::uint8_t length = 1;
    bool valid = true;
};
[[nodiscard]] Character NextUtf8(std::string_view bytes) noexcept;

// No byte of 0x80 or above.
[[nodiscard]] bool IsAscii(std::string_view bytes) noexcept;

// The number of characters of a value or a line.
[[nodiscard]] std::int64_t CharacterCount(std::string_view bytes, Encoding encoding) noexcept;

// A stretch of bytes of a line, [start, end).
struct ByteRange {
    std::size_t start = 0;
    std::size_t end = 0;
    [[nodiscard]] std::size_t Size() const noexcept { return end - start; }
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// The bytes of character columns [first, last) of a line (0-based, the end
// excluded). Columns past the line's last character clamp to its end, negative
// ones to its start; last before first gives an empty range at first.
[[nodiscard]] ByteRange ColumnBytes(std::string_view line, Encoding encoding, std::int64_t first,
                                    std::int64_t last) noexcept;

// The character column of a byte offset in a line: the number of characters
// that start before it. An offset inside a character counts that character.
[[nodiscard]] std::int64_t ColumnOf(std::string_view line, Encoding encoding, std::size_t offset) noexcept;

// The byte offset of each of the first `limit` characters of UTF-8 bytes, then
// the offset where the last of them ends: offsets[c] to offsets[c + 1] is
// character c. Reuses the vector's storage.
void CharacterOffsets(std::string_view bytes, std::size_t limit, std::vector<std::uint32_t>& offsets);

// The offset of the first byte that is no well-formed character; none when all are.
[[nodiscard]] std::optional<std::size_t> FirstInvalidUtf8(std::string_view bytes) noexcept;

// Appends a code point as UTF-8.
void AppendCodePoint(std::string& out, char32_t c);

// Appends text as UTF-8: Windows-1252 converted (its five unassigned bytes as
// the C1 controls Windows maps them to), UTF-8 copied with each invalid byte
// replaced by U+FFFD.
void AppendUtf8(std::string& out, std::string_view text, Encoding from);
[[nodiscard]] std::string ToUtf8(std::string_view text, Encoding from);
// Valid UTF-8 as Windows-1252; none for a character that code page does not
// have (a C1 control included).
[[nodiscard]] std::optional<std::string> Utf8ToWindows1252(std::string_view utf8);

// Reads UTF-8 fed in pieces cut anywhere, as one text: counts its characters
// and finds whether all are valid and whether any is more than one byte. A
// sequence cut at a piece's end waits for the next piece.
class Utf8Reader {
public:
    void Feed(std::string_view bytes) noexcept;
    // Counts ASCII characters read elsewhere, as if fed.
    void CountAscii(std::int64_t count) noexcept { characters += count; }
    // The end of the text: a sequence still waiting is invalid, a byte each.
    void Finish() noexcept;

    [[nodiscard]] std::int64_t Characters() const noexcept { return characters; }
    // The character column of the first invalid byte, once seen.
    [[nodiscard]] std::optional<std::int64_t> FirstInvalid() const noexcept { return firstInvalid; }
    [[nodiscard]] bool AnyMultiByte() const noexcept { return multiByte; }
    // What `auto` decides for the text read so far: UTF-8 when it is valid and
    // holds a multi-byte character, else Windows-1252.
    [[nodiscard]] Encoding Decided() const noexcept {
        return multiByte && !firstInvalid ? Encoding::Utf8 : Encoding::Windows1252;
    }

private:
    void Take(Character character) noexcept;

    unsigned char waiting[4]{};
    std::uint8_t waitingSize = 0;
    std::int64_t characters = 0;
    std::optional<std::int64_t> firstInvalid;
    bool multiByte = false;
};

}  // namespace korvex::encoding
