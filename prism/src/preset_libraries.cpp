#include "prism/preset_libraries.h"

#include <cstdio>

#include <imgui.h>
#include <xxhash.h>

#include <algorithm>
#include <cstring>

namespace Prism {

namespace preset_libraries {

constexpr std::size_t kRecordBytes = 88;

void putLittleEndian(std::uint8_t* out, std::uint64_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace preset_libraries

DrawCallMod makeDrawCallMod(const DrawCall& drawCall, const std::vector<TextureTile>& textureTiles) {
    DrawCallMod record;
    record.combineL = static_cast<std::uint32_t>(drawCall.combine);
    record.combineH = static_cast<std::uint32_t>(drawCall.combine >> 32);
    record.otherModeL = drawCall.otherModeLow;
    record.otherModeH = drawCall.otherModeHigh;
    record.geometryMode = drawCall.geometryMode;
    // The hash array holds eight; a larger count, or tiles past the workload's, are not trusted.
    const std::uint32_t count = std::min<std::uint32_t>(drawCall.tileCount, DrawCallMod::kTileHashes);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t index = std::size_t(drawCall.firstTile) + i;
        if (index >= textureTiles.size()) {
            break;
        }
        const TextureTile& tile = textureTiles[index];
        if (tile.usesTileCopy == 0 && tile.hash != 0) {
            record.tmemHashes[i] = tile.hash;
        }
    }
    return record;
}

std::uint64_t drawCallModHash(const DrawCallMod& record) {
    std::uint8_t image[preset_libraries::kRecordBytes] = {};
    std::uint8_t* out = image;
    for (const std::uint64_t hash : record.tmemHashes) {
        preset_libraries::putLittleEndian(out, hash, 8);
        out += 8;
    }
    for (const std::uint32_t word :
         {record.combineL, record.combineH, record.otherModeL, record.otherModeH, record.geometryMode}) {
        preset_libraries::putLittleEndian(out, word, 4);
        out += 4;
    }
    return XXH3_64bits(image, sizeof(image));
}

std::span<const std::uint32_t> DrawCallLibrary::findMaterials(const DrawCallMod& record,
                                                              const MaterialLibrary& materialLibrary) {
    const std::uint64_t hash = drawCallModHash(record);
    bool& matched = matchedKeys[hash];
    if (!matched) {
        matched = true;
        for (const auto& [name, preset] : presets) {
            if (!preset.enabled || !preset.matches(record)) {
                continue;
            }
            const auto material = materialLibrary.find(preset.materialPresetName);
            if (material == materialLibrary.end()) {
                continue;
            }
            auto [index, added] = materialIndices.try_emplace(material->first, std::uint32_t(materials.size()));
            if (added) {
                materials.push_back(material->second);
            }
            keyMaterials[hash].push_back(index->second);
        }
    }
    const auto found = keyMaterials.find(hash);
    return found == keyMaterials.end() ? std::span<const std::uint32_t>() : std::span(found->second);
}

void DrawCallLibrary::clearMatches() {
    materials.clear();
    materialIndices.clear();
    keyMaterials.clear();
    matchedKeys.clear();
}

void DrawCallLibraryInspector::inspectDrawCall(const DrawCallMod& record) {
    preset.key = record;
    preset.mask.otherModeL = preset.mask.otherModeH = preset.mask.geometryMode = 0xFFFFFFFFu;
    preset.mask.attribute = ~0ull;
    drawCallReceived = true;
    // Outside an inspector frame there is no window to bring forward.
    if (ImGui::GetCurrentContext() != nullptr) {
        ImGui::SetWindowCollapsed(windowTitle.data(), false);
        ImGui::SetWindowFocus(windowTitle.data());
    }
}

void PresetLibraries::createDrawCallMod(const DrawCallMod& record) {
    drawCallLibraryInspector.inspectDrawCall(record);
    char name[32];
    std::snprintf(name, sizeof name, "Draw call %016llX", static_cast<unsigned long long>(drawCallModHash(record)));
    materialLibrary.try_emplace(name);
    PresetDrawCall& preset = drawCallLibrary.presets[name] = drawCallLibraryInspector.preset;
    preset.materialPresetName = name;
    drawCallLibrary.clearMatches();
}

}  // namespace Prism
