// In the real editor, a UTF-8 document with letters beyond ASCII in several
// fields of one line: the mark, the colours, the double-click selections and
// the list click land on exactly the characters of each field, before and
// after the multi-byte ones. The same bytes in an ANSI code page are one
// position each, as always.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/host/TestHost.h"
#include "tests/plugin/Documents.h"
#include "ui/ids.h"

using namespace korvex::testdocs;
using korvex::testhost::TestHost;

namespace {

using Runs = std::vector<std::pair<std::int64_t, std::int64_t>>;

// A GZ340 detail record, character by character: kind, identification
// "Müller-€1234", BSN, UZOVI number, insured's number "Zürich 𝄞 ½", then 'q' to 170.
std::vector<std::string> DetailCharacters() {
    std::vector<std::string> characters;
    for (const std::string_view c : {"0", "4", "M", "\xC3\xBC", "l", "l", "e", "r", "-", "\xE2\x82\xAC", "1", "2", "3",
                                     "4", "1", "2", "3", "4", "5", "6", "7", "8", "9", "1", "2", "3", "4", "Z",
                                     "\xC3\xBC", "r", "i", "c", "h", " ", "\xF0\x9D\x84\x9E", " ", "\xC2\xBD"})
        characters.emplace_back(c);
    while (characters.size() < 170)
        characters.emplace_back("q");
    return characters;
}

// The fields of the detail record that the line fills: [start, end) in characters.
constexpr std::pair<std::int64_t, std::int64_t> fields[] = {{0, 2}, {2, 14}, {14, 23}, {23, 27}, {27, 42}};

class Characters : public testing::Test {
protected:
    // Loads the document in the code page and says where each column's bytes start.
    void Load(int codePage) {
        host.SetCodePage(codePage);
        std::string detail;
        offsets.clear();
        for (const std::string& character : DetailCharacters()) {
            offsets.push_back(static_cast<std::int64_t>(detail.size()));
            detail += character;
        }
        offsets.push_back(static_cast<std::int64_t>(detail.size()));
        host.SetText(Gz340Header() + "\n" + detail + "\n");
        if (codePage != 65001)  // each byte a position
            for (std::size_t i = 0; i < offsets.size(); ++i)
                offsets[i] = static_cast<std::int64_t>(i);
    }
    std::int64_t At(std::int64_t column) const { return lineStart + offsets[static_cast<std::size_t>(column)]; }
    std::pair<std::int64_t, std::int64_t> Selection() const {
        return {host.Sci(sci::GETANCHOR), host.Sci(sci::GETCURRENTPOS)};
    }
    void ClickEntry(int index) {
        const HWND list = ::GetDlgItem(host.Panel(), IDC_LISTBOX1);
        RECT item{};
        ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        const int x = item.left + 5, y = (item.top + item.bottom) / 2;
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        host.Pump();
    }

    TestHost host;
    std::vector<std::int64_t> offsets;  // of each column of the detail line, then its end
    static constexpr std::int64_t lineStart = 171;
};

}  // namespace

TEST_F(Characters, EveryFieldsMarkColoursSelectionAndListClickLieOnItsOwnCharacters) {
    host.RunCommand(0);  // Korvex on
    host.RunCommand(2);  // alternate styling
    for (const int codePage : {65001, 0}) {
        SCOPED_TRACE(codePage == 0 ? "ANSI: bytes" : "UTF-8: characters");
        Load(codePage);
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            const auto [start, end] = fields[i];
            SCOPED_TRACE("field " + std::to_string(start) + "-" + std::to_string(end));
            // The caret on its first and its last character marks it whole.
            for (const std::int64_t column : {start, end - 1}) {
                host.Caret(At(column));
                EXPECT_EQ(host.IndicatorRuns(0), (Runs{{At(start), At(end)}})) << "caret at column " << column;
            }
            // With the caret in the kind, the field carries its colour: indicator 1 + i % 4.
            host.Caret(At(i == 0 ? 2 : 0));
            if (i != 0) {
                const int colour = 1 + static_cast<int>(i % 4);
                std::string coloured(static_cast<std::size_t>(At(end) - At(start)) + 2, 'X');
                coloured.front() = coloured.back() = '-';
                EXPECT_EQ(host.IndicatorPicture(colour, At(start) - 1, At(end) + 1), coloured);
            }
            // A double-click selects it, anchor at its end, caret at its start.
            host.DoubleClickAt(At(start + 1));
            EXPECT_EQ(Selection(), std::make_pair(At(end), At(start)));
            // A click on its entry in the panel puts the caret at its start.
            host.Caret(At(0));
            ClickEntry(static_cast<int>(i));
            EXPECT_EQ(host.Sci(sci::GETCURRENTPOS), At(start));
        }
    }
}
