// A panel that shows what the real one would show and records each call.
#pragma once

#include <string>
#include <vector>

#include "analysis/Panel.h"

namespace korvex::testing {

class RecordingPanel final : public Panel {
public:
    // What the labels and the list show now.
    std::string standaard, versie, record, patroon, verplicht;
    // Holds pointers to the Veld objects of the vector last given to ShowFields, not copies, so
    // they stay valid only as long as that vector does.
    std::vector<const Veld*> fields;
    // ClearSelection, ClearFields and ShowFields reset it to null; only SelectField sets it.
    const Veld* selected = nullptr;
    const Veld* details = nullptr;  // the field whose details are shown; not logged

    std::vector<std::string> log;
    // When set, each recorded call is also appended here with a "panel." prefix, so one list can
    // show panel and editor calls in their true order.
    std::vector<std::string>* journal = nullptr;  // also there, when shared with an editor

    void ClearSelection() override {
        Record("ClearSelection");
        selected = nullptr;
    }
    void ClearFields() override {
        Record("ClearFields");
        fields.clear();
        selected = nullptr;
    }
    void ShowFields(const std::vector<Veld>& velden) override {
        Record("ShowFields(" + std::to_string(velden.size()) + ")");
        fields.clear();
        for (const Veld& veld : velden)
            fields.push_back(&veld);
        selected = nullptr;
    }
    void SelectField(const Veld& veld) override {
        Record("SelectField(" + std::string(veld.Naam) + ")");
        selected = &veld;
    }
    void UpdateRecord(Text text) override {
        Record("UpdateRecord(" + Show(text) + ")");
        // An absent text leaves the label empty, while the log writes it as "none", so a cleared
        // label and an empty text can still be told apart.
        record = text.value_or("");
    }
    void UpdateAlgemeen(Text s, Text v, Text r) override {
        Record("UpdateAlgemeen(" + Show(s) + "," + Show(v) + "," + Show(r) + ")");
        standaard = s.value_or("");
        versie = v.value_or("");
        record = r.value_or("");
    }
    void UpdateVeld(Text p, Text v) override {
        Record("UpdateVeld(" + Show(p) + "," + Show(v) + ")");
        patroon = p.value_or("");
        verplicht = v.value_or("");
    }
    // Not passed through Record, so it leaves no entry in log or journal, and Count never sees it.
    void UpdateVeldDetails(const Veld* veld) override { details = veld; }

    void ShowFindings(std::string_view summary, std::span<const FindingEntry> entries) override {
        Record("ShowFindings(" + std::string(summary) + ")");
        checkSummary = summary;
        findings.assign(entries.begin(), entries.end());
        checksShown = true;
    }
    void ShowCheckProgress(std::string_view summary) override {
        Record("ShowCheckProgress(" + std::string(summary) + ")");
        checkSummary = summary;
        checksShown = true;
    }
    void UpdateBevinding(Text text) override {
        Record("UpdateBevinding(" + Show(text) + ")");
        bevinding = text.value_or("");
    }
    void HideChecks() override {
        Record("HideChecks");
        checksShown = false;
    }
    std::string checkSummary, bevinding;
    std::vector<FindingEntry> findings;
    bool checksShown = false;

    // Counts exact matches of the whole entry, arguments included: "ShowFields(3)" matches,
    // "ShowFields" alone does not.
    [[nodiscard]] int Count(std::string_view call) const {
        int count = 0;
        for (const auto& entry : log)
            count += entry == call;
        return count;
    }

private:
    // The journal copy must be made before the call is moved into log; in the other order it would
    // copy a moved-from string.
    void Record(std::string call) {
        if (journal)
            journal->push_back("panel." + call);
        log.push_back(std::move(call));
    }
    static std::string Show(Text text) { return text ? std::string(*text) : std::string("none"); }
};

}  // namespace korvex::testing
