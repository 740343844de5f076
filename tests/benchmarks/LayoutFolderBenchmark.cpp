// The cost of taking in a user's layout folder: 100 files of 20 records each, read,
// checked and installed in the registry, as the plug-in does when the folder changed;
// and the cost of telling whether it changed.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "catalogue/Berichtdefinities.h"
#include "layouts/LayoutFolder.h"
#include "layouts/LayoutWriter.h"

namespace {

namespace fs = std::filesystem;

constexpr int files = 100;
constexpr int recordsPerFile = 20;
constexpr int fieldsPerRecord = 25;  // about what a detail record of a declaration has

// Written once per process into a folder of its own, removed at exit.
class Folder {
public:
    Folder() : path_(fs::temp_directory_path() / ("korvex-layout-bench-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
        const char* patterns[] = {"", "EEJJMMDD", "NNNNNNNN", "", "NNNNAA"};
        for (int f = 0; f < files; ++f) {
            korvex::LayoutBericht bericht("bench");
            bericht.Standaard = bericht.Keep("ZQ" + std::to_string(100 + f));
            bericht.Versie = "01";
            bericht.Subversie = "00";
            bericht.Codes = {bericht.Keep(std::to_string(100 + f))};
            for (int r = 0; r < recordsPerFile; ++r) {
                const std::string kenmerk = std::string(r + 1 < 10 ? "0" : "") + std::to_string(r + 1);
                korvex::Regel& regel = bericht.Regels.emplace_back();
                regel.Kenmerk = bericht.Keep(kenmerk);
                regel.Naam = bericht.Keep("Record " + kenmerk + " van een bericht");
                const std::int32_t widths[] = {2, 3, 2, 2};
                std::int32_t start = 0;
                for (int v = 0; v < fieldsPerRecord; ++v) {
                    const std::int32_t width = v < 4 ? widths[v] : 1 + (v * 7) % 12;
                    regel.Velden.push_back({bericht.Keep("Naam van veld " + std::to_string(v + 1) + " (" + kenmerk + ")"),
                                            width, start, start + width, patterns[v % 5], v % 3 ? "C" : "M", v % 2 ? "AN" : "N"});
                    start += width;
                }
            }
            std::ofstream(path_ / ("ZQ" + std::to_string(100 + f) + "V0100.layout"), std::ios::binary)
                << korvex::WriteLayout(bericht);
        }
    }
    ~Folder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

const Folder& TheFolder() {
    static const Folder folder;
    return folder;
}

void BM_LoadAndInstallLayoutFolder(benchmark::State& state) {
    const fs::path& path = TheFolder().Path();
    (void)korvex::Berichtdefinities::Standaarden();  // the built-in ones exist before the folder is read
    std::size_t used = 0;
    for (auto _ : state) {
        korvex::LayoutFolder folder = korvex::LoadLayoutFolder(path);
        used = 0;
        for (const auto& file : folder.files)
            used += file.used ? 1 : 0;
        korvex::Berichtdefinities::Install(korvex::TakeDefinitions(folder));
        benchmark::DoNotOptimize(korvex::Berichtdefinities::Standaarden().data());
    }
    if (used != files)
        state.SkipWithError("not every generated layout file was used");
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::directory_iterator(path))
        bytes += entry.file_size();
    state.counters["files"] = static_cast<double>(used);
    state.counters["bytes"] = static_cast<double>(bytes);
    korvex::Berichtdefinities::Install({});
}
BENCHMARK(BM_LoadAndInstallLayoutFolder)->Unit(benchmark::kMillisecond);

// What the plug-in pays on a document switch when nothing changed.
void BM_SignLayoutFolder(benchmark::State& state) {
    const fs::path& path = TheFolder().Path();
    for (auto _ : state) {
        korvex::LayoutFolderSignature signature = korvex::SignLayoutFolder(path);
        benchmark::DoNotOptimize(signature.files.data());
    }
}
BENCHMARK(BM_SignLayoutFolder)->Unit(benchmark::kMicrosecond);

}  // namespace
