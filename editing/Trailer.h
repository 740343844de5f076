// The trailer brought up to date: its record counters, its total number of
// detail records and its total amount with its debit/credit indicator,
// counted by the rules the check engine compares them with. Only the
// trailer's fields that differ are written; every other byte stays.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Bericht.h"
#include "editing/FieldEdit.h"

namespace korvex::editing {

struct TrailerUpdate {
    std::string refusal;          // why nothing can be written; empty otherwise
    std::vector<Change> changes;  // the fields that change, in line order; none when it is up to date
    std::vector<Edit> edits;      // in ascending order, for Apply
};

// Refused when the document has no trailer or more than one, has records whose
// kind the definition does not know, or amounts that cannot be summed. A
// counter or total left blank stays blank unless it is mandatory.
[[nodiscard]] TrailerUpdate UpdateTrailer(const Bericht& bericht, std::string_view document, Encoding encoding,
                                          Language language);

}  // namespace korvex::editing
