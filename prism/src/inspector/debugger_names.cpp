#include "prism/inspector/debugger_names.h"

#include <imgui.h>

#include <array>
#include <cstdio>

#include "formats/combine_mode.h"
#include "prism/shader_preparation.h"

namespace Prism {

namespace debugger_names {

std::string unknown(uint32_t value) { return "Unknown (" + std::to_string(int32_t(value)) + ")"; }

constexpr std::array<const char*, 21> kColorInputs = {"C_COMBINED",
                                                      "C_TEXEL0",
                                                      "C_TEXEL1",
                                                      "C_PRIMITIVE",
                                                      "C_SHADE",
                                                      "C_ENVIRONMENT",
                                                      "C_KEY_CENTER",
                                                      "C_KEY_SCALE",
                                                      "C_COMBINED_ALPHA",
                                                      "C_TEXEL0_ALPHA",
                                                      "C_TEXEL1_ALPHA",
                                                      "C_PRIMITIVE_ALPHA",
                                                      "C_SHADE_ALPHA",
                                                      "C_ENV_ALPHA",
                                                      "C_LOD_FRACTION",
                                                      "C_PRIM_LOD_FRAC",
                                                      "C_NOISE",
                                                      "C_K4",
                                                      "C_K5",
                                                      "C_ONE",
                                                      "C_ZERO"};
constexpr std::array<const char*, 10> kAlphaInputs = {
    "A_COMBINED",    "A_TEXEL0",       "A_TEXEL1",        "A_PRIMITIVE", "A_SHADE",
    "A_ENVIRONMENT", "A_LOD_FRACTION", "A_PRIM_LOD_FRAC", "A_ONE",       "A_ZERO"};

template <typename Name, typename Map>
std::string equation(const formats::gbi::CombineInputs& inputs, Name name, Map map) {
    const std::array<uint32_t, 4> raws{inputs.a, inputs.b, inputs.c, inputs.d};
    std::array<std::string, 4> parts;
    for (uint32_t slot = 0; slot < 4; ++slot) {
        const uint32_t raw = raws[slot];
        parts[slot] = name(map(slot, raw)) + "(" + std::to_string(raw) + ")";
    }
    return "(" + parts[0] + " - " + parts[1] + ") * " + parts[2] + " + " + parts[3];
}

void labelThenText(const char* label, const std::string& text) {
    ImGui::Text("%s", label);
    ImGui::SameLine();
    ImGui::TextUnformatted(text.c_str());
}

}  // namespace debugger_names

std::string imageFormatName(uint32_t format) {
    switch (format) {
        case 0:
            return "G_IM_FMT_RGBA";
        case 2:
            return "G_IM_FMT_CI";
        case 3:
            return "G_IM_FMT_IA";
        case 4:
            return "G_IM_FMT_I";
        default:
            return debugger_names::unknown(format);
    }
}

std::string imageSizeName(uint32_t size) {
    constexpr std::array<const char*, 4> kNames = {"G_IM_SIZ_4b", "G_IM_SIZ_8b", "G_IM_SIZ_16b", "G_IM_SIZ_32b"};
    return size < kNames.size() ? kNames[size] : debugger_names::unknown(size);
}

std::string addressingName(uint32_t addressing) {
    constexpr std::array<const char*, 4> kNames = {"G_TX_WRAP", "G_TX_MIRROR", "G_TX_CLAMP",
                                                   "G_TX_MIRROR | G_TX_CLAMP"};
    return addressing < kNames.size() ? kNames[addressing] : debugger_names::unknown(addressing);
}

std::string colorInputName(uint32_t id) {
    return id < debugger_names::kColorInputs.size() ? debugger_names::kColorInputs[id] : "C_UNKNOWN";
}

std::string alphaInputName(uint32_t id) {
    return id < debugger_names::kAlphaInputs.size() ? debugger_names::kAlphaInputs[id] : "A_UNKNOWN";
}

std::string colorCombinerText(uint64_t combine, uint32_t cycle) {
    return debugger_names::equation(formats::gbi::CombineMode::from_pair(combine).color(cycle), colorInputName,
                                    [](uint32_t slot, uint32_t raw) { return colorInputCode(slot, raw); });
}

std::string alphaCombinerText(uint64_t combine, uint32_t cycle) {
    return debugger_names::equation(formats::gbi::CombineMode::from_pair(combine).alpha(cycle), alphaInputName,
                                    [](uint32_t slot, uint32_t raw) { return alphaInputCode(raw, slot); });
}

std::string transformGroupText(const TransformGroup& group) {
    namespace g = GroupSetting;
    const auto& s = group.settings;
    char text[256];
    std::snprintf(text, sizeof(text),
                  "0x%08X (POS %u ROT %u SCA %u SKEW %u PERSP %u VERT %u TC %u TILE %u LOOKAT %u ORDER %u ASPECT %u "
                  "EDIT %u)",
                  group.id, s[g::Pos], s[g::Rot], s[g::Sca], s[g::Skew], s[g::Persp], s[g::Vert], s[g::Tc], s[g::Tile],
                  s[g::LookAt], s[g::Order], s[g::Aspect], s[g::Edit]);
    return text;
}

void showImageFormat(const char* label, uint32_t format) {
    debugger_names::labelThenText(label, imageFormatName(format));
}

void showImageSize(const char* label, uint32_t size) { debugger_names::labelThenText(label, imageSizeName(size)); }

void showAddressing(const char* label, uint32_t addressing) {
    debugger_names::labelThenText(label, addressingName(addressing));
}

void showTransformGroup(const char* label, const TransformGroup& group) {
    ImGui::Text("%s", label);
    ImGui::Indent();
    ImGui::TextUnformatted(transformGroupText(group).c_str());
    ImGui::Unindent();
}

}  // namespace Prism
