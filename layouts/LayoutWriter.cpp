/*
 * Turns a definition into layout-file text in two passes. First, every field of every record is
 * rendered into a Columns entry, while Widths grows to the widest value (capped at widestPadded)
 * and Used notes which optional columns any field fills. Then the head keywords, each record line
 * and its field lines are written, taking the Columns in the same record and field order through
 * the `next` counter. Aligned pads the columns, AppendFieldLine and AppendKeyword drop the padding
 * when it would pass LayoutMaxLineBytes, and AppendText breaks multi-line texts into keyword
 * lines.
 */
#include "LayoutWriter.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "layouts/LayoutBericht.h"

namespace korvex {

namespace {

// Columns are padded to their widest value, but a value wider than this pushes only
// its own line out of line rather than every other.
constexpr std::size_t widestPadded = 24;
constexpr std::size_t keywordWidth = 11;  // "subversie" and two blanks

// Only space and tab count as blanks here, both for deciding whether a name needs quotes and for
// trimming text lines.
bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

// Control characters would end or break a line: they become blanks.
std::string Clean(std::string_view text) {
    // Works on a copy and keeps tabs; bytes of 0x80 and above are left alone, so UTF-8 multi-byte
    // characters pass through unchanged.
    std::string clean(text);
    for (char& c : clean)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
            c = ' ';
    return clean;
}

std::string Name(std::string_view naam) {
    std::string clean = Clean(naam);
    // A name is quoted when it is empty, has a blank at either end, or already starts and ends
    // with a double quote; so `ab` stays bare, an empty name becomes `""`, and a name `"x"` gets a
    // further pair around it.
    const bool quote = clean.empty() || IsBlank(clean.front()) || IsBlank(clean.back()) ||
                       (clean.size() >= 2 && clean.front() == '"' && clean.back() == '"');
    return quote ? '"' + clean + '"' : clean;
}

// An empty optional value is written as "-", so every field line keeps the same number of columns.
std::string OrDash(std::string_view text) { return text.empty() ? std::string("-") : Clean(text); }

// Never truncates: a text wider than `width` is written whole and shifts the rest of that line
// only.
void PadRight(std::string& out, std::string_view text, std::size_t width) {
    out += text;
    if (text.size() < width)
        out.append(width - text.size(), ' ');
}

void PadLeft(std::string& out, std::string_view text, std::size_t width) {
    if (text.size() < width)
        out.append(width - text.size(), ' ');
    out += text;
}

struct Widths {
    // Each starting width is the length of its heading word ("start" 5, "eind" 4, "lengte" 6,
    // ...), so the heading line always fits its columns.
    std::size_t start = 5, eind = 4, lengte = 6, type = 4, patroon = 7, verplicht = 9;
    std::size_t nummer = 6, sleutel = 7, codelijst = 9;
};

// The optional columns a definition uses: a column none of its fields fills is left out.
struct Used {
    bool nummer = false, sleutel = false, codelijst = false;
    [[nodiscard]] bool Any() const noexcept { return nummer || sleutel || codelijst; }
};

void Widen(std::size_t& width, std::size_t size) {
    // For example, a patroon width of 7 and a 30-character value give min(30, 24) = 24, so only
    // that value's own line is pushed 6 characters out.
    width = std::max(width, std::min(size, widestPadded));
}

// The columns of one field line, or of the heading line above the first record's fields.
struct Columns {
    std::string start, eind, lengte, type, patroon, verplicht, nummer, sleutel, codelijst, naam;
};

// The three numeric columns are right-aligned and the texts left-aligned, each followed by two
// blanks; optional columns appear only when Used says so, and naam comes last, unpadded. The lead
// is three characters for both field lines and the heading, so they line up.
std::string Aligned(const Columns& c, const Widths& w, const Used& u, std::string_view lead) {
    std::string line(lead);
    PadLeft(line, c.start, w.start);
    line += "  ";
    PadLeft(line, c.eind, w.eind);
    line += "  ";
    PadLeft(line, c.lengte, w.lengte);
    line += "  ";
    PadRight(line, c.type, w.type);
    line += "  ";
    PadRight(line, c.patroon, w.patroon);
    line += "  ";
    PadRight(line, c.verplicht, w.verplicht);
    line += "  ";
    if (u.nummer) {
        PadRight(line, c.nummer, w.nummer);
        line += "  ";
    }
    if (u.sleutel) {
        PadRight(line, c.sleutel, w.sleutel);
        line += "  ";
    }
    if (u.codelijst) {
        PadRight(line, c.codelijst, w.codelijst);
        line += "  ";
    }
    line += c.naam;
    return line;
}

void AppendFieldLine(std::string& out, const Columns& c, const Widths& w, const Used& u) {
    std::string line = Aligned(c, w, u, "   ");
    // The padding must not make a line too long to read back.
    if (line.size() > LayoutMaxLineBytes) {
        // Fallback without padding: one blank between columns, in the same column order and with
        // the same optional columns as Aligned, so the line reads back as the same field.
        line = c.start + ' ' + c.eind + ' ' + c.lengte + ' ' + c.type + ' ' + c.patroon + ' ' +
               c.verplicht + ' ';
        for (const auto& [used, column] : {std::pair{u.nummer, &c.nummer}, {u.sleutel, &c.sleutel},
                                           {u.codelijst, &c.codelijst}})
            if (used)
                line += *column + ' ';
        line += c.naam;
    }
    out += line;
    out += '\n';
}

// A field's text, one line of the file per line of the text, each begun with its
// keyword. Blanks at the ends of a line are not kept; a line too long for the file is
// broken at a blank (or, without one, between characters) into lines of its own.
void AppendText(std::string& out, std::string_view keyword, std::string_view text) {
    // An empty text writes no line at all, whereas an empty line inside a non-empty text is
    // written as the bare keyword.
    if (text.empty())
        return;
    constexpr std::string_view indent = "          ";
    constexpr std::size_t keywordPad = 15;  // "codelijstnaam" and two blanks
    // Room for the text itself after the ten-blank indent and the keyword padded to fifteen.
    const std::size_t room = LayoutMaxLineBytes - indent.size() - keywordPad;
    const auto append = [&](std::string_view line) {
        std::string full(indent);
        // The keyword alone, unpadded, so an empty line does not end in blanks.
        if (line.empty()) {
            full += keyword;
        } else {
            PadRight(full, keyword, keywordPad);
            full += line;
        }
        out += full;
        out += '\n';
    };
    std::size_t from = 0;
    // `<=` makes a text that ends in a newline give a final empty line: "a\n" writes a line with
    // "a" and then a bare keyword; the loop ends because `from` becomes size + 1.
    while (from <= text.size()) {
        std::size_t to = text.find('\n', from);
        if (to == std::string_view::npos)
            to = text.size();
        std::string line = Clean(text.substr(from, to - from));
        std::string_view rest = line;
        const auto trim = [](std::string_view& t) {
            while (!t.empty() && IsBlank(t.front()))
                t.remove_prefix(1);
            while (!t.empty() && IsBlank(t.back()))
                t.remove_suffix(1);
        };
        trim(rest);
        while (rest.size() > room) {
            // Breaks at the last blank within the room. With no blank there, or only at the start,
            // it cuts at `room` and steps back over UTF-8 continuation bytes (10xxxxxx): if
            // rest[room] is the second byte of "ü", the cut moves back one so "ü" starts the next
            // line whole.
            std::size_t cut = rest.substr(0, room).find_last_of(" \t");
            if (cut == std::string_view::npos || cut == 0) {
                cut = room;
                while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80)
                    --cut;
            }
            std::string_view piece = rest.substr(0, cut);
            trim(piece);
            append(piece);
            // The blank the piece was cut at is trimmed off the rest, so the next line does not
            // start with it.
            rest.remove_prefix(cut);
            trim(rest);
        }
        append(rest);
        from = to + 1;
    }
}

void AppendKeyword(std::string& out, std::string_view keyword, std::string_view value) {
    std::string line;
    PadRight(line, keyword, keywordWidth);
    line += value;
    // Keyword and value are separated by one blank when the padding would make the line too long.
    if (line.size() > LayoutMaxLineBytes) {
        line = keyword;
        line += ' ';
        line += value;
    }
    out += line;
    out += '\n';
}

}  // namespace

std::string WriteLayout(const Bericht& bericht) {
    // Null for a plain Bericht; then no `bron` lines are written.
    const auto* layout = dynamic_cast<const LayoutBericht*>(&bericht);

    std::vector<Columns> columns;
    Widths widths;
    Used used;
    for (const Regel& regel : bericht.Regels)
        for (const Veld& veld : regel.Velden) {
            used.nummer = used.nummer || !veld.Nummer.empty();
            used.sleutel = used.sleutel || !veld.Sleutel.empty();
            used.codelijst = used.codelijst || !veld.Codelijst.empty();
            Columns& c = columns.emplace_back();
            // Starts are written one higher than stored, so a stored start of 0 appears as 1; the
            // cast to long long keeps the + 1 from wrapping.
            c.start = std::to_string(static_cast<long long>(veld.Start) + 1);
            c.eind = std::to_string(veld.Eind);
            c.lengte = std::to_string(veld.Lengte);
            c.type = OrDash(veld.Type);
            c.patroon = OrDash(veld.Patroon);
            c.verplicht = OrDash(veld.Verplicht);
            c.nummer = OrDash(veld.Nummer);
            c.sleutel = OrDash(veld.Sleutel);
            c.codelijst = OrDash(veld.Codelijst);
            c.naam = Name(veld.Naam);
            Widen(widths.start, c.start.size());
            Widen(widths.eind, c.eind.size());
            Widen(widths.lengte, c.lengte.size());
            Widen(widths.type, c.type.size());
            Widen(widths.patroon, c.patroon.size());
            Widen(widths.verplicht, c.verplicht.size());
            Widen(widths.nummer, c.nummer.size());
            Widen(widths.sleutel, c.sleutel.size());
            Widen(widths.codelijst, c.codelijst.size());
        }

    std::string out;
    out.reserve(columns.size() * 80 + 256);
    AppendKeyword(out, "standaard", Clean(bericht.Standaard));
    AppendKeyword(out, "versie", Clean(bericht.Versie));
    AppendKeyword(out, "subversie", Clean(bericht.Subversie));
    std::string codes;
    // Codes are separated by single blanks; an empty code is written as `""` so it still takes a
    // place in the list.
    for (std::string_view code : bericht.Codes) {
        if (!codes.empty())
            codes += ' ';
        codes += code.empty() ? std::string("\"\"") : Clean(code);
    }
    AppendKeyword(out, "codes", codes);
    if (layout != nullptr && !layout->Bron.empty())
        AppendKeyword(out, "bron", Clean(layout->Bron));
    // A kolommen line is written only when some optional column is used; it always names the six
    // fixed columns and naam, in the order Aligned writes them.
    if (used.Any()) {
        std::string names = "start eind lengte type patroon verplicht";
        names += used.nummer ? " nummer" : "";
        names += used.sleutel ? " sleutel" : "";
        names += used.codelijst ? " codelijst" : "";
        AppendKeyword(out, "kolommen", names + " naam");
    }

    // Indexes `columns`, which was filled in the same record and field order as this loop.
    std::size_t next = 0;
    for (std::size_t r = 0; r < bericht.Regels.size(); ++r) {
        const Regel& regel = bericht.Regels[r];
        out += "\nrecord ";
        out += Clean(regel.Kenmerk);
        out += ' ';
        out += Name(regel.Naam);
        out += '\n';
        // RegelBronnen may hold fewer entries than there are records, so the index is checked
        // first.
        if (layout != nullptr && r < layout->RegelBronnen.size() && !layout->RegelBronnen[r].empty())
            AppendKeyword(out, "bron", Clean(layout->RegelBronnen[r]));
        if (regel.Structuur) {
            AppendKeyword(out, "ouder", regel.Ouder.empty() ? std::string("-") : Clean(regel.Ouder));
            // Writes the minimum and the maximum count, with "*" when the maximum is Onbegrensd.
            AppendKeyword(out, "voorkomen",
                          std::to_string(regel.MinAantal) + ' ' +
                              (regel.MaxAantal == Onbegrensd ? std::string("*")
                                                             : std::to_string(regel.MaxAantal)));
        }
        // A single heading before the first record's fields is enough, because the widths were
        // taken over the whole file.
        if (r == 0)
            out += Aligned({"start", "eind", "lengte", "type", "patroon", "verplicht", "nummer",
                            "sleutel", "codelijst", "naam"},
                           widths, used, "#  ") + '\n';
        for (const Veld& veld : regel.Velden) {
            AppendFieldLine(out, columns[next++], widths, used);
            // Each field line is followed by its texts, always in this order.
            AppendText(out, "waarden", veld.Waarden);
            AppendText(out, "codelijstnaam", veld.CodelijstNaam);
            AppendText(out, "conditie", veld.Conditie);
            AppendText(out, "toelichting", veld.Toelichting);
        }
    }
    return out;
}

}  // namespace korvex
