// "Veld bewerken": the field under the caret, what it holds, and a new value
// checked as it is typed, with how it will be written. Modal, fresh on every
// opening; the document itself is written by the command that opened it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <windows.h>

#include "ui/FormProc.h"

namespace korvex::ui {

// What the dialog shows of the field, in UTF-16.
struct FieldShown {
    std::wstring naam;
    std::wstring nummer;  // element number; empty where the definition gives none
    std::wstring type;
    std::wstring patroon;
    std::wstring waarde;  // the field's characters now
};

// The verdict on a value as typed: how it will be written, or why it cannot be.
struct FitShown {
    bool fits = false;
    std::wstring written;
    std::wstring reason;
};

class EditFieldForm {
public:
    EditFieldForm(FieldShown field, std::function<FitShown(const std::wstring&)> fit)
        : field(std::move(field)), fit(std::move(fit)) {}

    // Modal over owner: the value accepted with OK, or none when cancelled.
    [[nodiscard]] std::optional<std::wstring> ShowModal(HWND owner) noexcept;

private:
    template <class Form>
    friend INT_PTR CALLBACK FormProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void OnInit();
    void OnValueChanged();
    [[nodiscard]] std::wstring Value() const;

    FieldShown field;
    std::function<FitShown(const std::wstring&)> fit;
    std::optional<std::wstring> accepted;
    HWND hwnd = nullptr;
};

}  // namespace korvex::ui
