/*
 * Finds the .layout files of a folder, reads each one into a definition, and keeps one result per
 * file with its faults. List makes the sorted listing with a stamp for each file. SignLayoutFolder
 * keeps only those stamps. LoadLayoutFolder reads the listed files in order under a byte budget
 * for the whole folder and gives ReadLayout the text of each one. A later file whose class an
 * earlier file already gives is dropped. TakeDefinitions then moves the read definitions out of
 * the results.
 */
#include "LayoutFolder.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <string_view>

#include "layouts/LayoutReader.h"

namespace korvex {

namespace {

// Case-insensitive ASCII match of the ".layout" ending, templated so the native name can be
// checked as char or as wchar_t. "Foo.LAYOUT" and even ".layout" itself match.
template <typename Char>
bool EndsWithLayout(std::basic_string_view<Char> name) {
    constexpr std::string_view extension = ".layout";
    if (name.size() < extension.size())
        return false;
    const std::size_t offset = name.size() - extension.size();
    for (std::size_t i = 0; i < extension.size(); ++i) {
        Char c = name[offset + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<Char>(c - 'A' + 'a');
        if (c != static_cast<Char>(extension[i]))
            return false;
    }
    return true;
}

// The file name in UTF-8; bytes that are not UTF-8 (possible on Linux) become '?'.
std::string DisplayName(const std::filesystem::path& path) {
    std::string name;
    try {
        const std::u8string u8 = path.filename().u8string();
        name.assign(u8.begin(), u8.end());
    } catch (const std::exception&) {
        return "?";
    }
    // Keep only well-formed sequences, so that the name can be shown as it is.
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        std::size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3
                                               : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        // A lead byte that is not allowed, or a sequence cut off by the end of the name, becomes
        // one '?'. Scanning then goes on from the next byte, so "a\xFFb" shows as "a?b".
        bool ok = length > 0 && i + length <= name.size();
        for (std::size_t k = 1; ok && k < length; ++k)
            ok = (static_cast<unsigned char>(name[i + k]) & 0xC0) == 0x80;
        if (ok) {
            shown.append(name, i, length);
            i += length;
        } else {
            shown += '?';
            ++i;
        }
    }
    return shown;
}

// Orders names by ASCII letters folded to lower case, comparing unsigned bytes. When names match
// after folding, plain byte order breaks the tie, so "A.layout" comes before "a.layout", which
// comes before "B.layout".
bool NameLess(const std::string& a, const std::string& b) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    const auto cmp = std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) {
            return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y));
        });
    if (cmp)
        return true;
    const bool foldedEqual = std::equal(a.begin(), a.end(), b.begin(), b.end(),
                                        [&](char x, char y) { return fold(x) == fold(y); });
    return foldedEqual && a < b;
}

struct Listed {
    LayoutFileStamp stamp;
    std::string name;
};

std::vector<Listed> List(const std::filesystem::path& folder, std::error_code& error) {
    namespace fs = std::filesystem;
    std::vector<Listed> listed;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    // A missing folder or a path that is not a folder counts as an empty listing without an error.
    // Any other failure is given back in error.
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
            error = ec;
        return listed;
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        // A failure while stepping through the folder ends the listing. The files listed so far
        // are still sorted and returned.
        if (ec) {
            error = ec;
            break;
        }
        const fs::directory_entry& entry = *it;
        const std::filesystem::path::string_type name = entry.path().filename().native();
        if (!EndsWithLayout(std::basic_string_view<std::filesystem::path::value_type>(name)))
            continue;
        std::error_code entryError;
        Listed& file = listed.emplace_back();
        file.stamp.path = entry.path();
        file.name = DisplayName(entry.path());
        // An entry that is not a regular file, such as a folder or a broken link, is listed with
        // regular false and no size, so the loader can report it.
        if (!entry.is_regular_file(entryError)) {
            file.stamp.regular = false;
            continue;
        }
        // A size or time that cannot be read becomes 0 or the default time, and the file stays
        // listed.
        file.stamp.size = entry.file_size(entryError);
        if (entryError)
            file.stamp.size = 0;
        file.stamp.modified = entry.last_write_time(entryError);
        if (entryError)
            file.stamp.modified = {};
    }
    // Names that are equal, such as two undecodable names both shown with '?', are ordered by path
    // so that the order is stable.
    std::sort(listed.begin(), listed.end(),
              [](const Listed& a, const Listed& b) { return NameLess(a.name, b.name) ||
                                                           (a.name == b.name && a.stamp.path < b.stamp.path); });
    return listed;
}

// At most one byte more than the limit, so that a larger file is told apart cheaply.
bool ReadFile(const std::filesystem::path& path, std::uintmax_t listedSize, std::string& text,
              std::vector<char>& buffer) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Reading stops one byte past the limit, so a text of LayoutMaxFileBytes + 1 bytes shows the
    // file is too large without reading all of it.
    constexpr std::size_t most = LayoutMaxFileBytes + 1;
    text.clear();
    text.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(listedSize + 1, most)));
    while (text.size() < most) {
        in.read(buffer.data(), static_cast<std::streamsize>(std::min(buffer.size(), most - text.size())));
        text.append(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (!in)
            break;
    }
    // End of file ends the loop through failbit and is not an error. Only a failure to open or a
    // badbit gives false.
    return !in.bad();
}

LayoutFault FileFault(LayoutFaultKind kind) {
    LayoutFault fault;
    fault.kind = kind;
    return fault;
}

}  // namespace

bool IsLayoutFileName(std::string_view name) noexcept {
    return EndsWithLayout(name);
}

LayoutFolderSignature SignLayoutFolder(const std::filesystem::path& folder) {
    std::error_code error;
    LayoutFolderSignature signature;
    // Listing errors are ignored here, and no file is opened: only the stamps of the sorted
    // listing are kept.
    for (Listed& file : List(folder, error))
        signature.files.push_back(std::move(file.stamp));
    return signature;
}

LayoutFolder LoadLayoutFolder(const std::filesystem::path& folder) {
    LayoutFolder result;
    std::vector<Listed> listed = List(folder, result.error);
    result.signature.files.reserve(listed.size());
    for (const Listed& file : listed)
        result.signature.files.push_back(file.stamp);

    std::map<std::string, std::string> classes;  // class -> the file that gives it
    std::string text;
    std::vector<char> buffer(64 * 1024);
    std::uintmax_t read = 0;  // bytes of the files read so far
    for (Listed& file : listed) {
        LayoutFileResult& entry = result.files.emplace_back();
        entry.path = std::move(file.stamp.path);
        entry.name = std::move(file.name);
        if (!file.stamp.regular) {
            entry.faults.push_back(FileFault(LayoutFaultKind::NotARegularFile));
            continue;
        }
        // A folder of many large files would cost memory and time past any real one.
        if (read + std::min<std::uintmax_t>(file.stamp.size, LayoutMaxFileBytes) > LayoutMaxFolderBytes) {
            LayoutFault fault = FileFault(LayoutFaultKind::FolderTooLarge);
            fault.value = static_cast<std::int64_t>(read);
            fault.expected = static_cast<std::int64_t>(LayoutMaxFolderBytes);
            entry.faults.push_back(std::move(fault));
            continue;
        }
        const bool readable = ReadFile(entry.path, file.stamp.size, text, buffer);
        // The budget counts the bytes read even when reading then fails.
        read += text.size();
        if (!readable) {
            entry.faults.push_back(FileFault(LayoutFaultKind::Unreadable));
            continue;
        }
        LayoutReadResult read = ReadLayout(text, entry.name);
        if (!read.bericht) {
            entry.faults = std::move(read.faults);
            continue;
        }
        // The first file in sorted order keeps a class. A later file giving the same class is not
        // used, and its fault names the class and that first file.
        const auto [earlier, fresh] = classes.emplace(read.bericht->Klasse(), entry.name);
        if (!fresh) {
            LayoutFault fault = FileFault(LayoutFaultKind::DuplicateClass);
            fault.subject = earlier->first;
            fault.word = earlier->second;
            entry.faults.push_back(std::move(fault));
            continue;
        }
        entry.used = true;
        entry.bericht = std::move(read.bericht);
    }
    return result;
}

// Moves every read definition out of the results, leaving their bericht empty. A second call on
// the same folder returns nothing.
std::vector<std::unique_ptr<const Bericht>> TakeDefinitions(LayoutFolder& folder) {
    std::vector<std::unique_ptr<const Bericht>> definitions;
    for (LayoutFileResult& file : folder.files)
        if (file.bericht)
            definitions.push_back(std::move(file.bericht));
    return definitions;
}

}  // namespace korvex
