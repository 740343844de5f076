#include <algorithm>

#include "analysis/DocumentBounds.h"
#include "analysis/LineColumns.h"
#include "analysis/Main.h"
#include "analysis/Marks.h"
#include "analysis/Recognise.h"
#include "catalogue/Berichtdefinities.h"

namespace korvex {

namespace {

constexpr std::size_t caretLineBuffer = 1024;  // only the record kind is used

// The header values' widths: a read that comes back shorter stopped at a zero
// byte or at the document's end, and such a header names no message. Without
// this, "01" followed by zero bytes would answer to a definition whose code
// list holds an empty entry.
constexpr std::size_t codeWidth = 3;
constexpr std::size_t versieWidth = 2;

constexpr int colourIndicators[] = {Main::SCE_INDIC_FIRST, Main::SCE_INDIC_SECOND, Main::SCE_INDIC_THIRD,
                                    Main::SCE_INDIC_FOURTH};

// What an update wants to see painted on the caret's line.
struct Wanted {
    std::optional<Span> active;   // the field under the caret
    const Veld* veld = nullptr;   // that field
    bool colours = false;         // alternate colouring of the line
    Line line = 0;
    Position lineStart = 0;
    Position lineEnd = 0;
    LineColumns* columns = nullptr;  // the caret line's, where it has a record
};

// The caret line as the last update left it painted. While it reads the same
// at the same place in a document of the same length, the paint is in place:
// a second update, such as the one the editor starts after a repaint, then
// changes nothing, and the editor has nothing to repaint again.
struct PaintedLine {
    Line line = 0;
    Position start = 0;
    Position documentLength = 0;
    std::string text;
    const Regel* regel = nullptr;
    const Veld* uncoloured = nullptr;  // the active field, left without colour
};
std::optional<PaintedLine> painted;

void Fill(Editor& editor, int indicator, Span span) {
    editor.SetIndicatorCurrent(indicator);
    editor.IndicatorFillRange(span.start, span.length);
}

void Clear(Editor& editor, int indicator, Span span) {
    editor.SetIndicatorCurrent(indicator);
    editor.IndicatorClearRange(span.start, span.length);
}

// The active mark: at most one field carries it. What is really marked is
// asked of the editor, so that a mark a paste moved or a typed character
// stretched is cleared whole.
void PaintActive(Editor& editor, DocumentBounds& bounds, const std::optional<Span>& wanted, bool fresh) {
    const std::vector<Span> runs = IndicatorRuns(editor, bounds, Main::SCE_INDIC_ACTIVE);
    const bool inPlace = wanted && wanted->length > 0 ? runs.size() == 1 && runs.front() == *wanted : runs.empty();
    if (!(fresh && inPlace)) {
        for (const Span& run : runs) {
            Clear(editor, Main::SCE_INDIC_ACTIVE, run);
            editor.StartStyling(run.start);
            editor.SetStyling(run.length, Main::SCE_STYLE_DEFAULT);
        }
        if (wanted && wanted->length > 0) {
            Fill(editor, Main::SCE_INDIC_ACTIVE, *wanted);
            editor.StartStyling(wanted->start);
            editor.SetStyling(wanted->length, Main::SCE_STYLE_HIGHLIGHT);
        }
    }
    if (wanted) {
        Main::previousStart = wanted->start;
        Main::previousLength = wanted->length;
    }
}

void ClearColours(Editor& editor, DocumentBounds& bounds) {
    for (const int indicator : colourIndicators)
        ClearIndicator(editor, bounds, indicator);
}

// The colour a field gets from the walk over its line: its running number.
std::optional<int> ColourOf(const Regel& regel, const Veld& veld) {
    const auto index = &veld - regel.Velden.data();
    if (index < 0 || index >= 100 || static_cast<std::size_t>(index) >= regel.Velden.size())
        return std::nullopt;  // beyond the walk's budget: never painted
    return Main::GetIndicator(static_cast<std::int32_t>(index));
}

void PaintColours(Editor& editor, DocumentBounds& bounds, const Wanted& wanted, bool fresh) {
    if (!wanted.colours) {
        // After a switch of documents nothing says whether this one still
        // shows the colours of an earlier visit: the editor is asked once.
        if (Main::previousLine || !painted)
            ClearColours(editor, bounds);
        return;
    }
    const bool sameLine = fresh && Main::previousLine == wanted.line && painted->regel == Main::regel;
    if (sameLine && painted->uncoloured == wanted.veld)
        return;
    if (!sameLine) {
        // Each field filled but the one under the caret: a fill and a clear
        // would each have the editor redraw it.
        ClearColours(editor, bounds);
        if (Main::DoAlternateStyling(wanted.columns, wanted.veld) || !wanted.veld)
            return;
    } else if (painted->uncoloured) {
        // The caret moved within the line: only the gap moves.
        if (const auto colour = ColourOf(*Main::regel, *painted->uncoloured))
            Fill(editor, *colour, bounds.Clamp(wanted.columns->Field(*painted->uncoloured)));
    }
    // The field under the caret shows the box and the highlight instead of its colour.
    if (wanted.veld)
        if (const auto colour = ColourOf(*Main::regel, *wanted.veld))
            Clear(editor, *colour, bounds.Clamp(wanted.columns->Field(*wanted.veld)));
}

void Paint(Editor& editor, DocumentBounds& bounds, const Wanted& wanted, std::string_view caretLine, bool charAdded) {
    const bool fresh = !charAdded && painted && painted->line == wanted.line && painted->start == wanted.lineStart &&
                       painted->documentLength == bounds.Length() && painted->text == caretLine;
    PaintColours(editor, bounds, wanted, fresh);
    PaintActive(editor, bounds, wanted.active, fresh);
    painted = PaintedLine{wanted.line, wanted.lineStart, bounds.Length(), std::string(caretLine), Main::regel,
                          wanted.veld};
}

}  // namespace

void Main::ForgetPainted() noexcept {
    painted.reset();
}

void Main::DoUpdateAll(bool charAdded) {
    ClearSquigglesLeftBehind();
    if (!pluginEnabled)
        return;

    RefreshLayouts();

    Editor& editor = views->Current();
    DocumentBounds bounds(editor);

    // The header is read afresh every time; only the definition is remembered.
    {
        const std::string code = getCodeKorvex();
        const std::string versie = GetVersie();
        const std::string subversie = GetSubversie();
        const bool complete =
            code.size() == codeWidth && versie.size() == versieWidth && subversie.size() == versieWidth;
        // A newly installed set of user layouts may have freed ei: look it up again.
        ForgetReplacedDefinitions();
        if (!ei || !complete || !ei->Matches(code, versie, subversie)) {
            regelStart.reset();
            regel = nullptr;
            ei = complete ? Berichtdefinities::FindBericht(code, versie, subversie) : nullptr;
        }
    }

    if (!ei) {
        // Only a document whose styles Korvex set gets them reset: any other
        // keeps its own colouring. Marks painted while the document was
        // recognised stay where they are.
        if (stylesSet) {
            editor.StyleClearAll();
            stylesSet = false;
        }
        ForgetPainted();
        form->ClearSelection();
        form->ClearFields();
        form->UpdateAlgemeen(std::nullopt, std::nullopt, std::nullopt);
        form->UpdateVeld(std::nullopt, std::nullopt);
        form->UpdateVeldDetails(nullptr);
        CheckInView(charAdded, 0, 0, 0, nullptr);
        return;
    }

    SetupStyles();
    stylesSet = true;

    const std::string caretLine = UpToTerminator(editor.CurLine(caretLineBuffer));
    const std::optional<std::string_view> kind = RecordKind(caretLine);

    bool recordChanged = false;
    if (kind && regelStart != *kind) {
        regelStart = std::string(*kind);
        recordChanged = true;
        regel = ei->FindRegel(*kind);
        if (!regel)
            form->ClearFields();
    }

    const Position position = editor.CurrentPos();
    Wanted wanted;
    wanted.line = editor.LineFromPosition(position);
    wanted.lineStart = editor.PositionFromLine(wanted.line);
    wanted.lineEnd = editor.LineEndPosition(wanted.line);

    if (!kind || !regel) {
        // An empty LF line or the empty last line ends here with the panel as
        // it was; a kind the definition lacks empties the record name.
        Paint(editor, bounds, wanted, caretLine, charAdded);
        form->ClearSelection();
        if (kind)
            form->UpdateRecord(std::nullopt);
        CheckInView(charAdded, wanted.line, wanted.lineStart, wanted.lineEnd, nullptr);
        return;
    }

    if (recordChanged) {
        form->ShowFields(regel->Velden);
        form->UpdateAlgemeen(ei->Standaard, VersionText(ei->Versie, ei->Subversie), regel->Naam);
    }

    // The caret line's text, read above, tells a line of single-byte characters without a request.
    LineColumns columns(editor, bounds, wanted.lineStart, wanted.lineEnd, caretLine);
    wanted.columns = &columns;
    wanted.colours = alternateStylingEnabled;
    wanted.veld = regel->FindVeldAt(columns.ColumnAfter(position));
    if (wanted.veld)
        wanted.active = bounds.Clamp(columns.Field(*wanted.veld));
    Paint(editor, bounds, wanted, caretLine, charAdded);
    CheckInView(charAdded, wanted.line, wanted.lineStart, wanted.lineEnd, wanted.veld);

    if (!wanted.veld) {
        form->ClearSelection();
        form->UpdateVeld(std::nullopt, std::nullopt);
        form->UpdateVeldDetails(nullptr);
        return;
    }
    form->SelectField(*wanted.veld);
    form->UpdateVeld(wanted.veld->Patroon, wanted.veld->Verplicht);
    form->UpdateVeldDetails(wanted.veld);
}

}  // namespace korvex
