// A sprite's rectangles as the renderer's display-list interpretation reads them: where each lands
// on the screen and which texel its top-left corner samples.
#include "../prism/prism_fixture.h"
#include "game/section00/cel_anim.h"
#include "game/section00/game_heap.h"
#include "section00_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using namespace section00_test;
using namespace game::section00;

constexpr std::uint32_t kSpriteHeap = 0x80300000;
constexpr std::uint32_t kSpriteAnimation = 0x80200000;
constexpr std::uint32_t kSpriteTexture = 0x80210000;
constexpr std::uint32_t kRenderedList = 0x80230000;
constexpr std::uint32_t kSpriteListPointer = 0x80240000;

struct RectanglePart {
    std::uint16_t s, t;
    std::uint8_t w, h;
    std::int16_t x, y;
    std::uint8_t bits;
};

class CelAnimRenderTest : public Section00Test {
protected:
    CelAnimRenderTest()
        : manager(prism_test::singleMicrocodeDatabase(ram, Prism::GBIFamily::F3DEX2)),
          state(Prism::StateSetup{rdram, &mi_interrupt, [] {}}, manager) {
        call(velm_heap_init, {kSpriteHeap, 0x10000});
        mem.set_u32(kSpriteListPointer, kRenderedList);
        mem.set_u16(kSpriteTexture + 4, 0x0108);  // intensity, 8 bits
        mem.set_u16(kSpriteTexture + 6, 64);
        manager.checkUCodeChange(prism_test::kTextAddress, prism_test::kDataAddress, true);
        state.rdp().setColorImage(0, 2, 320, 0x100000);
    }
    // One frame of one set of `parts`, drawn at (x, y) in rectangle mode and interpreted.
    const std::vector<Prism::DrawCall>& draw(const std::vector<RectanglePart>& parts, std::int32_t x, std::int32_t y) {
        mem.set_u32(kSpriteAnimation + 4, 16);
        mem.set_u32(kSpriteAnimation + 8, 24);
        mem.set_u8(kSpriteAnimation + 13, 1);
        mem.set_u32(kSpriteAnimation + 16, 0);           // frame 0: set 0, one tick, no offset
        mem.set_u32(kSpriteAnimation + 20, 0xFF000000);  // the end marker
        mem.set_u16(kSpriteAnimation + 24, static_cast<std::uint16_t>(12 * parts.size()));
        mem.set_u16(kSpriteAnimation + 26, static_cast<std::uint16_t>(parts.size()));
        std::uint32_t at = kSpriteAnimation + 28;
        for (const RectanglePart& p : parts) {
            mem.set_u16(at, p.s);
            mem.set_u16(at + 2, p.t);
            mem.set_u8(at + 4, p.w);
            mem.set_u8(at + 5, p.h);
            mem.set_s16(at + 6, p.x);
            mem.set_s16(at + 8, p.y);
            mem.set_u8(at + 10, 0);
            mem.set_u8(at + 11, p.bits);
            at += 12;
        }
        call_with_stack(velm_cel_anim_create, {kSpriteAnimation, kSpriteTexture, 0, 0, 0});
        const auto instance = static_cast<std::uint32_t>(ctx.r[reg::v0]);
        call(velm_cel_anim_draw,
             {kSpriteListPointer, instance, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)});
        const std::uint32_t end = mem.u32(kSpriteListPointer);
        mem.set_u32(end, 0xDF000000);
        mem.set_u32(end + 4, 0);
        manager.processDisplayList(kRenderedList & 0x1FFFFFFF);
        state.flush();
        return state.workload().framebufferPairs.back().projections.back().drawCalls;
    }
    // The texel the top-left corner of the `n`-th rectangle samples.
    std::array<float, 2> top_left_texel(std::size_t n) const { return state.workload().rectTexcoords.at(6 * n); }

    std::uint32_t mi_interrupt = 0;
    Prism::GBIManager manager;
    Prism::State state;
};

TEST_F(CelAnimRenderTest, RectanglesLandWhereThePartsAreAndACutEdgeMovesTheTexture) {
    // A part 16 x 8 at (7, 22) from texel (8, 16); a part 7 x 12 three pixels off the left edge;
    // a part 5 x 6 one pixel above the top, flipped in s.
    const auto& calls = draw({{8, 16, 16, 8, -3, 2, 0}, {40, 0, 7, 12, -13, 30, 0}, {0, 0, 5, 6, 4, -11, 1}}, 10, 10);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].rect, Prism::SubpixelRect(28, 48, 92, 80));
    EXPECT_EQ(top_left_texel(0), (std::array<float, 2>{0, 0}));
    EXPECT_EQ(calls[1].rect, Prism::SubpixelRect(0, 160, 16, 208));
    EXPECT_EQ(top_left_texel(1), (std::array<float, 2>{3, 0})) << "three pixels cut, three texels on";
    EXPECT_EQ(calls[2].rect, Prism::SubpixelRect(56, 0, 76, 20));
    EXPECT_EQ(top_left_texel(2), (std::array<float, 2>{10, 1})) << "mirrored: from 2 x 5 texels, one row cut";
}

}  // namespace
