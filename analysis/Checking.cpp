// The checks in the editor: a whole-document check run a slice at a time, the
// finding of the caret's field, and squiggles under the faulty fields in view.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/DocumentBounds.h"
#include "analysis/LineColumns.h"
#include "analysis/Main.h"
#include "analysis/Marks.h"
#include "catalogue/Berichtdefinities.h"
#include "checks/DocumentCheck.h"
#include "checks/LineCheck.h"
#include "codelists/CodeList.h"

namespace korvex {

namespace {

// Lines the squiggles look at, however tall the view: a bound on the work of
// one update.
constexpr Line maxLinesInView = 400;
// The bytes of a line that the live checks read: more than the longest record
// takes in UTF-8 (1,370 characters of four bytes at most). A longer line is too
// long whatever follows, and costs a caret move no more than one of that size.
constexpr Position liveCheckBytes = Position{1} << 13;

constexpr int utf8CodePage = 65001;

// What the document's positions count: UTF-8 characters, or bytes.
encoding::Encoding EncodingOf(DocumentBounds& bounds) {
    return bounds.CodePage() == utf8CodePage ? encoding::Encoding::Utf8 : encoding::Encoding::Windows1252;
}

// The rules of the current definition, read once per definition, encoding and code lists.
struct LineRules {
    const Bericht* bericht = nullptr;
    std::uint64_t generation = 0;
    encoding::Encoding encoding = encoding::Encoding::Windows1252;
    std::uint64_t codes = 0;
    std::unique_ptr<checks::LineCheck> check;
};
std::optional<LineRules> lineRules;

const checks::LineCheck* RulesFor(const Bericht* bericht, encoding::Encoding encoding) {
    if (!bericht)
        return nullptr;
    const std::uint64_t generation = Berichtdefinities::Generation();
    const std::uint64_t codes = codelists::Generation();
    if (!lineRules || lineRules->bericht != bericht || lineRules->generation != generation ||
        lineRules->encoding != encoding || lineRules->codes != codes)
        lineRules = LineRules{bericht, generation, encoding, codes,
                              std::make_unique<checks::LineCheck>(*bericht, encoding)};
    return lineRules->check.get();
}

// The user's code lists: Korvex\codelijsten beside the layouts folder, read at
// every file check (the files are small). Files with a fault are left out and
// counted; a folder that cannot be read leaves the lists in use as they are.
std::size_t codeListFaults = 0;
void ReadUserCodeLists() {
    if (!Main::layoutsFolder)
        return;
    const std::filesystem::path folder = Main::layoutsFolder->parent_path() / L"codelijsten";
    try {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            if (codelists::Generation() > 0)
                codelists::Install({});
            codeListFaults = 0;
            return;
        }
        codelists::CodeListFolder loaded = codelists::LoadCodeListFolder(folder);
        std::vector<std::string> files;
        for (const codelists::CodeListFault& fault : loaded.faults)
            if (std::find(files.begin(), files.end(), fault.file) == files.end())
                files.push_back(fault.file);
        codeListFaults = files.size();
        codelists::Install(std::move(loaded.lists));
    } catch (...) {
    }
}

// Findings of one line, into a vector kept between lines so that a clean line
// costs no allocation.
class LineFindings final : public checks::FindingSink {
public:
    void Add(const checks::Finding& finding) override { found.push_back(finding); }
    std::vector<checks::Finding> found;
};

// A whole-document check in progress.
struct RunningCheck {
    std::unique_ptr<checks::DocumentChecker> checker;
    const Bericht* bericht = nullptr;
    std::uint64_t generation = 0;
    encoding::Encoding encoding = encoding::Encoding::Windows1252;
    std::uintptr_t document = 0;
    Position length = 0;
    Position fed = 0;
    bool edited = false;
};
std::optional<RunningCheck> running;

// The lines in view when the squiggles were last put there.
struct InView {
    Line first = 0;
    Line last = 0;
    Position documentLength = 0;
    std::uintptr_t document = 0;
    friend bool operator==(const InView&, const InView&) = default;
};
std::optional<InView> squiggled;

// The documents that got squiggles since the checks went on. Indicators
// belong to a document, and a document shown in neither view can only be
// reached once it is shown again (switching a view's document would change
// what the user sees): while the checks are off, each loses its squiggles at
// its next update.
std::vector<std::uintptr_t> squiggledDocuments;

void NoteSquiggled(std::uintptr_t document) {
    if (std::find(squiggledDocuments.begin(), squiggledDocuments.end(), document) == squiggledDocuments.end())
        squiggledDocuments.push_back(document);
}

// Clears the squiggles of the document the view shows; `always` for one that
// may carry them whether or not it is listed.
void ClearSquiggles(Editor& editor, bool always) {
    const auto listed = std::find(squiggledDocuments.begin(), squiggledDocuments.end(), editor.DocumentId());
    if (listed == squiggledDocuments.end() && !always)
        return;
    if (listed != squiggledDocuments.end())
        squiggledDocuments.erase(listed);
    DocumentBounds bounds(editor);
    ClearIndicator(editor, bounds, Main::SCE_INDIC_CHECK);
}

std::string Place(const checks::Finding& finding) {
    return std::to_string(finding.line + 1) + ":" + std::to_string(finding.columnStart + 1);
}

std::string Entry(const checks::Finding& finding) {
    std::string text = "    " + Place(finding) + "  ";
    if (!finding.nummer.empty()) {
        text += finding.nummer;
        text += ' ';
    }
    if (!finding.veld.empty()) {
        text += finding.veld;
        text += ": ";
    }
    return text + checks::Message(finding, checks::Language::Dutch);
}

std::string_view LevelTitle(checks::Level level) {
    switch (level) {
    case checks::Level::N1: return "N1 Bestand";
    case checks::Level::N2: return "N2 Structuur";
    case checks::Level::N3: return "N3 Formaat";
    case checks::Level::N4: return "N4 Waarden";
    case checks::Level::N5: return "N5 Relaties";
    }
    return "";
}

// "1 regel", "12 regels".
std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The findings grouped by level, each group headed by its level and count and
// in document order within it; the summary says what was not checked.
void Finish(RunningCheck& check) {
    checks::Report report = check.checker->Finish();
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const checks::Finding& a, const checks::Finding& b) {
                         return checks::LevelOf(a.rule) < checks::LevelOf(b.rule);
                     });
    std::vector<Panel::FindingEntry> entries;
    entries.reserve(report.findings.size() + 5);
    for (std::size_t i = 0; i < report.findings.size();) {
        const checks::Level level = checks::LevelOf(report.findings[i].rule);
        std::size_t end = i;
        while (end < report.findings.size() && checks::LevelOf(report.findings[end].rule) == level)
            ++end;
        entries.push_back({report.findings[i].line, report.findings[i].columnStart,
                           std::string(LevelTitle(level)) + " (" + std::to_string(end - i) + ")"});
        for (; i < end; ++i)
            entries.push_back({report.findings[i].line, report.findings[i].columnStart, Entry(report.findings[i])});
    }
    std::string summary =
        report.Clean() ? std::string("Geen bevindingen") : Counted(report.findings.size(), "bevinding", "bevindingen");
    if (const std::int64_t omitted = report.OmittedTotal(); omitted > 0)
        summary += ", " + std::to_string(omitted) + " meer niet getoond";
    if (report.linesUnchecked > 0)
        summary += "; " + Counted(report.linesUnchecked, "regel", "regels") + " niet gecontroleerd: indeling onbekend";
    if (report.fieldsUnchecked > 0)
        summary += "; " + Counted(report.fieldsUnchecked, "veld", "velden") + " zonder waardecontrole: codelijst onbekend";
    if (codeListFaults > 0)
        summary += "; " + Counted(codeListFaults, "codelijst", "codelijsten") + " niet gebruikt: fout in bestand";
    Main::form->ShowFindings(summary, entries);
}

void Restart(RunningCheck& check, Position length) {
    check.checker = std::make_unique<checks::DocumentChecker>(*check.bericht, checks::CheckOptions{100, check.encoding});
    check.length = length;
    check.fed = 0;
    check.edited = false;
}

}  // namespace

void Main::ForgetChecks() noexcept {
    running.reset();
    squiggled.reset();
}

void Main::StopChecks() {
    if (!checksOn)
        return;
    checksOn = false;
    ForgetChecks();
    if (views) {
        ClearSquiggles(views->Current(), true);
        if (Editor* other = views->Other())
            ClearSquiggles(*other, false);
    }
    if (form)
        form->HideChecks();
}

void Main::ClearSquigglesLeftBehind() {
    if (checksOn || squiggledDocuments.empty() || !views)
        return;
    ClearSquiggles(views->Current(), false);
}

bool Main::FileCheckRunning() noexcept {
    return running.has_value();
}

void Main::TextChanged() noexcept {
    if (running)
        running->edited = true;
    squiggled.reset();
}

void Main::StartFileCheck() {
    if (!pluginEnabled)
        return;
    checksOn = true;
    StylesChanged();  // the squiggle's indicator is defined with the styles
    running.reset();
    squiggled.reset();
    ReadUserCodeLists();
    DoUpdateAll(false);  // the definition of the document as it is now
    if (!ei) {
        form->ShowFindings("Voorlooprecord niet herkend: geen controle", {});
        return;
    }
    Editor& editor = views->Current();
    RunningCheck check;
    check.bericht = ei;
    check.generation = Berichtdefinities::Generation();
    check.document = editor.DocumentId();
    DocumentBounds bounds(editor);
    check.encoding = EncodingOf(bounds);
    Restart(check, bounds.Length());
    running = std::move(check);
    form->ShowCheckProgress("Controleren...");
}

bool Main::ContinueFileCheck(std::int64_t budget) {
    if (!running)
        return false;
    Editor& editor = views->Current();
    if (editor.DocumentId() != running->document || running->generation != Berichtdefinities::Generation()) {
        running.reset();  // another document, or the definitions changed under it
        form->ShowFindings("Controle afgebroken", {});
        return false;
    }
    const Position length = DocumentBounds(editor).Length();
    if (running->edited || length != running->length)
        Restart(*running, length);  // the text changed under it: from the start

    const std::string_view text = editor.CharacterPointer();
    if (static_cast<Position>(text.size()) != running->length) {
        running.reset();
        form->ShowFindings("Controle mislukt: de tekst is niet te lezen", {});
        return false;
    }
    const Position end =
        running->fed + std::min<Position>(std::max<std::int64_t>(budget, 1), running->length - running->fed);
    running->checker->Feed(
        text.substr(static_cast<std::size_t>(running->fed), static_cast<std::size_t>(end - running->fed)));
    running->fed = end;
    if (running->fed < running->length) {
        const auto percent = static_cast<int>(running->fed * 100 / running->length);
        form->ShowCheckProgress("Controleren... " + std::to_string(percent) + "%");
        return true;
    }
    Finish(*running);
    running.reset();
    return false;
}

void Main::FindingClick(std::int64_t line, std::int64_t column) {
    if (!views)
        return;
    Editor& editor = views->Current();
    if (line < 0 || line >= editor.LineCount())
        return;  // the line is gone since the check
    const Position lineStart = editor.PositionFromLine(line);
    const Position lineEnd = editor.LineEndPosition(line);
    DocumentBounds bounds(editor);
    editor.GotoPos(LineColumns(editor, bounds, lineStart, lineEnd).PositionOf(column));
    editor.GrabFocus();
}

void Main::CheckInView(bool charAdded, Line caretLine, Position lineStart, Position lineEnd, const Veld* veld) {
    if (!checksOn)
        return;
    Editor& editor = views->Current();
    DocumentBounds bounds(editor);
    const checks::LineCheck* rules = RulesFor(ei, EncodingOf(bounds));
    static LineFindings findings;

    // The caret's field: its finding, if the line has one there.
    std::optional<std::string> bevinding;
    if (rules && veld) {
        findings.found.clear();
        const Span line = bounds.Clamp(lineStart, lineEnd - lineStart);
        rules->Check(editor.RangePointer(line.start, std::min(line.length, liveCheckBytes)), caretLine, findings);
        for (const checks::Finding& finding : findings.found)
            if (finding.columnStart <= veld->Start && veld->Start < std::max(finding.columnEnd, finding.columnStart + 1)) {
                bevinding = checks::Message(finding, checks::Language::Dutch);
                break;
            }
    }
    form->UpdateBevinding(bevinding ? Text(*bevinding) : std::nullopt);

    // The squiggles under the faulty fields in view: looked at again when the
    // view scrolled or the text changed.
    const Line total = std::max<Line>(editor.LineCount(), 1);
    const Line top = editor.FirstVisibleLine();
    InView view{std::clamp<Line>(editor.DocLineFromVisible(top), 0, total - 1), 0, bounds.Length(),
                editor.DocumentId()};
    view.last = std::clamp<Line>(editor.DocLineFromVisible(top + std::max<Line>(editor.LinesOnScreen(), 1)), view.first,
                                 std::min(total - 1, view.first + maxLinesInView));
    if (!charAdded && squiggled == view)
        return;

    std::vector<Span> wanted;
    if (rules) {
        std::vector<Span> line;
        for (Line number = view.first; number <= view.last; ++number) {
            const Position start = editor.PositionFromLine(number);
            const Span text = bounds.Clamp(start, editor.LineEndPosition(number) - start);
            const std::string_view bytes = editor.RangePointer(text.start, std::min(text.length, liveCheckBytes));
            findings.found.clear();
            rules->Check(bytes, number, findings);
            if (findings.found.empty())
                continue;
            LineColumns columns(editor, bounds, text.start, text.End(), bytes);
            // A line's findings need not come in column order (a line too long
            // is said before its fields) and may overlap: their union is marked.
            line.clear();
            for (const checks::Finding& finding : findings.found) {
                const Span span = bounds.Clamp(columns.Columns(finding.columnStart, finding.columnEnd));
                if (span.length > 0)
                    line.push_back(span);
            }
            std::sort(line.begin(), line.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
            for (const Span& span : line) {
                // Touching stretches are one run to the editor.
                if (!wanted.empty() && span.start <= wanted.back().End())
                    wanted.back().length = std::max(wanted.back().End(), span.End()) - wanted.back().start;
                else
                    wanted.push_back(span);
            }
        }
    }
    // The runs as wanted are set and unset in turn: a walk that finds more
    // than those found something else, and need not go on.
    const IndicatorWalk walk = WalkIndicator(editor, bounds, SCE_INDIC_CHECK, 2 * wanted.size() + 2);
    const bool cut = walk.end < bounds.Length();
    if (cut || walk.runs != wanted) {
        editor.SetIndicatorCurrent(SCE_INDIC_CHECK);
        // One request from the first run to the last, whatever lies between:
        // the editor drops hundreds of runs at once.
        const Position clearFrom = walk.runs.empty() ? walk.end : walk.runs.front().start;
        const Position clearTo = cut || walk.runs.empty() ? bounds.Length() : walk.runs.back().End();
        if (clearFrom < clearTo)
            editor.IndicatorClearRange(clearFrom, clearTo - clearFrom);
        for (const Span& span : wanted)
            editor.IndicatorFillRange(span.start, span.length);
    }
    if (!wanted.empty())
        NoteSquiggled(view.document);
    squiggled = view;
}

}  // namespace korvex
