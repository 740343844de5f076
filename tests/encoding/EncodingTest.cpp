#include "encoding/Encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvex::encoding {
namespace {

// Each case: bytes, the characters the editor counts, the first invalid byte.
struct Case {
    std::string bytes;
    std::int64_t characters;
    std::optional<std::size_t> firstInvalid;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"", 0, std::nullopt},
        {"M\xC3\xBCller", 6, std::nullopt},                 // ü, two bytes
        {"\xE2\x82\xAC" "10", 3, std::nullopt},              // €, three bytes
        {"a\xF0\x9F\x98\x80z", 3, std::nullopt},             // four bytes
        {"\xC3", 1, 0},                                      // cut at the end
        {"\xE2\x82", 2, 0},                                  // cut: two invalid bytes
        {"\xE2\x82" "A", 3, 0},                              // cut by an ASCII byte
        {"a\xFF" "b", 3, 1},                                 // never a lead
        {"\xC0\xAF", 2, 0},                                  // overlong, two bytes
        {"\xE0\x80\xAF", 3, 0},                              // overlong, three
        {"\xF0\x80\x80\xAF", 4, 0},                          // overlong, four
        {"\xED\xA0\x80", 3, 0},                              // a surrogate
        {"\xF4\x90\x80\x80", 4, 0},                          // beyond U+10FFFF
        {"\xEF\xBF\xBE", 3, 0},                              // U+FFFE
        {"\xEF\xB7\x90", 3, 0},                              // U+FDD0
        {"\xF0\x9F\xBF\xBF", 4, 0},                          // U+1FFFF
        {"\xEF\xBF\xBD", 1, std::nullopt},                   // U+FFFD is a character
        {"\xF4\x8F\xBF\xBD", 1, std::nullopt},               // U+10FFFD too
        {"0123456789\xC3\xA9" "0123456789", 21, std::nullopt},  // past the eight-byte steps
        {"\x80\x80", 2, 0},                                  // lone trail bytes
    };
    return cases;
}

TEST(Encoding, CountsCharactersAndFindsInvalidBytesAsTheEditorDoes) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(CharacterCount(c.bytes, Encoding::Utf8), c.characters);
        EXPECT_EQ(CharacterCount(c.bytes, Encoding::Windows1252), static_cast<std::int64_t>(c.bytes.size()));
        EXPECT_EQ(FirstInvalidUtf8(c.bytes), c.firstInvalid);

        // Fed in every split, and byte by byte, the reader counts alike.
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            Utf8Reader reader;
            reader.Feed(std::string_view(c.bytes).substr(0, cut));
            reader.Feed(std::string_view(c.bytes).substr(cut));
            reader.Finish();
            EXPECT_EQ(reader.Characters(), c.characters) << "cut at " << cut;
            EXPECT_EQ(reader.FirstInvalid().has_value(), c.firstInvalid.has_value()) << "cut at " << cut;
        }
        Utf8Reader bytewise;
        for (const char byte : c.bytes)
            bytewise.Feed(std::string_view(&byte, 1));
        bytewise.Finish();
        EXPECT_EQ(bytewise.Characters(), c.characters);
        if (c.firstInvalid) {
            EXPECT_EQ(bytewise.FirstInvalid(), ColumnOf(c.bytes, Encoding::Utf8, *c.firstInvalid));
        }

        // Offsets and columns agree with the count.
        std::vector<std::uint32_t> offsets;
        CharacterOffsets(c.bytes, 1000, offsets);
        ASSERT_EQ(static_cast<std::int64_t>(offsets.size()), c.characters + 1);
        EXPECT_EQ(offsets.back(), c.bytes.size());
        for (std::int64_t column = 0; column < c.characters; ++column) {
            EXPECT_EQ(ColumnBytes(c.bytes, Encoding::Utf8, column, column + 1),
                      (ByteRange{offsets[static_cast<std::size_t>(column)], offsets[static_cast<std::size_t>(column) + 1]}));
            EXPECT_EQ(ColumnOf(c.bytes, Encoding::Utf8, offsets[static_cast<std::size_t>(column)]), column);
        }
    }
}

TEST(Encoding, ColumnBytesOfAField) {
    const std::string line = "01M\xC3\xBCller  1234AB";  // kind, name (8), postcode (6)
    EXPECT_EQ(ColumnBytes(line, Encoding::Utf8, 2, 10), (ByteRange{2, 11}));
    EXPECT_EQ(ColumnBytes(line, Encoding::Utf8, 10, 16), (ByteRange{11, 17}));
    EXPECT_EQ(ColumnBytes(line, Encoding::Windows1252, 10, 16), (ByteRange{10, 16}));
    // Past the end, negative, reversed.
    EXPECT_EQ(ColumnBytes(line, Encoding::Utf8, 14, 40), (ByteRange{15, 17}));
    EXPECT_EQ(ColumnBytes(line, Encoding::Utf8, 40, 50), (ByteRange{17, 17}));
    EXPECT_EQ(ColumnBytes(line, Encoding::Utf8, -3, 3), (ByteRange{0, 3}));
    EXPECT_EQ(ColumnBytes(line, Encoding::Utf8, 5, 2), (ByteRange{6, 6}));
    EXPECT_EQ(ColumnOf(line, Encoding::Utf8, 4), 4);  // inside the ü: counts it
    EXPECT_EQ(CharacterCount("M\xC3\xBCller", Encoding::Utf8), 6);
}

TEST(Encoding, WritesUtf8FromEitherEncoding) {
    EXPECT_EQ(ToUtf8("M\xFCller \x80 \x93x\x94 \x81\xFF", Encoding::Windows1252),
              "M\xC3\xBCller \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xC2\x81\xC3\xBF");
    EXPECT_EQ(ToUtf8("M\xC3\xBCller", Encoding::Utf8), "M\xC3\xBCller");
    EXPECT_EQ(ToUtf8("a\xC3" "b\xE2\x82", Encoding::Utf8), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD");
}

// A value typed in UTF-8 for a single-byte document: each character as its
// Windows-1252 byte, and none where that code page has no such character.
TEST(Encoding, WritesUtf8AsWindows1252WhereItCan) {
    EXPECT_EQ(Utf8ToWindows1252("M\xC3\xBCller \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xC5\xB8"),
              "M\xFCller \x80 \x93x\x94 \x9F");
    EXPECT_EQ(Utf8ToWindows1252("\xCE\xA9"), std::nullopt);   // Greek omega
    EXPECT_EQ(Utf8ToWindows1252("\xC2\x81"), std::nullopt);   // a C1 control
    EXPECT_EQ(Utf8ToWindows1252("a\xC3"), std::nullopt);       // no UTF-8
}

// A byte from 0x80 up anywhere, in a 64-byte block, an eight-byte step or the tail,
// makes the text not ASCII; 0x7F and shorter texts than a block are ASCII.
TEST(Encoding, IsAsciiFindsAHighByteAtEveryOffset) {
    for (std::size_t size = 0; size <= 140; ++size) {
        SCOPED_TRACE(testing::Message() << size << " bytes");
        std::string text(size, '\x7F');
        EXPECT_TRUE(IsAscii(text));
        for (std::size_t at = 0; at < size; ++at) {
            for (const char high : {'\x80', '\xFF'}) {
                text[at] = high;
                EXPECT_FALSE(IsAscii(text)) << "at " << at;
            }
            text[at] = '\x7F';
        }
    }
}

TEST(Encoding, DecidesAutoOnValidityAndMultiByteCharacters) {
    const auto decide = [](std::string_view text) {
        Utf8Reader reader;
        reader.Feed(text);
        reader.Finish();
        return reader.Decided();
    };
    EXPECT_EQ(decide("plain ASCII"), Encoding::Windows1252);
    EXPECT_EQ(decide("M\xC3\xBCller"), Encoding::Utf8);
    EXPECT_EQ(decide("M\xFCller"), Encoding::Windows1252);
    EXPECT_EQ(decide("M\xC3\xBCller M\xFCller"), Encoding::Windows1252);
    EXPECT_EQ(decide("ends cut \xC3"), Encoding::Windows1252);
    EXPECT_EQ(EncodingFromName("UTF-8"), Encoding::Utf8);
    EXPECT_EQ(EncodingFromName("latin1"), Encoding::Windows1252);
    EXPECT_EQ(EncodingFromName("auto"), std::nullopt);
}

}  // namespace
}  // namespace korvex::encoding
