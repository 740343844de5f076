#include "Berichtdefinities.h"

#include <utility>

#include "definitions/Definitions.h"

namespace korvex {

namespace {
// Constant-initialised empty; filled on first use without a lock: only the host's
// user-interface thread ever asks for it.
std::vector<std::unique_ptr<Bericht>> builtIn;
std::vector<std::unique_ptr<const Bericht>> user;
std::vector<const Bericht*> registry;  // empty until composed from the two above
std::uint64_t generation = 0;

bool SameClass(const Bericht& a, const Bericht& b) noexcept {
    return a.Standaard == b.Standaard && a.Versie == b.Versie && a.Subversie == b.Subversie;
}

std::vector<const Bericht*> Compose(const std::vector<std::unique_ptr<const Bericht>>& userSet) {
    std::vector<const Bericht*> composed;
    composed.reserve(builtIn.size() + userSet.size());
    for (const auto& bericht : builtIn)
        composed.push_back(bericht.get());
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
        while (i < builtIn.size() && !SameClass(*builtIn[i], *bericht))
            ++i;
        if (i < builtIn.size())
            composed[i] = bericht;
        else
            composed.push_back(bericht);
    }
    return composed;
}

void EnsureBuilt() {
    if (builtIn.empty()) {
        // Built aside and moved in whole: should a construction throw, the registry stays
        // empty and the next call tries again, instead of serving a part of the catalogue.
        std::vector<std::unique_ptr<Bericht>> built;
        definitions::AppendAll(built);
        builtIn = std::move(built);
        registry.clear();
    }
    if (registry.empty())
        registry = Compose(user);
}
}  // namespace

std::span<const Bericht* const> Berichtdefinities::Standaarden() {
    EnsureBuilt();
    return registry;
}

const Bericht* Berichtdefinities::FindBericht(std::string_view code, std::string_view versie,
                                              std::string_view subversie) {
    for (const Bericht* bericht : Standaarden())
        if (bericht->Matches(code, versie, subversie))
            return bericht;
    return nullptr;
}

const Bericht* Berichtdefinities::FindKlasse(std::string_view klasse) {
    for (const Bericht* bericht : Standaarden())
        if (bericht->Klasse() == klasse)
            return bericht;
    return nullptr;
}

void Berichtdefinities::Install(std::vector<std::unique_ptr<const Bericht>> userDefinitions) {
    EnsureBuilt();
    std::vector<const Bericht*> composed = Compose(userDefinitions);
    // Nothing below throws: the registry and the set it points into change together.
    registry.swap(composed);
    user.swap(userDefinitions);
    ++generation;
}  // the previous set goes here, after the registry stopped pointing into it

std::uint64_t Berichtdefinities::Generation() noexcept { return generation; }

}  // namespace korvex
