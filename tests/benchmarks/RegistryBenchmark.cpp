// The cost of the built-in definitions: reading one from its compiled-in text (what the first
// document that names it pays), reading all of them (what Standaarden() pays once), and
// recognising a document's header once its definition is read.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "catalogue/Berichtdefinities.h"
#include "catalogue/BuiltinLayouts.h"
#include "layouts/LayoutReader.h"

namespace {

const korvex::builtin::Layout& LayoutOf(std::string_view klasse) {
    for (const auto& layout : korvex::builtin::Layouts())
        if (layout.Klasse == klasse)
            return layout;
    std::abort();
}

// One definition read from its text: GZ321 1.0 carries every text its export gives (the
// largest), ZH309 9.0 carries little besides positions.
void BM_FirstParse(benchmark::State& state, std::string_view klasse) {
    const auto& layout = LayoutOf(klasse);
    for (auto _ : state) {
        auto result = korvex::ReadLayout(layout.Text, layout.Bestand);
        benchmark::DoNotOptimize(result.bericht.get());
    }
    state.counters["bytes"] = static_cast<double>(layout.Text.size());
}
BENCHMARK_CAPTURE(BM_FirstParse, GZ321V0100, "GZ321V0100")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FirstParse, ZH309V0900, "ZH309V0900")->Unit(benchmark::kMicrosecond);

// Every built-in definition read and dropped again, as Standaarden() reads them once.
void BM_ParseAll(benchmark::State& state) {
    std::size_t fields = 0, bytes = 0;
    for (auto _ : state) {
        fields = bytes = 0;
        for (const auto& layout : korvex::builtin::Layouts()) {
            auto result = korvex::ReadLayout(layout.Text, layout.Bestand);
            for (const auto& regel : result.bericht->Regels)
                fields += regel.Velden.size();
            bytes += layout.Text.size();
        }
        benchmark::DoNotOptimize(fields);
    }
    state.counters["definitions"] = static_cast<double>(korvex::builtin::Layouts().size());
    state.counters["fields"] = static_cast<double>(fields);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ParseAll)->Unit(benchmark::kMicrosecond);

// A header recognised after its definition was read once; and one that no definition
// answers to, which looks through the whole index and reads nothing.
void BM_Recognise(benchmark::State& state) {
    (void)korvex::Berichtdefinities::FindBericht("195", "01", "00");
    for (auto _ : state)
        benchmark::DoNotOptimize(korvex::Berichtdefinities::FindBericht("195", "01", "00"));
}
BENCHMARK(BM_Recognise);

void BM_RecogniseUnknown(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(korvex::Berichtdefinities::FindBericht("999", "99", "99"));
}
BENCHMARK(BM_RecogniseUnknown);

}  // namespace

BENCHMARK_MAIN();
