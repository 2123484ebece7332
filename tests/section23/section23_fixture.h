#pragma once
// Section 23's tests on the one section fixture (test_support/section_test.h): the minigame
// resident behind the framework, section 0 and the common overlay, with the framework's routines
// that the frame calls answering as themselves unless a test stands in for one.

#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "game/section23/addresses.h"
#include "game/section23/player.h"
#include "game/section_definitions.h"
#include "runtime/native_hooks.h"
#include "test_support/section_test.h"
#include "world_draw_fixture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace section23_test {

class Section23Test : public section23_test::WorldDrawTest {
protected:
    Section23Test()
        : WorldDrawTest(velm_section23_definition(),
                        {&velm_section20_definition(), &velm_section01_definition(), &velm_section00_definition()}) {
        ctx.r[reg::sp] = guest_sext32(kStackTop);
    }
    ~Section23Test() override { uninstall_native_hooks(); }

    game::section00::velm_game_state game_state() const { return game::section00::velm_game_state{mem}; }

    // The player character as its creation leaves it, on a model with no animation channels (the
    // model library leaves its time alone) whose ended flag a test may set.
    static constexpr std::uint32_t kPlayerModel = 0x80330000;
    void plant_player() const {
        const game::section00::objects::velm_object_record player{mem, game::section00::objects::record(1)};
        player.state = 1;
        player.part_handle(0) = kPlayerModel;
        player.part_handle(2) = 0xFFFFFFFFu;
    }
    void set_player_animation_ended(bool ended) const { mem.set_u8(kPlayerModel + 0x7C, ended ? 0x02 : 0x00); }

    // The 2D images drawn from here on, as the image draw receives them; none reaches the display
    // list.
    struct DrawnImage {
        float x, y;
        std::int32_t width, height;
        std::uint32_t scale_x, scale_y;  // float bits
        std::uint32_t pixels, palette, format;
        bool operator==(const DrawnImage&) const = default;
    };
    static std::vector<DrawnImage>& drawn_images() {
        static std::vector<DrawnImage> images;
        return images;
    }
    static void record_images() {
        drawn_images().clear();
        velm_native_localized_image_hook.install([](std::uint8_t* r, guest_context* c) {
            const GuestArgs a{r, c};
            drawn_images().push_back(
                {a.f12(), a.f14(), a.s32(2), a.s32(3), a.u32(4), a.u32(5), a.u32(6), a.u32(7), a.u32(8)});
            return true;
        });
    }
    // An image block at `block` (no palette) as the asset record `asset` holds it; the texels the
    // image draw is given for it.
    std::uint32_t plant_image(std::uint32_t asset, std::uint32_t block) {
        game::section00::asset_records(mem)[asset].data = block;
        return call(velm_image_block_pixels, {block}).v0();
    }

    // The recorded calls of the stand-in at `address`.
    std::vector<test_support::RecordedCall> calls_of(std::uint32_t address) const {
        std::vector<test_support::RecordedCall> out;
        for (const test_support::RecordedCall& call : calls.calls()) {
            if (call.address == address) {
                out.push_back(call);
            }
        }
        return out;
    }
    std::size_t count_of(std::uint32_t address) const { return calls_of(address).size(); }
};

}  // namespace section23_test
