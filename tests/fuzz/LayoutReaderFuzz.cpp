// libFuzzer target for the layout reader: whatever the bytes, it returns either a
// definition that keeps every rule or faults, never both; and a definition written
// out reads back as itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "layouts/LayoutReader.h"
#include "layouts/LayoutWriter.h"

namespace {

using namespace korvex;

// Prints the broken rule with its detail, then aborts so that libFuzzer keeps the input as a
// crash. The detail is printed with a length taken from its size, because a string_view need not
// end in a NUL.
[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "invariant broken: %s %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

void Check(bool ok, const char* what, std::string_view detail = {}) {
    if (!ok)
        Fail(what, detail);
}

// True only when text has exactly size characters and each is an ASCII digit: "07" with size 2
// passes, while "7" fails on its length.
bool Digits(std::string_view text, std::size_t size) {
    if (text.size() != size)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Empty text counts as blank, since find_first_not_of then returns npos; only spaces and tabs are
// skipped.
bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// Each Check aborts on failure, so a later step may rely on every earlier one holding, such as
// indexing Velden[0] or dereferencing the header.
void CheckDefinition(const LayoutBericht& b) {
    const std::string_view s = b.Standaard;
    // Five or six characters ending in three digits; the loop below requires every character
    // before those digits to be an uppercase letter, so "ABC123" passes.
    Check((s.size() == 5 || s.size() == 6) && Digits(s.substr(s.size() - 3), 3), "standaard", s);
    for (std::size_t i = 0; i + 3 < s.size(); ++i)
        Check(s[i] >= 'A' && s[i] <= 'Z', "standaard letters", s);
    Check(Digits(b.Versie, 2) && Digits(b.Subversie, 2), "versie");
    Check(!b.Codes.empty(), "codes");
    for (std::string_view code : b.Codes)
        Check(code.empty() || Digits(code, 3), "code", code);

    Check(!b.Regels.empty() && b.Regels.size() <= LayoutMaxRecords, "record count");
    Check(b.RegelBronnen.size() == b.Regels.size(), "record sources");
    for (std::size_t r = 0; r < b.Regels.size(); ++r) {
        const Regel& regel = b.Regels[r];
        Check(Digits(regel.Kenmerk, 2), "kind", regel.Kenmerk);
        // Comparing the strings orders the kinds correctly because each is exactly two digits, so
        // "02" < "10" as text and as numbers; strict < also rejects a repeated kind.
        Check(r == 0 || b.Regels[r - 1].Kenmerk < regel.Kenmerk, "kinds ascending and unique");
        Check(!Blank(regel.Naam), "record name");
        Check(!regel.Velden.empty() && regel.Velden.size() <= LayoutMaxFields, "field count");
        Check(regel.Velden[0].Start == 0 && regel.Velden[0].Lengte == 2, "kind field");
        // start is where the next field must begin, so fields tile the record without gaps or
        // overlap: lengths 2 and 3 give spans 0–2 and 2–5.
        std::int32_t start = 0;
        for (const Veld& veld : regel.Velden) {
            Check(veld.Start == start, "contiguous", veld.Naam);
            Check(veld.Lengte >= 1 && veld.Eind == veld.Start + veld.Lengte, "eind", veld.Naam);
            Check(veld.Eind <= LayoutMaxPosition, "record length");
            Check(!Blank(veld.Naam), "field name");
            Check(veld.Type.empty() || veld.Type == "N" || veld.Type == "AN", "type", veld.Type);
            Check(veld.Verplicht.empty() ||
                      (veld.Verplicht.size() == 1 && veld.Verplicht[0] >= 'A' && veld.Verplicht[0] <= 'Z'),
                  "verplicht", veld.Verplicht);
            Check(veld.Patroon.find_first_of(" \t") == std::string_view::npos && veld.Patroon != "-",
                  "patroon", veld.Patroon);
            start = veld.Eind;
        }
    }
    // The header record "01" must begin with four fields at fixed spans 0–2, 2–5, 5–7 and 7–9.
    const Regel* header = b.FindRegel("01");
    Check(header != nullptr && header->Velden.size() >= 4, "header");
    const std::int32_t places[][2] = {{0, 2}, {2, 5}, {5, 7}, {7, 9}};
    for (std::size_t i = 0; i < 4; ++i)
        Check(header->Velden[i].Start == places[i][0] && header->Velden[i].Eind == places[i][1],
              "header places");
}

// Compares the head, then each record and field pairwise by position; RegelBronnen is left out of
// the comparison.
void CheckSame(const Bericht& a, const Bericht& b) {
    Check(a.Standaard == b.Standaard && a.Versie == b.Versie && a.Subversie == b.Subversie &&
              a.Codes == b.Codes && a.Regels.size() == b.Regels.size(),
          "round trip head");
    for (std::size_t r = 0; r < a.Regels.size(); ++r) {
        const Regel& x = a.Regels[r];
        const Regel& y = b.Regels[r];
        Check(x.Kenmerk == y.Kenmerk && x.Naam == y.Naam && x.Velden.size() == y.Velden.size(),
              "round trip record", y.Naam);
        for (std::size_t f = 0; f < x.Velden.size(); ++f) {
            const Veld& v = x.Velden[f];
            const Veld& w = y.Velden[f];
            Check(v.Naam == w.Naam && v.Start == w.Start && v.Lengte == w.Lengte && v.Eind == w.Eind &&
                      v.Patroon == w.Patroon && v.Verplicht == w.Verplicht && v.Type == w.Type,
                  "round trip field", w.Naam);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const LayoutReadResult read = ReadLayout(text, "fuzz.layout");
    // Holds when the definition is null and faults exist, or a definition exists with no faults;
    // any other mix aborts.
    Check((read.bericht == nullptr) != read.faults.empty(), "a definition or faults, not both");
    Check(read.faults.size() <= LayoutMaxFaults + 1, "fault count");
    std::int32_t lines = 1;
    for (char c : text)
        lines += c == '\n';
    for (const LayoutFault& fault : read.faults) {
        Check(fault.line >= 0 && fault.line <= lines, "fault line");
        Check(!Message(fault, Language::English).empty() && !Describe(fault, Language::Dutch).empty(),
              "fault message");
    }
    if (!read.bericht)
        return 0;

    CheckDefinition(*read.bericht);
    // The written form must read back, match the first reading, and write again to the same bytes,
    // so one pass through the writer is already stable.
    const std::string written = WriteLayout(*read.bericht);
    const LayoutReadResult again = ReadLayout(written, "again.layout");
    if (!again.bericht)
        Fail("the written form does not read back:", Describe(again.faults.front(), Language::English));
    CheckSame(*again.bericht, *read.bericht);
    Check(WriteLayout(*again.bericht) == written, "the written form is stable");
    return 0;
}
