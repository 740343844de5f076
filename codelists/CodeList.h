// Code lists: the closed lists a field's values must come from. Built in are
// those that are public and fixed (debit/credit, gender, ISO countries and
// currencies); the user adds others as TSV files (docs/CODELISTS.md). A field
// whose list neither knows is not checked for values.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace korvex::codelists {

struct Code {
    std::string code;
    std::string meaning;
    std::string begin;  // EEJJMMDD, or empty: since always
    std::string end;    // EEJJMMDD, or empty: still valid
};

class CodeList {
public:
    CodeList(std::string name, std::vector<Code> codes);

    [[nodiscard]] const std::string& Name() const noexcept { return name; }
    [[nodiscard]] const std::vector<Code>& Codes() const noexcept { return codes; }
    // Whether the value is a code of the list, in any period. Trailing blanks
    // are padding; numbers compare by value ("01" is code "1"), as a numeric
    // field writes a code right-aligned and zero-filled.
    [[nodiscard]] bool Contains(std::string_view value) const noexcept;

private:
    std::string name;
    std::vector<Code> codes;
    std::vector<std::string> keys;  // the codes as Contains compares them, ascending
    bool shortCodes = false;        // every key has at most 7 bytes: `packed` holds them
    std::vector<std::uint64_t> packed;
};

// The list a definition names ("COD043-VEKT"): the user's of that name first,
// then a built-in one, known by its number whatever the suffix ("COD046-NEN").
// Null when neither knows it.
[[nodiscard]] std::shared_ptr<const CodeList> Find(std::string_view name);

// The user's lists, replacing those installed before; the built-in ones stay.
void Install(std::vector<CodeList> lists);
// Counts up at every Install, so that a check can tell its lists went stale.
[[nodiscard]] std::uint64_t Generation() noexcept;

struct CodeListFault {
    std::string file;  // the file's name in its folder
    std::int64_t line = 0;  // from 1; 0 for the file as a whole
    std::string message;
};

// One file's text; the list is named after the file ("COD016-VEKT.tsv" holds
// COD016-VEKT). Faults are added to `faults`; a list with any is not to be used.
[[nodiscard]] CodeList ReadCodeList(std::string_view file, std::string_view text, std::vector<CodeListFault>& faults);

struct CodeListFolder {
    std::vector<CodeList> lists;        // those read without a fault
    std::vector<CodeListFault> faults;  // of the files left out
};
// Every *.tsv file of the folder, in name order. Throws std::runtime_error when
// the folder cannot be listed; a file that cannot be read is a fault.
[[nodiscard]] CodeListFolder LoadCodeListFolder(const std::filesystem::path& folder);

}  // namespace korvex::codelists
