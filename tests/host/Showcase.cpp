// Sets up a scene in the stand-in host and keeps it on screen for a while, so
// that tools/screenshots.sh can take a picture of it:
//   KorvexShowcase panel | dark | about | changelog | checks | layouts
// "panel" is the light host with alternate colouring, "dark" the dark host
// with the mark alone, both on a GZ321 detail field; "checks" a GZ321 document
// after "Bestand controleren", "layouts" the About dialog with a folder of the
// user's layout files. The layout files of a folder named by the environment
// variable KORVEX_SHOWCASE_LAYOUTS join the host's (for a picture of the
// panel with what a user's imported sheet gives).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <windows.h>

#include "tests/checks/Gz321Document.h"
#include "tests/host/TestHost.h"

using korvex::testhost::Options;
using korvex::testhost::TestHost;

namespace {

constexpr UINT ShowSeconds = 6;

std::string Gz340() {
    std::string header = "01" "249" "01" "00" "AB" "20260112093000" "000042";
    header.resize(170, ' ');
    std::string detail = "04" "000000000001" "123456782" "3311" "000123456789012" "00000000" "01123456"
                         "00000000" "00000000" "F2026-00017 " "001" "190001" "140301011   " "            "
                         "   " "20260105" "20260110" "D" "REF-0001            ";
    detail.resize(170, ' ');
    std::string trailer = "99" "00000001" "00000001";
    trailer.resize(170, ' ');
    return header + "\n" + detail + "\n" + trailer + "\n";
}

// Runs inside the modal loops of the dialogs: opens the change log from the
// About dialog, then closes everything when the time is up.
UINT_PTR timer = 0;
int ticks = 0;
bool wantChangelog = false;
void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ++ticks;
    if (ticks == 1 && wantChangelog) {
        if (HWND about = ::FindWindowW(nullptr, L"Over Korvex editor")) {
            // The "Changelog" button: the first button of the dialog.
            HWND button = ::FindWindowExW(about, nullptr, L"Button", L"Changelog");
            if (button)
                ::PostMessageW(button, BM_CLICK, 0, 0);
        }
    }
    if (ticks >= static_cast<int>(ShowSeconds)) {
        if (HWND log = ::FindWindowW(nullptr, L"Changelog"))
            ::PostMessageW(log, WM_CLOSE, 0, 0);
        if (HWND about = ::FindWindowW(nullptr, L"Over Korvex editor"))
            ::PostMessageW(about, WM_CLOSE, 0, 0);
    }
}

void KeepOnScreen(TestHost& host) {
    const DWORD until = ::GetTickCount() + ShowSeconds * 1000;
    while (::GetTickCount() < until) {
        host.Pump();
        ::Sleep(50);
    }
}

// A GZ321 document with a wrong date, an empty mandatory field and a filled
// filler, checked, the caret on the date.
int Checks(TestHost& host) {
    korvex::checks::fixtures::Gz321Document document;
    document.Set(document.LineOf("02"), "Datum Geboorte Verzekerde", "19800231");
    document.Set(document.LineOf("04"), "Prestatiecode/dbc Declaratiecode", "");
    document.Set(document.LineOf("99"), "Reserve", "X");
    host.SetText(document.Join("\r\n"));
    host.RunCommand(0);
    host.RunCommand(5);  // "Bestand controleren"
    host.Pump();
    const auto line = static_cast<WPARAM>(document.LineOf("02"));
    host.Caret(host.Sci(korvex::testhost::sci::POSITIONFROMLINE, line) +
               document.Field("02", "Datum Geboorte Verzekerde").Start + 3);
    KeepOnScreen(host);
    return 0;
}

// Two layout files of the user's, one of them broken.
void WriteLayouts(const TestHost& host) {
    const auto folder = host.ConfigDir() / L"Korvex" / L"layouts";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / L"ZZ301V0100.layout") << "standaard  ZZ301\nversie     01\nsubversie  00\ncodes      999\n\n"
        "record 01 Voorlooprecord\n       1     2       2  N     -         M          Kenmerk Record\n"
        "       3     5       3  N     NNN       M          Code Externe-integratiebericht\n"
        "       6     7       2  N     -         M          Versienummer Berichtstandaard\n"
        "       8     9       2  N     -         C          Subversienummer Berichtstandaard\n"
        "      10   310     301  AN    -         S          Reserve\n";
    std::ofstream(folder / L"DG301V0100.layout") << "standaard  DG301\nversie     01\nsubversie  00\ncodes      197\n\n"
        "record 01 Voorlooprecord\n       1     2       2  N     -         M          Kenmerk Record\n"
        "       3     5       3  N     NNN       M          Code Externe-integratiebericht\n"
        "       6     8       2  N     -         M          Versienummer Berichtstandaard\n";
}

// The caret on the code list of a GZ321 detail record (04).
int Panel(TestHost& host, bool colours) {
    const korvex::checks::fixtures::Gz321Document document;
    host.SetText(document.Join("\r\n"));
    host.RunCommand(0);  // switch on: the panel docks
    if (colours)
        host.RunCommand(2);  // alternate colouring
    const auto line = static_cast<WPARAM>(document.LineOf("04"));
    host.Caret(host.Sci(korvex::testhost::sci::POSITIONFROMLINE, line) +
               document.Field("04", "Aanduiding Prestatiecodelijst").Start + 1);
    KeepOnScreen(host);
    return 0;
}

void CopyLayouts(const TestHost& host) {
    wchar_t from[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"KORVEX_SHOWCASE_LAYOUTS", from, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    const auto folder = host.ConfigDir() / L"Korvex" / L"layouts";
    std::filesystem::create_directories(folder);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(from, error))
        if (entry.path().extension() == L".layout")
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing, error);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string scene = argc > 1 ? argv[1] : "panel";
    Options options;
    options.darkMode = scene == "dark";
    TestHost host(options);
    CopyLayouts(host);
    if (scene == "checks")
        return Checks(host);
    if (scene == "panel" || scene == "dark")
        return Panel(host, scene == "panel");
    if (scene == "layouts")
        WriteLayouts(host);
    host.SetText(Gz340());
    host.RunCommand(0);  // switch on
    wantChangelog = scene == "changelog";
    timer = ::SetTimer(nullptr, 0, 1000, &Tick);
    host.RunCommand(4);  // "Over": modal until the timer closes it
    ::KillTimer(nullptr, timer);
    return 0;
}
