#include "analysis/Marks.h"

#include <algorithm>

namespace korvex {

namespace {
constexpr int maxRuns = 512;  // set and unset runs together
}  // namespace

std::vector<Span> IndicatorRuns(Editor& editor, DocumentBounds& bounds, int indicator) {
    std::vector<Span> runs;
    const Position length = bounds.Length();
    Position position = 0;
    for (int run = 0; position < length && run < maxRuns; ++run) {
        // An indicator set nowhere answers 0: there is nothing to walk.
        const Position end = std::min(editor.IndicatorEnd(indicator, position), length);
        if (end <= position)
            break;
        if (editor.IndicatorValueAt(indicator, position) != 0)
            runs.push_back({position, end - position});
        position = end;
    }
    return runs;
}

void ClearIndicator(Editor& editor, DocumentBounds& bounds, int indicator) {
    const std::vector<Span> runs = IndicatorRuns(editor, bounds, indicator);
    if (runs.empty())
        return;
    editor.SetIndicatorCurrent(indicator);
    for (const Span& run : runs)
        editor.IndicatorClearRange(run.start, run.length);
}

}  // namespace korvex
