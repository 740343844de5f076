// The plug-in's own work on a caret move, without the host's painting: the
// update against the editor model, with the checks off and on, for moves
// within a line and between lines of other record kinds, in a GZ321 document
// of 30,000 lines with a fault on every tenth; in ANSI, and in UTF-8 with the
// moves on an ASCII line or on a line of multi-byte letters.
#include <benchmark/benchmark.h>

#include "analysis/Main.h"
#include "tests/analysis/FakeEditor.h"
#include "tests/analysis/RecordingPanel.h"
#include "tests/checks/Gz321Document.h"

namespace korvex {
namespace {

using testing::FakeEditor;

class QuietPanel final : public Panel {
public:
    void ClearSelection() override {}
    void ClearFields() override {}
    void ShowFields(const std::vector<Veld>&) override {}
    void SelectField(const Veld&) override {}
    void UpdateRecord(Text) override {}
    void UpdateAlgemeen(Text, Text, Text) override {}
    void UpdateVeld(Text, Text) override {}
    void ShowFindings(std::string_view, std::span<const FindingEntry>) override {}
    void ShowCheckProgress(std::string_view) override {}
    void UpdateBevinding(Text) override {}
    void HideChecks() override {}
};

class OneView final : public Views {
public:
    explicit OneView(FakeEditor& editor) : editor(editor) {}
    Editor& Current() override { return editor; }
    FakeEditor& editor;
};

std::string Document() {
    checks::fixtures::Gz321Document fixture;
    std::string text = fixture.Repeated(2000);
    // A wrong date every tenth line, for the squiggles and the caret's finding.
    for (std::size_t at = text.find("\n04"), n = 0; at != std::string::npos; at = text.find("\n04", at + 1))
        if (n++ % 10 == 0)
            text.replace(at + 1 + 79, 8, "20241399");
    return text;
}

// The text: 0 ANSI; 1 UTF-8; 2 UTF-8 with three letters of two and three
// bytes at columns 2-4 of the line the moves are made on (the document's
// middle performance record).
const std::string& Text(int variant) {
    static const std::string plain = Document();
    static const std::string multiByte = [] {
        std::string text = plain;
        const std::size_t line = text.find("\n04", text.size() / 2) + 1;
        return text.replace(line + 2, 3, "\xC3\xBC\xE2\x82\xAC\xC3\xA9");
    }();
    return variant == 2 ? multiByte : plain;
}

void BM_CaretUpdate(benchmark::State& state) {
    const bool checks = state.range(0) != 0;
    const bool acrossKinds = state.range(1) != 0;
    const int variant = static_cast<int>(state.range(2));
    const std::string& text = Text(variant);
    FakeEditor editor(text, 0, variant == 0 ? 0 : FakeEditor::utf8);
    editor.logging = false;
    OneView views(editor);
    QuietPanel panel;
    Main::views = &views;
    Main::form = &panel;
    Main::pluginEnabled = true;
    Main::Reset();
    if (checks) {
        Main::StartFileCheck();
        while (Main::ContinueFileCheck(std::int64_t{8} << 20)) {
        }
    }
    // A performance record (04) and the tariff record (06) after it, in view.
    const Position line04 = static_cast<Position>(text.find("\n04", text.size() / 2)) + 1;
    const Position line06 = static_cast<Position>(text.find("\n06", static_cast<std::size_t>(line04))) + 1;
    editor.topLine = editor.LineFromPosition(line04) - 5;
    // Past the multi-byte letters where the line has them: at the same columns.
    const Position shift = variant == 2 ? 4 : 0;
    const Position within[] = {line04 + 5 + shift, line04 + 30 + shift, line04 + 82 + shift, line04 + 120 + shift};
    const Position across[] = {line04 + 30, line06 + 30};
    std::size_t next = 0;
    for (auto _ : state) {
        const Position caret = acrossKinds ? across[next % 2] : within[next % 4];
        ++next;
        editor.MoveCaret(caret);
        Main::DoUpdateAll(false);
    }
    Main::StopChecks();
    Main::pluginEnabled = false;
    Main::Reset();
    Main::views = nullptr;
    Main::form = nullptr;
}
BENCHMARK(BM_CaretUpdate)
    ->ArgNames({"checks", "acrossKinds", "text"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}});

}  // namespace
}  // namespace korvex
