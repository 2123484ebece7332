// The window frames: the pieces' rectangles, the commands of one piece, the two sizes' loads, and
// the loaders' handles. Rectangle words worked by hand: each corner times 4 in 12 bits, the
// lower-right corner in the first word.
#include "game/section01/window_frames.h"

#include "text_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace game::section01;
using section01_test::TextTest;
using section01_test::Words;

// One image block per piece, each with a 16-colour palette, at distinct addresses.
constexpr std::uint32_t kBlocks[4] = {0x80270000, 0x80271000, 0x80272000, 0x80273000};
constexpr std::uint32_t kHeader = 16;
constexpr std::uint32_t kPaletteBytes = 32;
constexpr std::uint32_t kPieceAssets[4] = {60, 61, 62, 63};

class WindowFrameTest : public TextTest {
protected:
    void plant_pieces(std::uint32_t handles, std::uint8_t kind = 5) {
        for (std::uint32_t p = 0; p < 4; ++p) {
            mem.set_u8(kBlocks[p] + 3, kind);
            mem.set_u16(kBlocks[p] + 6, 16);
            plant_asset(kPieceAssets[p], 9000 + p, kBlocks[p]);
            mem.set_u16(handles + 2 * p, static_cast<std::uint16_t>(kPieceAssets[p]));
        }
    }
    void draw(guest_func frame, std::vector<std::uint32_t> args) { call_with_stack(frame, args); }
    // The texture rectangle of the n-th piece drawn (17 commands a piece after 11 of set-up).
    Words rectangle(std::uint32_t n) const {
        const Words list = display_list();
        const std::size_t at = 2 * (11 + 17 * n + 14);
        return {list[at], list[at + 1]};
    }
};

TEST_F(WindowFrameTest, TheMessageWindowsFrameCoversItsFourCornersPieceByPiece) {
    plant_pieces(kLargeFrameHandles);
    draw(velm_window_draw_frame, {1, 32, 176, 288, 228});
    EXPECT_EQ(display_list().size(), 79u * 2);
    // Drawn top-left, top-right, bottom-left, bottom-right.
    EXPECT_EQ(rectangle(0), (Words{0xE4400348, 0x000802C0})) << "(32,176)-(256,210)";
    EXPECT_EQ(rectangle(1), (Words{0xE4480348, 0x004002C0})) << "(256,176)-(288,210)";
    EXPECT_EQ(rectangle(2), (Words{0xE4400390, 0x00080348})) << "(32,210)-(256,228)";
    EXPECT_EQ(rectangle(3), (Words{0xE4480390, 0x00400348})) << "(256,210)-(288,228)";
}

TEST_F(WindowFrameTest, TheLargeFrameSetsUpOnceAndLoadsEachPieceFromItsOwnBlock) {
    plant_pieces(kLargeFrameHandles);
    draw(velm_window_draw_frame, {1, 32, 176, 288, 228});
    const Words list = display_list();
    const Words setup(list.begin(), list.begin() + 22);
    EXPECT_EQ(setup,
              (Words{0xE7000000, 0,          0xE3000A01, 0,          0xD9C0F9FB, 0,          0xD9FFFFFF, 0x00220405,
                     0xE200001C, 0x00504240, 0xFC119623, 0xFF2FFFFF, 0xFA000000, 0xFFFFFF90, 0xE3000C00, 0,
                     0xE3001801, 0xC0,       0xE3001201, 0x2000,     0xE3001001, 0x8000}));
    // The top-right piece is the third block (handles run top-left, bottom-left, top-right, ...).
    const Words top_right(list.begin() + 2 * (11 + 17), list.begin() + 2 * (11 + 34));
    EXPECT_EQ(top_right, (Words{0xFD100000, kBlocks[2] + kHeader,
                                0xE8000000, 0,
                                0xF5000100, 0x07000000,
                                0xE6000000, 0,
                                0xF0000000, 0x0703C000,
                                0xE7000000, 0,
                                0xFD48000F, kBlocks[2] + kHeader + kPaletteBytes,
                                0xF5480400, 0x07000000,
                                0xE6000000, 0,
                                0xF4000000, 0x0703E044,
                                0xE7000000, 0,
                                0xF5400400, 0,
                                0xF2000000, 0x0007C044,
                                0xF2000000, 0x0007C044,
                                0xE4480348, 0x004002C0,
                                0xE1000000, 0,
                                0xF1000000, 0x04000400}));
}

TEST_F(WindowFrameTest, TheSmallFrameTakesAWidthAndHeightAndItsOwnLoads) {
    plant_pieces(kSmallFrameHandles);
    draw(velm_window_draw_frame_b, {0, 100, 50, 80, 40});
    const Words list = display_list();
    ASSERT_EQ(list.size(), 79u * 2);
    EXPECT_EQ(list[13], 0xFFFFFFC0u) << "alpha 0xC0";
    EXPECT_EQ(rectangle(0), (Words{0xE4290148, 0x001900C8})) << "(100,50)-(164,82)";
    EXPECT_EQ(rectangle(3), (Words{0xE42D0168, 0x00290148})) << "(164,82)-(180,90)";
    const std::size_t piece = 2 * 11;
    EXPECT_EQ(list[piece + 12], 0xFD480007u);
    EXPECT_EQ(list[piece + 14], 0xF5480200u);
    EXPECT_EQ(list[piece + 19], 0x0701E01Cu);
    EXPECT_EQ(list[piece + 22], 0xF5400200u);
    EXPECT_EQ(list[piece + 25], 0x0003C01Cu);
}

TEST_F(WindowFrameTest, APieceWithoutAPaletteLoadsItsPaletteFromAddressZero) {
    plant_pieces(kLargeFrameHandles, 4);
    draw(velm_window_draw_frame, {1, 32, 176, 288, 228});
    const Words list = display_list();
    EXPECT_EQ(list[2 * 11], 0xFD100000u);
    EXPECT_EQ(list[2 * 11 + 1], 0u);
    EXPECT_EQ(list[2 * 11 + 13], kBlocks[0] + kHeader) << "the texels follow the header at once";
}

struct LoaderCase {
    const char* name;
    guest_func loader;
    std::uint32_t first_item;
    std::uint32_t handles;
};

class WindowFrameLoader : public WindowFrameTest, public ::testing::WithParamInterface<LoaderCase> {};

TEST_P(WindowFrameLoader, StoresTheHandlesOfItsFourItemsInPieceOrder) {
    const LoaderCase& c = GetParam();
    // Already loaded, so the kernel hands out their records again.
    for (std::uint32_t p = 0; p < 4; ++p) {
        plant_asset(kPieceAssets[p], static_cast<std::int32_t>(c.first_item + p), kBlocks[p]);
    }
    call(c.loader);
    for (std::uint32_t p = 0; p < 4; ++p) {
        EXPECT_EQ(mem.u16(c.handles + 2 * p), kPieceAssets[p]) << "piece " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, WindowFrameLoader,
                         ::testing::Values(LoaderCase{"large", velm_window_frame_load_assets, 2556, kLargeFrameHandles},
                                           LoaderCase{"small", velm_window_load_assets, 2560, kSmallFrameHandles}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
