// The render-state blocks, word for word, and the fog factors of a range.
#include "game/section00/render_state.h"
#include "draw_targets.h"
#include "game/section00/addresses.h"
#include "section00_fixture.h"

#include <unistd.h>

#include <vector>

namespace {

using namespace game::section00;
using section00_test::Section00Test;
using Words = std::vector<std::uint32_t>;

using section00_test::kList;

class RenderStateTest : public Section00Test {
protected:
    RenderStateTest() { mem.set_u32(kDisplayListPointer, kList); }
    Words written() const { return ram.read_words(kList, (mem.u32(kDisplayListPointer) - kList) / 4); }
    Words fog(std::uint32_t near_plane, std::uint32_t far_plane) {
        mem.set_u32(kDisplayListPointer, kList);
        call_with_stack(velm_dl_set_fog, {0x12, 0x34, 0x56, 0x78, near_plane, far_plane});
        return written();
    }
};

// The 3D modes both 3D blocks end with: perspective, bilinear, no alpha compare, no alpha dither,
// Bayer colour dither, blend colour 0.
const Words k3DModes{0xE3000C00, 0x00080000, 0xE3001201, 0x00002000, 0xE2001E01, 0,
                     0xE3001A01, 0x00000030, 0xE3001801, 0x00000040, 0xF9000000, 0};

Words joined(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(RenderStateTest, The3DBlockIsOneCycleLitAndDepthTested) {
    call(velm_dl_set_3d_render_state);
    EXPECT_EQ(written(), joined({0xE7000000, 0, 0xE3000A01, 0, 0xD9C0F9FB, 0, 0xD9FFFFFF, 0x00220405}, k3DModes));
}

TEST_F(RenderStateTest, TheFogBlockIsTwoCycleWithFogColourAndFactors) {
    EXPECT_EQ(fog(996, 1000),
              joined(joined({0xE7000000, 0, 0xE3000A01, 0x00100000, 0xD9C0F9FB, 0, 0xD9FFFFFF, 0x00230405}, k3DModes),
                     {0xF8000000, 0x12345678, 0xDB080000, 0x7D008400}));
}

TEST_F(RenderStateTest, FogFactorsAreTruncatingQuotientsKeptTo16Bits) {
    struct Case {
        std::int32_t near_plane, far_plane;
        std::uint32_t word;
    };
    const Case cases[] = {
        {996, 1000, 0x7D008400},  // 32000 and -31744
        {0, 1000, 0x00800080},    // 128 and 128
        {1000, 0, 0xFF800080},    // a far plane nearer than the near one: -128 and 128
        {-300, 700, 0x008000CC},  // 128 and 800 x 256 / 1000 = 204.8, truncated
    };
    for (const Case& c : cases) {
        const Words w = fog(static_cast<std::uint32_t>(c.near_plane), static_cast<std::uint32_t>(c.far_plane));
        ASSERT_EQ(w.size(), 24u);
        EXPECT_EQ(w[22], 0xDB080000u);
        EXPECT_EQ(w[23], c.word) << c.near_plane << " " << c.far_plane;
    }
}

TEST_F(RenderStateTest, FogColourBytesKeepTheirLow8Bits) {
    call_with_stack(velm_dl_set_fog, {0x1AB, 0x2CD, 0x3EF, 0x412, 0, 1000});
    const Words w = written();
    EXPECT_EQ(w[20], 0xF8000000u);
    EXPECT_EQ(w[21], 0xABCDEF12u);
}

TEST_F(RenderStateTest, The2DBlockSetsTextureEdgesTexelZeroAndPointSampling) {
    call(velm_dl_set_2d_texture_mode);
    EXPECT_EQ(written(),
              (Words{0xE7000000, 0, 0xE3000A01, 0, 0xD9C0F9FB, 0, 0xD9FFFFFF, 0x00220405, 0xE3000C00, 0, 0xE200001C,
                     0x00553048, 0xFCFFFFFF, 0xFFFCF279, 0xE3001801, 0x000000C0, 0xE3001201, 0}));
}

TEST_F(RenderStateTest, TheFixedListIsCalledByItsAddress) {
    call(velm_dl_call_fixed_list);
    EXPECT_EQ(written(), (Words{0xDE000000, 0x8006FC00}));
}

using RenderStateDeathTest = RenderStateTest;

TEST_F(RenderStateDeathTest, AnEmptyFogRangeStopsAtTheGamesBreak) {
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            fog(500, 500);
        },
        ::testing::ExitedWithCode(1), "Encountered break at original vram 0x80029E7C");
}

}  // namespace
