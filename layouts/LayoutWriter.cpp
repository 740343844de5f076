#include "LayoutWriter.h"

#include <algorithm>
#include <string_view>

#include "layouts/LayoutBericht.h"

namespace korvex {

namespace {

// Columns are padded to their widest value, but a value wider than this pushes only
// its own line out of line rather than every other.
constexpr std::size_t widestPadded = 24;
constexpr std::size_t keywordWidth = 11;  // "subversie" and two blanks

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

// Control characters would end or break a line: they become blanks.
std::string Clean(std::string_view text) {
    std::string clean(text);
    for (char& c : clean)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
            c = ' ';
    return clean;
}

std::string Name(std::string_view naam) {
    std::string clean = Clean(naam);
    const bool quote = clean.empty() || IsBlank(clean.front()) || IsBlank(clean.back()) ||
                       (clean.size() >= 2 && clean.front() == '"' && clean.back() == '"');
    return quote ? '"' + clean + '"' : clean;
}

std::string OrDash(std::string_view text) { return text.empty() ? std::string("-") : Clean(text); }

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
    std::size_t start = 5, eind = 4, lengte = 6, type = 4, patroon = 7, verplicht = 9;
};

void Widen(std::size_t& width, std::size_t size) {
    width = std::max(width, std::min(size, widestPadded));
}

// The columns of one field line, or of the heading line above the first record's fields.
struct Columns {
    std::string start, eind, lengte, type, patroon, verplicht, naam;
};

std::string Aligned(const Columns& c, const Widths& w, std::string_view lead) {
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
    line += c.naam;
    return line;
}

void AppendFieldLine(std::string& out, const Columns& c, const Widths& w) {
    std::string line = Aligned(c, w, "   ");
    // The padding must not make a line too long to read back.
    if (line.size() > LayoutMaxLineBytes)
        line = c.start + ' ' + c.eind + ' ' + c.lengte + ' ' + c.type + ' ' + c.patroon + ' ' +
               c.verplicht + ' ' + c.naam;
    out += line;
    out += '\n';
}

void AppendKeyword(std::string& out, std::string_view keyword, std::string_view value) {
    std::string line;
    PadRight(line, keyword, keywordWidth);
    line += value;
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
    const auto* layout = dynamic_cast<const LayoutBericht*>(&bericht);

    std::vector<Columns> columns;
    Widths widths;
    for (const Regel& regel : bericht.Regels)
        for (const Veld& veld : regel.Velden) {
            Columns& c = columns.emplace_back();
            c.start = std::to_string(static_cast<long long>(veld.Start) + 1);
            c.eind = std::to_string(veld.Eind);
            c.lengte = std::to_string(veld.Lengte);
            c.type = OrDash(veld.Type);
            c.patroon = OrDash(veld.Patroon);
            c.verplicht = OrDash(veld.Verplicht);
            c.naam = Name(veld.Naam);
            Widen(widths.start, c.start.size());
            Widen(widths.eind, c.eind.size());
            Widen(widths.lengte, c.lengte.size());
            Widen(widths.type, c.type.size());
            Widen(widths.patroon, c.patroon.size());
            Widen(widths.verplicht, c.verplicht.size());
        }

    std::string out;
    out.reserve(columns.size() * 80 + 256);
    AppendKeyword(out, "standaard", Clean(bericht.Standaard));
    AppendKeyword(out, "versie", Clean(bericht.Versie));
    AppendKeyword(out, "subversie", Clean(bericht.Subversie));
    std::string codes;
    for (std::string_view code : bericht.Codes) {
        if (!codes.empty())
            codes += ' ';
        codes += code.empty() ? std::string("\"\"") : Clean(code);
    }
    AppendKeyword(out, "codes", codes);
    if (layout != nullptr && !layout->Bron.empty())
        AppendKeyword(out, "bron", Clean(layout->Bron));

    std::size_t next = 0;
    for (std::size_t r = 0; r < bericht.Regels.size(); ++r) {
        const Regel& regel = bericht.Regels[r];
        out += "\nrecord ";
        out += Clean(regel.Kenmerk);
        out += ' ';
        out += Name(regel.Naam);
        out += '\n';
        if (layout != nullptr && r < layout->RegelBronnen.size() && !layout->RegelBronnen[r].empty())
            AppendKeyword(out, "bron", Clean(layout->RegelBronnen[r]));
        if (r == 0)
            out += Aligned({"start", "eind", "lengte", "type", "patroon", "verplicht", "naam"},
                           widths, "#  ") + '\n';
        for (std::size_t f = 0; f < regel.Velden.size(); ++f)
            AppendFieldLine(out, columns[next++], widths);
    }
    return out;
}

}  // namespace korvex
