#include <algorithm>

#include "analysis/DocumentBounds.h"
#include "analysis/LineColumns.h"
#include "analysis/Main.h"

namespace korvex {

void Main::FieldListClick(const Veld& entry) {
    // Replaced definitions took the entry's field with them: it is not read.
    if (ForgetReplacedDefinitions() || !regel) {
        form->UpdateAlgemeen(std::nullopt, std::nullopt, std::nullopt);
        form->UpdateVeld(std::nullopt, std::nullopt);
        form->UpdateVeldDetails(nullptr);
        return;
    }
    // By the name the entry shows: of two fields with one name, the first.
    const Veld* veld = regel->FindVeldByNaam(entry.ToString());
    if (!veld) {
        form->UpdateVeld(std::nullopt, std::nullopt);
        form->UpdateVeldDetails(nullptr);
        return;
    }
    if (!views)
        return;
    Editor& editor = views->Current();
    const Position caret = editor.CurrentPos();
    const Line line = editor.LineFromPosition(caret);
    const Position lineStart = editor.PositionFromLine(line);
    const Position lineEnd = editor.LineEndPosition(line);
    // On a line shorter than the field's start the caret goes to the line's
    // end: past it, it would land on a later line or beyond the document. A
    // field that starts inside a character starts after it, as a double-click
    // selects it.
    DocumentBounds bounds(editor);
    const Position target = LineColumns(editor, bounds, lineStart, lineEnd).PositionOf(veld->Start);
    editor.GotoPos(bounds.CharacterStart(target));
    editor.GrabFocus();
}

}  // namespace korvex
