// Correcting the document from the menu: "Veld bewerken" (a dialog for the
// caret's field), "Plakken in veld" (the clipboard into it) and "Sluitrecord
// bijwerken". The rules are the core's (editing/); here the document is read,
// the user asked, and the edit made as one undo step that replaces exactly the
// field's characters. A read-only document, a line whose layout is unknown or
// a value that does not fit is refused with the reason, and nothing changes.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "analysis/Main.h"
#include "checks/DocumentCheck.h"
#include "editing/FieldEdit.h"
#include "editing/Text.h"
#include "editing/Trailer.h"
#include "host/HostInterface.h"
#include "host/PluginBase.h"
#include "host/ScintillaEditor.h"
#include "ui/EditFieldForm.h"
#include "ui/Resources.h"

namespace korvex {

using host::PluginBase;
namespace sci = host::sci;

namespace {

using editing::Encoding;
constexpr auto Dutch = checks::Language::Dutch;
constexpr int Utf8CodePage = 65001;
// The most of a header line read to recognise the document by.
constexpr Position HeaderBytes = 4096;

void Refuse(const std::wstring& reason) {
    ::MessageBoxW(PluginBase::nppData._nppHandle, reason.c_str(), L"Korvex", MB_OK | MB_ICONWARNING);
}

using ui::Wide;

// The text in the document's encoding; none when it has a character the
// encoding cannot hold (a '?' written in its place would be a silent change).
std::optional<std::string> DocumentBytes(const std::wstring& text, UINT codePage) {
    if (text.empty())
        return std::string();
    const int size = static_cast<int>(std::min<std::size_t>(text.size(), 0x7fffffff));
    BOOL defaulted = FALSE;
    BOOL* const usedDefault = codePage == CP_UTF8 ? nullptr : &defaulted;
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    const int bytes = ::WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, usedDefault);
    if (bytes <= 0 || defaulted)
        return std::nullopt;
    std::string result(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(codePage, flags, text.data(), size, result.data(), bytes, nullptr, usedDefault);
    if (defaulted)
        return std::nullopt;
    return result;
}

// The document in the current view as the commands see it.
struct Document {
    HWND view = nullptr;
    host::ScintillaEditor editor;
    const Bericht* bericht = nullptr;
    Encoding encoding = Encoding::Windows1252;
    UINT codePage = CP_ACP;
};

// The current view's document, recognised; none, with the reason told, for a
// read-only document or one Korvex does not know.
std::optional<Document> OpenDocument() {
    Document document;
    document.view = PluginBase::GetCurrentScintilla();
    if (!document.view) {
        Refuse(L"Er is geen document om te bewerken.");
        return std::nullopt;
    }
    document.editor.Target(document.view);
    if (::SendMessageW(document.view, sci::GETREADONLY, 0, 0) != 0) {
        Refuse(L"Het document is alleen-lezen: Korvex verandert er niets in.");
        return std::nullopt;
    }
    Main::RefreshLayouts();
    const Position headerEnd = std::min(document.editor.LineEndPosition(0), HeaderBytes);
    const std::string header = headerEnd > 0 ? document.editor.TextRange(0, headerEnd) : std::string();
    document.bericht = checks::RecogniseBericht(header);
    if (!document.bericht) {
        Refuse(L"Korvex herkent dit document niet: de kopregel hoort bij geen bekende berichtdefinitie.");
        return std::nullopt;
    }
    const bool utf8 = document.editor.CodePage() == Utf8CodePage;
    document.encoding = utf8 ? Encoding::Utf8 : Encoding::Windows1252;
    document.codePage = utf8 ? CP_UTF8 : CP_ACP;
    return document;
}

// One line of the document: where it starts and its bytes, without its line end.
struct LineText {
    Line line = 0;
    Position start = 0;
    std::string bytes;
};

std::optional<LineText> ReadLine(host::ScintillaEditor& editor, Line line) {
    if (line < 0 || line >= editor.LineCount())
        return std::nullopt;
    LineText text;
    text.line = line;
    text.start = editor.PositionFromLine(line);
    const Position end = editor.LineEndPosition(line);
    if (text.start < 0 || end < text.start)
        return std::nullopt;
    text.bytes = end > text.start ? editor.TextRange(text.start, end) : std::string();
    // A zero byte ends what TextRange gives: the line is then not what it seems.
    if (static_cast<Position>(text.bytes.size()) != end - text.start)
        return std::nullopt;
    return text;
}

// The field under the caret: the caret's line, its record and the field the
// panel shows for the caret. Of a selection over several lines, only the caret counts.
struct CaretField {
    LineText line;
    const Regel* regel = nullptr;
    const Veld* veld = nullptr;
};

std::optional<CaretField> FindCaretField(Document& document) {
    host::ScintillaEditor& editor = document.editor;
    const Position caret = editor.CurrentPos();
    std::optional<LineText> line = ReadLine(editor, editor.LineFromPosition(caret));
    if (!line) {
        Refuse(L"De regel van de cursor kan niet worden gelezen.");
        return std::nullopt;
    }
    CaretField at;
    const std::string_view kind = std::string_view(line->bytes).substr(0, std::min<std::size_t>(2, line->bytes.size()));
    at.regel = document.bericht->FindRegel(kind);
    if (!at.regel) {
        Refuse(L"De indeling van deze regel is onbekend: recordtype '" + Wide(kind, document.codePage) +
               L"' komt niet voor in " + ui::Utf16(document.bericht->Klasse()) + L".");
        return std::nullopt;
    }
    const auto before = static_cast<std::size_t>(std::clamp<Position>(caret - line->start, 0,
                                                                      static_cast<Position>(line->bytes.size())));
    const std::int64_t column = encoding::CharacterCount(std::string_view(line->bytes).substr(0, before), document.encoding);
    at.veld = at.regel->FindVeldAt(static_cast<std::int32_t>(std::min<std::int64_t>(column + 1, INT32_MAX)));
    if (!at.veld) {
        Refuse(L"Onder de cursor ligt geen veld van " + ui::Utf16(at.regel->Naam) + L".");
        return std::nullopt;
    }
    at.line = std::move(*line);
    return at;
}

// Writes the value into the field as one undo step. The line is read again
// first: another plug-in may have changed the document while the dialog was
// open, and offsets read before would then land elsewhere.
bool WriteField(Document& document, const CaretField& at, std::string_view value) {
    const std::optional<LineText> now = ReadLine(document.editor, at.line.line);
    if (!now || now->start != at.line.start || now->bytes != at.line.bytes) {
        Refuse(L"De regel is veranderd terwijl het venster open was: er is niets geschreven.");
        return false;
    }
    const editing::FieldEdit edit =
        editing::EditFieldInLine(*document.bericht, now->bytes, document.encoding, *at.veld, value, Dutch);
    if (!edit.refusal.empty()) {
        Refuse(L"Past niet in " + ui::Utf16(at.veld->Naam) + L": " + ui::Utf16(edit.refusal) + L".");
        return false;
    }
    const Position start = now->start + static_cast<Position>(edit.edit.offset);
    const Position end = start + static_cast<Position>(edit.edit.length);
    ::SendMessageW(document.view, sci::BEGINUNDOACTION, 0, 0);
    ::SendMessageW(document.view, sci::SETTARGETRANGE, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    ::SendMessageW(document.view, sci::REPLACETARGET, edit.edit.bytes.size(),
                   reinterpret_cast<LPARAM>(edit.edit.bytes.data()));
    ::SendMessageW(document.view, sci::ENDUNDOACTION, 0, 0);
    return true;
}

std::wstring Trimmed(std::wstring text) {
    const auto first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}

std::optional<std::wstring> ClipboardText() {
    if (!::OpenClipboard(PluginBase::nppData._nppHandle))
        return std::nullopt;
    std::optional<std::wstring> text;
    if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(::GlobalLock(data))) {
            // Up to its terminator, and never past the memory the clipboard holds.
            const std::wstring_view held(units, ::GlobalSize(data) / sizeof(wchar_t));
            text.emplace(held.substr(0, held.find(L'\0')));
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

}  // namespace

void Main::menuEditFieldClick() {
    std::optional<Document> document = OpenDocument();
    if (!document)
        return;
    const std::optional<CaretField> at = FindCaretField(*document);
    if (!at)
        return;
    const Veld& veld = *at->veld;
    const auto bytes = editing::FieldBytes(at->line.bytes, document->encoding, veld.Start, veld.Lengte);
    ui::FieldShown shown;
    shown.naam = ui::Utf16(veld.Naam);
    shown.nummer = ui::Utf16(veld.Nummer);
    shown.type = editing::IsNumeric(veld) ? L"numeriek: rechts uitgelijnd, met nullen ervoor"
                                          : L"alfanumeriek: links uitgelijnd, met spaties erna";
    shown.patroon = ui::Utf16(veld.Patroon);
    if (!veld.Waarden.empty())
        shown.patroon += (shown.patroon.empty() ? L"" : L"; ") + (L"waarden " + ui::Utf16(veld.Waarden));
    shown.waarde = bytes ? Wide(std::string_view(at->line.bytes).substr(bytes->start, bytes->end - bytes->start),
                                document->codePage)
                         : L"";
    const Encoding encoding = document->encoding;
    const UINT codePage = document->codePage;
    const auto fit = [&](const std::wstring& value) {
        ui::FitShown verdict;
        if (!bytes) {
            verdict.reason = L"de regel is te kort voor het veld";
            return verdict;
        }
        const std::optional<std::string> inDocument = DocumentBytes(value, codePage);
        if (!inDocument) {
            verdict.reason = L"de waarde heeft een teken dat de codering van het document niet kent";
            return verdict;
        }
        const editing::Fit result = editing::FitValue(veld, *inDocument, encoding, Dutch);
        verdict.fits = result.Fits();
        verdict.written = Wide(result.written, codePage);
        verdict.reason = ui::Utf16(result.refusal);
        return verdict;
    };
    ui::EditFieldForm form(std::move(shown), fit);
    const std::optional<std::wstring> value = form.ShowModal(PluginBase::nppData._nppHandle);
    if (!value)
        return;
    if (const std::optional<std::string> inDocument = DocumentBytes(*value, codePage))
        WriteField(*document, *at, *inDocument);
}

void Main::menuPasteFieldClick() {
    std::optional<Document> document = OpenDocument();
    if (!document)
        return;
    const std::optional<CaretField> at = FindCaretField(*document);
    if (!at)
        return;
    const std::optional<std::wstring> clipboard = ClipboardText();
    if (!clipboard) {
        Refuse(L"Het klembord bevat geen tekst.");
        return;
    }
    const std::optional<std::string> value = DocumentBytes(Trimmed(*clipboard), document->codePage);
    if (!value) {
        Refuse(L"Past niet in " + ui::Utf16(at->veld->Naam) +
               L": de tekst heeft een teken dat de codering van het document niet kent.");
        return;
    }
    WriteField(*document, *at, *value);
}

void Main::menuUpdateTrailerClick() {
    std::optional<Document> document = OpenDocument();
    if (!document)
        return;
    const std::string_view text = document->editor.CharacterPointer();
    const editing::TrailerUpdate update = editing::UpdateTrailer(*document->bericht, text, document->encoding, Dutch);
    if (!update.refusal.empty()) {
        Refuse(L"Het sluitrecord kan niet worden bijgewerkt: " + ui::Utf16(update.refusal) + L".");
        return;
    }
    // From the last edit back, so that each offset still holds when it is used.
    if (!update.edits.empty()) {
        ::SendMessageW(document->view, sci::BEGINUNDOACTION, 0, 0);
        for (auto edit = update.edits.rbegin(); edit != update.edits.rend(); ++edit) {
            const auto start = static_cast<Position>(edit->offset);
            ::SendMessageW(document->view, sci::SETTARGETRANGE, static_cast<WPARAM>(start),
                           static_cast<LPARAM>(start + static_cast<Position>(edit->length)));
            ::SendMessageW(document->view, sci::REPLACETARGET, edit->bytes.size(),
                           reinterpret_cast<LPARAM>(edit->bytes.data()));
        }
        ::SendMessageW(document->view, sci::ENDUNDOACTION, 0, 0);
    }

    std::vector<Panel::FindingEntry> entries;
    std::wstring listed;
    for (const editing::Change& change : update.changes) {
        Panel::FindingEntry entry;
        entry.line = change.line;
        entry.column = change.veld->Start;
        entry.text = "Regel " + std::to_string(change.line + 1) + ", " + std::string(change.veld->Naam) + ": " +
                     change.before + " -> " + change.after;
        listed += L"\n" + Wide(entry.text, document->codePage);
        entries.push_back(std::move(entry));
    }
    const std::string summary = update.changes.empty()
                                    ? std::string("Sluitrecord: al bijgewerkt")
                                    : "Sluitrecord bijgewerkt: " + std::to_string(update.changes.size()) +
                                          (update.changes.size() == 1 ? " veld" : " velden");
    // The panel says what changed; while checks run, their findings own its
    // list, and a message says it instead.
    if (pluginEnabled && form && !checksOn) {
        form->ShowFindings(summary, entries);
        return;
    }
    ::MessageBoxW(PluginBase::nppData._nppHandle, (ui::Utf16(summary) + L"." + listed).c_str(), L"Korvex",
                  MB_OK | MB_ICONINFORMATION);
}

}  // namespace korvex
