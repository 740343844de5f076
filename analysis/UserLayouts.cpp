#include "analysis/Main.h"
#include "catalogue/Berichtdefinities.h"

namespace korvex {

void Main::RefreshLayouts(bool force) {
    if ((layoutsChecked && !force) || !layoutsFolder)
        return;
    layoutsChecked = true;
    try {
        const LayoutFolderSignature signature = SignLayoutFolder(*layoutsFolder);
        // Unchanged since it was read; never read, and empty.
        if (layoutsSignature ? signature == *layoutsSignature : signature.files.empty()) {
            layoutsSignature = signature;
            return;  // nothing new: the registry stays as it is
        }
        LayoutFolder folder = LoadLayoutFolder(*layoutsFolder);
        std::vector<LayoutFileState> states;
        for (const LayoutFileResult& file : folder.files) {
            LayoutFileState state;
            state.name = file.name;
            state.used = file.used;
            if (file.bericht)
                state.klasse = file.bericht->Klasse();
            if (const LayoutFault* fault = file.FirstFault())
                state.fault = Describe(*fault, Language::Dutch);
            states.push_back(std::move(state));
        }
        // Installed whole, or not at all: the registry never holds half a folder.
        Berichtdefinities::Install(TakeDefinitions(folder));
        // The old set is freed: nothing may point into it, not even until the
        // next update (a click in the panel or a double-click comes first).
        ForgetReplacedDefinitions();
        layoutFiles = std::move(states);
        layoutsSignature = folder.signature;
    } catch (...) {
        // A folder that cannot be listed or read right now: the layouts in use
        // stay, and the next switch of document looks again.
    }
}

}  // namespace korvex
