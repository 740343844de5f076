// What is wrong with a layout file, where, and how to say it.
#pragma once

#include <cstdint>
#include <string>

namespace korvex {

// Each kind names the parameters it fills in; the others stay empty or 0.
enum class LayoutFaultKind {
    // The file as a whole (line 0).
    FileTooLarge,    // value: its size in bytes; expected: the limit
    Unreadable,      // the file could not be opened or read
    DuplicateClass,  // subject: the class; word: the earlier file that gives it
    NotARegularFile,  // a folder, a device, a pipe or a link to nothing, named as a layout file: not read
    FolderTooLarge,   // value: the bytes of the folder's files read before it; expected: the limit
    NoRecords,
    NoHeaderRecord,  // no record 01
    TooManyFaults,   // value: the number reported; the rest of the file is not checked
    // The bytes of a line; the rest of the line is not read.
    LineTooLong,       // value: its length in bytes; expected: the limit
    InvalidUtf8,       // value: the byte of the line (from 1) where it goes wrong
    NulByte,           // value: the byte of the line (from 1)
    ControlCharacter,  // value: the byte of the line (from 1); expected: the character's code
    // Keywords.
    UnknownKeyword,      // word
    RepeatedKeyword,     // subject: the keyword; value: the line where it stood first
    MisplacedKeyword,    // subject: the keyword (a head keyword in a record, a record's own after fields)
    FieldOutsideRecord,  // a field line before the first `record` line
    MissingKeyword,      // subject: the keyword the head lacks
    MissingValue,        // subject: the keyword
    ExtraValue,          // subject: the keyword; word: the first word too many
    // Values of the head and record lines.
    BadStandaard,     // word
    BadVersie,        // subject: `versie` or `subversie`; word
    BadCode,          // word
    BadKenmerk,       // word
    RepeatedKenmerk,  // subject: the kind; value: the line where it stood first
    TooManyRecords,   // expected: the limit
    EmptyRecord,      // subject: the kind
    TooManyFields,    // subject: the kind; expected: the limit
    EmptyName,        // subject: `record` or `veld`
    BadKolommen,      // word: the column that does not fit (empty: `naam` is not last)
    // Field lines.
    MissingColumns,    // value: the number of words on the line; expected: the columns wanted; subject: their names
    BadNumber,         // subject: the column; word
    NumberOutOfRange,  // subject: the column; word; expected: the largest allowed
    BadType,           // word
    BadVerplicht,      // word
    BadNummer,         // word
    ForeignNummer,     // subject: the record kind; word: the element number
    RepeatedNummer,    // word: the element number; value: the line where it stood first
    BadSleutel,        // word
    TextOutsideField,  // subject: the keyword (`waarden`, `toelichting`, ...)
    // A record's place in the message.
    BadOuder,          // word
    UnknownOuder,      // subject: the record kind; word: its parent, not a record of the file
    OuderCycle,        // subject: the record kind, which comes back under itself
    BadAantal,         // subject: `minimum` or `maximum`; word
    AantalOrder,       // value: the least; expected: the most
    HalfStructure,     // subject: the keyword the record lacks (`ouder` or `voorkomen`)
    // Positions, counted from 1 as in the file.
    StartGap,            // value: start; expected: the start wanted; extra: the previous eind (0: none)
    EindMismatch,        // value: eind; expected: start + lengte - 1
    KindFieldWidth,      // value: the first field's lengte
    HeaderTooFewFields,  // value: the header record's number of fields
    HeaderField,  // value: the field's number (2 to 4); expected: its start; extra: its eind
};

struct LayoutFault {
    LayoutFaultKind kind{};
    std::int32_t line = 0;  // from 1; 0 for the file as a whole
    std::string subject;
    std::string word;  // cut short when long
    std::int64_t value = 0;
    std::int64_t expected = 0;
    std::int64_t extra = 0;
};

enum class Language { Dutch, English };

// The fault in a short sentence, without its line: "field starts at 12, expected 11
// (the previous field ends at 10)".
[[nodiscard]] std::string Message(const LayoutFault& fault, Language language);

// The same, preceded by its line where it has one: "line 14: field starts at 12, ...".
[[nodiscard]] std::string Describe(const LayoutFault& fault, Language language);

}  // namespace korvex
