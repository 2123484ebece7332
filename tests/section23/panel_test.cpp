// The command panel's draw: each button in the state its lit word selects, its picture taken from
// its asset record at draw time, then the labels from their kept texels and palettes.
#include "game/section23/panel.h"
#include "game/section00/addresses.h"
#include "game/section23/addresses.h"
#include "section23_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace panel_test {

using namespace game::section23;
namespace s0 = game::section00;

class Panel : public section23_test::Section23Test {
protected:
    Panel() {
        mem.set_u32(s0::kDisplayListPointer, 0x80300000);
        record_images();
        // Per command its normal and lit button, on asset records 60 + 2c + state.
        for (std::uint32_t c = 0; c < 3; ++c) {
            for (std::uint32_t state = 0; state < 2; ++state) {
                const std::uint32_t asset = 60 + 2 * c + state;
                mem.set_u32(kButtonAssets[c][state], asset);
                buttons[c][state] = plant_image(asset, 0x80320000 + 0x40 * asset);
            }
        }
        // The labels as their loading kept them.
        for (std::uint32_t c = 0; c < 3; ++c) {
            mem.set_u32(kLabelWords[c][0], 90 + c);
            mem.set_u32(kLabelWords[c][1], 0x80351000 + 0x100 * c);
            mem.set_u32(kLabelWords[c][2], 0x80352000 + 0x100 * c);
        }
    }
    static constexpr std::uint32_t kButtonAssets[3][2] = {
        {0x801C9054, 0x801C9058}, {0x801C8FD8, 0x801C8FDC}, {0x801C9028, 0x801C902C}};
    static constexpr std::uint32_t kLabelWords[3][3] = {{0x801C9038, 0x801C8FEC, 0x801C8FF0},
                                                        {0x801C8FF4, 0x801C9034, 0x801C8FAC},
                                                        {0x801C9048, 0x801C8FE4, 0x801C9210}};
    std::uint32_t buttons[3][2]{};
};

TEST_F(Panel, DrawsTheButtonsInTheirStatesThenTheLabels) {
    mem.set_s32(kPanelLit0, 1);
    mem.set_s32(kPanelLit1, 0);
    mem.set_s32(kPanelLit2, 0);
    call(velm_s23_draw_panel);
    constexpr std::uint32_t kOne = 0x3F800000;
    EXPECT_EQ(drawn_images(), (std::vector<DrawnImage>{
                                  {88, 204, 48, 16, kOne, kOne, buttons[2][0], 0, 0},
                                  {140, 204, 64, 16, kOne, kOne, buttons[0][1], 0, 0},
                                  {208, 204, 48, 16, kOne, kOne, buttons[1][0], 0, 0},
                                  {92, 192, 40, 12, kOne, kOne, 0x80351200, 0x80352200, 0},
                                  {152, 192, 40, 12, kOne, kOne, 0x80351000, 0x80352000, 0},
                                  {212, 192, 40, 12, kOne, kOne, 0x80351100, 0x80352100, 0},
                              }));
}

// The button's picture comes from its asset record as it stands when the panel is drawn.
TEST_F(Panel, TakesTheButtonsPictureAtDrawTime) {
    mem.set_s32(kPanelLit2, 1);
    const std::uint32_t moved = plant_image(65, 0x80330000);
    call(velm_s23_draw_panel);
    ASSERT_EQ(drawn_images().size(), 6u);
    EXPECT_EQ(drawn_images()[0].pixels, moved);
    EXPECT_EQ(drawn_images()[1].pixels, buttons[0][0]);
}

}  // namespace panel_test
