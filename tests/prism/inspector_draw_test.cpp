// The inspector's interface drawn through the render interface on the machine's Vulkan driver
// under the validation layer: filled rectangles of exact colours on ImGui's background draw list,
// one of them clipped, recorded into a cleared target and read back. Colours are bytes, the
// rectangles' corners whole pixels, so every pixel is known exactly: a rectangle covers the
// pixels whose centres lie inside it, the scissor cuts it to the clip rectangle, and everything
// else keeps the clear colour.

#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <string>
#include <vector>

#include "gpu_fixture.h"
#include "prism/inspector/inspector.h"
#include "recording_command_list.h"
#include "test_support/temp_folder.h"

namespace {

using namespace rhi;
using Prism::Inspector;

constexpr uint32_t kWidth = 64;
constexpr uint32_t kHeight = 48;

struct Rgba {
    uint8_t r, g, b, a;
};
constexpr Rgba kClear = {17, 34, 51, 255};

struct Box {
    int left, top, right, bottom;  // right and bottom exclusive
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct FilledRect {
    Box box;
    Rgba color;
    // The clip rectangle it is drawn under; the whole display when right is 0.
    Box clip;
    // On ImGui's foreground list, a second draw list after the background one.
    bool foreground = false;
};

// Two frames, the second moving and recolouring everything, so that a picture of the first frame's
// geometry left in the buffers shows.
const std::array<std::vector<FilledRect>, 2> kFrames = {{
    {
        {{4, 6, 20, 18}, {200, 30, 90, 255}, {}},
        {{24, 4, 36, 20}, {10, 220, 140, 255}, {}},
        {{40, 24, 62, 46}, {250, 180, 5, 255}, {38, 22, 60, 44}},
    },
    {
        {{2, 30, 12, 40}, {90, 60, 240, 255}, {}},
        {{14, 2, 50, 22}, {130, 250, 70, 255}, {20, 0, 30, 48}},
        {{52, 30, 60, 40}, {5, 6, 250, 255}, {}, true},
        {{36, 28, 46, 44}, {160, 100, 40, 255}, {38, 0, 64, 48}, true},
    },
}};

Rgba expectedAt(const std::vector<FilledRect>& frame, int x, int y) {
    Rgba color = kClear;
    for (const FilledRect& rect : frame) {
        const bool clipped = rect.clip.right != 0 && !rect.clip.contains(x, y);
        if (rect.box.contains(x, y) && !clipped) {
            color = rect.color;
        }
    }
    return color;
}

void drawRects(const std::vector<FilledRect>& frame) {
    for (const FilledRect& rect : frame) {
        ImDrawList* list = rect.foreground ? ImGui::GetForegroundDrawList() : ImGui::GetBackgroundDrawList();
        const bool clipped = rect.clip.right != 0;
        if (clipped) {
            list->PushClipRect(ImVec2(float(rect.clip.left), float(rect.clip.top)),
                               ImVec2(float(rect.clip.right), float(rect.clip.bottom)), false);
        }
        list->AddRectFilled(ImVec2(float(rect.box.left), float(rect.box.top)),
                            ImVec2(float(rect.box.right), float(rect.box.bottom)),
                            IM_COL32(rect.color.r, rect.color.g, rect.color.b, rect.color.a));
        if (clipped) {
            list->PopClipRect();
        }
    }
}

class InspectorDrawTest : public prism_test::GpuTest {
protected:
    void SetUp() override {
        GpuTest::SetUp();
        if (IsSkipped() || device == nullptr) {
            return;
        }
        target = makeTexture2D(kWidth, kHeight, RenderFormat::B8G8R8A8_UNORM, RenderTextureFlag::RENDER_TARGET);
        const RenderTexture* colors[] = {target.get()};
        RenderFramebufferDesc desc;
        desc.colorAttachments = colors;
        desc.colorAttachmentsCount = 1;
        framebuffer = device->createFramebuffer(desc);
    }
    void TearDown() override {
        framebuffer.reset();
        target.reset();
        GpuTest::TearDown();
    }

    // A frame of the display's size without ImGui's anti-aliased edges, so no fringe of partial
    // alpha surrounds a shape.
    static void newFrame(Inspector& inspector) {
        inspector.newFrame([] {
            ImGui::GetIO().DisplaySize = ImVec2(float(kWidth), float(kHeight));
            ImGui::GetStyle().AntiAliasedFill = false;
            ImGui::GetStyle().AntiAliasedLines = false;
            ImGui::GetStyle().AntiAliasedLinesUseTex = false;
        });
    }

    // The target cleared, the inspector's last frame drawn over it, read back as B, G, R, A bytes.
    std::vector<uint8_t> drawIntoTarget(Inspector& inspector) {
        list->begin();
        const RenderTextureBarrier toWrite{target.get(), RenderTextureLayout::COLOR_WRITE};
        list->barriers(RenderBarrierStage::GRAPHICS, nullptr, 0, &toWrite, 1);
        list->setFramebuffer(framebuffer.get());
        list->clearColor(0, {kClear.r / 255.0f, kClear.g / 255.0f, kClear.b / 255.0f, 1.0f});
        inspector.draw(list.get());
        submitAndWait(*list);
        return readTexture(*target, kWidth, kHeight, RenderFormat::B8G8R8A8_UNORM, 4);
    }

    test_support::TempFolder folder;
    std::unique_ptr<RenderTexture> target;
    std::unique_ptr<RenderFramebuffer> framebuffer;
};

TEST_F(InspectorDrawTest, RectanglesShowInTheirExactColoursInsideTheirScissor) {
    Inspector inspector(device.get(), nullptr, Inspector::kVulkan, nullptr);
    inspector.setIniPath(folder / "prism-imgui.ini");
    for (size_t f = 0; f < kFrames.size(); ++f) {
        newFrame(inspector);
        drawRects(kFrames[f]);
        inspector.endFrame();
        const std::vector<uint8_t> pixels = drawIntoTarget(inspector);
        int wrong = 0;
        for (int y = 0; y < int(kHeight); ++y) {
            for (int x = 0; x < int(kWidth); ++x) {
                const Rgba want = expectedAt(kFrames[f], x, y);
                const uint8_t* got = &pixels[(size_t(y) * kWidth + size_t(x)) * 4];
                if (got[2] != want.r || got[1] != want.g || got[0] != want.b || got[3] != want.a) {
                    if (wrong++ < 4) {
                        ADD_FAILURE() << "frame " << f << " pixel " << x << "," << y << " is " << int(got[2]) << " "
                                      << int(got[1]) << " " << int(got[0]) << " " << int(got[3]) << ", expected "
                                      << int(want.r) << " " << int(want.g) << " " << int(want.b) << " " << int(want.a);
                    }
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "frame " << f;
    }
}

// Nothing to record: no frame has ended yet, or the graphics API has no renderer back end here
// (Direct3D 12, or a value that names no API) however much the frame drew.
TEST_F(InspectorDrawTest, NothingIsRecordedWithoutAFinishedFrameOrARendererBackEnd) {
    const struct {
        const char* name;
        int32_t graphicsAPI;
        bool frameEnded;
    } cases[] = {
        {"Vulkan before the first frame ends", Inspector::kVulkan, false},
        {"Direct3D 12", Inspector::kD3D12, true},
        {"an unknown API", 7, true},
    };
    for (const auto& c : cases) {
        Inspector inspector(device.get(), nullptr, c.graphicsAPI, nullptr);
        inspector.setIniPath(folder / "prism-imgui.ini");
        if (c.frameEnded) {
            newFrame(inspector);
            drawRects(kFrames[0]);
            inspector.endFrame();
        }
        prism_test::RecordingCommandList recording(std::move(list));
        recording.begin();
        inspector.draw(&recording);
        EXPECT_TRUE(recording.lines.empty()) << c.name;
        list = std::move(recording.inner);
        submitAndWait(*list);
    }
}

}  // namespace
