// The plug-in's state and operations, one static class as the host sees it.
// The analysis half (state, update, styling, double-click) is portable and
// lives here; the commands, settings and panel operations need Win32 and are
// defined in host/ and ui/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "analysis/Editor.h"
#include "analysis/Panel.h"
#include "catalogue/Bericht.h"
#include "layouts/LayoutFolder.h"

namespace korvex {

class LineColumns;

class Main {
public:
    Main() = delete;

    // Command indices in the command table.
    static constexpr int MENU_ENABLE = 0;
    static constexpr int MENU_DOCKABLE_WINDOW_VISIBLE = 1;
    static constexpr int MENU_ALTERNATE_STYLING = 2;
    static constexpr int MENU_SEPERATOR = 3;
    static constexpr int MENU_ABOUT = 4;
    static constexpr int MENU_CHECK_FILE = 5;
    static constexpr int MENU_EDIT_FIELD = 6;
    static constexpr int MENU_PASTE_FIELD = 7;
    static constexpr int MENU_UPDATE_TRAILER = 8;

    static constexpr std::wstring_view PluginName = L"Korvex";

    static constexpr int SCE_STYLE_DEFAULT = 0;
    static constexpr int SCE_STYLE_HIGHLIGHT = 1;

    static constexpr int SCE_INDIC_ACTIVE = 0;
    static constexpr int SCE_INDIC_FIRST = 1;
    static constexpr int SCE_INDIC_SECOND = 2;
    static constexpr int SCE_INDIC_THIRD = 3;
    static constexpr int SCE_INDIC_FOURTH = 4;

    static constexpr int INDIC_BOX = 6;
    static constexpr int INDIC_ROUNDBOX = 7;
    static constexpr int INDIC_FULLBOX = 16;  // the line's full height
    static constexpr int ALPHA_OPAQUE = 255;  // an indicator's fill and outline alpha
    // The editor's own default style, which the host's theme sets and which
    // shows past the document's end.
    static constexpr int STYLE_DEFAULT = 32;
    static constexpr int INDIC_SQUIGGLEPIXMAP = 13;
    // The squiggle under a faulty field: a number the host hands out where it
    // can (NPPM_ALLOCATEINDICATOR), else one of the range plug-ins use.
    static inline int SCE_INDIC_CHECK = 9;
    static constexpr Colour COLOR_CHECK = 0x0000E0;  // red
    static constexpr int INDICATOR_ALPHA = 80;

    // 0xBBGGRR.
    static constexpr Colour COLOR_WHITE = 16777215;
    static constexpr Colour COLOR_BLACK = 0;
    static constexpr Colour COLOR_ORANGE = 4626167;
    static constexpr Colour COLOR_DIM_GREY = 6908265;
    static constexpr Colour COLOR_LIGHT_BLUE = 12419407;
    static constexpr Colour COLOR_RED = 5066944;
    static constexpr Colour COLOR_GREEN = 5880731;

    // The colours of the two styles. The highlight's text colour contrasts
    // with its background: left unset, it showed black on black.
    struct StyleColours {
        Colour defaultBack, defaultFore, highlightBack, highlightFore;
        friend bool operator==(const StyleColours&, const StyleColours&) = default;
    };
    static constexpr StyleColours lightColours{COLOR_WHITE, COLOR_DIM_GREY, COLOR_BLACK, COLOR_WHITE};
    // Ours from the editor's default style: the text dimmed as far as it
    // stays readable, on the editor's own background, so that a recognised
    // line and the view past the document's end are one surface; the mark
    // the inverse, the text's colour behind the background's.
    [[nodiscard]] static StyleColours ColoursFor(Colour editorFore, Colour editorBack) noexcept;

    // --- State (values at load). ---
    static inline bool pluginEnabled = false;
    static inline bool alternateStylingEnabled = false;
    // The definition panel; set once on the first switch-on and present
    // whenever pluginEnabled is true.
    static inline Panel* form = nullptr;
    static inline const Bericht* ei = nullptr;          // matched the header last
    static inline std::uint64_t eiGeneration = 0;       // the registry's generation ei is of
    static inline std::optional<std::string> regelStart;  // kind regel was looked up for
    static inline const Regel* regel = nullptr;         // a record of ei; Kenmerk == regelStart
    // Both present or both absent: what the last update highlighted.
    static inline std::optional<Position> previousStart;
    static inline std::optional<Position> previousLength;
    static inline std::optional<Line> previousLine;  // painted by DoAlternateStyling
    // The styles in use: the last SetupStyles took them from the view.
    static inline StyleColours colours = lightColours;
    // The view's styles were set for the current document: only then does
    // losing the definition call for a reset of the view's styles.
    static inline bool stylesSet = false;
    // The host changed its theme or its styles, or Korvex needs another of its
    // own (the squiggle): the next SetupStyles reads the view's default style
    // again and checks every definition.
    static inline bool stylesStale = true;
    static void StylesChanged() noexcept { stylesStale = true; }
    // The mark's letters are bold where the view's font keeps their width.
    static inline bool boldMark = true;
    // The selection the last double-click made, for the host to apply again
    // once it has finished its own handling of the click.
    struct Selection {
        Position anchor = 0;
        Position caret = 0;
        friend bool operator==(const Selection&, const Selection&) = default;
    };
    static inline std::optional<Selection> doubleClickSelection;
    static inline std::optional<std::wstring> iniFilePath;
    static inline int idFormKorvex = -1;

    // The user's own layout files: Korvex\layouts under the host's plug-in
    // configuration folder, set at initialisation; none without that folder.
    static inline std::optional<std::filesystem::path> layoutsFolder;
    // The folder was looked at since the last switch of document.
    static inline bool layoutsChecked = false;
    // What the folder held when it was last read, for the About dialog.
    struct LayoutFileState {
        std::string name;   // the file's name, UTF-8
        std::string klasse; // the class it gives, when used
        std::string fault;  // the first fault, in Dutch with its line, when not used
        bool used = false;
    };
    static inline std::optional<LayoutFolderSignature> layoutsSignature;
    static inline std::vector<LayoutFileState> layoutFiles;

    // Checks: on once the user asked for a check of a document, until the
    // plug-in is switched off. While on, every update checks the caret's line
    // and the lines in view.
    static inline bool checksOn = false;

    // The editor views, wired by the host at load (tests wire a fake).
    static inline Views* views = nullptr;

    // --- Analysis. ---
    static void DoUpdateAll(bool charAdded);
    static std::string getCodeKorvex();
    static std::string GetVersie();
    static std::string GetSubversie();
    static std::string GetSubstringFromOpenDocument(std::int64_t start, std::int64_t end);

    static void SetupStyles();
    // Colours the caret line's fields but `uncoloured`, which keeps none;
    // columns: that line's, where the caller has them. Answers whether the
    // walk over the line met `uncoloured`.
    static bool DoAlternateStyling(LineColumns* columns = nullptr, const Veld* uncoloured = nullptr);
    static void RemoveIndicators(Position start, Position length);
    [[nodiscard]] static std::int32_t GetIndicator(std::int32_t input) noexcept;

    static void DoubleClick(std::int64_t position, std::int64_t line, std::int32_t modifiers);

    // A click on an entry of the panel's field list: the caret goes to the
    // first field of that name on the caret's line.
    static void FieldListClick(const Veld& entry);

    // --- Checks. ---
    // Starts a check of the whole active document; the host then calls
    // ContinueFileCheck, a slice of `budget` bytes at a time, between its
    // messages, for as long as it answers true.
    static void StartFileCheck();
    [[nodiscard]] static bool ContinueFileCheck(std::int64_t budget);
    [[nodiscard]] static bool FileCheckRunning() noexcept;
    // The text changed: a running check starts again, the squiggles in view are
    // looked at anew.
    static void TextChanged() noexcept;
    // A click on a finding in the panel: the caret goes to it.
    static void FindingClick(std::int64_t line, std::int64_t column);
    // What the checks show while the caret moves: called by DoUpdateAll.
    static void CheckInView(bool charAdded, Line caretLine, Position lineStart, Position lineEnd, const Veld* veld);
    static void ForgetChecks() noexcept;
    // Checks off: the squiggles go from the documents in both views and the
    // panel's findings are hidden. Another document that carries squiggles
    // loses them at its next update.
    static void StopChecks();
    // While the checks are off: the squiggles of an earlier check go from the
    // current document, if it still carries them.
    static void ClearSquigglesLeftBehind();

    // Another document became active: forget definition, record and highlight.
    static void Reset() noexcept;
    // Another set of user layouts replaced the definitions (Berichtdefinities::
    // Generation changed): every pointer into them is forgotten, the panel's
    // field list emptied. Answers whether they were replaced.
    static bool ForgetReplacedDefinitions();
    // Forget how the caret line was painted: the next update paints it anew.
    static void ForgetPainted() noexcept;

    // Reads the user's layout files into the registry the first time, and again
    // when the folder's content changed; looks at the folder at most once per
    // switch of document (force: now, whatever was looked at before).
    static void RefreshLayouts(bool force = false);

    // The version text the panel shows: "07","02" -> "7,2"; "01","00" -> "1,0".
    [[nodiscard]] static std::string VersionText(std::string_view versie, std::string_view subversie);

    // --- Commands and settings (host/). ---
    static void CommandMenuInit();
    static void PluginCleanUp();
    static void menuEnablePluginClick();
    static void ToggleDockableWindowVisible();
    static void menuEnableAlternateStylingClick();
    static void openAboutDialog();
    static void menuCheckFileClick();
    // Correcting the document (host/EditCommands.cpp): the caret's field through
    // a dialog or from the clipboard, and the trailer brought up to date.
    static void menuEditFieldClick();
    static void menuPasteFieldClick();
    static void menuUpdateTrailerClick();

    // --- Panel docking (ui/). ---
    static void OpenDockableWindow();
    static void ShowDockableWindow();
    static void HideDockableWindow();
};

}  // namespace korvex
