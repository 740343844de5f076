/*
 * Turns the tables of a sheet file into a layout, or into a list of faults. Importer::Run drives
 * fixed steps: FindTable picks the header row naming the required columns, ReadRows groups the
 * rows below it into records by record code, CheckRecords checks each record's field positions,
 * ReadStructure reads parents and occurrence counts from another worksheet, FindClass finds the
 * standard, version and message codes, and Build makes the layout and reads it back. The steps
 * share table_, records_ and faults_, each later step reading what an earlier one filled, and any
 * fault leaves the result without a layout.
 */
#include "import/SheetImport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "import/Names.h"
#include "layouts/LayoutReader.h"
#include "layouts/LayoutWriter.h"

namespace korvex {

namespace {

using K = ImportFaultKind;

// --- Columns ---

enum Column : std::size_t {
    // Each value indexes Columns::at; ColumnCount stays last because it is the array's size, so a
    // new column goes before it.
    Standaard, Recordnaam, Kenmerk, Naam, Type, Lengte, Patroon, Start, Eind, Verplicht,
    Voorbeeld, Condities, Expressie, Nummer, Sleutel, Codelijst, CodelijstNaam, Beschrijving,
    Toelichting, ColumnCount
};

// Header texts as Vektis' sheets write them, and the few other spellings of the same
// columns; compared in small letters with blanks collapsed.
struct Alias {
    Column column;
    std::string_view header;
};
// Headers are written here in small letters with single blanks, the form Normal gives a cell, or
// they never match. A column with several spellings is found by any one of them.
constexpr Alias aliases[] = {
    {Standaard, "standaardcode"},       {Standaard, "standaard"},
    {Recordnaam, "recordnaam"},         {Recordnaam, "naam record"},
    {Kenmerk, "recordcode"},            {Kenmerk, "record code"},        {Kenmerk, "recordkenmerk"},
    {Naam, "naam gegevenselement"},     {Naam, "gegevenselement"},       {Naam, "veldnaam"},
    {Type, "type"},                     {Lengte, "lengte"},              {Patroon, "patroon"},
    {Start, "beginpositie"},            {Start, "startpositie"},         {Start, "begin"},
    {Eind, "eindpositie"},              {Eind, "eind"},
    {Verplicht, "verplichting"},        {Verplicht, "verplicht"},        {Verplicht, "m/c/o/s"},
    {Voorbeeld, "voorbeeld vulling"},   {Voorbeeld, "voorbeeldvulling"},
    {Condities, "constraints/condities"}, {Condities, "condities"},
    {Expressie, "reguliere expressie"},
    {Nummer, "volgnummer"},             {Nummer, "elementnummer"},       {Nummer, "nummer"},
    {Sleutel, "sleutel"},               {Codelijst, "code codelijst"},   {Codelijst, "codelijst"},
    {CodelijstNaam, "naam codelijst"},  {Beschrijving, "beschrijving functie"},
    {Toelichting, "toelichting"},
};

// Used in both of FindTable's faults; it names what Required counts and Missing lists, and has to
// change with them.
constexpr std::string_view requiredColumns =
    "Recordcode, Naam gegevenselement, Lengte, Beginpositie or Eindpositie, and Verplichting";

struct Columns {
    // For each column, the index of its cell in a row, or empty when the header row lacks it.
    std::array<std::optional<std::size_t>, ColumnCount> at{};

    [[nodiscard]] bool Has(Column c) const noexcept { return at[c].has_value(); }
    // Which of the required ones it has, out of 5.
    [[nodiscard]] int Required() const noexcept {
        // Each Has adds 0 or 1, and Beginpositie and Eindpositie together count once: a header
        // with only Recordcode, Lengte and Eindpositie scores 3. FindTable takes a row that scores
        // 5.
        return Has(Kenmerk) + Has(Naam) + Has(Lengte) + (Has(Start) || Has(Eind)) + Has(Verplicht);
    }
    [[nodiscard]] std::string Missing() const {
        // The absent ones are joined as a sentence: missing Lengte and Verplichting gives "Lengte
        // and Verplichting", three give "A, B and C".
        std::vector<std::string_view> missing;
        if (!Has(Kenmerk)) missing.push_back("Recordcode");
        if (!Has(Naam)) missing.push_back("Naam gegevenselement");
        if (!Has(Lengte)) missing.push_back("Lengte");
        if (!Has(Start) && !Has(Eind)) missing.push_back("Beginpositie or Eindpositie");
        if (!Has(Verplicht)) missing.push_back("Verplichting");
        std::string text;
        for (std::size_t i = 0; i < missing.size(); ++i) {
            // i + 1 equal to the size marks the last name, which is preceded by " and "; the
            // earlier ones are preceded by a comma.
            if (i > 0)
                text += i + 1 == missing.size() ? " and " : ", ";
            text += missing[i];
        }
        return text;
    }
};

// Tab, CR and LF count as blanks, so a cell's line breaks are trimmed and collapsed like spaces.
bool IsBlank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Without blanks around it, no-break spaces included.
std::string_view Trim(std::string_view text) noexcept {
    // Each turn strips one ASCII blank or one two-byte UTF-8 no-break space from the front, until
    // neither starts the text; the back is stripped the same way.
    for (;;) {
        if (!text.empty() && IsBlank(text.front()))
            text.remove_prefix(1);
        else if (text.starts_with("\xC2\xA0"))
            text.remove_prefix(2);
        else
            break;
    }
    for (;;) {
        if (!text.empty() && IsBlank(text.back()))
            text.remove_suffix(1);
        else if (text.ends_with("\xC2\xA0"))
            text.remove_suffix(2);
        else
            break;
    }
    return text;
}

// Trims the cell, turns each run of blanks into one space and puts ASCII capitals in small
// letters: "  Naam\n Gegevenselement " becomes "naam gegevenselement". Other bytes, including a
// no-break space inside the text, stay as they are.
std::string Normal(std::string_view cell) {
    std::string normal;
    bool blank = false;
    for (const char c : Trim(cell)) {
        if (IsBlank(c)) {
            blank = true;
            continue;
        }
        if (blank)
            normal += ' ';
        blank = false;
        normal += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return normal;
}


// Cells are taken left to right, and a column keeps the first cell that matches any of its
// spellings, so a second matching header to its right is ignored.
Columns ColumnsOf(const SheetRow& row) {
    Columns columns;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        const std::string normal = Normal(row.cells[i]);
        for (const Alias& alias : aliases)
            if (normal == alias.header && !columns.Has(alias.column))
                columns.at[alias.column] = i;
    }
    return columns;
}

// Empty when the header lacks the column or when the row has fewer cells than the column's index.
std::string_view Cell(const SheetRow& row, const Columns& columns, Column column) {
    const auto& at = columns.at[column];
    return at && *at < row.cells.size() ? std::string_view(row.cells[*at]) : std::string_view();
}

// The sheet's header row is among its first rows, under a title and a few labels.
constexpr std::size_t headerSearchRows = 100;

// Where the field table lies. sheet points into the SheetFile, which Importer holds by reference,
// so the file has to outlive the import.
struct Table {
    const SheetTable* sheet = nullptr;
    std::size_t headerIndex = 0;  // in sheet->rows
    Columns columns;
};

// --- Numbers and values ---

// A whole number as a cell holds one: "12", or "12.0" as some programs store numbers.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
    // Tries an integer first, then a decimal within 1e-6 of a whole number and no further than
    // 1e12 from zero, which keeps the cast in range: "12.0" gives 12, while "12.5" and an empty
    // cell give none.
    text = Trim(text);
    if (text.empty())
        return std::nullopt;
    std::int64_t whole = 0;
    const char* end = text.data() + text.size();
    if (const auto [ptr, ec] = std::from_chars(text.data(), end, whole); ec == std::errc() && ptr == end)
        return whole;
    double number = 0;
    if (const auto [ptr, ec] = std::from_chars(text.data(), end, number); ec != std::errc() || ptr != end)
        return std::nullopt;
    const double rounded = std::round(number);
    if (std::abs(number - rounded) > 1e-6 || std::abs(rounded) > 1e12)
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

// Every run of exactly `digits` digits in the text, in order, each once.
std::vector<std::string> DigitRuns(std::string_view text, std::size_t digits) {
    // Runs longer or shorter than `digits` are skipped whole, never cut: "187|428|187" with 3
    // gives 187 and 428, and "1870" gives nothing.
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end - i == digits && std::find(runs.begin(), runs.end(), text.substr(i, digits)) == runs.end())
            runs.emplace_back(text.substr(i, digits));
        i = end;
    }
    return runs;
}

// A text cell as a layout file keeps it: line ends as LF, each line without blanks at
// its ends and control characters as blanks, no empty lines before or after.
std::string TextCell(std::string_view cell) {
    // Each line is cut at LF, so a CR before it becomes a blank and is trimmed. "\r\n a
    // \r\n\r\nb\n" gives the lines "", "a", "", "b", "", and the result is "a", an empty line and
    // "b" joined by LF: an empty line between text lines stays.
    std::vector<std::string> lines;
    std::size_t from = 0;
    // With <=, a text ending in LF, or an empty cell, gives a last empty line, which the loop
    // after this one drops.
    while (from <= cell.size()) {
        std::size_t to = cell.find('\n', from);
        if (to == std::string_view::npos)
            to = cell.size();
        std::string line(cell.substr(from, to - from));
        for (char& c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                c = ' ';
        lines.emplace_back(Trim(line));
        from = to + 1;
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    std::string text;
    bool started = false;
    for (const std::string& line : lines) {
        if (!started && line.empty())
            continue;
        if (started)
            text += '\n';
        text += line;
        started = true;
    }
    return text;
}

// One sheet row's field. start and eind are 1-based and inclusive, and hold only when placed. naam
// keeps the blanks at its ends, which the messages trim.
struct FieldRow {
    std::int32_t row = 0;
    std::string naam;  // title-cased
    std::string type, patroon, verplicht;
    std::string nummer, sleutel, codelijst, codelijstNaam, waarden, conditie, toelichting;
    std::int64_t start = 0, eind = 0, lengte = 0;  // from 1, end included
    bool placed = false;                           // start and end are known
    std::string voorbeeld, condities, expressie;
};

// A record code's fields in sheet order, with the spreadsheet numbers of its first and last rows
// for the messages and the layout's source.
struct Record {
    std::string kenmerk;
    std::string naam;
    std::vector<FieldRow> fields;
    std::int32_t firstRow = 0, lastRow = 0;
};

// The example values of a header field: its Voorbeeld vulling, else its Reguliere
// expressie when that is a plain choice of such numbers ("187|428|430"), else the numbers
// after "waarde" in its Constraints/condities ("Waarde '01' vullen.").
std::vector<std::string> ExampleValues(const FieldRow& field, std::size_t digits, bool lastConstraintOnly) {
    // The regexes are built on each call because `digits` varies. Only the constraint text is
    // narrowed by lastConstraintOnly; the Voorbeeld and expression sources keep every value.
    if (auto values = DigitRuns(field.voorbeeld, digits); !values.empty())
        return values;
    // Matches a whole expression such as "^(187|428)$" or "187": digit groups of exactly that
    // size, separated by bars, with optional anchors and parentheses.
    const std::regex choice("\\^?\\(?[0-9]{" + std::to_string(digits) + "}(\\|[0-9]{" + std::to_string(digits) +
                            "})*\\)?\\$?");
    if (const std::string expressie(Trim(field.expressie)); std::regex_match(expressie, choice))
        return DigitRuns(expressie, digits);
    // "anders waarde '00' vullen (...). Waarde '04' vullen.": the last one is the instruction.
    const std::regex waarde("waarde\\s*['\"]*([0-9]{" + std::to_string(digits) + "})(?![0-9])", std::regex::icase);
    std::vector<std::string> values;
    for (auto it = std::sregex_iterator(field.condities.begin(), field.condities.end(), waarde);
         it != std::sregex_iterator(); ++it)
        if (std::find(values.begin(), values.end(), (*it)[1].str()) == values.end())
            values.push_back((*it)[1].str());
    // Of several values, only the last new one found is kept.
    if (lastConstraintOnly && values.size() > 1)
        values.erase(values.begin(), values.end() - 1);
    return values;
}

bool IsStandaard(std::string_view text) {
    // Matches the whole text only: two or three capitals, then three digits. Callers upper-case
    // first, so "aw319" passes and "AW3190" never does.
    static const std::regex standaard("[A-Z]{2,3}[0-9]{3}");
    return std::regex_match(text.begin(), text.end(), standaard);
}

// Pads one digit to two, so "4" gives "04"; two digits pass unchanged.
std::string TwoDigits(std::string_view digits) { return digits.size() == 1 ? "0" + std::string(digits) : std::string(digits); }

// "1.4" -> 01, 04: Vektis names version 1.4 what the header carries as 01 and 04.
std::optional<std::pair<std::string, std::string>> VersionPair(std::string_view text) {
    // Blanks around the number are allowed: " 2.10 " gives 02 and 10.
    static const std::regex version("\\s*([0-9]{1,2})\\.([0-9]{1,2})\\s*");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(text.begin(), text.end(), match, version))
        return std::nullopt;
    return std::pair{TwoDigits(match[1].str()), TwoDigits(match[2].str())};
}

// --- The import ---

class Importer {
public:
    // file_ is held by reference and table_ will point into it; fileName_ is a copy.
    Importer(const SheetFile& file, std::string_view fileName) : file_(file), fileName_(fileName) {}

    // A fault from reading the file is passed on alone. The steps after FindTable run even when
    // earlier ones found faults, so one import reports as many as it can; only Build waits for
    // none.
    ImportResult Run() {
        ImportResult result;
        if (file_.fault) {
            result.faults.push_back(*file_.fault);
            return result;
        }
        if (FindTable()) {
            ReadRows();
            CheckRecords();
            ReadStructure();
            FindClass();
            if (faults_.empty())
                Build(result);
        }
        // A result holds either a layout or faults, never both.
        if (!faults_.empty()) {
            result.bericht.reset();
            result.faults = std::move(faults_);
        }
        return result;
    }

private:

    void Add(K kind, std::string where, std::string message) {
        // When the list reaches ImportMaxFaults, one TooMany fault is appended, and this fault and
        // every later one are dropped, so the list never holds more than ImportMaxFaults + 1
        // entries. ReadRows watches the same size to stop reading.
        if (faults_.size() == ImportMaxFaults) {
            faults_.push_back({K::TooMany, {}, "more than " + std::to_string(ImportMaxFaults) +
                                                   " faults; the rest of the sheet is not checked"});
        }
        if (faults_.size() > ImportMaxFaults)
            return;
        faults_.push_back({kind, std::move(where), std::move(message)});
    }

    // Needs table_.sheet, so it is used only after FindTable found the header. An export's unnamed
    // table gives "row 12".
    std::string Where(std::int32_t row) const {
        const std::string& name = table_.sheet->name;
        return (name.empty() ? std::string() : "sheet '" + name + "', ") + "row " + std::to_string(row);
    }

    static std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

    bool FindTable() {
        // Looks at the first 100 rows of each table in file order and takes the first row that
        // names all five required columns. Failing that, it keeps the row with the most of them,
        // at least 2 and the earliest among equals, only to name in the fault what that row lacks.
        std::optional<Table> nearest;
        for (const SheetTable& sheet : file_.tables)
            for (std::size_t i = 0; i < sheet.rows.size() && i < headerSearchRows; ++i) {
                Columns columns = ColumnsOf(sheet.rows[i]);
                if (columns.Required() == 5) {
                    table_ = {&sheet, i, columns};
                    return true;
                }
                if (columns.Required() >= 2 && (!nearest || columns.Required() > nearest->columns.Required()))
                    nearest = Table{&sheet, i, columns};
            }
        const bool workbook = file_.format == SheetFormat::Xlsx;
        // No row names even two required columns: a workbook gets NoColumns, and anything else
        // gets NotASheet, since it may not be a layout sheet at all.
        if (!nearest) {
            Add(workbook ? K::NoColumns : K::NotASheet, {},
                workbook ? "no worksheet has a header row naming the columns " + std::string(requiredColumns)
                         : "this is not a record-layout sheet: neither an .xlsx workbook nor a tab-separated "
                           "export with a header row naming the columns " + std::string(requiredColumns));
            return false;
        }
        const SheetTable& sheet = *nearest->sheet;
        Add(K::NoColumns, {},
            "no " + std::string(workbook ? "worksheet" : "row") + " names all of the columns " +
                std::string(requiredColumns) + "; the nearest, " +
                (sheet.name.empty() ? std::string() : "sheet '" + sheet.name + "' ") + "row " +
                std::to_string(sheet.rows[nearest->headerIndex].number) + ", lacks " + nearest->columns.Missing());
        return false;
    }

    void ReadRows() {
        const Columns& c = table_.columns;
        std::map<std::string, std::size_t> index;  // record kind -> records_
        // Past the faults listed, the rest of the sheet is not read: a sheet of a
        // million bad rows costs no more than one of fifty.
        for (std::size_t i = table_.headerIndex + 1; i < table_.sheet->rows.size() && faults_.size() <= ImportMaxFaults;
             ++i) {
            const SheetRow& row = table_.sheet->rows[i];
            const std::string_view kenmerkCell = Trim(Cell(row, c, Kenmerk));
            const std::string_view naamCell = Cell(row, c, Naam);
            if (kenmerkCell.empty()) {
                // A note under the table, or a blank row; a field without its record is a fault.
                if (!Trim(naamCell).empty() && !Trim(Cell(row, c, Lengte)).empty())
                    Add(K::BadCell, Where(row.number), "field " + Quoted(TitleCase(Trim(naamCell))) +
                                                           " has no record code");
                continue;
            }
            const std::optional<std::int64_t> kind = WholeNumber(kenmerkCell);
            const bool digitsOnly = std::all_of(kenmerkCell.begin(), kenmerkCell.end(),
                                                [](char ch) { return ch >= '0' && ch <= '9'; });
            // Accepts a whole number from 0 to 99, but no more than two bare digits: "1", "01" and
            // "1.0" all give record 01, while "001" and "100" are refused.
            if (!kind || *kind < 0 || *kind > 99 || (digitsOnly && kenmerkCell.size() > 2)) {
                Add(K::BadCell, Where(row.number), "record code " + Quoted(kenmerkCell) + " is not two digits");
                continue;
            }
            const std::string kenmerk = (*kind < 10 ? "0" : "") + std::to_string(*kind);

            // index maps a record code to its place in records_, which keeps the order of first
            // appearance. A known code that is not the last one added means other rows came
            // between: rows 01, 01, 02, 01 give a fault at the fourth row, which still joins
            // record 01.
            auto [at, fresh] = index.emplace(kenmerk, records_.size());
            if (fresh) {
                Record& record = records_.emplace_back();
                record.kenmerk = kenmerk;
                record.firstRow = row.number;
            } else if (at->second + 1 != records_.size()) {
                Add(K::RecordSplit, Where(row.number),
                    "record " + kenmerk + " goes on here after other records; its rows began at row " +
                        std::to_string(records_[at->second].firstRow) + " and are to stay together");
            }
            Record& record = records_[at->second];
            record.lastRow = row.number;
            // The first row with a Recordnaam names the record.
            if (record.naam.empty())
                record.naam = SentenceCase(Trim(Cell(row, c, Recordnaam)));
            // Only a row without a name is dropped; a field with bad numbers is kept unplaced, so
            // CheckRecords steps past it.
            if (FieldRow field; ReadField(row, field, kenmerk))
                record.fields.push_back(std::move(field));
            // Checked after each push, so it fires at LayoutMaxFields + 1 fields and stops reading
            // the whole sheet, not only that record.
            if (record.fields.size() > LayoutMaxFields) {
                Add(K::TooMany, Where(record.firstRow), "record " + kenmerk + " has more than " +
                                                            std::to_string(LayoutMaxFields) +
                                                            " fields; a record has at most " +
                                                            std::to_string(LayoutMaxFields));
                return;
            }
        }
        // The fault points at the header row; a sheet whose rows below it are all blank or carry
        // bad record codes also ends here.
        if (records_.empty())
            Add(K::NoHeaderRecord, {},
                "the sheet lists no fields under its header row (" + Where(table_.sheet->rows[table_.headerIndex].number) +
                    ")");
    }

    // Returns false only for a row without a name. Every other fault is reported and the field
    // kept, placed only when its length, start and end check out.
    bool ReadField(const SheetRow& row, FieldRow& field, std::string_view kenmerk) {
        const Columns& c = table_.columns;
        const std::string where = Where(row.number);
        field.row = row.number;
        // A line break in a cell is a blank in a name.
        std::string naam(Cell(row, c, Naam));
        std::replace_if(naam.begin(), naam.end(), [](char ch) { return ch == '\t' || ch == '\r' || ch == '\n'; }, ' ');
        if (Trim(naam).empty()) {
            Add(K::BadCell, where, "the field has no name");
            return false;
        }
        // The name is title-cased before trimming, so it keeps its end blanks, which Trim drops
        // wherever it is shown.
        field.naam = TitleCase(naam);
        const std::string shown = "field " + Quoted(Trim(field.naam));

        // Type, mandatory letter and, later, key are compared upper-cased, so "an" and "m" pass;
        // an empty cell passes too.
        field.type = AsciiUpper(Trim(Cell(row, c, Type)));
        if (!field.type.empty() && field.type != "N" && field.type != "AN")
            Add(K::BadCell, where, shown + ": type " + Quoted(Trim(Cell(row, c, Type))) + " is not N or AN");
        field.patroon = Trim(Cell(row, c, Patroon));
        if (std::any_of(field.patroon.begin(), field.patroon.end(), IsBlank))
            Add(K::BadCell, where, shown + ": pattern " + Quoted(field.patroon) + " is not one word");
        field.verplicht = AsciiUpper(Trim(Cell(row, c, Verplicht)));
        if (!field.verplicht.empty() && (field.verplicht.size() != 1 || field.verplicht[0] < 'A' || field.verplicht[0] > 'Z'))
            Add(K::BadCell, where, shown + ": mandatory " + Quoted(Trim(Cell(row, c, Verplicht))) +
                                       " is not one letter (M, C, O, S...)");
        field.voorbeeld = Cell(row, c, Voorbeeld);
        field.condities = Cell(row, c, Condities);
        field.expressie = Cell(row, c, Expressie);
        ReadAttributes(row, field, kenmerk, shown);

        // Each bad number sets bad_ and gives none, so all three calls below still run and each
        // bad cell gets its own fault.
        const auto number = [&](Column column, std::string_view what) -> std::optional<std::int64_t> {
            const std::string_view text = Trim(Cell(row, c, column));
            if (text.empty())
                return std::nullopt;
            const auto value = WholeNumber(text);
            if (!value || *value < 1 || *value > LayoutMaxPosition) {
                Add(K::BadCell, where, shown + ": " + std::string(what) + " " + Quoted(text) +
                                           " is not a whole number from 1 to " + std::to_string(LayoutMaxPosition));
                bad_ = true;
                return std::nullopt;
            }
            return value;
        };
        bad_ = false;
        const auto lengte = number(Lengte, "length");
        const auto start = number(Start, "start");
        const auto eind = number(Eind, "end");
        if (bad_)
            return true;  // named; the record's positions are not checked past it
        if (!lengte) {
            Add(K::BadCell, where, shown + " has no length");
            return true;
        }
        field.lengte = *lengte;
        // With both given, a mismatch is reported, but the end is recomputed from start and
        // length: start 3, end 5 and length 2 reports 3 positions and places the field at 3 to 4.
        if (start && eind) {
            if (*eind - *start + 1 != *lengte)
                Add(K::LengthMismatch, where,
                    shown + " has length " + std::to_string(*lengte) + " but runs from " + std::to_string(*start) +
                        " to " + std::to_string(*eind) + ", which is " + std::to_string(*eind - *start + 1) +
                        " position" + (*eind - *start + 1 == 1 ? "" : "s"));
            field.start = *start;
            field.eind = *start + *lengte - 1;
        } else if (eind) {
            field.eind = *eind;
            field.start = *eind - *lengte + 1;
            if (field.start < 1) {
                Add(K::BadCell, where, shown + " ends at " + std::to_string(*eind) + " but is " +
                                           std::to_string(*lengte) + " long: it would start before position 1");
                return true;
            }
        } else if (start) {
            field.start = *start;
            field.eind = *start + *lengte - 1;
        } else {
            Add(K::BadCell, where, shown + " has neither a start nor an end position");
            return true;
        }
        // Start and length each lie within LayoutMaxPosition, but together they may not: a start
        // of LayoutMaxPosition with length 2 ends one past it.
        if (field.eind > LayoutMaxPosition) {
            Add(K::TooMany, where, shown + " ends at " + std::to_string(field.eind) + ", beyond the " +
                                       std::to_string(LayoutMaxPosition) + " positions a record may have");
            return true;
        }
        field.placed = true;
        return true;
    }

    // What the sheet says of a field beyond its place, each where it has the column.
    void ReadAttributes(const SheetRow& row, FieldRow& field, std::string_view kenmerk, const std::string& shown) {
        // A fault here leaves the field placed, since none of these cells bears on positions.
        const Columns& c = table_.columns;
        const std::string where = Where(row.number);
        // "101" or "0101": record 01, element 01.
        if (const std::string_view nummer = Trim(Cell(row, c, Nummer)); !nummer.empty()) {
            // "101" and "0101" both read as 101 and are padded to "0101", whose first two digits
            // have to be the record code: under record 02 it is refused.
            const auto value = WholeNumber(nummer);
            if (!value || *value < 1 || *value > 9999) {
                Add(K::BadCell, where, shown + ": element number " + Quoted(nummer) + " is not a number of four digits");
            } else {
                field.nummer = std::to_string(*value);
                field.nummer.insert(0, 4 - field.nummer.size(), '0');
                if (field.nummer.compare(0, 2, kenmerk) != 0)
                    Add(K::BadCell, where, shown + ": element number " + Quoted(nummer) + " does not belong to record " +
                                               std::string(kenmerk) + " (its first two digits are the record code)");
            }
        }
        // The key is T, L or empty, and the code list one word.
        field.sleutel = AsciiUpper(Trim(Cell(row, c, Sleutel)));
        if (!field.sleutel.empty() && field.sleutel != "T" && field.sleutel != "L")
            Add(K::BadCell, where, shown + ": key " + Quoted(Trim(Cell(row, c, Sleutel))) + " is not T or L");
        field.codelijst = Trim(Cell(row, c, Codelijst));
        if (std::any_of(field.codelijst.begin(), field.codelijst.end(), IsBlank))
            Add(K::BadCell, where, shown + ": code list " + Quoted(field.codelijst) + " is not one word");
        // The free-text columns go through TextCell; Beschrijving and Toelichting are joined into
        // one note, with an LF between them when both are filled.
        field.codelijstNaam = TextCell(Cell(row, c, CodelijstNaam));
        field.waarden = TextCell(field.expressie);
        field.conditie = TextCell(field.condities);
        field.toelichting = TextCell(Cell(row, c, Beschrijving));
        if (const std::string toelichting = TextCell(Cell(row, c, Toelichting)); !toelichting.empty())
            field.toelichting += (field.toelichting.empty() ? "" : "\n") + toelichting;
    }

    // The structure worksheet (GIS022 in Vektis' workbooks), where the file has one: each
    // record kind's level under the record above it and its MinOccur and MaxOccur. A kind
    // listed under two parents (the comment record) belongs under whichever it follows.
    void ReadStructure() {
        // Skips the field table and looks in the first 100 rows of each other table for a header
        // with Recordcode, MinOccur, MaxOccur and Level columns; only the first header found is
        // read.
        for (const SheetTable& sheet : file_.tables) {
            if (&sheet == table_.sheet)
                continue;
            for (std::size_t i = 0; i < sheet.rows.size() && i < headerSearchRows; ++i) {
                std::optional<std::size_t> kenmerk, min, max;
                std::vector<std::size_t> levels;  // Level 1, Level 2, ... in order
                const std::vector<std::string>& cells = sheet.rows[i].cells;
                for (std::size_t col = 0; col < cells.size(); ++col) {
                    const std::string normal = Normal(cells[col]);
                    // The first Recordcode column wins, but the last MinOccur or MaxOccur does. A
                    // Level column counts only in sequence: "level 2" is taken only after a "level
                    // 1" to its left.
                    if (normal == "recordcode" && !kenmerk)
                        kenmerk = col;
                    else if (normal == "minoccur")
                        min = col;
                    else if (normal == "maxoccur")
                        max = col;
                    else if (normal == "level " + std::to_string(levels.size() + 1))
                        levels.push_back(col);
                }
                if (kenmerk && min && max && !levels.empty()) {
                    ReadStructureRows(sheet, i, *kenmerk, *min, *max, levels);
                    return;
                }
            }
        }
    }

    // Reads the rows below the structure header into places_, each row one record code with its
    // level, parent and counts.
    void ReadStructureRows(const SheetTable& sheet, std::size_t header, std::size_t kenmerkAt, std::size_t minAt,
                           std::size_t maxAt, const std::vector<std::size_t>& levels) {
        const auto cell = [](const SheetRow& row, std::size_t at) {
            return at < row.cells.size() ? Trim(row.cells[at]) : std::string_view();
        };
        std::vector<std::string> above;  // the latest record at each level
        for (std::size_t i = header + 1; i < sheet.rows.size(); ++i) {
            const SheetRow& row = sheet.rows[i];
            // Structure faults always name the sheet, because this is never an export's unnamed
            // table.
            const std::string where = "sheet '" + sheet.name + "', row " + std::to_string(row.number);
            const std::string_view kindCell = cell(row, kenmerkAt);
            if (kindCell.empty())
                continue;
            const auto kind = WholeNumber(kindCell);
            if (!kind || *kind < 0 || *kind > 99) {
                Add(K::BadCell, where, "record code " + Quoted(kindCell) + " is not two digits");
                continue;
            }
            const std::string kenmerk = (*kind < 10 ? "0" : "") + std::to_string(*kind);
            std::size_t level = 0;
            // The level is the first Level column that holds text, counted from 0: text under
            // Level 2 gives level 1.
            while (level < levels.size() && cell(row, levels[level]).empty())
                ++level;
            // A row with no level, or with a level more than one below the latest record, is
            // refused: above holds one record per level down to the latest, so 01 at level 0
            // followed by 03 at level 2 fails.
            if (level == levels.size() || level > above.size()) {
                Add(K::BadCell, where, "record " + kenmerk + " has no level, or one below no record");
                continue;
            }
            // Cutting above down to the level drops deeper records, so the parent is the latest
            // record one level up: 01 at 0, 02 at 1 and 03 at 1 give both 02 and 03 the parent 01.
            above.resize(level);
            const std::string ouder = level == 0 ? std::string() : above.back();
            above.push_back(kenmerk);

            // MaxOccur may be "unbounded" and is otherwise at least 1, MinOccur at least 0. Both
            // are evaluated before the check below, so each bad cell is reported.
            const auto count = [&](std::string_view text, bool most) -> std::optional<std::int32_t> {
                if (most && Normal(text) == "unbounded")
                    return Onbegrensd;
                const auto value = WholeNumber(text);
                if (!value || *value < (most ? 1 : 0) || *value > 999'999'999) {
                    Add(K::BadCell, where, "record " + kenmerk + ": " + (most ? "MaxOccur " : "MinOccur ") +
                                               Quoted(text) + " is not " +
                                               (most ? "a number from 1 or Unbounded" : "a number from 0"));
                    return std::nullopt;
                }
                return static_cast<std::int32_t>(*value);
            };
            const auto least = count(cell(row, minAt), false);
            const auto most = count(cell(row, maxAt), true);
            if (!least || !most)
                continue;
            if (*least > *most) {
                Add(K::BadCell, where, "record " + kenmerk + ": MinOccur " + std::to_string(*least) +
                                           " is more than MaxOccur " + std::to_string(*most));
                continue;
            }
            // A kind listed again is merged into its first place: differing parents become "*",
            // the counts widen to the smaller minimum and the larger maximum, and each row is
            // noted for the source.
            auto [at, fresh] = places_.try_emplace(kenmerk);
            Place& place = at->second;
            if (fresh) {
                place = {ouder, *least, *most, sheet.name, {row.number}};
            } else {
                if (place.ouder != ouder)
                    place.ouder = "*";
                place.min = std::min(place.min, *least);
                place.max = std::max(place.max, *most);
                place.rows.push_back(row.number);
            }
        }
        // A parent is a record the layout has: the field sheet lists every record.
        for (const auto& [kenmerk, place] : places_) {
            const auto has = [&](const std::string& kind) {
                return std::any_of(records_.begin(), records_.end(), [&](const Record& r) { return r.kenmerk == kind; });
            };
            const std::string where = "sheet '" + place.sheet + "', row " + std::to_string(place.rows.front());
            if (!has(kenmerk))
                Add(K::BadCell, where, "record " + kenmerk + " has its place in the structure but no fields in the sheet");
            else if (place.ouder.size() == 2 && !has(place.ouder))
                Add(K::BadCell, where, "record " + kenmerk + " belongs under record " + place.ouder +
                                           ", which has no fields in the sheet");
        }
    }

    // Gives "position 3" or "positions 3 to 5".
    static std::string Positions(std::int64_t first, std::int64_t last) {
        return first == last ? "position " + std::to_string(first)
                             : "positions " + std::to_string(first) + " to " + std::to_string(last);
    }

    void CheckRecords() {
        // Checks run in sheet order, before Build sorts records_.
        if (records_.size() > LayoutMaxRecords)
            Add(K::TooMany, {}, "the sheet has " + std::to_string(records_.size()) + " records; a layout has at most " +
                                    std::to_string(LayoutMaxRecords));
        for (const Record& record : records_) {
            const std::string name = "record " + record.kenmerk;
            bool placed = true;
            std::int64_t next = 1;  // where the next field is to start; 0 where not known
            const FieldRow* previous = nullptr;
            for (const FieldRow& field : record.fields) {
                // A field whose place is unknown breaks the chain: the next field is not compared,
                // and the record's first-field and header checks are skipped.
                if (!field.placed) {
                    placed = false;
                    next = 0;
                    previous = nullptr;
                    continue;
                }
                const std::string shown = "field " + Quoted(Trim(field.naam));
                // next is where the previous field left off. A field at 1 to 2 sets it to 3; a
                // following field starting at 5 leaves 3 to 4 in no field, and one starting at 2
                // overlaps. A first field starting at 3 leaves 1 to 2 in no field.
                if (next > 0 && field.start > next) {
                    placed = false;
                    Add(K::Gap, Where(field.row),
                        previous == nullptr
                            ? name + "'s first field " + Quoted(Trim(field.naam)) + " starts at " +
                                  std::to_string(field.start) + ": " + Positions(1, field.start - 1) +
                                  (field.start == 2 ? " is" : " are") + " in no field"
                            : shown + " starts at " + std::to_string(field.start) + ", but the previous field " +
                                  Quoted(Trim(previous->naam)) + " (row " + std::to_string(previous->row) +
                                  ") ends at " + std::to_string(next - 1) + ": " +
                                  Positions(next, field.start - 1) + (field.start - next == 1 ? " is" : " are") +
                                  " in no field");
                } else if (next > 0 && field.start < next) {
                    placed = false;
                    Add(K::Overlap, Where(field.row),
                        shown + " starts at " + std::to_string(field.start) + ", inside the previous field " +
                            Quoted(Trim(previous->naam)) + " (row " + std::to_string(previous->row) +
                            "), which ends at " + std::to_string(next - 1));
                }
                // next moves on even after a gap or overlap, so each fault is reported once rather
                // than again for every later field.
                next = field.eind + 1;
                previous = &field;
            }
            // Only a record whose fields all chain without gap or overlap gets the first-field and
            // header checks.
            if (!placed || record.fields.empty())
                continue;
            const FieldRow& first = record.fields.front();
            if (first.lengte != 2)
                Add(K::KindField, Where(first.row),
                    name + "'s first field " + Quoted(Trim(first.naam)) + " is " + std::to_string(first.lengte) +
                        " wide; a record's first field is its record code, at positions 1 to 2");
            if (record.kenmerk == "01")
                CheckHeader(record);
        }
        // Element numbers must differ within one record. The map holds views of field.nummer,
        // which outlive it, and a repeat names the row of its first use.
        for (const Record& record : records_) {
            std::map<std::string_view, std::int32_t> nummers;  // element number -> row
            for (const FieldRow& field : record.fields)
                if (!field.nummer.empty())
                    if (const auto [at, fresh] = nummers.emplace(field.nummer, field.row); !fresh)
                        Add(K::BadCell, Where(field.row), "field " + Quoted(Trim(field.naam)) + ": element number " +
                                                              field.nummer + " is given to row " +
                                                              std::to_string(at->second) + " already");
        }
        // Records were read but none is 01; when none was read at all, ReadRows has already said
        // so.
        if (!records_.empty() &&
            std::none_of(records_.begin(), records_.end(), [](const Record& r) { return r.kenmerk == "01"; }))
            Add(K::NoHeaderRecord, {}, "the sheet has no header record 01 (Voorlooprecord)");
    }

    void CheckHeader(const Record& header) {
        // Called only for a fully chained record 01, whose second to fourth fields must lie at 3
        // to 5, 6 to 7 and 8 to 9.
        if (header.fields.size() < 4) {
            Add(K::HeaderField, Where(header.firstRow),
                "the header record has " + std::to_string(header.fields.size()) +
                    " field(s); it starts with four: record code, message code, version and subversion");
            return;
        }
        constexpr struct {
            std::int64_t start, eind;
            std::string_view what;
        } places[] = {{3, 5, "the message code"}, {6, 7, "the version"}, {8, 9, "the subversion"}};
        for (std::size_t i = 0; i < 3; ++i) {
            const FieldRow& field = header.fields[i + 1];
            if (field.start != places[i].start || field.eind != places[i].eind)
                Add(K::HeaderField, Where(field.row),
                    "the header record's field " + Quoted(Trim(field.naam)) + " lies at " +
                        std::to_string(field.start) + " to " + std::to_string(field.eind) + "; " +
                        std::string(places[i].what) + " lies at " + std::to_string(places[i].start) + " to " +
                        std::to_string(places[i].eind));
        }
    }

    // A labelled value outside the table: "Standaardcode | AW319" on a title sheet.
    std::optional<std::string> Label(std::string_view label, bool (*valid)(std::string_view)) const {
        // Searches every table, but in the field table only the rows above its header. The label
        // is matched in Normal's form, so callers pass it in small letters. The value is the first
        // non-empty cell to its right; when `valid` refuses it, the search goes on to the next
        // label cell. "Standaardcode | | AW319" gives AW319.
        for (const SheetTable& sheet : file_.tables)
            for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
                if (&sheet == table_.sheet && r >= table_.headerIndex)
                    break;
                const std::vector<std::string>& cells = sheet.rows[r].cells;
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    if (Normal(cells[i]) != label)
                        continue;
                    for (std::size_t j = i + 1; j < cells.size(); ++j)
                        if (const std::string_view value = Trim(cells[j]); !value.empty()) {
                            if (valid(value))
                                return std::string(value);
                            break;
                        }
                }
            }
        return std::nullopt;
    }

    // The placed field of record 01 that starts at `start`, or none. ReadRows merges all rows of
    // one code, so there is at most one record 01.
    const FieldRow* HeaderFieldAt(std::int64_t start) const {
        for (const Record& record : records_)
            if (record.kenmerk == "01")
                for (const FieldRow& field : record.fields)
                    if (field.placed && field.start == start)
                        return &field;
        return nullptr;
    }

    void FindClass() {
        // The file name: AW319v1.4_BERu7.xlsx, GZ311v2.0_export_181_02.txt.
        std::string stem;
        {
            // Only the part after the last slash or backslash counts.
            const std::size_t slash = fileName_.find_last_of("/\\");
            stem = fileName_.substr(slash == std::string_view::npos ? 0 : slash + 1);
        }
        // "AW319v1.4_BERu7.xlsx" gives standard AW319 and version 01, 04;
        // "GZ311v2.0_export_181_02.txt" matches both patterns and also gives message code 181. The
        // tail may not start with a digit, so "v1.45" reads as 1.45, never as 1.4.
        static const std::regex named("([A-Za-z]{2,3}[0-9]{3})[vV]([0-9]{1,2})\\.([0-9]{1,2})([^0-9].*)?");
        static const std::regex exportCode(".*_export_([0-9]{3})_[0-9]{2}([^0-9].*)?");
        std::smatch match;
        std::optional<std::string> nameStandaard;
        std::optional<std::pair<std::string, std::string>> nameVersion;
        std::optional<std::string> nameCode;
        if (std::regex_match(stem, match, named)) {
            nameStandaard = AsciiUpper(match[1].str());
            nameVersion = std::pair{TwoDigits(match[2].str()), TwoDigits(match[3].str())};
        }
        if (std::regex_match(stem, match, exportCode))
            nameCode = match[1].str();

        // The standard: a Standaardcode column, a label, the file name.
        if (table_.columns.Has(Standaard))
            for (std::size_t i = table_.headerIndex + 1; i < table_.sheet->rows.size() && standaard_.empty(); ++i)
                if (const std::string value = AsciiUpper(Trim(Cell(table_.sheet->rows[i], table_.columns, Standaard)));
                    IsStandaard(value))
                    standaard_ = value;
        // Reached when no row below the header had a Standaardcode cell that is a standard after
        // upper-casing; the label comes next, then the file name.
        if (standaard_.empty())
            if (const auto label = Label("standaardcode", [](std::string_view v) { return IsStandaard(AsciiUpper(v)); }))
                standaard_ = AsciiUpper(*label);
        if (standaard_.empty() && nameStandaard)
            standaard_ = *nameStandaard;
        if (standaard_.empty())
            Add(K::NoStandard, {},
                "the standard is named neither in the sheet (a Standaardcode column or label) nor in the file "
                "name (as in AW319v1.4_BERu7.xlsx)");

        // The version and subversion: the header record's example values, a label, the file name.
        const FieldRow* versieRow = HeaderFieldAt(6);
        const FieldRow* subversieRow = HeaderFieldAt(8);
        const auto one = [](const FieldRow* row) -> std::string {
            if (row == nullptr)
                return {};
            const std::vector<std::string> values = ExampleValues(*row, 2, true);
            return values.size() == 1 ? values.front() : std::string();
        };
        versie_ = one(versieRow);
        subversie_ = one(subversieRow);
        // A valid Versie label is preferred to the file name, and fills only the half that the
        // header record left empty.
        if (versie_.empty() || subversie_.empty()) {
            std::optional<std::pair<std::string, std::string>> pair;
            if (const auto label = Label("versie", [](std::string_view v) { return VersionPair(v).has_value(); }))
                pair = VersionPair(*label);
            else
                pair = nameVersion;
            if (pair && versie_.empty())
                versie_ = pair->first;
            if (pair && subversie_.empty())
                subversie_ = pair->second;
        }
        if (versie_.empty() || subversie_.empty())
            Add(K::NoStandard, {},
                "the version is given neither as an example value of the header record's version and "
                "subversion, nor as 'Versie' in the sheet, nor in the file name (as in AW319v1.4_BERu7.xlsx)");

        // The message codes: the header record's example values, a label, the file name.
        if (const FieldRow* codeRow = HeaderFieldAt(3))
            codes_ = ExampleValues(*codeRow, 3, false);
        // Message codes keep every value the header field names, constraints included, so a class
        // may have several codes; the label and then the file name are tried only when it names
        // none.
        if (codes_.empty())
            if (const auto label =
                    Label("code ei-bericht", [](std::string_view v) { return !DigitRuns(v, 3).empty(); }))
                codes_ = DigitRuns(*label, 3);
        if (codes_.empty() && nameCode)
            codes_.push_back(*nameCode);
        if (codes_.empty())
            Add(K::NoCodes, {},
                "the message code is given neither as an example value of the header record's message code "
                "(Voorbeeld vulling, Reguliere expressie or Constraints/condities), nor as 'Code EI-bericht' in "
                "the sheet, nor in the file name (as in GZ311v2.0_export_181_02.txt)");
    }

    // Runs only when there are no faults. Every text goes into the bericht through Keep; records
    // are sorted by code, fields stay in sheet order, and each record's source names its rows and
    // its structure rows.
    void Build(ImportResult& result) {
        auto bericht = std::make_unique<LayoutBericht>(std::string(fileName_));
        std::string source(fileName_);
        if (!table_.sheet->name.empty())
            source += ", sheet '" + table_.sheet->name + "'";
        bericht->Standaard = bericht->Keep(standaard_);
        bericht->Versie = bericht->Keep(versie_);
        bericht->Subversie = bericht->Keep(subversie_);
        for (const std::string& code : codes_)
            bericht->Codes.push_back(bericht->Keep(code));
        bericht->Bron = bericht->Keep(source);

        // Codes are two digits, so string order is numeric order; CheckRecords has already worked
        // in sheet order.
        std::stable_sort(records_.begin(), records_.end(),
                         [](const Record& a, const Record& b) { return a.kenmerk < b.kenmerk; });
        for (const Record& record : records_) {
            // A record without a Recordnaam is named "Record 02", after its code.
            Regel regel{bericht->Keep(record.kenmerk),
                        bericht->Keep(record.naam.empty() ? "Record " + record.kenmerk : record.naam), {}};
            for (const FieldRow& field : record.fields) {
                // The 1-based start becomes start - 1, while the inclusive end stays: a field at 3
                // to 5 gives 2 and 5, with length 3.
                Veld veld{bericht->Keep(field.naam), static_cast<std::int32_t>(field.lengte),
                          static_cast<std::int32_t>(field.start - 1), static_cast<std::int32_t>(field.eind),
                          bericht->Keep(field.patroon), bericht->Keep(field.verplicht), bericht->Keep(field.type)};
                veld.Nummer = bericht->Keep(field.nummer);
                veld.Sleutel = bericht->Keep(field.sleutel);
                veld.Codelijst = bericht->Keep(field.codelijst);
                veld.CodelijstNaam = bericht->Keep(field.codelijstNaam);
                veld.Waarden = bericht->Keep(field.waarden);
                veld.Conditie = bericht->Keep(field.conditie);
                veld.Toelichting = bericht->Keep(field.toelichting);
                regel.Velden.push_back(veld);
            }
            // For example "name.xlsx, sheet 'X', rows 5 to 20", followed by "; structure: sheet
            // 'S', rows 4, 9" below for a kind listed twice.
            std::string bron = source + ", " +
                               (record.firstRow == record.lastRow
                                    ? "row " + std::to_string(record.firstRow)
                                    : "rows " + std::to_string(record.firstRow) + " to " + std::to_string(record.lastRow));
            if (const auto at = places_.find(record.kenmerk); at != places_.end()) {
                const Place& place = at->second;
                regel.Structuur = true;
                regel.Ouder = bericht->Keep(place.ouder);
                regel.MinAantal = place.min;
                regel.MaxAantal = place.max;
                bron += "; structure: sheet '" + place.sheet + "', row" + (place.rows.size() > 1 ? "s " : " ");
                for (std::size_t i = 0; i < place.rows.size(); ++i)
                    bron += (i > 0 ? ", " : "") + std::to_string(place.rows[i]);
            }
            bericht->Regels.push_back(std::move(regel));
            bericht->RegelBronnen.push_back(bericht->Keep(bron));
        }

        // What is written must read back: a rule the checks above missed is named, not written.
        const LayoutReadResult check = ReadLayout(WriteLayout(*bericht), fileName_);
        // Each read-back fault becomes a Layout fault and keeps the bericht out of the result.
        for (const LayoutFault& fault : check.faults)
            Add(K::Layout, {}, "the layout made of the sheet breaks a rule of layout files: " +
                                   Message(fault, Language::English));
        if (faults_.empty())
            result.bericht = std::move(bericht);
    }

    // A reference; ImportTables keeps the SheetFile alive for the whole run.
    const SheetFile& file_;
    std::string fileName_;
    Table table_;
    std::vector<Record> records_;
    // Min, max and parent merged over every structure row that lists the kind.
    struct Place {
        std::string ouder;  // "" at the top, "*" under more than one kind
        std::int32_t min = 0, max = Onbegrensd;
        std::string sheet;
        std::vector<std::int32_t> rows;  // where the kind is listed
    };
    std::map<std::string, Place> places_;  // by record kind, from the structure worksheet
    std::vector<ImportFault> faults_;
    // Set by ReadField's number lambda when one of its cells is refused; reset before each field's
    // numbers are read.
    bool bad_ = false;
    // Filled by FindClass, and written into the layout by Build as found.
    std::string standaard_, versie_, subversie_;
    std::vector<std::string> codes_;
};

}  // namespace

ImportResult ImportTables(const SheetFile& file, std::string_view fileName) {
    // fileName is used in the messages, in FindClass's name patterns and as the layout's name and
    // source.
    return Importer(file, fileName).Run();
}

ImportResult ImportSheet(const std::filesystem::path& path) {
    std::string name;
    try {
        // Only the file name reaches the import, as UTF-8 bytes; when the conversion throws, the
        // name becomes "?", which matches no name pattern.
        const std::u8string u8 = path.filename().u8string();
        name.assign(u8.begin(), u8.end());
    } catch (const std::exception&) {
        name = "?";
    }
    return ImportTables(ReadSheetFile(path), name);
}

}  // namespace korvex
