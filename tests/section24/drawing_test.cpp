// The DRAW process and its item and shadow draws on a frame in building: the items' fixed range,
// the drop shadow by its height above the ground and the room for far draws, the twice-drawn items
// and the order of the draws, the pause menu last.
#include "game/section24/drawing.h"
#include "game/section00/collision.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_panel.h"
#include "game/section24/effect_pools.h"
#include "game/section24/ground_marks.h"
#include "game/section24/hud_face.h"
#include "game/section24/screen_images.h"
#include "runtime/native_hooks/world_module.h"
#include "section24_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace drawing_test {

using namespace game::section24;
namespace s0 = game::section00;
namespace s20 = game::section20;

class Drawing : public section24_test::Section24Test {
protected:
    Drawing() {
        begin_world_draw();
        // The entry's fog, which the actor's draws apply themselves.
        call().arg(0u).arg(0u).arg(0u).arg(255u).arg(980u).arg(1000u).call(velm_minigame_fog_set);
        stand_ins({s20::fn::velm_minigame_draw_objects, s20::fn::velm_minigame_timer_draw,
                   s20::fn::velm_minigame_draw_pause_menu});
        stand_in(s0::fn::velm_collision_query_height,
                 [this](std::uint8_t*, guest_context*) { mem.set_f32(s0::collision::kGroundResult, ground); });
        plant_hidden_model(actor_object, 0x80342000);
        object(kActorSlot).part_handle(2) = 0xFFFFFFFFu;
        object(kShadowSlot).state = 1;
        plant_hidden_model(object(kShadowSlot).address(), 0x80344000);
        actor().shadow_scale = 2.0f;
        // The HUD face's images, as the actor's creation loads them.
        for (std::uint32_t face = 0; face < kFaceCount; ++face) {
            mem.set_u32(kFaceImages + 4 * face, 60 + face);
            s0::asset_records(mem)[60 + face].data = 0x80320000 + 0x40 * face;
        }
        // The voice icons and the banners, as the entry loads them.
        for (std::uint32_t i = 0; i < 2; ++i) {
            mem.set_u32(kVoiceIconAssets + 4 * i, 70 + i);
            mem.set_u32(kBannerAssets + 4 * i, 72 + i);
            s0::asset_records(mem)[70 + i].data = 0x80321000 + 0x40 * i;
            s0::asset_records(mem)[72 + i].data = 0x80321100 + 0x40 * i;
        }
    }
    void plant_item(std::uint32_t slot, float x) const {
        object(slot).state = 1;
        place(slot, x, -4.0f, 2.5f);
        plant_hidden_model(object(slot).address(), 0x80350000 + 0x200 * slot);
        object(slot).part_handle(2) = 0xFFFFFFFFu;
    }
    std::size_t fogs() const { return calls_of(s20::fn::velm_minigame_apply_fog).size(); }

    float ground = 0.0f;
};

struct RangeCase {
    const char* name;
    float distance;
    float multiplier;
    bool room;
    bool drawn;
};

const RangeCase kRangeCases[] = {
    {"AtTwelveHundred", 1200.0f, 1.0f, true, true},
    {"JustPastTwelveHundred", 1200.001f, 1.0f, true, false},
    {"AtTwelveHundredWithAFarSetting", 1200.0f, 4.0f, true, true},
    {"JustPastWithAFarSetting", 1200.001f, 4.0f, true, false},
    {"AtTwelveHundredWithoutRoom", 1200.0f, 1.0f, false, true},
};

class ItemRange : public Drawing, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ItemRange, IsFixed) {
    const RangeCase& c = GetParam();
    static float multiplier;
    static bool room;
    multiplier = c.multiplier;
    room = c.room;
    velm_native_scale_draw_distance_squared.install([](float d) { return d * multiplier * multiplier; });
    velm_native_distance_has_room.install([] { return room; });
    plant_item(150, 100.0f + c.distance);
    call(velm_s24_draw_item, {150});
    EXPECT_EQ(fogs(), c.drawn ? 1u : 0u);
    EXPECT_EQ(object(150).view_x, (100.0f + c.distance) - 100.0f);
    call(velm_s24_draw_item_mode2, {150});
    EXPECT_EQ(fogs(), c.drawn ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Distances, ItemRange, ::testing::ValuesIn(kRangeCases),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

struct ShadowCase {
    const char* name;
    float height;  // of the actor above the ground
    bool room;
    bool drawn;
    float size;
};

// The shadow scale is 2.0: (800 - min(h, 500)) × 2 / 800.
const ShadowCase kShadowCases[] = {
    {"Low", 300.0f, true, true, 1.25f},
    {"HighKeepsItsSize", 600.0f, true, true, 0.75f},
    {"AtTheHighest", 1000.0f, true, true, 0.75f},
    {"AboveTheHighestHasNone", 1000.5f, true, false, 0.0f},
    {"WithoutRoomNone", 300.0f, false, false, 1.25f},
};

class Shadow : public Drawing, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(Shadow, FollowsTheHeight) {
    const ShadowCase& c = GetParam();
    static bool room;
    room = c.room;
    velm_native_distance_has_room.install([] { return room; });
    ground = 20.0f;
    place(kActorSlot, 130.0f, 20.0f + c.height, 40.0f);
    call(velm_s24_draw_shadow, {kActorSlot});
    EXPECT_EQ(fogs(), c.drawn ? 1u : 0u);
    if (c.height <= 1000.0f) {
        EXPECT_EQ(object(kShadowSlot).scale_x, c.size);
        EXPECT_EQ(object(kShadowSlot).scale_z, c.size);
        EXPECT_EQ(object(kShadowSlot).view_x, 30.0f);
        EXPECT_EQ(object(kShadowSlot).view_y, 29.0f);  // 5 above the ground, from -4
        EXPECT_EQ(object(kShadowSlot).view_z, 37.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, Shadow, ::testing::ValuesIn(kShadowCases),
                         [](const ::testing::TestParamInfo<ShadowCase>& info) { return std::string(info.param.name); });

TEST_F(Drawing, NoShadowWithoutTheShadowObject) {
    object(kShadowSlot).state = 0;
    call(velm_s24_draw_shadow, {kActorSlot});
    EXPECT_EQ(fogs(), 0u);
}

TEST_F(Drawing, ItemsOfSlotsDivisibleBy29AreDrawnTwice) {
    std::vector<std::size_t> fog_counts;
    for (const std::uint32_t slot : {0u, 116u, 117u, 145u, 174u, 175u}) {
        if (slot != 0) {
            plant_item(slot, 150.0f);
        }
        const std::size_t before = fogs();
        call(velm_s24_draw_process);
        fog_counts.push_back(fogs() - before);
        if (slot != 0) {
            object(slot).state = 0;
        }
    }
    const std::size_t base = fog_counts[0];
    EXPECT_EQ(fog_counts, (std::vector<std::size_t>{base, base + 2, base + 1, base + 2, base + 2, base + 1}));
}

TEST_F(Drawing, DrawsInTheGamesOrderThePauseMenuLast) {
    // The per-slot and image draws the process reaches by address, stood in to log the order.
    stand_ins({fn::velm_s24_target_mark_draw_step, fn::velm_s24_draw_impact_effect, fn::velm_s24_shot_mark_draw_step,
               fn::velm_s24_draw_hit_effect, fn::velm_s24_draw_count, fn::velm_s24_draw_left_icon,
               fn::velm_s24_draw_right_icon, fn::velm_s24_draw_voice_icon, fn::velm_s24_draw_banner});
    call(velm_s24_draw_process);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> log;
    for (const test_support::RecordedCall& c : calls.calls()) {
        if (c.address != s20::fn::velm_minigame_apply_fog && c.address != s0::fn::velm_collision_query_height) {
            log.emplace_back(c.address, c.args[0]);
        }
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> expected{{s20::fn::velm_minigame_draw_objects, 0},
                                                                  {s20::fn::velm_minigame_draw_objects, 1}};
    for (std::uint32_t n = 100; n < 200; ++n) {
        expected.emplace_back(fn::velm_s24_target_mark_draw_step, n);
    }
    for (const auto& [routine, first] :
         {std::pair{fn::velm_s24_draw_impact_effect, 70u}, std::pair{fn::velm_s24_shot_mark_draw_step, 60u},
          std::pair{fn::velm_s24_draw_hit_effect, 80u}}) {
        for (std::uint32_t n = first; n < first + 10; ++n) {
            expected.emplace_back(routine, n);
        }
    }
    ASSERT_GE(log.size(), expected.size() + 7);
    for (const std::uint32_t hud : {fn::velm_s24_draw_count, fn::velm_s24_draw_left_icon, fn::velm_s24_draw_right_icon,
                                    fn::velm_s24_draw_voice_icon, fn::velm_s24_draw_banner,
                                    s20::fn::velm_minigame_timer_draw, s20::fn::velm_minigame_draw_pause_menu}) {
        expected.emplace_back(hud, log[expected.size()].second);
    }
    EXPECT_EQ(log, expected);
}

}  // namespace drawing_test
