/*
 * Turns a user's value into the exact bytes a fixed-width field needs and splices them into a
 * document. FitValue checks and pads one value for a Veld, giving either the written bytes or a
 * refusal in the chosen language. EditFieldInLine locates the field's bytes in one line and builds
 * an Edit. EditField first finds the line, then the field by number or name. Apply writes a sorted
 * set of such edits into the document.
 */
#include "editing/FieldEdit.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "checks/AllowedValues.h"
#include "checks/LineCheck.h"
#include "checks/Names.h"

namespace korvex::editing {

namespace {

std::string Say(Language language, std::string_view dutch, std::string_view english) {
    return std::string(language == Language::Dutch ? dutch : english);
}

bool AllDigits(std::string_view text) noexcept {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view TrimTrailingBlanks(std::string_view text) noexcept {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// A field at Start 0 with length 2 is treated as the record kind, which FitValue refuses to
// change.
bool IsKindField(const Veld& veld) noexcept { return veld.Start == 0 && veld.Lengte == 2; }

}  // namespace

// A declared Type decides alone, "N" meaning numeric; without one, the format comes from
// checks::FormatOf.
bool IsNumeric(const Veld& veld) noexcept {
    if (!veld.Type.empty())
        return veld.Type == "N";
    return checks::FormatOf(veld) == checks::Format::Digits;
}

Fit FitValue(const Veld& veld, std::string_view value, Encoding encoding, Language language) {
    Fit fit;
    const auto refuse = [&](std::string reason) {
        fit.refusal = std::move(reason);
        return fit;
    };
    if (IsKindField(veld))
        return refuse(Say(language, "het recordtype bepaalt de indeling van de regel en wordt niet bewerkt",
                          "the record kind decides the line's layout and is not edited"));
    // Every byte below 0x20 is refused, tabs included, and so is DEL, since the value lands inside
    // one fixed-width line.
    for (const char c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return refuse(Say(language, "de waarde bevat een regeleinde of stuurteken",
                              "the value holds a line end or a control character"));
    // Only values for UTF-8 documents are checked for valid sequences.
    if (encoding == Encoding::Utf8 && !!encoding::FirstInvalidUtf8(value))
        return refuse(Say(language, "de waarde is geen geldige UTF-8", "the value is not valid UTF-8"));

    // Length is counted in characters of the document's encoding, not bytes; padding adds one byte
    // per missing character.
    const std::int64_t characters = encoding::CharacterCount(value, encoding);
    if (characters > veld.Lengte)
        return refuse(Say(language, "te lang: ", "too long: ") + std::to_string(characters) +
                      Say(language, " tekens, het veld heeft er ", " characters, the field holds ") +
                      std::to_string(veld.Lengte));
    const auto padding = static_cast<std::size_t>(veld.Lengte - characters);
    std::string written;
    // Example with Lengte 5: "42" in a numeric field becomes "00042", "AB" in a text field becomes
    // "AB   ", and an empty value becomes "00000" or five blanks.
    if (value.empty()) {
        // Left out: a number as zeros, as Vektis writes it, anything else blank.
        written.assign(static_cast<std::size_t>(veld.Lengte), IsNumeric(veld) ? '0' : ' ');
    } else if (IsNumeric(veld)) {
        // Zero-filling needs plain digits, so "-4" or "4.5" is refused.
        if (!AllDigits(value))
            return refuse(Say(language, "numeriek veld: alleen cijfers", "numeric field: digits only"));
        written.assign(padding, '0');
        written += value;
    } else {
        written.assign(value);
        written.append(padding, ' ');
    }

    // The sheet writes its expression for the whole field, padding included, or for
    // the value alone; one it cannot read allows anything (the sheet's fault, not the user's).
    const auto allowed = veld.Waarden.empty() || value.empty() ? nullptr : checks::AllowedValues::Compile(veld.Waarden);
    // An empty value skips the allowed-values test; its zero or blank fill still goes through
    // FieldFault below.
    if (allowed && !allowed->Accepts(written, encoding) && !allowed->Accepts(TrimTrailingBlanks(value), encoding))
        return refuse(Say(language, "geen van de toegestane waarden: ", "not one of the allowed values: ") +
                      std::string(veld.Waarden));

    if (const auto broken = checks::FieldFault(veld, written, encoding)) {
        checks::Finding finding = checks::FindingAt(*broken, 0, veld.Start, veld.Eind, {});
        finding.veld = veld.Naam;
        finding.patroon = veld.Patroon;
        finding.value = checks::Excerpt(TrimTrailingBlanks(written));
        return refuse(checks::Message(finding, language));
    }
    fit.written = std::move(written);
    return fit;
}

// Edits must be sorted by offset and must not overlap, and each replaces length bytes at offset.
// Example: "abcdef" with {1,2,"XYZ"} and {4,1,"q"} gives "aXYZdqf".
std::string Apply(std::string_view document, const std::vector<Edit>& edits) {
    std::string result;
    result.reserve(document.size());
    std::size_t at = 0;
    for (const Edit& edit : edits) {
        // length is compared with the room left after offset, so offset plus length is never
        // summed and cannot overflow.
        if (edit.offset < at || edit.offset > document.size() || edit.length > document.size() - edit.offset)
            throw std::invalid_argument("Apply: edits out of order or past the document");
        result.append(document.substr(at, edit.offset - at));
        result += edit.bytes;
        at = edit.offset + edit.length;
    }
    result.append(document.substr(at));
    return result;
}

const Veld* FindField(const Regel& regel, std::string_view numberOrName) noexcept {
    if (numberOrName.empty())
        return nullptr;
    // Numbers are tried before names. A two-digit input also matches the last two characters of a
    // four-character number: "05" finds field "0105".
    for (const Veld& veld : regel.Velden)
        if (!veld.Nummer.empty() && (veld.Nummer == numberOrName ||
                                     (numberOrName.size() == 2 && AllDigits(numberOrName) &&
                                      veld.Nummer.size() == 4 && veld.Nummer.substr(2) == numberOrName)))
            return &veld;
    for (const Veld& veld : regel.Velden)
        if (checks::EqualsIgnoringCase(veld.Naam, numberOrName))
            return &veld;
    return nullptr;
}

FieldEdit EditFieldInLine(const Bericht& bericht, std::string_view lineBytes, Encoding encoding, const Veld& veld,
                          std::string_view value, Language language) {
    FieldEdit result;
    // The record kind is the line's first two bytes; a shorter line is looked up with what it has.
    const Regel* regel = bericht.FindRegel(lineBytes.substr(0, std::min<std::size_t>(2, lineBytes.size())));
    if (regel == nullptr) {
        result.refusal = Say(language, "het recordtype van de regel is niet bekend in de definitie",
                             "the line's record kind is not in the definition");
        return result;
    }
    // FieldBytes maps the field's position and length in this encoding to a byte range of the
    // line; none means the line ends too soon.
    const auto bytes = FieldBytes(lineBytes, encoding, veld.Start, veld.Lengte);
    if (!bytes) {
        result.refusal = Say(language, "de regel is te kort voor het veld", "the line is too short for the field");
        return result;
    }
    Fit fit = FitValue(veld, value, encoding, language);
    if (!fit.Fits()) {
        result.refusal = std::move(fit.refusal);
        return result;
    }
    result.change.veld = &veld;
    result.change.before.assign(lineBytes.substr(bytes->start, bytes->end - bytes->start));
    result.change.after = fit.written;
    // The offset is relative to the line here, and EditField shifts it into the document.
    result.edit = {bytes->start, bytes->end - bytes->start, std::move(fit.written)};
    return result;
}

FieldEdit EditField(const Bericht& bericht, std::string_view document, Encoding encoding, std::int64_t line,
                    std::string_view field, std::string_view value, Language language) {
    FieldEdit result;
    const std::optional<LineSpan> found = LineAt(document, line);
    if (!found) {
        // line counts from zero, while the message counts from one.
        result.refusal = Say(language, "het document heeft geen regel ", "the document has no line ") +
                         std::to_string(line + 1);
        return result;
    }
    const LineSpan span = *found;
    const std::string_view lineBytes = document.substr(span.begin, span.length);
    const Regel* regel = bericht.FindRegel(lineBytes.substr(0, std::min<std::size_t>(2, lineBytes.size())));
    if (regel == nullptr) {
        result.refusal = Say(language, "het recordtype van de regel is niet bekend in de definitie",
                             "the line's record kind is not in the definition");
        return result;
    }
    const Veld* veld = FindField(*regel, field);
    if (veld == nullptr) {
        result.refusal = Say(language, "record ", "record ") + std::string(regel->Kenmerk) + " (" +
                         std::string(regel->Naam) + Say(language, ") heeft geen veld ", ") has no field ") +
                         std::string(field);
        return result;
    }
    result = EditFieldInLine(bericht, lineBytes, encoding, *veld, value, language);
    result.change.line = line;
    // Makes the offset document-relative so the edit can go straight into Apply.
    result.edit.offset += span.begin;
    return result;
}

}  // namespace korvex::editing
