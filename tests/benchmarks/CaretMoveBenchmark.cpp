// A caret move as the user makes it and feels it, in the stand-in host under
// Wine, sized as the real host on a 1280 x 1024 screen (one view with line
// numbers, the panel docked 200 wide, the current line highlighted): arrow
// keys within a line and across record kinds, Page Down and Page Up, and a
// mouse click on a line of another kind. Without Korvex loaded, with Korvex on,
// with its alternate colouring, with its panel hidden and with its checks on,
// in one run; on a 9 kB document and a 100 MB one. The document is UTF-8, as
// Notepad++ makes it, and its last line has letters beyond ASCII in several
// fields: moves within it against moves within an ASCII line.
//
// A move is timed from the key or click until the host has handled every
// message it caused and painted everything (views and panel), and until the
// view's own paint (SCN_PAINTED); the view's paints are counted, those it
// abandoned and did again over the whole view among them. Per cell:
// the median and the fastest move, the paints per move, and below, what
// Korvex adds to the median move without it. The machine may be shared: a move
// that waited for another process shows in the median before the fastest.
//   KorvexCaretBenchmark [moves per measurement, default 200] [megabytes, default 100] [small|large]
//                        [setup, e.g. "on"] [move, e.g. "arrows, across kinds"]
// The third runs one of the two documents: after a file check the DLL
// outlives its host, so the other document's hosts may find its state. The
// last two measure one setup or one kind of move only (the others show "-"),
// as tools/caret-benchmark.sh does to count what a move asks of Wine.
//
// Not Google Benchmark: every figure needs a host of its own, loaded with the
// document once, and the comparison between hosts is the result.
#include <algorithm>
#include <cstdint>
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
constexpr std::int64_t Stride = static_cast<std::int64_t>(LineWidth) + 1;

std::string Line(std::string_view kind) {
    std::string line(kind);
    line += "000000000001" "123456782" "3311" "000123456789012" "00000000" "01123456" "00000000" "00000000"
            "F2026-00017 " "001" "190001" "140301011   ";
    line.resize(LineWidth, ' ');
    return line + "\n";
}

// A detail line with two-byte letters in several fields, as wide in characters.
std::string MultiByteLine() {
    std::string line = Line("04");
    for (const std::size_t at : {80u, 90u, 100u, 140u}) {
        line.replace(at, 1, "\xC3\xBC");  // u with diaeresis
    }
    return line;
}

// A GZ340 document of about `bytes`: the header, detail records, and a line of
// another kind (a trailer) every `period` lines, so that both kinds of move can
// be made anywhere; last, the line of multi-byte letters.
std::string Document(std::size_t bytes, std::size_t period) {
    std::string header = "01" "249" "01" "00" "AB" "20260112093000" "000042";
    header.resize(LineWidth, ' ');
    header += "\n";
    const std::string detail = Line("04"), trailer = Line("99");
    std::string text;
    text.reserve(bytes + 2 * header.size());
    text += header;
    for (std::size_t line = 1; text.size() < bytes; ++line)
        text += line % period == 0 ? trailer : detail;
    text += MultiByteLine();
    return text;
}

struct Scene {
    const char* name;
    std::size_t bytes;
    std::size_t period;
};

// A kind of move: where the caret starts, and the i-th move from there. The
// moves go back and forth, so that the caret stays where they began.
struct Moves {
    const char* name;
    std::int64_t start;
    std::function<void(TestHost&, int)> move;
};

// In the middle of the document: a detail line with a trailer line below it.
std::vector<Moves> MovesFor(const Scene& scene, std::int64_t lines, std::int64_t lastLineStart) {
    const std::int64_t period = static_cast<std::int64_t>(scene.period);
    const std::int64_t other = std::max<std::int64_t>(lines / 2 / period, 1) * period;  // a trailer line
    const std::int64_t detail = other - 1;
    return {
        {"arrows, within a line", detail * Stride + 3,
         [](TestHost& host, int i) { host.Press(i % 40 < 20 ? VK_RIGHT : VK_LEFT); }},
        {"arrows, across kinds", detail * Stride + 5,
         [](TestHost& host, int i) { host.Press(i % 2 == 0 ? VK_DOWN : VK_UP); }},
        {"Page Down / Up", detail * Stride + 5,
         [](TestHost& host, int i) { host.Press(i % 2 == 0 ? VK_NEXT : VK_PRIOR); }},
        {"click, across kinds", detail * Stride + 30,
         [=](TestHost& host, int i) { host.Click((i % 2 == 0 ? other : detail) * Stride + 30 + i % 7); }},
        {"arrows, UTF-8 line", lastLineStart + 75,
         [](TestHost& host, int i) { host.Press(i % 40 < 20 ? VK_RIGHT : VK_LEFT); }},
    };
}

double Seconds(std::int64_t ticks) {
    static const double frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    return static_cast<double>(ticks) / frequency;
}

std::int64_t Now() {
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

struct Figures {
    bool measured = false;
    double median = 0, fastest = 0;  // milliseconds per move, until all is done
    double viewMedian = 0;           // until the view's last paint
    double paints = 0;               // the view's paints per move
    double processor = 0;            // the host's own processor time per move, on average
};

// The processor time this thread has used, in milliseconds: counted in the
// system's ticks, so only the average over many moves means anything; but it
// does not grow while other processes have the processor.
double ThreadMilliseconds() {
    FILETIME created, exited, kernel, user;
    if (!::GetThreadTimes(::GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    const auto value = [](const FILETIME& t) {
        return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (value(kernel) + value(user)) / 10000.0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Figures Measure(TestHost& host, const Moves& moves, int count) {
    host.Caret(moves.start);
    for (int i = 0; i < 10; ++i) {
        moves.move(host, i);
        host.Pump();
    }
    std::vector<double> times, viewTimes;
    const int paintsBefore = host.Paints() + TestHost::AbandonedPaints();
    const double processorBefore = ThreadMilliseconds();
    for (int i = 10; i < count + 10; ++i) {
        const std::int64_t start = Now();
        moves.move(host, i);
        host.Pump();  // the message loop until all is handled and painted
        const std::int64_t end = Now();
        times.push_back(Seconds(end - start) * 1000.0);
        const std::int64_t painted = host.LastPaintTicks();
        viewTimes.push_back(Seconds((painted > start ? painted : end) - start) * 1000.0);
    }
    Figures figures;
    figures.measured = true;
    figures.processor = (ThreadMilliseconds() - processorBefore) / count;
    figures.paints = static_cast<double>(host.Paints() + TestHost::AbandonedPaints() - paintsBefore) / count;
    figures.fastest = *std::min_element(times.begin(), times.end());
    figures.median = Median(times);
    figures.viewMedian = Median(viewTimes);
    return figures;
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
    const Setup setups[] = {{"without", false, false, false, false, false},
                            {"on", true, true, false, false, false},
                            {"alternate", true, true, true, false, false},
                            {"no panel", true, true, false, false, true},
                            {"checks", true, true, false, true, false}};
    constexpr std::size_t setupCount = std::size(setups);

    std::printf("Caret moves in the stand-in host sized as the real one, %d moves each, milliseconds:\n"
                "median / fastest until all is painted, paints of the view per move; then the\n"
                "median until the view is painted, and what Korvex adds to the median move;\n"
                "then the host's processor time per move (on average) and what Korvex adds to it.\n\n",
                count);
    const std::string only = argc > 3 ? argv[3] : "";
    const std::string onlySetup = argc > 4 ? argv[4] : "";
    const std::string onlyMove = argc > 5 ? argv[5] : "";
    for (const Scene& scene : scenes) {
        if ((only == "small" && &scene != &scenes[0]) || (only == "large" && &scene != &scenes[1]))
            continue;
        const std::string text = Document(scene.bytes, scene.period);
        const std::string name = scene.name[0] ? scene.name : std::to_string(megabytes) + " MB";
        std::vector<std::vector<Figures>> results;  // [setup][moves]
        std::vector<Moves> kinds = MovesFor(scene, 1, 0);  // the names; placed once a host has the document
        for (const Setup& setup : setups) {
            if (!onlySetup.empty() && onlySetup != setup.name) {
                results.emplace_back(kinds.size());
                continue;
            }
            Options options;
            options.loadPlugin = setup.load;
            options.realHostSize = true;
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
            // The plug-in's state lives in the DLL, which may outlive a host
            // (after a file check it does): each measurement switches it as it
            // asks, and checks.
            const auto panelShown = [&] { return ::IsWindowVisible(host.Panel()) != FALSE; };
            if (setup.load && host.MenuChecked(0) != setup.enable)
                host.RunCommand(0);
            if (setup.load && host.MenuChecked(2) != setup.alternate)
                host.RunCommand(2);
            if (setup.load && setup.enable && panelShown() == setup.hidePanel)
                host.RunCommand(1);
            Settle(host);
            if (setup.load && (host.MenuChecked(0) != setup.enable || host.MenuChecked(2) != setup.alternate ||
                               panelShown() == setup.hidePanel)) {
                std::fprintf(stderr, "%s, %s: Korvex is not switched as asked\n", name.c_str(), setup.name);
                return 1;
            }
            ::SetFocus(host.Current());
            const std::int64_t lines = host.Sci(sci::GETLINECOUNT);
            if (host.Sci(sci::GETLENGTH) != static_cast<std::int64_t>(text.size())) {
                std::fprintf(stderr, "the editor did not take the %s document\n", name.c_str());
                return 1;
            }
            kinds = MovesFor(scene, lines, host.Sci(sci::POSITIONFROMLINE, static_cast<WPARAM>(lines - 2)));
            std::vector<Figures> row;
            for (const Moves& moves : kinds)
                row.push_back(onlyMove.empty() || onlyMove == moves.name ? Measure(host, moves, count) : Figures{});
            results.push_back(row);
        }
        std::printf("%s (%zu bytes)\n%-24s", name.c_str(), text.size(), "move");
        for (const Setup& setup : setups)
            std::printf(" %22s", setup.name);
        std::printf("\n");
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            std::printf("%-24s", kinds[k].name);
            for (std::size_t s = 0; s < setupCount; ++s) {
                const Figures& f = results[s][k];
                if (f.measured)
                    std::printf(" %7.2f /%6.2f  %5.2fp", f.median, f.fastest, f.paints);
                else
                    std::printf(" %23s", "-");
            }
            // A figure per setup, and beside each but the first what it adds to
            // the same move without Korvex, in `compared`.
            const auto addedRow = [&](const char* label, double Figures::*shown, double Figures::*compared) {
                std::printf("\n%-24s", label);
                for (std::size_t s = 0; s < setupCount; ++s) {
                    const Figures& f = results[s][k];
                    if (!f.measured)
                        std::printf(" %22s", "-");
                    else if (s == 0 || !results[0][k].measured)
                        std::printf(" %7.2f %14s", f.*shown, "");
                    else
                        std::printf(" %7.2f  %+7.2f      ", f.*shown, f.*compared - results[0][k].*compared);
                }
            };
            addedRow("  view painted, added", &Figures::viewMedian, &Figures::median);
            addedRow("  processor, added", &Figures::processor, &Figures::processor);
            std::printf("\n");
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
