// A correct GZ321 1.0 document, written from the built-in definition: every
// mandatory field filled as its pattern wants, the optional ones blank but for
// the amounts, the trailer's counters and total computed from the lines. Tests
// break it one field at a time.
#pragma once

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/Berichtdefinities.h"
#include "encoding/Encoding.h"

namespace korvex::checks::fixtures {

class Gz321Document {
public:
    Gz321Document() : bericht(*Berichtdefinities::FindBericht("195", "01", "00")) {
        // Two insured, three performances with tariff, activity and time records,
        // a comment after a tariff record and one after an insured.
        struct Row {
            std::string_view kind;
            long amount = 0;  // of a tariff record; negative for credit
        };
        const Row rows[] = {{"01"}, {"02"}, {"04"}, {"06", 10000}, {"06", -2500}, {"98"}, {"16"}, {"17"},
                            {"04"}, {"06", 700},  {"02"}, {"98"}, {"04"}, {"06", 300}, {"17"}};
        long id = 0;
        for (const Row& row : rows) {
            lines.push_back(Blank(row.kind));
            const std::size_t at = lines.size() - 1;
            if (row.kind != "01" && row.kind != "98")
                ++id;
            if (row.kind != "01")
                Set(at, "Identificatie Detailrecord", Digits(id, 12));
            if (row.kind == "06") {
                Set(at, "Declaratiebedrag (incl. Btw)", Digits(row.amount < 0 ? -row.amount : row.amount, 8));
                Set(at, "Indicatie Debet/credit (03)", row.amount < 0 ? "C" : "D");
            }
        }
        Set(0, "Subversienummer Berichtstandaard", "00");
        lines.push_back(Blank("99"));
        const auto count = [&](std::string_view kind) {
            return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(kind); });
        };
        const std::size_t trailer = lines.size() - 1;
        Set(trailer, "Aantal Verzekerdenrecords", Digits(count("02"), 6));
        Set(trailer, "Aantal Prestatierecords", Digits(count("04"), 6));
        Set(trailer, "Aantal Tariefrecords", Digits(count("06"), 6));
        // "Aantal Zorgactiviteitrecords" is optional and left blank.
        Set(trailer, "Aantal Tijdsbestedingrecords", Digits(count("17"), 6));
        Set(trailer, "Aantal Commentaarrecords", Digits(count("98"), 6));
        Set(trailer, "Totaal Aantal Detailrecords", Digits(static_cast<long>(lines.size()) - 2, 7));
        Set(trailer, "Totaal Declaratiebedrag", Digits(10000 - 2500 + 700 + 300, 11));
        Set(trailer, "Indicatie Debet/credit", "D");
    }

    // The document with letters beyond ASCII in several fields of its first
    // insured record ("Müller", "Émile-Grön", "€" in the house number's
    // addition), each value as wide in characters as its field, written in the
    // given encoding: correct in either.
    [[nodiscard]] std::string WithDiacritics(encoding::Encoding encoding, std::string_view lineEnd = "\n") const {
        Gz321Document copy = *this;
        const std::size_t insured = copy.LineOf("02");
        copy.Set(insured, "Naam Verzekerde (01)", "M\x01ller");
        copy.Set(insured, "Naam Verzekerde (02)", "\x03mile-Gr\x02n");
        copy.Set(insured, "Postcode (huisadres) Verzekerde", "1234AB");
        copy.Set(insured, "Huisnummer (huisadres) Verzekerde", "00012");
        copy.Set(insured, "Huisnummertoevoeging (huisadres) Verzekerde", "\x04");
        const bool utf8 = encoding == encoding::Encoding::Utf8;
        const std::string_view letters[] = {utf8 ? "\xC3\xBC" : "\xFC", utf8 ? "\xC3\xB6" : "\xF6",
                                            utf8 ? "\xC3\x89" : "\xC9", utf8 ? "\xE2\x82\xAC" : "\x80"};
        std::string text;
        for (const char c : copy.Join(lineEnd)) {
            if (c >= 1 && c <= 4)
                text += letters[c - 1];
            else
                text += c;
        }
        return text;
    }

    // The n-th (0-based) line of a record kind.
    [[nodiscard]] std::size_t LineOf(std::string_view kind, int nth = 0) const {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].starts_with(kind) && nth-- == 0)
                return i;
        throw std::out_of_range("no such line");
    }

    // Writes value into a field, blank-padded on the right.
    void Set(std::size_t line, std::string_view veldNaam, std::string_view value) {
        const Regel* regel = bericht.FindRegel(std::string_view(lines.at(line)).substr(0, 2));
        const Veld* veld = regel ? regel->FindVeldByNaam(veldNaam) : nullptr;
        if (veld == nullptr)
            throw std::invalid_argument("no field " + std::string(veldNaam));
        std::string padded(value.substr(0, static_cast<std::size_t>(veld->Lengte)));
        padded.resize(static_cast<std::size_t>(veld->Lengte), ' ');
        lines[line].replace(static_cast<std::size_t>(veld->Start), padded.size(), padded);
    }

    [[nodiscard]] const Veld& Field(std::string_view kind, std::string_view veldNaam) const {
        const Veld* veld = bericht.FindRegel(kind)->FindVeldByNaam(veldNaam);
        if (veld == nullptr)
            throw std::invalid_argument("no field " + std::string(veldNaam));
        return *veld;
    }

    [[nodiscard]] std::string Join(std::string_view lineEnd = "\n") const {
        std::string text;
        for (const std::string& line : lines)
            (text += line) += lineEnd;
        return text;
    }

    // The document with its detail lines (all but header and trailer) written
    // `times` over, the trailer's counters and total multiplied to match: a
    // correct document of any size.
    [[nodiscard]] std::string Repeated(long times) const {
        Gz321Document copy = *this;
        const std::size_t trailer = copy.lines.size() - 1;
        for (const std::string_view veld :
             {"Aantal Verzekerdenrecords", "Aantal Prestatierecords", "Aantal Tariefrecords",
              "Aantal Tijdsbestedingrecords", "Aantal Commentaarrecords", "Totaal Aantal Detailrecords",
              "Totaal Declaratiebedrag"}) {
            const Veld& field = Field("99", veld);
            const std::string text = copy.lines[trailer].substr(static_cast<std::size_t>(field.Start),
                                                                static_cast<std::size_t>(field.Lengte));
            copy.Set(trailer, veld, Digits(std::stol(text) * times, text.size()));
        }
        std::string text;
        text.reserve(static_cast<std::size_t>(times) * DetailBytes() + lines.front().size() + lines.back().size() + 2);
        (text += copy.lines.front()) += '\n';
        for (long n = 0; n < times; ++n)
            for (std::size_t i = 1; i < trailer; ++i)
                (text += lines[i]) += '\n';
        (text += copy.lines.back()) += '\n';
        return text;
    }

    // The bytes of one copy of the detail lines in Repeated().
    [[nodiscard]] std::size_t DetailBytes() const {
        std::size_t bytes = 0;
        for (std::size_t i = 1; i + 1 < lines.size(); ++i)
            bytes += lines[i].size() + 1;
        return bytes;
    }

    static std::string Digits(long value, std::size_t width) {
        std::string text = std::to_string(value);
        return std::string(width - std::min(width, text.size()), '0') + text;
    }

    const Bericht& bericht;
    std::vector<std::string> lines;

private:
    // A record of its full length: mandatory fields filled with values their
    // patterns accept, all else blank.
    std::string Blank(std::string_view kind) const {
        const Regel& regel = *bericht.FindRegel(kind);
        std::string line(static_cast<std::size_t>(regel.Velden.back().Eind), ' ');
        for (const Veld& veld : regel.Velden) {
            if (veld.Verplicht != "M")
                continue;
            line.replace(static_cast<std::size_t>(veld.Start), static_cast<std::size_t>(veld.Lengte),
                         ValueFor(kind, veld));
        }
        return line;
    }

    static std::string ValueFor(std::string_view kind, const Veld& veld) {
        static const std::map<std::string_view, std::string_view> byName = {
            {"Code Externe-integratiebericht", "195"},
            {"Versienummer Berichtstandaard", "01"},
            {"Subversienummer Berichtstandaard", "00"},
            {"Burgerservicenummer (bsn) Verzekerde", "123456782"},
        };
        const auto width = static_cast<std::size_t>(veld.Lengte);
        std::string_view text;
        if (veld.Naam == "Kenmerk Record")
            text = kind;
        else if (const auto found = byName.find(veld.Naam); found != byName.end())
            text = found->second;
        else if (veld.Patroon == "EEJJMMDD")
            text = "20240115";
        else if (veld.Naam.starts_with("Indicatie Debet/credit"))
            text = "D";
        // Digits satisfy both numeric and free text.
        std::string value = text.empty() ? std::string(width, '1') : std::string(text);
        value.resize(width, ' ');
        return value;
    }
};

}  // namespace korvex::checks::fixtures
