// Where the plug-in's marks really are. The editor moves and stretches
// indicator runs with the text, so a remembered range goes stale after a
// paste or a typed multi-byte character; the editor is asked instead.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/DocumentBounds.h"
#include "analysis/Editor.h"
#include "analysis/Recognise.h"

namespace korvex {

// The set and unset runs a walk reads at most, unless told otherwise: so that
// a document somebody else filled with runs cannot hold up an update.
inline constexpr std::size_t maxIndicatorRuns = 512;

// What a walk over an indicator's runs found: the stretches where it is set,
// in order, before `end`. A walk cut short by its bound ends before the
// document does; past `end` nothing is known.
struct IndicatorWalk {
    std::vector<Span> runs;
    Position end = 0;
};

[[nodiscard]] IndicatorWalk WalkIndicator(Editor& editor, DocumentBounds& bounds, int indicator,
                                          std::size_t maxRuns = maxIndicatorRuns);

// The stretches of the document where the indicator is set, in order: a
// handful of requests for the few runs the plug-in paints, bounded.
[[nodiscard]] std::vector<Span> IndicatorRuns(Editor& editor, DocumentBounds& bounds, int indicator);

// Clears the runs of the indicator a walk finds one by one, and whatever lies
// past a walk cut short in one request: none is left behind, however many.
void ClearIndicator(Editor& editor, DocumentBounds& bounds, int indicator);

}  // namespace korvex
