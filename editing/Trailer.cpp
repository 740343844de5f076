/*
 * Recomputes a trailer's counters and totals from one full run of the document checker. Each field
 * that differs becomes a byte edit plus a readable change. UpdateTrailer refuses when the report
 * shows the structure is unsound, then finds the trailer line from the checker's tally. It writes
 * counts before sums, all through one shared write helper. A refusal clears both lists, so the
 * caller gets either the complete set of edits or none.
 */
#include "editing/Trailer.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "checks/DocumentCheck.h"
#include "checks/Names.h"

namespace korvex::editing {

namespace {

std::string Say(Language language, std::string_view dutch, std::string_view english) {
    return std::string(language == Language::Dutch ? dutch : english);
}

// A rule counts when it has a listed finding or a nonzero omitted count. So First can still return
// null, which both refusals below allow for.
bool Has(const checks::Report& report, checks::Rule rule) noexcept {
    return report.omitted[static_cast<std::size_t>(rule)] > 0 ||
           std::any_of(report.findings.begin(), report.findings.end(),
                       [rule](const checks::Finding& finding) { return finding.rule == rule; });
}

const checks::Finding* First(const checks::Report& report, checks::Rule rule) noexcept {
    const auto found = std::find_if(report.findings.begin(), report.findings.end(),
                                    [rule](const checks::Finding& finding) { return finding.rule == rule; });
    return found == report.findings.end() ? nullptr : &*found;
}

bool Blank(std::string_view text) noexcept { return text.find_first_not_of(' ') == std::string_view::npos; }

// Counters and totals are numbers, whatever type a definition gives them (the
// built-in definitions give none): zero-filled on the left, as the check reads them.
std::string ZeroFilled(std::string digits, std::int32_t length) {
    // Pads on the left only: digits longer than length stay whole, and FitValue then refuses them.
    // For example, "42" with length 6 becomes "000042".
    if (static_cast<std::int64_t>(digits.size()) < length)
        digits.insert(0, static_cast<std::size_t>(length) - digits.size(), '0');
    return digits;
}

}  // namespace

TrailerUpdate UpdateTrailer(const Bericht& bericht, std::string_view document, Encoding encoding,
                            Language language) {
    TrailerUpdate update;
    // Returns a copy of update with the reason set. The calls inside write ignore that copy and
    // rely on update itself having been changed.
    const auto refuse = [&](std::string reason) {
        update.refusal = std::move(reason);
        update.changes.clear();
        update.edits.clear();
        return update;
    };

    const Regel* trailer = bericht.FindRegel(checks::TrailerKind);
    if (trailer == nullptr)
        return refuse(Say(language, "de definitie kent geen sluitrecord", "the definition has no trailer record"));
    checks::CheckOptions options;
    options.encoding = encoding;
    checks::DocumentChecker checker(bericht, options);
    checker.Feed(document);
    const checks::Report report = checker.Finish();
    // The tally is read after Finish, once the checker has seen the whole document.
    const checks::TrailerTally tally = checker.Tally();
    if (!tally.line)
        return refuse(Say(language, "het bestand heeft geen sluitrecord", "the file has no trailer record"));
    if (Has(report, checks::Rule::FileTrailerRepeated)) {
        const checks::Finding* second = First(report, checks::Rule::FileTrailerRepeated);
        return refuse(Say(language, "het bestand heeft meer dan één sluitrecord", "the file has more than one trailer record") +
                      (second ? Say(language, " (ook regel ", " (also line ") + std::to_string(second->line + 1) + ")"
                              : std::string()));
    }
    if (Has(report, checks::Rule::RecordKindUnknown)) {
        const checks::Finding* unknown = First(report, checks::Rule::RecordKindUnknown);
        return refuse(Say(language, "regel ", "line ") + std::to_string(unknown ? unknown->line + 1 : 0) +
                      Say(language, " heeft een recordtype dat de definitie niet kent: ",
                          " has a record kind the definition does not know: ") +
                      std::string(unknown ? unknown->value.View() : std::string_view{}));
    }

    // Looks up the trailer line in the same bytes the checker read, counting line ends as the
    // checks do. A miss means the two counts disagree, and it is thrown rather than refused.
    const std::optional<LineSpan> found = LineAt(document, *tally.line);
    if (!found)
        throw std::out_of_range("the checker's trailer line is not in the document");
    const LineSpan span = *found;
    const std::string_view line = document.substr(span.begin, span.length);

    // One field of the trailer: its new characters, if they differ.
    const auto write = [&](const Veld& veld, const std::string& value, bool keepBlank = true) -> bool {
        const auto bytes = FieldBytes(line, encoding, veld.Start, veld.Lengte);
        if (!bytes) {
            refuse(Say(language, "het sluitrecord is te kort voor het veld ", "the trailer is too short for the field ") +
                   std::string(veld.Naam));
            return false;
        }
        const std::string_view before = line.substr(bytes->start, bytes->end - bytes->start);
        // An optional field left blank is kept blank. keepBlank is false only for the debit/credit
        // indicator, which follows its amount instead.
        if (keepBlank && Blank(before) && veld.Verplicht != "M")
            return true;  // left out, and the check lets it be
        Fit fit = FitValue(veld, value, encoding, language);
        if (!fit.Fits()) {
            refuse(std::string(veld.Naam) + ": " + fit.refusal);
            return false;
        }
        // An unchanged field gives neither an edit nor a change, so an up-to-date trailer gives
        // empty lists.
        if (fit.written == before)
            return true;
        update.changes.push_back({*tally.line, &veld, std::string(before), fit.written});
        // The line's start plus the field's byte start turns the offset into a position in the
        // whole document.
        update.edits.push_back({span.begin + bytes->start, bytes->end - bytes->start, std::move(fit.written)});
        return true;
    };

    // For example, 7 counted records in a field of length 4 are written as "0007".
    for (const checks::TrailerTally::Count& count : tally.counts)
        if (!write(*count.veld, ZeroFilled(std::to_string(count.counted), count.veld->Lengte)))
            return update;
    for (const checks::TrailerTally::Sum& sum : tally.sums) {
        if (!sum.sum)
            return refuse(std::string(sum.amount->Naam) +
                          Say(language, ": niet te berekenen, een bedrag of debet/credit-teken in een detailrecord is onleesbaar",
                              ": cannot be computed, an amount or debit/credit indicator in a detail record is unreadable"));
        const std::int64_t total = *sum.sum;
        // The magnitude goes through uint64 so that INT64_MIN negates without overflow; the sign
        // goes into the indicator. For example, a total of -1250 in a length-10 amount writes
        // "0000001250" and "C".
        const auto text = std::to_string(total < 0 ? -static_cast<std::uint64_t>(total) : static_cast<std::uint64_t>(total));
        if (!write(*sum.amount, ZeroFilled(text, sum.amount->Lengte)))
            return update;
        // The indicator follows its amount: blank when the amount is left out.
        const auto amountBytes = FieldBytes(line, encoding, sum.amount->Start, sum.amount->Lengte);
        // This reads the amount in the original line. When it is blank and optional, write left it
        // blank, so the indicator is skipped.
        if (amountBytes && Blank(line.substr(amountBytes->start, amountBytes->end - amountBytes->start)) &&
            sum.amount->Verplicht != "M")
            continue;
        if (!write(*sum.sign, total < 0 ? "C" : "D", false))
            return update;
    }
    // Fields were written in tally order. Apply needs ascending offsets, and the changes are
    // listed by the field's start column.
    std::sort(update.edits.begin(), update.edits.end(), [](const Edit& a, const Edit& b) { return a.offset < b.offset; });
    std::sort(update.changes.begin(), update.changes.end(),
              [](const Change& a, const Change& b) { return a.veld->Start < b.veld->Start; });
    return update;
}

}  // namespace korvex::editing
