/*
 * Runs the modal dialog for editing one field. ShowModal clears any earlier answer, runs the
 * dialog with this object as its parameter and returns what OK stored. OnInit places every
 * control, scaled from an 8 x 16 reference font, fills the read-only rows from the field, and puts
 * the current value, without its trailing blanks, in the edit box. Each change to the edit box
 * asks the fit callback for a verdict. The verdict shows how the value would be written or why it
 * cannot be, and OK is enabled only when the value fits.
 */
#include "ui/EditFieldForm.h"

#include "host/PluginBase.h"
#include "ui/Layout.h"
#include "ui/Resources.h"
#include "ui/Theme.h"
#include "ui/ids.h"

namespace korvex::ui {

using host::PluginBase;

namespace {

// Drawn in pixels for an 8 x 16 reference font, as the About dialog.
constexpr int ReferenceCellWidth = 8;
constexpr int ReferenceCellHeight = 16;
constexpr int Width = 520;
constexpr int Height = 276;
constexpr int LabelX = 12;
constexpr int LabelWidth = 150;
// ValueX is 12 + 150 + 4 = 166 and ValueWidth is 520 - 166 - 12 = 342, so values end 12 pixels
// from the right edge, matching the left margin.
constexpr int ValueX = LabelX + LabelWidth + 4;
constexpr int ValueWidth = Width - ValueX - 12;
constexpr int RowHeight = 22;

struct Row {
    int label;  // 0: none
    int value;
    int y;
    int height;
};
// The new-value row sits 4 pixels lower and is 22 high for the edit box; the row after it drops
// another 8 to clear the edit box.
constexpr Row rows[] = {
    {IDC_EDITFIELD_NAAM_NOT, IDC_EDITFIELD_NAAM, 12, 17},
    {IDC_EDITFIELD_NUMMER_NOT, IDC_EDITFIELD_NUMMER, 12 + RowHeight, 17},
    {IDC_EDITFIELD_TYPE_NOT, IDC_EDITFIELD_TYPE, 12 + 2 * RowHeight, 17},
    {IDC_EDITFIELD_PATROON_NOT, IDC_EDITFIELD_PATROON, 12 + 3 * RowHeight, 17},
    {IDC_EDITFIELD_HUIDIG_NOT, IDC_EDITFIELD_HUIDIG, 12 + 4 * RowHeight, 17},
    {IDC_EDITFIELD_NIEUW_NOT, IDC_EDITFIELD_NIEUW, 12 + 5 * RowHeight + 4, 22},
    {IDC_EDITFIELD_WORDT_NOT, IDC_EDITFIELD_WORDT, 12 + 6 * RowHeight + 12, 17},
};
// The status box starts at 12 + 154 + 12 = 178 and ends at 218, above the buttons at 236.
constexpr Box StatusBox{LabelX, 12 + 7 * RowHeight + 12, Width - 2 * LabelX, 40};
// OK is at x = 520 - 12 - 176 - 8 = 324 and Cancel at 420: two 88-wide buttons 8 apart, 12 in from
// the bottom-right corner.
constexpr Box OkBox{Width - 12 - 2 * 88 - 8, Height - 12 - 28, 88, 28};
constexpr Box CancelBox{Width - 12 - 88, Height - 12 - 28, 88, 28};

// Blanks are what padding writes: brackets show where the field starts and ends.
std::wstring Bracketed(const std::wstring& text) { return L"[" + text + L"]"; }

}  // namespace

std::optional<std::wstring> EditFieldForm::ShowModal(HWND owner) noexcept {
    // Without this reset, a cancelled second opening of the same object would return the value
    // accepted the first time.
    accepted.reset();
    const ActivationScope comctl6;
    ::DialogBoxParamW(PluginBase::module, MAKEINTRESOURCEW(IDD_EDIT_FIELD), owner, &FormProc<EditFieldForm>,
                      reinterpret_cast<LPARAM>(this));
    return accepted;
}

INT_PTR EditFieldForm::Handle(UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        OnInit();
        return FALSE;  // OnInit set the focus
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_EDITFIELD_NIEUW:
            if (HIWORD(wParam) == EN_CHANGE)
                OnValueChanged();
            return TRUE;
        case IDOK:  // the button, or Enter
            // The fit is checked again here, whatever state OK's button is in, because Enter also
            // arrives as IDOK.
            if (fit(Value()).fits) {
                accepted = Value();
                ::EndDialog(hwnd, IDOK);
            }
            return TRUE;
        // accepted stays empty, so ShowModal answers none.
        case IDCANCEL:  // the button, Escape or the close box
            ::EndDialog(hwnd, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_NCDESTROY:
        ForgetThemedWindow(hwnd);
        return FALSE;
    default:
        return FALSE;
    }
}

void EditFieldForm::OnInit() {
    const Scale scale = Scale::ForDialog(hwnd, ReferenceCellWidth, ReferenceCellHeight);
    SetClientSize(hwnd, scale.X(Width), scale.Y(Height));
    for (const Row& row : rows) {
        Place(::GetDlgItem(hwnd, row.label), scale.Rect({LabelX, row.y + (row.height - 17) / 2, LabelWidth, 17}));
        Place(::GetDlgItem(hwnd, row.value), scale.Rect({ValueX, row.y, ValueWidth, row.height}));
    }
    Place(::GetDlgItem(hwnd, IDC_EDITFIELD_STATUS), scale.Rect(StatusBox));
    Place(::GetDlgItem(hwnd, IDOK), scale.Rect(OkBox));
    Place(::GetDlgItem(hwnd, IDCANCEL), scale.Rect(CancelBox));

    ::SetDlgItemTextW(hwnd, IDC_EDITFIELD_NAAM, field.naam.c_str());
    ::SetDlgItemTextW(hwnd, IDC_EDITFIELD_NUMMER, field.nummer.empty() ? L"-" : field.nummer.c_str());
    ::SetDlgItemTextW(hwnd, IDC_EDITFIELD_TYPE, field.type.c_str());
    ::SetDlgItemTextW(hwnd, IDC_EDITFIELD_PATROON, field.patroon.empty() ? L"-" : field.patroon.c_str());
    ::SetDlgItemTextW(hwnd, IDC_EDITFIELD_HUIDIG, Bracketed(field.waarde).c_str());

    // The current value without its padding, selected, to type over or to change.
    std::wstring start = field.waarde;
    const auto last = start.find_last_not_of(L' ');
    // For example, "AB  " gives last = 1 and becomes "AB"; an all-blank value gives npos and
    // becomes empty.
    start.erase(last == std::wstring::npos ? 0 : last + 1);
    const HWND edit = ::GetDlgItem(hwnd, IDC_EDITFIELD_NIEUW);
    ::SetWindowTextW(edit, start.c_str());  // EN_CHANGE: the verdict shown
    // This shows the verdict for the starting value before the dialog first appears.
    OnValueChanged();
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);

    CentreOverOwner(hwnd);
    ThemeNewWindow(hwnd);
}

// The value is read from the edit box on every call; no copy of it is kept.
std::wstring EditFieldForm::Value() const {
    return WindowText(::GetDlgItem(hwnd, IDC_EDITFIELD_NIEUW));
}

void EditFieldForm::OnValueChanged() {
    // If the value does not fit, the "wordt" row is left empty and the status line gives the
    // callback's reason.
    const FitShown verdict = fit(Value());
    ::SetDlgItemTextW(hwnd, IDC_EDITFIELD_WORDT, verdict.fits ? Bracketed(verdict.written).c_str() : L"");
    ::SetDlgItemTextW(hwnd, IDC_EDITFIELD_STATUS,
                      verdict.fits ? L"Past in het veld." : (L"Past niet: " + verdict.reason).c_str());
    ::EnableWindow(::GetDlgItem(hwnd, IDOK), verdict.fits);
}

}  // namespace korvex::ui
