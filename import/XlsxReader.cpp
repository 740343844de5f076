// The .xlsx workbook: a ZIP archive (minizip) of XML parts (pugixml). Only what a
// record-layout sheet needs is read: the worksheets' names and their cells as text.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>
#include <unzip.h>

#include "import/SheetFile.h"

namespace korvex {

namespace {

// A record-layout sheet has some thousands of cells; these keep a hostile file's
// cost bounded. A part is parsed whole: its elements and attributes (counted by
// their '<' and '=') cost some tens of bytes each, whatever few bytes they take.
constexpr std::int64_t maxColumns = static_cast<std::int64_t>(ImportMaxColumns);
// Checked only against a row's own r attribute: a number above this is refused as out of order,
// while a row without r simply takes the next number.
constexpr std::int64_t maxRows = 1'048'576;  // Excel's own
// Counted as the '<' and '=' bytes of the unpacked part, before pugixml parses it, so an oversized
// part is refused without its tree ever being built.
constexpr std::size_t maxMarkup = 2'000'000;  // in a part
// The text of the cells together: a shared string is counted each time a cell takes it.
constexpr std::size_t maxCellText = ImportMaxFileBytes;

// --- The ZIP archive, read from memory through minizip's I/O hooks ---

struct Memory {
    // Not owned: the caller's bytes must outlive the Archive, since minizip reads them through
    // these hooks for as long as zip_ is open.
    std::string_view bytes;
    // Kept at or below bytes.size() by MemorySeek; MemoryRead clamps anyway.
    std::uint64_t position = 0;
};

// minizip passes along the pointer given to unzOpen2_64 as its file name; here that is the Memory
// itself, returned as the stream handle and rewound to the start.
voidpf ZCALLBACK MemoryOpen(voidpf, const void* memory, int) {
    auto* m = static_cast<Memory*>(const_cast<void*>(memory));
    m->position = 0;
    return m;
}

// Copies at most what is left after position, so a request past the end returns a short count, and
// zero once at the end.
uLong ZCALLBACK MemoryRead(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* m = static_cast<Memory*>(stream);
    // The min keeps the subtraction from wrapping if position ever stood beyond the end.
    const std::uint64_t available = m->bytes.size() - std::min<std::uint64_t>(m->position, m->bytes.size());
    const auto count = static_cast<uLong>(std::min<std::uint64_t>(size, available));
    if (count > 0)
        std::memcpy(buffer, m->bytes.data() + m->position, count);
    m->position += count;
    return count;
}

// The archive is only read: any write reports zero bytes written.
uLong ZCALLBACK MemoryWrite(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK MemoryTell(voidpf, voidpf stream) { return static_cast<Memory*>(stream)->position; }

// Positions are taken from the start, the current position or the end; any seek that would land
// past the end is refused with -1 and leaves position unchanged.
long ZCALLBACK MemorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* m = static_cast<Memory*>(stream);
    std::uint64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = m->position; break;
    case ZLIB_FILEFUNC_SEEK_END: base = m->bytes.size(); break;
    default: return -1;
    }
    // Compared as base > size - offset rather than base + offset > size so that a huge offset
    // cannot wrap. With 100 bytes, base 80 and offset 30: 80 > 70, refused.
    if (offset > m->bytes.size() || base > m->bytes.size() - offset)
        return -1;
    m->position = base + offset;
    return 0;
}

// Nothing to release: the bytes belong to the caller.
int ZCALLBACK MemoryClose(voidpf, voidpf) { return 0; }
int ZCALLBACK MemoryError(voidpf, voidpf) { return 0; }

// Owns one minizip handle over the in-memory bytes. Read unpacks one part at a time and keeps a
// running total, so that all parts together stay under ImportMaxFileBytes.
class Archive {
public:
    // memory_ is declared before zip_ and built first, because unzOpen2_64 keeps its address; that
    // address is also why the class cannot be copied.
    explicit Archive(std::string_view bytes) : memory_{bytes} {
        zlib_filefunc64_def io{};
        io.zopen64_file = MemoryOpen;
        io.zread_file = MemoryRead;
        io.zwrite_file = MemoryWrite;
        io.ztell64_file = MemoryTell;
        io.zseek64_file = MemorySeek;
        io.zclose_file = MemoryClose;
        io.zerror_file = MemoryError;
        // Stays null when the bytes are no readable ZIP archive, which Opened reports.
        zip_ = unzOpen2_64(&memory_, &io);
    }
    ~Archive() {
        if (zip_ != nullptr)
            unzClose(zip_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    [[nodiscard]] bool Opened() const noexcept { return zip_ != nullptr; }

    enum class Entry { Read, Missing, TooLarge, Damaged };

    // The part of that name (compared without case, as part names are), unpacked.
    Entry Read(const std::string& name, std::string& out) {
        // out is emptied first, so on any result other than Read it holds nothing usable.
        out.clear();
        if (unzLocateFile(zip_, name.c_str(), 2) != UNZ_OK)
            return Entry::Missing;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return Entry::Damaged;
        // Written as a subtraction so it cannot overflow; unpacked_ never exceeds
        // ImportMaxFileBytes, since only parts that fit are added to it.
        if (info.uncompressed_size > ImportMaxFileBytes - unpacked_)
            return Entry::TooLarge;
        if (unzOpenCurrentFile(zip_) != UNZ_OK)
            return Entry::Damaged;
        // Safe to reserve, since the header's size has just been held to the remaining allowance.
        out.reserve(static_cast<std::size_t>(info.uncompressed_size));
        char buffer[64 * 1024];
        Entry result = Entry::Read;
        for (;;) {
            // A negative count is a minizip error and zero is the end of the part.
            const int count = unzReadCurrentFile(zip_, buffer, sizeof buffer);
            if (count < 0) {
                result = Entry::Damaged;
                break;
            }
            if (count == 0)
                break;
            out.append(buffer, static_cast<std::size_t>(count));
            // The header's size may lie; the bytes do not.
            if (out.size() > ImportMaxFileBytes - unpacked_) {
                result = Entry::TooLarge;
                break;
            }
        }
        // Also where the CRC is checked.
        if (unzCloseCurrentFile(zip_) != UNZ_OK && result == Entry::Read)
            result = Entry::Damaged;
        // Only a part read whole is counted; any other result ends the workbook's reading anyway.
        if (result == Entry::Read)
            unpacked_ += out.size();
        return result;
    }

private:
    Memory memory_;
    unzFile zip_ = nullptr;
    std::size_t unpacked_ = 0;  // of all parts read: a part read again counts again
};

// --- XML, compared by local names: some writers give SpreadsheetML a prefix ---

std::string_view LocalName(std::string_view name) {
    // "x:row" gives "row"; a name without a colon is returned unchanged.
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool Is(const pugi::xml_node& node, std::string_view local) { return LocalName(node.name()) == local; }

// Returns the first child with that local name, or pugixml's null node. Its children and text are
// empty, so chained calls such as Child(Child(d, "worksheet"), "sheetData") yield nothing rather
// than failing.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view local) {
    for (const pugi::xml_node child : node.children())
        if (Is(child, local))
            return child;
    return {};
}

// An attribute by local name: r:id may come with any prefix.
std::string_view Attribute(const pugi::xml_node& node, std::string_view local) {
    // The view points into the parsed document and is valid only while that document lives. An
    // absent attribute gives an empty view.
    for (const pugi::xml_attribute attribute : node.attributes())
        if (LocalName(attribute.name()) == local)
            return attribute.value();
    return {};
}

// SpreadsheetML writes characters XML cannot carry as _xHHHH_ (and "_" itself, where
// it could be read as such, as _x005F_).
void AppendUnescaped(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs seven characters from i: "_x", four hex digits and "_". An underscore not starting
        // a complete escape is copied as it stands.
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            unsigned code = 0;
            const char* first = text.data() + i + 2;
            // All four characters must be hex digits. "_x00E9_" gives 0xE9, written as the two
            // UTF-8 bytes C3 A9; "_x000D_" gives a single carriage-return byte.
            if (std::from_chars(first, first + 4, code, 16).ptr == first + 4) {
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
                // Together with the loop's own ++i, this skips all seven characters of the escape.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
}

// The text of a shared string or an inline one: its <t>, or the <t> of each run;
// phonetic runs (<rPh>) are not part of the text.
std::string RichText(const pugi::xml_node& node) {
    // Runs are joined in document order. A node that is null or lacks both kinds of child gives an
    // empty string.
    std::string text;
    for (const pugi::xml_node child : node.children()) {
        if (Is(child, "t"))
            AppendUnescaped(text, child.text().get());
        else if (Is(child, "r"))
            AppendUnescaped(text, Child(child, "t").text().get());
    }
    return text;
}

// --- The workbook's parts ---

struct Failure {
    ImportFaultKind kind;
    std::string message;
};

// Read drives ReadParts through a fixed order: package relationships, workbook, workbook
// relationships, shared strings, then each worksheet. Shared strings must come before the
// worksheets, because CellText indexes shared_. Every step that fails records its reason through
// Failed and returns false up the chain. It also shares the cells_ and cellText_ totals across all
// worksheets.
class Workbook {
public:
    explicit Workbook(std::string_view bytes) : archive_(bytes) {}

    SheetFile Read() {
        SheetFile file;
        file.format = SheetFormat::Xlsx;
        if (!archive_.Opened())
            return Fail(ImportFaultKind::Damaged,
                        "the file begins as an .xlsx workbook (a ZIP archive) but its contents cannot be "
                        "read: it is damaged or incomplete");
        // Every false return from ReadParts comes through Failed, so failure_ is set here.
        if (!ReadParts(file))
            return Fail(failure_->kind, failure_->message);
        return file;
    }

private:
    // A fresh SheetFile: tables read before the failure are dropped, leaving only the fault.
    static SheetFile Fail(ImportFaultKind kind, std::string message) {
        SheetFile file;
        file.format = SheetFormat::Xlsx;
        file.fault = ImportFault{kind, {}, std::move(message)};
        return file;
    }

    bool Failed(ImportFaultKind kind, std::string message) {
        failure_ = Failure{kind, std::move(message)};
        return false;
    }

    // Reads and parses a part; a missing one is an empty document when optional.
    bool Load(const std::string& name, pugi::xml_document& document, bool optional) {
        std::string bytes;
        // A missing optional part returns true with the document left empty, so its callers simply
        // find no children.
        switch (archive_.Read(name, bytes)) {
        case Archive::Entry::Read: break;
        case Archive::Entry::Missing:
            if (optional)
                return true;
            return Failed(ImportFaultKind::Damaged, "the workbook lacks its part " + name);
        case Archive::Entry::TooLarge:
            return Failed(ImportFaultKind::TooLarge, "the workbook's parts unpack to more than " +
                                                         std::to_string(ImportMaxFileBytes / (1024 * 1024)) +
                                                         " MiB (at its part " + name +
                                                         "), too large for a record-layout sheet");
        case Archive::Entry::Damaged:
            return Failed(ImportFaultKind::Damaged,
                          "the workbook's part " + name + " cannot be unpacked: the file is damaged");
        }
        const std::size_t markup = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '<')) +
                                   static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '='));
        if (markup > maxMarkup)
            return Failed(ImportFaultKind::TooLarge, "the workbook's part " + name + " holds more than " +
                                                         std::to_string(maxMarkup) +
                                                         " elements and attributes, too many for a record-layout sheet");
        // parse_doctype keeps a DOCTYPE as a node; without it pugixml would skip the declaration
        // silently, and the check below could not see it.
        const pugi::xml_parse_result parsed = document.load_buffer(
            bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_auto);
        if (!parsed)
            return Failed(ImportFaultKind::Damaged, "the workbook's part " + name + " is not well-formed XML (" +
                                                        parsed.description() + " at byte " +
                                                        std::to_string(parsed.offset) + ")");
        // Entities are not expanded, and a name such as &xxe; is no field's: a workbook
        // declares none, so a part that does is refused, not read with its references.
        for (const pugi::xml_node node : document.children())
            if (node.type() == pugi::node_doctype)
                return Failed(ImportFaultKind::Damaged, "the workbook's part " + name +
                                                            " declares a DOCTYPE (entities), which no Excel "
                                                            "workbook does; it is not read");
        return true;
    }

    // A relationship's target, as a part name: relative to the folder of the part
    // whose relationships name it, or absolute from the archive's root.
    static std::string Resolve(std::string_view folder, std::string_view target) {
        // Each '/'-separated piece is pushed onto parts; ".." pops one, and at the root it is
        // dropped. Folder "xl/" with "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml", and
        // "../docProps/app.xml" gives "docProps/app.xml". A target starting with '/' ignores the
        // folder: "/xl/styles.xml" gives "xl/styles.xml".
        std::vector<std::string> parts;
        const auto add = [&parts](std::string_view path) {
            while (!path.empty()) {
                const std::size_t slash = path.find('/');
                const std::string_view part = path.substr(0, slash);
                if (part == "..") {
                    if (!parts.empty())
                        parts.pop_back();
                } else if (!part.empty() && part != ".") {
                    parts.emplace_back(part);
                }
                if (slash == std::string_view::npos)
                    break;
                path.remove_prefix(slash + 1);
            }
        };
        if (!target.starts_with('/'))
            add(folder);
        add(target);
        std::string name;
        for (const std::string& part : parts) {
            if (!name.empty())
                name += '/';
            name += part;
        }
        return name;
    }

    // Id -> target of a relationships part, for one relationship type (its last word).
    bool Relationships(const std::string& part, std::string_view folder,
                       std::vector<std::pair<std::string, std::string>>& out, bool optional) {
        pugi::xml_document document;
        if (!Load(part, document, optional))
            return false;
        for (const pugi::xml_node relationship : Child(document, "Relationships").children())
            if (Is(relationship, "Relationship") && Attribute(relationship, "TargetMode") != "External")
                out.emplace_back(std::string(Attribute(relationship, "Id")) + ' ' +
                                     std::string(Attribute(relationship, "Type")),
                                 Resolve(folder, Attribute(relationship, "Target")));
        return true;
    }

    static std::string_view TypeWord(std::string_view idAndType) {
        // The text after the last '/': ".../relationships/officeDocument" gives "officeDocument".
        const std::size_t slash = idAndType.rfind('/');
        return slash == std::string_view::npos ? idAndType : idAndType.substr(slash + 1);
    }

    bool ReadParts(SheetFile& file) {
        // The package's relationships name the workbook part; xl/workbook.xml by custom.
        std::vector<std::pair<std::string, std::string>> root;
        // The package relationships are optional; without them, or without an officeDocument
        // entry, the default part name stands, and the last such entry wins.
        if (!Relationships("_rels/.rels", "", root, true))
            return false;
        std::string workbookPart = "xl/workbook.xml";
        for (const auto& [idAndType, target] : root)
            if (TypeWord(idAndType) == "officeDocument")
                workbookPart = target;
        pugi::xml_document workbook;
        // Loaded as optional: a ZIP archive without this part yields an empty document, which the
        // check below reports as no workbook rather than as damage.
        if (!Load(workbookPart, workbook, true))
            return false;
        if (!Child(workbook, "workbook"))
            return Failed(ImportFaultKind::NotAWorkbook,
                          "the file is a ZIP archive but holds no Excel workbook; an OpenDocument "
                          "spreadsheet (.ods) is to be saved as an Excel workbook (.xlsx) first");
        // "xl/workbook.xml" gives folder "xl/" and relsPart "xl/_rels/workbook.xml.rels". With no
        // slash, rfind's npos plus one wraps to 0, giving folder "" and "_rels/workbook.xml.rels".
        const std::string folder = workbookPart.substr(0, workbookPart.rfind('/') + 1);
        const std::string relsPart = folder + "_rels/" + workbookPart.substr(folder.size()) + ".rels";
        std::vector<std::pair<std::string, std::string>> rels;
        // Unlike the package's relationships, the workbook's are required: without them no
        // worksheet could be found.
        if (!Relationships(relsPart, folder, rels, false))
            return false;

        // Each sharedStrings part found is loaded and appended to shared_ in order.
        for (const auto& [idAndType, target] : rels)
            if (TypeWord(idAndType) == "sharedStrings" && !LoadSharedStrings(target))
                return false;

        const pugi::xml_node sheets = Child(Child(workbook, "workbook"), "sheets");
        // Worksheets are taken in the workbook's own order. A sheet's r:id (matched by local name
        // "id") is looked up among the workbook's relationships; the last worksheet relationship
        // with that id wins.
        for (const pugi::xml_node sheet : sheets.children()) {
            if (!Is(sheet, "sheet"))
                continue;
            const std::string id(Attribute(sheet, "id"));
            std::string part;
            for (const auto& [idAndType, target] : rels)
                if (idAndType.substr(0, idAndType.find(' ')) == id && TypeWord(idAndType) == "worksheet")
                    part = target;
            if (part.empty())
                continue;  // a chart sheet or a dialog sheet: no cells
            // The table is added before its cells are read; if reading fails, the whole file fails
            // and the table is never seen.
            SheetTable& table = file.tables.emplace_back();
            table.name = Attribute(sheet, "name");
            if (!LoadWorksheet(part, table))
                return false;
        }
        if (file.tables.empty())
            return Failed(ImportFaultKind::NoColumns, "the workbook has no worksheets");
        return true;
    }

    // A string's index is its position among the si elements, as cells of type "s" refer to it.
    bool LoadSharedStrings(const std::string& part) {
        pugi::xml_document document;
        if (!Load(part, document, false))
            return false;
        for (const pugi::xml_node item : Child(document, "sst").children())
            if (Is(item, "si"))
                shared_.push_back(RichText(item));
        return true;
    }

    // "AC13" -> column 28, row 13; nullopt for anything else.
    static std::optional<std::pair<std::int64_t, std::int64_t>> CellReference(std::string_view reference) {
        // Letters count in base 26 without a zero: "AC" gives 1·26 + 3 = 29, then 28 counting from
        // zero. The bound is checked after every letter, so a long run of letters cannot overflow.
        std::int64_t column = 0;
        std::size_t i = 0;
        for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i) {
            column = column * 26 + (reference[i] - 'A' + 1);
            if (column > maxColumns)
                return std::nullopt;
        }
        std::int64_t row = 0;
        const char* end = reference.data() + reference.size();
        // Needs at least one capital letter, and digits running to the very end; lowercase letters
        // or trailing text give nullopt.
        if (i == 0 || std::from_chars(reference.data() + i, end, row).ptr != end)
            return std::nullopt;
        return std::pair{column - 1, row};
    }

    // Rows and cells without an r attribute take the next number or column. With r, they may skip
    // ahead but never go back: a row numbered 5 after row 3 leaves row 4 absent and sets nextRow
    // to 6.
    bool LoadWorksheet(const std::string& part, SheetTable& table) {
        pugi::xml_document document;
        if (!Load(part, document, false))
            return false;
        const pugi::xml_node data = Child(Child(document, "worksheet"), "sheetData");
        std::int64_t nextRow = 1;
        const auto damaged = [&](std::string what) {
            return Failed(ImportFaultKind::Damaged, "the worksheet '" + table.name + "' " + what);
        };
        for (const pugi::xml_node row : data.children()) {
            if (!Is(row, "row"))
                continue;
            std::int64_t number = nextRow;
            if (const std::string_view r = Attribute(row, "r"); !r.empty()) {
                // number < nextRow catches both a repeated row and one out of order: after row 7,
                // an r of "7" is refused.
                if (std::from_chars(r.data(), r.data() + r.size(), number).ptr != r.data() + r.size() ||
                    number < nextRow || number > maxRows)
                    return damaged("numbers its rows out of order: row '" + std::string(r) + "'");
            }
            nextRow = number + 1;
            SheetRow sheetRow;
            sheetRow.number = static_cast<std::int32_t>(number);
            std::int64_t nextColumn = 0;
            for (const pugi::xml_node cell : row.children()) {
                if (!Is(cell, "c"))
                    continue;
                std::int64_t column = nextColumn;
                if (const std::string_view r = Attribute(cell, "r"); !r.empty()) {
                    const auto reference = CellReference(r);
                    // A cell's reference must name its own row and must not come before the
                    // previous cell's column.
                    if (!reference || reference->second != number || reference->first < nextColumn)
                        return damaged("has a cell out of place: '" + std::string(r) + "' in row " +
                                       std::to_string(number));
                    column = reference->first;
                }
                nextColumn = column + 1;
                std::string text;
                if (!CellText(cell, text))
                    return damaged("refers to a shared string it does not have, in row " + std::to_string(number));
                // An empty cell still moves nextColumn on, but is held only if a later cell in the
                // row has text.
                if (text.empty())
                    continue;
                // A worksheet listed twice is read twice: the limits are the workbook's.
                // Every cell up to this one's column is held, the empty ones too.
                cells_ += static_cast<std::size_t>(column) + 1 - sheetRow.cells.size();
                if (cells_ > ImportMaxCells)
                    return Failed(ImportFaultKind::TooLarge, "the workbook has more than " +
                                                                 std::to_string(ImportMaxCells) +
                                                                 " cells, too many for a record-layout sheet");
                cellText_ += text.size();
                if (cellText_ > maxCellText)
                    return Failed(ImportFaultKind::TooLarge, "the workbook's cells hold more than " +
                                                                 std::to_string(maxCellText / (1024 * 1024)) +
                                                                 " MiB of text, too much for a record-layout sheet");
                sheetRow.cells.resize(static_cast<std::size_t>(column) + 1);
                sheetRow.cells[static_cast<std::size_t>(column)] = std::move(text);
            }
            // Rows without any text are dropped; the kept rows carry their sheet numbers, so gaps
            // stay visible.
            if (!sheetRow.cells.empty())
                table.rows.push_back(std::move(sheetRow));
        }
        return true;
    }

    // A cell's value as text: a string as it is, a number as the workbook stores it.
    bool CellText(const pugi::xml_node& cell, std::string& text) const {
        // Types other than inlineStr, s and e, such as numbers, booleans and formula strings, give
        // v's raw text, for example "12" or "1.5E-2".
        const std::string_view type = Attribute(cell, "t");
        if (type == "inlineStr") {
            text = RichText(Child(cell, "is"));
            return true;
        }
        const std::string_view value = Child(cell, "v").text().get();
        if (type == "s") {
            // The index must be all digits and within shared_; otherwise the caller reports the
            // cell as damaged.
            std::size_t index = 0;
            if (std::from_chars(value.data(), value.data() + value.size(), index).ptr !=
                    value.data() + value.size() ||
                index >= shared_.size())
                return false;
            text = shared_[index];
            return true;
        }
        if (type == "e")
            return true;  // #N/A and the like: no value
        text.clear();
        AppendUnescaped(text, value);
        return true;
    }

    // Declared first, so the archive is opened before anything else in the Workbook is used.
    Archive archive_;
    std::vector<std::string> shared_;
    std::optional<Failure> failure_;
    std::size_t cells_ = 0;     // held, in all worksheets
    std::size_t cellText_ = 0;  // their bytes
};

}  // namespace

// The Workbook lives only for this call, so the bytes need outlive only the call.
SheetFile ReadXlsx(std::string_view bytes) { return Workbook(bytes).Read(); }

}  // namespace korvex
