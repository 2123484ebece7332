#include "prism/inspector/texture_panel.h"

#include <imgui.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <system_error>

#include "prism/inspector/file_dialog.h"
#include "prism/textures/texture_cache.h"
#include "prism/wide_text.h"

namespace Prism {

namespace texture_panel {

constexpr const char* kShiftNames[] = {"None", "Half", "Auto"};
constexpr const char* kOperationNames[] = {"Preload", "Stream", "Stall", "Auto"};
// The database format that first allowed manual replacements.
constexpr std::uint32_t kFirstEditableHashVersion = 5;

// A refused choice may arrive after the panel's pass (from the inspector's own file browser): the
// next pass that shows the texture opens its popup. Touched on the inspector's thread only.
std::optional<std::uint64_t> refusedHash;

std::filesystem::path canonicalAsFarAsItExists(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : canonical;
}

template <std::size_t N>
bool combo(const char* label, std::uint32_t& value, const char* const (&names)[N]) {
    const std::uint32_t current = std::min<std::uint32_t>(value, N - 1);
    bool changed = false;
    if (ImGui::BeginCombo(label, names[current])) {
        for (std::uint32_t i = 0; i < N; ++i) {
            if (ImGui::Selectable(names[i], i == current) && i != current) {
                value = i;
                changed = true;
            }
        }
        ImGui::EndCombo();
    }
    return changed;
}

}  // namespace texture_panel

std::string TexturePanel::hashText(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016" PRIx64, hash);
    return text;
}

std::filesystem::path TexturePanel::packRelativePath(const std::filesystem::path& chosen,
                                                     const std::filesystem::path& packDirectory) {
    const std::filesystem::path relative = texture_panel::canonicalAsFarAsItExists(chosen).lexically_relative(
        texture_panel::canonicalAsFarAsItExists(packDirectory));
    if (relative.empty() || relative == "." || *relative.begin() == "..") {
        return {};
    }
    return relative;
}

void TexturePanel::replace(std::uint64_t hash, int defaultShift) {
    const TextureCache::ReplacementView view = textureCache_.replacementView(hash);
    if (!view.singleDirectory) {
        ImGui::OpenPopup(kReplaceDirectoryOnly);
        return;
    }
    if (view.hashVersion < texture_panel::kFirstEditableHashVersion) {
        ImGui::OpenPopup(kReplaceOutdated);
        return;
    }
    const auto shift = static_cast<ReplacementShift>(std::clamp(defaultShift, 0, 2));
    TextureCache* cache = &textureCache_;
    const std::filesystem::path directory = view.directory;
    FileDialog::openFile({FileDialogFilter("Image Files", "dds,png")},
                         [cache, directory, hash, shift](const std::wstring& path) {
                             const std::filesystem::path relative = packRelativePath(pathFromWide(path), directory);
                             if (relative.empty()) {
                                 texture_panel::refusedHash = hash;
                                 return;
                             }
                             const std::u8string utf8 = relative.generic_u8string();
                             // A file the cache cannot load leaves the texture as it was, which the panel then shows.
                             cache->addReplacement(hash, std::string(utf8.begin(), utf8.end()), shift);
                         });
}

void TexturePanel::drawTexture(std::uint64_t hash, int defaultShift) {
    ImGui::PushID(hashText(hash).c_str());
    const std::string digits = hashText(hash);
    ImGui::Text("Hash: 0x%s", digits.c_str());
    ImGui::SameLine();
    if (ImGui::Button("Replace")) {
        replace(hash, defaultShift);
    }
    if (texture_panel::refusedHash == hash) {
        texture_panel::refusedHash.reset();
        ImGui::OpenPopup(kReplaceError);
    }
    ImGui::SameLine();
    if (ImGui::Button("Copy hash")) {
        ImGui::SetClipboardText(digits.c_str());
    }
    const struct {
        const char* id;
        const char* text;
        const char* close;
    } popups[] = {
        {kReplaceError, "The texture must be relative to the current texture pack's directory.", "Close##replaceError"},
        {kReplaceOutdated,
         "The texture database must be upgraded before being able to do manual replacements (use the texture hasher "
         "tool).",
         "Close##replaceOutdated"},
        {kReplaceDirectoryOnly, "Textures can only be replaced when loading a texture pack as a single directory.",
         "Close##replaceDirectoryOnly"},
    };
    for (const auto& popup : popups) {
        if (ImGui::BeginPopupModal(popup.id, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::TextUnformatted(popup.text);
            if (ImGui::Button(popup.close)) {
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
    }

    const TextureCache::ReplacementView view = textureCache_.replacementView(hash);
    if (view.entry) {
        ImGui::BeginDisabled(!view.singleDirectory);
        ImGui::Text("Replacement: %s", view.entry->relativePath.c_str());
        auto shift = static_cast<std::uint32_t>(view.entry->textureShift);
        if (texture_panel::combo("Shift", shift, texture_panel::kShiftNames)) {
            textureCache_.setReplacementShift(hash, static_cast<ReplacementShift>(shift));
        }
        auto operation = static_cast<std::uint32_t>(view.entry->textureOperation);
        if (texture_panel::combo("Operation", operation, texture_panel::kOperationNames)) {
            textureCache_.setReplacementOperation(hash, static_cast<ReplacementOperation>(operation));
        }
        ImGui::EndDisabled();
        if (!view.singleDirectory) {
            ImGui::TextUnformatted("Properties can only be edited when loading a texture pack as a single directory.");
        }
    }
    ImGui::PopID();
}

}  // namespace Prism
