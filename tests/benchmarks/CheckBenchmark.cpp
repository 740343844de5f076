// The check engine's throughput on a generated, correct GZ321 document, beside
// the floor measured in the same run: the same bytes read and their line ends
// found with memchr. Both from memory (as the plug-in reads the editor's text)
// and from a file read in 1 MiB blocks (as the tool reads one), and `korvex
// check FILE` itself, run in process. The heap counters (and, for the tool, the
// growth of the resident memory) show that memory does not grow with the document.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "../checks/Gz321Document.h"
#include "checks/DocumentCheck.h"
#include "cli/Commands.h"

namespace {

// Live and peak heap bytes, from every allocation of the process.
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};
std::atomic<long long> allocations{0};

void* Allocate(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    const long long live = liveBytes += static_cast<long long>(malloc_usable_size(p));
    ++allocations;
    for (long long peak = peakBytes; live > peak && !peakBytes.compare_exchange_weak(peak, live);) {
    }
    return p;
}

void Release(void* p) noexcept {
    if (p == nullptr)
        return;
    liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

constexpr std::size_t slice = 1 << 20;

// A correct document of about `megabytes` MB: the test fixture's detail records
// repeated, the trailer's counters and total multiplied to match.
const std::string& Document(int megabytes) {
    static std::map<int, std::string> made;
    if (auto found = made.find(megabytes); found != made.end())
        return found->second;
    const korvex::checks::fixtures::Gz321Document doc;
    const long blocks = static_cast<long>(static_cast<std::size_t>(megabytes) * 1000000 / doc.DetailBytes());
    std::string text = doc.Repeated(blocks);
    return made.emplace(megabytes, std::move(text)).first->second;
}

// The document written to a temporary file, removed when the run ends.
std::filesystem::path DocumentFile(int megabytes) {
    struct Written {
        std::filesystem::path path;
        ~Written() {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    static std::map<int, Written> written;
    if (auto found = written.find(megabytes); found != written.end())
        return found->second.path;
    const auto path = std::filesystem::temp_directory_path() /
                      ("korvex-check-benchmark-" + std::to_string(::getpid()) + "-" + std::to_string(megabytes) + ".asc");
    written[megabytes].path = path;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || std::fwrite(Document(megabytes).data(), 1, Document(megabytes).size(), out) !=
                              Document(megabytes).size())
        throw std::runtime_error("cannot write " + path.string());
    std::fclose(out);
    return path;
}

std::int64_t CountLineEnds(std::string_view bytes) {
    std::int64_t lines = 0;
    for (const char* p = bytes.data(), *end = p + bytes.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr; ++p)
        ++lines;
    return lines;
}

// Reads a file in slices, handing each to `use`.
template <class Use>
void ReadFile(const std::filesystem::path& path, std::vector<char>& buffer, Use use) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        throw std::runtime_error("cannot read " + path.string());
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
        use(std::string_view(buffer.data(), got));
    std::fclose(in);
}

void BM_FloorMemory(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::int64_t lines = 0;
        for (std::size_t at = 0; at < text.size(); at += slice)
            lines += CountLineEnds(std::string_view(text).substr(at, slice));
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_CheckMemory(benchmark::State& state) {
    const std::string& text = Document(static_cast<int>(state.range(0)));
    const korvex::Bericht& bericht = *korvex::checks::RecogniseBericht(text);
    if (!korvex::checks::CheckDocument(bericht, text).Clean()) {
        state.SkipWithError("the generated document is not clean");
        return;
    }
    peakBytes = liveBytes.load();
    const long long before = liveBytes;
    const long long allocationsBefore = allocations;
    for (auto _ : state) {
        korvex::checks::DocumentChecker checker(bericht);
        for (std::size_t at = 0; at < text.size(); at += slice)
            checker.Feed(std::string_view(text).substr(at, slice));
        benchmark::DoNotOptimize(checker.Finish());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.counters["heap_peak_bytes"] = static_cast<double>(peakBytes - before);
    state.counters["allocations_per_check"] =
        static_cast<double>(allocations - allocationsBefore) / static_cast<double>(state.iterations());
}

void BM_FloorFile(benchmark::State& state) {
    const auto path = DocumentFile(static_cast<int>(state.range(0)));
    std::vector<char> buffer(slice);
    for (auto _ : state) {
        std::int64_t lines = 0;
        ReadFile(path, buffer, [&](std::string_view bytes) { lines += CountLineEnds(bytes); });
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void BM_CheckFile(benchmark::State& state) {
    const auto path = DocumentFile(static_cast<int>(state.range(0)));
    const korvex::Bericht& bericht = *korvex::checks::RecogniseBericht(Document(static_cast<int>(state.range(0))));
    std::vector<char> buffer(slice);
    for (auto _ : state) {
        korvex::checks::DocumentChecker checker(bericht);
        ReadFile(path, buffer, [&](std::string_view bytes) { checker.Feed(bytes); });
        benchmark::DoNotOptimize(checker.Finish());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM"); none where there is none.
std::optional<long long> StatusBytes(std::string_view key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':')
            return std::stoll(line.substr(key.size() + 1)) * 1024;  // in kB
    return std::nullopt;
}

// Starts the peak of the resident memory (VmHWM) anew from what is resident now.
bool ResetPeakResidentMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// korvex check FILE, as the tool runs it, in process: the file read in slices.
void BM_ToolCheckFile(benchmark::State& state) {
    const std::string path = DocumentFile(static_cast<int>(state.range(0))).string();
    const std::vector<std::string_view> args = {"check", path};
    peakBytes = liveBytes.load();
    const long long before = liveBytes;
    const long long allocationsBefore = allocations;
    const bool peakReset = ResetPeakResidentMemory();
    const std::optional<long long> residentBefore = StatusBytes("VmRSS");
    for (auto _ : state) {
        std::ostringstream out, err;
        if (korvex::cli::Run(args, out, err) != korvex::cli::ExitCode::Ok) {
            state.SkipWithError(("korvex check failed: " + out.str() + err.str()).c_str());
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
    state.counters["heap_peak_bytes"] = static_cast<double>(peakBytes - before);
    state.counters["allocations_per_check"] =
        static_cast<double>(allocations - allocationsBefore) / static_cast<double>(state.iterations());
    if (const auto peak = StatusBytes("VmHWM"); peakReset && peak && residentBefore)
        state.counters["resident_growth_bytes"] = static_cast<double>(*peak - *residentBefore);
}

// Standard input of `bytes` bytes: a header, then the same faulty line over and over.
class BadLines : public std::streambuf {
public:
    BadLines(std::string header, std::string line, std::size_t bytes)
        : header(std::move(header)), line(std::move(line)), bytes(bytes) {}

protected:
    int_type underflow() override {
        if (given >= bytes)
            return traits_type::eof();
        chunk = given == 0 ? header : std::string();
        while (chunk.size() < slice)
            chunk += line;
        given += chunk.size();
        setg(chunk.data(), chunk.data(), chunk.data() + chunk.size());
        return traits_type::to_int_type(chunk.front());
    }

private:
    std::string header, line, chunk;
    std::size_t bytes;
    std::size_t given = 0;
};

// Output that is counted, not kept.
class CountingOutput : public std::streambuf {
public:
    long long written = 0;

protected:
    int_type overflow(int_type c) override {
        ++written;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        written += n;
        return n;
    }
};

// korvex check - with no cap on the findings listed (--max-per-rule 1000000000),
// on state.range(0) MB of lines with three faults each; text (range(1) 0) or JSON
// (1). The findings are written as they are found: the peak memory stays flat
// however much input and however many findings.
void BM_ToolCheckUncappedFindings(benchmark::State& state) {
    korvex::checks::fixtures::Gz321Document doc;
    const std::size_t at = doc.LineOf("04");
    doc.Set(at, "Begindatum Prestatie", "20231301");
    doc.Set(at, "Einddatum Prestatie", "20231399");
    doc.Set(at, "Burgerservicenummer (bsn) Verzekerde", "123456789");
    const std::string line = doc.lines[at] + '\n';
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * 1000000;
    const std::vector<std::string_view> args = {
        "check", "--max-per-rule", "1000000000", "--format", state.range(1) == 0 ? "text" : "json", "-"};
    peakBytes = liveBytes.load();
    const long long before = liveBytes;
    const bool peakReset = ResetPeakResidentMemory();
    const std::optional<long long> residentBefore = StatusBytes("VmRSS");
    long long written = 0;
    for (auto _ : state) {
        BadLines input(doc.lines[0] + '\n', line, bytes);
        CountingOutput counted;
        std::ostream out(&counted);
        std::ostringstream err;
        std::streambuf* previous = std::cin.rdbuf(&input);
        const korvex::cli::ExitCode code = korvex::cli::Run(args, out, err);
        std::cin.rdbuf(previous);
        if (code != korvex::cli::ExitCode::Faults) {
            state.SkipWithError(("korvex check did not find the faults: " + err.str()).c_str());
            return;
        }
        written = counted.written;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
    state.counters["output_bytes"] = static_cast<double>(written);
    state.counters["heap_peak_bytes"] = static_cast<double>(peakBytes - before);
    if (const auto peak = StatusBytes("VmHWM"); peakReset && peak && residentBefore)
        state.counters["resident_growth_bytes"] = static_cast<double>(*peak - *residentBefore);
}

// One line at a time, as the plug-in checks the caret's line on every move.
void BM_CheckCaretLine(benchmark::State& state) {
    const korvex::checks::fixtures::Gz321Document doc;
    const korvex::checks::LineCheck check(doc.bericht);
    struct Discard final : korvex::checks::FindingSink {
        void Add(const korvex::checks::Finding&) override {}
    } discard;
    const long long allocationsBefore = allocations;
    std::size_t line = 0;
    for (auto _ : state) {
        check.Check(doc.lines[line], static_cast<std::int64_t>(line), discard);
        line = line + 1 == doc.lines.size() ? 0 : line + 1;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocations"] = static_cast<double>(allocations - allocationsBefore);
}

BENCHMARK(BM_FloorMemory)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckMemory)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorFile)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckFile)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolCheckUncappedFindings)
    ->Args({10, 0})
    ->Args({200, 0})
    ->Args({10, 1})
    ->Args({200, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_ToolCheckFile)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckCaretLine);

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
