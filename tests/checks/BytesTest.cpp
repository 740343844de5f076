// What the checks ask of a field's bytes, read in words of eight.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "checks/Bytes.h"

namespace korvex::checks {
namespace {

// The byte tests read words of eight that overlap at the end: every length, and
// one wrong byte at every place, is still told.
TEST(Bytes, EveryByteOfEveryLengthCounts) {
    const struct {
        const char* name;
        bool (*test)(std::string_view);
        char good;
        char bad;
    } tests[] = {{"digits", AllDigits, '7', ':'},
                 {"digits", AllDigits, '0', '/'},
                 {"blank", AllBlank, ' ', '\t'},
                 {"zeros", AllZeros, '0', '1'}};
    for (const auto& t : tests)
        for (std::size_t length = 0; length <= 40; ++length) {
            // Placed after a bad byte and followed by one: nothing outside the text is read as in it.
            std::string text(length + 2, t.good);
            text.front() = t.bad;
            text.back() = t.bad;
            const auto inner = [&] { return std::string_view(text).substr(1, length); };
            EXPECT_TRUE(t.test(inner())) << t.name << ' ' << length;
            for (std::size_t at = 1; at <= length; ++at) {
                text[at] = t.bad;
                EXPECT_FALSE(t.test(inner())) << t.name << ' ' << length << " bad at " << at - 1;
                text[at] = t.good;
            }
        }
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string a(length, 'k');
        std::string b = a;
        EXPECT_TRUE(SameBytes(a.data(), b.data(), length)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            b[at] = 'K';
            EXPECT_FALSE(SameBytes(a.data(), b.data(), length)) << length << " differ at " << at;
            b[at] = 'k';
        }
    }
    for (std::size_t length = 1; length <= 18; ++length)
        for (const std::string_view digits : {"918273645546372819", "000000000000000007"})
            EXPECT_EQ(ReadNumber(digits.substr(0, length)), std::stoll(std::string(digits.substr(0, length))))
                << digits.substr(0, length);
    EXPECT_EQ(ReadNumber("0"), 0);
    EXPECT_EQ(ReadNumber("000000000012"), 12);
    EXPECT_EQ(ReadNumber("12345678"), 12345678);
    EXPECT_EQ(ReadNumber("987654321098765432"), 987654321098765432);
    EXPECT_EQ(ReadNumber("9876543210987654321"), std::nullopt);  // more than 18 digits
    EXPECT_EQ(ReadNumber("1234567 "), std::nullopt);
    EXPECT_EQ(ReadNumber(""), std::nullopt);
}

}  // namespace
}  // namespace korvex::checks
