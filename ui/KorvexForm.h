// The definition panel: the docked window that shows what the analysis found
// at the caret, and its field list, whose click moves the caret to a field.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "analysis/Panel.h"
#include "catalogue/Bericht.h"
#include "ui/FormProc.h"

namespace korvex::ui {

class KorvexForm final : public Panel {
public:
    KorvexForm() = default;
    ~KorvexForm() override;
    KorvexForm(const KorvexForm&) = delete;
    KorvexForm& operator=(const KorvexForm&) = delete;

    // Creates the window with all its controls, hidden, as a child of parent
    // (the host re-parents it into its docking frame). False when it could
    // not be made; the object then stays usable and shows nothing.
    bool Create(HINSTANCE module, HWND parent) noexcept;
    // Destroys the window; the object outlives it and ignores later updates.
    void Close() noexcept;
    [[nodiscard]] HWND Handle() const noexcept { return hwnd; }

    void ClearSelection() override;
    void ClearFields() override;
    void ShowFields(const std::vector<Veld>& velden) override;
    void SelectField(const Veld& veld) override;

    void UpdateRecord(Text record) override;
    void UpdateAlgemeen(Text standaard, Text versie, Text record) override;
    void UpdateVeld(Text patroon, Text verplicht) override;
    void UpdateVeldDetails(const Veld* veld) override;
    void ShowFindings(std::string_view summary, std::span<const FindingEntry> findings) override;
    void ShowCheckProgress(std::string_view summary) override;
    void UpdateBevinding(Text bevinding) override;
    void HideChecks() override;

    // A caret move's update: what it tells the panel is kept, not shown,
    // until Release; then it is shown once the view has painted the move and
    // ended that paint (ViewPainted), or shortly after at the latest. A burst
    // of moves (key repeat) so shows only where the caret came to rest, and
    // the editor draws the move first. Whatever else reaches the panel shows
    // at once, with what was kept before it.
    void Hold() noexcept { holding = true; }
    void Release() noexcept;
    void ViewPainted() noexcept;

private:
    template <class Form>
    friend INT_PTR CALLBACK FormProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    static LRESULT CALLBACK ListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnInit();
    void Arrange(int width, int height) noexcept;
    // The panel's state as the analysis wants it, applied to the controls by
    // Show where it differs from what they show.
    void SetLabel(int id, Text text);
    void ApplyLabel(int id, const std::wstring& text);
    void Changed() noexcept;
    void Show() noexcept;
    bool ShowChanges() const noexcept;  // whether Show would change what a control shows
    void ShowFieldList();
    void ShowSelection();
    int WantedEntry() const noexcept;  // the list entry of the wanted selection, or -1
    // The entry to select (-1: none) for the list to show the wanted
    // selection; nothing where it shows it already, or cannot.
    std::optional<LRESULT> SelectionToSet() const noexcept;
    void OnListButtonUp(HWND list, POINT point);
    void listBox1_Click(int index);
    void FindingClick(int index);
    void ShowChecks(bool shown);

    HWND hwnd = nullptr;
    HWND listBox1 = nullptr;
    HWND findingsList = nullptr;
    HFONT headingFont = nullptr;
    // The lists' own procedures, which ListProc passes on to: field list, findings.
    WNDPROC listDefaults[2] = {nullptr, nullptr};
    HWND pressedList = nullptr; // the left button went down on this list
    bool fieldDoubleClicked = false;  // and it was the second click on the field list
    const Veld* detailsShown = nullptr;  // whose details the labels show; null: none
    bool checksShown = false;
    std::vector<std::pair<std::int64_t, std::int64_t>> findingPlaces;  // line, column per entry

    bool holding = false;
    bool pending = false;  // wanted differs from what the controls may show
    bool showPosted = false;  // a Show is on its way, after the view's paint
    std::map<int, std::wstring> wantedLabels;  // set since the last Show
    std::map<int, std::pair<HWND, std::wstring>> labels;  // each label applied so far, and its text
    // The field list: the catalogue's fields of one record, or none.
    const std::vector<Veld>* wantedFields = nullptr;
    const std::vector<Veld>* shownFields = nullptr;
    const Veld* wantedSelection = nullptr;
    bool selectionWanted = false;  // SelectField or ClearSelection since the last Show
    // The list's horizontal extent per record's fields: measured once.
    std::map<const Veld*, int> extents;
};

// The whole-document check goes on a slice at a time, each slice a message of
// its own, so that the user can go on working while it runs.
void ContinueCheckLater() noexcept;

// The panel's side of a caret move (KorvexForm::Hold and the rest), for the
// host's notifications; nothing before the panel exists.
void HoldPanelUpdates() noexcept;
void ReleasePanelUpdates() noexcept;
void ViewPainted() noexcept;

// For the host's commands and shutdown. The panel exists from the first
// switch-on; these are null or do nothing before that and after Close.
[[nodiscard]] HWND PanelWindow() noexcept;
// Whether the panel window is on screen right now, whatever was asked of the host.
[[nodiscard]] bool PanelVisible() noexcept;
// The mark of "Definitievenster zichtbaar", set from PanelVisible.
void UpdateCheckMark() noexcept;
void CloseDockableWindow() noexcept;

}  // namespace korvex::ui
