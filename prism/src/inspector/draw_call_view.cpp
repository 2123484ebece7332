// The draw-call view under an open "Call #" header: everything the workload recorded of one draw
// call, "Create draw call mod", and the dumps of a tile's texture memory and of the call's shader
// programs into files chosen with the save dialog.

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "formats/display_list.h"
#include "prism/inspector/debugger_names.h"
#include "prism/inspector/debugger_state.h"
#include "prism/inspector/file_dialog.h"
#include "prism/inspector/texture_panel.h"
#include "prism/render/screen_mapping.h"
#include "prism/shader_preparation.h"
#include "prism/textures/texture_cache.h"
#include "prism/wide_text.h"

namespace Prism {

namespace draw_call_view {

namespace gbi = formats::gbi;

// A geometry-mode flag as 0 or 1.
int flag(uint32_t mode, uint32_t bit) { return (mode & bit) != 0 ? 1 : 0; }

// A label line and its value's name on the same line.
void namedField(const char* label, uint32_t value, const std::array<const char*, 4>& names) {
    ImGui::Text("%s", label);
    ImGui::SameLine();
    ImGui::TextUnformatted(names[value & 3]);
}

void tileLines(const TileDescriptor& tile) {
    showAddressing("Addressing S", tile.cms);
    showAddressing("Addressing T", tile.cmt);
    ImGui::Text("Mask S %u", tile.masks);
    ImGui::Text("Mask T %u", tile.maskt);
    ImGui::Text("Shift S %u", tile.shifts);
    ImGui::Text("Shift T %u", tile.shiftt);
    ImGui::Text("Upper left S %u (%0.2f)", tile.uls, tile.uls / 4.0f);
    ImGui::Text("Upper left T %u (%0.2f)", tile.ult, tile.ult / 4.0f);
    ImGui::Text("Lower right S %u (%0.2f)", tile.lrs, tile.lrs / 4.0f);
    ImGui::Text("Lower right T %u (%0.2f)", tile.lrt, tile.lrt / 4.0f);
    showImageFormat("Color format:", tile.fmt);
    showImageSize("Pixel size:", tile.siz);
    ImGui::Text("Line %u", tile.line);
    ImGui::Text("TMEM %u", tile.tmem);
    ImGui::Text("Palette %u", tile.palette);
}

void loadCoordinates(const LoadOperation& load, bool block) {
    ImGui::Text("Tile #%u", load.tileIndex);
    ImGui::Text("Upper left S %u (%0.2f)", load.uls, load.uls / 4.0f);
    ImGui::Text("Upper left T %u (%0.2f)", load.ult, load.ult / 4.0f);
    ImGui::Text("Lower right S %u (%0.2f)", load.lrs, load.lrs / 4.0f);
    if (block) {
        ImGui::Text("DXT %u", load.lrt);
    } else {
        ImGui::Text("Lower right T %u (%0.2f)", load.lrt, load.lrt / 4.0f);
    }
}

void loadOperation(const LoadOperation& load) {
    ImGui::Text("Texture");
    ImGui::Indent();
    ImGui::Text("Address: 0x%08X", load.texture.address);
    showImageFormat("Color format:", load.texture.fmt);
    showImageSize("Pixel size:", load.texture.siz);
    ImGui::Text("Width: %u", load.texture.width);
    ImGui::Unindent();
    ImGui::Text("Tile");
    ImGui::Indent();
    tileLines(load.tile);
    ImGui::Unindent();
    ImGui::Text("Operation");
    ImGui::Indent();
    ImGui::Text("Type:");
    ImGui::SameLine();
    switch (load.type) {
        case LoadType::Tile:
            ImGui::Text("Tile");
            loadCoordinates(load, false);
            break;
        case LoadType::Block:
            ImGui::Text("Block");
            loadCoordinates(load, true);
            break;
        case LoadType::TLUT:
            ImGui::Text("TLUT");
            loadCoordinates(load, false);
            break;
    }
    ImGui::Unindent();
}

// The bytes into the file the save dialog names, replacing it. A file that cannot be written is
// said on the error stream; the window has nowhere to keep the message.
void saveBytes(const char* filterName, const char* extension, std::vector<char> bytes) {
    FileDialog::saveFile(
        {FileDialogFilter(filterName, extension)}, [bytes = std::move(bytes)](const std::wstring& path) {
            std::ofstream file(pathFromWide(path), std::ios::binary | std::ios::trunc);
            file.write(bytes.data(), std::streamsize(bytes.size()));
            if (!file) {
                std::fprintf(stderr, "Prism: the dump could not be written to %s\n", narrowToUtf8(path).c_str());
            }
        });
}

// A new replacement of a texture the call filters keeps the shift the pack chooses for it.
int defaultReplacementShift(const DrawCall& call) {
    const gbi::OtherModeHigh high{call.otherModeHigh};
    return high.cycle_type() != gbi::other_mode_h::kCycleCopy &&
                   high.texture_filter() != gbi::other_mode_h::kFilterPoint
               ? 2
               : 0;
}

// The region the workload's own operation for tile copy `id` copies, a reinterpretation's being its
// source's; none when the workload made no such copy. The workload holds the copies it sampled as
// they were made, where the framebuffer records have moved on to later frames.
std::optional<TileCopyRegion> tileCopyRegion(const Workload& w, uint64_t id) {
    std::vector<const FramebufferOperation*> operations;
    for (const FramebufferPair& pair : w.framebufferPairs) {
        for (const auto* list : {&pair.startOperations, &pair.endOperations}) {
            for (const FramebufferOperation& operation : *list) {
                operations.push_back(&operation);
            }
        }
    }
    // Each step follows a reinterpretation to its source; no chain is longer than the list.
    for (size_t step = 0; step <= operations.size(); ++step) {
        const FramebufferOperation* reinterpretation = nullptr;
        for (const FramebufferOperation* operation : operations) {
            if (operation->type == FramebufferOperation::TileCopy && operation->tileCopyId == id) {
                return operation->region;
            }
            if (operation->type == FramebufferOperation::Reinterpret && operation->reinterpret.destinationId == id) {
                reinterpretation = operation;
            }
        }
        if (reinterpretation == nullptr) {
            return std::nullopt;
        }
        id = reinterpretation->tileCopyId;
    }
    return std::nullopt;
}

void tileCopyNode(const Workload& w, uint64_t id) {
    const std::optional<TileCopyRegion> region = tileCopyRegion(w, id);
    if (!region) {
        return;
    }
    if (ImGui::TreeNode("Tile Copy", "Tile Copy ID %llu", (unsigned long long)id)) {
        ImGui::Indent();
        ImGui::Text("Address %u / 0x%X", region->address, region->address);
        ImGui::Text("Left %u", region->left);
        ImGui::Text("Top %u", region->top);
        ImGui::Text("Width %u", region->right - region->left);
        ImGui::Text("Height %u", region->bottom - region->top);
        ImGui::Unindent();
        ImGui::TreePop();
    }
}

void textureTile(const Workload& w, const DrawCall& call, const TextureTile& tile, const DebuggerSources& sources) {
    tileLines(tile.tile);
    ImGui::Text("Sample Width %u", tile.sampledWidth);
    ImGui::Text("Sample Height %u", tile.sampledHeight);
    if (tile.minS <= tile.maxS && tile.minT <= tile.maxT) {
        ImGui::Text("Min Texcoord: %d %d", tile.minS, tile.minT);
        ImGui::Text("Max Texcoord: %d %d", tile.maxS, tile.maxT);
    }
    if (tile.usesTileCopy != 0) {
        tileCopyNode(w, tile.hash);
    } else if (sources.textureCache != nullptr) {
        TexturePanel(*sources.textureCache).drawTexture(tile.hash, defaultReplacementShift(call));
    }
    if (ImGui::Button("Dump TMEM") && sources.textureCache != nullptr) {
        if (const auto bytes = sources.textureCache->tmemBytes(tile.hash, w.id)) {
            saveBytes("BIN Files", "bin", std::vector<char>(bytes->begin(), bytes->end()));
        }
    }
}

// The call's vertex or pixel program, as the driver gets it for the call's shader description.
void dumpShader(const DrawCall& call, const DebuggerSources& sources, bool pixel) {
    std::vector<uint32_t> vertexWords, pixelWords;
    if (!sources.shaderPrograms || !sources.shaderPrograms(shaderDescriptionOf(call), vertexWords, pixelWords)) {
        std::fprintf(stderr, "Prism: the draw call's shader programs could not be made\n");
        return;
    }
    const std::vector<uint32_t>& words = pixel ? pixelWords : vertexWords;
    std::vector<char> bytes(words.size() * sizeof(uint32_t));
    std::memcpy(bytes.data(), words.data(), bytes.size());
    saveBytes("SPIR-V", "spv", std::move(bytes));
}

// Forced open (and scrolled to) when it is the focused entry, closed otherwise, while a focus is
// requested.
bool focusedTreeNode(const DebuggerState& debugger, uint32_t index, uint32_t focus, const char* id, const char* label) {
    if (debugger.focusRequested) {
        ImGui::SetNextItemOpen(index == focus);
    }
    const bool open = ImGui::TreeNode(id, "%s", label);
    if (debugger.focusRequested && index == focus) {
        ImGui::SetScrollHereY(0.0f);
    }
    return open;
}

// Every per-vertex array holds vertex v.
bool holdsVertex(const Workload& w, uint32_t v) {
    const size_t sizes[] = {w.positions.size(),         w.texcoords.size(),      w.colors.size(),
                            w.projectionIndices.size(), w.worldIndices.size(),   w.fogIndices.size(),
                            w.lightIndices.size(),      w.lightCounts.size(),    w.lookAtWords.size(),
                            w.clipPositions.size(),     w.screenPositions.size()};
    return std::all_of(std::begin(sizes), std::end(sizes), [&](size_t size) { return v < size; });
}

void geometryContents(const Workload& w, const DrawCall& call) {
    ImGui::Text("Face Indices Start: %u", call.triangleIndexStart);
    if (ImGui::TreeNode("Vertex contents")) {
        ImGui::Indent();
        for (uint32_t i = call.triangleIndexStart; i < call.triangleIndexStart + 3 * call.triangleCount; ++i) {
            if (i >= w.faceIndices.size() || !holdsVertex(w, w.faceIndices[i])) {
                break;
            }
            const uint32_t v = w.faceIndices[i];
            const auto& p = w.positions[v];
            const auto& tc = w.texcoords[v];
            const auto& c = w.colors[v];
            const Vector4& tf = w.clipPositions[v];
            const Vector4& scr = w.screenPositions[v];
            ImGui::Text(
                "#%u: INDEX %u POS %0.2f %0.2f %0.2f TC %0.2f %0.2f NORM/COL %u %u %u %u VIEWPROJ %u WORLD %u FOG %u "
                "LIGHT %u/%u LOOKAT %u POS_TF %0.2f %0.2f %0.2f %0.2f POS_SCR %0.2f %0.2f %0.4f",
                i, v, p[0], p[1], p[2], tc[0], tc[1], c[0], c[1], c[2], c[3], w.projectionIndices[v], w.worldIndices[v],
                w.fogIndices[v], w.lightIndices[v], w.lightCounts[v], w.lookAtWords[v], tf[0], tf[1], tf[2], tf[3],
                scr[0], scr[1], scr[2]);
        }
        ImGui::Unindent();
        ImGui::TreePop();
    }
    char label[64];
    std::snprintf(label, sizeof(label), "Min/Max model matrix: %u/%u", call.minWorldIndex, call.maxWorldIndex);
    if (ImGui::TreeNode("Min/Max model matrix", "%s", label)) {
        ImGui::Indent();
        const std::array<std::pair<uint16_t, const char*>, 2> ends = {std::pair{call.minWorldIndex, "Min"},
                                                                      std::pair{call.maxWorldIndex, "Max"}};
        for (const auto& [index, name] : ends) {
            if (index >= w.worldMatrices.size()) {
                continue;
            }
            if (index < w.worldSegmentedAddresses.size() && index < w.worldPhysicalAddresses.size()) {
                ImGui::Text("%s matrix segmented address: 0x%08X", name, w.worldSegmentedAddresses[index]);
                ImGui::Text("%s matrix physical address: 0x%08X", name, w.worldPhysicalAddresses[index]);
            }
            if (index < w.worldGroupPositions.size() && w.worldGroupPositions[index] < w.transformGroups.size()) {
                showTransformGroup((std::string(name) + " matrix group:").c_str(),
                                   w.transformGroups[w.worldGroupPositions[index]]);
            }
            ImGui::Text("%s matrix:", name);
            ImGui::Indent();
            for (const auto& row : w.worldMatrices[index]) {
                ImGui::Text("%f %f %f %f", row[0], row[1], row[2], row[3]);
            }
            ImGui::Unindent();
        }
        ImGui::Unindent();
        ImGui::TreePop();
    }
    ImGui::NewLine();
}

void rawTriangleContents(const Workload& w, const DrawCall& call) {
    if (!ImGui::TreeNode("Triangle contents")) {
        return;
    }
    for (uint32_t m = call.rectIndexStart; m < call.rectIndexStart + 3 * call.triangleCount; ++m) {
        if (m >= w.rectPositions.size() || m >= w.rectTexcoords.size() || m >= w.rectColors.size()) {
            break;
        }
        const Vector4& p = w.rectPositions[m];
        const auto& tc = w.rectTexcoords[m];
        const Vector4& c = w.rectColors[m];
        ImGui::Text("#%u: POS %0.3f %0.3f %0.3f %0.3f TC %0.3f %0.3f COL %0.3f %0.3f %0.3f %0.3f", m, p[0], p[1], p[2],
                    p[3], tc[0], tc[1], c[0], c[1], c[2], c[3]);
    }
    ImGui::TreePop();
}

void otherModeLow(const DrawCall& call) {
    const gbi::OtherModeLow low{call.otherModeLow};
    ImGui::Text("%s", std::array{"Alpha compare: G_AC_NONE", "Alpha compare: G_AC_THRESHOLD", "Alpha compare: UNKNOWN",
                                 "Alpha compare: G_AC_DITHER"}[low.alpha_compare()]);
    ImGui::Text("%s", std::array{"Coverage destination: CVG_DST_CLAMP", "Coverage destination: CVG_DST_WRAP",
                                 "Coverage destination: CVG_DST_FULL",
                                 "Coverage destination: CVG_DST_SAVE"}[low.coverage_destination()]);
    ImGui::Text("Coverage multiply alpha: %u", low.coverage_times_alpha());
    ImGui::Text("Alpha coverage select: %u", low.alpha_coverage_select());
    ImGui::Text("Color on coverage: %u", low.color_on_coverage());
    ImGui::Text("Anti-aliasing enabled: %u", low.anti_alias());
    ImGui::Text("%s", low.depth_source() == gbi::other_mode_l::kDepthSourcePrimitive ? "Z source: G_ZS_PRIM"
                                                                                     : "Z source: G_ZS_PIXEL");
    ImGui::Text("Z compare: %u", low.depth_compare());
    ImGui::Text("Z update: %u", low.depth_update());
    ImGui::Text("%s", std::array{"Z mode: ZMODE_OPA", "Z mode: ZMODE_INTER", "Z mode: ZMODE_XLU",
                                 "Z mode: ZMODE_DEC"}[low.depth_mode()]);
    const uint32_t force = low.force_blend();
    ImGui::Text("Force blender: %u", force);
    const uint32_t cycleType = gbi::OtherModeHigh{call.otherModeHigh}.cycle_type();
    const int used = cycleType == gbi::other_mode_h::kCycleTwo ? 2 : cycleType == gbi::other_mode_h::kCycleOne ? 1 : 0;
    const int computed = force != 0 ? used : std::max(used - 1, 0);
    const BlenderAnalysis blender = analyzeBlender(call.otherModeLow, call.otherModeHigh);
    const bool simple = blender.memoryIndependent;
    ImGui::Text("Blender cycles used: %d", used);
    ImGui::Text("Blender cycles computed: %d", computed);
    ImGui::Text("Blender simple emulation: %d", int(simple));
    if (!simple) {
        ImGui::Text("Blender approximation: %d", int(blender.fastPathMode));
    }
    constexpr std::array<const char*, 4> kColors = {"CC_OR_BLENDER", "FRAMEBUFFER_COLOR", "BLEND_COLOR", "FOG_COLOR"};
    constexpr std::array<const char*, 4> kAlphaA = {"CC_ALPHA", "FOG_ALPHA", "SHADE_ALPHA", "ZERO"};
    constexpr std::array<const char*, 4> kAlphaB = {"ONE_MINUS_A", "FRAMEBUFFER_ALPHA", "ONE", "ZERO"};
    for (int c = 0; c < 2; ++c) {
        const gbi::BlenderCycle in = low.blender(uint32_t(c));
        const char* p = kColors[in.p];
        const char* a = kAlphaA[in.a];
        const char* m = kColors[in.m];
        const char* b = kAlphaB[in.b];
        ImGui::Text("Cycle #%d:", c);
        ImGui::Indent();
        ImGui::Text("P: %s", p);
        ImGui::Text("M: %s", m);
        ImGui::Text("A: %s", a);
        ImGui::Text("B: %s", b);
        ImGui::Text("Color = (%s * %s + %s * %s)", p, a, m, b);
        if (c == computed - 1) {
            ImGui::SameLine();
            ImGui::Text(" / (%s + %s)", a, b);
        }
        if (!simple) {
            ImGui::Text("Passthrough: %d", int(blender.cycles[c][0]));
            ImGui::Text("Numerator can overflow: %d", int(blender.cycles[c][1]));
            ImGui::Text("Uses framebuffer color: %d", int(blender.cycles[c][2]));
        }
        ImGui::Unindent();
    }
}

void otherModeHigh(const DrawCall& call) {
    const gbi::OtherModeHigh high{call.otherModeHigh};
    namedField("Cycle type:", high.cycle_type(), {"G_CYC_1CYCLE", "G_CYC_2CYCLE", "G_CYC_COPY", "G_CYC_FILL"});
    namedField("Texture filtering:", high.texture_filter(), {"G_TF_POINT", "Unknown", "G_TF_BILERP", "G_TF_AVERAGE"});
    namedField("Texture detail:", high.texture_detail(),
               {"G_TD_CLAMP", "G_TD_SHARPEN", "G_TD_DETAIL", "G_TD_SHARPEN | G_TD_DETAIL"});
    namedField("Texture LUT:", high.texture_lut(), {"G_TT_NONE", "Unknown", "G_TT_RGBA16", "G_TT_IA16"});
    namedField("Alpha Dither:", high.alpha_dither(), {"G_AD_PATTERN", "G_AD_NOTPATTERN", "G_AD_NOISE", "G_AD_DISABLE"});
    namedField("RGB Dither:", high.color_dither(), {"G_CD_MAGICSQ", "G_CD_BAYER", "G_CD_NOISE", "G_CD_DISABLE"});
    ImGui::Text("Combiner key: %s", high.combine_key() != 0 ? "G_CK_KEY" : "G_CK_NONE");
    ImGui::Text("Texture LOD: %s", high.texture_lod() != 0 ? "G_TL_LOD" : "G_TL_TILE");
    ImGui::Text("Texture perspective: %s", high.texture_perspective() != 0 ? "G_TP_PERSP" : "G_TP_NONE");
}

void colorLines(const Workload& w, uint32_t pair, const DrawCall& call) {
    const auto& p = call.primColor;
    ImGui::Text("Prim color: %f %f %f %f", p[0], p[1], p[2], p[3]);
    ImGui::Text("Prim LOD (Frac/Min): %f %f", call.primLOD[0], call.primLOD[1]);
    ImGui::Text("Prim depth (Z/DZ): %f %f", call.primDepth[0], call.primDepth[1]);
    ImGui::Text("Env color: %f %f %f %f", call.envColor[0], call.envColor[1], call.envColor[2], call.envColor[3]);
    ImGui::Text("Fog color: %f %f %f %f", call.fogColor[0], call.fogColor[1], call.fogColor[2], call.fogColor[3]);
    const std::array<float, 4> fill = w.framebufferPairs[pair].colorSiz == 3
                                          ? unpackColorRGBA8(call.fillColor)
                                          : unpackColorRGBA5551(uint16_t(call.fillColor));
    ImGui::Text("Fill color: %f %f %f %f", fill[0], fill[1], fill[2], fill[3]);
    const auto& b = call.blendColor;
    ImGui::Text("Blend color: %f %f %f %f", b[0], b[1], b[2], b[3]);
    const auto& k = call.convertK;
    ImGui::Text("Convert K: %d %d %d %d %d %d", k[0], k[1], k[2], k[3], k[4], k[5]);
    ImGui::Text("Key center: %f %f %f", call.keyCenter[0], call.keyCenter[1], call.keyCenter[2]);
    ImGui::Text("Key scale: %f %f %f", call.keyScale[0], call.keyScale[1], call.keyScale[2]);
    const SubpixelRect& s = call.scissor;
    ImGui::Text("Scissor: %d %d %d %d", s.ulx, s.uly, s.lrx, s.lry);
    ImGui::Text("Scissor Mode: %u", call.scissorMode);
}

}  // namespace draw_call_view

void drawDrawCallView(const Workload& w, uint32_t pair, uint32_t projectionIndex, uint32_t callIndex,
                      const DebuggerState& debugger, const DebuggerSources& sources, DrawCallMod& createKey,
                      bool& createRequested) {
    using namespace draw_call_view;
    const Projection& projection = w.framebufferPairs[pair].projections[projectionIndex];
    const DrawCall& call = projection.drawCalls[callIndex];
    ImGui::Indent();
    if (ImGui::Button("Create draw call mod")) {
        createKey = makeDrawCallMod(call, w.textureTiles);
        createRequested = true;
    }
    if (call.changedAttributes != 0) {
        ImGui::Text("Draw Attributes Changed");
        ImGui::Indent();
        for (uint32_t bit = 0; bit < 28; ++bit) {
            if ((call.changedAttributes >> bit & 1) != 0) {
                const std::string_view name = drawAttributeName(bit);
                ImGui::TextUnformatted(name.data(), name.data() + name.size());
            }
        }
        ImGui::Unindent();
    }
    if (projection.type == ProjectionType::Rectangle) {
        const SubpixelRect& r = call.rect;
        ImGui::NewLine();
        ImGui::Text("Rect: %d %d %d %d (%0.2f %0.2f %0.2f %0.2f)", r.ulx, r.uly, r.lrx, r.lry, r.ulx / 4.0f,
                    r.uly / 4.0f, r.lrx / 4.0f, r.lry / 4.0f);
        const int16_t dsdx = int16_t(call.rectDsdx), dtdy = int16_t(call.rectDtdy);
        ImGui::Text("Dsdx: %u (%0.6f)", uint32_t(int32_t(dsdx)), dsdx / 1024.0f);
        ImGui::Text("Dtdy: %u (%0.6f)", uint32_t(int32_t(dtdy)), dtdy / 1024.0f);
    }
    ImGui::NewLine();
    ImGui::Text("Triangle count: %u", call.triangleCount);
    if (projection.type == ProjectionType::Perspective || projection.type == ProjectionType::Orthographic) {
        geometryContents(w, call);
    } else {
        rawTriangleContents(w, call);
    }
    for (uint32_t m = 0; m < call.loadCount && call.firstLoad + m < w.loadOperations.size(); ++m) {
        ImGui::PushID(int(m));
        const std::string label = "Load operation #" + std::to_string(m) + ":";
        if (focusedTreeNode(debugger, call.firstLoad + m, debugger.focusLoadOperation, "Load operation",
                            label.c_str())) {
            ImGui::Indent();
            loadOperation(w.loadOperations[call.firstLoad + m]);
            ImGui::Unindent();
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    for (uint32_t m = 0; m < call.tileCount && call.firstTile + m < w.textureTiles.size(); ++m) {
        ImGui::PushID(int(m));
        const std::string label = "Texture tile #" + std::to_string(m) + ":";
        if (focusedTreeNode(debugger, call.firstTile + m, debugger.focusTile, "Texture tile", label.c_str())) {
            ImGui::Indent();
            textureTile(w, call, w.textureTiles[call.firstTile + m], sources);
            ImGui::Unindent();
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    const gbi::CombineMode combine = gbi::CombineMode::from_pair(call.combine);
    if (ImGui::TreeNode("Combine", "Combine: %u %u", gbi::SetCombine::High::get(combine.w0), combine.w1)) {
        ImGui::Indent();
        for (uint32_t cycle = 0; cycle < 2; ++cycle) {
            ImGui::Text("Cycle #%u:", cycle);
            ImGui::Indent();
            ImGui::Text("Color: %s", colorCombinerText(call.combine, cycle).c_str());
            ImGui::Text("Alpha: %s", alphaCombinerText(call.combine, cycle).c_str());
            ImGui::Unindent();
        }
        ImGui::Unindent();
        ImGui::TreePop();
    }
    if (ImGui::TreeNode("Other mode low", "Other mode low: %u", call.otherModeLow)) {
        ImGui::Indent();
        otherModeLow(call);
        ImGui::Unindent();
        ImGui::TreePop();
    }
    if (ImGui::TreeNode("Other mode high", "Other mode high: %u", call.otherModeHigh)) {
        ImGui::Indent();
        otherModeHigh(call);
        ImGui::Unindent();
        ImGui::TreePop();
    }
    const uint32_t g = call.geometryMode;
    if (ImGui::TreeNode("Geometry mode", "Geometry mode: %u", g)) {
        ImGui::Indent();
        ImGui::Text("Lighting: %d", flag(g, gbi::geometry::kLighting));
        ImGui::Text("Point lighting: %d", flag(g, gbi::geometry::kPointLighting));
        ImGui::Text("Texture gen: %d", flag(g, gbi::geometry::kTextureGen));
        ImGui::Text("Texture gen linear: %d", flag(g, gbi::geometry::kTextureGenLinear));
        ImGui::Text("Fog: %d", flag(g, gbi::geometry::kFog));
        ImGui::Text("Cull flags: %u", g & call.cullBothMask);
        ImGui::Text("Shading: %d", flag(g, gbi::geometry::kShade));
        ImGui::Text("Shading smooth: %u", (g & call.smoothShadingMask) != 0 ? 1u : 0u);
        ImGui::Unindent();
        ImGui::TreePop();
    }
    colorLines(w, pair, call);
    if (ImGui::Button("Dump Pixel Shader")) {
        dumpShader(call, sources, true);
    }
    ImGui::SameLine();
    if (ImGui::Button("Dump Vertex Shader")) {
        dumpShader(call, sources, false);
    }
    ImGui::Unindent();
}

}  // namespace Prism
