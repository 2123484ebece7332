// The "Debugger" tab: controls, frame statistics, the VI registers, warnings, side tables, the
// framebuffer pair tree and the picking popup.

#include <SDL2/SDL_scancode.h>
#include <imgui.h>

#include <algorithm>

#include "prism/inspector/debugger_names.h"
#include "prism/inspector/debugger_state.h"
#include "prism/inspector/texture_panel.h"
#include "prism/rsp.h"

namespace Prism {

namespace debugger_window {

constexpr const char* kPopup = "##popupCallindices";

const char* flushReasonText(PairEndReason reason) {
    switch (reason) {
        case PairEndReason::NextSamplesColor:
            return "The next framebuffer pair samples from this color image.";
        case PairEndReason::NextSamplesDepth:
            return "The next framebuffer pair samples from this depth image.";
        case PairEndReason::ColorImageChanged:
            return "The color image was changed.";
        case PairEndReason::DepthImageChanged:
            return "The depth image was changed.";
        case PairEndReason::FullSync:
            return "All display lists were processed.";
        default:
            return "No valid reason provided.";
    }
}

void matrixLines(const char* label, const Matrix4& m) {
    ImGui::Text("%s", label);
    ImGui::Indent();
    for (const auto& row : m) {
        ImGui::Text("%f %f %f %f", row[0], row[1], row[2], row[3]);
    }
    ImGui::Unindent();
    ImGui::NewLine();
}

void forceOpen(bool focusRequested, bool open) {
    if (focusRequested) {
        ImGui::SetNextItemOpen(open);
    }
}

void highlightAll(Projection& projection) {
    for (DrawCall& call : projection.drawCalls) {
        call.highlightColor = DebuggerColor::kHighlight;
    }
}

void viewportBlock(const Workload& workload, uint32_t t) {
    ImGui::NewLine();
    if (t < workload.viewports.size()) {
        const Viewport& viewport = workload.viewports[t];
        ImGui::Text("Viewport Scale: %f %f %f", viewport.scale[0], viewport.scale[1], viewport.scale[2]);
        ImGui::Text("Viewport Translate: %f %f %f", viewport.translate[0], viewport.translate[1],
                    viewport.translate[2]);
        if (t < workload.clipRatios.size()) {
            const auto& ratios = workload.clipRatios[t];
            ImGui::Text("Viewport Clip Ratios: %d %d %d %d", ratios[0], ratios[1], ratios[2], ratios[3]);
            const SubpixelRect rect = rectFromCorners(viewport, ratios);
            ImGui::Text("Viewport Rect: %d %d %d %d", rect.ulx, rect.uly, rect.lrx, rect.lry);
        }
    }
    ImGui::NewLine();
    if (t < workload.projectionGroupPositions.size() &&
        workload.projectionGroupPositions[t] < workload.transformGroups.size()) {
        showTransformGroup("Matrix group:", workload.transformGroups[workload.projectionGroupPositions[t]]);
    }
    constexpr const char* kLabels[] = {"View (estimate):", "Projection (estimate):", "Merged projection (RSP):"};
    for (size_t k = 0; k < 3; ++k) {
        if (t < workload.projectionTransforms[k].size()) {
            matrixLines(kLabels[k], workload.projectionTransforms[k][t]);
        }
    }
    ImGui::NewLine();
}

void framebufferOperation(const FramebufferOperation& operation) {
    using ull = unsigned long long;
    const TileCopyRegion& r = operation.region;
    const ReinterpretParameters& p = operation.reinterpret;
    switch (operation.type) {
        case FramebufferOperation::RAMChange:
            ImGui::Text("WriteChanges");
            ImGui::Indent();
            ImGui::Text("Address: 0x%08X", operation.address);
            ImGui::Text("Tile ID: %llu", ull(operation.changeId));
            break;
        case FramebufferOperation::TileCopy:
            ImGui::Text("CreateTileCopy");
            ImGui::Indent();
            ImGui::Text("Address (Operation): 0x%08X", operation.address);
            ImGui::Text("Tile ID: %llu", ull(operation.tileCopyId));
            ImGui::Text("Address (Tile): 0x%08X", r.address);
            ImGui::Text("Left: %u", r.left);
            ImGui::Text("Top: %u", r.top);
            ImGui::Text("Right: %u", r.right);
            ImGui::Text("Bottom: %u", r.bottom);
            showImageSize("Pixel Size:", r.siz);
            showImageFormat("Pixel Format:", r.fmt);
            break;
        case FramebufferOperation::Reinterpret:
            ImGui::Text("ReinterpretTile");
            ImGui::Indent();
            ImGui::Text("Source Tile ID: %llu", ull(operation.tileCopyId));
            showImageSize("Source Pixel Size:", p.sourceSiz);
            showImageFormat("Source Pixel Format:", p.sourceFmt);
            ImGui::Text("Destination Tile ID: %llu", ull(p.destinationId));
            showImageSize("Destination Pixel Size:", p.destinationSiz);
            showImageFormat("Destination Pixel Format:", p.destinationFmt);
            ImGui::Text("TLUT Hash: 0x%016llx", ull(p.paletteHash));
            break;
        default:
            ImGui::Text("Unknown");
            ImGui::Indent();
            break;
    }
    ImGui::Unindent();
}

// One of a pair's operation lists under its own id, each operation a node of its own.
void operationList(int id, const char* title, const std::vector<FramebufferOperation>& operations) {
    if (operations.empty()) {
        return;
    }
    ImGui::PushID(id);
    if (ImGui::TreeNode(title)) {
        for (size_t k = 0; k < operations.size(); ++k) {
            ImGui::PushID(int(k));
            if (ImGui::TreeNode(("Operation #" + std::to_string(k)).c_str())) {
                framebufferOperation(operations[k]);
                ImGui::TreePop();
            }
            ImGui::PopID();
        }
        ImGui::TreePop();
    }
    ImGui::PopID();
}

}  // namespace debugger_window

void DebuggerState::pickDrawCalls(const Workload& workload, const std::array<float, 2>& cursor) {
    std::vector<DrawCallRef> found = findDrawCalls(workload, cursor);
    if (found.empty()) {
        return;
    }
    candidates = std::move(found);
    ImGui::OpenPopup(debugger_window::kPopup);
}

bool DebuggerState::drawCallPopup(Workload& workload) {
    hoveredPair = hoveredProjection = hoveredCall = kNone;
    if (!ImGui::BeginPopup(debugger_window::kPopup)) {
        candidates.clear();
        return focusRequested;
    }
    for (size_t i = 0; i < candidates.size(); ++i) {
        const DrawCallRef ref = candidates[i];
        if (ref.pair >= workload.framebufferPairs.size() ||
            ref.projection >= workload.framebufferPairs[ref.pair].projections.size() ||
            ref.call >= workload.framebufferPairs[ref.pair].projections[ref.projection].drawCalls.size()) {
            continue;
        }
        const std::string label = framebufferPairLabel(ref.pair) + " - " +
                                  projectionLabel(workload, ref.pair, ref.projection) + " - Call #" +
                                  std::to_string(ref.call);
        ImGui::PushID(int(i));
        if (ImGui::Selectable(label.c_str())) {
            focusPair = ref.pair;
            focusProjection = ref.projection;
            focusCall = ref.call;
            focusLoadOperation = focusTile = kNone;
            focusRequested = true;
            ImGui::CloseCurrentPopup();
        }
        if (ImGui::IsItemHovered()) {
            workload.framebufferPairs[ref.pair].projections[ref.projection].drawCalls[ref.call].highlightColor =
                DebuggerColor::kHighlight;
            hoveredPair = ref.pair;
            hoveredProjection = ref.projection;
            hoveredCall = ref.call;
        }
        ImGui::PopID();
    }
    ImGui::EndPopup();
    return focusRequested;
}

void DebuggerState::drawDebugger(const VI& vi, Workload& workload, const DebuggerSources& sources,
                                 DrawCallMod& createKey, bool& createRequested) {
    createRequested = false;
    ImGui::BeginChild("##debugger");
    if (ImGui::Button(paused ? "Resume (F4)" : "Pause (F4)") || ImGui::IsKeyPressed(SDL_SCANCODE_F4, true)) {
        togglePause();
    }
    const int pairCount = int(workload.framebufferPairs.size());
    ImGui::SliderInt("View Framebuffer", &viewFramebuffer, -1, pairCount - 1, "%d");
    viewFramebuffer = std::min(viewFramebuffer, pairCount - 1);
    ImGui::SameLine();
    ImGui::BeginDisabled(viewFramebuffer < 0);
    ImGui::Checkbox("View Depth Buffer", &viewDepthBuffer);
    ImGui::EndDisabled();
    const int callCount = int(drawCallCount(workload));
    ImGui::SliderInt("View Draw Call", &viewDrawCall, -1, callCount, "%d");
    viewDrawCall = std::min(viewDrawCall, callCount);
    ImGui::SliderFloat("Interpolation Weight", &interpolationWeight, 0.0f, 1.0f, "%.3f");
    ImGui::Checkbox("View Transform Groups", &viewTransformGroups);
    ImGui::Checkbox("View Native Samplers", &viewNativeSamplers);
    ImGui::NewLine();
    const DebuggerFrameStats stats = colorDrawCalls(workload);
    ImGui::Text("Frame stats");
    ImGui::Text("Draw calls: %u", stats.drawCalls);
    ImGui::Text("Triangles: %u", stats.triangles);
    ImGui::Text("Framebuffer Pairs: %u", stats.framebufferPairs);
    ImGui::Text("RDRAM Synchronizations: %u", stats.ramSynchronizations);
    ImGui::NewLine();
    if (ImGui::Checkbox("Free Camera Enabled", &freeCamera.enabled) && freeCamera.enabled) {
        for (uint32_t f = 0; f < workload.framebufferPairs.size(); ++f) {
            const auto& projections = workload.framebufferPairs[f].projections;
            const auto first = std::find_if(projections.begin(), projections.end(),
                                            [](const Projection& p) { return p.type == ProjectionType::Perspective; });
            if (first != projections.end()) {
                startFreeCamera(workload, f, uint32_t(first - projections.begin()));
            }
        }
    }
    if (ImGui::CollapsingHeader("VI")) {
        drawVIRegisters(vi);
    }
    drawWarnings(workload);
    drawS2DCommands(workload, sources.textureCache);
    drawSideTables(workload);
    ImGui::NewLine();
    drawPairTree(workload, sources, createKey, createRequested);
    ImGui::EndChild();
    focusRequested = false;
}

void DebuggerState::drawWarnings(const Workload& workload) {
    if (workload.messages.empty() || !ImGui::CollapsingHeader("Warnings")) {
        return;
    }
    ImGui::Indent();
    for (size_t i = 0; i < workload.messages.size(); ++i) {
        ImGui::PushID(int(i));
        if (ImGui::Selectable(workload.messages[i].text.c_str())) {
            focusWarning(workload, workload.messages[i]);
        }
        ImGui::PopID();
    }
    ImGui::Unindent();
}

void DebuggerState::drawS2DCommands(Workload& workload, TextureCache* textureCache) {
    if (workload.fastPathGroups.empty()) {
        return;
    }
    const bool open = ImGui::CollapsingHeader("S2D Commands");
    if (ImGui::IsItemHovered()) {
        for (const S2DCommandInfo& command : workload.fastPathGroups) {
            highlightS2DCommand(workload, command);
        }
    }
    if (!open) {
        return;
    }
    ImGui::Indent();
    for (size_t i = 0; i < workload.fastPathGroups.size(); ++i) {
        const S2DCommandInfo command = workload.fastPathGroups[i];
        ImGui::PushID(int(i));
        const bool commandOpen = ImGui::CollapsingHeader(("Command #" + std::to_string(i)).c_str());
        if (ImGui::IsItemHovered()) {
            highlightS2DCommand(workload, command);
        }
        if (commandOpen && textureCache != nullptr) {
            // A background drawn as one textured rectangle is scaled: a new replacement starts at Auto.
            TexturePanel(*textureCache).drawTexture(command.texture, 2);
        }
        ImGui::PopID();
    }
    ImGui::Unindent();
}

void DebuggerState::drawSideTables(const Workload& workload) {
    if (!workload.fogs.empty() && ImGui::CollapsingHeader("Fog")) {
        ImGui::Indent();
        for (size_t i = 0; i < workload.fogs.size(); ++i) {
            ImGui::Text("Fog #%zu: Mul %f Offset %f", i, workload.fogs[i].multiplier, workload.fogs[i].offset);
        }
        ImGui::Unindent();
    }
    if (!workload.lights.empty() && ImGui::CollapsingHeader("Lights")) {
        ImGui::Indent();
        for (size_t i = 0; i < workload.lights.size(); ++i) {
            const LightRecord& l = workload.lights[i];
            ImGui::Text("Light #%zu: DirPos %f %f %f COL %f %f %f COLC %f %f %f KC %u KL %u KQ %u", i, l.dirPos[0],
                        l.dirPos[1], l.dirPos[2], l.color[0], l.color[1], l.color[2], l.copyColor[0], l.copyColor[1],
                        l.copyColor[2], l.kc, l.kl, l.kq);
        }
        ImGui::Unindent();
    }
    if (!workload.lookAts.empty() && ImGui::CollapsingHeader("LookAt")) {
        ImGui::Indent();
        for (size_t i = 0; i < workload.lookAts.size(); ++i) {
            const LookAtRecord& l = workload.lookAts[i];
            ImGui::Text("LookAt #%zu: X %f %f %f Y %f %f %f", i, l.x[0], l.x[1], l.x[2], l.y[0], l.y[1], l.y[2]);
        }
        ImGui::Unindent();
    }
    if (!workload.screenEdits.empty() && ImGui::CollapsingHeader("Modify")) {
        ImGui::Indent();
        for (const ScreenEdit& edit : workload.screenEdits) {
            ImGui::Text("%s", (edit.index & 1) != 0 ? "Modify Z" : "Modify XY");
            ImGui::SameLine();
            ImGui::Text("#%u: %u (Raw value)", edit.index >> 1, edit.value);
        }
        ImGui::Unindent();
    }
}

void DebuggerState::drawPairTree(Workload& workload, const DebuggerSources& sources, DrawCallMod& createKey,
                                 bool& createRequested) {
    using namespace debugger_window;
    for (uint32_t i = 0; i < workload.framebufferPairs.size(); ++i) {
        FramebufferPair& pair = workload.framebufferPairs[i];
        ImGui::PushID(int(i));
        forceOpen(focusRequested, i == focusPair);
        const bool open = ImGui::CollapsingHeader(framebufferPairLabel(i).c_str());
        const bool pairHovered = ImGui::IsItemHovered();
        if (open) {
            ImGui::Indent();
            ImGui::Text("Display List Address: 0x%08X", pair.displayListAddress);
            ImGui::Text("Display List Counter: %llu", (unsigned long long)pair.displayListCounter);
            ImGui::Text("Flush Reason:");
            ImGui::SameLine();
            ImGui::TextUnformatted(flushReasonText(pair.endReason));
            ImGui::NewLine();
            ImGui::Text("Color:");
            ImGui::Indent();
            ImGui::Text("Address: %u / 0x%X", pair.colorAddress, pair.colorAddress);
            showImageFormat("Color format:", pair.colorFmt);
            showImageSize("Pixel size:", pair.colorSiz);
            ImGui::Text("Width: %u", pair.colorWidth);
            ImGui::Unindent();
            ImGui::Text("Depth:");
            ImGui::Indent();
            ImGui::Text("Address: %u / 0x%X", pair.depthAddress, pair.depthAddress);
            ImGui::Text("Read: %d", int(pair.depthRead));
            ImGui::Text("Write: %d", int(pair.depthWrite));
            ImGui::Unindent();
            const SubpixelRect& c = pair.drawColorRect;
            const SubpixelRect& d = pair.drawDepthRect;
            ImGui::Text("Draw Color Area: %d %d %d %d", c.ulx, c.uly, c.lrx, c.lry);
            ImGui::Text("Draw Depth Area: %d %d %d %d", d.ulx, d.uly, d.lrx, d.lry);
            ImGui::Unindent();
            ImGui::NewLine();
            operationList(0, "Framebuffer Operations(Start)", pair.startOperations);
            operationList(1, "Framebuffer Operations(End)", pair.endOperations);
            ImGui::Indent();
            for (uint32_t k = 0; k < pair.projections.size(); ++k) {
                drawProjection(workload, sources, i, k, pairHovered, createKey, createRequested);
            }
            ImGui::Unindent();
        } else if (pairHovered) {
            for (Projection& projection : pair.projections) {
                highlightAll(projection);
            }
        }
        ImGui::PopID();
    }
}

void DebuggerState::drawProjection(Workload& workload, const DebuggerSources& sources, uint32_t pairIndex, uint32_t k,
                                   bool pairHovered, DrawCallMod& createKey, bool& createRequested) {
    using namespace debugger_window;
    Projection& projection = workload.framebufferPairs[pairIndex].projections[k];
    const bool focused = pairIndex == focusPair && k == focusProjection;
    ImGui::PushID(int(k));
    forceOpen(focusRequested, focused);
    const bool open = ImGui::CollapsingHeader(projectionLabel(workload, pairIndex, k).c_str());
    const bool hovered = pairHovered || ImGui::IsItemHovered();
    if (open) {
        ImGui::Indent();
        const SubpixelRect& s = projection.rect;
        ImGui::Text("Scissor: %d %d %d %d", s.ulx, s.uly, s.lrx, s.lry);
        ImGui::NewLine();
        if (projection.type == ProjectionType::Perspective || projection.type == ProjectionType::Orthographic) {
            viewportBlock(workload, projection.projectionIndex);
        }
        for (uint32_t l = 0; l < projection.drawCalls.size(); ++l) {
            ImGui::PushID(int(l));
            forceOpen(focusRequested, focused && l == focusCall);
            const bool callOpen = ImGui::CollapsingHeader(("Call #" + std::to_string(l)).c_str());
            if (focusRequested && focused && l == focusCall) {
                ImGui::SetScrollHereY(0.0f);
            }
            if (hovered || ImGui::IsItemHovered()) {
                projection.drawCalls[l].highlightColor = DebuggerColor::kHighlight;
            }
            if (callOpen) {
                drawDrawCallView(workload, pairIndex, k, l, *this, sources, createKey, createRequested);
            }
            ImGui::PopID();
        }
        ImGui::Unindent();
    } else if (hovered) {
        highlightAll(projection);
    }
    ImGui::PopID();
}

}  // namespace Prism
