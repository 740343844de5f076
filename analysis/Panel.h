// What the analysis tells the definition panel. The Windows build implements it
// with the docked window; tests record the calls.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Bericht.h"

namespace korvex {

using Text = std::optional<std::string_view>;  // none empties the label

class Panel {
public:
    virtual ~Panel() = default;

    // The field list, listBox1. Entries are the catalogue's own Veld objects.
    virtual void ClearSelection() = 0;
    virtual void ClearFields() = 0;
    // The list holds exactly these fields, in order, shown in one go.
    virtual void ShowFields(const std::vector<Veld>& velden) = 0;
    virtual void SelectField(const Veld& veld) = 0;  // by identity; scrolls it into view

    virtual void UpdateRecord(Text record) = 0;
    virtual void UpdateAlgemeen(Text standaard, Text versie, Text record) = 0;
    virtual void UpdateVeld(Text patroon, Text verplicht) = 0;
    // What the definition says of the caret's field beyond pattern and mandatory letter
    // (element number, type, code list, allowed values, description); null empties it.
    // Called with every UpdateVeld: a panel that shows it does so when the field changes.
    virtual void UpdateVeldDetails(const Veld* veld) { static_cast<void>(veld); }

    // --- Checks: shown only once the user asked for a check. ---
    // One finding of the whole-document check, as the list shows it.
    struct FindingEntry {
        std::int64_t line = 0;    // 0-based, where a click takes the caret
        std::int64_t column = 0;  // bytes within the line
        std::string text;         // Dutch, its place included
    };
    // The findings of the last check, in document order; `summary` heads the
    // list ("3 bevindingen", "Controleren... 40%").
    virtual void ShowFindings(std::string_view summary, std::span<const FindingEntry> findings) = 0;
    virtual void ShowCheckProgress(std::string_view summary) = 0;
    // What the check says of the caret's field; none empties it.
    virtual void UpdateBevinding(Text bevinding) = 0;
    // Checks off: the panel looks as it did before the first check.
    virtual void HideChecks() = 0;
};

}  // namespace korvex
