#include "ui/KorvexForm.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <commctrl.h>

#include "analysis/Main.h"
#include "host/Guarded.h"
#include "host/HostInterface.h"
#include "host/PluginBase.h"
#include "ui/Layout.h"
#include "ui/Resources.h"
#include "ui/Theme.h"
#include "ui/ids.h"

namespace korvex::ui {

namespace {

// Pixels for the 6 x 13 reference font. Both tables have a 66-pixel caption
// column and 20-pixel rows; labels sit 3 pixels into their cell, so every
// value starts at x = 69.
constexpr int ReferenceCellWidth = 6;
constexpr int ReferenceCellHeight = 13;
constexpr int InitialWidth = 213;
// The rows of what the definition says of a field beyond pattern and mandatory letter
// (element, code list, allowed values, and three lines of description) push the record
// heading and the list down by this much.
constexpr int DetailsHeight = 99;
constexpr int InitialHeight = 315 + DetailsHeight;

struct Placement {
    int id;
    Box box;
};
constexpr Placement fixedPlaces[] = {
    // tableLayoutPanel1 at (0, 0): columns 66 and 140.
    {IDC_LABEL_STANDAARD_NOT, {3, 0, 63, 20}},
    {IDC_LABEL_STANDAARD, {69, 0, 137, 20}},
    {IDC_LABEL_VERSIE_NOT, {3, 20, 63, 20}},
    {IDC_LABEL_VERSIE, {69, 20, 137, 20}},
    // tableVeldInfo at (0, 68): columns 66 and 94.
    {IDC_LABEL_PATROON_NOT, {3, 68, 63, 20}},
    {IDC_LABEL_PATROON, {69, 68, 91, 20}},
    {IDC_LABEL_VERPLICHT_NOT, {3, 88, 63, 20}},
    {IDC_LABEL_VERPLICHT, {69, 88, 91, 20}},
    {IDC_LABEL_ELEMENT_NOT, {3, 108, 63, 20}},
    {IDC_LABEL_CODELIJST_NOT, {3, 128, 63, 20}},
    {IDC_LABEL_WAARDEN_NOT, {3, 148, 63, 20}},
};

// Their values run to the panel's right edge, as the headings do; the description,
// word-wrapped below them, from the captions' left.
constexpr struct {
    int id, x, y, height;
} widePlaces[] = {
    {IDC_LABEL_ELEMENT, 69, 108, 20},
    {IDC_LABEL_CODELIJST, 69, 128, 20},
    {IDC_LABEL_WAARDEN, 69, 148, 20},
    {IDC_LABEL_TOELICHTING, 3, 168, 39},
};

// The bold headings are 18 high at (3, 43) and (3, 111), with 5 of those
// above the text; the window here is the text part. They run to the panel's
// right edge, which cuts a long record name as an autosized label would be.
constexpr int HeadingX = 3;
constexpr int HeadingTextTop[] = {43 + 5, 111 + DetailsHeight + 5};
constexpr int HeadingTextHeight = 13;
constexpr int headingIds[] = {IDC_LABEL_VELD, IDC_LABEL_RECORD};

// listBox1 keeps its distances to all four edges, and never gets smaller.
constexpr Box ListBox{6, 136 + DetailsHeight, 200, 173};
constexpr int ListRightGap = InitialWidth - (ListBox.x + ListBox.width);     // 7
constexpr int ListBottomGap = InitialHeight - (ListBox.y + ListBox.height);  // 6

// The checks part, once shown, takes the bottom of the panel: a bold heading
// with the summary, the caret's field's finding, and the list of findings.
// The field list above it may then shrink to this.
constexpr int FindingsListHeight = 110;
constexpr int ControleRowHeight = 20;
constexpr int CheckHeadingHeight = 18;  // 5 above the text, as the other headings
constexpr int CheckPartHeight = CheckHeadingHeight + ControleRowHeight + FindingsListHeight + 4;
constexpr int ShrunkListHeight = 60;

// A slice of the whole-document check per message: about a few milliseconds
// of checking, so that a key press waits no longer than that.
constexpr std::int64_t CheckSlice = 8 << 20;
constexpr UINT ContinueCheck = WM_APP + 2;

KorvexForm* continuing = nullptr;  // the panel that runs the check

// A held update shows at the latest this long after the move, should the
// host not pass the view's paint on.
constexpr UINT_PTR ShowTimer = 0x4B56;
constexpr UINT ShowLatest = 30;  // milliseconds
constexpr UINT ShowAfterPaint = WM_APP + 3;

// Fills a list with its redrawing held, measured in one device context, so
// that it repaints once and not once per entry; sets its horizontal scroll
// range to the widest entry, measured unless known, selects `selected` (none
// if -1), and answers the widest. An entry is known by its index: with data
// of its own, every entry removed would be announced to the panel, which the
// host's window procedures pass on.
int FillList(HWND list, std::span<const std::wstring> entries, int known = -1, int selected = -1) noexcept {
    // The list holds only its contents' repaint; its scroll bars it draws at
    // once, each time their range changes. Out of sight for the window
    // manager as well until it is filled, it draws them once, with the rest.
    const bool shown = ::IsWindowVisible(list) != FALSE;
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    if (shown)
        ::DefWindowProcW(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    ::SendMessageW(list, LB_INITSTORAGE, entries.size(), static_cast<LPARAM>(entries.size() * 64 * sizeof(wchar_t)));
    int widest = std::max(known, 0);
    const HDC dc = known < 0 ? ::GetDC(list) : nullptr;
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = dc && font ? ::SelectObject(dc, font) : nullptr;
    // The list draws its text a few pixels in; leave that much to spare.
    const int spare = 2 * ::GetSystemMetrics(SM_CXEDGE) + 2;
    for (const std::wstring& entry : entries) {
        const LRESULT index = ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
        if (index < 0)  // LB_ERR, LB_ERRSPACE
            break;
        if (dc) {
            RECT bounds{0, 0, 0, 0};
            ::DrawTextW(dc, entry.c_str(), static_cast<int>(entry.size()), &bounds,
                        DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
            widest = std::max(widest, static_cast<int>(bounds.right - bounds.left) + spare);
        }
    }
    if (previous)
        ::SelectObject(dc, previous);
    if (dc)
        ::ReleaseDC(list, dc);
    ::SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest), 0);
    if (selected >= 0)  // scrolled into view, drawn with the rest
        ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    if (shown) {
        ::DefWindowProcW(list, WM_SETREDRAW, TRUE, 0);
        ::RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    } else {
        ::InvalidateRect(list, nullptr, TRUE);
    }
    return widest;
}

// The index of an entry the user chose, if the list holds that many and so does `entries`.
std::optional<std::size_t> ChosenEntry(HWND list, int index, std::size_t entries) noexcept {
    const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    if (index < 0 || count == LB_ERR || index >= count || static_cast<std::size_t>(index) >= entries)
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

HFONT CreateHeadingFont(HWND window) noexcept {
    // "Microsoft Sans Serif" 8.25 pt bold, in pixels of the display.
    int dpi = 96;
    if (const HDC dc = ::GetDC(window)) {
        dpi = ::GetDeviceCaps(dc, LOGPIXELSY);
        ::ReleaseDC(window, dc);
    }
    return ::CreateFontW(-::MulDiv(825, dpi, 7200), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                         L"Microsoft Sans Serif");
}

}  // namespace

KorvexForm::~KorvexForm() {
    Close();
}

bool KorvexForm::Create(HINSTANCE module, HWND parent) noexcept {
    if (hwnd)
        return true;
    const ActivationScope comctl6;
    return ::CreateDialogParamW(module, MAKEINTRESOURCEW(IDD_KORVEX_FORM), parent, &FormProc<KorvexForm>,
                                reinterpret_cast<LPARAM>(this)) != nullptr;
}

void KorvexForm::Close() noexcept {
    if (hwnd && ::IsWindow(hwnd))
        ::DestroyWindow(hwnd);  // WM_NCDESTROY forgets the handles
}

INT_PTR KorvexForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit();
        return FALSE;  // hidden: nobody to give the focus to
    case WM_SIZE:
        Arrange(LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    case WM_COMMAND:
        // Escape or Enter inside the docked panel must not close anything.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            return TRUE;
        return FALSE;
    case WM_TIMER:
        if (wParam != ShowTimer)
            return FALSE;
        Show();
        return TRUE;
    case ContinueCheck:
        host::Guarded([this] {
            if (Main::ContinueFileCheck(CheckSlice))
                ::PostMessageW(hwnd, ContinueCheck, 0, 0);
        });
        return TRUE;
    case WM_NOTIFY: {
        // The docking area's own close button asks first and hides the panel
        // once the answer is 0: the mark already shows what is about to be.
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header || header->code != host::DMN_CLOSE)
            return FALSE;
        ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, 0);
        host::PluginBase::SetCheck(Main::MENU_DOCKABLE_WINDOW_VISIBLE, false);
        return TRUE;
    }
    case WM_NCDESTROY:
        ForgetThemedWindow(hwnd);
        ::SetWindowLongPtrW(hwnd, DWLP_USER, 0);
        hwnd = nullptr;
        listBox1 = nullptr;
        findingsList = nullptr;
        pressedList = nullptr;
        showPosted = false;  // gone with the window
        detailsShown = nullptr;
        checksShown = false;
        findingPlaces.clear();
        shownFields = wantedFields = nullptr;
        wantedSelection = nullptr;
        extents.clear();
        labels.clear();
        if (continuing == this)
            continuing = nullptr;
        if (headingFont) {
            ::DeleteObject(headingFont);
            headingFont = nullptr;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void KorvexForm::OnInit() {
    listBox1 = ::GetDlgItem(hwnd, IDC_LISTBOX1);
    findingsList = ::GetDlgItem(hwnd, IDC_LIST_FINDINGS);
    continuing = this;
    headingFont = CreateHeadingFont(hwnd);
    if (headingFont) {
        for (int id : headingIds)
            ::SendDlgItemMessageW(hwnd, id, WM_SETFONT, reinterpret_cast<WPARAM>(headingFont), FALSE);
        ::SendDlgItemMessageW(hwnd, IDC_LABEL_CHECK, WM_SETFONT, reinterpret_cast<WPARAM>(headingFont), FALSE);
    }

    const Scale scale = Scale::ForDialog(hwnd, ReferenceCellWidth, ReferenceCellHeight);
    for (const Placement& place : fixedPlaces)
        Place(::GetDlgItem(hwnd, place.id), scale.Rect(place.box));

    // Subclassed by their window procedure, not by the common controls'
    // subclassing: that asks for a window property on every message the list
    // gets, which under Wine is a request to the server, tens per caret move.
    for (const HWND list : {listBox1, findingsList}) {
        if (!list)
            continue;
        ::SetWindowLongPtrW(list, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        listDefaults[list == listBox1 ? 0 : 1] = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&KorvexForm::ListProc)));
    }
    // A child window has no frame: its window is its client area. WM_SIZE
    // places the list and the headings.
    ::SetWindowPos(hwnd, nullptr, 0, 0, scale.X(InitialWidth), scale.Y(InitialHeight),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ThemeNewWindow(hwnd);
}

void KorvexForm::Arrange(int width, int height) noexcept {
    const Scale scale = Scale::ForDialog(hwnd, ReferenceCellWidth, ReferenceCellHeight);

    int textHeight = scale.Y(HeadingTextHeight);
    if (headingFont) {
        if (const HDC dc = ::GetDC(hwnd)) {
            const HGDIOBJ previous = ::SelectObject(dc, headingFont);
            TEXTMETRICW metrics{};
            if (::GetTextMetricsW(dc, &metrics))
                textHeight = std::max(textHeight, static_cast<int>(metrics.tmHeight));
            ::SelectObject(dc, previous);
            ::ReleaseDC(hwnd, dc);
        }
    }
    const int headingLeft = scale.X(HeadingX);
    const int headingWidth = std::max(width, scale.X(InitialWidth)) - headingLeft;
    for (std::size_t i = 0; i < std::size(headingIds); ++i)
        Place(::GetDlgItem(hwnd, headingIds[i]),
              {headingLeft, scale.Y(HeadingTextTop[i]), headingLeft + headingWidth,
               scale.Y(HeadingTextTop[i]) + textHeight});
    const int rightEdge = std::max(width, scale.X(InitialWidth)) - scale.X(ListRightGap);
    for (const auto& place : widePlaces)
        Place(::GetDlgItem(hwnd, place.id),
              {scale.X(place.x), scale.Y(place.y), rightEdge, scale.Y(place.y + place.height)});

    if (listBox1) {
        const RECT minimum = scale.Rect(ListBox);
        RECT list = minimum;
        list.right = std::max<LONG>(minimum.right, width - scale.X(ListRightGap));
        const LONG checkPart = checksShown ? scale.Y(CheckPartHeight) : 0;
        const LONG lowest = checksShown ? list.top + scale.Y(ShrunkListHeight) : minimum.bottom;
        list.bottom = std::max<LONG>(lowest, height - scale.Y(ListBottomGap) - checkPart);
        Place(listBox1, list);

        if (checksShown) {
            // From the field list's bottom down: heading, finding, list of findings.
            int top = list.bottom + scale.Y(4);
            Place(::GetDlgItem(hwnd, IDC_LABEL_CHECK),
                  {headingLeft, top + scale.Y(5), headingLeft + headingWidth, top + scale.Y(5) + textHeight});
            top += scale.Y(CheckHeadingHeight);
            Place(::GetDlgItem(hwnd, IDC_LABEL_CONTROLE_NOT), {scale.X(3), top, scale.X(66), top + scale.Y(ControleRowHeight)});
            Place(::GetDlgItem(hwnd, IDC_LABEL_CONTROLE),
                  {scale.X(69), top, std::max(static_cast<int>(list.right), scale.X(206)), top + scale.Y(ControleRowHeight)});
            top += scale.Y(ControleRowHeight);
            Place(findingsList, {list.left, top, list.right, top + scale.Y(FindingsListHeight)});
        }
    }
}

void KorvexForm::ShowChecks(bool shown) {
    if (!hwnd || checksShown == shown)
        return;
    checksShown = shown;
    for (const int id : {IDC_LABEL_CHECK, IDC_LABEL_CONTROLE_NOT, IDC_LABEL_CONTROLE, IDC_LIST_FINDINGS})
        ::ShowWindow(::GetDlgItem(hwnd, id), shown ? SW_SHOWNA : SW_HIDE);
    RECT client{};
    ::GetClientRect(hwnd, &client);
    Arrange(client.right, client.bottom);
}

void KorvexForm::SetLabel(int id, Text text) {
    wantedLabels[id] = text ? Utf16(*text) : std::wstring();
    Changed();
}

void KorvexForm::Changed() noexcept {
    pending = true;
    if (!holding)
        Show();
}

void KorvexForm::Release() noexcept {
    holding = false;
    if (pending && hwnd)
        ::SetTimer(hwnd, ShowTimer, ShowLatest, nullptr);
}

// The panel is shown once the view's paint is over, not from within it: a
// label a control paints at once would otherwise reach the screen together
// with the view's lines (under Wine what one paint drew is copied to the
// screen as one rectangle, from the caret's line to the panel's top). A move
// that changes nothing the panel shows, as most moves within a field, needs
// no message. The message goes to the field list, whose procedure is ours
// alone: the host's own procedure on the panel (for its dark mode) would make
// it cost several requests to the server under Wine.
void KorvexForm::ViewPainted() noexcept {
    if (!pending || holding || showPosted)
        return;
    showPosted = listBox1 && ShowChanges() && ::PostMessageW(listBox1, ShowAfterPaint, 0, 0);
    if (!showPosted)
        Show();
}

bool KorvexForm::ShowChanges() const noexcept {
    if (wantedFields != shownFields)
        return true;
    for (const auto& [id, text] : wantedLabels) {
        const auto shown = labels.find(id);
        if (shown == labels.end() || shown->second.second != text)
            return true;
    }
    return SelectionToSet().has_value();
}

void KorvexForm::Show() noexcept {
    pending = false;
    if (hwnd)
        ::KillTimer(hwnd, ShowTimer);
    host::Guarded([this] {
        ShowFieldList();
        ShowSelection();
        for (const auto& [id, text] : wantedLabels)
            ApplyLabel(id, text);
        wantedLabels.clear();
    });
}

void KorvexForm::ApplyLabel(int id, const std::wstring& wanted) {
    if (!hwnd)
        return;
    // Most caret moves show what is shown already: a label set anew repaints.
    // The label and its text are asked of the window once; asking again would
    // cost requests to the server under Wine on every move.
    auto [entry, first] = labels.try_emplace(id);
    auto& [label, shown] = entry->second;
    if (first) {
        label = ::GetDlgItem(hwnd, id);
        shown = WindowText(label);
    }
    if (shown != wanted && ::SetWindowTextW(label, wanted.c_str()))
        shown = wanted;
}

void KorvexForm::UpdateRecord(Text record) {
    SetLabel(IDC_LABEL_RECORD, record);
}

void KorvexForm::UpdateAlgemeen(Text standaard, Text versie, Text record) {
    SetLabel(IDC_LABEL_STANDAARD, standaard);
    SetLabel(IDC_LABEL_VERSIE, versie);
    SetLabel(IDC_LABEL_RECORD, record);
}

void KorvexForm::UpdateVeld(Text patroon, Text verplicht) {
    SetLabel(IDC_LABEL_PATROON, patroon);
    SetLabel(IDC_LABEL_VERPLICHT, verplicht);
}

namespace {

// "0413 · N · 4 posities": what of the three the definition gives.
std::string ElementText(const Veld& veld) {
    std::string text;
    for (const std::string_view part : {veld.Nummer, veld.Type})
        if (!part.empty())
            text.append(part).append(" \u00B7 ");
    text += std::to_string(veld.Lengte) + (veld.Lengte == 1 ? " positie" : " posities");
    return text;
}

std::string CodelijstText(const Veld& veld) {
    std::string text(veld.Codelijst);
    if (!veld.CodelijstNaam.empty())
        text.append(text.empty() ? "" : " (").append(veld.CodelijstNaam).append(text.empty() ? "" : ")");
    return text;
}

// The description on as many lines as the label gives it: its own line breaks as blanks.
std::string ToelichtingText(const Veld& veld) {
    std::string text(veld.Toelichting);
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

}  // namespace

void KorvexForm::UpdateVeldDetails(const Veld* veld) {
    // Called on every caret move; the labels change only with the field.
    if (!hwnd || veld == detailsShown)
        return;
    detailsShown = veld;
    if (!veld) {
        for (const int id : {IDC_LABEL_ELEMENT, IDC_LABEL_CODELIJST, IDC_LABEL_WAARDEN, IDC_LABEL_TOELICHTING})
            SetLabel(id, std::nullopt);
        return;
    }
    SetLabel(IDC_LABEL_ELEMENT, ElementText(*veld));
    SetLabel(IDC_LABEL_CODELIJST, CodelijstText(*veld));
    SetLabel(IDC_LABEL_WAARDEN, veld->Waarden);
    SetLabel(IDC_LABEL_TOELICHTING, ToelichtingText(*veld));
}

void KorvexForm::ShowFindings(std::string_view summary, std::span<const FindingEntry> findings) {
    if (!hwnd || !findingsList)
        return;
    ShowChecks(true);
    SetLabel(IDC_LABEL_CHECK, summary);
    findingPlaces.clear();
    std::vector<std::wstring> entries;
    entries.reserve(findings.size());
    for (const FindingEntry& finding : findings) {
        entries.push_back(Utf16(finding.text));
        findingPlaces.emplace_back(finding.line, finding.column);
    }
    FillList(findingsList, entries);
}

void KorvexForm::ShowCheckProgress(std::string_view summary) {
    ShowChecks(true);
    SetLabel(IDC_LABEL_CHECK, summary);
}

void KorvexForm::UpdateBevinding(Text bevinding) {
    if (checksShown)
        SetLabel(IDC_LABEL_CONTROLE, bevinding);
}

void KorvexForm::HideChecks() {
    ShowChecks(false);
    findingPlaces.clear();
    if (findingsList)
        ::SendMessageW(findingsList, LB_RESETCONTENT, 0, 0);
}

void ContinueCheckLater() noexcept {
    if (continuing && continuing->Handle())
        ::PostMessageW(continuing->Handle(), ContinueCheck, 0, 0);
}

void KorvexForm::ClearSelection() {
    wantedSelection = nullptr;
    selectionWanted = true;
    Changed();
}

void KorvexForm::ClearFields() {
    // The fields may go with their definitions: a new one may take the old
    // one's place. What the list shows goes at once, held or not, since its
    // entries point at those fields, and what was measured of them.
    UpdateVeldDetails(nullptr);
    wantedFields = nullptr;
    shownFields = nullptr;
    extents.clear();
    // An unrecognised document clears on every caret move; an empty list
    // (horizontal extent already 0) need not be reset and repainted.
    if (listBox1 && ::SendMessageW(listBox1, LB_GETCOUNT, 0, 0) != 0) {
        ::SendMessageW(listBox1, LB_RESETCONTENT, 0, 0);
        ::SendMessageW(listBox1, LB_SETHORIZONTALEXTENT, 0, 0);
    }
    ClearSelection();
}

void KorvexForm::ShowFields(const std::vector<Veld>& velden) {
    wantedFields = &velden;
    ClearSelection();
}

// Fills the list only when the record differs from the one it shows: a
// burst of moves over several kinds refills it once, for where it ends.
void KorvexForm::ShowFieldList() {
    if (!listBox1 || wantedFields == shownFields)
        return;
    shownFields = wantedFields;
    if (!wantedFields) {
        ::SendMessageW(listBox1, LB_RESETCONTENT, 0, 0);
        ::SendMessageW(listBox1, LB_SETHORIZONTALEXTENT, 0, 0);
        return;
    }
    // The entries are the catalogue's own fields; the catalogue outlives the list.
    const std::vector<Veld>& velden = *wantedFields;
    std::vector<std::wstring> entries;
    entries.reserve(velden.size());
    // Each named with its element number where the definition gives one, as rejections name it.
    for (const Veld& veld : velden)
        entries.push_back(Utf16(veld.Nummer.empty() ? std::string(veld.ToString())
                                                    : std::string(veld.Nummer) + "  " + std::string(veld.ToString())));
    const auto known = extents.find(velden.data());
    // The refill shows the wanted selection: ShowSelection has nothing left to do.
    const int widest = FillList(listBox1, entries, known == extents.end() ? -1 : known->second,
                                std::exchange(selectionWanted, false) ? WantedEntry() : -1);
    extents[velden.data()] = widest;
}

void KorvexForm::SelectField(const Veld& veld) {
    wantedSelection = &veld;
    selectionWanted = true;
    Changed();
}

int KorvexForm::WantedEntry() const noexcept {
    // Entry i is field i of the fields shown.
    const std::vector<Veld>* fields = shownFields;
    const std::less<const Veld*> before;
    if (!wantedSelection || !fields || before(wantedSelection, fields->data()) ||
        !before(wantedSelection, fields->data() + fields->size()))
        return -1;
    return static_cast<int>(wantedSelection - fields->data());
}

std::optional<LRESULT> KorvexForm::SelectionToSet() const noexcept {
    if (!listBox1 || !selectionWanted)
        return std::nullopt;
    const LRESULT selected = ::SendMessageW(listBox1, LB_GETCURSEL, 0, 0);
    if (!wantedSelection)
        return selected != LB_ERR ? std::optional<LRESULT>(-1) : std::nullopt;
    // Not an entry of the list: the selection stays as it was. A move within
    // the field leaves its entry selected: selected anew, the list would
    // repaint it.
    const LRESULT wanted = WantedEntry();
    if (wanted < 0 || wanted == selected || wanted >= ::SendMessageW(listBox1, LB_GETCOUNT, 0, 0))
        return std::nullopt;
    return wanted;
}

void KorvexForm::ShowSelection() {
    if (!listBox1)
        return;
    const std::optional<LRESULT> entry = SelectionToSet();
    selectionWanted = false;
    if (entry)
        ::SendMessageW(listBox1, LB_SETCURSEL, static_cast<WPARAM>(*entry), 0);  // scrolls it into view
}

LRESULT CALLBACK KorvexForm::ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    auto* form = reinterpret_cast<KorvexForm*>(::GetWindowLongPtrW(list, GWLP_USERDATA));
    const WNDPROC original = form ? form->listDefaults[list == form->listBox1 ? 0 : 1] : nullptr;
    if (!original)
        return ::DefWindowProcW(list, message, wParam, lParam);
    KorvexForm& self = *form;
    const auto passOn = [&]() noexcept { return ::CallWindowProcW(original, list, message, wParam, lParam); };
    try {
        switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            const LRESULT result = passOn();
            self.pressedList = list;
            self.fieldDoubleClicked = message == WM_LBUTTONDBLCLK && list == self.listBox1;
            return result;
        }
        case WM_LBUTTONUP: {
            // The list selects the entry under the mouse on the way down; the
            // click counts when the button comes up again on that entry.
            const bool pressed = std::exchange(self.pressedList, nullptr) == list;
            const LRESULT result = passOn();
            if (pressed)
                self.OnListButtonUp(list, {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return result;
        }
        case ShowAfterPaint:
            self.showPosted = false;
            if (self.pending && !self.holding)
                self.Show();
            return 0;
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE:
            self.pressedList = nullptr;
            return passOn();
        case WM_NCDESTROY:
            // Given back unless someone has subclassed the list since.
            if (::GetWindowLongPtrW(list, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&KorvexForm::ListProc))
                ::SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            ::SetWindowLongPtrW(list, GWLP_USERDATA, 0);
            return passOn();
        default:
            return passOn();
        }
    } catch (...) {
        return 0;
    }
}

void KorvexForm::OnListButtonUp(HWND list, POINT point) {
    if (!list)
        return;
    RECT client{};
    ::GetClientRect(list, &client);
    if (!::PtInRect(&client, point))
        return;
    const LRESULT hit = ::SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    if (HIWORD(hit) != 0)  // below the last entry: not on an item
        return;
    const int index = LOWORD(hit);
    if (::SendMessageW(list, LB_GETCURSEL, 0, 0) != index)
        return;
    if (list == listBox1) {
        listBox1_Click(index);
        // A double-click on a field: the caret is on it now, and the dialog edits it.
        if (std::exchange(fieldDoubleClicked, false))
            Main::menuEditFieldClick();
    }
    else if (list == findingsList)
        FindingClick(index);
}

void KorvexForm::FindingClick(int index) {
    const auto chosen = ChosenEntry(findingsList, index, findingPlaces.size());
    if (!chosen)
        return;
    const auto [line, column] = findingPlaces[*chosen];
    Main::FindingClick(line, column);
}

void KorvexForm::listBox1_Click(int index) {
    const std::vector<Veld>* fields = shownFields;
    const auto chosen = fields ? ChosenEntry(listBox1, index, fields->size()) : std::nullopt;
    if (chosen)
        Main::FieldListClick((*fields)[*chosen]);
}

}  // namespace korvex::ui
