// The display lists the game's drawing routines write, walked by the renderer's own display-list
// interpretation: the fade rectangle's colour reaches its draw call, the object matrix the RSP's
// model-view, the fog block the RSP's fog and the RDP's cycle type, the image's bands their
// texture rectangles.
#include "game/section00/addresses.h"
#include "game/section00/display_list.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_begin.h"
#include "game/section00/frame_build.h"
#include "game/section00/image_draw.h"
#include "game/section00/matrix.h"
#include "game/section00/object_matrix.h"
#include "game/section00/render_state.h"
#include "game/section00/screen_fade.h"
#include "prism/gbi_manager.h"
#include "prism/state.h"
#include "prism_fixture.h"
#include "section00_fixture.h"
#include "trig_constants.h"

#include <numbers>

namespace {

using namespace game::section00;
using section00_test::bits;
using section00_test::Section00Test;

constexpr std::uint32_t kBank = 0x8010E310;
constexpr std::uint32_t kArea = kBank + 0x108;
constexpr std::uint32_t kList = kBank + 0x12328;
constexpr std::uint32_t kObject = 0x804B1CD0;
constexpr std::uint32_t kPixels = 0x80250000;
constexpr std::uint32_t kPalette = 0x80260000;

class DisplayListJoinTest : public Section00Test {
protected:
    DisplayListJoinTest()
        : manager(prism_test::singleMicrocodeDatabase(ram, Prism::GBIFamily::F3DEX2)),
          state(Prism::StateSetup{ram.rdram(), &mi_interrupt, [] {}}, manager) {
        section00_test::plant_trig_constants(mem);
        mem.set_f32(kRotateAngleFactor, static_cast<float>(std::numbers::pi / 180.0));
        mem.set_u32(kScreenWidth, 320);
        mem.set_u32(kScreenHeight, 240);
        mem.set_u32(kDepthImage, 0x80000400);
        velm_frame_bank{mem, kBank}.framebuffer = 0x803B5000;
        mem.set_u32(kCurrentBank, kBank);
        mem.set_u32(kCurrentWorkArea, kArea);
        mem.set_u32(kDisplayListPointer, kList);
        // A picture opens as a module's draw routine opens it.
        call(velm_frame_clear_depth);
        call(velm_frame_set_color_image, {0, 0, 0, 0});
    }
    // Ends the list and runs it as the renderer runs a graphics task's list.
    void interpret() {
        dl_append(mem, gbi::kEndDisplayList, 0);
        manager.checkUCodeChange(prism_test::kTextAddress, prism_test::kDataAddress, true);
        state.setDirectAddressing(true);
        manager.processDisplayList(kList - 0x80000000u);
        state.flush();
    }
    const Prism::DrawCall& last_draw_call() const {
        return state.workload().framebufferPairs.back().projections.back().drawCalls.back();
    }
    std::vector<const Prism::DrawCall*> draw_calls() const {
        std::vector<const Prism::DrawCall*> all;
        for (const auto& pair : state.workload().framebufferPairs) {
            for (const auto& projection : pair.projections) {
                for (const auto& dc : projection.drawCalls) {
                    all.push_back(&dc);
                }
            }
        }
        return all;
    }

    std::uint32_t mi_interrupt = 0;
    Prism::GBIManager manager;
    Prism::State state;
};

TEST_F(DisplayListJoinTest, TheFadeRectangleDrawsInTheFadeColourWithTheLevelAsAlpha) {
    call(velm_fade_init);
    call(velm_fade_set_colour, {0x40, 0x80, 0xC0, 16});
    call(velm_fade_set_rect, {8, 12, 312, 228});
    call(velm_fade_out_start);
    for (int tick = 0; tick < 6; ++tick) {
        call(velm_fade_step);
    }
    call(velm_fade_draw);
    interpret();
    const Prism::DrawCall& dc = last_draw_call();
    EXPECT_EQ(dc.primColor, (Prism::Color4{64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 96 / 255.0f}));
    // Primitive colour and alpha in both cycles; the renderer keeps the command's second word high.
    EXPECT_EQ(dc.combine, 0xFFFDF6FBull << 32 | 0xFCFFFFFFull);
    EXPECT_EQ(dc.otherModeLow & 0xFFFFFFF8u, 0x005041C8u) << "the translucent surface's render mode";
    EXPECT_EQ(dc.otherModeHigh >> 20 & 3, 0u) << "one cycle";
    EXPECT_EQ(dc.triangleCount, 2u);
    EXPECT_EQ(dc.rect.ulx, 8 * 4);
    EXPECT_EQ(dc.rect.uly, 12 * 4);
}

TEST_F(DisplayListJoinTest, TheObjectsDrawMatrixBecomesTheModelView) {
    // Three translations through an identity view: the object ends at three times its position.
    for (std::uint32_t i = 0; i < 16; ++i) {
        mem.set_f32(kArea + 0xFB80 + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
    }
    mem.set_f32(kObject + 0x00, 12.5f);
    mem.set_f32(kObject + 0x04, -3.25f);
    mem.set_f32(kObject + 0x08, 40.0f);
    for (std::uint32_t i = 0; i < 3; ++i) {
        mem.set_f32(kObject + 0x18 + 4 * i, 1.0f);
        mem.set_u8(kObject + 0x64 + i, kStepTranslate);
        mem.set_u8(kObject + 0x67 + i, static_cast<std::uint8_t>(i));
    }
    mem.set_u32(kMatrixSlotCounter, 2);
    call(velm_object_build_matrix, {kObject});
    call(velm_object_load_matrix, {kObject, kDrawMatrix});
    interpret();
    const Prism::ModelViewSlot& mv = state.rsp().modelView();
    EXPECT_EQ(state.rsp().modelViewSize(), 1u) << "loaded, not pushed";
    EXPECT_EQ(mv.physical, kArea + 0x140 + 2 * 64 - 0x80000000u);
    const Prism::Matrix4 expected{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {37.5f, -9.75f, 120.0f, 1}}};
    EXPECT_EQ(mv.matrix, expected);
}

TEST_F(DisplayListJoinTest, TheFogBlockSetsTheFogFactorsAndTwoCycles) {
    call_with_stack(velm_dl_set_fog, {0x10, 0x20, 0x30, 0xFF, 996, 1000});
    interpret();
    EXPECT_EQ(state.rsp().fog().multiplier, 32000.0f);
    EXPECT_EQ(state.rsp().fog().offset, -31744.0f);
    EXPECT_EQ(state.rdp().otherMode().high >> 20 & 3, 1u) << "two cycles";
    EXPECT_EQ(state.rsp().geometryMode() & 0x00230405u, 0x00230405u);
    EXPECT_EQ(state.rdp().fogColor(), (Prism::Color4{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1.0f}));
}

TEST_F(DisplayListJoinTest, AnImagesBandsBecomeTextureRectanglesWithTheImagesSteps) {
    call(velm_dl_set_2d_texture_mode);
    ctx.f[12].fl = 32.0f;
    ctx.f[14].fl = 48.0f;
    call_with_stack(velm_draw_image, {0, 0, 64, 32, bits(1.0f), bits(2.0f), kPixels, kPalette, kImageIndexed4});
    interpret();
    std::vector<const Prism::DrawCall*> rects;
    for (const Prism::DrawCall* dc : draw_calls()) {
        if (dc->rectDsdx != 0) {
            rects.push_back(dc);
        }
    }
    // 64 x 32 at vertical scale 2: bands of 23 and 9 rows, 46 and 18 lines tall.
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0]->rectDsdx, 1024);
    EXPECT_EQ(rects[0]->rectDtdy, 512);
    EXPECT_EQ(rects[0]->rect.uly, 48 * 4);
    EXPECT_EQ(rects[1]->rect.uly, 94 * 4);
}

}  // namespace
