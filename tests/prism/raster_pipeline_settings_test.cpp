#include <gtest/gtest.h>

#include "prism/shaders/raster_pipeline_settings.h"

namespace prism_test {
namespace {

using Prism::RasterPipelineSettings;
using Prism::ShaderDescription;

constexpr uint32_t kTwoCycle = 1u << 20, kCopy = 2u << 20, kFill = 3u << 20;
constexpr uint32_t kForceBlend = 1u << 14, kZCompare = 0x10, kZUpdate = 0x20, kZDecal = 0xC00;
constexpr uint32_t kCoverageWrap = 0x100, kCoverageFull = 0x200, kCoverageSave = 0x300;
// Blender selectors in the low word of the other modes: P, A, M, B of cycles 0 and 1.
constexpr uint32_t p0(uint32_t v) { return v << 30; }
constexpr uint32_t p1(uint32_t v) { return v << 28; }
constexpr uint32_t a0(uint32_t v) { return v << 26; }
constexpr uint32_t a1(uint32_t v) { return v << 24; }
constexpr uint32_t m0(uint32_t v) { return v << 22; }
constexpr uint32_t m1(uint32_t v) { return v << 20; }
constexpr uint32_t b0(uint32_t v) { return v << 18; }
constexpr uint32_t b1(uint32_t v) { return v << 16; }

struct SettingsCase {
    const char* what;
    uint32_t omL, omH, flags;
    bool blend, ccw, clamp, test, write, accumulate, high;
};

TEST(RasterPipelineSettings, FollowFromTheDescription) {
    const SettingsCase cases[] = {
        {"one cycle, memory colour as P", p0(1) | kZCompare | kZUpdate, 0, 0, true, false, false, true, true, false,
         false},
        {"one cycle, forced, memory weighed by zero", p0(1) | a0(3) | kForceBlend, 0, 0, false, false, false, false,
         false, false, false},
        {"one cycle, forced, memory as M", m0(1) | b0(1) | kForceBlend, 0, 0, true, false, false, false, false, false,
         false},
        {"one cycle, memory only as M without force", m0(1), 0, 0, false, false, false, false, false, false, false},
        {"two cycles, memory as the second P", p1(1), kTwoCycle, 0, true, false, false, false, false, false, false},
        {"two cycles, the first cycle reads memory", p0(1), kTwoCycle, 0, true, false, false, false, false, false,
         false},
        {"two cycles, second M without force", m1(1), kTwoCycle, 0, false, false, false, false, false, false, false},
        {"two cycles, forced, second M", m1(1) | b1(2) | kForceBlend, kTwoCycle, 0, true, false, false, false, false,
         false, false},
        {"two cycles, forced, second P weighed by zero", p1(1) | a1(3) | kForceBlend, kTwoCycle, 0, false, false, false,
         false, false, false, false},
        {"copy: no blend, depth or winding, coverage saved", p0(1) | kZCompare | kZUpdate | kCoverageSave, kCopy, 0x4,
         false, false, false, false, false, true, false},
        {"fill never blends", p0(1), kFill, 0, false, false, false, false, false, false, false},
        {"decal depth compares nothing", kZCompare | kZDecal | kZUpdate | kCoverageWrap, 0, 0, false, false, false,
         false, true, true, false},
        {"full coverage does not accumulate", kCoverageFull, 0, 0x2 | 0x4 | (1u << 29), false, true, true, false, false,
         false, true},
    };
    for (const SettingsCase& c : cases) {
        const RasterPipelineSettings s = Prism::rasterPipelineSettings(ShaderDescription{0, 0, c.omL, c.omH, c.flags});
        EXPECT_EQ(s.framebufferBlend, c.blend) << c.what;
        EXPECT_EQ(s.counterClockwise, c.ccw) << c.what;
        EXPECT_EQ(s.depthClamp, c.clamp) << c.what;
        EXPECT_EQ(s.depthTest, c.test) << c.what;
        EXPECT_EQ(s.depthWrite, c.write) << c.what;
        EXPECT_EQ(s.coverageAccumulate, c.accumulate) << c.what;
        EXPECT_EQ(s.highPrecisionColor, c.high) << c.what;
    }
}

TEST(RasterPipelineSettings, DescriptionsHashAsTheirTwentyBytes) {
    // xxhsum -H3 over the five words in little-endian order.
    const ShaderDescription description{0x11223344, 0x55667788, 0x0C080A0B, 0x00100C00, 0x20000006};
    EXPECT_EQ(Prism::shaderDescriptionHash(description), 0x9df366d096e9f97cull);
}

}  // namespace
}  // namespace prism_test
