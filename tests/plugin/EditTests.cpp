// Correcting the document in the host: "Veld bewerken" through its dialog,
// "Plakken in veld" from the clipboard and "Sluitrecord bijwerken", each
// changing exactly the field's characters as one undo step; and what they refuse.
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <windows.h>

#include "checks/DocumentCheck.h"
#include "tests/checks/Gz321Document.h"
#include "tests/host/DialogScript.h"
#include "tests/host/TestHost.h"
#include "ui/ids.h"

using korvex::checks::fixtures::Gz321Document;
using korvex::testhost::DialogScript;
using korvex::testhost::TestHost;
namespace sci = korvex::testhost::sci;

namespace {

// Indices into the plug-in's command table as RunCommand takes them: 6 is "Veld bewerken", 7
// "Plakken in veld" and 8 "Sluitrecord bijwerken", the same order the entry-point test checks.
constexpr int EditField = 6;
constexpr int PasteField = 7;
constexpr int UpdateTrailer = 8;
// Raw Scintilla message codes, sent through host.Sci like the named sci constants.
constexpr UINT SCI_UNDO = 2176, SCI_SETREADONLY = 2171, SCI_COPYTEXT = 2420;

using korvex::testhost::WindowText;

// Finds the top-level window of the standard dialog class by its title; it is null when the dialog
// is not open.
HWND Dialog() { return ::FindWindowW(L"#32770", L"Veld bewerken"); }
HWND MessageBox() { return ::FindWindowW(L"#32770", L"Korvex"); }

// The text of the message box that is open, and the box closed.
std::wstring TakeMessage() {
    // With no box open this placeholder comes back, so the EXPECT on the message fails and shows
    // what was missing.
    const HWND box = MessageBox();
    if (!box)
        return L"(no message)";
    // The text is read first; the posted IDOK closes the box only once the modal loop runs again
    // after this step returns.
    const std::wstring text = WindowText(::GetDlgItem(box, 0xFFFF));
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    return text;
}

class Editing : public testing::Test {
protected:
    // Command 0 switches the editor on before any text is set. A code page other than 0 is applied
    // before the text, so the bytes are read in that encoding. `before` is the snapshot that
    // ExpectOnly and ExpectOneUndoRestores compare against.
    void Open(std::string_view text, int codePage = 0) {
        host.RunCommand(0);
        if (codePage != 0)
            host.SetCodePage(codePage);
        host.SetText(text);
        before = host.Text();
    }
    std::int64_t FieldStart(std::size_t line, std::string_view kind, std::string_view veld) const {
        // This adds the line's byte position to the field's offset from the definition. That holds
        // only while every earlier character on the line is one byte; the UTF-8 test corrects it
        // by hand.
        return host.Sci(sci::POSITIONFROMLINE, line) + fixture.Field(kind, veld).Start;
    }
    // The document differs from before in exactly [start, start + replaced) of before, now `written`.
    void ExpectOnly(std::int64_t start, std::size_t replaced, std::string_view written) const {
        const std::string after = host.Text();
        std::string expected = before;
        // The whole document is compared, not just the field, so a stray change anywhere else also
        // fails.
        expected.replace(static_cast<std::size_t>(start), replaced, written);
        EXPECT_EQ(after, expected);
    }
    // Only one undo is sent, so `before` returns only if the command made a single undo step. Pump
    // lets the editor's posted work run first.
    void ExpectOneUndoRestores() {
        host.Sci(SCI_UNDO);
        host.Pump();
        EXPECT_EQ(host.Text(), before);
    }

    TestHost host;
    Gz321Document fixture;
    std::string before;
};

TEST_F(Editing, TheDialogShowsTheFieldChecksAsTypedAndWritesExactlyItsCharacters) {
    Open(fixture.Join("\r\n"));
    const std::size_t line = fixture.LineOf("04");
    const std::int64_t start = FieldStart(line, "04", "Zorgverlenerscode 1e Hoofdbehandelaar");
    // The caret is two characters into the field, not at its start: any position inside it selects
    // the field.
    host.Caret(start + 2);
    HWND dialog = nullptr;
    // Each step runs while the command's dialog is open. The OK click is posted, so it is handled
    // after the step returns.
    DialogScript script({
        [&] {
            dialog = Dialog();
            ASSERT_TRUE(dialog);
            EXPECT_EQ(::GetWindow(dialog, GW_OWNER), host.MainWindow());
            EXPECT_EQ(WindowText(::GetDlgItem(dialog, IDC_EDITFIELD_NAAM)), L"Zorgverlenerscode 1e Hoofdbehandelaar");
            EXPECT_EQ(WindowText(::GetDlgItem(dialog, IDC_EDITFIELD_PATROON)), L"NNNNNNNN");
            EXPECT_EQ(WindowText(::GetDlgItem(dialog, IDC_EDITFIELD_HUIDIG)), L"[00000000]");
            EXPECT_EQ(WindowText(::GetDlgItem(dialog, IDC_EDITFIELD_TYPE)).rfind(L"numeriek", 0), 0u);
            ::SetDlgItemTextW(dialog, IDC_EDITFIELD_NIEUW, L"123456789");
            EXPECT_EQ(WindowText(::GetDlgItem(dialog, IDC_EDITFIELD_STATUS)),
                      L"Past niet: te lang: 9 tekens, het veld heeft er 8");
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, IDOK)));
            ::SetDlgItemTextW(dialog, IDC_EDITFIELD_NIEUW, L"12a");
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog, IDOK)));
            ::SetDlgItemTextW(dialog, IDC_EDITFIELD_NIEUW, L"1234");
            // A numeric value is zero-filled on the left to the field's width: "1234" becomes
            // "00001234".
            EXPECT_EQ(WindowText(::GetDlgItem(dialog, IDC_EDITFIELD_WORDT)), L"[00001234]");
            EXPECT_EQ(WindowText(::GetDlgItem(dialog, IDC_EDITFIELD_STATUS)), L"Past in het veld.");
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog, IDOK)));
            ::PostMessageW(::GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        },
    });
    script.Run([&] { host.RunCommand(EditField); });
    EXPECT_FALSE(::IsWindow(dialog));
    // Exactly the field's 8 bytes are replaced.
    ExpectOnly(start, 8, "00001234");
    ExpectOneUndoRestores();
}

TEST_F(Editing, CancelChangesNothing) {
    // This test and the next use LF line ends, while the first uses CR LF.
    Open(fixture.Join("\n"));
    host.Caret(FieldStart(fixture.LineOf("02"), "02", "Naam Verzekerde (01)"));
    DialogScript script({[&] {
        ::SetDlgItemTextW(Dialog(), IDC_EDITFIELD_NIEUW, L"Jansen");
        ::PostMessageW(::GetDlgItem(Dialog(), IDCANCEL), BM_CLICK, 0, 0);
    }});
    script.Run([&] { host.RunCommand(EditField); });
    EXPECT_EQ(host.Text(), before);
}

// The line is checked again when OK is pressed; a change made in the meantime makes the command
// refuse instead of overwriting it.
TEST_F(Editing, ALineChangedWhileTheDialogIsOpenIsNotWritten) {
    Open(fixture.Join("\n"));
    const std::size_t line = fixture.LineOf("02");
    host.Caret(FieldStart(line, "02", "Naam Verzekerde (01)"));
    std::string changed;
    std::wstring message;
    DialogScript script({
        [&] {
            ::SetDlgItemTextW(Dialog(), IDC_EDITFIELD_NIEUW, L"Jansen");
            // Another plug-in writes into the line meanwhile.
            const std::int64_t at = FieldStart(line, "02", "Voorletters Verzekerde");
            host.Sci(sci::SETTARGETRANGE, static_cast<WPARAM>(at), at + 2);
            // This writes "AB" over the first two characters of Voorletters, a different field on
            // the same line.
            host.Sci(sci::REPLACETARGET, 2, reinterpret_cast<LPARAM>("AB"));
            changed = host.Text();
            ::PostMessageW(::GetDlgItem(Dialog(), IDOK), BM_CLICK, 0, 0);
        },
        [&] { message = TakeMessage(); },
    });
    script.Run([&] { host.RunCommand(EditField); });
    EXPECT_NE(message.find(L"veranderd terwijl het venster open was"), std::wstring::npos) << message;
    // The other writer's change stays, and the dialog's value is not written.
    EXPECT_EQ(host.Text(), changed);
}

TEST_F(Editing, ADoubleClickOnTheFieldListOpensTheDialogForThatField) {
    Open(fixture.Join("\n"));
    // The caret goes three characters into record 02, so the list shows that record's fields.
    host.Caret(host.Sci(sci::POSITIONFROMLINE, fixture.LineOf("02")) + 3);
    const HWND list = ::GetDlgItem(host.Panel(), IDC_LISTBOX1);
    const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    int index = -1;
    // The loop keeps scanning after a match, so the last entry containing the name wins.
    for (int i = 0; i < count; ++i) {
        wchar_t entry[256] = {};
        ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
        if (std::wstring_view(entry).find(L"Voorletters Verzekerde") != std::wstring_view::npos)
            index = i;
    }
    ASSERT_GE(index, 0);
    ::SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
    RECT item{};
    ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    const LPARAM point = MAKELPARAM(item.left + 5, (item.top + item.bottom) / 2);
    std::wstring naam;
    DialogScript script({[&] {
        naam = WindowText(::GetDlgItem(Dialog(), IDC_EDITFIELD_NAAM));
        ::SetDlgItemTextW(Dialog(), IDC_EDITFIELD_NIEUW, L"P");
        ::PostMessageW(::GetDlgItem(Dialog(), IDOK), BM_CLICK, 0, 0);
    }});
    // This is the message order Windows sends for a double click: down, up, double-click, up.
    script.Run([&] {
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::SendMessageW(list, WM_LBUTTONUP, 0, point);
        ::SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
        ::SendMessageW(list, WM_LBUTTONUP, 0, point);
    });
    EXPECT_EQ(naam, L"Voorletters Verzekerde");
    // The text value is padded on the right with spaces: "P" becomes "P" and five spaces.
    ExpectOnly(FieldStart(fixture.LineOf("02"), "02", "Voorletters Verzekerde"), 6, "P     ");
}

// In UTF-8 positions are characters: a field after "Müller" lies one byte on,
// and a value with multi-byte characters takes its characters, not its bytes.
TEST_F(Editing, InAUtf8DocumentTheFieldIsItsCharacters) {
    const std::size_t line = fixture.LineOf("02");
    // "Müller" padded to 25 characters, 26 bytes; the line keeps its 310 characters.
    fixture.Set(line, "Naam Verzekerde (01)", "M\xC3\xBCller");
    fixture.lines[line].insert(static_cast<std::size_t>(fixture.Field("02", "Naam Verzekerde (01)").Eind), 1, ' ');
    fixture.lines[line].pop_back();
    Open(fixture.Join("\n"), 65001);
    const std::int64_t naam = FieldStart(line, "02", "Naam Verzekerde (01)");
    // The ü takes two bytes, so every field after Naam starts one byte later than its character
    // offset.
    const std::int64_t voorletters = FieldStart(line, "02", "Voorletters Verzekerde") + 1;  // after the ü
    host.Caret(voorletters + 1);
    DialogScript script({[&] {
        EXPECT_EQ(WindowText(::GetDlgItem(Dialog(), IDC_EDITFIELD_HUIDIG)), L"[111111]");
        ::SetDlgItemTextW(Dialog(), IDC_EDITFIELD_NIEUW, L"\u00C9J");
        ::PostMessageW(::GetDlgItem(Dialog(), IDOK), BM_CLICK, 0, 0);
    }});
    script.Run([&] { host.RunCommand(EditField); });
    // "É" is two bytes, so six characters take 7 bytes: "ÉJ" and four spaces replace the old 6
    // bytes.
    ExpectOnly(voorletters, 6, "\xC3\x89J    ");
    ExpectOneUndoRestores();

    // The undo has restored the document, so the Naam field still holds "Müller".
    host.Caret(naam + 3);
    DialogScript again({[&] {
        EXPECT_EQ(WindowText(::GetDlgItem(Dialog(), IDC_EDITFIELD_HUIDIG)), L"[M\u00FCller" + std::wstring(19, L' ') + L"]");
        ::SetDlgItemTextW(Dialog(), IDC_EDITFIELD_NIEUW, L"Jansen");
        ::PostMessageW(::GetDlgItem(Dialog(), IDOK), BM_CLICK, 0, 0);
    }});
    again.Run([&] { host.RunCommand(EditField); });
    // The 26 bytes of the old value become 25: "Jansen" and 19 spaces, six plus nineteen
    // characters.
    ExpectOnly(naam, 26, "Jansen" + std::string(19, ' '));
}

TEST_F(Editing, PasteWritesTheTrimmedClipboardOrRefusesWithTheReason) {
    Open(fixture.Join("\r\n"));
    const std::int64_t start = FieldStart(fixture.LineOf("04"), "04", "Zorgverlenerscode 2e Hoofdbehandelaar");
    // A selection over several lines: the caret's field is the one written.
    host.Sci(sci::SETSEL, 0, static_cast<LPARAM>(start));
    // The spaces and line end are trimmed, leaving "4321", which is zero-filled to "00004321".
    const std::string clip = " 4321 \r\n";
    host.Sci(SCI_COPYTEXT, clip.size(), reinterpret_cast<LPARAM>(clip.c_str()));
    host.RunCommand(PasteField);
    ExpectOnly(start, 8, "00004321");
    ExpectOneUndoRestores();

    // The caret is put back in the field before the second paste.
    host.Caret(start);  // the undo left it after the field
    const std::string tooLong = "123456789";
    host.Sci(SCI_COPYTEXT, tooLong.size(), reinterpret_cast<LPARAM>(tooLong.c_str()));
    std::wstring message;
    DialogScript script({[&] { message = TakeMessage(); }});
    script.Run([&] { host.RunCommand(PasteField); });
    EXPECT_NE(message.find(L"te lang: 9 tekens, het veld heeft er 8"), std::wstring::npos) << message;
    // The refused paste leaves the document as it was after the undo, which is `before`.
    EXPECT_EQ(host.Text(), before);
}

TEST_F(Editing, TheTrailerIsBroughtUpToDateAsOneUndoStepAndThePanelSaysWhatChanged) {
    // The changed amount and the removed record 17 leave the trailer's count and total out of
    // date.
    fixture.Set(fixture.LineOf("06"), "Declaratiebedrag (incl. Btw)", "00020000");
    fixture.lines.erase(fixture.lines.begin() + static_cast<long>(fixture.LineOf("17")));
    Open(fixture.Join("\r\n"));
    host.RunCommand(UpdateTrailer);
    host.Pump();
    const std::string after = host.Text();
    // Trailer fields have a fixed width, so updating them cannot change the document's length.
    ASSERT_EQ(after.size(), before.size());
    // Every byte outside the trailer's three changed fields is as it was.
    const std::size_t trailer = fixture.lines.size() - 1;
    const std::int64_t trailerStart = host.Sci(sci::POSITIONFROMLINE, trailer);
    EXPECT_EQ(after.substr(0, static_cast<std::size_t>(trailerStart)), before.substr(0, static_cast<std::size_t>(trailerStart)));
    std::string expected = before;
    for (const auto& [veld, value] : {std::pair<std::string_view, std::string_view>{"Aantal Tijdsbestedingrecords", "000001"},
                                      {"Totaal Aantal Detailrecords", "0000013"},
                                      {"Totaal Declaratiebedrag", "00000018500"}})
        expected.replace(static_cast<std::size_t>(FieldStart(trailer, "99", veld)), value.size(), value);
    EXPECT_EQ(after, expected);
    // The record removed leaves its parent short of children; the trailer is right.
    const auto report = korvex::checks::CheckDocument(fixture.bericht, after);
    for (const auto& finding : report.findings)
        EXPECT_TRUE(finding.rule != korvex::checks::Rule::FileCount && finding.rule != korvex::checks::Rule::FileTotal &&
                    finding.kind.View() != "99")
            << korvex::checks::RuleId(finding.rule);

    wchar_t label[256] = {};
    ::GetDlgItemTextW(host.Panel(), IDC_LABEL_CHECK, label, 256);
    EXPECT_STREQ(label, L"Sluitrecord bijgewerkt: 3 velden");
    const HWND list = ::GetDlgItem(host.Panel(), IDC_LIST_FINDINGS);
    ASSERT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
    wchar_t entry[256] = {};
    ::SendMessageW(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(entry));
    // The last of the three entries gives the line, the field, the old value and the new one.
    EXPECT_STREQ(entry, L"Regel 15, Totaal Declaratiebedrag: 00000008500 -> 00000018500");
    // A single undo restores all three fields together.
    ExpectOneUndoRestores();
}

TEST_F(Editing, RefusesAReadOnlyDocumentAnUnknownRecordAndATrailerItCannotCount) {
    // The new line has 310 characters and a kind, 77, that the definition does not know. It sits
    // at index 2, which the messages call "regel 3".
    fixture.lines.insert(fixture.lines.begin() + 2, "77" + std::string(308, '1'));
    Open(fixture.Join("\n"));
    const struct {
        int command;
        std::int64_t caret;
        bool readOnly;
        std::wstring_view reason;
    } cases[] = {
        {EditField, host.Sci(sci::POSITIONFROMLINE, 1) + 20, true, L"alleen-lezen"},
        {PasteField, host.Sci(sci::POSITIONFROMLINE, 1) + 20, true, L"alleen-lezen"},
        {UpdateTrailer, 0, true, L"alleen-lezen"},
        {EditField, host.Sci(sci::POSITIONFROMLINE, 2) + 5, false, L"recordtype '77' komt niet voor in GZ321V0100"},
        {UpdateTrailer, 0, false, L"regel 3 heeft een recordtype dat de definitie niet kent: 77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Read-only is set or cleared for every case, so the earlier read-only cases do not carry
        // over to the later ones.
        host.Sci(SCI_SETREADONLY, c.readOnly ? 1 : 0);
        host.Caret(c.caret);
        std::wstring message;
        DialogScript script({[&] {
            // Each refusal comes as a message box, before any dialog is opened.
            EXPECT_FALSE(Dialog()) << "the dialog opened";
            message = TakeMessage();
        }});
        script.Run([&] { host.RunCommand(c.command); });
        EXPECT_NE(message.find(c.reason), std::wstring::npos) << message;
        // Whatever the reason for the refusal, the document is left untouched.
        EXPECT_EQ(host.Text(), before);
    }
}

}  // namespace
