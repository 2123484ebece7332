#include "prism/inspector/game_editor.h"

#include <SDL2/SDL_scancode.h>
#include <imgui.h>

#include <cmath>

#include "prism/render/projection_estimates.h"
#include "prism/textures/texture_cache.h"

namespace Prism {

namespace game_editor {

constexpr const char* kRestartText = "You must restart the application for this change to be applied.";

// A combo over an enumeration stored as its index.
template <typename Enum, size_t N>
void enumCombo(const char* label, Enum& value, const std::array<const char*, N>& names) {
    int index = int(value);
    const char* preview = index >= 0 && size_t(index) < N ? names[size_t(index)] : "";
    if (ImGui::BeginCombo(label, preview)) {
        for (size_t i = 0; i < N; ++i) {
            if (ImGui::Selectable(names[i], int(i) == index)) {
                value = Enum(i);
            }
            if (int(i) == index) {
                ImGui::SetItemDefaultFocus();
            }
        }
        ImGui::EndCombo();
    }
}

void heading(const char* text) {
    ImGui::NewLine();
    ImGui::Separator();
    ImGui::Text("%s", text);
    ImGui::Separator();
}

void group(const char* text) {
    ImGui::Text("%s", text);
    ImGui::Indent();
}

bool sameUserBy(const UserConfiguration& a, const UserConfiguration& b, bool resizing) {
    if (resizing) {
        return a.resolution == b.resolution && a.resolutionMultiplier == b.resolutionMultiplier &&
               a.aspectRatio == b.aspectRatio && a.aspectTarget == b.aspectTarget;
    }
    UserConfiguration other = b;
    other.resolution = a.resolution;
    other.resolutionMultiplier = a.resolutionMultiplier;
    other.aspectRatio = a.aspectRatio;
    other.aspectTarget = a.aspectTarget;
    return other == a;
}

void matrixRotate(FreeCamera& camera, float a, float b) {
    // R, the inverse view's upper 3 x 3, becomes X(b) R Y(a).
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    const std::array<std::array<float, 3>, 3> y = {{{ca, 0, sa}, {0, 1, 0}, {-sa, 0, ca}}};
    const std::array<std::array<float, 3>, 3> x = {{{1, 0, 0}, {0, cb, -sb}, {0, sb, cb}}};
    std::array<std::array<float, 3>, 3> r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = camera.inverseView[i][j];
        }
    }
    const auto product = [](const auto& p, const auto& q) {
        std::array<std::array<float, 3>, 3> out{};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                out[i][j] = p[i][0] * q[0][j] + p[i][1] * q[1][j] + p[i][2] * q[2][j];
            }
        }
        return out;
    };
    const auto rotated = product(product(x, r), y);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            camera.inverseView[i][j] = rotated[i][j];
        }
    }
    camera.view = inverse(camera.inverseView);
}

void translate(FreeCamera& camera, const Vector4& t) {
    camera.view = multiply(camera.view, translationMatrix({t[0], t[1], t[2], 1.0f}));
    camera.inverseView = inverse(camera.view);
}

}  // namespace game_editor

EditorChanges editorChanges(const UserConfiguration& userBefore, const EmulatorConfiguration& emulatorBefore,
                            const EnhancementConfiguration& enhancementBefore, const EditorRecords& now) {
    using namespace game_editor;
    EditorChanges changes;
    changes.resize = !sameUserBy(userBefore, now.user, true);
    changes.user = !sameUserBy(userBefore, now.user, false);
    changes.emulator = emulatorBefore != now.emulator;
    changes.enhancement = enhancementBefore != now.enhancement;
    changes.antialiasing = userBefore.msaaSampleCount() != now.user.msaaSampleCount();
    return changes;
}

std::array<float, 2> GameEditor::pickPoint(const std::array<float, 2>& mouse, const std::array<float, 4>& viewport,
                                           const std::array<float, 2>& scale,
                                           const std::array<uint32_t, 2>& framebuffer) {
    const float halfWidth = viewport[2] / 2.0f, halfHeight = viewport[3] / 2.0f;
    const float nx = (mouse[0] - (viewport[0] + halfWidth)) / halfWidth * (scale[0] / scale[1]);
    const float ny = (mouse[1] - (viewport[1] + halfHeight)) / halfHeight;
    const float fbW = float(framebuffer[0]), fbH = float(framebuffer[1]);
    return {nx * fbW / 2.0f + fbW / 2.0f, ny * fbH / 2.0f + fbH / 2.0f};
}

void GameEditor::moveFreeCamera(const std::array<float, 2>& d, bool ctrl, bool alt) {
    FreeCamera& camera = debugger.freeCamera;
    const float k = (camera.farPlane - camera.nearPlane) / 5.0f;
    if (ctrl) {
        game_editor::translate(camera, {0.0f, 0.0f, k * (d[0] + d[1]), 0.0f});
    } else if (alt) {
        game_editor::matrixRotate(camera, 5.0f * d[0], 5.0f * d[1]);
    } else {
        game_editor::translate(camera, {k * d[0], -k * d[1], 0.0f, 0.0f});
    }
}

void GameEditor::freeCameraMouse() {
    const ImGuiIO& io = ImGui::GetIO();
    const std::array<int32_t, 2> cursor = {int32_t(io.MousePos.x), int32_t(io.MousePos.y)};
    const std::array<int32_t, 2> display = {int32_t(io.DisplaySize.x), int32_t(io.DisplaySize.y)};
    if (ImGui::IsMouseDown(ImGuiMouseButton_Middle) && !io.WantCaptureMouse && display[0] > 0 && display[1] > 0) {
        const std::array<float, 2> d = {float(cursor[0] - lastCursor_[0]) / float(display[0]),
                                        float(cursor[1] - lastCursor_[1]) / float(display[1])};
        moveFreeCamera(d, ImGui::IsKeyDown(SDL_SCANCODE_LCTRL), ImGui::IsKeyDown(SDL_SCANCODE_LALT));
    }
    lastCursor_ = cursor;
}

EditorChanges GameEditor::draw(const EditorRecords& records, const EditorFacts& facts, const VI& vi, Workload& workload,
                               const std::array<float, 4>& pictureViewport,
                               const std::array<float, 2>& resolutionScale) {
    const UserConfiguration userBefore = records.user;
    const EmulatorConfiguration emulatorBefore = records.emulator;
    const EnhancementConfiguration enhancementBefore = records.enhancement;
    if (facts.textureCache != nullptr) {
        textures.continuePackChoice(*facts.textureCache);
    }
    if (debugger.freeCamera.enabled) {
        freeCameraMouse();
    }
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Right, false) && !ImGui::GetIO().WantCaptureMouse) {
        const ImVec2 mouse = ImGui::GetMousePos();
        debugger.pickDrawCalls(workload,
                               pickPoint({mouse.x, mouse.y}, pictureViewport, resolutionScale, vi.frameSize()));
    }
    const bool focus = debugger.drawCallPopup(workload);
    ImGui::SetNextWindowSize(ImVec2(560, 640), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Game editor")) {
        if (ImGui::BeginTabBar("##tabs")) {
            if (ImGui::BeginTabItem("Configuration")) {
                configurationTab(records, facts);
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Textures")) {
                if (facts.textureCache != nullptr && facts.textureDumps != nullptr) {
                    textures.draw(*facts.textureCache, *facts.textureDumps);
                }
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Debugger", nullptr, focus ? ImGuiTabItemFlags_SetSelected : 0)) {
                debugger.drawDebugger(vi, workload, facts.debugger, createKey, createRequested);
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Render")) {
                renderTab(facts);
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    ImGui::End();
    return editorChanges(userBefore, emulatorBefore, enhancementBefore, records);
}

void GameEditor::configurationTab(const EditorRecords& records, const EditorFacts& facts) {
    using namespace game_editor;
    using U = UserConfiguration;
    U& user = records.user;
    heading("User Configuration (persistent)");
    enumCombo("Graphics API", user.graphicsAPI, std::array{"D3D12", "Vulkan", "Metal", "Automatic"});
    if (U::isGraphicsAPISupported(user.graphicsAPI)) {
        if (int32_t(U::resolveGraphicsAPI(user.graphicsAPI)) != facts.graphicsAPI) {
            ImGui::Text("%s", kRestartText);
        }
    } else {
        ImGui::Text("This API is not available on this platform!");
    }
    enumCombo("Resolution Mode", user.resolution, std::array{"Original", "Window Integer Scale", "Manual"});
    if (user.resolution == U::Resolution::Manual) {
        ImGui::InputDouble("Resolution Multiplier", &user.resolutionMultiplier, 0.0, 0.0, "%.6f");
    }
    ImGui::InputInt("Downsample Multiplier", &user.downsampleMultiplier, 1, 100);
    const bool noSampleLocations = facts.capabilities == nullptr || !facts.capabilities->sampleLocations;
    ImGui::BeginDisabled(noSampleLocations);
    constexpr std::array<const char*, 4> kAntialiasing = {"None", "MSAA 2X", "MSAA 4X", "MSAA 8X"};
    if (ImGui::BeginCombo("Antialiasing", kAntialiasing[size_t(user.antialiasing) & 3])) {
        for (uint32_t i = 0; i < 4; ++i) {
            const uint32_t samples = U::sampleCountOf(U::Antialiasing(i));
            if ((facts.colorSampleCounts & samples) == 0 || (facts.depthSampleCounts & samples) == 0) {
                continue;
            }
            const bool current = uint32_t(user.antialiasing) == i;
            if (ImGui::Selectable(kAntialiasing[i], current)) {
                user.antialiasing = U::Antialiasing(i);
            }
            if (current) {
                ImGui::SetItemDefaultFocus();
            }
        }
        ImGui::EndCombo();
    }
    ImGui::EndDisabled();
    enumCombo("Filtering", user.filtering, std::array{"Nearest", "Linear", "Pixel Scaling"});
    enumCombo("Aspect Ratio Mode", user.aspectRatio, std::array{"Original", "Expand", "Manual"});
    if (user.aspectRatio == U::AspectRatio::Manual) {
        ImGui::InputDouble("Aspect Ratio", &user.aspectTarget, 0.0, 0.0, "%.6f");
    }
    enumCombo("Extended GBI Aspect Ratio Mode", user.extAspectRatio, std::array{"Original", "Expand", "Manual"});
    if (user.extAspectRatio == U::AspectRatio::Manual) {
        ImGui::InputDouble("Extended GBI Aspect Ratio", &user.extAspectTarget, 0.0, 0.0, "%.6f");
    }
    enumCombo("Upscale 2D Mode", user.upscale2D, std::array{"Original", "Scaled Only", "All"});
    enumCombo("Refresh Rate Mode", user.refreshRate, std::array{"Original", "Display", "Manual"});
    if (user.refreshRate == U::RefreshRate::Manual) {
        ImGui::InputInt("Refresh Rate Target", &user.refreshRateTarget, 1, 100);
    }
    if (firstColorFormat_ == U::InternalColorFormat{3}) {
        firstColorFormat_ = user.internalColorFormat;
    }
    enumCombo("Color Format", user.internalColorFormat, std::array{"Standard", "High", "Automatic"});
    if (user.internalColorFormat != firstColorFormat_) {
        ImGui::Text("%s", kRestartText);
    }
    const U::HardwareResolve resolveBefore = user.hardwareResolve;
    enumCombo("Hardware Resolve", user.hardwareResolve, std::array{"Disabled", "Enabled", "Automatic"});
    if (user.hardwareResolve != resolveBefore && facts.hardwareResolve != nullptr) {
        facts.hardwareResolve->store(user.hardwareResolve != U::HardwareResolve::Disabled, std::memory_order_relaxed);
    }
    ImGui::Checkbox("Three-Point Filtering", &user.threePointFiltering);
    ImGui::Checkbox("High Performance State", &user.idleWorkActive);

    EmulatorConfiguration& emulator = records.emulator;
    heading("Emulator Configuration (not persistent)");
    group("Dither");
    ImGui::Checkbox("Post Blend Noise", &emulator.postBlendNoise);
    ImGui::Checkbox("Post Blend Noise Negative", &emulator.postBlendNoiseNegative);
    ImGui::Unindent();
    group("Framebuffer");
    ImGui::Checkbox("Render to RAM", &emulator.renderToRAM);
    ImGui::Checkbox("Copy with GPU", &emulator.copyWithGPU);
    ImGui::Unindent();

    EnhancementConfiguration& enhancement = records.enhancement;
    heading("Enhancement Configuration (not persistent)");
    group("Framebuffer");
    ImGui::Checkbox("Reinterpretation Fix ULS", &enhancement.reinterpretationFixULS);
    ImGui::Unindent();
    group("Presentation");
    constexpr std::array<const char*, 3> kModes = {"Console", "Skip Buffering", "Present Early"};
    enumCombo("Mode##Presentation", enhancement.presentationMode, kModes);
    ImGui::Checkbox("Remove Black Borders", &enhancement.removeBorders);
    ImGui::Unindent();
    group("Rect");
    ImGui::Checkbox("Fix LR with Scissor", &enhancement.fixLRWithScissor);
    ImGui::Unindent();
    group("F3DEX");
    ImGui::Checkbox("Force Branch", &enhancement.forceBranch);
    ImGui::Unindent();
    group("S2DEX");
    ImGui::Checkbox("Fix Bilerp Mismatch", &enhancement.fixBilerpMismatch);
    ImGui::Checkbox("Framebuffer Fast Path", &enhancement.framebufferFastPath);
    ImGui::Unindent();
    group("Textures");
    ImGui::Checkbox("Scale LOD", &enhancement.scaleLOD);
    ImGui::Unindent();
}

void GameEditor::renderStatistics(const EditorFacts& facts) {
    for (const PlotLine& line : plotLines) {
        const double average = line.timer->average();
        ImGui::Text("Average %s: %fms (%.1f FPS)\n", line.averageName, average, 1000.0 / average);
    }
    ImGui::NewLine();
    if (facts.textureCache == nullptr) {
        return;
    }
    uint64_t used = 0, cached = 0, limit = 0;
    facts.textureCache->getReplacementMemory(used, cached, limit);
    constexpr double kMegabyte = 1048576.0;
    ImGui::Text("Texture Pool Used: %.1f MB\n", double(used) / kMegabyte);
    ImGui::Text("Texture Pool Cached: %.1f MB\n", double(cached) / kMegabyte);
    ImGui::Text("Texture Pool Limit: %1.f MB\n", double(limit) / kMegabyte);
    ImGui::Text("Average Texture Stream: %fms\n", double(facts.textureCache->getAverageStreamLoadTime()) / 1000.0);
}

void GameEditor::renderTab(const EditorFacts& facts) {
    if (drawFrameTimePlot("Frametimes", plotLines)) {
        renderStatistics(facts);
    }
    ImGui::NewLine();
    ImGui::Text("Specialized Shaders: %u", facts.specializedShaders);
    ImGui::NewLine();
    for (const auto& [label, flag] : {std::pair{"Ubershaders Only", facts.ubershadersOnly},
                                      std::pair{"Ubershaders Visible", facts.ubershadersVisible}}) {
        if (flag != nullptr) {
            bool value = flag->load() != 0;
            ImGui::Checkbox(label, &value);
            flag->store(value ? 1 : 0);
        }
    }
    ImGui::NewLine();
    constexpr std::array<const char*, 3> kAPIs = {"Graphics API: D3D12", "Graphics API: Vulkan", "Graphics API: Metal"};
    ImGui::Text("%s", facts.graphicsAPI >= 0 && facts.graphicsAPI < 3 ? kAPIs[size_t(facts.graphicsAPI)]
                                                                      : "Graphics API: Unknown");
    ImGui::Text("Display Refresh Rate (OS): %d\n", int(facts.refreshRate));
    if (facts.description != nullptr) {
        ImGui::Text("Vendor ID: 0x%08x", facts.description->vendorId);
        ImGui::Text("Driver Version: 0x%016llx", (unsigned long long)facts.description->driverVersion);
    }
    if (const rhi::RenderDeviceCapabilities* c = facts.capabilities) {
        ImGui::Text("Raytracing: %d", int(c->raytracing));
        ImGui::Text("Raytracing State Update: %d", int(c->raytracingStateUpdate));
        ImGui::Text("Sample Locations: %d", int(c->sampleLocations));
        ImGui::Text("Descriptor Indexing: %d", int(c->descriptorIndexing));
        ImGui::Text("Scalar Block Layout: %d", int(c->scalarBlockLayout));
        ImGui::Text("Sampler Mirror Clamp To Edge: %d", int(c->samplerMirrorClampToEdge));
        ImGui::Text("Present Wait: %d", int(c->presentWait));
        ImGui::Text("Display Timing: %d", int(c->displayTiming));
        ImGui::Text("Prefer HDR: %d", int(c->preferHDR));
    }
}

}  // namespace Prism
