// The registry of message definitions: the built-in ones, and the user's own on top.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "Bericht.h"

namespace korvex {

class Berichtdefinities {
public:
    // Every definition in registry order: the built-in ones by ascending class name, each
    // replaced in its place by the installed user definition of the same class, then the
    // other user definitions in the order they were installed. A built-in definition is read
    // from its compiled-in layout file when first asked for, on the caller's thread, and kept
    // until unload; this reads all of them (a few milliseconds, once), the lookups below
    // only the one they return.
    [[nodiscard]] static std::span<const Bericht* const> Standaarden();

    // The first definition in registry order that answers to the header's texts. The built-in
    // ones are told by an index made at build time, without reading them.
    [[nodiscard]] static const Bericht* FindBericht(std::string_view code, std::string_view versie,
                                                    std::string_view subversie);

    // The definition of the class (e.g. "ZH308V0900") in registry order, or null.
    [[nodiscard]] static const Bericht* FindKlasse(std::string_view klasse);

    // Takes a new set of user definitions in place of the previous set (an empty set leaves
    // the built-in ones alone). Of two of the same class the first is used; null entries are
    // skipped. A definition's class is Standaard "V" Versie Subversie.
    //
    // Afterwards every pointer into the previous set (definitions, records, fields, texts)
    // is invalid, and so is the span Standaarden() returned; pointers into the built-in
    // definitions stay valid. Generation() changes with every call, so a caller that keeps
    // a pointer can tell. Should it throw (out of memory), nothing has changed.
    static void Install(std::vector<std::unique_ptr<const Bericht>> userDefinitions);

    // Counts the calls of Install; 0 before the first.
    [[nodiscard]] static std::uint64_t Generation() noexcept;
};

}  // namespace korvex
