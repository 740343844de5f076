#include "Berichtdefinities.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "catalogue/BuiltinLayouts.h"
#include "layouts/LayoutReader.h"

namespace korvex {

namespace {

// A place in registry order: a built-in definition (by its index among the built-in
// layouts) or a user definition.
struct Entry {
    const Bericht* user = nullptr;  // null: the built-in one
    std::size_t builtIn = 0;
};

// Constant-initialised empty; filled on first use without a lock: only the host's
// user-interface thread ever asks for it. A built-in definition is read from its text when
// first asked for and kept until unload, so that pointers into it stay valid.
std::vector<std::unique_ptr<const Bericht>> parsed;  // by built-in index; null: not yet read
std::vector<std::unique_ptr<const Bericht>> user;
std::vector<Entry> entries;               // empty until composed from the two above
std::vector<const Bericht*> registry;      // every entry read; empty until Standaarden()
std::uint64_t generation = 0;

bool SameClass(const Bericht& a, const Bericht& b) noexcept {
    return a.Standaard == b.Standaard && a.Versie == b.Versie && a.Subversie == b.Subversie;
}

bool SameClass(const builtin::Layout& a, const Bericht& b) noexcept {
    return a.Standaard == b.Standaard && a.Versie == b.Versie && a.Subversie == b.Subversie;
}

std::vector<Entry> Compose(const std::vector<std::unique_ptr<const Bericht>>& userSet) {
    const auto layouts = builtin::Layouts();
    std::vector<Entry> composed;
    composed.reserve(layouts.size() + userSet.size());
    for (std::size_t i = 0; i < layouts.size(); ++i)
        composed.push_back(Entry{nullptr, i});
    for (std::size_t u = 0; u < userSet.size(); ++u) {
        const Bericht* bericht = userSet[u].get();
        if (bericht == nullptr)
            continue;
        bool earlier = false;
        for (std::size_t e = 0; e < u && !earlier; ++e)
            earlier = userSet[e] != nullptr && SameClass(*userSet[e], *bericht);
        if (earlier)
            continue;
        std::size_t i = 0;
        while (i < layouts.size() && !SameClass(layouts[i], *bericht))
            ++i;
        if (i < layouts.size())
            composed[i].user = bericht;
        else
            composed.push_back(Entry{bericht, 0});
    }
    return composed;
}

void EnsureComposed() {
    if (parsed.empty()) {
        std::vector<std::unique_ptr<const Bericht>> slots(builtin::Layouts().size());
        parsed = std::move(slots);
    }
    if (entries.empty())
        entries = Compose(user);
}

// The built-in definition, read from its text on first use. Its text is part of the
// program and checked by the tests, so a fault in it is the program's, not the user's.
const Bericht& BuiltIn(std::size_t index) {
    if (const Bericht* bericht = parsed[index].get())
        return *bericht;
    const builtin::Layout& layout = builtin::Layouts()[index];
    LayoutReadResult result = ReadLayout(layout.Text, layout.Bestand);
    if (!result.bericht)
        throw std::logic_error("built-in layout " + std::string(layout.Bestand) + " does not read: " +
                               (result.faults.empty() ? std::string("no definition")
                                                      : Describe(result.faults.front(), Language::English)));
    parsed[index] = std::move(result.bericht);
    return *parsed[index];
}

const Bericht& Of(const Entry& entry) { return entry.user != nullptr ? *entry.user : BuiltIn(entry.builtIn); }

}  // namespace

std::span<const Bericht* const> Berichtdefinities::Standaarden() {
    EnsureComposed();
    if (registry.empty()) {
        // Built aside and moved in whole: should a reading throw, the next call tries again
        // (the definitions read so far are kept), instead of serving a part of the registry.
        std::vector<const Bericht*> all;
        all.reserve(entries.size());
        for (const Entry& entry : entries)
            all.push_back(&Of(entry));
        registry = std::move(all);
    }
    return registry;
}

const Bericht* Berichtdefinities::FindBericht(std::string_view code, std::string_view versie,
                                              std::string_view subversie) {
    EnsureComposed();
    const auto layouts = builtin::Layouts();
    for (const Entry& entry : entries) {
        if (entry.user != nullptr) {
            if (entry.user->Matches(code, versie, subversie))
                return entry.user;
        } else if (layouts[entry.builtIn].Matches(code, versie, subversie)) {
            return &BuiltIn(entry.builtIn);
        }
    }
    return nullptr;
}

const Bericht* Berichtdefinities::FindKlasse(std::string_view klasse) {
    EnsureComposed();
    const auto layouts = builtin::Layouts();
    for (const Entry& entry : entries) {
        if (entry.user != nullptr) {
            if (entry.user->Klasse() == klasse)
                return entry.user;
        } else if (layouts[entry.builtIn].Klasse == klasse) {
            return &BuiltIn(entry.builtIn);
        }
    }
    return nullptr;
}

void Berichtdefinities::Install(std::vector<std::unique_ptr<const Bericht>> userDefinitions) {
    EnsureComposed();
    std::vector<Entry> composed = Compose(userDefinitions);
    // Nothing below throws: the registry and the set it points into change together.
    entries.swap(composed);
    registry.clear();
    user.swap(userDefinitions);
    ++generation;
}  // the previous set goes here, after the registry stopped pointing into it

std::uint64_t Berichtdefinities::Generation() noexcept { return generation; }

}  // namespace korvex
