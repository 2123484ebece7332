// The readback tracker's choice: which workloads of a native world frame it may leave to the GPU,
// and which images each leaves to read back later. Pairs are built as the renderer's display-list
// state ends them: colour image, depth image, what they drew and in which extent.
#include "readback_tracker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using app::ReadbackEntry;
using app::ReadbackTracker;

constexpr std::uint32_t kFramebufferA = 0x003B5000;
constexpr std::uint32_t kFramebufferB = 0x003DA800;
constexpr std::uint32_t kDepth = 0x400;

// A pair drawn into `color` over rows [0, rows) of a 320-wide 16-bit RGBA image.
Prism::FramebufferPair pair(std::uint32_t color, std::int32_t rows) {
    Prism::FramebufferPair p;
    p.colorAddress = color;
    p.colorFmt = 0;
    p.colorSiz = 2;
    p.colorWidth = 320;
    p.depthAddress = kDepth;
    p.drawColorRect = {0, 0, 320 * 4, rows * 4};
    return p;
}

Prism::FramebufferPair depth_tested(Prism::FramebufferPair p) {
    p.depthRead = true;
    p.depthWrite = true;
    p.fillRectsOnly = false;
    p.drawDepthRect = p.drawColorRect;
    return p;
}

// The depth clear: the depth image drawn as a colour image with fill rectangles.
Prism::FramebufferPair depth_clear(std::int32_t rows) {
    Prism::FramebufferPair p = pair(kDepth, rows);
    p.flags = Prism::FramebufferPairFlag::ColorIsDepth;
    return p;
}

Prism::Workload workload(std::vector<Prism::FramebufferPair> pairs) {
    Prism::Workload w;
    w.framebufferPairs = std::move(pairs);
    return w;
}

class Tracker : public ::testing::Test {
protected:
    bool accept(const Prism::Workload& w) {
        return tracker.accept(w, [this] { return ++numbers; });
    }
    std::vector<ReadbackEntry> entries() const {
        std::vector<ReadbackEntry> list;
        for (const auto& [key, entry] : tracker.entries()) {
            list.push_back(entry);
        }
        return list;
    }

    ReadbackTracker tracker;
    std::uint32_t numbers = 100;
};

TEST_F(Tracker, AFrameOfTheGamesOwnImagesIsLeftToTheGpuInKeyOrderAndNumbered) {
    tracker.set_frame(true, kDepth);
    ASSERT_TRUE(accept(workload({depth_clear(240), depth_tested(pair(kFramebufferB, 240))})));
    // The depth clear's entry (101) is replaced by the depth-tested pair's, numbered after its colour.
    EXPECT_EQ(entries(),
              (std::vector<ReadbackEntry>{{kDepth, 320, 240, 2, 5, 1, 103}, {kFramebufferB, 320, 240, 2, 0, 0, 102}}));
}

TEST_F(Tracker, AnImageDrawnAgainKeepsTheTallerHeightAndTakesTheNewNumber) {
    tracker.set_frame(true, 0);
    ASSERT_TRUE(accept(workload({pair(kFramebufferA, 240)})));
    ASSERT_TRUE(accept(workload({pair(kFramebufferA, 100), pair(kFramebufferB, 17)})));
    EXPECT_EQ(entries(), (std::vector<ReadbackEntry>{{kFramebufferA, 320, 240, 2, 0, 0, 102},
                                                     {kFramebufferB, 320, 17, 2, 0, 0, 103}}));
}

TEST_F(Tracker, AnyOtherWorkloadIsRefusedAndLeavesTheTrackerAsItWas) {
    const auto with = [](Prism::FramebufferPair p, auto change) {
        change(p);
        return p;
    };
    Prism::Workload samples_framebuffer = workload({pair(kFramebufferA, 240)});
    samples_framebuffer.textureTiles.resize(2);
    samples_framebuffer.textureTiles[1].readsFramebuffer = 1;
    Prism::Workload samples_tile_copy = workload({pair(kFramebufferA, 240)});
    samples_tile_copy.textureTiles.resize(1);
    samples_tile_copy.textureTiles[0].usesTileCopy = 1;
    Prism::Workload samples_reinterpreted = workload({pair(kFramebufferA, 240)});
    samples_reinterpreted.textureTiles.resize(3);
    samples_reinterpreted.textureTiles[2].reinterpret = 1;
    Prism::FramebufferPair copies_a_tile = pair(kFramebufferB, 240);
    copies_a_tile.startOperations.push_back(Prism::FramebufferOperation::makeTileCopy(5, {}));
    Prism::FramebufferPair drawn_depth_clear = depth_clear(240);
    drawn_depth_clear.fillRectsOnly = false;
    const struct {
        const char* name;
        bool defer;
        std::int32_t depth_capture;
        Prism::Workload workload;
    } cases[] = {
        {"the frame does not defer", false, kDepth, workload({pair(kFramebufferA, 240)})},
        {"no pairs", true, kDepth, workload({})},
        {"a 640-wide image beside the game's", true, kDepth,
         workload({pair(kFramebufferA, 240), with(pair(0x00200000, 240), [](auto& p) { p.colorWidth = 640; })})},
        {"a 32-bit image", true, kDepth, workload({with(pair(kFramebufferA, 240), [](auto& p) { p.colorSiz = 3; })})},
        {"a colour-index image", true, kDepth,
         workload({with(pair(kFramebufferA, 240), [](auto& p) { p.colorFmt = 2; })})},
        {"another image", true, kDepth, workload({pair(0x003B4FF8, 240)})},
        {"241 rows", true, kDepth, workload({pair(kFramebufferA, 241)})},
        {"depth tested without a depth capture", true, 0, workload({depth_tested(pair(kFramebufferA, 240))})},
        {"depth tested at another depth image", true, kDepth,
         workload({with(depth_tested(pair(kFramebufferA, 240)), [](auto& p) { p.depthAddress = 0x800; })})},
        {"a depth clear that draws more than fills", true, kDepth, workload({drawn_depth_clear})},
        {"a depth clear without a depth capture", true, 0, workload({depth_clear(240)})},
        {"a texture read from a framebuffer", true, kDepth, samples_framebuffer},
        {"a texture from a tile copy", true, kDepth, samples_tile_copy},
        {"a texture reinterpreting a tile copy", true, kDepth, samples_reinterpreted},
        {"a pair that copies a tile of a framebuffer", true, kDepth,
         workload({pair(kFramebufferA, 240), copies_a_tile})},
        {"a pair that drew nothing but copies a tile", true, kDepth,
         workload({pair(kFramebufferA, 240), with(copies_a_tile, [](auto& p) { p.drawColorRect = {}; })})},
        {"nothing drawn", true, kDepth, workload({pair(kFramebufferA, 0)})},
        {"a pair that forgets an image the CPU replaced", true, kDepth,
         workload({pair(kFramebufferA, 240),
                   with(pair(kFramebufferB, 240), [](auto& p) { p.eraseAddresses.push_back(kFramebufferA); })})},
        {"a pair with work after its draws", true, kDepth,
         workload(
             {with(pair(kFramebufferA, 240),
                   [](auto& p) { p.endOperations.push_back(Prism::FramebufferOperation::makeTileCopy(6, {})); })})},
    };
    for (const auto& c : cases) {
        tracker.set_frame(true, kDepth);
        ASSERT_TRUE(accept(workload({pair(kFramebufferB, 50)})));
        const std::vector<ReadbackEntry> before = entries();
        tracker.set_frame(c.defer, c.depth_capture);
        EXPECT_FALSE(accept(c.workload)) << c.name;
        EXPECT_EQ(entries(), before) << c.name;
        tracker.forget_entries();
    }
}

TEST_F(Tracker, AGameResetForgetsEntriesDeferFlagAndDepthCapture) {
    tracker.set_frame(true, kDepth);
    ASSERT_TRUE(accept(workload({pair(kFramebufferA, 240)})));
    tracker.reset();
    EXPECT_TRUE(tracker.empty());
    EXPECT_FALSE(tracker.defer());
    EXPECT_EQ(tracker.depth_capture(), 0);
}

}  // namespace
