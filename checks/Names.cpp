#include "checks/Names.h"

#include <algorithm>
#include <array>

namespace korvex::checks {

namespace {

char Lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) noexcept {
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) noexcept {
    return text.size() >= suffix.size() && EqualsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

bool ContainsIgnoringCase(std::string_view text, std::string_view word) noexcept {
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [](char a, char b) { return Lower(a) == Lower(b); }) != text.end();
}

// Trailer counters, as the catalogue names them (each also with " Retour" in
// the return messages, where it counts the records of the return file):
//   "Totaal Aantal Detailrecords"  every line but the header and the trailer.
//                                  Comments count: Vektis' own GZ321 test file
//                                  gives 27 for its 24 detail and 3 comment records.
//   "Aantal <name>s"               the lines of the record named <name>:
//                                  "Aantal Prestatierecords" counts "Prestatierecord",
//                                  "Aantal Commentaarrecords" counts "Commentaarrecord".
// Not checked: a counter of records the definition leaves out ("Aantal
// Debiteurrecords": record 03 is not in the catalogue), and counts of
// something other than records ("Aantal Unieke Bsn's").
constexpr std::string_view allDetailsCounter = "Totaal Aantal Detailrecords";
constexpr std::string_view counterPrefix = "Aantal ";
constexpr std::string_view counterSuffix = "records";
constexpr std::string_view returnSuffix = " Retour";

// Trailer totals and the detail amounts they add up, each with the
// "Indicatie Debet/credit" field that directly follows it, in the trailer as in
// the detail record (D adds, C subtracts). In every definition that names both,
// one record kind carries the amount (06 in GZ321, 04 in AW319).
struct Total {
    std::string_view trailer;
    std::array<std::string_view, 2> amounts;
};
constexpr Total totals[] = {
    {"Totaal Declaratiebedrag", {"Declaratiebedrag (incl. Btw)", "Declaratiebedrag"}},
    // Return messages: the amounts claimed, and those the insurer grants.
    {"Totaal Ingediend Declaratiebedrag", {"Declaratiebedrag (incl. Btw)", "Declaratiebedrag"}},
    {"Totaal Toegekend Bedrag", {"Toegekend Bedrag", ""}},
};

// How detail records nest. Vektis orders a file by ascending record kind within
// its structure: in GZ321 an insured (02) holds performances (04), and each
// performance its tariff (06), care activity (16) and time (17) records, so
// 02 04 06 06 16 17 04 06 02 04 ... is in order, while 06 after 16 or 17 within
// one performance is not. The catalogue holds kinds and names but not that
// tree; this table gives it for the records whose place is certain. Going down
// to a lower kind is allowed only at a kind that opens a group (and at the
// definition's lowest detail kind, the top of its structure); a definition
// with a detail record outside the table (JW, WMO, ZV, older ZH versions) is
// checked for header, trailer and comments only.
struct Place {
    std::string_view regel;
    Nesting nesting;
};
constexpr Place places[] = {
    {"Verzekerdenrecord", Nesting::OpensGroup},
    {"Prestatierecord", Nesting::OpensGroup},
    {"Tariefrecord", Nesting::Inside},
    {"Zorgactiviteitrecord", Nesting::Inside},
    {"Tijdsbestedingrecord", Nesting::Inside},
};

}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsBsnField(std::string_view naam) noexcept { return ContainsIgnoringCase(naam, "Burgerservicenummer"); }

bool IsDetailIdField(std::string_view naam) noexcept {
    return EqualsIgnoringCase(naam, "Identificatie Detailrecord");
}

bool IsDebitCreditField(std::string_view naam) noexcept {
    return StartsWithIgnoringCase(naam, "Indicatie Debet/credit");
}

std::optional<CounterTarget> CounterOf(const Bericht& bericht, std::string_view trailerVeld) {
    std::string_view name = trailerVeld;
    if (EndsWithIgnoringCase(name, returnSuffix))
        name.remove_suffix(returnSuffix.size());
    if (EqualsIgnoringCase(name, allDetailsCounter))
        return CounterTarget{true, 0};
    if (!StartsWithIgnoringCase(name, counterPrefix) || !EndsWithIgnoringCase(name, counterSuffix))
        return std::nullopt;
    name.remove_prefix(counterPrefix.size());
    name.remove_suffix(1);  // the plural s
    for (std::size_t i = 0; i < bericht.Regels.size(); ++i)
        if (EqualsIgnoringCase(bericht.Regels[i].Naam, name))
            return CounterTarget{false, i};
    return std::nullopt;
}

bool IsTotalField(std::string_view trailerVeld) noexcept {
    return std::any_of(std::begin(totals), std::end(totals),
                       [&](const Total& total) { return EqualsIgnoringCase(total.trailer, trailerVeld); });
}

bool IsAmountOf(std::string_view trailerVeld, std::string_view detailVeld) noexcept {
    for (const Total& total : totals)
        if (EqualsIgnoringCase(total.trailer, trailerVeld))
            for (std::string_view amount : total.amounts)
                if (!amount.empty() && EqualsIgnoringCase(amount, detailVeld))
                    return true;
    return false;
}

Nesting NestingOf(std::string_view regelNaam) noexcept {
    for (const Place& place : places)
        if (EqualsIgnoringCase(place.regel, regelNaam))
            return place.nesting;
    return Nesting::Unknown;
}

bool ZerosAreUnfilled(const Veld& veld) noexcept {
    if (veld.Type != "N" || veld.Verplicht != "M" || !veld.Codelijst.empty() || !veld.Waarden.empty())
        return false;
    // Amounts and quantities: zero is a value ("Aantal Tijdseenheden", "Tarief Prestatie").
    constexpr std::string_view quantities[] = {"bedrag", "tarief", "percentage", "prijs", "btw", "tijdseenhe",
                                               "hoeveelheid", "eenheden", "factor", "korting", "saldo", "totaal"};
    for (const std::string_view word : quantities)
        if (ContainsIgnoringCase(veld.Naam, word))
            return false;
    // "nul is ook een waarde", "met nullen vullen", "'0000' vullen"; not a default of "'0001'".
    const auto allowsZeros = [](std::string_view text) {
        if (ContainsIgnoringCase(text, "nul"))
            return true;
        for (std::size_t quote = text.find('\''); quote != std::string_view::npos; quote = text.find('\'', quote + 1)) {
            const std::size_t end = text.find_first_not_of('0', quote + 1);
            if (end != std::string_view::npos && end > quote + 1 && text[end] == '\'')
                return true;
        }
        return false;
    };
    return !allowsZeros(veld.Conditie) && !allowsZeros(veld.Toelichting);
}

}  // namespace korvex::checks
