// libFuzzer target for the caret road: the update, the colouring, the
// double-click and the panel's list click, driven by whatever documents and
// events the input describes, against the editor model the unit tests use.
//
// An input becomes three documents (headers and records of the built-in
// catalogue among arbitrary bytes, NUL, 0xA0, UTF-8 whole and broken, also
// inside a record's fields, lines of 100k bytes, blocks of a hundred records,
// CR, LF and CR LF) in one of two views, then a sequence of events as the
// host delivers them: caret moves, edits, double-clicks, clicks in the
// panel's lists, switches of document and view, scrolls and views of up to
// 100 lines, file checks, and the user's layout files written, rewritten and
// removed, read when the About dialog opens or at the next switch of
// document. After each event:
//   - no sanitizer report, no exception;
//   - every document reads as the target's own edits left it;
//   - no request the editor would refuse, clamp or answer with -1;
//   - with Korvex on and the document recognised: the active mark is one
//     stretch at most, within one field of the caret's line, and the highlight
//     style lies under it; the colours lie on the caret's line only, and only
//     while colouring is on;
//   - a selection or caret Korvex sets in a UTF-8 document is never inside a
//     character;
//   - with the checks on, after an update: the squiggles of the current
//     document lie exactly on what the check finds in the lines in view (the
//     union of its findings' columns), nowhere else; with the checks off,
//     neither view's document carries any;
//   - no call took more processor time than callBound.
#include <fuzzer/FuzzedDataProvider.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "FakeEditor.h"
#include "analysis/Main.h"
#include "catalogue/Berichtdefinities.h"
#include "checks/LineCheck.h"
#include "encoding/Encoding.h"
#include "layouts/LayoutWriter.h"

namespace {

using namespace korvex;
using korvex::testing::FakeDocument;
using korvex::testing::FakeEditor;
using korvex::testing::FakeText;
using korvex::testing::FakeViews;
using korvex::testing::PlainText;
using korvex::testing::Runs;

constexpr int utf8 = 65001;
constexpr std::size_t maxEvents = 64;
constexpr Position maxDocument = Position{1} << 20;
constexpr Position longLine = 100'000;
constexpr Line tallestView = 100;  // lines; a 1080p screen shows some 60

// The user's layout folder of this process, emptied for every input.
std::filesystem::path layoutsFolder;

[[noreturn]] void Finding(std::string_view what, std::string_view detail = {}) {
    std::fprintf(stderr, "caret-road finding: %.*s %.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// What the panel's lists show: the entries a click can pick. The field
// entries are the definition's own, as the real list keeps them; their names
// are copied for the trace, which must not read an entry Korvex should have
// taken away.
class ShownPanel final : public Panel {
public:
    std::vector<const Veld*> fields;
    std::vector<std::string> names;
    std::vector<FindingEntry> findings;
    void ClearSelection() override {}
    void ClearFields() override {
        fields.clear();
        names.clear();
    }
    void ShowFields(const std::vector<Veld>& velden) override {
        ClearFields();
        for (const Veld& veld : velden) {
            fields.push_back(&veld);
            names.emplace_back(veld.Naam);
        }
    }
    void SelectField(const Veld&) override {}
    void UpdateRecord(Text) override {}
    void UpdateAlgemeen(Text, Text, Text) override {}
    void UpdateVeld(Text, Text) override {}
    void ShowFindings(std::string_view, std::span<const FindingEntry> shown) override {
        findings.assign(shown.begin(), shown.end());
    }
    void ShowCheckProgress(std::string_view) override {}
    void UpdateBevinding(Text) override {}
    void HideChecks() override { findings.clear(); }
};

// --- Time ---

std::int64_t CpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// The most processor time one call of Korvex may take. What a call does is
// bounded by the record, not by the document or the line: it reads at most
// 1024 bytes of the caret's line and a few bytes elsewhere, walks at most 100
// fields and 512 indicator runs, and sends a request per field or run at
// most; a line of 100k bytes costs it no more than a short one. (The editor
// styles a stretch byte by byte, so in the real editor an update that clears
// a mark a paste stretched over such a line costs some 0.1 ms more; the model
// keeps styles in runs.) Calls take some 100 us here with the sanitizers on;
// the bound leaves room for that and for a loaded machine, and still catches
// a walk over the document, a line read whole or a loop that does not end.
// Processor time, not wall-clock time, and only what every replay of the whole
// input confirms counts: a call that another process or a page fault delayed
// is not slow. On a virtual machine whose processors a parallel build keeps
// busy, the host's stolen time is charged as processor time too (a 0.7 ms
// file check measured 5.4 ms three times running), so the replays wait a
// little first.
constexpr std::int64_t callBound = 5'000'000;  // 5 ms
constexpr int replays = 4;
constexpr auto replayPause = std::chrono::milliseconds(50);

// With KORVEX_FUZZ_TRACE set, each event is told on standard error, the
// story of an input that fails, and at the end each call that took more than
// a tenth of its bound.
bool tracing = false;

__attribute__((format(printf, 1, 2))) void Trace(const char* format, ...) {
    if (!tracing)
        return;
    std::va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
}

// Bytes as C escapes, the first 60 of them.
std::string Shown(std::string_view bytes) {
    std::string shown;
    for (const char c : bytes.substr(0, 60)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            shown += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        }
    }
    return bytes.size() > 60 ? shown + "... (" + std::to_string(bytes.size()) + " bytes)" : shown;
}

// The slowest call so far; printed at exit with KORVEX_FUZZ_SLOWEST set, to
// see how close the calls come to their bound.
std::int64_t slowest = 0;

// The processor time of each call of one run of an input, in order.
struct Timings {
    std::vector<std::int64_t> spent;
    std::vector<const char*> calls;
};

// --- Documents ---

constexpr std::string_view lineEnds[] = {"\n", "\r\n", "\r"};
constexpr std::string_view utf8Characters[] = {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E", "\xC2\xA0"};
constexpr std::string_view brokenUtf8[] = {"\x80", "\xBF\xBF", "\xE2\x82", "\xC3", "\xF0\x9D\x84", "\xC0\xAF", "\xFF",
                                           "\xED\xA0\x80"};
constexpr std::string_view otherBytes[] = {std::string_view("\0", 1), "\xA0", "\xE9", "\x82\xA0", " ", "\t"};
constexpr int codePages[] = {0, utf8, utf8, 932};

const Bericht& PickBericht(FuzzedDataProvider& in) {
    const std::span<const Bericht* const> all = Berichtdefinities::Standaarden();
    return *all[in.ConsumeIntegralInRange<std::size_t>(0, all.size() - 1)];
}

// Blanks, digits or letters up to a width, as records hold them.
void Pad(std::string& line, std::size_t width, int filler) {
    static constexpr std::string_view fills[] = {"          ", "0123456789", "ABCDEFGHIJ", "12 AB 34  "};
    const std::string_view fill = fills[static_cast<std::size_t>(filler) % std::size(fills)];
    line.reserve(width);
    while (line.size() < width) {
        const std::size_t at = line.size() % fill.size();
        line.append(fill.substr(at, std::min(fill.size() - at, width - line.size())));
    }
}

std::string HeaderLine(FuzzedDataProvider& in, const Bericht& bericht) {
    std::string line = "01";
    line += bericht.Codes.empty() ? std::string_view("000")
                                  : bericht.Codes[in.ConsumeIntegralInRange<std::size_t>(0, bericht.Codes.size() - 1)];
    line += bericht.Versie;
    line += bericht.Subversie;
    const Regel* header = bericht.FindRegel("01");
    Pad(line, header && !header->Velden.empty() ? static_cast<std::size_t>(header->Velden.back().Eind) : 9,
        in.ConsumeIntegral<std::uint8_t>());
    return line;
}

std::string RecordLine(FuzzedDataProvider& in, const Bericht& bericht) {
    const Regel& regel = bericht.Regels[in.ConsumeIntegralInRange<std::size_t>(0, bericht.Regels.size() - 1)];
    std::string line(regel.Kenmerk);
    Pad(line, regel.Velden.empty() ? 2 : static_cast<std::size_t>(regel.Velden.back().Eind),
        in.ConsumeIntegral<std::uint8_t>());
    return line;
}

// One piece of a document or of an insertion.
std::string Piece(FuzzedDataProvider& in, const Bericht& bericht) {
    switch (in.ConsumeIntegralInRange(0, 12)) {
    case 0: return HeaderLine(in, bericht);
    case 1: return HeaderLine(in, PickBericht(in));
    case 2:
    case 3: return RecordLine(in, bericht);
    case 4: {  // a record cut short or run long
        std::string line = RecordLine(in, bericht);
        const std::size_t width = in.ConsumeIntegralInRange<std::size_t>(0, line.size() + 8);
        Pad(line, width, in.ConsumeIntegral<std::uint8_t>());
        line.resize(width);
        return line;
    }
    case 5: return std::string(in.PickValueInArray(lineEnds));
    case 6: return in.ConsumeRandomLengthString(24);
    case 7: return std::string(in.PickValueInArray(utf8Characters));
    case 8: return std::string(in.PickValueInArray(brokenUtf8));
    case 9: return std::string(in.PickValueInArray(otherBytes));
    case 10: {  // now and then a record on a line of 100k bytes
        std::string line = RecordLine(in, bericht);
        if (in.ConsumeIntegralInRange(0, 3) != 0)
            return line;
        Pad(line, static_cast<std::size_t>(longLine), in.ConsumeIntegral<std::uint8_t>());
        return line;
    }
    case 11: {  // a record with characters beyond ASCII, whole or broken, in its fields
        const std::string line = RecordLine(in, bericht);
        std::vector<std::string> characters;
        for (const char c : line)
            characters.emplace_back(1, c);
        for (int n = in.ConsumeIntegralInRange(1, 6); n > 0 && characters.size() > 2; --n) {
            const std::size_t at = in.ConsumeIntegralInRange<std::size_t>(2, characters.size() - 1);
            characters[at] = in.ConsumeIntegralInRange(0, 3) != 0 ? std::string(in.PickValueInArray(utf8Characters))
                                                                  : std::string(in.PickValueInArray(brokenUtf8));
        }
        std::string text;
        for (const std::string& character : characters)
            text += character;
        return text;
    }
    default: return std::string(in.ConsumeIntegralInRange<std::size_t>(0, 3), ' ');
    }
}

std::string MakeDocument(FuzzedDataProvider& in, const Bericht& bericht) {
    std::string text;
    if (in.ConsumeIntegralInRange(0, 3) != 0)
        text = HeaderLine(in, bericht);
    const std::string_view lineEnd = in.PickValueInArray(lineEnds);
    // Now and then a block of records, more than a tall view shows: with
    // letters in their numeric fields, hundreds of faulty fields.
    if (in.ConsumeIntegralInRange(0, 3) == 0) {
        const std::string line = RecordLine(in, bericht);
        for (int records = in.ConsumeIntegralInRange(1, 150); records > 0; --records)
            if (static_cast<Position>(text.size() + line.size() + 2) <= maxDocument)
                ((text += lineEnd) += line);
    }
    for (int pieces = in.ConsumeIntegralInRange(0, 16); pieces > 0 && in.remaining_bytes() > 0; --pieces) {
        // Mostly whole lines in the document's own line end, now and then
        // anything at all.
        if (in.ConsumeBool() && !text.empty())
            text += lineEnd;
        const std::string piece = Piece(in, bericht);
        if (static_cast<Position>(text.size() + piece.size()) <= maxDocument)
            text += piece;
    }
    return text;
}

// --- The session: documents, views, Korvex and the checks ---

// Inside a well-formed character, as the editor reads UTF-8 (a byte of a
// broken sequence is a character of its own).
bool InsideUtf8Character(const std::string& bytes, Position position) {
    const auto size = static_cast<Position>(bytes.size());
    if (position <= 0 || position >= size)
        return false;
    for (Position lead = position - 1; lead >= 0 && lead >= position - 3; --lead) {
        const auto byte = static_cast<unsigned char>(bytes[static_cast<std::size_t>(lead)]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const encoding::Character character = encoding::NextUtf8(std::string_view(bytes).substr(static_cast<std::size_t>(lead), 4));
        return character.valid && lead + character.length > position;
    }
    return false;
}

struct Stretch {
    Position start, end;
};

std::vector<Stretch> SetRuns(const Runs& runs) {
    std::vector<Stretch> set;
    if (runs.AllZero())
        return set;
    for (std::size_t run = 0; run < runs.Count(); ++run)
        if (runs.Value(run) != 0)
            set.push_back({runs.Start(run), runs.End(run)});
    return set;
}

class Session {
public:
    Session(FuzzedDataProvider& in, Timings& timings) : in(in), timings(timings) {
        bericht = &PickBericht(in);
        for (auto& document : documents) {
            document = std::make_shared<FakeDocument>(MakeDocument(in, *bericht), in.PickValueInArray(codePages));
            shadows.push_back(Plain(*document).Bytes());
            if (tracing)
                Trace("document %zu, code page %d: %s\n", shadows.size() - 1, document->codePage,
                      Shown(shadows.back()).c_str());
        }
        for (int v = 0; v < 2; ++v) {
            views[v] = std::make_unique<FakeEditor>(documents[in.ConsumeIntegralInRange<std::size_t>(0, 2)]);
            views[v]->logging = false;
            views[v]->MoveCaret(PickPosition(*views[v]));
        }
        hostViews = std::make_unique<FakeViews>(*views[0], *views[1]);
        for (int v = 0; v < 2; ++v)
            Trace("view %d: document %zu, caret %lld\n", v, IndexOf(views[v]->Document()),
                  static_cast<long long>(views[v]->Caret()));

        Main::views = hostViews.get();
        Main::form = &panel;
        Main::Reset();
        // No user layouts yet: the registry as built in, the folder empty.
        ClearLayouts();
        Main::layoutsFolder = layoutsFolder;
        Main::pluginEnabled = in.ConsumeIntegralInRange(0, 7) != 0;
        Main::alternateStylingEnabled = Main::pluginEnabled && in.ConsumeBool();
        Main::colours = Main::lightColours;
        Trace("Korvex %s, colouring %s\n", Main::pluginEnabled ? "on" : "off",
              Main::alternateStylingEnabled ? "on" : "off");
    }

    ~Session() {
        Main::checksOn = false;
        Main::Reset();
        ClearLayouts();
        Main::layoutsFolder.reset();
        Main::pluginEnabled = false;
        Main::alternateStylingEnabled = false;
        Main::views = nullptr;
        Main::form = nullptr;
    }

    void Run() {
        Update(false);  // the host's first notification
        Check();
        for (std::size_t event = 0; event < maxEvents && in.remaining_bytes() > 0; ++event) {
            selectionSet = false;
            Event();
            Check();
        }
        for (std::size_t d = 0; d < documents.size(); ++d)
            if (Plain(*documents[d]).Bytes() != shadows[d])
                Finding("the text differs from the target's own edits", "document " + std::to_string(d));
    }

private:
    static const PlainText& Plain(const FakeDocument& document) {
        return static_cast<const PlainText&>(document.Text());
    }

    FakeEditor& Current() { return *views[hostViews->current]; }

    std::size_t IndexOf(const FakeDocument& document) const {
        for (std::size_t d = 0; d < documents.size(); ++d)
            if (documents[d].get() == &document)
                return d;
        Finding("a view shows a document the target does not know");
    }

    // --- The user's layout files ---

    static void ClearLayouts() {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(layoutsFolder, error))
            std::filesystem::remove(entry.path(), error);
        Main::layoutsSignature.reset();
        Main::layoutFiles.clear();
        Berichtdefinities::Install({});
    }

    // A layout file written, written again or removed. Written again, it is
    // read anew and the set in use is replaced, even when nothing in it changed.
    void ChangeLayouts() {
        const std::string name = in.ConsumeBool() ? "eigen.layout" : "tweede.layout";
        const std::filesystem::path path = layoutsFolder / name;
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            Trace("layout %s removed\n", name.c_str());
            std::filesystem::remove(path);
            return;
        case 1: {  // garbage: not used, named in the About dialog
            Trace("layout %s broken\n", name.c_str());
            std::ofstream(path, std::ios::binary) << in.ConsumeRandomLengthString(64);
            return;
        }
        default: {  // a definition, mostly the documents' own, its length changed by blank lines
            const Bericht& written = in.ConsumeIntegralInRange(0, 3) != 0 ? *bericht : PickBericht(in);
            Trace("layout %s of %s\n", name.c_str(), written.Klasse().c_str());
            std::ofstream(path, std::ios::binary)
                << WriteLayout(written) << std::string(in.ConsumeIntegralInRange<std::size_t>(0, 8), '\n');
            return;
        }
        }
    }

    // --- Korvex, as the host calls it ---

    // An exception out of Korvex is a finding: the host would not survive it.
    template <class Call>
    void Guarded(const char* what, Call& call) {
        try {
            call();
        } catch (const std::exception& error) {
            Finding(what, std::string("threw: ") + error.what());
        } catch (...) {
            Finding(what, "threw");
        }
    }

    // Reading the layout files is no part of the caret road (the About
    // dialog, a switch of document): it is not timed.
    template <class Call>
    void Untimed(const char* what, Call&& call) {
        Trace("  %s\n", what);
        Guarded(what, call);
    }

    // `allowance`: processor time beyond the bound that the call may take, for a
    // call whose work is bounded by a slice of the document rather than by a record.
    template <class Call>
    void Korvex(const char* what, Call&& call, std::int64_t allowance = 0) {
        Trace("  %s\n", what);
        const std::int64_t start = CpuNanoseconds();
        Guarded(what, call);
        timings.spent.push_back(CpuNanoseconds() - start - allowance);
        timings.calls.push_back(what);
    }

    void Update(bool charAdded) {
        Korvex(charAdded ? "update after a typed character" : "update", [charAdded] { Main::DoUpdateAll(charAdded); });
        updated = true;
        squigglesDue = true;
    }

    // The host's switch of document: Korvex forgets it, and the layout folder
    // is looked at again (here before the update, outside its time).
    void Switched() {
        Korvex("reset", [] { Main::Reset(); });
        if (Main::pluginEnabled)
            Untimed("layouts read", [] { Main::RefreshLayouts(); });
    }

    // --- Positions ---

    Position PickPosition(FakeEditor& view) {
        const FakeDocument& document = view.Document();
        const Position length = document.Length();
        const auto clamp = [length](Position p) { return std::clamp<Position>(p, 0, length); };
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: return in.ConsumeIntegralInRange<Position>(0, length);
        case 1: {  // around the active mark
            const std::vector<Stretch> marked = SetRuns(document.indicators[0]);
            if (marked.empty())
                return clamp(view.Caret());
            const Stretch mark = marked.front();
            const Position offsets[] = {-1, 0, 1, (mark.end - mark.start) / 2, mark.end - mark.start - 1,
                                        mark.end - mark.start, mark.end - mark.start + 1};
            return clamp(mark.start + in.PickValueInArray(offsets));
        }
        case 2: {  // a line's start or end
            const Line lines = document.Text().Lines();
            const Line line = in.ConsumeIntegralInRange<Line>(0, lines - 1);
            const Position start = document.Text().LineStart(line);
            if (in.ConsumeBool())
                return start;
            Position end = line + 1 < lines ? document.Text().LineStart(line + 1) : length;
            while (end > start && (document.Text().At(end - 1) == '\n' || document.Text().At(end - 1) == '\r'))
                --end;
            return end;
        }
        case 3: return clamp(view.Caret() + in.ConsumeIntegralInRange<Position>(-4, 4));
        case 4: return in.ConsumeBool() ? 0 : length;
        default: {  // a column of a line
            const Line line = in.ConsumeIntegralInRange<Line>(0, document.Text().Lines() - 1);
            return clamp(document.Text().LineStart(line) + in.ConsumeIntegralInRange<Position>(0, 160));
        }
        }
    }

    // --- Edits: through one view, the other follows as the editor moves it ---

    void Insert(FakeEditor& through, Position at, std::string_view bytes) {
        FakeDocument& document = through.Document();
        if (document.Length() + static_cast<Position>(bytes.size()) > maxDocument)
            return;
        if (tracing)
            Trace("insert at %lld: %s\n", static_cast<long long>(at), Shown(bytes).c_str());
        through.Insert(at, bytes);
        Main::TextChanged();  // the host's SCN_MODIFIED
        shadows[IndexOf(document)].insert(static_cast<std::size_t>(at), bytes);
        edits[IndexOf(document)] += !bytes.empty();
        for (auto& view : views)
            if (view.get() != &through && &view->Document() == &document && view->Caret() > at)
                view->MoveCaret(view->Caret() + static_cast<Position>(bytes.size()));
    }

    void Delete(FakeEditor& through, Position start, Position end) {
        FakeDocument& document = through.Document();
        start = std::clamp<Position>(start, 0, document.Length());
        end = std::clamp<Position>(end, start, document.Length());
        if (start == end)
            return;
        Trace("delete [%lld, %lld)\n", static_cast<long long>(start), static_cast<long long>(end));
        const Position caret = through.Caret();
        through.Delete(start, end);
        Main::TextChanged();
        through.MoveCaret(caret >= end ? caret - (end - start) : std::min(caret, start));
        shadows[IndexOf(document)].erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        ++edits[IndexOf(document)];
        for (auto& view : views)
            if (view.get() != &through && &view->Document() == &document && view->Caret() > start)
                view->MoveCaret(view->Caret() >= end ? view->Caret() - (end - start) : start);
    }

    std::string TypedCharacter(const FakeDocument& document) {
        switch (in.ConsumeIntegralInRange(0, 5)) {
        case 0: return std::string(1, static_cast<char>(in.ConsumeIntegralInRange<int>('0', 'z')));
        case 1: return " ";
        case 2: return std::string(in.PickValueInArray(lineEnds));  // Enter
        default:
            if (document.codePage == utf8)
                return std::string(in.PickValueInArray(utf8Characters));
            return std::string(in.PickValueInArray(otherBytes));
        }
    }

    // --- Events ---

    void Event() {
        FakeEditor& view = Current();
        switch (in.ConsumeIntegralInRange(0, 19)) {
        case 0:
        case 1:  // the caret moves anywhere
            view.MoveCaret(PickPosition(view));
            Trace("caret to %lld\n", static_cast<long long>(view.Caret()));
            Update(false);
            break;
        case 2: {  // typing: the character, then the caret's move
            for (int count = in.ConsumeIntegralInRange(1, 4); count > 0; --count) {
                const std::string typed = TypedCharacter(view.Document());
                Insert(view, view.Caret(), typed);
                Update(true);
            }
            Update(false);
            break;
        }
        case 3: {  // Backspace
            const Position caret = view.Caret();
            Position start = caret - 1;
            while (view.Document().codePage == utf8 && start > 0 &&
                   (static_cast<unsigned char>(view.Document().Text().At(start)) & 0xC0) == 0x80)
                --start;
            Delete(view, start, caret);
            Update(false);
            break;
        }
        case 4: {  // a paste or another plug-in's insertion
            const Position at = PickPosition(view);
            Insert(view, at, Piece(in, *bericht));
            Update(false);
            break;
        }
        case 5: {  // a stretch deleted
            const Position start = PickPosition(view);
            Delete(view, start, start + in.ConsumeIntegralInRange<Position>(1, 40));
            Update(false);
            break;
        }
        case 6: {  // whole lines pasted or deleted
            const FakeText& text = view.Document().Text();
            const Line line = in.ConsumeIntegralInRange<Line>(0, text.Lines() - 1);
            const Position start = text.LineStart(line);
            if (in.ConsumeBool()) {
                std::string lines;
                for (int count = in.ConsumeIntegralInRange(1, 3); count > 0; --count)
                    lines += (in.ConsumeBool() ? RecordLine(in, *bericht) : Piece(in, *bericht)) +
                             std::string(in.PickValueInArray(lineEnds));
                Insert(view, start, lines);
            } else {
                const Line last = std::min<Line>(text.Lines(), line + in.ConsumeIntegralInRange<Line>(1, 3));
                Delete(view, start, last < text.Lines() ? text.LineStart(last) : text.Length());
            }
            Update(false);
            break;
        }
        case 7: {  // a double-click, with any modifiers, anywhere
            const Position length = view.Document().Length();
            Position position = PickPosition(view);
            switch (in.ConsumeIntegralInRange(0, 6)) {
            case 0: position = -1; break;
            case 1: position = length + in.ConsumeIntegralInRange<Position>(1, 1000); break;
            case 2: position = in.ConsumeIntegral<Position>(); break;
            default: break;
            }
            const std::int64_t line = in.ConsumeIntegral<std::int64_t>();
            const std::int32_t modifiers = in.ConsumeIntegralInRange<std::int32_t>(0, 31);
            Trace("double-click at %lld, modifiers %d\n", static_cast<long long>(position), modifiers);
            const int moves = view.caretMoves;
            Korvex("double-click", [&] { Main::DoubleClick(position, line, modifiers); });
            selectionSet = view.caretMoves != moves;
            Update(false);
            break;
        }
        case 8: {  // another document in this view
            const std::size_t shown = in.ConsumeIntegralInRange<std::size_t>(0, documents.size() - 1);
            view.Show(documents[shown], 0);
            view.MoveCaret(PickPosition(view));
            Trace("view %d shows document %zu, caret %lld\n", hostViews->current, shown,
                  static_cast<long long>(view.Caret()));
            if (in.ConsumeBool())
                Update(false);  // the view's notification before the host's
            Switched();
            Update(false);
            break;
        }
        case 9: {  // the other view
            hostViews->current = 1 - hostViews->current;
            Trace("view %d\n", hostViews->current);
            if (in.ConsumeBool())
                Update(false);
            Switched();
            Update(false);
            break;
        }
        case 10:  // the Alternate styling command
            if (Main::pluginEnabled) {
                Main::alternateStylingEnabled = !Main::alternateStylingEnabled;
                Trace("colouring %s\n", Main::alternateStylingEnabled ? "on" : "off");
                Update(false);
            }
            break;
        case 11:  // Korvex switched off or on
            Main::pluginEnabled = !Main::pluginEnabled;
            if (!Main::pluginEnabled) {
                Main::alternateStylingEnabled = false;
                Korvex("checks off", [] { Main::StopChecks(); });
            }
            Trace("Korvex %s\n", Main::pluginEnabled ? "on" : "off");
            updated = false;
            if (in.ConsumeBool())
                Update(false);
            break;
        case 12: {  // a click on an entry of the panel's list
            if (!Main::pluginEnabled || panel.fields.empty())
                break;
            const std::size_t index = in.ConsumeIntegralInRange<std::size_t>(0, panel.fields.size() - 1);
            const Veld& entry = *panel.fields[index];
            Trace("panel click on %s\n", panel.names[index].c_str());
            const int moves = view.caretMoves;
            Korvex("panel click", [&] { Main::FieldListClick(entry); });
            selectionSet = view.caretMoves != moves;  // a click on a field the record lacks moves nothing
            Update(false);
            break;
        }
        case 13: {  // "Bestand controleren", run to its end a slice at a time
            if (!Main::pluginEnabled)
                break;
            Trace("file check\n");
            // Each slice is a call of its own, as the host makes it between
            // its messages.
            // A slice's work grows with its bytes, every line through every rule:
            // 100 ns a byte leaves room for the sanitizers.
            const std::int64_t slice = in.ConsumeIntegralInRange<std::int64_t>(1, 1 << 16);
            const std::int64_t allowance = slice * 100;
            Korvex("file check", [] { Main::StartFileCheck(); }, allowance);
            bool more = true;
            for (int slices = 0; slices < 64 && more; ++slices)
                Korvex("file check slice", [&] { more = Main::ContinueFileCheck(slice); }, allowance);
            updated = true;
            squigglesDue = true;  // the check's own update put them there
            break;
        }
        case 14: {  // a click on a finding of the panel's list, perhaps one the text left behind
            if (!Main::pluginEnabled || panel.findings.empty())
                break;
            const auto& finding = panel.findings[in.ConsumeIntegralInRange<std::size_t>(0, panel.findings.size() - 1)];
            Trace("finding click on %lld:%lld\n", static_cast<long long>(finding.line),
                  static_cast<long long>(finding.column));
            Korvex("finding click", [&] { Main::FindingClick(finding.line, finding.column); });
            Update(false);
            break;
        }
        case 15:  // the checks off, as switching Korvex off does
            Korvex("checks off", [] { Main::StopChecks(); });
            break;
        case 16: {  // a scroll, or the view made taller or shorter
            const Line lines = view.Document().Text().Lines();
            if (in.ConsumeBool())
                view.linesOnScreen = in.ConsumeIntegralInRange<Line>(1, tallestView);
            view.topLine = in.ConsumeBool() ? in.ConsumeIntegralInRange<Line>(0, lines - 1)
                                            : std::clamp<Line>(view.topLine + in.ConsumeIntegralInRange<Line>(-60, 60), 0,
                                                               lines - 1);
            Trace("view %d: lines %lld to %lld\n", hostViews->current, static_cast<long long>(view.topLine),
                  static_cast<long long>(view.topLine + view.linesOnScreen));
            Update(false);
            break;
        }
        case 17: {  // the user's layout files change, and the About dialog reads them at once
            ChangeLayouts();
            if (in.ConsumeBool()) {
                Untimed("About dialog", [] { Main::RefreshLayouts(true); });
                squigglesDue = false;  // until the next update, as they were
            }
            break;
        }
        case 18:  // a double-click where the caret stands: the editor sends no update
            if (Main::pluginEnabled) {
                const Position caret = view.Caret();
                const int moves = view.caretMoves;
                Trace("double-click at the caret, %lld\n", static_cast<long long>(caret));
                Korvex("double-click", [&] { Main::DoubleClick(caret, 0, in.ConsumeBool() ? 2 : 0); });
                selectionSet = view.caretMoves != moves;
            }
            break;
        default:  // another notification without a change
            Update(in.ConsumeBool());
            break;
        }
    }

    // --- Checks ---

    void Check() {
        // The editor model counts the edits made to each document; the bytes
        // are compared after the last event.
        for (std::size_t d = 0; d < documents.size(); ++d)
            if (documents[d]->edits != edits[d])
                Finding("the text changed under Korvex", "document " + std::to_string(d));
        for (const auto& view : views)
            if (!view->faults.empty())
                Finding("a request outside the document:", view->faults.front());

        FakeEditor& view = Current();
        const FakeDocument& document = view.Document();
        const std::string& bytes = Plain(document).Bytes();
        if (selectionSet && document.codePage == utf8)
            for (const Position end : {view.Anchor(), view.Caret()})
                if (InsideUtf8Character(bytes, end))
                    Finding("a selection inside a UTF-8 character at", std::to_string(end));

        CheckSquiggles();

        if (!Main::pluginEnabled || !Main::ei || !updated)
            return;
        const FakeText& text = document.Text();
        const Line caretLine = text.LineOf(view.Caret());
        const Position lineStart = text.LineStart(caretLine);
        Position lineEnd = caretLine + 1 < text.Lines() ? text.LineStart(caretLine + 1) : text.Length();
        while (lineEnd > lineStart && (text.At(lineEnd - 1) == '\n' || text.At(lineEnd - 1) == '\r'))
            --lineEnd;
        const auto onCaretLine = [&](Stretch s) { return s.start >= lineStart && s.end <= lineEnd; };

        const std::vector<Stretch> marked = SetRuns(document.indicators[Main::SCE_INDIC_ACTIVE]);
        if (marked.size() > 1)
            Finding("more than one stretch carries the active mark");
        if (marked.size() == 1) {
            const Stretch mark = marked.front();
            if (!onCaretLine(mark))
                Finding("the active mark is off the caret's line");
            const Regel* regel = Main::ei->FindRegel(bytes.substr(static_cast<std::size_t>(lineStart), 2));
            // A field's columns are characters of a UTF-8 document, bytes of any other.
            const std::string_view lineText =
                std::string_view(bytes).substr(static_cast<std::size_t>(lineStart), static_cast<std::size_t>(lineEnd - lineStart));
            const encoding::Encoding counted =
                document.codePage == utf8 ? encoding::Encoding::Utf8 : encoding::Encoding::Windows1252;
            const bool inOneField =
                regel && std::any_of(regel->Velden.begin(), regel->Velden.end(), [&](const Veld& veld) {
                    const encoding::ByteRange field = encoding::ColumnBytes(lineText, counted, veld.Start, veld.Eind);
                    return lineStart + static_cast<Position>(field.start) <= mark.start &&
                           mark.end <= lineStart + static_cast<Position>(field.end);
                });
            if (!inOneField)
                Finding("the active mark is not within one field");
        }
        for (const Stretch highlighted : SetRuns(document.styles)) {
            const bool covered = std::any_of(marked.begin(), marked.end(), [&](Stretch mark) {
                return mark.start <= highlighted.start && highlighted.end <= mark.end;
            });
            if (!covered)
                Finding("the highlight style lies outside the active mark");
        }
        for (const int indicator : {Main::SCE_INDIC_FIRST, Main::SCE_INDIC_SECOND, Main::SCE_INDIC_THIRD,
                                    Main::SCE_INDIC_FOURTH})
            for (const Stretch coloured : SetRuns(document.indicators[static_cast<std::size_t>(indicator)])) {
                if (!Main::alternateStylingEnabled)
                    Finding("colours while colouring is off");
                if (!onCaretLine(coloured))
                    Finding("colours off the caret's line");
            }
    }

    // The squiggles against the check's own findings for the lines in view.
    void CheckSquiggles() {
        if (!Main::checksOn) {
            for (const auto& view : views)
                if (!SetRuns(view->Document().indicators[static_cast<std::size_t>(Main::SCE_INDIC_CHECK)]).empty())
                    Finding("squiggles with the checks off in the document of view", std::to_string(view.get() == views[1].get()));
            return;
        }
        if (!Main::pluginEnabled || !squigglesDue)
            return;
        FakeEditor& view = Current();
        const FakeText& text = view.Document().Text();
        const std::string& bytes = Plain(view.Document()).Bytes();
        std::vector<Stretch> expected;
        if (Main::ei) {
            // Columns are characters of a UTF-8 document, bytes of any other.
            const encoding::Encoding counted =
                view.Document().codePage == utf8 ? encoding::Encoding::Utf8 : encoding::Encoding::Windows1252;
            if (!lineCheck || lineCheckOf != Main::ei || lineCheckGeneration != Berichtdefinities::Generation() ||
                lineCheck->Encoding() != counted) {
                lineCheck = std::make_unique<checks::LineCheck>(*Main::ei, counted);
                lineCheckOf = Main::ei;
                lineCheckGeneration = Berichtdefinities::Generation();
            }
            const Line last = text.Lines() - 1;
            const Line first = std::clamp<Line>(view.topLine, 0, last);
            const Line bottom = std::clamp<Line>(view.topLine + std::max<Line>(view.linesOnScreen, 1), first, last);
            for (Line line = first; line <= bottom; ++line) {
                const Position start = text.LineStart(line);
                Position end = line < last ? text.LineStart(line + 1) : text.Length();
                while (end > start && (text.At(end - 1) == '\n' || text.At(end - 1) == '\r'))
                    --end;
                const std::string_view lineText =
                    std::string_view(bytes).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
                // Korvex reads and counts the characters of a line's first 8 KiB
                // only: beyond, the columns of a line too long are not a field's.
                constexpr std::size_t read = std::size_t{1} << 13;
                if (counted == encoding::Encoding::Utf8 && lineText.size() > read && !encoding::IsAscii(lineText))
                    return;
                Collected found;
                lineCheck->Check(lineText.substr(0, read), line, found);
                for (const checks::Finding& finding : found.findings) {
                    const encoding::ByteRange range =
                        encoding::ColumnBytes(lineText, counted, finding.columnStart, finding.columnEnd);
                    const Stretch s{start + static_cast<Position>(range.start), start + static_cast<Position>(range.end)};
                    if (s.end > s.start)
                        expected.push_back(s);
                }
            }
            std::sort(expected.begin(), expected.end(), [](Stretch a, Stretch b) { return a.start < b.start; });
            std::vector<Stretch> merged;
            for (const Stretch s : expected) {
                if (!merged.empty() && s.start <= merged.back().end)
                    merged.back().end = std::max(merged.back().end, s.end);
                else
                    merged.push_back(s);
            }
            expected = std::move(merged);
        }
        const std::vector<Stretch> actual =
            SetRuns(view.Document().indicators[static_cast<std::size_t>(Main::SCE_INDIC_CHECK)]);
        const auto same = [](Stretch a, Stretch b) { return a.start == b.start && a.end == b.end; };
        if (!std::equal(actual.begin(), actual.end(), expected.begin(), expected.end(), same)) {
            std::string detail = std::to_string(actual.size()) + " runs, the check finds " +
                                 std::to_string(expected.size());
            for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
                const bool a = i < actual.size(), e = i < expected.size();
                if (!a || !e || !same(actual[i], expected[i])) {
                    detail += "; first difference: squiggle " +
                              (a ? std::to_string(actual[i].start) + "-" + std::to_string(actual[i].end) : "none") +
                              ", finding " +
                              (e ? std::to_string(expected[i].start) + "-" + std::to_string(expected[i].end) : "none");
                    break;
                }
            }
            Finding("the squiggles are not the check's findings in view:", detail);
        }
    }

    struct Collected final : checks::FindingSink {
        void Add(const checks::Finding& finding) override { findings.push_back(finding); }
        std::vector<checks::Finding> findings;
    };

    FuzzedDataProvider& in;
    Timings& timings;
    const Bericht* bericht = nullptr;
    std::array<std::shared_ptr<FakeDocument>, 3> documents;
    std::vector<std::string> shadows;  // each document's text as the target's edits left it
    std::array<std::uint64_t, 3> edits{};
    std::array<std::unique_ptr<FakeEditor>, 2> views;
    std::unique_ptr<FakeViews> hostViews;
    ShownPanel panel;
    bool updated = false;       // an update ran since Korvex was switched on
    bool squigglesDue = false;  // an update ran since the definitions last changed under it
    bool selectionSet = false;  // the event let Korvex set the selection
    std::unique_ptr<checks::LineCheck> lineCheck;
    const Bericht* lineCheckOf = nullptr;
    std::uint64_t lineCheckGeneration = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)Berichtdefinities::Standaarden();  // built once, outside any measured call
    layoutsFolder = std::filesystem::temp_directory_path() / ("korvex-caret-road-" + std::to_string(::getpid()));
    std::filesystem::create_directories(layoutsFolder);
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(layoutsFolder, error);
    });
    tracing = std::getenv("KORVEX_FUZZ_TRACE") != nullptr;
    if (std::getenv("KORVEX_FUZZ_SLOWEST"))
        std::atexit([] { std::fprintf(stderr, "slowest call: %lld us\n", static_cast<long long>(slowest / 1000)); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto run = [&](Timings& timings) {
        FuzzedDataProvider in(data, size);
        Session session(in, timings);
        session.Run();
    };
    Timings fastest;
    run(fastest);
    const auto slow = [&] {
        return std::any_of(fastest.spent.begin(), fastest.spent.end(), [](std::int64_t t) { return t > callBound; });
    };
    // A run of an input is the same every time: each call's fastest run counts.
    for (int replay = 0; replay < replays && slow(); ++replay) {
        std::this_thread::sleep_for(replayPause);
        Timings again;
        run(again);
        if (again.spent.size() != fastest.spent.size())
            Finding("a replay made other calls than the run before");
        for (std::size_t call = 0; call < fastest.spent.size(); ++call)
            fastest.spent[call] = std::min(fastest.spent[call], again.spent[call]);
    }
    for (std::size_t call = 0; call < fastest.spent.size(); ++call) {
        slowest = std::max(slowest, fastest.spent[call]);
        if (fastest.spent[call] > callBound / 10)
            Trace("%s, call %zu: %lld us\n", fastest.calls[call], call,
                  static_cast<long long>(fastest.spent[call] / 1000));
        if (fastest.spent[call] > callBound)
            Finding(fastest.calls[call],
                    "took " + std::to_string(fastest.spent[call] / 1000) + " us of processor time, call " +
                        std::to_string(call));
    }
    return 0;
}
