// The definition panel as a real window: its labels, its field list and what
// a click in the list asks of the editor.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "UiTestSupport.h"
#include "analysis/Main.h"
#include "host/PluginBase.h"
#include "ui/KorvexForm.h"
#include "ui/ids.h"

namespace korvex {
namespace {

using uitest::ClientRect;
using uitest::RectIn;
using uitest::WindowText;

// Answers the caret questions with fixed values and writes down every request.
class RecordingEditor final : public Editor {
public:
    Position caret = 57;
    Line caretLine = 3;
    Position lineStart = 40;
    Position lineEnd = 58;
    // Each call to the editor in order, with its arguments where the panel's use depends on them.
    // The click tests compare the whole sequence.
    std::vector<std::string> requests;

    // The comma operator logs first, then returns the fixed value.
    Position CurrentPos() override { return Log("CurrentPos"), caret; }
    Line LineFromPosition(Position position) override {
        return Log("LineFromPosition " + std::to_string(position)), caretLine;
    }
    Position PositionFromLine(Line line) override {
        return Log("PositionFromLine " + std::to_string(line)), lineStart;
    }
    void GotoPos(Position position) override { Log("GotoPos " + std::to_string(position)); }
    void GrabFocus() override { Log("GrabFocus"); }

    Position LineEndPosition(Line line) override {
        return Log("LineEndPosition " + std::to_string(line)), lineEnd;
    }
    // The calls below answer neutral values. The expected sequences in the click tests show that a
    // click uses none of them.
    Position Length() override { return Log("Length"), 0; }
    // 0 is not UTF-8's 65001, so no adjustment for a character's middle applies in these
    // documents.
    int CodePage() override { return Log("CodePage"), 0; }
    Position PositionRelative(Position start, Position characters) override {
        return Log("PositionRelative"), start + characters;
    }
    Position CountCharacters(Position start, Position end) override { return Log("CountCharacters"), end - start; }
    std::string CurLine(std::size_t) override { return Log("CurLine"), std::string(); }
    std::string TextRange(Position, Position) override { return Log("TextRange"), std::string(); }
    void StyleClearAll() override { Log("StyleClearAll"); }
    void StyleSetFore(int, Colour) override { Log("StyleSetFore"); }
    void StyleSetBack(int, Colour) override { Log("StyleSetBack"); }
    void StyleSetBold(int, bool) override { Log("StyleSetBold"); }
    Colour StyleGetFore(int) override { return Log("StyleGetFore"), 0; }
    Colour StyleGetBack(int) override { return Log("StyleGetBack"), 0; }
    bool StyleGetBold(int) override { return Log("StyleGetBold"), false; }
    int TextWidth(int, const char*) override { return Log("TextWidth"), 0; }
    void StartStyling(Position) override { Log("StartStyling"); }
    void SetStyling(Position, int) override { Log("SetStyling"); }
    void IndicSetStyle(int, int) override { Log("IndicSetStyle"); }
    void IndicSetFore(int, Colour) override { Log("IndicSetFore"); }
    void IndicSetAlpha(int, int) override { Log("IndicSetAlpha"); }
    int IndicGetStyle(int) override { return Log("IndicGetStyle"), 0; }
    Colour IndicGetFore(int) override { return Log("IndicGetFore"), 0; }
    int IndicGetAlpha(int) override { return Log("IndicGetAlpha"), 0; }
    void IndicSetOutlineAlpha(int, int) override { Log("IndicSetOutlineAlpha"); }
    int IndicGetOutlineAlpha(int) override { return Log("IndicGetOutlineAlpha"), 0; }
    void IndicSetUnder(int, bool) override { Log("IndicSetUnder"); }
    bool IndicGetUnder(int) override { return Log("IndicGetUnder"), false; }
    void SetIndicatorCurrent(int) override { Log("SetIndicatorCurrent"); }
    void IndicatorFillRange(Position, Position) override { Log("IndicatorFillRange"); }
    void IndicatorClearRange(Position, Position) override { Log("IndicatorClearRange"); }
    int IndicatorValueAt(int, Position) override { return Log("IndicatorValueAt"), 0; }
    Position IndicatorEnd(int, Position) override { return Log("IndicatorEnd"), 0; }
    void SetSel(Position, Position) override { Log("SetSel"); }
    std::string_view RangePointer(Position, Position) override { return Log("RangePointer"), std::string_view(); }
    std::string_view CharacterPointer() override { return Log("CharacterPointer"), std::string_view(); }
    std::uintptr_t DocumentId() override { return Log("DocumentId"), 0; }
    Line FirstVisibleLine() override { return Log("FirstVisibleLine"), 0; }
    Line LinesOnScreen() override { return Log("LinesOnScreen"), 0; }
    Line DocLineFromVisible(Line) override { return Log("DocLineFromVisible"), 0; }
    Line LineCount() override { return Log("LineCount"), 0; }

private:
    void Log(std::string request) { requests.push_back(std::move(request)); }
};

// Counts Current calls: one click must ask for the view once, and a gesture that does nothing must
// not ask at all.
class OneView final : public Views {
public:
    RecordingEditor editor;
    int asked = 0;
    Editor& Current() override { return ++asked, editor; }
};

// Eind is exclusive: Field("Reserve", 2, 5) covers 2..7. Pattern "X" and mandatory "N" are the
// defaults.
Veld Field(std::string_view naam, int start, int lengte, std::string_view patroon = "X",
           std::string_view verplicht = "N") {
    Veld veld;
    veld.Naam = naam;
    veld.Start = start;
    veld.Lengte = lengte;
    veld.Eind = start + lengte;
    veld.Patroon = patroon;
    veld.Verplicht = verplicht;
    return veld;
}

// Two fields named "Reserve", as many records have, and names beyond ASCII.
Regel MakeRecord() {
    // The fields lie back to back, 0..2, 2..7, 7..17, 17..20 and 20..24, with "Reserve" at indices
    // 1 and 3.
    Regel regel;
    regel.Kenmerk = "02";
    regel.Naam = "Verzekerdenrecord";
    regel.Velden = {Field("Kenmerk record", 0, 2, "N", "M"), Field("Reserve", 2, 5),
                    Field("Cliëntnummer", 7, 10, "N", "M"), Field("Reserve", 17, 3),
                    Field("Temperatuur in °C, naïef", 20, 4)};
    return regel;
}

// The five value labels; their captions have the _NOT ids and must keep their text when these are
// emptied.
constexpr int valueLabels[] = {IDC_LABEL_STANDAARD, IDC_LABEL_VERSIE, IDC_LABEL_RECORD, IDC_LABEL_PATROON,
                               IDC_LABEL_VERPLICHT};

// Every test gets a new panel and record under one shared parent. Main's three pointers lead the
// panel's click handling to the fake views and to this record.
class PanelTest : public ::testing::Test {
protected:
    // One parent for the suite: under Wine a top-level window takes seconds
    // to go away, a child panel none.
    static void SetUpTestSuite() { host = uitest::CreatePlainWindow(L"Panel test"); }
    static void TearDownTestSuite() {
        ::DestroyWindow(host);
        host = nullptr;
    }

    void SetUp() override {
        // The panel is a child of the shared parent, made from the plug-in's module resources.
        ASSERT_TRUE(form.Create(host::PluginBase::module, host));
        panel = form.Handle();
        list = ::GetDlgItem(panel, IDC_LISTBOX1);
        ::ShowWindow(panel, SW_SHOW);
        // The list is filled before Main's pointers are set, and Pump delivers what the showing
        // posted, so each test starts with five entries and no pending messages.
        form.ShowFields(record.Velden);
        Main::views = &views;
        Main::form = &form;
        Main::regel = &record;
        uitest::Pump();
    }
    // Main's pointers are cleared before Close, so nothing later reaches views or record, which
    // die with the fixture.
    void TearDown() override {
        Main::views = nullptr;
        Main::form = nullptr;
        Main::regel = nullptr;
        form.Close();
    }

    [[nodiscard]] std::wstring Label(int id) const { return WindowText(::GetDlgItem(panel, id)); }
    [[nodiscard]] int Count() const { return static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0)); }
    [[nodiscard]] int Selected() const { return static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0)); }
    // LB_GETITEMRECT gives the entry's rectangle in the list's client coordinates. Its centre is a
    // point inside the entry for the mouse messages below.
    [[nodiscard]] POINT EntryCentre(int index) const {
        RECT item{};
        ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return {(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    }
    // Sent straight to the list and handled before the call returns; no real mouse or cursor takes
    // part.
    void Send(UINT message, WPARAM keys, POINT at) const {
        ::SendMessageW(list, message, keys, MAKELPARAM(at.x, at.y));
    }
    // Down and up at the same point make a click. Pump then handles anything posted in reply
    // before the test checks the editor.
    void LeftClick(POINT at) const {
        Send(WM_LBUTTONDOWN, MK_LBUTTON, at);
        Send(WM_LBUTTONUP, 0, at);
        uitest::Pump();
    }
    // Sets all five values, so a test can tell which of them a step empties and which it leaves.
    void FillLabels() {
        form.UpdateAlgemeen("ZH308", "7,2", "Verzekerdenrecord");
        form.UpdateVeld("N(8)", "M");
    }

    static inline HWND host = nullptr;
    ui::KorvexForm form;
    HWND panel = nullptr;
    HWND list = nullptr;
    // A new record for each test; Main::regel points at it until a test points it elsewhere.
    Regel record = MakeRecord();
    OneView views;
};

TEST_F(PanelTest, UpdateRecordNone_EmptiesOnlyTheRecordName) {
    FillLabels();
    // Only the record's name goes; the other four values and the five entries stay.
    form.UpdateRecord(std::nullopt);
    EXPECT_EQ(Label(IDC_LABEL_RECORD), L"");
    EXPECT_EQ(Label(IDC_LABEL_STANDAARD), L"ZH308");
    EXPECT_EQ(Label(IDC_LABEL_VERSIE), L"7,2");
    EXPECT_EQ(Label(IDC_LABEL_PATROON), L"N(8)");
    EXPECT_EQ(Label(IDC_LABEL_VERPLICHT), L"M");
    EXPECT_EQ(Count(), 5);
}

TEST_F(PanelTest, UpdatesWithNone_EmptyTheValuesAndKeepTheCaptions) {
    FillLabels();
    form.UpdateAlgemeen(std::nullopt, std::nullopt, std::nullopt);
    form.UpdateVeld(std::nullopt, std::nullopt);
    for (int id : valueLabels)
        EXPECT_EQ(Label(id), L"") << "label " << id;
    EXPECT_EQ(Label(IDC_LABEL_STANDAARD_NOT), L"Standaard:");
    EXPECT_EQ(Label(IDC_LABEL_VERSIE_NOT), L"Versie:");
    EXPECT_EQ(Label(IDC_LABEL_PATROON_NOT), L"Patroon:");
    EXPECT_EQ(Label(IDC_LABEL_VERPLICHT_NOT), L"Verplicht:");
    EXPECT_EQ(Label(IDC_LABEL_VELD), L"Veldinformatie");
    EXPECT_EQ(Count(), 5);
}

TEST_F(PanelTest, ShowsWhatTheSheetSaysOfTheFieldAndNamesEntriesByNumber) {
    Regel sheet = MakeRecord();
    Veld& code = sheet.Velden[2];
    code.Nummer = "0203";
    code.Type = "N";
    code.Codelijst = "COD016-VEKT";
    code.CodelijstNaam = "PRESTATIECODELIJST";
    code.Waarden = "001|002";
    code.Toelichting = "Nummer van de cli\u00ebnt.\nZie ook 0202.";
    form.ShowFields(sheet.Velden);
    wchar_t entry[64] = {};
    ::SendMessageW(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(entry));
    // A field with a Nummer is listed as the number, two spaces and the name.
    EXPECT_STREQ(entry, L"0203  Cli\u00ebntnummer");
    ::SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ(entry, L"Reserve") << "a field without a number keeps its name alone";

    form.UpdateVeldDetails(&code);
    EXPECT_EQ(Label(IDC_LABEL_ELEMENT), L"0203 \u00b7 N \u00b7 10 posities");
    EXPECT_EQ(Label(IDC_LABEL_CODELIJST), L"COD016-VEKT (PRESTATIECODELIJST)");
    EXPECT_EQ(Label(IDC_LABEL_WAARDEN), L"001|002");
    // The newline in Toelichting is shown as a space.
    EXPECT_EQ(Label(IDC_LABEL_TOELICHTING), L"Nummer van de cli\u00ebnt. Zie ook 0202.");
    // A field of which the definition says nothing more: its width alone.
    form.UpdateVeldDetails(&sheet.Velden[1]);
    EXPECT_EQ(Label(IDC_LABEL_ELEMENT), L"5 posities");
    EXPECT_EQ(Label(IDC_LABEL_CODELIJST), L"");
    EXPECT_EQ(Label(IDC_LABEL_TOELICHTING), L"");
    form.UpdateVeldDetails(&code);
    // nullptr empties the four detail values, even after a full field was shown; their captions
    // stay.
    form.UpdateVeldDetails(nullptr);
    for (int id : {IDC_LABEL_ELEMENT, IDC_LABEL_CODELIJST, IDC_LABEL_WAARDEN, IDC_LABEL_TOELICHTING})
        EXPECT_EQ(Label(id), L"") << "label " << id;
    EXPECT_EQ(Label(IDC_LABEL_ELEMENT_NOT), L"Element:");
}

TEST_F(PanelTest, TextsFromTheCatalogueAreShownAsUnicode) {
    form.UpdateRecord("Cliëntrecord °");
    EXPECT_EQ(Label(IDC_LABEL_RECORD), L"Cli\u00ebntrecord \u00b0");
    // A broken byte costs one character, not the whole text.
    form.UpdateVeld("N\xff(8)", std::nullopt);
    // "\xff" is not valid UTF-8, so it becomes U+FFFD, and the rest of the text decodes as usual.
    EXPECT_EQ(Label(IDC_LABEL_PATROON), L"N\ufffd(8)");

    wchar_t entry[64] = {};
    ::SendMessageW(list, LB_GETTEXT, 4, reinterpret_cast<LPARAM>(entry));
    EXPECT_STREQ(entry, L"Temperatuur in \u00b0C, na\u00efef");
}

TEST_F(PanelTest, EntriesAreTheCatalogueFieldsInRecordOrder) {
    const wchar_t* const names[] = {L"Kenmerk record", L"Reserve", L"Cli\u00ebntnummer", L"Reserve",
                                    L"Temperatuur in \u00b0C, na\u00efef"};
    ASSERT_EQ(Count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        wchar_t entry[64] = {};
        ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
        EXPECT_STREQ(entry, names[i]);
        // An entry carries no data: removing it would be announced to the panel.
        EXPECT_EQ(::SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0), 0);
    }
    form.ClearFields();
    EXPECT_EQ(Count(), 0);
}

// SelectField compares addresses, not content, so a copy of an entry matches none of them.
TEST_F(PanelTest, SelectField_FindsTheEntryByIdentityAndScrollsToIt) {
    form.SelectField(record.Velden[3]);  // the second "Reserve", not the first
    EXPECT_EQ(Selected(), 3);

    const Veld lookalike = record.Velden[1];  // same name and place, another object
    // The copy equals entry 1 but is not one of record's fields, so the selection stays at 3.
    form.SelectField(lookalike);
    EXPECT_EQ(Selected(), 3);

    form.ClearSelection();
    EXPECT_EQ(Selected(), LB_ERR);

    std::vector<Veld> many;
    for (int i = 0; i < 60; ++i)
        many.push_back(Field("Reserve", i, 1));
    form.ShowFields(many);
    form.SelectField(many.back());
    EXPECT_EQ(Selected(), 59);
    // With 60 entries the last is off-screen, so selecting it must scroll: the top index moves
    // past 0.
    EXPECT_GT(::SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
}

// The update runs on every caret move; what already shows is not set again,
// since every label or selection set anew repaints.
int settings = 0;
LRESULT CALLBACK CountSettings(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // Only text being set and selection being set are counted; every other message passes through
    // unchanged.
    if (message == WM_SETTEXT || message == LB_SETCURSEL)
        ++settings;
    return ::DefSubclassProc(window, message, wParam, lParam);
}

TEST_F(PanelTest, WhatIsShownAlreadyIsNotSetAgain) {
    const auto show = [&](const char* patroon) {
        form.UpdateAlgemeen("ZH308", "7,2", "Verzekerdenrecord");
        form.UpdateVeld(patroon, "M");
        form.SelectField(record.Velden[2]);
    };
    // The first show puts everything in place before the counting starts, so only the repeats are
    // counted.
    show("NNN");
    const int ids[] = {IDC_LABEL_STANDAARD, IDC_LABEL_VERSIE, IDC_LABEL_RECORD, IDC_LABEL_PATROON,
                       IDC_LABEL_VERPLICHT, IDC_LISTBOX1};
    for (const int id : ids)
        ::SetWindowSubclass(::GetDlgItem(panel, id), &CountSettings, 1, 0);
    settings = 0;
    show("NNN");
    EXPECT_EQ(settings, 0);
    show("AN");
    // One WM_SETTEXT for the pattern label, and no LB_SETCURSEL, because field 2 was already
    // selected.
    EXPECT_EQ(settings, 1) << "only the pattern changed";
    EXPECT_EQ(Selected(), 2);
    for (const int id : ids)
        ::RemoveWindowSubclass(::GetDlgItem(panel, id), &CountSettings, 1);
}

TEST_F(PanelTest, ClearFieldsOnAnEmptyList_DoesNotRepaintIt) {
    form.ClearFields();
    ::UpdateWindow(list);
    // UpdateWindow paints the list first. Any update region left after the second ClearFields then
    // comes from that call alone.
    ASSERT_FALSE(::GetUpdateRect(list, nullptr, FALSE));
    // An unrecognised document empties the list on every caret move.
    form.ClearFields();
    EXPECT_FALSE(::GetUpdateRect(list, nullptr, FALSE));
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(::SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), 0);
}

TEST_F(PanelTest, LongNames_GetAHorizontalScrollRangeThatClearingResets) {
    // 77 'W' characters are wider than the list, so the list needs a horizontal scroll range.
    const std::string longName(77, 'W');
    const std::vector<Veld> wide{Field(longName, 0, 1)};
    form.ShowFields(wide);
    EXPECT_GT(::SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), ClientRect(list).right);
    form.ClearFields();
    EXPECT_EQ(::SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), 0);
}

// Each click goes to the first field with the entry's name, at line start 40 + Start, but never
// past line end 58.
TEST_F(PanelTest, ClickOnAnEntry_MovesTheCaretToTheFirstFieldOfThatName) {
    const struct {
        int entry;
        int start;  // of the field the caret goes to
    } cases[] = {
        {0, 0},
        {1, 2},
        {3, 2},  // the second "Reserve" goes to the first
        {4, 18},  // starts at 60, past the line's end at 58: the caret stays on the line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry " << c.entry);
        // Requests and the view count are reset for each case, so each one sees exactly one click.
        views.editor.requests.clear();
        views.asked = 0;
        LeftClick(EntryCentre(c.entry));
        // The target is line start + Start, kept on the caret's line (and, in
        // a UTF-8 document, off the middle of a character).
        const std::vector<std::string> expected = {"CurrentPos", "LineFromPosition 57", "PositionFromLine 3",
                                                   "LineEndPosition 3", "CodePage",
                                                   "GotoPos " + std::to_string(40 + c.start), "GrabFocus"};
        EXPECT_EQ(views.editor.requests, expected);
        EXPECT_EQ(views.asked, 1);
    }
}

TEST_F(PanelTest, ActivationsThatAreNotALeftClickOnAnEntry_DoNothing) {
    const RECT client = ClientRect(list);
    const POINT last = EntryCentre(4);
    // 4 pixels above the list's bottom edge, below the fifth entry, where the list still has room.
    const POINT belowLast{client.right / 2, client.bottom - 4};
    const POINT outside{client.right + 20, last.y};
    // A high word of 1 means no entry lies under the point, so the click there hits empty list
    // space.
    ASSERT_EQ(HIWORD(::SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(belowLast.x, belowLast.y))), 1)
        << "the list is expected to show every entry with room below";

    const struct {
        const char* gesture;
        std::function<void()> run;
    } gestures[] = {
        {"left click below the last entry", [&] { LeftClick(belowLast); }},
        {"keyboard", [&] {
             for (UINT key : {VK_UP, VK_DOWN, VK_SPACE, VK_RETURN}) {
                 ::SendMessageW(list, WM_KEYDOWN, key, 0);
                 ::SendMessageW(list, WM_KEYUP, key, 0);
             }
         }},
        {"right click on the entry", [&] {
             Send(WM_RBUTTONDOWN, MK_RBUTTON, last);
             Send(WM_RBUTTONUP, 0, last);
         }},
        {"left button released on the entry, pressed elsewhere", [&] { Send(WM_LBUTTONUP, 0, last); }},
        {"pressed on the entry, released outside the list", [&] {
             Send(WM_LBUTTONDOWN, MK_LBUTTON, last);
             Send(WM_LBUTTONUP, 0, outside);
         }},
    };
    // Before each gesture the labels and selection are set as after an analysis. Afterwards, no
    // editor call, no Current and unchanged labels show the gesture was ignored.
    for (const auto& g : gestures) {
        SCOPED_TRACE(g.gesture);
        FillLabels();
        // Entry 4 is selected first, so the arrow and Enter keys would have an entry to move from
        // or act on.
        form.SelectField(record.Velden[4]);  // as the analysis leaves it
        views.editor.requests.clear();
        views.asked = 0;
        g.run();
        uitest::Pump();
        EXPECT_TRUE(views.editor.requests.empty());
        EXPECT_EQ(views.asked, 0);
        EXPECT_EQ(Label(IDC_LABEL_STANDAARD), L"ZH308");
        EXPECT_EQ(Label(IDC_LABEL_PATROON), L"N(8)");
        EXPECT_EQ(Count(), 5);
    }
}

// With no current record a click only empties the five values: no editor call, and the list keeps
// its entries.
TEST_F(PanelTest, ClickWithoutCurrentRecord_EmptiesTheFiveValuesAndLeavesTheCaret) {
    FillLabels();
    Main::regel = nullptr;
    LeftClick(EntryCentre(2));
    for (int id : valueLabels)
        EXPECT_EQ(Label(id), L"") << "label " << id;
    EXPECT_EQ(Label(IDC_LABEL_PATROON_NOT), L"Patroon:");
    EXPECT_TRUE(views.editor.requests.empty());
    EXPECT_EQ(Count(), 5);
}

// Entry 2's name is missing from record "04". Only the field's two values go, and the caret does
// not move.
TEST_F(PanelTest, ClickOnAFieldTheCurrentRecordLacks_EmptiesOnlyPatternAndMandatory) {
    FillLabels();
    Regel other;
    other.Kenmerk = "04";
    other.Naam = "Prestatierecord";
    other.Velden = {Field("Kenmerk record", 0, 2), Field("Reserve", 2, 8)};
    Main::regel = &other;
    LeftClick(EntryCentre(2));  // "Cliëntnummer" is not in record 04
    EXPECT_EQ(Label(IDC_LABEL_PATROON), L"");
    EXPECT_EQ(Label(IDC_LABEL_VERPLICHT), L"");
    EXPECT_EQ(Label(IDC_LABEL_STANDAARD), L"ZH308");
    EXPECT_EQ(Label(IDC_LABEL_RECORD), L"Verzekerdenrecord");
    EXPECT_TRUE(views.editor.requests.empty());

    // Entry 3's name, "Reserve", is the field at Start 2 in other, so the sixth request goes to 40
    // + 2 = 42.
    LeftClick(EntryCentre(3));  // "Reserve" is: the caret goes to other's field
    ASSERT_EQ(views.editor.requests.size(), 7u);
    EXPECT_EQ(views.editor.requests[5], "GotoPos 42");
}

// Reference pixels (6 x 13 font) scaled by the panel's real font.
int X(HWND panel, int reference) {
    return ::MulDiv(reference, uitest::DialogCell(panel).width, 6);
}
// With a 16-pixel cell, Y(panel, 20) = 320 / 13 = 24.6, rounded to 25.
int Y(HWND panel, int reference) {
    return ::MulDiv(reference, uitest::DialogCell(panel).height, 13);
}

TEST_F(PanelTest, CaptionsAndValuesOfBothTablesLineUp) {
    for (int id : {IDC_LABEL_STANDAARD_NOT, IDC_LABEL_VERSIE_NOT, IDC_LABEL_PATROON_NOT, IDC_LABEL_VERPLICHT_NOT,
                   IDC_LABEL_VELD, IDC_LABEL_RECORD})
        EXPECT_EQ(RectIn(panel, ::GetDlgItem(panel, id)).left, X(panel, 3)) << "caption " << id;
    for (int id : {IDC_LABEL_STANDAARD, IDC_LABEL_VERSIE, IDC_LABEL_PATROON, IDC_LABEL_VERPLICHT})
        EXPECT_EQ(RectIn(panel, ::GetDlgItem(panel, id)).left, X(panel, 69)) << "value " << id;
    for (int id : {IDC_LABEL_ELEMENT_NOT, IDC_LABEL_CODELIJST_NOT, IDC_LABEL_WAARDEN_NOT, IDC_LABEL_TOELICHTING})
        EXPECT_EQ(RectIn(panel, ::GetDlgItem(panel, id)).left, X(panel, 3)) << "caption " << id;
    for (int id : {IDC_LABEL_ELEMENT, IDC_LABEL_CODELIJST, IDC_LABEL_WAARDEN})
        EXPECT_EQ(RectIn(panel, ::GetDlgItem(panel, id)).left, X(panel, 69)) << "value " << id;
    // Rows of 20 from y = 0 and y = 68, three lines of description from 168; the list at (6, 235).
    EXPECT_EQ(RectIn(panel, ::GetDlgItem(panel, IDC_LABEL_VERSIE)).top, Y(panel, 20));
    EXPECT_EQ(RectIn(panel, ::GetDlgItem(panel, IDC_LABEL_VERPLICHT)).top, Y(panel, 88));
    EXPECT_EQ(RectIn(panel, ::GetDlgItem(panel, IDC_LABEL_WAARDEN)).top, Y(panel, 148));
    EXPECT_EQ(RectIn(panel, ::GetDlgItem(panel, IDC_LABEL_TOELICHTING)).top, Y(panel, 168));
    const RECT listRect = RectIn(panel, list);
    EXPECT_EQ(listRect.left, X(panel, 6));
    EXPECT_EQ(listRect.top, Y(panel, 235));
}

// The list keeps 6 on the left, 7 on the right and 6 below: 6 + 200 + 7 = 213 and 235 + 173 + 6 =
// 414, both in reference pixels. Below that size it stays 200 x 173. The tolerance of 1 allows for
// rounding.
TEST_F(PanelTest, ListFollowsThePanelEdgesDownToItsMinimumSize) {
    const struct {
        int width, height;  // reference pixels
        int listWidth, listHeight;
    } cases[] = {
        {213, 414, 200, 173},  // initial size
        {400, 600, 387, 359},  // 7 to the right edge, 6 to the bottom edge
        {150, 200, 200, 173},  // never smaller: the edge cuts it off
        {400, 200, 387, 173},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ::SetWindowPos(panel, nullptr, 0, 0, X(panel, c.width), Y(panel, c.height), SWP_NOMOVE | SWP_NOZORDER);
        const RECT listRect = RectIn(panel, list);
        EXPECT_NEAR(listRect.right - listRect.left, X(panel, c.listWidth), 1);
        EXPECT_NEAR(listRect.bottom - listRect.top, Y(panel, c.listHeight), 1);
    }
}

TEST_F(PanelTest, HeadingsAreBoldMicrosoftSansSerifAndTheRestUsesTheDialogFont) {
    const HDC dc = ::GetDC(panel);
    const int dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
    ::ReleaseDC(panel, dc);
    const auto fontOf = [&](int id) {
        return reinterpret_cast<HFONT>(::SendDlgItemMessageW(panel, id, WM_GETFONT, 0, 0));
    };
    for (int id : {IDC_LABEL_VELD, IDC_LABEL_RECORD}) {
        SCOPED_TRACE(id);
        LOGFONTW font{};
        ASSERT_NE(::GetObjectW(fontOf(id), sizeof font, &font), 0);
        EXPECT_EQ(font.lfWeight, FW_BOLD);
        EXPECT_STREQ(font.lfFaceName, L"Microsoft Sans Serif");
        // A negative height asks for the character height of 8.25 points: at 96 dpi, 825 * 96 /
        // 7200 = 11.
        EXPECT_EQ(font.lfHeight, -::MulDiv(825, dpi, 7200));
    }
    const HFONT dialogFont = reinterpret_cast<HFONT>(::SendMessageW(panel, WM_GETFONT, 0, 0));
    for (int id : {IDC_LABEL_STANDAARD_NOT, IDC_LABEL_PATROON, IDC_LISTBOX1})
        EXPECT_EQ(fontOf(id), dialogFont) << id;
}

// After Close the handle is null, and the calls below must not reach the closed window. TearDown
// then calls Close a second time on the closed form.
TEST_F(PanelTest, AfterClose_UpdatesAreIgnored) {
    form.Close();
    EXPECT_EQ(form.Handle(), nullptr);
    // The analysis keeps calling the panel it was given; nothing may break.
    form.UpdateAlgemeen("ZH308", "7,2", "Verzekerdenrecord");
    form.ClearFields();
    form.ShowFields(record.Velden);
    form.SelectField(record.Velden[0]);
    SUCCEED();
}

}  // namespace
}  // namespace korvex
