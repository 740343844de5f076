// One caret move, end to end: the real Scintilla reports the move, the plug-in
// marks the field under the caret and paints the line's fields.
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/host/TestHost.h"
#include "tests/plugin/Documents.h"

using namespace korvex;
using namespace korvex::testdocs;
using korvex::testhost::Language;
using korvex::testhost::TestHost;
namespace cpp = korvex::testhost::cpp;
namespace sci = korvex::testhost::sci;
namespace testhost = korvex::testhost;

namespace {

constexpr int Active = 0;  // the box around the caret's field
constexpr int Highlight = 1;  // its style

class CaretRoad : public testing::Test {
protected:
    void SetUp() override {
        host.RunCommand(0);  // "Korvex editor actief"
    }
    // 'X' where the field box is, over the first `width` positions of the line at `start`.
    std::string Box(std::int64_t start, std::int64_t width) const {
        return host.IndicatorPicture(Active, start, start + width);
    }
    std::string Styles(std::int64_t start, std::int64_t width) const { return host.StylePicture(start, start + width); }

    TestHost host;
};

std::string Picture(std::size_t width, std::size_t from, std::size_t to, char mark = 'X', char rest = '-') {
    std::string picture(width, rest);
    for (std::size_t i = from; i < to && i < width; ++i)
        picture[i] = mark;
    return picture;
}

}  // namespace

TEST_F(CaretRoad, MarksTheFieldHoldingTheCharacterAfterTheCaret) {
    host.SetText(Gz340Document());
    const struct {
        std::int64_t caret;
        std::size_t from, to;
        const char* what;
    } cases[] = {
        {0, 0, 2, "before column 0: the record kind"},
        {1, 0, 2, "inside the record kind"},
        {2, 2, 5, "between columns 1|2: the message code"},
        {5, 5, 7, "at the end of the code: the next field"},
        {30, 25, 31, "on the last character of a field"},
        {31, 31, 170, "the filler"},
        {170, 0, 0, "at the end of a full line: nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.Caret(c.caret);
        EXPECT_EQ(Box(0, 171), Picture(171, c.from, c.to));
        EXPECT_EQ(Styles(0, 171), Picture(171, c.from, c.to, '1', '0'));
    }
}

TEST_F(CaretRoad, ShortLineMarkIsCutAtTheLineEndAndClearedExactly) {
    // A header of 20 characters: the creation time (11..25) is partly present.
    host.SetText(Gz340Header(20) + "\n" + Record("04", 170) + "\n");
    host.Caret(20);
    EXPECT_EQ(Box(0, 22), Picture(22, 11, 20));
    EXPECT_EQ(Styles(0, 22), Picture(22, 11, 20, '1', '0'));
    // The next line's first field is not reached.
    EXPECT_EQ(host.IndicatorAt(Active, 21), 0);

    host.Caret(3);
    EXPECT_EQ(Box(0, 22), Picture(22, 2, 5));
    EXPECT_EQ(Styles(0, 22), Picture(22, 2, 5, '1', '0'));
}

TEST_F(CaretRoad, TypingInsideTheMarkedFieldClearsTheLengthenedMark) {
    host.SetText(Gz340Document());
    host.Caret(13);
    ASSERT_EQ(Box(0, 30), Picture(30, 11, 25));
    host.Type('7');
    // The old mark grew with the typed character to 11..26; all of it is
    // cleared before the field (still 11..25 by position) is marked again.
    EXPECT_EQ(host.Text().substr(11, 4), "2072");
    EXPECT_EQ(Box(0, 30), Picture(30, 11, 25));
    EXPECT_EQ(Styles(0, 30), Picture(30, 11, 25, '1', '0'));
}

TEST_F(CaretRoad, StylesAndIndicatorsAreDefinedInTheView) {
    host.SetText(Gz340Document());
    host.Caret(3);
    EXPECT_EQ(host.Sci(sci::STYLEGETBACK, 0), 0xFFFFFF);
    EXPECT_EQ(host.Sci(sci::STYLEGETFORE, 0), 0x696969);
    EXPECT_EQ(host.Sci(sci::STYLEGETBACK, 1), 0x000000);
    EXPECT_EQ(host.Sci(sci::STYLEGETFORE, 1), 0xFFFFFF) << "readable: white on black";
    // Bold where the font keeps the letters' width: the caret line's columns
    // stay those of the lines around it.
    static const char sample[] = "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const auto width = [&](int style) { return host.Sci(sci::TEXTWIDTH, style, reinterpret_cast<LPARAM>(sample)); };
    EXPECT_EQ(width(1), width(0));
    host.Sci(sci::STYLESETBOLD, 2, 1);
    EXPECT_EQ(host.Sci(sci::STYLEGETBOLD, 1), width(2) == width(0) ? 1 : 0);
    // The mark: an opaque box under the text (INDIC_FULLBOX), black.
    EXPECT_EQ(host.Sci(sci::INDICGETSTYLE, 0), 16);
    EXPECT_EQ(host.Sci(sci::INDICGETFORE, 0), 0x000000);
    EXPECT_EQ(host.Sci(sci::INDICGETALPHA, 0), 255);
    EXPECT_EQ(host.Sci(korvex::host::sci::INDICGETUNDER, 0), 1);
    const int colours[] = {0x4696F7, 0xBD814F, 0x4D50C0, 0x59BB9B};
    for (int indicator = 1; indicator <= 4; ++indicator) {
        SCOPED_TRACE(indicator);
        EXPECT_EQ(host.Sci(sci::INDICGETSTYLE, indicator), 7);
        EXPECT_EQ(host.Sci(sci::INDICGETFORE, indicator), colours[indicator - 1]);
        EXPECT_EQ(host.Sci(sci::INDICGETALPHA, indicator), 80);
    }
}

TEST_F(CaretRoad, AlternateColouringPaintsTheCaretLineAndFollowsTheCaret) {
    host.SetText(Gz340Document());
    host.Caret(3);
    host.RunCommand(2);  // "Alternate styling"
    // Rotating colours over kind, code, version, subversion, sender...; the
    // caret's field (the code, 2..5) carries the box instead.
    const char* expected[] = {
        "XX-------XX-",  // kind, sender
        "-----------X",  // creation time; the code has the box instead
        "-----XX-----",  // version
        "-------XX---",  // subversion
    };
    for (int indicator = 1; indicator <= 4; ++indicator) {
        SCOPED_TRACE(indicator);
        EXPECT_EQ(host.IndicatorPicture(indicator, 0, 12), expected[indicator - 1]);
    }
    EXPECT_EQ(host.IndicatorPicture(Active, 0, 12), Picture(12, 2, 5));

    // On to the next line: the header loses its colours, the detail record gets them.
    host.Caret(171 + 1);
    for (int indicator = 1; indicator <= 4; ++indicator)
        EXPECT_EQ(host.IndicatorPicture(indicator, 0, 171), std::string(171, '-')) << indicator;
    EXPECT_EQ(host.IndicatorPicture(2, 171, 171 + 14), Picture(14, 2, 14));
    EXPECT_EQ(host.IndicatorPicture(Active, 171, 171 + 14), Picture(14, 0, 2));

    // Switched off with the caret on a painted line: its colours go at once.
    host.RunCommand(2);
    for (int indicator = 1; indicator <= 4; ++indicator)
        EXPECT_EQ(host.IndicatorPicture(indicator, 171, 342), std::string(171, '-')) << indicator;
}

TEST_F(CaretRoad, AlternateColouringStopsAtTheLineEndAndAtTheRecordEnd) {
    // A short header (20: the creation time is cut) and a long one (180: ten
    // characters past the record are left unpainted).
    host.SetText(Gz340Header(20) + "\n" + Gz340Header(180) + "\n");
    host.RunCommand(2);
    host.Caret(0);
    EXPECT_EQ(host.IndicatorPicture(2, 0, 21), "--XXX------XXXXXXXXX-");
    host.Caret(21);
    const std::int64_t line = 21;
    // Fields 0..7 alternate: the filler (31..170) is the 8th field, indicator 4.
    EXPECT_EQ(host.IndicatorPicture(4, line + 165, line + 180), Picture(15, 0, 5));
}

TEST_F(CaretRoad, UnrecognisedDocumentResetsStylesButLeavesEarlierMarks) {
    host.SetText(Gz340Document());
    host.Caret(3);
    ASSERT_EQ(Box(0, 6), "--XXX-");
    // The version becomes "09": no definition answers any more.
    host.Sci(sci::DELETERANGE, 5, 2);
    host.Sci(sci::INSERTTEXT, 5, reinterpret_cast<LPARAM>("09"));
    host.Caret(4);
    EXPECT_EQ(host.Sci(sci::STYLEGETFORE, 0), 0x000000);  // the view's default style again
    EXPECT_EQ(host.Sci(sci::STYLEGETBACK, 1), 0xFFFFFF);
    EXPECT_EQ(Box(0, 6), "--XXX-");
}

// Each document keeps its own marks; in the active one exactly one field
// carries the active mark, whatever was left there before.
TEST_F(CaretRoad, ASwitchOfDocumentLeavesTheOtherDocumentsMark) {
    host.SetText(Gz340Document());
    host.Caret(13);
    ASSERT_EQ(Box(0, 30), Picture(30, 11, 25));

    // The host switches the view to another document, as it does between tabs.
    const LRESULT first = host.Sci(sci::GETDOCPOINTER);
    host.Sci(sci::ADDREFDOCUMENT, 0, first);
    const LRESULT second = host.Sci(sci::CREATEDOCUMENT, 0, 0);
    host.Sci(sci::SETDOCPOINTER, 0, second);
    host.Notify(korvex::host::nppn::BUFFERACTIVATED);
    host.SetText(Gz340Document());
    host.Caret(3);
    EXPECT_EQ(Box(0, 30), Picture(30, 2, 5));

    // And back: the field marked there before gives way to the caret's.
    host.Sci(sci::ADDREFDOCUMENT, 0, second);
    host.Sci(sci::SETDOCPOINTER, 0, first);
    host.Notify(korvex::host::nppn::BUFFERACTIVATED);
    host.Caret(6);
    EXPECT_EQ(Box(0, 30), Picture(30, 5, 7));

    host.Sci(sci::SETDOCPOINTER, 0, second);
    host.Sci(sci::RELEASEDOCUMENT, 0, second);
    EXPECT_EQ(Box(0, 30), Picture(30, 2, 5)) << "the other document kept its own";
    host.Sci(sci::SETDOCPOINTER, 0, first);
    host.Sci(sci::RELEASEDOCUMENT, 0, first);
}

TEST_F(CaretRoad, RequestsGoToTheViewTheHostNamesCurrent) {
    host.SetCurrentView(1);
    host.SetText(Gz340Document());
    host.Caret(3);
    EXPECT_EQ(host.IndicatorPicture(Active, 0, 6), "--XXX-");
    EXPECT_EQ(host.SciView(0, sci::STYLEGETFORE, 0), 0x000000);  // the other view is untouched
    EXPECT_EQ(host.SciView(1, sci::STYLEGETFORE, 0), 0x696969);
}

// The editor moves a mark with pasted text and stretches it over a typed
// character, two bytes in UTF-8: the old box must go whole.
TEST_F(CaretRoad, AfterAPasteAndATypedMultiByteCharacterOneFieldCarriesTheMark) {
    using Runs = std::vector<std::pair<std::int64_t, std::int64_t>>;
    host.SetCodePage(65001);
    host.SetText(Gz340Document());
    host.Caret(11);  // the start of the creation time, 11..25
    ASSERT_EQ(host.IndicatorRuns(Active), (Runs{{11, 25}}));
    host.Paste("12345");  // the caret ends at 16, still in the creation time
    EXPECT_EQ(host.Text().substr(11, 5), "12345");
    EXPECT_EQ(host.IndicatorRuns(Active), (Runs{{11, 25}}));
    host.TypeUnicode(L'\u00E9');  // "é": C3 A9
    EXPECT_EQ(host.Text().substr(16, 2), "\xC3\xA9");
    // Fourteen characters of a UTF-8 document: fifteen bytes now.
    EXPECT_EQ(host.IndicatorRuns(Active), (Runs{{11, 26}}));
    host.Caret(3);
    EXPECT_EQ(host.IndicatorRuns(Active), (Runs{{2, 5}}));
}

// A syntax-coloured document in the same view, unrecognised: its keyword and
// comment styles are the host's, whatever Korvex does in the view.
TEST_F(CaretRoad, AnotherDocumentKeepsItsSyntaxColouring) {
    const std::string code = "int main() {\n    // a comment\n    return 0; /* more */\n}\n";
    const int ei = host.OpenDocument(Gz340Document());
    host.Caret(3);
    ASSERT_EQ(Box(0, 6), "--XXX-");
    const int source = host.OpenDocument(code, Language::Cpp);
    const auto styles = [&] {
        return std::tuple{host.Sci(sci::STYLEGETFORE, cpp::WORD), host.Sci(sci::STYLEGETBOLD, cpp::WORD),
                          host.Sci(sci::STYLEGETFORE, cpp::COMMENTLINE), host.Sci(sci::STYLEGETFORE, cpp::COMMENT)};
    };
    const auto coloured = std::tuple{LRESULT{0xFF0000}, LRESULT{1}, LRESULT{0x008000}, LRESULT{0x008000}};
    ASSERT_EQ(styles(), coloured) << "blue bold keywords, green comments";
    ASSERT_EQ(host.StyleAt(0), cpp::WORD);
    ASSERT_EQ(host.StyleAt(static_cast<std::int64_t>(code.find("//"))), cpp::COMMENTLINE);

    for (int move = 0; move < 20; ++move)
        host.Caret((move * 7) % static_cast<std::int64_t>(code.size()));
    EXPECT_EQ(styles(), coloured) << "after twenty caret moves with Korvex on";
    EXPECT_EQ(host.StyleAt(0), cpp::WORD);

    // Back to the EI document and again to the source, as between tabs.
    host.ActivateDocument(ei);
    host.Caret(6);
    EXPECT_EQ(Box(0, 8), "-----XX-");
    EXPECT_NE(host.Sci(sci::STYLEGETFORE, 1), host.Sci(sci::STYLEGETBACK, 1));
    host.ActivateDocument(source);
    host.Caret(5);
    EXPECT_EQ(styles(), coloured) << "after a switch of document";

    host.RunCommand(0);  // off
    host.Caret(9);
    EXPECT_EQ(styles(), coloured) << "after switching off";
}

namespace {

// Header, then detail and trailer lines in turn: every arrow up or down
// crosses record kinds. Longer than the view, so that moves can scroll it.
std::string AlternatingKinds() {
    std::string text = Gz340Header() + "\n";
    for (int i = 0; i < 60; ++i)
        text += Record(i % 2 == 0 ? "04" : "99", 170) + "\n";
    return text;
}

struct PaintCount {
    int painted = 0;    // SCN_PAINTED
    int abandoned = 0;  // paints redone over the whole view
    int messages = 0;   // the editor's messages Korvex sent through the view's window
};

// Each move of a sequence, the view painted after it: what it cost in paints.
std::vector<PaintCount> PaintsPerMove(TestHost& host, std::int64_t start,
                                      const std::function<void(TestHost&, int)>& move, int moves) {
    host.SetText(AlternatingKinds());
    host.Caret(start);
    const auto settle = [&] {
        // What the editor does a moment later too: it widens its scroll bar
        // 50 ms after it painted a wider line.
        for (int wait = 0; wait < 5; ++wait) {
            host.Pump();
            ::Sleep(20);
        }
        host.Pump();
    };
    settle();
    std::vector<PaintCount> counts;
    for (int i = 0; i < moves; ++i) {
        const PaintCount before{host.Paints(), TestHost::AbandonedPaints(), TestHost::EditorMessagesFromPlugin()};
        move(host, i);
        settle();
        counts.push_back({host.Paints() - before.painted, TestHost::AbandonedPaints() - before.abandoned,
                          TestHost::EditorMessagesFromPlugin() - before.messages});
    }
    return counts;
}

}  // namespace

// A change made while the editor paints a move, outside the lines it paints,
// makes it abandon that paint and paint the whole view again: a second paint
// on every move. With Korvex on, in each of its modes, every kind of move
// paints the view as often as it does without Korvex, and never twice over.
TEST(CaretMovePaints, EveryMovePaintsTheViewAsWithoutKorvex) {
    const std::int64_t stride = 171;
    const struct {
        const char* name;
        std::int64_t start;
        std::function<void(TestHost&, int)> move;
    } sequences[] = {
        {"arrows across kinds", 5 * stride + 3, [](TestHost& h, int i) { h.Press(i % 2 == 0 ? VK_DOWN : VK_UP); }},
        {"arrows within a line", 5 * stride + 3, [](TestHost& h, int) { h.Press(VK_RIGHT); }},
        {"clicks on lines of other kinds", 5 * stride + 3,
         [=](TestHost& h, int i) { h.Click((i % 2 == 0 ? 12 : 7) * stride + 20 + i); }},
        {"arrows down past the view's last line", 0,
         [=](TestHost& h, int i) {
             if (i == 0)
                 h.Caret(h.Sci(sci::POSITIONFROMLINE, h.Sci(sci::GETFIRSTVISIBLELINE) + h.Sci(sci::LINESONSCREEN) - 1));
             h.Press(VK_DOWN);
         }},
        {"pages down and up", 5 * stride + 3, [](TestHost& h, int i) { h.Press(i % 2 == 0 ? VK_NEXT : VK_PRIOR); }},
    };
    const struct {
        const char* name;
        std::vector<int> commands;
    } modes[] = {{"on", {0}}, {"alternate styling", {0, 2}}, {"checks", {0, 5}}};
    for (const auto& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        testhost::Options realHost;
        realHost.realHostSize = true;
        std::vector<PaintCount> without;
        {
            testhost::Options bare = realHost;
            bare.loadPlugin = false;
            TestHost host(bare);
            without = PaintsPerMove(host, sequence.start, sequence.move, 4);
        }
        for (const auto& mode : modes) {
            SCOPED_TRACE(mode.name);
            TestHost host(realHost);
            for (const int command : mode.commands)
                host.RunCommand(command);
            const std::vector<PaintCount> with = PaintsPerMove(host, sequence.start, sequence.move, 4);
            for (std::size_t i = 0; i < with.size(); ++i) {
                EXPECT_EQ(with[i].abandoned, 0) << "move " << i;
                EXPECT_EQ(with[i].painted, without[i].painted) << "move " << i;
                // Under Wine a message through the view's window procedures
                // costs requests to the server: Korvex calls the editor directly.
                EXPECT_EQ(with[i].messages, 0) << "move " << i;
            }
        }
    }
}

// The count above sees what it is meant to see: a change outside the painted
// lines, made by another plug-in before the editor ends its paint, is a paint
// redone; one inside them is not.
TEST(CaretMovePaints, AChangeOutsideThePaintedLinesIsCountedAsAPaintRedone) {
    for (const int distance : {0, 20}) {
        SCOPED_TRACE(distance);
        testhost::Options options;
        options.loadPlugin = false;
        options.onPainted = [=](TestHost& h) {
            const std::int64_t caret = h.Sci(sci::GETCURRENTPOS);
            const std::int64_t line = h.Sci(sci::LINEFROMPOSITION, caret) + distance;
            h.Sci(sci::SETINDICATORCURRENT, 20);
            h.Sci(sci::INDICATORFILLRANGE, h.Sci(sci::POSITIONFROMLINE, line) + caret % 50, 1);
        };
        TestHost host(options);
        const auto counts = PaintsPerMove(host, 3, [](TestHost& h, int) { h.Press(VK_RIGHT); }, 3);
        for (const PaintCount& count : counts)
            EXPECT_EQ(count.abandoned, distance == 0 ? 0 : 1);
    }
}
