// The built-in catalogue against the published table, its invariants, and the lookups
// on real definitions.
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>

#include <gtest/gtest.h>

#include "catalogue/Berichtdefinities.h"
#include "catalogue/BuiltinLayouts.h"
#include "tests/catalogue/CatalogueTable.h"

namespace korvex {
namespace {

using testdata::rows;

// Builds the class name the table and the registry's order use. For Standaard "GZ340", Versie "01"
// and Subversie "00" the result is "GZ340V0100".
std::string ClassName(const Bericht& bericht) {
    return std::string(bericht.Standaard) + "V" + std::string(bericht.Versie) +
           std::string(bericht.Subversie);
}

// Searches the registry in order, comparing built class names, and gives the first definition that
// matches. If none matches it gives nullptr.
const Bericht* Find(std::string_view klasse) {
    for (const Bericht* bericht : Berichtdefinities::Standaarden())
        if (ClassName(*bericht) == klasse)
            return bericht;
    return nullptr;
}

// Resolves a definition and one of its record kinds. Either lookup that fails throws
// std::runtime_error naming what was missing, so a mistyped class or kind fails the calling test
// with a readable message rather than a null dereference.
const Regel& Record(std::string_view klasse, std::string_view kenmerk) {
    const Bericht* bericht = Find(klasse);
    if (bericht == nullptr)
        throw std::runtime_error("no definition " + std::string(klasse));
    const Regel* regel = bericht->FindRegel(kenmerk);
    if (regel == nullptr)
        throw std::runtime_error("no record " + std::string(kenmerk) + " in " + std::string(klasse));
    return *regel;
}

// The fields tile the record from column 0, as RecordsAreContiguousAndStartWithTheirKind checks,
// so the last field's end is the record's width. A record without fields counts as zero wide.
int RecordLength(const Regel& regel) { return regel.Velden.empty() ? 0 : regel.Velden.back().Eind; }

// A table row names its record kinds by a one-character label rather than listing them. This
// resolves the label, and throws when no set carries it.
const testdata::RecordSet& SetOf(char label) {
    for (const auto& set : testdata::recordSets)
        if (set.label == label)
            return set;
    throw std::runtime_error(std::string("no record set ") + label);
}

// The six JW 3.4 definitions spell the record kind "Kenmerkrecord" in every record.
bool SpellsKenmerkrecord(std::string_view klasse) {
    // Built on the first call and kept for every later call.
    static const std::set<std::string_view> jw = {"JW301V0304", "JW302V0304", "JW305V0304",
                                                  "JW306V0304", "JW307V0304", "JW308V0304"};
    return jw.count(klasse) > 0;
}

// Gives the kinds that the partial list marks as lacking a layout for this class. The set is empty
// when the class is not listed, so every record of it is then checked in full.
std::set<std::string_view> PartialKinds(std::string_view klasse) {
    for (const auto& p : testdata::partial)
        if (p.klasse == klasse)
            return {p.kenmerken.begin(), p.kenmerken.end()};
    return {};
}

// Sums the per-record field counts of every row. The three totals check the transcription of the
// table itself, so a dropped or doubled row or record shows up here before the definitions are
// compared with it.
TEST(CatalogueTable, TranscriptionHoldsTheTableTotals) {
    int records = 0;
    int fields = 0;
    for (const auto& row : rows) {
        // Each entry of row.fields is one record's field count, so adding the size counts that
        // row's records.
        records += static_cast<int>(row.fields.size());
        for (int n : row.fields)
            fields += n;
    }
    EXPECT_EQ(rows.size(), 103u);
    EXPECT_EQ(records, 623);
    EXPECT_EQ(fields, 12151);
}

// Compares definitions and rows by position, so the registry and the table must list the classes
// in the same order. The ASSERT on the class name stops at the first entry where they part.
TEST(CatalogueTable, EveryDefinitionMatchesItsRow) {
    const auto standaarden = Berichtdefinities::Standaarden();
    ASSERT_EQ(standaarden.size(), rows.size());
    // Holds the codes the table leaves open, keyed by class. Where a class is present, its one
    // filled-in code replaces the row's codes entirely.
    std::map<std::string_view, std::string_view> filledIn;
    for (const auto& f : testdata::filledInCodes)
        filledIn[f.klasse] = f.code;

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const Bericht& bericht = *standaarden[i];
        SCOPED_TRACE(testing::Message() << "entry " << i + 1 << " " << row.klasse);
        ASSERT_EQ(ClassName(bericht), row.klasse);
        // A class name ends in "V" plus four version digits. For "GZ340V0100": the text before the
        // last five characters is "GZ340", the two characters from size−4 are "01", and the last
        // two are "00".
        EXPECT_EQ(bericht.Standaard, row.klasse.substr(0, row.klasse.size() - 5));
        EXPECT_EQ(bericht.Versie, row.klasse.substr(row.klasse.size() - 4, 2));
        EXPECT_EQ(bericht.Subversie, row.klasse.substr(row.klasse.size() - 2, 2));

        // A copy, because it may be replaced by the filled-in code.
        std::vector<std::string_view> codes = row.codes;
        if (auto it = filledIn.find(row.klasse); it != filledIn.end())
            codes = {it->second};
        EXPECT_EQ(bericht.Codes, codes);

        // The definition and the row's field counts must each have one entry per kind of the row's
        // record set. Both are asserted before Regels[r] and fields[r] are indexed.
        const auto& kinds = SetOf(row.recordSet).kinds;
        ASSERT_EQ(bericht.Regels.size(), kinds.size());
        ASSERT_EQ(row.fields.size(), kinds.size());
        const auto partial = PartialKinds(row.klasse);
        for (std::size_t r = 0; r < kinds.size(); ++r) {
            const Regel& regel = bericht.Regels[r];
            SCOPED_TRACE(testing::Message() << "record " << kinds[r].kenmerk);
            EXPECT_EQ(regel.Kenmerk, kinds[r].kenmerk);
            EXPECT_EQ(regel.Naam, kinds[r].naam);
            // Starts from the row's common length. An except entry whose kind matches overrides it
            // for that record; if several match, the last one wins.
            int length = row.length;
            for (const auto& e : row.except)
                if (e.kenmerk == regel.Kenmerk)
                    length = e.length;
            // A kind listed as partial must hold only its two-character kind field. The EXPECT_NE
            // fires once the definition has the full field count, so the list must then be
            // shortened.
            if (partial.count(regel.Kenmerk)) {
                EXPECT_NE(regel.Velden.size(), static_cast<std::size_t>(row.fields[r]))
                    << "listed as lacking a layout, but complete: take it off the list";
                EXPECT_EQ(regel.Velden.size(), 1u);
                EXPECT_EQ(RecordLength(regel), 2);
            } else {
                EXPECT_EQ(regel.Velden.size(), static_cast<std::size_t>(row.fields[r]));
                EXPECT_EQ(RecordLength(regel), length);
            }
        }
    }
}

// Keeps the partial list honest. Each listed class must exist and list at least one kind, each
// kind must be a record of that class, and the header "01" may never be listed.
TEST(CatalogueTable, PartialListNamesOnlyRealRecords) {
    for (const auto& p : testdata::partial) {
        SCOPED_TRACE(p.klasse);
        const Bericht* bericht = Find(p.klasse);
        ASSERT_NE(bericht, nullptr);
        ASSERT_FALSE(p.kenmerken.empty());
        for (std::string_view kenmerk : p.kenmerken) {
            EXPECT_NE(bericht->FindRegel(kenmerk), nullptr) << kenmerk;
            EXPECT_NE(kenmerk, "01") << "every header is given in full";
        }
    }
}

// Every record of every definition, as the analyser relies on it.
TEST(CatalogueInvariants, RecordsAreContiguousAndStartWithTheirKind) {
    for (const Bericht* bericht : Berichtdefinities::Standaarden()) {
        const std::string klasse = ClassName(*bericht);
        for (const Regel& regel : bericht->Regels) {
            SCOPED_TRACE(klasse + " record " + std::string(regel.Kenmerk));
            // Asserted first, because front() below needs a field.
            ASSERT_FALSE(regel.Velden.empty());
            // Each field must start where the previous one ended, beginning at 0, with Eind =
            // Start + Lengte and Lengte ≥ 1. That leaves no gap and no overlap: the kind field
            // covers 0–2 and the next field starts at 2.
            int expectedStart = 0;
            for (const Veld& veld : regel.Velden) {
                EXPECT_EQ(veld.Start, expectedStart) << veld.Naam;
                EXPECT_GE(veld.Lengte, 1) << veld.Naam;
                EXPECT_EQ(veld.Eind, veld.Start + veld.Lengte) << veld.Naam;
                EXPECT_FALSE(veld.Naam.empty());
                expectedStart = veld.Eind;
            }
            // The first field is always the two-character kind, with no pattern. Its name's
            // spelling depends on the class. Its letter is "M" everywhere except in QE301's
            // header, which uses "J".
            const Veld& kind = regel.Velden.front();
            EXPECT_EQ(kind.Naam, SpellsKenmerkrecord(klasse) ? "Kenmerkrecord" : "Kenmerk Record");
            EXPECT_EQ(kind.Lengte, 2);
            EXPECT_EQ(kind.Patroon, "");
            const bool qe301Header = klasse == "QE301V0100" && regel.Kenmerk == "01";
            EXPECT_EQ(kind.Verplicht, qe301Header ? "J" : "M");

            // The walk of the alternate colouring visits every field once, in order.
            int positie = 0;
            // Walks by exact start positions, adding each field's length. The walk ends when no
            // field starts at positie, which after the last field is the record's width. The
            // ASSERT keeps the index into Velden in range.
            std::size_t visited = 0;
            while (const Veld* veld = regel.FindVeldStartingAt(positie)) {
                ASSERT_LT(visited, regel.Velden.size());
                EXPECT_EQ(veld, &regel.Velden[visited]);
                positie += veld->Lengte;
                ++visited;
            }
            EXPECT_EQ(visited, regel.Velden.size());
            EXPECT_EQ(positie, RecordLength(regel));
        }
    }
}

// Each definition's kinds begin with the header "01" and are exactly two ASCII digits. Strict
// ascent rules out duplicates too, and for two-digit strings it is also numeric order.
TEST(CatalogueInvariants, KindsAreUniqueAscendingWithAHeader) {
    for (const Bericht* bericht : Berichtdefinities::Standaarden()) {
        SCOPED_TRACE(ClassName(*bericht));
        ASSERT_FALSE(bericht->Regels.empty());
        EXPECT_EQ(bericht->Regels.front().Kenmerk, "01");
        for (std::size_t i = 1; i < bericht->Regels.size(); ++i)
            EXPECT_LT(bericht->Regels[i - 1].Kenmerk, bericht->Regels[i].Kenmerk);
        for (const Regel& regel : bericht->Regels) {
            EXPECT_EQ(regel.Kenmerk.size(), 2u);
            EXPECT_TRUE(std::all_of(regel.Kenmerk.begin(), regel.Kenmerk.end(),
                                    [](char c) { return c >= '0' && c <= '9'; }));
        }
    }
}

TEST(CatalogueInvariants, HeaderValuesLieAtTheSamePlacesEverywhere) {
    // Start and Eind of the header's first four fields. These are the columns 2–5, 5–7 and 7–9
    // that the sample test reads as code, version and subversion before calling FindBericht, with
    // the kind in 0–2. At least five fields are required, so something follows the prefix.
    const std::pair<int, int> prefix[] = {{0, 2}, {2, 5}, {5, 7}, {7, 9}};
    for (const Bericht* bericht : Berichtdefinities::Standaarden()) {
        SCOPED_TRACE(ClassName(*bericht));
        const Regel* header = bericht->FindRegel("01");
        ASSERT_NE(header, nullptr);
        ASSERT_GE(header->Velden.size(), 5u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(header->Velden[i].Start, prefix[i].first);
            EXPECT_EQ(header->Velden[i].Eind, prefix[i].second);
        }
    }
}

// The checks on each field are these. Its pattern must be known. A non-empty pattern allows only
// the listed widths, for example "EEJJ" 4 or 12. Its letter is empty only in unpublished classes
// outside headers, and otherwise one of M, C, O, S or J. S marks only fields whose names begin
// with "Reserve". J is allowed only on QE301's header kind field.
TEST(CatalogueInvariants, PatternsAndLettersComeFromTheVocabulary) {
    // Pattern -> the widths it may have.
    const std::map<std::string_view, std::set<int>> patterns = {
        {"", {}}, {"EEJJMMDD", {8}}, {"NNNNNNNN", {8}}, {"NNNN", {4}}, {"NNN", {3}},
        {"NNNNAA", {6}}, {"NNNNN", {5}}, {"AA", {2}}, {"EEJJ", {4, 12}}, {"UUMM", {4}},
        {"HHMMSS", {6}}, {"KK", {2}}, {"MM", {2}}, {"NNN,NN", {5}}, {"EEJJMMDDUUMMSS", {14}},
    };
    const std::set<std::string_view> unpublished(testdata::lettersUnpublished.begin(),
                                                 testdata::lettersUnpublished.end());
    for (const Bericht* bericht : Berichtdefinities::Standaarden()) {
        const std::string klasse = ClassName(*bericht);
        for (const Regel& regel : bericht->Regels) {
            for (const Veld& veld : regel.Velden) {
                SCOPED_TRACE(klasse + " " + std::string(regel.Kenmerk) + " " + std::string(veld.Naam));
                auto p = patterns.find(veld.Patroon);
                // An unknown pattern stops this test, because p is dereferenced below.
                ASSERT_NE(p, patterns.end()) << "pattern " << veld.Patroon;
                if (!veld.Patroon.empty()) {
                    EXPECT_TRUE(p->second.count(veld.Lengte)) << "width " << veld.Lengte;
                }

                const std::string_view v = veld.Verplicht;
                if (v.empty()) {
                    // Only where the layout's source gives no letter; never in a header.
                    EXPECT_TRUE(unpublished.count(klasse));
                    EXPECT_NE(regel.Kenmerk, "01");
                } else {
                    EXPECT_TRUE(v == "M" || v == "C" || v == "O" || v == "S" || v == "J") << v;
                }
                if (v == "S") {
                    // substr(0, 7) of a shorter name gives the whole name, which then simply fails
                    // the comparison.
                    EXPECT_EQ(veld.Naam.substr(0, 7), "Reserve");
                }
                if (v == "J") {
                    EXPECT_TRUE(klasse == "QE301V0100" && regel.Kenmerk == "01" && veld.Start == 0);
                }
            }
        }
    }
}

// Strict byte order of the class names decides the order. "QD301V0100" at 54 comes before
// "QDG301V0100" at 55 because '3' sorts before 'G'.
TEST(Registry, HoldsTheDefinitionsInClassNameOrder) {
    const auto standaarden = Berichtdefinities::Standaarden();
    ASSERT_EQ(standaarden.size(), 103u);
    EXPECT_EQ(ClassName(*standaarden[0]), "AP304V0702");
    EXPECT_EQ(ClassName(*standaarden[54]), "QD301V0100");
    EXPECT_EQ(ClassName(*standaarden[55]), "QDG301V0100");
    EXPECT_EQ(ClassName(*standaarden[102]), "ZV303V0100");
    for (std::size_t i = 1; i < standaarden.size(); ++i)
        EXPECT_LT(ClassName(*standaarden[i - 1]), ClassName(*standaarden[i]));
}

// What the build reads of each layout file to recognise a document without reading it
// must be what the reader makes of the whole file.
TEST(Registry, BuildTimeIndexAgreesWithEveryDefinitionsText) {
    // The build-time index and the registry must agree entry by entry, at the same index. Each
    // index file's name is the class name plus ".layout".
    const auto layouts = builtin::Layouts();
    const auto standaarden = Berichtdefinities::Standaarden();
    ASSERT_EQ(layouts.size(), standaarden.size());
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        const builtin::Layout& layout = layouts[i];
        const Bericht& bericht = *standaarden[i];
        SCOPED_TRACE(layout.Bestand);
        EXPECT_EQ(layout.Klasse, bericht.Klasse());
        EXPECT_EQ(layout.Bestand, std::string(layout.Klasse) + ".layout");
        EXPECT_EQ(layout.Standaard, bericht.Standaard);
        EXPECT_EQ(layout.Versie, bericht.Versie);
        EXPECT_EQ(layout.Subversie, bericht.Subversie);
        // The four-iterator form also fails when the two code lists differ in length.
        EXPECT_TRUE(std::equal(layout.Codes.begin(), layout.Codes.end(), bericht.Codes.begin(),
                               bericht.Codes.end()));
    }
}

// Repeated calls must hand out the same storage and the same definition pointers. FindBericht must
// answer with the registry's own entry 24, not with some other object.
TEST(Registry, IsBuiltOnceAndHandsOutTheSameObjects) {
    const auto first = Berichtdefinities::Standaarden();
    // Copied, so the comparison does not depend on first's storage.
    const std::vector<const Bericht*> before(first.begin(), first.end());
    const auto second = Berichtdefinities::Standaarden();
    EXPECT_EQ(first.data(), second.data());
    ASSERT_EQ(second.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(second[i], before[i]);
    EXPECT_EQ(Berichtdefinities::FindBericht("249", "01", "00"), before[24]);
}

// Code, version and subversion are matched as text. A version "7" therefore finds nothing for
// "07", and a code with a leading blank matches no definition. A case with no class expects
// nullptr.
TEST(FindBericht, AnswersHeaderTriplesByFirstMatch) {
    const struct {
        std::string_view code, versie, subversie;
        std::optional<std::string_view> klasse;
    } cases[] = {
        {"101", "07", "02", "ZH308V0702"},
        {"103", "07", "02", "ZH308V0702"},  // any of the definition's codes answers
        {"101", "09", "00", "ZH308V0900"},
        {"106", "07", "02", "AP304V0702"},
        {"193", "08", "00", "AP304V0800"},
        {"101", "7", "02", std::nullopt},   // no numeric reading
        {"106", "08", "00", std::nullopt},  // AP304 08.00 answers only to 193
        {" 101", "07", "02", std::nullopt},
        {"183", "01", "01", "FZ301V0101"},
        {"183", "02", "00", "FZ301V0200"},
        {"450", "02", "00", "JW303V0200"},
        {"450", "01", "00", std::nullopt},
        {"517", "01", "01", "QA302V0101"},
        {"524", "02", "00", "QA302V0200"},
        {"430", "01", "04", "AW319V0104"},
        {"431", "01", "04", "AW320V0104"},
        {"189", "01", "00", "ZH310V0100"},
        {"246", "01", "00", "ZV303V0100"},
        // Codes the table leaves open, as filled in.
        {"181", "02", "01", "GZ311V0201"},
        {"181", "02", "00", "GZ311V0200"},
        {"182", "02", "01", "GZ312V0201"},
        {"416", "01", "00", "WMO303V0100"},
        {"191", "01", "01", "EF301V0101"},
        {"192", "01", "01", "EF302V0101"},
        {"518", "01", "01", "QZ302V0101"},
        {"570", "02", "00", "QF302V0200"},
        {"513", "02", "00", "QF301V0200"},
        {"513", "01", "00", "QF301V0100"},
        // The standard's title stood where QF301 02.00's code belongs; it is no code.
        {"EI Aanleverspecificaties schadelastinformatie farmaceutische hulp", "02", "00",
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.code << "\" " << c.versie << ' ' << c.subversie);
        const Bericht* found = Berichtdefinities::FindBericht(c.code, c.versie, c.subversie);
        if (!c.klasse) {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(ClassName(*found), *c.klasse);
    }
}

// No two definitions may share a three-character code with the same version and subversion, so
// FindBericht's first match is the only match for such a triple. emplace reports a clash and
// points at the first holder, which the message names. Codes of other lengths are not checked.
TEST(FindBericht, NoTwoDefinitionsShareAThreeDigitTriple) {
    std::map<std::tuple<std::string_view, std::string_view, std::string_view>, std::string> seen;
    for (const Bericht* bericht : Berichtdefinities::Standaarden())
        for (std::string_view code : bericht->Codes) {
            if (code.size() != 3)
                continue;
            auto [it, fresh] = seen.emplace(std::tuple{code, bericht->Versie, bericht->Subversie},
                                            ClassName(*bericht));
            EXPECT_TRUE(fresh) << code << " " << bericht->Versie << bericht->Subversie << ": "
                               << it->second << " and " << ClassName(*bericht);
        }
}

// Kinds match exactly. Neither "1 " nor "1" finds "01" in any definition, and "98" is absent from
// the two classes named.
TEST(FindRegel, FindsRecordKindsExactly) {
    EXPECT_EQ(Find("GZ340V0100")->FindRegel("98"), nullptr);
    EXPECT_EQ(Find("JW306V0304")->FindRegel("98"), nullptr);
    EXPECT_EQ(Record("JW306V0304", "27").Naam, "Zorgzwaartepakketrecord (geleverd)");
    for (const Bericht* bericht : Berichtdefinities::Standaarden()) {
        EXPECT_EQ(bericht->FindRegel("1 "), nullptr) << ClassName(*bericht);
        EXPECT_EQ(bericht->FindRegel("1"), nullptr) << ClassName(*bericht);
    }
}

// Field lookups on the data, as the caret, double-click and panel use them.
TEST(FieldLookups, FindTheFieldsThatTheLayoutsPlace) {
    // The three lookups. positie is the argument of At and StartingAt. found is the expected
    // ToString() and start the expected Start; std::nullopt means no field.
    enum class By { At, StartingAt, Naam };
    const struct {
        std::string_view klasse, kenmerk;
        By by;
        int positie;
        std::string_view naam;  // the argument of By::Naam
        std::optional<std::string_view> found;
        int start;
    } cases[] = {
        {"GZ340V0100", "01", By::At, 0, {}, "Kenmerk Record", 0},
        {"GZ340V0100", "01", By::At, 2, {}, "Kenmerk Record", 0},  // boundary: earlier field
        {"GZ340V0100", "01", By::At, 3, {}, "Code Externe-integratiebericht", 2},
        {"GZ340V0100", "01", By::At, 31, {}, "Berichtnummer", 25},
        {"GZ340V0100", "01", By::At, 32, {}, "Reserve", 31},
        {"GZ340V0100", "01", By::At, 170, {}, "Reserve", 31},  // the record's length
        {"GZ340V0100", "01", By::At, 171, {}, std::nullopt, 0},
        {"GZ340V0100", "01", By::At, -1, {}, std::nullopt, 0},
        {"GZ340V0100", "01", By::StartingAt, 31, {}, "Reserve", 31},
        {"GZ340V0100", "01", By::StartingAt, 30, {}, std::nullopt, 0},
        {"ZH309V0702", "01", By::At, 310, {}, "Reserve", 117},
        {"ZH309V0702", "01", By::At, 311, {}, "Referentienummer Zorgverzekeraar", 310},
        {"ZH309V0702", "01", By::At, 370, {}, "Reserve", 354},
        {"QH301V0101", "04", By::At, 125, {}, "Indicatie Debet/credit (03)", 124},
        {"QH301V0101", "04", By::At, 126, {}, "Referentienummer Dit Prestatierecord", 125},
        {"AP305V0702", "01", By::Naam, 0, "Reserve", "Reserve", 117},  // first of two
        {"EF301V0101", "01", By::At, 14, {}, "Uzovi-nummer ", 13},
        {"EF301V0101", "01", By::Naam, 0, "Uzovi-nummer ", "Uzovi-nummer ", 13},
        {"EF301V0101", "01", By::Naam, 0, "Uzovi-nummer", std::nullopt, 0},  // no trimming
        {"ZV303V0100", "98", By::Naam, 0, "Status Aanlevering Record", "Status Aanlevering Record", 158},
    };
    // Naam lookups compare the whole name, trailing blank included. Among fields that share a
    // name, the first one is found.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.klasse << " " << c.kenmerk << " positie " << c.positie
                                        << " naam \"" << c.naam << '"');
        const Regel& regel = Record(c.klasse, c.kenmerk);
        // Picks the lookup the case names; the same checks then apply to any of them.
        const Veld* veld = c.by == By::At           ? regel.FindVeldAt(c.positie)
                           : c.by == By::StartingAt ? regel.FindVeldStartingAt(c.positie)
                                                    : regel.FindVeldByNaam(c.naam);
        if (!c.found) {
            EXPECT_EQ(veld, nullptr);
            continue;
        }
        ASSERT_NE(veld, nullptr);
        EXPECT_EQ(veld->ToString(), *c.found);
        EXPECT_EQ(veld->Start, c.start);
    }
}

TEST(RecordLayouts, ReturnBlocksAndCommentRecordsSitWhereTheTablesPutThem) {
    // AP305 08.00's header has filler from 117 up to the return block at 360. Because a field's
    // end position still belongs to it, column 360 resolves to the filler, while the exact start
    // finds the reference. The last filler, 404 + 26, ends the record at 430.
    const Regel& ap305 = Record("AP305V0800", "01");
    EXPECT_EQ(ap305.FindVeldStartingAt(360)->Naam, "Referentienummer Zorgverzekeraar");
    EXPECT_EQ(ap305.FindVeldAt(360)->Start, 117);  // the filler reaches the return block
    EXPECT_EQ(ap305.Velden.back().Naam, "Reserve");
    EXPECT_EQ(ap305.Velden.back().Start, 404);
    EXPECT_EQ(ap305.Velden.back().Lengte, 26);

    // HA305's comment record has 16 fields and is 380 wide.
    const Regel& ha305 = Record("HA305V0402", "98");
    EXPECT_EQ(ha305.Velden.size(), 16u);
    EXPECT_EQ(RecordLength(ha305), 380);
    EXPECT_EQ(ha305.FindVeldStartingAt(310)->Naam, "Code Verwerking");

    const Regel& zv303 = Record("ZV303V0100", "98");
    // The field at 158 in ZV303's comment record is one column wide.
    EXPECT_EQ(zv303.FindVeldStartingAt(158)->Eind, 159);

    // EF302's header carries two numbered fillers, and the record is 1370 wide.
    const Regel& ef302 = Record("EF302V0101", "01");
    EXPECT_EQ(ef302.FindVeldStartingAt(51)->Naam, "Reserve (01)");
    EXPECT_EQ(ef302.Velden.back().Naam, "Reserve (02)");
    EXPECT_EQ(RecordLength(ef302), 1370);

    // Every QH301 01.01 record shown here is 250 wide.
    for (std::string_view kenmerk : {"01", "02", "04", "99"})
        EXPECT_EQ(RecordLength(Record("QH301V0101", kenmerk)), 250) << kenmerk;
    EXPECT_EQ(RecordLength(Record("GZ340V0100", "01")), 170);
}

// Names are compared byte for byte with the catalogue's text, including any trailing blank, so a
// layout that trims or re-encodes them fails here.
TEST(Texts, UnicodeLettersAndTrailingBlanksArePartOfTheNames) {
    // Bytes spelled out, so that the test does not share the compiler's reading of the source.
    EXPECT_EQ(Record("ZV303V0100", "02").Naam, "Cli\xc3\xab" "ntrecord");
    EXPECT_EQ(Record("ZV303V0100", "09").Naam, "Functierecord (ge\xc3\xaf" "ndiceerd)");
    EXPECT_EQ(Record("EF301V0101", "18").Naam, "(e)125 formulierrecord ");
    EXPECT_EQ(Record("EF302V0101", "18").Naam, "(e)125 formulierrecord ");
    EXPECT_EQ(Record("EF301V0101", "01").FindVeldStartingAt(13)->Naam, "Uzovi-nummer ");
}

}  // namespace
}  // namespace korvex
