// The fixed models: the alarm sound and the proximity models by phase and closeness, the poses in
// time with the proximity animation, the centre model's layer, the walks' ends, and the frames
// drawn between ticks, which neither start nor stop the alarm.
#include "game/section23/models.h"
#include "game/section00/model_instance.h"
#include "game/section00/sound_interface.h"
#include "game/section23/addresses.h"
#include "section23_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace models_test {

using namespace game::section23;
namespace s0 = game::section00;
namespace s20 = game::section20;

constexpr std::int32_t kNoEffect = -1;
constexpr std::int32_t kUntouchedId = -7;
constexpr std::uint32_t kModels = 0x80340000;

class Models : public section23_test::Section23Test {
protected:
    Models() {
        begin_world_draw();
        for (std::uint32_t slot = 150; slot < 152; ++slot) {
            place(slot, 10.0f * static_cast<float>(slot), 1.0f, -2.0f);
        }
        for (std::uint32_t slot = 160; slot < 166; ++slot) {
            place(slot, 3.0f * static_cast<float>(slot), -1.0f, 4.0f);
        }
        place(kCentreSlot, 50.0f, 0.0f, 0.0f);
        mem.set_s32(kAlarmSound, kNoEffect);
        effect_slot(0).id = kUntouchedId;
    }
    static std::uint32_t model_of(std::uint32_t slot) { return kModels + 0x200 * slot; }
    void place(std::uint32_t slot, float x, float y, float z) const {
        const s0::objects::velm_object_record record{mem, s0::objects::record(slot)};
        record.state = 1;
        record.x = x;
        record.y = y;
        record.z = z;
        plant_hidden_model(record.address(), model_of(slot));
        // Its one node has no mesh, so a shown model draws nothing either.
        const s0::velm_model_instance model{mem, model_of(slot)};
        model.single_mesh = s0::velm_model_instance::kDrawNodeTree;
        s0::velm_model_node{mem, model.root}.mesh = -1;
    }
    void target(std::uint32_t slot, float x) const {
        const s0::objects::velm_object_record record{mem, s0::objects::record(slot)};
        record.state = 1;
        record.x = x;
    }
    bool hidden(std::uint32_t slot) const {
        return (s0::velm_model_instance{mem, model_of(slot)}.flags & s0::velm_model_instance::kHidden) != 0;
    }
    s0::velm_sound_slot effect_slot(std::uint32_t n) const {
        return {mem, s0::kEffectSlots + s0::velm_sound_slot::kSize * n};
    }
    std::size_t drawn() const { return count_of(s20::fn::velm_minigame_apply_fog); }
};

struct AlarmCase {
    const char* name;
    std::int32_t phase;
    float target_x;
    std::int32_t held;
    bool no_free_slot;
    std::int32_t held_after;
    std::int32_t started_id;  // the id effect slot 0 holds afterwards
    std::size_t drawn;
    bool hidden_after;
};

class Alarm : public Models, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(Alarm, FollowsTheClosestTarget) {
    const AlarmCase& c = GetParam();
    mem.set_s32(kPhase, c.phase);
    target(30, 900.0f);
    target(47, c.target_x);
    mem.set_s32(kAlarmSound, c.held);
    if (c.no_free_slot) {
        mem.set_u32(s0::kSoundOff, 1);  // the effect player starts nothing
    }
    call(velm_s23_draw_proximity_models);
    EXPECT_EQ(mem.s32(kAlarmSound), c.held_after);
    EXPECT_EQ(effect_slot(0).id, c.started_id);
    EXPECT_EQ(drawn(), c.drawn);
    EXPECT_EQ(hidden(150), c.hidden_after);
    EXPECT_EQ(hidden(151), c.hidden_after);
}

// The planted models start hidden; only the end of play hides them on purpose.
const AlarmCase kAlarmCases[] = {
    {"PlayCloseStarts", 2, 349.99997f, kNoEffect, false, 0, kAlarmEffect, 2, true},
    {"PlayAt350IsNotClose", 2, 350.0f, kNoEffect, false, kNoEffect, kUntouchedId, 0, true},
    {"PlayHeldStaysWhileClose", 2, 100.0f, 0, false, 0, kUntouchedId, 2, true},
    {"PlayHeldStopsWhenNoneIsClose", 2, 600.0f, 0, false, kNoEffect, kUntouchedId, 0, true},
    // The -1 of an effect player with no free slot is kept, and the next frame tries again.
    {"PlayNoFreeSlot", 2, 100.0f, kNoEffect, true, kNoEffect, kUntouchedId, 2, true},
    {"ReadyCloseIsSilent", 1, 100.0f, kNoEffect, false, kNoEffect, kUntouchedId, 2, true},
    {"GlideStopsAndHides", 3, 100.0f, 0, false, kNoEffect, kUntouchedId, 2, true},
    {"ResultDrawsHiddenWithNoneClose", 4, 600.0f, kNoEffect, false, kNoEffect, kUntouchedId, 2, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, Alarm, ::testing::ValuesIn(kAlarmCases),
                         [](const auto& info) { return std::string(info.param.name); });

// While the same alarm effect still plays, a new one is not started.
TEST_F(Models, TheAlarmDoesNotStartOverItself) {
    mem.set_s32(kPhase, kPhasePlay);
    target(31, 20.0f);
    effect_slot(3).handle = 0x44;
    effect_slot(3).id = kAlarmEffect;
    call(velm_s23_draw_proximity_models);
    EXPECT_EQ(mem.s32(kAlarmSound), kNoEffect);
    EXPECT_EQ(effect_slot(0).id, kUntouchedId);
}

TEST_F(Models, AFrameDrawnBetweenTicksNeitherStartsNorStopsTheAlarm) {
    mem.set_u32(s0::kDrawnFlag, 1);  // a frame was built since the last tick
    mem.set_s32(kPhase, kPhasePlay);
    target(31, 20.0f);
    call(velm_s23_draw_proximity_models);
    EXPECT_EQ(mem.s32(kAlarmSound), kNoEffect);
    EXPECT_EQ(drawn(), 2u);  // the models still show the close target

    mem.set_s32(kAlarmSound, 0);
    mem.set_s32(kPhase, kPhaseGlide);
    call(velm_s23_draw_proximity_models);
    EXPECT_EQ(mem.s32(kAlarmSound), 0);

    mem.set_u32(s0::kDrawnFlag, 0);  // a tick ran since
    call(velm_s23_draw_proximity_models);
    EXPECT_EQ(mem.s32(kAlarmSound), kNoEffect);
}

struct PoseCase {
    const char* name;
    float target_x;
    float proximity_time;
    std::array<bool, 6> visible;  // slots 160-165
};

class Poses : public Models, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(Poses, ShowOnePosePerFigure) {
    const PoseCase& c = GetParam();
    target(58, c.target_x);
    s0::velm_model_instance{mem, model_of(150)}.time = c.proximity_time;
    call(velm_s23_draw_pose_models);
    std::array<bool, 6> visible{};
    for (std::uint32_t i = 0; i < 6; ++i) {
        visible[i] = !hidden(160 + i);
    }
    EXPECT_EQ(visible, c.visible);
    EXPECT_EQ(drawn(), 6u);
}

const PoseCase kPoseCases[] = {
    {"NoneCloseRests", 350.0f, 20.0f, {true, false, false, true, false, false}},
    {"CloseBefore18", 349.0f, 17.999998f, {false, true, false, false, true, false}},
    {"CloseFrom18", 349.0f, 18.0f, {false, false, true, false, false, true}},
    {"CloseAt30", 349.0f, 30.0f, {false, false, true, false, false, true}},
    {"ClosePast30", 349.0f, 30.000002f, {false, true, false, false, true, false}},
};
INSTANTIATE_TEST_SUITE_P(Cases, Poses, ::testing::ValuesIn(kPoseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The pose walk ends at the first free slot, the proximity walk at the first model beyond the draw
// distance; a model beyond it keeps its view-relative position for this view.
TEST_F(Models, TheWalksEndAtAFreeSlotOrBeyondTheDistance) {
    target(30, 100.0f);
    s0::objects::velm_object_record{mem, s0::objects::record(162)}.state = 0;
    call(velm_s23_draw_pose_models);
    EXPECT_EQ(drawn(), 2u);
    EXPECT_TRUE(hidden(163));  // not reached: the rest pose stays as planted

    mem.set_s32(kPhase, kPhasePlay);
    const s0::objects::velm_object_record far{mem, s0::objects::record(150)};
    far.x = 8292.5f;  // 8192.5 from the view point
    call(velm_s23_draw_proximity_models);
    EXPECT_EQ(drawn(), 2u);
    EXPECT_EQ(far.view_x, 8192.5f);
}

// The centre model is drawn in draw mode 1 inside widescreen layer 24, which is closed also when
// the model is not drawn; with no room in the distance storage nothing is drawn.
TEST_F(Models, TheCentreModelIsDrawnInsideItsLayer) {
    static std::vector<std::int32_t> layers;
    layers.clear();
    velm_native_widescreen_layer_begin.install(
        [](std::uint8_t*, guest_context*, std::uint32_t layer) { layers.push_back(static_cast<std::int32_t>(layer)); });
    velm_native_widescreen_layer_end.install([](std::uint8_t*, guest_context*, std::uint32_t layer) {
        layers.push_back(-static_cast<std::int32_t>(layer));
    });
    call(velm_s23_draw_centre_model);
    EXPECT_EQ(drawn(), 1u);
    const s0::objects::velm_object_record centre{mem, s0::objects::record(kCentreSlot)};
    EXPECT_EQ(centre.view_x, -50.0f);
    EXPECT_EQ(centre.view_y, 4.0f);
    EXPECT_EQ(centre.view_z, -2.5f);
    velm_native_distance_has_room.install([] { return false; });
    call(velm_s23_draw_centre_model);
    centre.state = 0;
    call(velm_s23_draw_centre_model);
    EXPECT_EQ(drawn(), 1u);
    EXPECT_EQ(layers, (std::vector<std::int32_t>{24, -24, 24, -24, 24, -24}));
}

}  // namespace models_test
