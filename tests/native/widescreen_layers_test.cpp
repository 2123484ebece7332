#include "native/widescreen_layers.h"

#include "native/distance_frame_arenas.h"
#include "test_support/guest_ram.h"
#include "throws_message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace widescreen_layers_test {

using namespace velm::native_session;

constexpr std::uint32_t kDisplayListPointer = 0x801B1424;
constexpr std::uint32_t kArena = 0x81000000;
constexpr std::uint32_t kListStart = kArena + 0x400000;
constexpr std::uint32_t kSp = 0x80350000;

class WidescreenLayersTest : public testing::Test {
protected:
    WidescreenLayersTest() {
        native_distance_arena_record(0, kArena);
        ram_.mem().set_u32(kDisplayListPointer, kListStart);
        guest_context_clear(&ctx_);
        ctx_.r[reg::sp] = guest_sext32(kSp);
    }
    ~WidescreenLayersTest() override {
        native_widescreen_reset();
        native_distance_arenas_forget();
    }

    // The words written since the last call.
    std::vector<std::uint32_t> written() {
        const std::uint32_t end = ram_.mem().u32(kDisplayListPointer);
        const auto words = ram_.read_words(read_from_, (end - read_from_) / 4);
        read_from_ = end;
        return words;
    }
    void begin(std::uint32_t layer) { velm_native_widescreen_layer_begin(ram_.rdram(), &ctx_, layer); }
    void end(std::uint32_t layer) { velm_native_widescreen_layer_end(ram_.rdram(), &ctx_, layer); }
    void frame(bool expand) {
        native_widescreen_frame_begin(ram_.rdram(), {expand, false});
        written();
    }

    test_support::GuestRam ram_;
    guest_context ctx_{};
    std::uint32_t read_from_ = kListStart;
};

using testing::ElementsAre;
using testing::IsEmpty;

TEST_F(WidescreenLayersTest, OriginalFramesEnableTheExtensionAndPlaceNothing) {
    native_widescreen_frame_begin(ram_.rdram(), {false, false});
    EXPECT_THAT(written(), ElementsAre(0xE0525464, 0x10000064, 0x64000033, 0, 0x64000006, 0x00800800, 0, 0, 0x64000007,
                                       0x800, 0, 0));
    EXPECT_EQ(native_widescreen_expand_latched(), 0u);
    begin(3);
    end(3);
    end(2);  // no layer is tracked while the picture is 4:3
    EXPECT_THAT(written(), IsEmpty());
}

TEST_F(WidescreenLayersTest, CentrePlacementAndItsOffsets) {
    native_widescreen_frame_begin(ram_.rdram(), {true, true});
    EXPECT_THAT(written(), ElementsAre(0xE0525464, 0x10000064, 0x64000033, 2, 0x64000006, 0x00800800, 0, 0, 0x64000007,
                                       0x800, 0, 0));
    EXPECT_EQ(native_widescreen_full_hud_latched(), 1u);
    begin(19);
    // 512 x 5 / 4 = 640 quarter pixels, negated: 0xFD80.
    EXPECT_THAT(written(), ElementsAre(0x64000006, 0x00200200, 0xFD800000, 0xFD800000));
    begin(19);
    EXPECT_THAT(written(), IsEmpty()) << "the placement in force is not written again";
    end(19);
    EXPECT_THAT(written(), IsEmpty());
    end(19);
    EXPECT_THAT(written(), ElementsAre(0x64000006, 0x00800800, 0, 0));
}

TEST_F(WidescreenLayersTest, NestedLayersRestoreTheOuterPlacement) {
    frame(true);
    begin(2);
    EXPECT_THAT(written(), ElementsAre(0x64000006, 0, 0, 0));
    begin(3);
    EXPECT_THAT(written(), ElementsAre(0x64000006, 0x00400400, 0xFB000000, 0xFB000000));
    begin(5);
    EXPECT_THAT(written(), ElementsAre(0x64000007, 512, 0xFD800000, 0));
    end(5);
    EXPECT_THAT(written(), ElementsAre(0x64000007, 0x800, 0, 0));
    end(3);
    EXPECT_EQ(widescreen_layer_state().horizontal, 0u);
    end(2);
    EXPECT_EQ(widescreen_layer_state(), WidescreenLayerState{});
    EXPECT_THROW_MESSAGE(end(2), std::logic_error, "Widescreen layer boundary mismatch");
}

TEST_F(WidescreenLayersTest, LayerCodesChooseTheirPlacement) {
    struct Case {
        std::uint32_t layer;
        float f12;
        std::uint32_t a0;
        std::uint32_t horizontal, mode;
    };
    const Case cases[] = {
        {17, 159.9f, 0, 256, 2}, {17, 160.0f, 0, 768, 2},  {18, 10.0f, 0, 0, 2},   {18, 200.0f, 0, 1024, 2},
        {20, 0.0f, 0, 2052, 2},  {20, 160.0f, 0, 2053, 2}, {21, 0.0f, 3, 1024, 2}, {21, 0.0f, 4, 0, 2},
        {4, 0.0f, 0, 2048, 1},   {12, 0.0f, 0, 2049, 2},   {13, 0.0f, 0, 2050, 2}, {7, 0.0f, 0, 2048, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layer);
        frame(true);
        guest_set_fpr_s(&ctx_, 12, c.f12);
        ctx_.r[reg::a0] = c.a0;
        begin(c.layer);
        EXPECT_EQ(widescreen_layer_state().horizontal, c.horizontal);
        EXPECT_EQ(widescreen_layer_state().mode, c.mode);
        end(c.layer);
    }
    // Layer 11 goes wide only for a rectangle covering the whole screen; 14 by its count.
    const auto mem = ram_.mem();
    ram_.write_words(kSp + 16, {0, 0, 319, 239});
    frame(true);
    begin(11);
    EXPECT_EQ(widescreen_layer_state().mode, 1u);
    end(11);
    ram_.write_words(kSp + 16, {1, 0, 319, 239});
    begin(11);
    EXPECT_EQ(widescreen_layer_state().mode, 2u);
    end(11);
    mem.set_u32(kSp + 32, 0x00050001);
    begin(14);
    EXPECT_EQ(widescreen_layer_state().horizontal, 2051u);
    end(14);
    mem.set_u32(kSp + 32, 0x00000002);
    begin(14);
    EXPECT_EQ(widescreen_layer_state().horizontal, 2048u);
    EXPECT_EQ(widescreen_layer_state().mode, 1u);
    end(14);
}

TEST_F(WidescreenLayersTest, ProjectionWordsFollowTheTextPageFlag) {
    frame(true);
    ctx_.r[reg::a0] = 1;
    begin(10);
    EXPECT_THAT(written(), ElementsAre(0x6400000C, 0xFFFFFFFF, 0x02835552, 0));
    begin(9);
    begin(10);
    EXPECT_THAT(written(), ElementsAre(0x6400000C, 0xFFFFFFFF, 0x02935552, 0));
    ctx_.r[reg::a0] = 0;
    begin(10);
    EXPECT_THAT(written(), ElementsAre(0x6400000C, 0xFFFFFFFF, 0x02835552, 0));
    end(9);
    EXPECT_THROW_MESSAGE(end(9), std::logic_error, "Widescreen layer boundary mismatch") << "10 pushes nothing";
}

// Only the layer's own fill rectangles with the right edge at 166 pixels move to 167.
TEST_F(WidescreenLayersTest, HalfFillsOfLayer26ReachOnePixelFurther) {
    frame(true);
    const auto fill = [](std::uint32_t right) { return 0xF6000000u | right << 12 | 0x3BC; };
    const auto put = [&](std::uint32_t word0) {
        const std::uint32_t at = ram_.mem().u32(kDisplayListPointer);
        ram_.write_words(at, {word0, 0});
        ram_.mem().set_u32(kDisplayListPointer, at + 8);
    };
    const std::uint32_t before = ram_.mem().u32(kDisplayListPointer);
    put(fill(0x298));  // before the layer: not its own
    written();
    begin(26);
    put(fill(0x298));
    put(fill(0x297));
    put(fill(0x299));
    put(0xE4000000u | 0x298 << 12);  // a texture rectangle, not a fill
    end(26);
    EXPECT_EQ(ram_.mem().u32(before), fill(0x298));
    const auto layer = written();
    EXPECT_THAT(layer, testing::Contains(fill(0x29C)));
    EXPECT_THAT(layer, testing::Contains(fill(0x297)));
    EXPECT_THAT(layer, testing::Contains(fill(0x299)));
    EXPECT_THAT(layer, testing::Contains(0xE4000000u | 0x298 << 12));
    EXPECT_THAT(layer, testing::Not(testing::Contains(fill(0x298))));
}

TEST_F(WidescreenLayersTest, EdgeBarsAreDrawnAtTheScreensOwnPlacement) {
    frame(true);
    begin(25);
    EXPECT_THAT(written(),
                ElementsAre(0x64000006, 0x00803803, 0, 0, 0xE7000000, 0, 0xE3000A01, 0, 0xD9C0F9FB, 0, 0xD9FFFFFF,
                            0x00200404, 0xFCFFFFFF, 0xFFFDF6FB, 0xE200001C, 0x005041C8, 0xFA000000, 0x000000FF,
                            0xF60103BC, 0, 0xF64FC3BC, 0x004F8000, 0x64000006, 0x00800800, 0, 0));
    end(25);
    EXPECT_THAT(written(), IsEmpty());
}

TEST_F(WidescreenLayersTest, CommandsOnlyInsideAFrameArena) {
    ram_.mem().set_u32(kDisplayListPointer, kArena + 0x800000 - 4);
    EXPECT_THROW_MESSAGE(native_widescreen_frame_begin(ram_.rdram(), {true, false}), std::logic_error,
                         "Widescreen command outside frame arena");
    ram_.mem().set_u32(kDisplayListPointer, 0x80120638);
    EXPECT_THROW_MESSAGE(native_widescreen_emit_command(ram_.rdram(), 0, 0), std::logic_error,
                         "Widescreen command outside frame arena");
}

}  // namespace widescreen_layers_test
