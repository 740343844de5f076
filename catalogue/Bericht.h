// Message, record and field definitions of the EI standards, and the lookups on them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvex {

// One fixed-width field. Texts are UTF-8 and point into storage that the definition's
// owner keeps as long as the definition (a LayoutBericht keeps the text it was read from).
struct Veld {
    std::string_view Naam;
    std::int32_t Lengte = 0;
    std::int32_t Start = 0;
    std::int32_t Eind = 0;  // always Start + Lengte
    std::string_view Patroon;
    std::string_view Verplicht;
    // "N" (numeric: right-aligned, zero-filled) or "AN" (alphanumeric: left-aligned,
    // blank-filled) where the layout's source gives it, else empty.
    std::string_view Type{};
    // What Vektis' sheets say of the field beyond its place; each empty where the source
    // gives none: absent is never guessed.
    std::string_view Nummer{};         // element number, four digits: "0413" = record 04, element 13
    std::string_view Sleutel{};        // "T" technical key, "L" logical key (repeats the parent's)
    std::string_view Codelijst{};      // code list, e.g. "COD016-VEKT"
    std::string_view CodelijstNaam{};  // the list's name as the sheet gives it
    std::string_view Waarden{};        // allowed values: the sheet's expression as written ("D|C")
    std::string_view Conditie{};       // when the field is filled
    std::string_view Toelichting{};    // what the field holds

    [[nodiscard]] std::string_view ToString() const noexcept { return Naam; }
};

// MaxAantal of a record kind that may occur any number of times.
inline constexpr std::int32_t Onbegrensd = INT32_MAX;

// One record kind: the lines whose first two characters are Kenmerk.
struct Regel {
    std::string_view Kenmerk;
    std::string_view Naam;
    std::vector<Veld> Velden;  // in line order, contiguous from column 0
    // The record's place in the message, where a source gives it (Structuur): the record
    // kind it belongs under ("" at the top, as the header and the trailer) and how often
    // it occurs under one such record. A comment record's parent is "*": the record it
    // follows, whatever its kind.
    bool Structuur = false;
    std::string_view Ouder{};
    std::int32_t MinAantal = 0;
    std::int32_t MaxAantal = Onbegrensd;

    // First field with Start <= positie <= Eind: both bounds inclusive, so on a
    // boundary the earlier field wins. Callers pass a caret column plus one.
    [[nodiscard]] const Veld* FindVeldAt(std::int32_t positie) const noexcept;
    [[nodiscard]] const Veld* FindVeldStartingAt(std::int32_t positie) const noexcept;
    [[nodiscard]] const Veld* FindVeldByNaam(std::string_view naam) const noexcept;
};

// One standard at one version and subversion. Built-in and user definitions alike are
// read from layout files into a LayoutBericht (layouts/), which derives from it.
class Bericht {
public:
    std::string_view Standaard;
    std::string_view Versie;
    std::string_view Subversie;
    std::vector<std::string_view> Codes;
    std::vector<Regel> Regels;  // ascending Kenmerk

    virtual ~Bericht() = default;
    Bericht(const Bericht&) = delete;
    Bericht& operator=(const Bericht&) = delete;

    // Exact, case-sensitive comparisons: "7" is not "07", " 01" is not "01".
    [[nodiscard]] bool Matches(std::string_view code, std::string_view versie,
                               std::string_view subversie) const noexcept;
    [[nodiscard]] const Regel* FindRegel(std::string_view kenmerk) const noexcept;
    // The name of its class, which the registry tells definitions apart by:
    // Standaard "V" Versie Subversie ("ZH308V0702").
    [[nodiscard]] std::string Klasse() const;

protected:
    Bericht() = default;
};

}  // namespace korvex
