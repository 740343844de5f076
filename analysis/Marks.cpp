#include "analysis/Marks.h"

#include <algorithm>

namespace korvex {

IndicatorWalk WalkIndicator(Editor& editor, DocumentBounds& bounds, int indicator, std::size_t maxRuns) {
    IndicatorWalk walk;
    const Position length = bounds.Length();
    Position position = 0;
    for (std::size_t run = 0; position < length; ++run) {
        if (run >= maxRuns) {
            walk.end = position;
            return walk;
        }
        // An indicator set nowhere answers 0: there is nothing to walk.
        const Position end = std::min(editor.IndicatorEnd(indicator, position), length);
        if (end <= position)
            break;
        if (editor.IndicatorValueAt(indicator, position) != 0)
            walk.runs.push_back({position, end - position});
        position = end;
    }
    walk.end = length;
    return walk;
}

std::vector<Span> IndicatorRuns(Editor& editor, DocumentBounds& bounds, int indicator) {
    return WalkIndicator(editor, bounds, indicator).runs;
}

void ClearIndicator(Editor& editor, DocumentBounds& bounds, int indicator) {
    const IndicatorWalk walk = WalkIndicator(editor, bounds, indicator);
    const Position length = bounds.Length();
    if (walk.runs.empty() && walk.end >= length)
        return;
    // One request over all the runs: where the indicator is not set, clearing
    // changes nothing, and the editor redraws only from the first change to
    // the last. A request per run would cost the host a redraw request each.
    const Position start = walk.runs.empty() ? walk.end : walk.runs.front().start;
    const Position end = walk.end < length ? length : walk.runs.back().start + walk.runs.back().length;
    editor.SetIndicatorCurrent(indicator);
    editor.IndicatorClearRange(start, end - start);
}

}  // namespace korvex
