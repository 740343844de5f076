// A caret move as the user feels it, in the stand-in host under Wine: from the
// move until the host has painted everything it invalidated, views and panel.
// Without Korvex loaded, with Korvex on, with its alternate colouring, with
// its panel hidden, and with its checks on (the last against Korvex on), in
// one run; on a small document and a 100 MB one; moves within one line and
// moves between lines of another record kind, and moves within a line with
// letters beyond ASCII (the document is UTF-8, as Notepad++ makes it). Prints the median time per
// move and the ratio to the move without Korvex, and under them the fastest
// move of each: the machine may be shared, and a move that waited for another
// process shows in the median before it shows in the fastest.
//   KorvexCaretBenchmark [moves per measurement, default 200] [megabytes, default 100]
//
// Not Google Benchmark: every figure needs a host of its own, loaded with the
// document once, and the comparison between hosts is the result.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/host/TestHost.h"

using korvex::testhost::Options;
using korvex::testhost::TestHost;
namespace sci = korvex::testhost::sci;

namespace {

constexpr std::size_t LineWidth = 170;

std::string Line(std::string_view kind) {
    std::string line(kind);
    line += "000000000001" "123456782" "3311" "000123456789012" "00000000" "01123456" "00000000" "00000000"
            "F2026-00017 " "001" "190001" "140301011   ";
    line.resize(LineWidth, ' ');
    return line + "\n";
}

// The detail line with three letters of two and three bytes in its
// identification: as many characters, seven bytes where there were three.
std::string MultiByteLine() {
    std::string line = Line("04");
    return line.replace(2, 3, "\xC3\xBC\xE2\x82\xAC\xC3\xA9");
}

// A GZ340 document of about `bytes`: the header, detail records, and a line of
// another kind (a trailer) every `period` lines, so that both kinds of move can
// be made anywhere; two lines before each trailer, a detail line with
// multi-byte letters.
std::string Document(std::size_t bytes, std::size_t period) {
    std::string header = "01" "249" "01" "00" "AB" "20260112093000" "000042";
    header.resize(LineWidth, ' ');
    header += "\n";
    const std::string detail = Line("04"), trailer = Line("99"), multiByte = MultiByteLine();
    std::string text;
    text.reserve(bytes + 2 * header.size());
    text += header;
    for (std::size_t line = 1; text.size() < bytes; ++line)
        text += line % period == 0 ? trailer : line % period == period - 2 ? multiByte : detail;
    return text;
}

struct Scene {
    const char* name;
    std::size_t bytes;
    std::size_t period;
};

struct Moves {
    const char* name;
    std::vector<std::int64_t> positions;  // visited in turn
};

// Moves in the middle of the document: within one detail line, between a
// detail line and the trailer line after it, and within the line of
// multi-byte letters before them (at the same columns, past the letters).
std::vector<Moves> MovesFor(TestHost& host, const Scene& scene, std::int64_t lines) {
    const std::int64_t period = static_cast<std::int64_t>(scene.period);
    const std::int64_t other = std::max<std::int64_t>(lines / 2 / period, 1) * period;  // a trailer line
    const std::int64_t detail = other - 1;
    const auto start = [&](std::int64_t line) { return host.Sci(sci::POSITIONFROMLINE, static_cast<WPARAM>(line)); };
    Moves within{"within a line", {}};
    Moves multiByte{"within a UTF-8 line", {}};
    // Columns the view shows without scrolling sideways.
    for (const int column : {3, 12, 25, 35, 45, 60}) {
        within.positions.push_back(start(detail) + column);
        multiByte.positions.push_back(start(detail - 1) + std::max(column, 5) + 4);
    }
    Moves across{"across record kinds", {start(detail) + 5, start(other) + 5}};
    return {within, across, multiByte};
}

double Now() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / frequency;
}

struct Figures {
    double median, fastest;  // milliseconds per move
};

Figures Measure(TestHost& host, const Moves& moves, int count) {
    // Every move goes to the next position in turn, never to where the caret is.
    std::size_t next = 0;
    const auto target = [&] { return moves.positions[next++ % moves.positions.size()]; };
    host.Caret(target());  // scrolled there once
    for (int i = 0; i < 10; ++i)
        host.Caret(target());
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const std::int64_t position = target();
        const double start = Now();
        host.Caret(position);  // the move, then the message loop until all is painted
        times.push_back((Now() - start) * 1000.0);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

// Lets the editor finish what it does after loading a document, as it does
// in the host while the user looks: the loop until it stays idle a while.
void Settle(TestHost& host) {
    for (int quiet = 0; quiet < 5;) {
        host.Pump();
        ::Sleep(20);
        MSG message;
        quiet = ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) ? 0 : quiet + 1;
    }
}

struct Setup {
    const char* name;
    bool load, enable, alternate, checks, hidePanel;
};

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 200;
    const std::size_t megabytes = argc > 2 ? static_cast<std::size_t>(std::max(std::atoi(argv[2]), 1)) : 100;
    const Scene scenes[] = {{"9 kB", 9 * 1024, 20}, {"", megabytes << 20, 1000}};
    const Setup setups[] = {{"without Korvex", false, false, false, false, false},
                            {"Korvex on", true, true, false, false, false},
                            {"Korvex on, alternate styling", true, true, true, false, false},
                            {"Korvex on, panel hidden", true, true, false, false, true},
                            {"Korvex on, checks on", true, true, false, true, false}};

    std::printf("Time of a caret move until painted, %d moves each (ms): the median, then the fastest\n\n",
                count);
    std::printf("%-8s %-20s %10s %10s %6s %10s %6s %10s %6s %10s %6s\n", "document", "move", "without",
                "Korvex on", "ratio", "alternate", "ratio", "no panel", "ratio", "checks", "vs on");
    for (const Scene& scene : scenes) {
        const std::string text = Document(scene.bytes, scene.period);
        const std::string name = scene.name[0] ? scene.name : std::to_string(megabytes) + " MB";
        std::vector<std::vector<Figures>> results;  // [setup][moves]
        std::vector<Moves> kinds;
        for (const Setup& setup : setups) {
            Options options;
            options.loadPlugin = setup.load;
            TestHost host(options);
            if (setup.enable)
                host.RunCommand(0);
            if (setup.alternate)
                host.RunCommand(2);
            if (setup.hidePanel)
                host.RunCommand(1);
            host.SetCodePage(65001);
            host.SetText(text);
            if (setup.checks)
                host.RunCommand(5);  // "Bestand controleren": the check runs, then checks stay on
            Settle(host);
            const std::int64_t lines = host.Sci(sci::GETLINECOUNT);
            if (host.Sci(sci::GETLENGTH) != static_cast<std::int64_t>(text.size())) {
                std::fprintf(stderr, "the editor did not take the %s document\n", name.c_str());
                return 1;
            }
            kinds = MovesFor(host, scene, lines);
            std::vector<Figures> row;
            for (const Moves& moves : kinds)
                row.push_back(Measure(host, moves, count));
            results.push_back(row);
        }
        std::fprintf(stderr, "%s: %zu bytes\n", name.c_str(), text.size());
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            for (const bool fastest : {false, true}) {
                const auto pick = [&](std::size_t setup) {
                    return fastest ? results[setup][k].fastest : results[setup][k].median;
                };
                const double without = pick(0), on = pick(1), alternate = pick(2), hidden = pick(3),
                             checks = pick(4);
                std::printf("%-8s %-20s %10.3f %10.3f %6.2f %10.3f %6.2f %10.3f %6.2f %10.3f %6.2f\n",
                            fastest ? "" : name.c_str(), fastest ? "  fastest" : kinds[k].name, without, on,
                            on / without, alternate, alternate / without, hidden, hidden / without, checks,
                            checks / on);
            }
        }
        std::fflush(stdout);
    }
    return 0;
}
