// The docked panel as the user sees it while the caret moves: its labels, its
// field list and what a click in the list does.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "tests/host/TestHost.h"
#include "tests/plugin/Documents.h"
#include "ui/ids.h"

using namespace korvex::testdocs;
using korvex::testhost::TestHost;

namespace {

// Counts how often the list is emptied, behind the panel's back.
int resets = 0;
LRESULT CALLBACK CountingProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == LB_RESETCONTENT)
        ++resets;
    return ::DefSubclassProc(list, message, wParam, lParam);
}
constexpr UINT_PTR CountingId = 0x4B56;

struct PanelTexts {
    std::wstring standaard, versie, record, patroon, verplicht;
    bool operator==(const PanelTexts&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PanelTexts& t) {
    auto narrow = [](const std::wstring& w) { return std::string(w.begin(), w.end()); };
    return out << "[" << narrow(t.standaard) << "|" << narrow(t.versie) << "|" << narrow(t.record) << "|"
               << narrow(t.patroon) << "|" << narrow(t.verplicht) << "]";
}

class PanelView : public testing::Test {
protected:
    void SetUp() override {
        host.RunCommand(0);
        ASSERT_TRUE(host.Panel());
        list = ::GetDlgItem(host.Panel(), IDC_LISTBOX1);
        ASSERT_TRUE(list);
        ASSERT_TRUE(::SetWindowSubclass(list, &CountingProc, CountingId, 0));
        resets = 0;
    }
    void TearDown() override {
        ::RemoveWindowSubclass(list, &CountingProc, CountingId);
    }

    std::wstring Label(int id) const {
        wchar_t text[256] = {};
        ::GetDlgItemTextW(host.Panel(), id, text, 256);
        return text;
    }
    PanelTexts Texts() const {
        return {Label(IDC_LABEL_STANDAARD), Label(IDC_LABEL_VERSIE), Label(IDC_LABEL_RECORD), Label(IDC_LABEL_PATROON),
                Label(IDC_LABEL_VERPLICHT)};
    }
    std::vector<std::wstring> Entries() const {
        std::vector<std::wstring> entries;
        const auto count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::wstring text(static_cast<std::size_t>(::SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
            ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            entries.push_back(text);
        }
        return entries;
    }
    int Selected() const { return static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0)); }
    void ClickEntry(int index) {
        // Scrolled into view first, as a user would: the panel's details leave the list
        // less room than it has entries.
        ::SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        RECT item{};
        ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        ClickList(item.left + 5, (item.top + item.bottom) / 2);
    }
    void ClickList(int x, int y) {
        ::SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        ::SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        host.Pump();
    }
    std::int64_t Caret() const { return host.Sci(sci::GETCURRENTPOS); }

    TestHost host;
    HWND list = nullptr;
};

// A ZH309 07.02 header (370): its declaration filler (117..310) and its final
// filler (354..370) are both named "Reserve".
std::string Zh309Header() {
    std::string header = "01" "102" "07" "02";
    header.resize(370, ' ');
    return header;
}

}  // namespace

TEST_F(PanelView, ShowsTheRecordAndTheFieldUnderTheCaret) {
    host.SetText(Gz340Document());
    host.Caret(3);
    EXPECT_EQ(Texts(), (PanelTexts{L"GZ340", L"1,0", L"Voorlooprecord", L"NNN", L"M"}));
    // Named with their element numbers where the definition gives them (the generic header's).
    const std::vector<std::wstring> header = {L"0101  Kenmerk Record", L"0102  Code Externe-integratiebericht",
        L"0103  Versienummer Berichtstandaard", L"0104  Subversienummer Berichtstandaard", L"Identificatie Afzender",
        L"Aanmaakdatum En Aanmaaktijd Bericht", L"Berichtnummer", L"Reserve"};
    EXPECT_EQ(Entries(), header);
    EXPECT_EQ(Selected(), 1);
    // The captions stay whatever is shown.
    EXPECT_EQ(Label(IDC_LABEL_STANDAARD_NOT), L"Standaard:");
    EXPECT_EQ(Label(IDC_LABEL_VERSIE_NOT), L"Versie:");
    EXPECT_EQ(Label(IDC_LABEL_VELD), L"Veldinformatie");
    EXPECT_EQ(Label(IDC_LABEL_PATROON_NOT), L"Patroon:");
    EXPECT_EQ(Label(IDC_LABEL_VERPLICHT_NOT), L"Verplicht:");

    // At the end of the full line: no field, the record stays shown.
    host.Caret(170);
    EXPECT_EQ(Texts(), (PanelTexts{L"GZ340", L"1,0", L"Voorlooprecord", L"", L""}));
    EXPECT_EQ(Selected(), LB_ERR);
    EXPECT_EQ(Entries().size(), header.size());
}

TEST_F(PanelView, RefillsTheListOnlyWhenTheRecordKindChanges) {
    host.SetText(Gz340Document());
    host.Caret(3);
    resets = 0;
    host.Caret(171 + 20);  // a detail record
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Label(IDC_LABEL_RECORD), L"Prestatierecord");
    EXPECT_EQ(Entries().size(), 20u);
    EXPECT_EQ(Entries()[2], L"Burgerservicenummer (bsn) Verzekerde");
    host.Caret(2 * 171 + 20);  // another line of the same kind
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Selected(), 2);
}

TEST_F(PanelView, UnknownKindEmptiesTheListAndTheRecordNameOnly) {
    host.SetText(Gz340Header() + "\n" + Record("77", 170) + "\n");
    host.Caret(3);
    host.Caret(171 + 3);
    EXPECT_EQ(Texts(), (PanelTexts{L"GZ340", L"1,0", L"", L"NNN", L"M"}));
    EXPECT_TRUE(Entries().empty());
}

TEST_F(PanelView, EmptyLinesDependOnTheLineEnds) {
    // CR LF: the empty line reads as two characters, an unknown kind.
    host.SetText(Gz340Header() + "\r\n\r\n" + Record("04", 170) + "\r\n");
    host.Caret(3);
    host.Caret(172);
    EXPECT_EQ(Texts(), (PanelTexts{L"GZ340", L"1,0", L"", L"NNN", L"M"}));
    EXPECT_TRUE(Entries().empty());

    // LF: one character; the update stops with the list's selection cleared.
    host.SetText(Gz340Header() + "\n\n" + Record("04", 170) + "\n");
    host.Caret(3);
    resets = 0;
    host.Caret(171);
    EXPECT_EQ(Texts(), (PanelTexts{L"GZ340", L"1,0", L"Voorlooprecord", L"NNN", L"M"}));
    EXPECT_EQ(Entries().size(), 8u);
    EXPECT_EQ(Selected(), LB_ERR);
    EXPECT_EQ(resets, 0);
}

TEST_F(PanelView, HeaderEditsFindAnotherDefinitionOrNone) {
    std::string header = "01" "101" "07" "02";
    header.resize(310, ' ');
    host.SetText(header + "\n");
    host.Caret(6);
    EXPECT_EQ(Texts(), (PanelTexts{L"ZH308", L"7,2", L"Voorlooprecord", L"", L"M"}));
    resets = 0;
    // Version 09.00 while the caret stays on the header.
    host.Sci(sci::DELETERANGE, 5, 4);
    host.Sci(sci::INSERTTEXT, 5, reinterpret_cast<LPARAM>("0900"));
    host.Caret(6);
    EXPECT_EQ(Texts(), (PanelTexts{L"ZH308", L"9,0", L"Voorlooprecord", L"", L"M"}));
    EXPECT_GE(resets, 1);

    // A version nobody has: everything empty.
    host.Sci(sci::DELETERANGE, 5, 2);
    host.Sci(sci::INSERTTEXT, 5, reinterpret_cast<LPARAM>("99"));
    host.Caret(3);
    EXPECT_EQ(Texts(), PanelTexts{});
    EXPECT_TRUE(Entries().empty());
}

TEST_F(PanelView, ClickOnAnEntryMovesTheCaretToTheFirstFieldOfThatName) {
    host.SetText(Zh309Header() + "\n");
    host.Caret(2);
    const auto entries = Entries();
    ASSERT_EQ(entries.size(), 26u);
    ASSERT_TRUE(entries[19].ends_with(L"  Reserve") || entries[19] == L"Reserve");
    ASSERT_TRUE(entries[25].ends_with(L"  Reserve") || entries[25] == L"Reserve");
    ClickEntry(25);
    EXPECT_EQ(Caret(), 117);
    EXPECT_EQ(::GetFocus(), host.Current());
    EXPECT_EQ(Selected(), 19);
    EXPECT_EQ(host.IndicatorAt(0, 117), 1);
    EXPECT_EQ(host.IndicatorAt(0, 354), 0);

    ClickEntry(1);
    EXPECT_EQ(Caret(), 2);
}

TEST_F(PanelView, OnlyAMouseClickOnAnEntryCounts) {
    host.SetText(Gz340Document());
    host.Caret(3);
    const PanelTexts before = Texts();
    // Below the last of the eight entries.
    RECT last{};
    ::SendMessageW(list, LB_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&last));
    RECT client{};
    ::GetClientRect(list, &client);
    ASSERT_LT(last.bottom + 10, client.bottom);
    ClickList(10, last.bottom + 10);
    EXPECT_EQ(Caret(), 3);
    EXPECT_EQ(Texts(), before);
    // The keyboard moves the selection, not the caret.
    ::SetFocus(list);
    ::SendMessageW(list, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageW(list, WM_KEYUP, VK_DOWN, 0);
    host.Pump();
    EXPECT_EQ(Caret(), 3);
}

TEST_F(PanelView, ClickWithoutACurrentRecordEmptiesTheLabelsAndLeavesTheCaret) {
    host.SetText(Gz340Document());
    host.Caret(3);
    // Another document became active and no update has run in it yet.
    host.Notify(korvex::host::nppn::BUFFERACTIVATED);
    ClickEntry(4);
    EXPECT_EQ(Texts(), PanelTexts{});
    EXPECT_EQ(Caret(), 3);
    EXPECT_EQ(Entries().size(), 8u);
}

namespace {

// What the panel shows: its labels, its list's entries and selection.
struct PanelState {
    std::vector<std::wstring> labels, entries;
    LRESULT selected = LB_ERR;
    bool operator==(const PanelState&) const = default;
};
std::ostream& operator<<(std::ostream& out, const PanelState& s) {
    auto narrow = [](const std::wstring& w) { return std::string(w.begin(), w.end()); };
    for (const auto& label : s.labels)
        out << narrow(label) << "|";
    return out << s.entries.size() << " entries, selected " << s.selected;
}

PanelState StateOf(const TestHost& host) {
    PanelState state;
    for (const int id : {IDC_LABEL_STANDAARD, IDC_LABEL_VERSIE, IDC_LABEL_RECORD, IDC_LABEL_PATROON,
                         IDC_LABEL_VERPLICHT}) {
        wchar_t text[256] = {};
        ::GetDlgItemTextW(host.Panel(), id, text, 256);
        state.labels.push_back(text);
    }
    const HWND list = ::GetDlgItem(host.Panel(), IDC_LISTBOX1);
    const auto count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring text(static_cast<std::size_t>(::SendMessageW(list, LB_GETTEXTLEN, i, 0)), L'\0');
        ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        state.entries.push_back(text);
    }
    state.selected = ::SendMessageW(list, LB_GETCURSEL, 0, 0);
    return state;
}

// The editor's posted work (each move's update among it), but no painting:
// moves faster than the view paints, as under key repeat.
void HandlePostedOnly() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

std::string ThreeKinds() {
    return Gz340Header() + "\n" + Record("04", 170) + "\n" + Record("04", 170) + "\n" + Record("77", 170) + "\n" +
           Record("99", 170) + "\n";
}

}  // namespace

// However the caret got there, one key at a time with the view painted after
// each or in a burst it painted once, the panel ends as one update at the
// caret's last place leaves it.
TEST(PanelAfterMoves, ShowsWhatOneUpdateWhereTheCaretRestsShows) {
    const struct {
        const char* name;
        std::vector<WPARAM> keys;
    } sequences[] = {
        {"down through every kind", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}},
        {"down and back to the header", {VK_DOWN, VK_RIGHT, VK_DOWN, VK_UP, VK_UP}},
        {"into an unknown kind", {VK_DOWN, VK_DOWN, VK_DOWN}},
        {"along a line and off its end", {VK_DOWN, VK_RIGHT, VK_RIGHT, VK_END}},
        {"to the empty last line and back", {VK_NEXT, VK_PRIOR, VK_NEXT}},
        {"a page down and a step up", {VK_NEXT, VK_UP}},
    };
    for (const auto& sequence : sequences) {
        for (const bool burst : {false, true}) {
            SCOPED_TRACE(std::string(sequence.name) + (burst ? ", in a burst" : ", painted after each"));
            PanelState moved;
            std::int64_t rest = 0;
            {
                TestHost host;
                host.RunCommand(0);
                host.SetText(ThreeKinds());
                host.Caret(12);
                for (const WPARAM key : sequence.keys) {
                    host.Press(key);
                    if (burst)
                        HandlePostedOnly();
                    else
                        host.Pump();
                }
                host.Pump();
                moved = StateOf(host);
                rest = host.Sci(sci::GETCURRENTPOS);
            }
            TestHost fresh;
            fresh.RunCommand(0);
            fresh.SetText(ThreeKinds());
            fresh.Caret(rest);
            EXPECT_EQ(moved, StateOf(fresh)) << "at " << rest;
        }
    }
}
