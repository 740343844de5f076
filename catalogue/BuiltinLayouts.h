// The built-in definitions as the layout files of catalogue/layouts/, compiled in as text by
// cmake/EmbedLayouts.cmake, with what recognising a document needs of each read at build time.
#pragma once

#include <span>
#include <string_view>

namespace korvex::builtin {

struct Layout {
    std::string_view Klasse;  // Standaard "V" Versie Subversie
    std::string_view Standaard;
    std::string_view Versie;
    std::string_view Subversie;
    std::span<const std::string_view> Codes;  // as the head lists them; "" for an empty entry
    std::string_view Text;                    // the whole file
    std::string_view Bestand;                 // its name in catalogue/layouts/

    // As Bericht::Matches does for the definition the text gives.
    [[nodiscard]] bool Matches(std::string_view code, std::string_view versie,
                               std::string_view subversie) const noexcept {
        if (Versie != versie || Subversie != subversie)
            return false;
        for (std::string_view c : Codes)
            if (c == code)
                return true;
        return false;
    }
};

// Every built-in layout in registry order: ascending class name by character code, so
// digits sort before capitals (QD301V0100 before QDG301V0100).
[[nodiscard]] std::span<const Layout> Layouts() noexcept;

}  // namespace korvex::builtin
