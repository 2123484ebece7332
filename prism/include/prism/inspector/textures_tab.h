#pragma once
// The game editor's "Textures" tab: the loaded texture packs and, for a pack loaded from one
// folder, its database's defaults; loading a pack or a folder (or several, chosen one after
// another) through the file dialogs, saving the edited database, dropping its unused entries,
// unloading the packs, and the folder new textures are dumped into.

#include <cstddef>
#include <filesystem>
#include <vector>

namespace Prism {

class TextureCache;
class TextureManager;

class TexturesTab {
public:
    // More packs than anyone loads at once: "Load packs" stops asking after so many.
    static constexpr std::size_t kMaxPacksAtOnce = 256;

    // The tab's controls, into the current ImGui window.
    void draw(TextureCache& cache, TextureManager& dumps);
    // Every pass, shown or not: "Load packs" and "Load directories" show their dialog again after
    // each choice and, once one is cancelled, load what was chosen.
    void continuePackChoice(TextureCache& cache);

private:
    void startPackChoice(bool folders);
    void askForNextPack();

    struct PackChoice {
        bool active = false;
        bool folders = false;
        bool chosenSinceAsked = false;
        std::vector<std::filesystem::path> chosen;
    };
    PackChoice choice_;
};

}  // namespace Prism
