// Where the plug-in's marks really are. The editor moves and stretches
// indicator runs with the text, so a remembered range goes stale after a
// paste or a typed multi-byte character; the editor is asked instead.
#pragma once

#include <vector>

#include "analysis/DocumentBounds.h"
#include "analysis/Editor.h"
#include "analysis/Recognise.h"

namespace korvex {

// The stretches of the document where the indicator is set, in order. A
// handful of requests for the few runs the plug-in paints; bounded, so that
// a document somebody else filled with runs cannot hold up an update.
[[nodiscard]] std::vector<Span> IndicatorRuns(Editor& editor, DocumentBounds& bounds, int indicator);

// Clears every run of the indicator, as IndicatorRuns finds them.
void ClearIndicator(Editor& editor, DocumentBounds& bounds, int indicator);

}  // namespace korvex
