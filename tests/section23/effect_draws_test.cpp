// The effects' two shared draws: only an active effect within the draw distance is drawn, from
// its position relative to the view point, and nothing while the distance storage has no room.
#include "game/section00/model_instance.h"
#include "game/section23/shared_routines.h"
#include "section23_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace effect_draws_test {

namespace s0 = game::section00;
namespace s20 = game::section20;

struct EffectCase {
    const char* name;
    guest_func draw;
    std::uint32_t slot;
    std::int32_t state;
    float x;
    bool room;
    std::size_t drawn;
};

class EffectDraws : public section23_test::Section23Test, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectDraws, DrawActiveEffectsInRange) {
    const EffectCase& c = GetParam();
    begin_world_draw();
    const s0::objects::velm_object_record effect{mem, s0::objects::record(c.slot)};
    effect.state = c.state;
    effect.x = c.x;
    effect.y = 6.0f;
    effect.z = -7.5f;
    plant_hidden_model(effect.address(), 0x80340000);
    effect.part_handle(2) = 0xFFFFFFFFu;  // no sprite animation running
    velm_native_distance_has_room.install(c.room ? +[] { return true; } : +[] { return false; });
    call(c.draw, {c.slot});
    EXPECT_EQ(count_of(s20::fn::velm_minigame_apply_fog), c.drawn);
    if (c.state != 0) {
        EXPECT_EQ(effect.view_x, c.x - 100.0f);
        EXPECT_EQ(effect.view_y, 10.0f);
        EXPECT_EQ(effect.view_z, -10.0f);
    }
}

const EffectCase kEffectCases[] = {
    {"BurstInRange", velm_minigame_draw_object_mode2_sprite, 90, 1, 140.0f, true, 1},
    {"BurstJustInside", velm_minigame_draw_object_mode2_sprite, 99, 1, 8291.0f, true, 1},
    {"BurstBeyond", velm_minigame_draw_object_mode2_sprite, 95, 1, 8292.0f, true, 0},
    {"BurstReleased", velm_minigame_draw_object_mode2_sprite, 91, 0, 140.0f, true, 0},
    {"HitEffectInRange", velm_minigame_draw_object_mode2_anchor, 149, 1, -60.0f, true, 1},
    {"HitEffectNoRoom", velm_minigame_draw_object_mode2_anchor, 120, 1, 140.0f, false, 0},
    {"HitEffectReleased", velm_minigame_draw_object_mode2_anchor, 121, 0, 140.0f, true, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, EffectDraws, ::testing::ValuesIn(kEffectCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace effect_draws_test
