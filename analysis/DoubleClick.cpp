#include "analysis/DocumentBounds.h"
#include "analysis/LineColumns.h"
#include "analysis/Main.h"
#include "analysis/Recognise.h"

namespace korvex {

namespace {
constexpr std::int32_t SCMOD_CTRL = 2;
constexpr int singleByteCodePage = 0;  // the editor's code page for an ANSI document
}  // namespace

// The line the editor reports is not used: the line is taken from the position.
void Main::DoubleClick(std::int64_t position, [[maybe_unused]] std::int64_t line, std::int32_t modifiers) {
    doubleClickSelection.reset();
    if (!pluginEnabled)
        return;
    // Definitions replaced since the last update (the About dialog reads the
    // layout files) leave no record until the next update: the editor's own
    // selection stays.
    ForgetReplacedDefinitions();
    if (!regel)
        return;

    Editor& editor = views->Current();
    DocumentBounds bounds(editor);
    // A double-click beside the text may come with a negative position, and a
    // position past the end is no place in the document either: the editor's
    // own selection stays.
    if (position < 0 || position > bounds.Length())
        return;

    const Line clicked = editor.LineFromPosition(position);
    const Position lineStart = editor.PositionFromLine(clicked);
    const Position lineEnd = editor.LineEndPosition(clicked);

    LineColumns columns(editor, bounds, lineStart, lineEnd);
    const Veld* veld = regel->FindVeldAt(columns.ColumnAfter(position));
    if (!veld)
        return;  // after the record's last field
    const Span field = bounds.Clamp(columns.Field(*veld));

    // Anchor at the right end, caret at the left: the next update marks the
    // field the caret now stands in front of.
    Selection selection{field.End(), field.start};
    if (modifiers == SCMOD_CTRL) {
        const std::string text = GetSubstringFromOpenDocument(field.start, field.End());
        const Trim trim = TrimBlanks(text, bounds.CodePage() == singleByteCodePage);
        selection = {field.start + trim.lead + trim.kept, field.start + trim.lead};
    }
    // Neither end may fall inside a character, whatever the editor answered.
    selection = {bounds.CharacterStart(selection.anchor), bounds.CharacterStart(selection.caret)};
    editor.SetSel(selection.anchor, selection.caret);
    doubleClickSelection = selection;
}

}  // namespace korvex
