#include <optional>
#include <utility>

#include "analysis/Colours.h"
#include "analysis/DocumentBounds.h"
#include "analysis/LineColumns.h"
#include "analysis/Main.h"
#include "analysis/Recognise.h"

namespace korvex {

namespace {
constexpr double readable = 4.5;
// How far the text is dimmed towards the background at most: black on white
// becomes COLOR_DIM_GREY.
constexpr int dimming = 105;
}  // namespace

Main::StyleColours Main::ColoursFor(Colour editorFore, Colour editorBack) noexcept {
    StyleColours chosen{editorBack, editorFore, editorFore, editorBack};
    for (int weight = dimming; weight > 0; --weight) {
        const Colour dimmed = Blend(editorFore, editorBack, weight);
        if (Contrast(dimmed, editorBack) >= readable) {
            chosen.defaultFore = dimmed;
            break;
        }
    }
    if (Contrast(editorFore, editorBack) < readable) {
        // A theme whose own text is hard to read: the mark in black and white,
        // its box the one that stands out more from the line.
        const bool blackBox = Contrast(COLOR_BLACK, editorBack) >= Contrast(COLOR_WHITE, editorBack);
        chosen.highlightBack = blackBox ? COLOR_BLACK : COLOR_WHITE;
        chosen.highlightFore = blackBox ? COLOR_WHITE : COLOR_BLACK;
    }
    return chosen;
}

namespace {
// Whether the view's font draws the mark's bold letters as wide as its others.
// Where bold is wider, a bold mark would push the rest of the caret's line to
// the right, out of line with the columns above and below it, and each field
// wider than any marked before would make the editor widen its scroll bar and
// paint the whole view again: such a mark is drawn in regular letters.
bool BoldKeepsWidth(Editor& editor) {
    constexpr char sample[] = "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz";
    const bool wasBold = editor.StyleGetBold(Main::SCE_STYLE_HIGHLIGHT);
    if (!wasBold)
        editor.StyleSetBold(Main::SCE_STYLE_HIGHLIGHT, true);
    const bool same = editor.TextWidth(Main::SCE_STYLE_HIGHLIGHT, sample) ==
                      editor.TextWidth(Main::SCE_STYLE_DEFAULT, sample);
    if (!wasBold && !same)
        editor.StyleSetBold(Main::SCE_STYLE_HIGHLIGHT, false);
    return same;
}
}  // namespace

// Each definition is sent only where the view differs: a style change makes
// the editor measure and repaint the whole view. The host may redefine the
// styles at any time (another document's language, another theme); on a
// caret move the view is asked only whether it did: a redefinition resets
// the mark's style and the dimmed text's colour, whatever else it changes.
//
// The mark is an opaque box under the text, in the highlight's background: the
// host's current-line highlight replaces every style's background on the
// caret's line, where the mark always is, but not an indicator's fill.
void Main::SetupStyles() {
    Editor& editor = views->Current();
    if (stylesSet && !stylesStale && editor.StyleGetBack(SCE_STYLE_HIGHLIGHT) == colours.highlightBack &&
        editor.StyleGetFore(SCE_STYLE_DEFAULT) == colours.defaultFore)
        return;
    // The theme is read when a document gets its styles and when the host
    // says its styles changed, not on every caret move.
    if (!stylesSet || stylesStale) {
        static std::optional<std::pair<Colour, Colour>> theme;
        const std::pair<Colour, Colour> now{editor.StyleGetFore(STYLE_DEFAULT), editor.StyleGetBack(STYLE_DEFAULT)};
        // The font is measured when the theme changed, not for every document.
        if (theme != now || stylesStale) {
            colours = ColoursFor(now.first, now.second);
            theme = now;
            boldMark = BoldKeepsWidth(editor);
        }
    }
    stylesStale = false;
    if (editor.StyleGetBack(SCE_STYLE_DEFAULT) != colours.defaultBack)
        editor.StyleSetBack(SCE_STYLE_DEFAULT, colours.defaultBack);
    if (editor.StyleGetFore(SCE_STYLE_DEFAULT) != colours.defaultFore)
        editor.StyleSetFore(SCE_STYLE_DEFAULT, colours.defaultFore);
    if (editor.StyleGetBack(SCE_STYLE_HIGHLIGHT) != colours.highlightBack)
        editor.StyleSetBack(SCE_STYLE_HIGHLIGHT, colours.highlightBack);
    if (editor.StyleGetFore(SCE_STYLE_HIGHLIGHT) != colours.highlightFore)
        editor.StyleSetFore(SCE_STYLE_HIGHLIGHT, colours.highlightFore);
    if (editor.StyleGetBold(SCE_STYLE_HIGHLIGHT) != boldMark)
        editor.StyleSetBold(SCE_STYLE_HIGHLIGHT, boldMark);
    if (editor.IndicGetStyle(SCE_INDIC_ACTIVE) != INDIC_FULLBOX)
        editor.IndicSetStyle(SCE_INDIC_ACTIVE, INDIC_FULLBOX);
    if (editor.IndicGetFore(SCE_INDIC_ACTIVE) != colours.highlightBack)
        editor.IndicSetFore(SCE_INDIC_ACTIVE, colours.highlightBack);
    if (editor.IndicGetAlpha(SCE_INDIC_ACTIVE) != ALPHA_OPAQUE)
        editor.IndicSetAlpha(SCE_INDIC_ACTIVE, ALPHA_OPAQUE);
    if (editor.IndicGetOutlineAlpha(SCE_INDIC_ACTIVE) != ALPHA_OPAQUE)
        editor.IndicSetOutlineAlpha(SCE_INDIC_ACTIVE, ALPHA_OPAQUE);
    if (!editor.IndicGetUnder(SCE_INDIC_ACTIVE))
        editor.IndicSetUnder(SCE_INDIC_ACTIVE, true);

    const struct {
        int indicator;
        Colour colour;
    } fills[] = {
        {SCE_INDIC_FIRST, COLOR_ORANGE},
        {SCE_INDIC_SECOND, COLOR_LIGHT_BLUE},
        {SCE_INDIC_THIRD, COLOR_RED},
        {SCE_INDIC_FOURTH, COLOR_GREEN},
    };
    for (const auto& [indicator, colour] : fills) {
        if (editor.IndicGetStyle(indicator) != INDIC_ROUNDBOX)
            editor.IndicSetStyle(indicator, INDIC_ROUNDBOX);
        if (editor.IndicGetFore(indicator) != colour)
            editor.IndicSetFore(indicator, colour);
        if (editor.IndicGetAlpha(indicator) != INDICATOR_ALPHA)
            editor.IndicSetAlpha(indicator, INDICATOR_ALPHA);
    }
    if (checksOn) {
        if (editor.IndicGetStyle(SCE_INDIC_CHECK) != INDIC_SQUIGGLEPIXMAP)
            editor.IndicSetStyle(SCE_INDIC_CHECK, INDIC_SQUIGGLEPIXMAP);
        if (editor.IndicGetFore(SCE_INDIC_CHECK) != COLOR_CHECK)
            editor.IndicSetFore(SCE_INDIC_CHECK, COLOR_CHECK);
    }
}

std::int32_t Main::GetIndicator(std::int32_t input) noexcept {
    switch (input % 4) {  // truncating: a negative input has a remainder <= 0
    case 1: return SCE_INDIC_SECOND;
    case 2: return SCE_INDIC_THIRD;
    case 3: return SCE_INDIC_FOURTH;
    default: return SCE_INDIC_FIRST;
    }
}

void Main::RemoveIndicators(Position start, Position length) {
    Editor& editor = views->Current();
    const Span span = DocumentBounds(editor).Clamp(start, length);
    for (const int indicator : {SCE_INDIC_ACTIVE, SCE_INDIC_FIRST, SCE_INDIC_SECOND, SCE_INDIC_THIRD, SCE_INDIC_FOURTH}) {
        editor.SetIndicatorCurrent(indicator);
        editor.IndicatorClearRange(span.start, span.length);
    }
}

bool Main::DoAlternateStyling(LineColumns* columns, const Veld* uncoloured) {
    if (!regel)
        return false;
    Editor& editor = views->Current();
    const Position position = editor.CurrentPos();
    const Line line = editor.LineFromPosition(position);
    const Position lineStart = editor.PositionFromLine(line);
    const Position lineEnd = editor.LineEndPosition(line);

    DocumentBounds bounds(editor);
    std::optional<LineColumns> own;
    if (!columns || columns->LineStart() != lineStart || columns->LineEnd() != lineEnd)
        columns = &own.emplace(editor, bounds, lineStart, lineEnd);
    // Columns, as the fields count them: characters in a UTF-8 line.
    const Position lineLength = columns->Length();
    std::int32_t loopPos = 0;
    std::int32_t counter = 0;
    bool met = false;
    // A field of length 0 would be found again at the same column for ever.
    for (int budget = 100; loopPos < lineLength && budget > 0; --budget) {
        const Veld* veld = regel->FindVeldStartingAt(loopPos);
        if (!veld)
            break;  // past the record's last field: the rest stays unpainted
        // The field starts at loopPos; on a short line it is cut at the line end.
        const int indicator = GetIndicator(counter++);
        met = met || veld == uncoloured;
        if (veld != uncoloured) {
            const Span painted = bounds.Clamp(columns->Field(*veld));
            editor.SetIndicatorCurrent(indicator);
            editor.IndicatorFillRange(painted.start, painted.length);
        }
        loopPos += veld->Lengte;  // the full width, not the cut one
    }
    previousLine = line;
    return met;
}

}  // namespace korvex
