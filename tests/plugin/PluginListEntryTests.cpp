// The host's plug-in-list entry written beside the zip. The host installs the
// zip only when its SHA-256 is the entry's id, and offers an update when the
// entry's version is above the installed DLL's file version: both are read
// here as Windows reads them.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <windows.h>
#include <bcrypt.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

std::string ReadFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// VS_FIXEDFILEINFO's file version as "major.minor.patch.tweak"; empty without one.
std::string FileVersion(const char* path) {
    const std::wstring file = Wide(path);
    const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), nullptr);
    std::vector<char> data(size);
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (size == 0 || !::GetFileVersionInfoW(file.c_str(), 0, size, data.data()) ||
        !::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || length < sizeof *info)
        return {};
    return std::to_string(HIWORD(info->dwFileVersionMS)) + '.' + std::to_string(LOWORD(info->dwFileVersionMS)) +
           '.' + std::to_string(HIWORD(info->dwFileVersionLS)) + '.' + std::to_string(LOWORD(info->dwFileVersionLS));
}

// Lower-case hex, as the entry's id; empty when the system cannot hash.
std::string Sha256(const std::string& data) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
    unsigned char digest[32] = {};
    const bool done =
        BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) &&
        BCRYPT_SUCCESS(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0)) &&
        BCRYPT_SUCCESS(::BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char*>(data.data())),
                                        static_cast<ULONG>(data.size()), 0)) &&
        BCRYPT_SUCCESS(::BCryptFinishHash(hash, digest, sizeof digest, 0));
    if (hash)
        ::BCryptDestroyHash(hash);
    if (algorithm)
        ::BCryptCloseAlgorithmProvider(algorithm, 0);
    if (!done)
        return {};
    std::string hex;
    for (unsigned char byte : digest) {
        hex += "0123456789abcdef"[byte >> 4];
        hex += "0123456789abcdef"[byte & 0xF];
    }
    return hex;
}

TEST(PluginListEntry, NamesTheDllFileVersionAndTheZipChecksum) {
    const nlohmann::json entry = nlohmann::json::parse(ReadFile(KORVEX_PLUGIN_LIST_ENTRY));
    const std::string zip = ReadFile(KORVEX_PLUGIN_ZIP);
    ASSERT_FALSE(zip.empty());

    const std::string version = FileVersion(KORVEX_DLL);
    ASSERT_FALSE(version.empty());
    EXPECT_EQ(entry.at("version"), version);
    EXPECT_EQ(entry.at("version"), KORVEX_VERSION);
    EXPECT_EQ(entry.at("id"), Sha256(zip));
    EXPECT_EQ(entry.at("folder-name"), "Korvex");

    const std::string zipName = std::string(KORVEX_PLUGIN_ZIP).substr(std::string(KORVEX_PLUGIN_ZIP).rfind('/') + 1);
    EXPECT_EQ(entry.at("repository"), "https://github.com/korvex-editor/korvex/releases/download/v" KORVEX_VERSION "/" + zipName);
    EXPECT_EQ(entry.at("homepage"), "https://github.com/korvex-editor/korvex");
    for (const char* key : {"display-name", "description", "author"})
        EXPECT_FALSE(entry.at(key).get<std::string>().empty()) << key;
    EXPECT_EQ(entry.size(), 8u) << entry.dump(2);
}

}  // namespace
