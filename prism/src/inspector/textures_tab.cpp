#include "prism/inspector/textures_tab.h"

#include <imgui.h>

#include <array>
#include <string>

#include "prism/inspector/file_dialog.h"
#include "prism/textures/texture_cache.h"
#include "prism/textures/texture_manager.h"
#include "prism/wide_text.h"

namespace Prism {

namespace textures_tab {

std::vector<FileDialogFilter> packFilter() { return {FileDialogFilter("RTZ Files", "rtz")}; }

// A combo over a database default: the values but the last ("Auto", which a default cannot be
// set to here) can be chosen; a database that names "Auto" shows it.
template <typename Enum, std::size_t N>
bool defaultCombo(const char* label, Enum& value, const std::array<const char*, N>& names) {
    const auto index = static_cast<std::size_t>(value);
    bool changed = false;
    if (ImGui::BeginCombo(label, index < N ? names[index] : "")) {
        for (std::size_t i = 0; i + 1 < N; ++i) {
            if (ImGui::Selectable(names[i], i == index) && i != index) {
                value = static_cast<Enum>(i);
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    return changed;
}

}  // namespace textures_tab

void TexturesTab::startPackChoice(bool folders) {
    choice_ = {};
    choice_.active = true;
    choice_.folders = folders;
    askForNextPack();
}

void TexturesTab::askForNextPack() {
    choice_.chosenSinceAsked = false;
    const FileDialogChosen chosen = [this](const std::wstring& path) {
        choice_.chosen.push_back(pathFromWide(path));
        choice_.chosenSinceAsked = true;
    };
    if (choice_.folders) {
        FileDialog::pickFolder(chosen);
    } else {
        FileDialog::openFile(textures_tab::packFilter(), chosen);
    }
}

void TexturesTab::continuePackChoice(TextureCache& cache) {
    while (choice_.active && !FileDialog::showing()) {
        if (choice_.chosenSinceAsked && choice_.chosen.size() < kMaxPacksAtOnce) {
            askForNextPack();
            continue;
        }
        // The last dialog was cancelled: the packs chosen before it load together, in order. With
        // none chosen the packs loaded now stay.
        std::vector<ReplacementDirectory> packs;
        for (const std::filesystem::path& path : choice_.chosen) {
            packs.push_back({path, ""});
        }
        choice_ = {};
        if (!packs.empty()) {
            cache.loadReplacementDirectories(packs);
        }
    }
}

void TexturesTab::draw(TextureCache& cache, TextureManager& dumps) {
    TextureCache::PackStatus status = cache.packStatus();
    for (const std::filesystem::path& pack : status.packs) {
        const std::u8string utf8 = pack.u8string();
        ImGui::Text("Texture replacement path: %s", reinterpret_cast<const char*>(utf8.c_str()));
    }
    const bool loaded = !status.packs.empty();
    if (loaded) {
        ImGui::BeginDisabled(!status.singleDirectory);
        if (textures_tab::defaultCombo("Default Shift", status.defaultShift, std::array{"None", "Half", "Auto"})) {
            cache.setDefaultShift(status.defaultShift);
        }
        if (textures_tab::defaultCombo("Default Operation", status.defaultOperation,
                                       std::array{"Preload", "Stream", "Stall", "Auto"})) {
            cache.setDefaultOperation(status.defaultOperation);
        }
        if (status.defaultOperation != ReplacementOperation::Stream) {
            ImGui::TextUnformatted("Operation modes other than 'Stream' are not good for performance.");
            ImGui::TextUnformatted("Only set this if you know what you're doing!");
        }
        ImGui::EndDisabled();
        if (!status.singleDirectory) {
            ImGui::TextUnformatted("Properties can only be edited when loading a texture pack as a single directory.");
        }
    }
    ImGui::BeginChild("##textureReplacements", ImVec2(0, ImGui::GetContentRegionAvail().y - 64.0f), false);
    ImGui::EndChild();

    TextureCache* packs = &cache;
    const auto loadOne = [packs](const std::wstring& path) {
        packs->loadReplacementDirectory({pathFromWide(path), ""});
    };
    if (ImGui::Button("Load pack")) {
        FileDialog::openFile(textures_tab::packFilter(), loadOne);
    }
    ImGui::SameLine();
    if (ImGui::Button("Load directory")) {
        FileDialog::pickFolder(loadOne);
    }
    ImGui::SameLine();
    if (ImGui::Button("Save directory")) {
        cache.saveReplacementDatabase();
    }
    ImGui::SameLine();
    if (dumps.dumpFolder().empty()) {
        if (ImGui::Button("Start dumping textures")) {
            TextureManager* dumping = &dumps;
            FileDialog::pickFolder([dumping](const std::wstring& path) { dumping->setDumpFolder(pathFromWide(path)); });
        }
    } else if (ImGui::Button("Stop dumping textures")) {
        dumps.setDumpFolder({});
    }
    if (status.singleDirectory) {
        ImGui::SameLine();
        if (ImGui::Button("Remove unused entries")) {
            cache.removeUnusedEntries();
        }
    }
    if (loaded) {
        ImGui::SameLine();
        if (ImGui::Button("Unload textures")) {
            cache.clearReplacements();
        }
    }
    if (ImGui::Button("Load packs")) {
        startPackChoice(false);
    }
    ImGui::SameLine();
    if (ImGui::Button("Load directories")) {
        startPackChoice(true);
    }
    continuePackChoice(cache);
}

}  // namespace Prism
