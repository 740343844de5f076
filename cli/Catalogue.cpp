// `korvex catalogue [--positions offset|vektis] [--layouts DIR] [CLASS]`.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "catalogue/Berichtdefinities.h"
#include "cli/Files.h"
#include "cli/OptionValues.h"
#include "cli/Printable.h"
#include "cli/Subcommand.h"
#include "cli/UserLayouts.h"
#include "import/Names.h"

namespace korvex::cli {

namespace {

// How start and end are counted. Offset: as the plug-in and the definitions
// count (from 0, end exclusive). Vektis: as Vektis' record-layout sheets (from
// 1, end inclusive). The end is the same number in both.
enum class Posities { Offset, Vektis };

struct Options {
    std::string klasse;
    bool klasseGiven = false;
    std::string posities = "offset";
    std::string layouts;
    bool layoutsGiven = false;
    bool structure = false;
};

constexpr std::size_t maxSuggestions = 3;

// The class name is not stored: every built-in class is named Standaard "V" Versie Subversie.
void PrintHeader(Posities posities, std::ostream& out) {
    out << "class\tcodes\trecord\trecord name\tfield\tlength\t"
        << (posities == Posities::Vektis ? "start (from 1)\tend (inclusive)" : "start (from 0)\tend (exclusive)")
        << "\tpattern\tmandatory\tnumber\ttype\tkey\tcode list\n";
}

void PrintDefinition(const Bericht& bericht, Posities posities, std::ostream& out) {
    const std::string name = bericht.Klasse();
    std::string codes;
    for (std::size_t i = 0; i < bericht.Codes.size(); ++i) {
        if (i > 0)
            codes += ',';
        codes += bericht.Codes[i];
    }
    const std::int32_t startShift = posities == Posities::Vektis ? 1 : 0;
    for (const Regel& regel : bericht.Regels)
        for (const Veld& veld : regel.Velden)
            out << name << '\t' << codes << '\t' << regel.Kenmerk << '\t' << regel.Naam << '\t'
                << veld.Naam << '\t' << veld.Lengte << '\t' << veld.Start + startShift << '\t'
                << veld.Eind << '\t' << veld.Patroon << '\t' << veld.Verplicht << '\t' << veld.Nummer << '\t'
                << veld.Type << '\t' << veld.Sleutel << '\t' << veld.Codelijst << '\n';
}

std::string Occurrences(const Regel& regel) {
    return std::to_string(regel.MinAantal) + ".." +
           (regel.MaxAantal == Onbegrensd ? std::string("*") : std::to_string(regel.MaxAantal));
}

// The records as a tree: each under the record it belongs under, with how often it
// occurs there; a comment record (parent *) after the tree, then the records whose
// place the definition does not give.
void PrintStructure(const Bericht& bericht, std::ostream& out) {
    out << bericht.Klasse() << ": records, each under the one it belongs under, with how often it occurs there\n";
    constexpr std::size_t column = 40;  // where the occurrences stand, unless a name reaches past it
    const auto line = [&](const Regel& regel, std::size_t depth, std::string_view note) {
        std::string text(depth * 4, ' ');
        text += std::string(regel.Kenmerk) + "  " + Printable(regel.Naam, 200);
        text.resize(std::max(text.size() + 2, column), ' ');
        out << text << (regel.Structuur ? Occurrences(regel) : std::string()) << note << '\n';
    };
    // Depth-first from the top; a parent chain never loops in a definition that was
    // read, and the depth bound keeps a built-in mistake from doing harm.
    const auto children = [&](const auto& self, std::string_view ouder, std::size_t depth) -> void {
        if (depth > bericht.Regels.size())
            return;
        for (const Regel& regel : bericht.Regels)
            if (regel.Structuur && regel.Ouder == ouder) {
                line(regel, depth, {});
                self(self, regel.Kenmerk, depth + 1);
            }
    };
    children(children, "", 0);
    for (const Regel& regel : bericht.Regels)
        if (regel.Structuur && regel.Ouder == "*")
            line(regel, 0, "  under whichever record it follows");
    for (const Regel& regel : bericht.Regels)
        if (!regel.Structuur)
            line(regel, 0, "(its place is not given)");
}

// Optimal string alignment distance: edits, with a swap of neighbours as one.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::optional<int> FourDigits(std::string_view text) {
    int value = 0;
    if (text.size() != 4 || std::from_chars(text.data(), text.data() + 4, value).ptr != text.data() + 4)
        return std::nullopt;
    return value;
}

// The classes closest to one that is not built in, compared without case:
// those of the same standard, nearest version first; when the standard itself
// is unknown, the names at most two edits away (a typo in the standard).
std::vector<std::string> ClosestClasses(std::string_view asked) {
    const std::string wanted = AsciiUpper(asked);
    struct Candidate {
        std::size_t distance;
        std::string name;
    };
    std::vector<Candidate> candidates;
    for (const auto& bericht : Berichtdefinities::Standaarden()) {
        std::string name = bericht->Klasse();
        const std::string_view standaard = bericht->Standaard;
        const bool sameStandard = wanted.starts_with(standaard) &&
                                  (wanted.size() == standaard.size() || wanted[standaard.size()] == 'V');
        if (!sameStandard)
            continue;
        std::size_t distance = name == wanted ? 0 : 1;
        const auto askedVersion = FourDigits(std::string_view(wanted).substr(std::min(wanted.size(), standaard.size() + 1)));
        const auto version = FourDigits(std::string_view(name).substr(standaard.size() + 1));
        if (distance > 0 && askedVersion && version)
            distance = 1 + static_cast<std::size_t>(std::abs(*askedVersion - *version));
        candidates.push_back({distance, std::move(name)});
    }
    if (candidates.empty())
        for (const auto& bericht : Berichtdefinities::Standaarden()) {
            std::string name = bericht->Klasse();
            const std::size_t distance = EditDistance(wanted, name);
            if (distance <= 2)
                candidates.push_back({distance, std::move(name)});
        }
    // Stable: equal distances keep registry order, which is ascending by name.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    if (!candidates.empty() && candidates.front().distance == 0)
        candidates.resize(1);
    std::vector<std::string> closest;
    for (std::size_t i = 0; i < candidates.size() && i < maxSuggestions; ++i)
        closest.push_back(std::move(candidates[i].name));
    return closest;
}

ExitCode UnknownClass(std::string_view asked, bool userLayouts, std::ostream& err) {
    err << "korvex: no " << (userLayouts ? "" : "built-in ") << "definition named '" << Printable(asked) << "'";
    const std::vector<std::string> closest = ClosestClasses(asked);
    if (closest.empty()) {
        err << ", nor one close to it; 'korvex catalogue' without CLASS lists them all\n";
    } else {
        err << "; closest: ";
        for (std::size_t i = 0; i < closest.size(); ++i)
            err << (i > 0 ? ", " : "") << closest[i];
        err << '\n';
    }
    return ExitCode::UnknownDefinition;
}

ExitCode PrintCatalogue(const Options& options, std::ostream& out, std::ostream& err) {
    UserLayouts userLayouts;
    if (options.layoutsGiven)
        if (const ExitCode code = userLayouts.Install(options.layouts, err); code != ExitCode::Ok)
            return code;
    const Posities posities = options.posities == "vektis" ? Posities::Vektis : Posities::Offset;
    if (options.structure && !options.klasseGiven) {
        err << "korvex: catalogue --structure needs a CLASS, e.g. korvex catalogue AW319V0104 --structure\n";
        return ExitCode::Usage;
    }
    if (!options.klasseGiven) {
        PrintHeader(posities, out);
        for (const auto& bericht : Berichtdefinities::Standaarden())
            PrintDefinition(*bericht, posities, out);
        return Finish(out, err);
    }
    // A class is one class in whatever case it is written, as show and check take it.
    if (const Bericht* bericht = Berichtdefinities::FindKlasse(AsciiUpper(options.klasse))) {
        if (options.structure) {
            PrintStructure(*bericht, out);
            return Finish(out, err);
        }
        PrintHeader(posities, out);
        PrintDefinition(*bericht, posities, out);
        return Finish(out, err);
    }
    return UnknownClass(options.klasse, options.layoutsGiven, err);
}

}  // namespace

Subcommand AddCatalogue(CLI::App& korvex) {
    auto options = std::make_shared<Options>();
    CLI::App* command = korvex.add_subcommand("catalogue", "List the fields of the definitions");
    // The folder of --layouts may begin with '/' on Windows too: it is no /option there.
    command->allow_windows_style_options(false);
    command->footer(
        "One tab-separated row per field, after a header row that names the columns:\n"
        "class, codes (comma-separated), record (the record kind), record name, field,\n"
        "length, start, end, pattern, mandatory, number (the element number, 0413 =\n"
        "record 04, element 13), type (N or AN), key (T technical, L logical) and code\n"
        "list; each empty where the definition does not give it. Texts are UTF-8, kept\n"
        "as stored, trailing blanks included.\n"
        "\n"
        "With --structure and a CLASS, the records instead, as a tree: each under the\n"
        "record it belongs under, with the least and the most times it occurs there\n"
        "(1..*: at least once).\n"
        "\n"
        "With --layouts DIR, the layout files of DIR join the built-in definitions: one\n"
        "for a built-in class replaces it in its place, the others follow the built-in\n"
        "ones. A file that is not used is named on standard error with its first fault;\n"
        "the listing goes on without it.");
    command->add_option("CLASS", options->klasse,
                        "Only this definition: standard, V, version and subversion, e.g. ZH308V0900")
        ->each([options](const std::string&) { options->klasseGiven = true; });
    command
        ->add_option("--positions", options->posities,
                     "How start and end count. offset: from 0, end exclusive, as Korvex counts.\n"
                     "vektis: from 1, end inclusive, as Vektis' record-layout sheets.\n"
                     "The header row names the one used.")
        ->transform(OneOf({"offset", "vektis"}))
        ->type_name("HOW")
        ->capture_default_str();
    command
        ->add_option("--layouts", options->layouts,
                     "A folder of layout files (*.layout, see docs/LAYOUTS.md) to use as well")
        ->each([options](const std::string&) { options->layoutsGiven = true; });
    command->add_flag("--structure", options->structure,
                      "Print CLASS's records as a tree, with their occurrences");
    return {command, [options](std::ostream& out, std::ostream& err) { return PrintCatalogue(*options, out, err); }};
}

}  // namespace korvex::cli
