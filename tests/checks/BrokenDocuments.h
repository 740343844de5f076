// Copies of the correct GZ321 document that each break one rule, mostly by
// changing one field: the engine's tests and the korvex tool's expect exactly
// that rule's finding of each.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "Gz321Document.h"
#include "checks/Finding.h"

namespace korvex::checks::fixtures {

// One broken document: a name for test output, the single Rule expected, the field the finding
// names, and the function that applies the break.
struct Broken {
    std::string_view name;
    Rule rule;
    std::string_view veld;  // empty: a line or file finding
    // Breaks the document; gives its text and the line of the finding.
    std::function<std::pair<std::string, std::size_t>(Gz321Document&)> make;
};

// Changes one field and gives back the document's text with that same line as the finding's line.
inline std::pair<std::string, std::size_t> SetField(Gz321Document& doc, std::size_t line, std::string_view veld,
                                                    std::string_view value) {
    doc.Set(line, veld, value);
    return {doc.Join(), line};
}

// The n-th LF of the text replaced by another line end; the line it ends.
inline std::pair<std::string, std::size_t> ReplaceLineEnd(const Gz321Document& doc, std::size_t line,
                                                          std::string_view end) {
    std::string text = doc.Join();
    std::size_t at = 0;
    for (std::size_t i = 0; i <= line; ++i)
        at = text.find('\n', i == 0 ? 0 : at + 1);
    // Built anew rather than replaced in place: GCC 12 warns (-Wrestrict) of an overlap that cannot happen.
    return {text.substr(0, at) + std::string(end) + text.substr(at + 1), line};
}

// Each make changes the document it is given in place, so applying two entries to one document
// would combine their faults.
inline const Broken brokenDocuments[] = {
    {"mandatory field blank", Rule::FieldMandatory, "Naam Verzekerde (01)",
     [](Gz321Document& d) { return SetField(d, d.LineOf("02"), "Naam Verzekerde (01)", ""); }},
    {"filler not blank", Rule::FieldFiller, "Reserve",
     [](Gz321Document& d) { return SetField(d, d.LineOf("04"), "Reserve", "x"); }},
    {"letter in a numeric code", Rule::FieldNumeric, "Zorgverlenerscode Behandelaar/uitvoerder",
     [](Gz321Document& d) {
         return SetField(d, d.LineOf("06"), "Zorgverlenerscode Behandelaar/uitvoerder", "1234567A");
     }},
    {"31 February", Rule::FieldDate, "Begindatum Prestatie",
     [](Gz321Document& d) { return SetField(d, d.LineOf("04", 1), "Begindatum Prestatie", "20230231"); }},
    {"postcode in lower case", Rule::FieldPattern, "Postcode (huisadres) Verzekerde",
     [](Gz321Document& d) { return SetField(d, d.LineOf("02"), "Postcode (huisadres) Verzekerde", "1234ab"); }},
    {"citizen service number off by one digit", Rule::FieldBsn, "Burgerservicenummer (bsn) Verzekerde",
     [](Gz321Document& d) {
         return SetField(d, d.LineOf("17"), "Burgerservicenummer (bsn) Verzekerde", "123456783");
     }},
    {"line cut short", Rule::RecordLengthShort, "",
     [](Gz321Document& d) {
         // Shortened to 305 characters, below its record's width.
         d.lines[d.LineOf("06")].resize(305);
         return std::pair{d.Join(), d.LineOf("06")};
     }},
    {"line too long", Rule::RecordLengthLong, "",
     [](Gz321Document& d) {
         // Two blanks appended, so the line is longer than its record.
         d.lines[d.LineOf("17")] += "  ";
         return std::pair{d.Join(), d.LineOf("17")};
     }},
    // The activity records' counter made to count none, so that only the kind is wrong.
    {"unknown record kind", Rule::RecordKindUnknown, "",
     [](Gz321Document& d) {
         d.Set(d.LineOf("99"), "Aantal Zorgactiviteitrecords", "000000");
         return SetField(d, d.LineOf("16"), "Kenmerk Record", "15");
     }},
    {"activity record after the time record", Rule::RecordOrder, "",
     [](Gz321Document& d) {
         const std::size_t activity = d.LineOf("16");
         // The activity record and the line after it trade places. The finding stands at activity
         // + 1, where the activity record now is.
         std::swap(d.lines[activity], d.lines[activity + 1]);
         d.Renumber();  // moved, not misnumbered
         return std::pair{d.Join(), activity + 1};
     }},
    {"comment naming another detail record", Rule::RecordOrderComment, "Identificatie Detailrecord",
     [](Gz321Document& d) {
         return SetField(d, d.LineOf("98"), "Identificatie Detailrecord", Gz321Document::Digits(3, 12));
     }},
    {"header kind broken", Rule::FileHeaderMissing, "",
     [](Gz321Document& d) { return SetField(d, 0, "Kenmerk Record", "0X"); }},
    {"header version unknown", Rule::FileHeaderUnrecognised, "",
     [](Gz321Document& d) { return SetField(d, 0, "Versienummer Berichtstandaard", "07"); }},
    {"second header", Rule::FileHeaderRepeated, "",
     [](Gz321Document& d) {
         // A copy of the header goes in at index 2, and the finding is on that copy.
         d.lines.insert(d.lines.begin() + 2, d.lines[0]);
         return std::pair{d.Join(), std::size_t{2}};
     }},
    {"no trailer", Rule::FileTrailerMissing, "",
     [](Gz321Document& d) {
         // The trailer is removed. The finding is reported on the last remaining line.
         d.lines.pop_back();
         return std::pair{d.Join(), d.lines.size() - 1};
     }},
    {"second trailer", Rule::FileTrailerRepeated, "",
     [](Gz321Document& d) {
         // The trailer is written twice, and the finding is on the second copy.
         d.lines.push_back(d.lines.back());
         return std::pair{d.Join(), d.lines.size() - 1};
     }},
    {"empty line after the trailer", Rule::FileAfterTrailer, "",
     [](Gz321Document& d) { return std::pair{d.Join() + "\n", d.lines.size()}; }},
    {"one CR LF among LF", Rule::FileLineEnd, "", [](Gz321Document& d) { return ReplaceLineEnd(d, 3, "\r\n"); }},
    {"a lone CR", Rule::FileLineEnd, "", [](Gz321Document& d) { return ReplaceLineEnd(d, 3, "\r"); }},
    // What the definition's types, code lists, structure and keys tell.
    {"a numeric field left blank", Rule::FieldNumeric, "Btw-percentage Declaratiebedrag",
     [](Gz321Document& d) { return SetField(d, d.LineOf("06"), "Btw-percentage Declaratiebedrag", "    "); }},
    {"a trailer counter left blank", Rule::FieldNumeric, "Aantal Commentaarrecords",
     [](Gz321Document& d) { return SetField(d, d.LineOf("99"), "Aantal Commentaarrecords", "      "); }},
    {"a count of zeros", Rule::FieldZero, "Aantal Uitgevoerde Prestaties",
     [](Gz321Document& d) { return SetField(d, d.LineOf("06"), "Aantal Uitgevoerde Prestaties", "0000"); }},
    {"an insurer of zeros, which the records below repeat", Rule::FieldZero, "Uzovi-nummer",
     [](Gz321Document& d) { return SetField(d, d.LineOf("02"), "Uzovi-nummer", "0000"); }},
    {"a name that starts with a blank", Rule::FieldAlignment, "Naam Verzekerde (01)",
     [](Gz321Document& d) { return SetField(d, d.LineOf("02"), "Naam Verzekerde (01)", " Jansen"); }},
    {"debit/credit neither D nor C", Rule::FieldCode, "Indicatie Debet/credit (01)",
     [](Gz321Document& d) { return SetField(d, d.LineOf("06"), "Indicatie Debet/credit (01)", "X"); }},
    {"a gender outside its list", Rule::FieldCode, "Code Geslacht Verzekerde",
     [](Gz321Document& d) { return SetField(d, d.LineOf("02"), "Code Geslacht Verzekerde", "3"); }},
    {"a time record before any performance", Rule::RecordParent, "",
     [](Gz321Document& d) {
         // A copy of the time record goes in at index 2, ahead of every performance. It is
         // renumbered and recounted so that only the parent rule is broken.
         d.lines.insert(d.lines.begin() + 2, d.lines[d.LineOf("17")]);
         d.Renumber();
         d.Recount();
         return std::pair{d.Join(), std::size_t{2}};
     }},
    {"a performance without its tariff", Rule::RecordChildMissing, "",
     [](Gz321Document& d) {
         const std::size_t performance = d.LineOf("04", 1);
         // The line right after the chosen performance is erased. The finding is reported on the
         // performance itself.
         d.lines.erase(d.lines.begin() + static_cast<long>(performance) + 1);
         d.Renumber();
         d.Recount();
         return std::pair{d.Join(), performance};
     }},
    {"a record written twice", Rule::RecordDuplicate, "",
     [](Gz321Document& d) {
         const std::size_t time = d.LineOf("17");
         // An identical copy is inserted before the time record, and it is not renumbered, so both
         // copies carry the same identification. The finding is on the second, at time + 1.
         d.lines.insert(d.lines.begin() + static_cast<long>(time), d.lines[time]);
         d.Recount();
         return std::pair{d.Join(), time + 1};
     }},
    {"a detail record misnumbered", Rule::RecordSequence, "Identificatie Detailrecord",
     [](Gz321Document& d) { return SetField(d, d.LineOf("06"), "Identificatie Detailrecord", "000000000009"); }},
    {"a tariff of another insured than its performance", Rule::RecordKey, "Burgerservicenummer (bsn) Verzekerde",
     [](Gz321Document& d) {
         return SetField(d, d.LineOf("06"), "Burgerservicenummer (bsn) Verzekerde", "111222333");
     }},
    {"no line end after the trailer", Rule::FileLastLineEnd, "",
     [](Gz321Document& d) {
         std::string text = d.Join();
         // Drops the last character of the joined text, the final LF, so the trailer line has no
         // line end.
         text.pop_back();
         return std::pair{text, d.lines.size() - 1};
     }},
    {"performance counter one short", Rule::FileCount, "Aantal Prestatierecords",
     [](Gz321Document& d) { return SetField(d, d.LineOf("99"), "Aantal Prestatierecords", "000002"); }},
    {"detail count wrong", Rule::FileCount, "Totaal Aantal Detailrecords",
     [](Gz321Document& d) { return SetField(d, d.LineOf("99"), "Totaal Aantal Detailrecords", "0000017"); }},
    {"a debit turned credit", Rule::FileTotal, "Totaal Declaratiebedrag",
     [](Gz321Document& d) {
         // One debit becomes a credit, which changes the sum the trailer should hold. The finding
         // stands on the trailer, where the total is.
         d.Set(d.LineOf("06", 2), "Indicatie Debet/credit (03)", "C");
         return std::pair{d.Join(), d.LineOf("99")};
     }},
};

// One fault of each of Vektis' levels, for the panel's grouping: N1 no line end
// after the trailer, N2 a time record written twice, N3 a date that is none, N4 a
// debit/credit indicator that is neither, N5 an activity record of another insured.
inline std::string OneFaultPerLevel(Gz321Document& doc, std::string_view lineEnd) {
    // An identical copy of the time record goes in before it, recounted so that the trailer counts
    // stay right.
    const std::size_t time = doc.LineOf("17");
    doc.lines.insert(doc.lines.begin() + static_cast<long>(time), doc.lines[time]);
    doc.Recount();
    doc.Set(doc.LineOf("02"), "Datum Geboorte Verzekerde", "19800231");
    doc.Set(doc.LineOf("06"), "Indicatie Debet/credit (01)", "X");
    doc.Set(doc.LineOf("16"), "Burgerservicenummer (bsn) Verzekerde", "111222333");
    // Joined with the given line end, then cut by that end's length. This removes the final line
    // end for LF and CRLF alike.
    std::string text = doc.Join(lineEnd);
    text.resize(text.size() - lineEnd.size());
    return text;
}

}  // namespace korvex::checks::fixtures
