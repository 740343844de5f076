/*
 * Turns a LayoutFault into one short sentence in Dutch or English. Message picks the Dutch or the
 * English writer, and Describe puts the fault's line in front when it has one. Each writer is one
 * switch over the fault kind. Each case reads only the parameters that kind fills in (subject,
 * word, value, expected, extra) and builds its text with the small helpers for quoting, numbers
 * and hex codes. The two writers hold the same cases in the same order, and a kind with no case
 * falls through to the writer's fallback text.
 */
#include "LayoutFault.h"

#include <string_view>

namespace korvex {

namespace {

// Wraps the text in single quotes with no escaping, so abc becomes 'abc' and an empty word shows
// as ''.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    quoted += text;
    quoted += '\'';
    return quoted;
}

// The column rule for BadKolommen in either language, kept in one place so both writers state the
// same rule.
std::string KolommenRule(Language language) {
    return language == Language::Dutch
               ? "start eind lengte type patroon verplicht, dan naar keuze nummer sleutel "
                 "codelijst (elk ten hoogste eens), en als laatste naam"
               : "start eind lengte type patroon verplicht, then any of nummer sleutel codelijst "
                 "(each at most once), and naam last";
}

// Tells MisplacedKeyword which sentence to use: these three keywords belong right after a record
// line, and every other keyword is placed in the head.
bool IsRecordKeyword(std::string_view keyword) {
    return keyword == "bron" || keyword == "ouder" || keyword == "voorkomen";
}

// Decimal text of a fault number, negative values included.
std::string N(std::int64_t number) { return std::to_string(number); }

// Shows the low eight bits of a code as two uppercase hex digits: 0x1F gives "0x1F" and 7 gives
// "0x07". Higher bits are not shown.
std::string Hex(std::int64_t code) {
    constexpr char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    text += digits[(code >> 4) & 0xF];
    text += digits[code & 0xF];
    return text;
}

// Names the header field by its number. 2 and 3 have their own names, and every other value, 4
// included, gives the subversion.
std::string_view HeaderFieldName(std::int64_t number, Language language) {
    const bool nl = language == Language::Dutch;
    switch (number) {
    case 2: return nl ? "de berichtcode" : "the message code";
    case 3: return nl ? "het versienummer" : "the version";
    default: return nl ? "het subversienummer" : "the subversion";
    }
}

// The start-end place of that field in the header record, counted from 1 and matching
// HeaderFieldName's numbering: 2 is 3-5, 3 is 6-7, anything else 8-9.
std::string HeaderFieldPlace(std::int64_t number) {
    switch (number) {
    case 2: return "3-5";
    case 3: return "6-7";
    default: return "8-9";
    }
}

// Dutch text for each kind. Each case uses only the parameters the kind's declaration lists; the
// others are empty or 0 and are never read.
std::string Dutch(const LayoutFault& f) {
    using K = LayoutFaultKind;
    switch (f.kind) {
    case K::FileTooLarge:
        return "het bestand is " + N(f.value) + " bytes groot; ten hoogste " + N(f.expected) +
               " is toegestaan";
    case K::Unreadable: return "het bestand kan niet worden gelezen";
    case K::DuplicateClass:
        return f.subject + " staat al in " + f.word + "; dit bestand wordt niet gebruikt";
    case K::NotARegularFile: return "dit is geen gewoon bestand; het wordt niet gelezen";
    case K::FolderTooLarge:
        return "de layoutbestanden ervoor zijn samen al " + N(f.value) + " bytes; ten hoogste " + N(f.expected) +
               " worden gelezen";
    case K::NoRecords: return "het bestand bevat geen records";
    case K::NoHeaderRecord: return "het voorlooprecord 01 ontbreekt";
    case K::TooManyFaults:
        return "meer dan " + N(f.value) + " fouten; de rest is niet gecontroleerd";
    case K::LineTooLong:
        return "de regel is " + N(f.value) + " bytes lang; ten hoogste " + N(f.expected) +
               " is toegestaan";
    case K::InvalidUtf8: return "ongeldige UTF-8 bij byte " + N(f.value) + " van de regel";
    case K::NulByte: return "een NUL-byte bij byte " + N(f.value) + " van de regel";
    case K::ControlCharacter:
        return "stuurteken " + Hex(f.expected) + " bij byte " + N(f.value) + " van de regel";
    case K::UnknownKeyword: return "onbekend sleutelwoord " + Quoted(f.word);
    // Here value is the line where the keyword first stood, not a byte count.
    case K::RepeatedKeyword:
        return Quoted(f.subject) + " staat er al (op regel " + N(f.value) + ")";
    case K::MisplacedKeyword:
        // A record keyword in the wrong place must have come after field lines. Any other keyword
        // must have come inside a record.
        return IsRecordKeyword(f.subject)
                   ? Quoted(f.subject) + " hoort direct na de recordregel, vóór de velden"
                   : Quoted(f.subject) + " hoort in de kop, vóór het eerste record";
    case K::FieldOutsideRecord: return "een veld vóór de eerste 'record'-regel";
    case K::MissingKeyword: return "de kop mist " + Quoted(f.subject);
    case K::MissingValue:
        // A bare record line lacks both its kind and its name, so it gets its own sentence instead
        // of the general "mist een waarde".
        return f.subject == "record" ? "'record' mist het recordkenmerk en de naam"
                                     : Quoted(f.subject) + " mist een waarde";
    case K::ExtraValue:
        return Quoted(f.subject) + " heeft één waarde; " + Quoted(f.word) + " is er een te veel";
    case K::BadStandaard:
        return "standaard " + Quoted(f.word) +
               " is niet twee of drie hoofdletters gevolgd door drie cijfers";
    case K::BadVersie: return f.subject + " " + Quoted(f.word) + " is niet twee cijfers";
    case K::BadCode: return "code " + Quoted(f.word) + " is niet drie cijfers of \"\"";
    case K::BadKenmerk: return "recordkenmerk " + Quoted(f.word) + " is niet twee cijfers";
    case K::RepeatedKenmerk:
        return "record " + f.subject + " komt al voor (op regel " + N(f.value) + ")";
    case K::TooManyRecords: return "meer dan " + N(f.expected) + " records";
    case K::EmptyRecord: return "record " + f.subject + " heeft geen velden";
    case K::TooManyFields:
        return "record " + f.subject + " heeft meer dan " + N(f.expected) + " velden";
    case K::EmptyName:
        return f.subject == "record" ? "het record heeft geen naam" : "het veld heeft geen naam";
    case K::MissingColumns:
        return "een veldregel heeft " + N(f.expected) + " kolommen (" + f.subject +
               "); deze heeft er " + N(f.value);
    case K::BadKolommen:
        // An empty word means the columns broke no rule about a single column and only naam is
        // missing or not last. Otherwise word is the column that does not fit.
        return "de kolommen zijn " + KolommenRule(Language::Dutch) +
               (f.word.empty() ? std::string("; 'naam' ontbreekt of staat niet als laatste")
                               : "; " + Quoted(f.word) + " past daar niet");
    case K::BadNumber: return f.subject + " " + Quoted(f.word) + " is geen getal";
    case K::NumberOutOfRange:
        return f.subject + " " + f.word + " ligt niet tussen 1 en " + N(f.expected);
    case K::BadType: return "type " + Quoted(f.word) + " is niet N, AN of -";
    case K::BadVerplicht: return "verplicht " + Quoted(f.word) + " is niet één hoofdletter of -";
    case K::BadNummer: return "nummer " + Quoted(f.word) + " is niet vier cijfers of -";
    case K::ForeignNummer:
        return "nummer " + f.word + " hoort niet bij record " + f.subject +
               " (de eerste twee cijfers zijn het recordkenmerk)";
    case K::RepeatedNummer:
        return "nummer " + f.word + " komt al voor in dit record (op regel " + N(f.value) + ")";
    case K::BadSleutel: return "sleutel " + Quoted(f.word) + " is niet T, L of -";
    case K::TextOutsideField: return Quoted(f.subject) + " hoort na een veldregel van een record";
    case K::BadOuder: return "ouder " + Quoted(f.word) + " is niet een recordkenmerk, - of *";
    case K::UnknownOuder:
        return "record " + f.subject + " hoort onder record " + f.word + ", dat het bestand niet heeft";
    case K::OuderCycle: return "record " + f.subject + " hoort (via zijn ouders) onder zichzelf";
    // The subject picks the bound. Only the maximum may be *, and its range starts at 1, not 0.
    case K::BadAantal:
        return std::string(f.subject == "maximum" ? "het grootste aantal " : "het kleinste aantal ") +
               Quoted(f.word) +
               (f.subject == "maximum" ? " is geen getal van 1 tot 999999999 of *"
                                       : " is geen getal van 0 tot 999999999");
    case K::AantalOrder:
        return "het kleinste aantal " + N(f.value) + " is groter dan het grootste " + N(f.expected);
    case K::HalfStructure:
        return "het record mist " + Quoted(f.subject) + ": 'ouder' en 'voorkomen' staan er allebei of geen van beide";
    // extra is the previous field's eind, or 0 for a record's first field. Example: previous eind
    // 10 and start 12 give "veld begint op 12, verwacht 11 (het vorige veld eindigt op 10)".
    case K::StartGap:
        return "veld begint op " + N(f.value) + ", verwacht " + N(f.expected) +
               (f.extra == 0 ? std::string(" (het eerste veld van een record)")
                             : " (het vorige veld eindigt op " + N(f.extra) + ")");
    case K::EindMismatch:
        // expected is start + lengte - 1. For example, start 5 with lengte 3 expects eind 7, so an
        // eind of 8 is reported as "eindigt op 8, verwacht 7".
        return "veld eindigt op " + N(f.value) + ", verwacht " + N(f.expected) +
               " (start + lengte - 1)";
    case K::KindFieldWidth:
        return "het eerste veld is het recordkenmerk en is 2 breed, niet " + N(f.value);
    case K::HeaderTooFewFields:
        return "het voorlooprecord heeft ten minste 4 velden (recordkenmerk, berichtcode, "
               "versie, subversie); het heeft er " + N(f.value);
    case K::HeaderField:
        // string_view has no operator+ with string literals, so the name is turned into a
        // std::string first. value chooses the field, and expected-extra is where the file put it.
        return std::string(HeaderFieldName(f.value, Language::Dutch)) + " staat in het voorlooprecord op " +
               HeaderFieldPlace(f.value) + ", niet op " + N(f.expected) + "-" + N(f.extra);
    }
    // Reached only for a kind value that matches no case, since the switch has no default.
    return "onbekende fout";
}

// English text for each kind, case by case the same parameters and structure as Dutch.
std::string English(const LayoutFault& f) {
    using K = LayoutFaultKind;
    switch (f.kind) {
    case K::FileTooLarge:
        return "the file is " + N(f.value) + " bytes; at most " + N(f.expected) + " are allowed";
    case K::Unreadable: return "the file cannot be read";
    case K::DuplicateClass:
        return f.subject + " is already given by " + f.word + "; this file is not used";
    case K::NotARegularFile: return "this is no regular file; it is not read";
    case K::FolderTooLarge:
        return "the layout files before it hold " + N(f.value) + " bytes together; at most " + N(f.expected) +
               " are read";
    case K::NoRecords: return "the file has no records";
    case K::NoHeaderRecord: return "the header record 01 is missing";
    case K::TooManyFaults: return "more than " + N(f.value) + " faults; the rest is not checked";
    case K::LineTooLong:
        return "the line is " + N(f.value) + " bytes; at most " + N(f.expected) + " are allowed";
    case K::InvalidUtf8: return "invalid UTF-8 at byte " + N(f.value) + " of the line";
    case K::NulByte: return "a NUL byte at byte " + N(f.value) + " of the line";
    case K::ControlCharacter:
        return "control character " + Hex(f.expected) + " at byte " + N(f.value) + " of the line";
    case K::UnknownKeyword: return "unknown keyword " + Quoted(f.word);
    case K::RepeatedKeyword:
        return Quoted(f.subject) + " is given again (first on line " + N(f.value) + ")";
    case K::MisplacedKeyword:
        return IsRecordKeyword(f.subject)
                   ? Quoted(f.subject) + " belongs right after the record line, before the fields"
                   : Quoted(f.subject) + " belongs in the head, before the first record";
    case K::FieldOutsideRecord: return "a field before the first 'record' line";
    case K::MissingKeyword: return "the head has no " + Quoted(f.subject);
    case K::MissingValue:
        return f.subject == "record" ? "'record' needs a record kind and a name"
                                     : Quoted(f.subject) + " needs a value";
    case K::ExtraValue:
        return Quoted(f.subject) + " takes one value; " + Quoted(f.word) + " is one too many";
    case K::BadStandaard:
        return "standard " + Quoted(f.word) +
               " is not two or three capital letters followed by three digits";
    case K::BadVersie: return f.subject + " " + Quoted(f.word) + " is not two digits";
    case K::BadCode: return "code " + Quoted(f.word) + " is not three digits or \"\"";
    case K::BadKenmerk: return "record kind " + Quoted(f.word) + " is not two digits";
    case K::RepeatedKenmerk:
        return "record " + f.subject + " is given again (first on line " + N(f.value) + ")";
    case K::TooManyRecords: return "more than " + N(f.expected) + " records";
    case K::EmptyRecord: return "record " + f.subject + " has no fields";
    case K::TooManyFields:
        return "record " + f.subject + " has more than " + N(f.expected) + " fields";
    case K::EmptyName:
        return f.subject == "record" ? "the record has no name" : "the field has no name";
    case K::MissingColumns:
        return "a field line has " + N(f.expected) + " columns (" + f.subject + "); this one has " +
               N(f.value);
    case K::BadKolommen:
        return "the columns are " + KolommenRule(Language::English) +
               (f.word.empty() ? std::string("; 'naam' is missing or not last")
                               : "; " + Quoted(f.word) + " does not fit there");
    case K::BadNumber: return f.subject + " " + Quoted(f.word) + " is not a number";
    case K::NumberOutOfRange:
        return f.subject + " " + f.word + " is not between 1 and " + N(f.expected);
    case K::BadType: return "type " + Quoted(f.word) + " is not N, AN or -";
    case K::BadVerplicht: return "verplicht " + Quoted(f.word) + " is not one capital letter or -";
    case K::BadNummer: return "nummer " + Quoted(f.word) + " is not four digits or -";
    case K::ForeignNummer:
        return "nummer " + f.word + " does not belong to record " + f.subject +
               " (its first two digits are the record kind)";
    case K::RepeatedNummer:
        return "nummer " + f.word + " is given again in this record (first on line " + N(f.value) + ")";
    case K::BadSleutel: return "sleutel " + Quoted(f.word) + " is not T, L or -";
    case K::TextOutsideField: return Quoted(f.subject) + " belongs after a field line of a record";
    case K::BadOuder: return "ouder " + Quoted(f.word) + " is not a record kind, - or *";
    case K::UnknownOuder:
        return "record " + f.subject + " belongs under record " + f.word + ", which the file does not have";
    case K::OuderCycle: return "record " + f.subject + " comes (through its parents) under itself";
    case K::BadAantal:
        return std::string(f.subject == "maximum" ? "the most " : "the least ") + Quoted(f.word) +
               (f.subject == "maximum" ? " is not a number from 1 to 999999999 or *"
                                       : " is not a number from 0 to 999999999");
    case K::AantalOrder:
        return "the least " + N(f.value) + " is more than the most " + N(f.expected);
    case K::HalfStructure:
        return "the record lacks " + Quoted(f.subject) + ": 'ouder' and 'voorkomen' come both or neither";
    case K::StartGap:
        // Same choice as the Dutch case: extra 0 marks a record's first field, and otherwise the
        // previous eind is given to explain the expected start.
        return "field starts at " + N(f.value) + ", expected " + N(f.expected) +
               (f.extra == 0 ? std::string(" (the first field of a record)")
                             : " (the previous field ends at " + N(f.extra) + ")");
    case K::EindMismatch:
        return "field ends at " + N(f.value) + ", expected " + N(f.expected) +
               " (start + lengte - 1)";
    case K::KindFieldWidth:
        return "the first field is the record kind and is 2 wide, not " + N(f.value);
    case K::HeaderTooFewFields:
        return "the header record needs at least 4 fields (record kind, message code, version, "
               "subversion); it has " + N(f.value);
    case K::HeaderField:
        // Example: value 3, expected 5, extra 6 reads "the version lies at 6-7 in the header
        // record, not at 5-6".
        return std::string(HeaderFieldName(f.value, Language::English)) + " lies at " +
               HeaderFieldPlace(f.value) + " in the header record, not at " + N(f.expected) + "-" +
               N(f.extra);
    }
    // Fallback for a kind value outside every case.
    return "unknown fault";
}

}  // namespace

std::string Message(const LayoutFault& fault, Language language) {
    // Any language value other than Dutch gives English.
    return language == Language::Dutch ? Dutch(fault) : English(fault);
}

std::string Describe(const LayoutFault& fault, Language language) {
    if (fault.line <= 0)
        return Message(fault, language);
    return (language == Language::Dutch ? "regel " : "line ") + std::to_string(fault.line) + ": " +
           Message(fault, language);
}

}  // namespace korvex
