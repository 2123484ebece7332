// The ground marks and the images over the scene: a mark lies on the ground under its owner in
// the slope's two tilt angles and 5 above the ground, within 1200 units of the view point, and
// not at all more than 1000 under its owner; a shot's mark goes with its shot and a target's stays
// undrawn. The hit count is split into its two cells (the split's call reported as the section's
// own), the voice icon and the banner are chosen as the actor and the voice unit stand.
#include "game/section00/collision.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section20/minigame_pictures.h"
#include "game/section20/minigame_scene.h"
#include "game/section24/ground_marks.h"
#include "game/section24/screen_images.h"
#include "runtime/guest_frame.h"
#include "section24_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace marks_images_test {

using namespace game::section24;
namespace s0 = game::section00;
namespace s20 = game::section20;

class Marks : public section24_test::Section24Test {
protected:
    Marks() {
        begin_world_draw();
        stand_ins({s0::fn::velm_s0_8002E5D0, s0::fn::velm_s0_8002E214, s0::fn::velm_object_part_create_model,
                   s0::fn::velm_object_set_rotation_axis_order, s0::fn::velm_object_release_resources});
        stand_in(s0::fn::velm_collision_query_height, [this](std::uint8_t*, guest_context*) {
            const std::uint32_t floor = s0::collision::kGroundResult;
            mem.set_f32(floor, ground);
            for (std::uint32_t i = 0; i < 3; ++i) {
                mem.set_f32(floor + 4 + 4 * i, normal[i]);
            }
            mem.set_f32(floor + 16, -7.0f);
        });
    }
    std::size_t fogs() const { return calls_of(s20::fn::velm_minigame_apply_fog).size(); }
    // A live owner in `slot` whose mark is `mark`, both with a model.
    void plant_pair(std::uint32_t owner, std::uint32_t mark, float x, float y, float z) const {
        object(owner).state = 1;
        place(owner, x, y, z);
        object(mark).state = 1;
        plant_hidden_model(object(mark).address(), 0x80350000 + 0x200 * mark);
    }

    float ground = 7.5f;
    std::array<float, 3> normal{0.0f, 1.0f, 0.0f};
};

TEST_F(Marks, AShotsMarkLiesOnTheSlopeBelowItAtHalfSize) {
    normal = {0.6f, 0.8f, 0.0f};
    plant_pair(55, 63, 300.0f, 40.0f, -20.0f);
    mem.set_s32(shot_mark_owner(63), 55);
    call(velm_s24_shot_mark_draw_step, {63});
    EXPECT_EQ(fogs(), 1u);
    EXPECT_EQ(object(63).view_x, 200.0f);
    EXPECT_EQ(object(63).view_y, 16.5f);  // 5 above the ground, from the view point's -4
    EXPECT_EQ(object(63).view_z, -22.5f);
    // The slope's first and third tilt angles, as the game's tilt routine gives them.
    GuestStackFrame frame{&ctx, 16};
    call()
        .f12(0.6f)
        .f14(0.8f)
        .arg_float_bits(0.0f)
        .arg_float_bits(-7.0f)
        .arg(frame.local(0))
        .arg(frame.local(4))
        .arg(frame.local(8))
        .arg(frame.local(12))
        .call(velm_vector_tilt_angles);
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    EXPECT_EQ(bits(object(63).rotation_x), bits(mem.f32(frame.local(0))));
    EXPECT_EQ(object(63).rotation_y, 0.0f);
    EXPECT_EQ(bits(object(63).rotation_z), bits(mem.f32(frame.local(8))));
    EXPECT_NE(bits(mem.f32(frame.local(0))), bits(mem.f32(frame.local(8))));
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(object(63).scale(axis), 0.5f);
    }
}

struct RangeCase {
    const char* name;
    float distance;     // along x from the view point, the mark at the view point's height
    float over_ground;  // the owner's height above the ground
    bool drawn;
};

const RangeCase kRangeCases[] = {
    {"AtTwelveHundred", 1200.0f, 20.0f, true},
    {"JustPastTwelveHundred", 1200.01f, 20.0f, false},
    {"ExactlyAThousandAboveTheGround", 10.0f, 1000.0f, true},
    {"MoreThanAThousandAboveTheGround", 10.0f, 1000.5f, false},
};

class MarkRange : public Marks, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(MarkRange, BothMarksAreDrawnWithinTheirRangeOnly) {
    const RangeCase& c = GetParam();
    ground = -9.0f;  // the mark at the view point's height
    plant_pair(52, 61, 100.0f + c.distance, ground + c.over_ground, 2.5f);
    mem.set_s32(shot_mark_owner(61), 52);
    call(velm_s24_shot_mark_draw_step, {61});
    EXPECT_EQ(fogs(), c.drawn ? 1u : 0u);
    plant_pair(130, 230, 100.0f + c.distance, ground + c.over_ground, 2.5f);
    call(velm_s24_target_mark_draw_step, {130});
    EXPECT_EQ(fogs(), c.drawn ? 2u : 0u);
    if (c.drawn) {
        EXPECT_EQ(object(230).scale_y, 2.4f);
    }
    EXPECT_TRUE(calls_of(s0::fn::velm_object_release_resources).empty());
}

INSTANTIATE_TEST_SUITE_P(Ranges, MarkRange, ::testing::ValuesIn(kRangeCases),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST_F(Marks, AShotsMarkGoesWithItsShotATargetsStaysUndrawn) {
    plant_pair(58, 66, 150.0f, 20.0f, 0.0f);
    mem.set_s32(shot_mark_owner(66), 58);
    object(58).state = 0;
    call(velm_s24_shot_mark_draw_step, {66});
    const std::vector<test_support::RecordedCall> released = calls_of(s0::fn::velm_object_release_resources);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].args[0], s0::objects::record(66));
    EXPECT_EQ(released[0].args[1], 0xFFFFu);
    // An owner word that names no object slot has no shot either.
    plant_pair(59, 67, 150.0f, 20.0f, 0.0f);
    mem.set_s32(shot_mark_owner(67), 0x7FFFFFFF);
    call(velm_s24_shot_mark_draw_step, {67});
    EXPECT_EQ(calls_of(s0::fn::velm_object_release_resources).size(), 2u);
    plant_pair(177, 277, 150.0f, 20.0f, 0.0f);
    object(177).state = 0;
    call(velm_s24_target_mark_draw_step, {177});
    EXPECT_EQ(object(277).state, 1);
    EXPECT_EQ(fogs(), 0u);
    EXPECT_EQ(calls_of(s0::fn::velm_object_release_resources).size(), 2u);
}

TEST_F(Marks, ATargetsMarkIsMadeAHundredSlotsOn) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> loaded;  // object, item (the fifth argument)
    stand_in(s0::fn::velm_s0_8002E214, [&](std::uint8_t*, guest_context* c) {
        loaded.emplace_back(static_cast<std::uint32_t>(c->r[reg::a0]),
                            mem.u32(static_cast<std::uint32_t>(c->r[reg::sp]) + 16));
    });
    call(velm_s24_create_target_mark, {143});
    EXPECT_EQ(object(243).state, 1);
    EXPECT_EQ(loaded, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{s0::objects::record(243), 775}}));
    const std::vector<test_support::RecordedCall> axes = calls_of(s0::fn::velm_object_set_rotation_axis_order);
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_EQ(axes[0].args, (std::array<std::uint32_t, 4>{s0::objects::record(243), 2, 0, 1}));
}

class ScreenImages : public section24_test::Section24Test {
protected:
    ScreenImages() {
        begin_world_draw();
        // Two images of each pair, 4-bit blocks without a palette of their own.
        for (std::uint32_t i = 0; i < 2; ++i) {
            mem.set_u32(kVoiceIconAssets + 4 * i, 70 + i);
            mem.set_u32(kBannerAssets + 4 * i, 72 + i);
            s0::asset_records(mem)[70 + i].data = kVoiceBlocks[i];
            s0::asset_records(mem)[72 + i].data = kBannerBlocks[i];
        }
        mem.set_s32(kPhase, 1);
    }
    static constexpr std::array<std::uint32_t, 2> kVoiceBlocks{0x80321000, 0x80321100};
    static constexpr std::array<std::uint32_t, 2> kBannerBlocks{0x80321200, 0x80321300};
    static constexpr std::uint32_t kVoiceIconPixels = 0x801CA4AC;
    static constexpr std::uint32_t kBannerPixels = 0x801CA5F0;
};

struct VoiceCase {
    const char* name;
    std::int32_t state_step, listening;
    std::uint32_t icon;
};

const VoiceCase kVoiceCases[] = {
    {"ListeningAndIdleShowsTheFirst", 0, 1, 0},
    {"BusyShowsTheSecond", 1, 1, 1},
    {"NotListeningShowsTheSecond", 0, 0, 1},
    {"AnyOtherListeningWordShowsTheSecond", 0, 2, 1},
};

class VoiceIcon : public ScreenImages, public ::testing::WithParamInterface<VoiceCase> {};

TEST_P(VoiceIcon, ChosenByTheActorAndTheVoiceUnit) {
    actor().state_step = GetParam().state_step;
    mem.set_s32(kListening, GetParam().listening);
    call(velm_s24_draw_voice_icon);
    EXPECT_EQ(mem.u32(kVoiceIconPixels), kVoiceBlocks[GetParam().icon] + 16);
}

INSTANTIATE_TEST_SUITE_P(Icons, VoiceIcon, ::testing::ValuesIn(kVoiceCases),
                         [](const ::testing::TestParamInfo<VoiceCase>& info) { return std::string(info.param.name); });

struct BannerCase {
    const char* name;
    std::int32_t phase, counter, lying;
    std::int32_t banner;  // -1: none
};

const BannerCase kBannerCases[] = {
    {"FromPhase3NoneWhateverTheCounter", 3, 100, 1, -1},
    {"AHundredWithTheFlagClearShowsTheFirst", 2, 100, 0, 0},
    {"NinetyNineShowsTheSecond", 2, 99, 0, 1},
    {"FiftyShowsTheSecond", 0, 50, 0, 1},
    {"BelowFiftyShowsNone", 2, 49, 0, -1},
    {"TheFlagShowsTheSecondBelowFifty", 2, 10, 1, 1},
    {"TheFlagShowsTheSecondFromAHundred", 2, 100, 2, 1},
};

class Banner : public ScreenImages, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(Banner, ChosenByThePhaseTheStuckCounterAndTheFlag) {
    const BannerCase& c = GetParam();
    mem.set_s32(kPhase, c.phase);
    actor().stuck_counter = c.counter;
    actor().behaviour_mode = c.lying;
    mem.set_u32(kBannerPixels, 0xDEAD0000);
    call(velm_s24_draw_banner);
    EXPECT_EQ(mem.u32(kBannerPixels), c.banner < 0 ? 0xDEAD0000 : kBannerBlocks[c.banner] + 16);
}

INSTANTIATE_TEST_SUITE_P(Banners, Banner, ::testing::ValuesIn(kBannerCases),
                         [](const ::testing::TestParamInfo<BannerCase>& info) { return std::string(info.param.name); });

TEST_F(ScreenImages, TheIconsKeepTheirImagesAtLoading) {
    // Already loaded items: the load adds a reference and answers their record.
    const std::array<std::pair<std::uint32_t, std::int32_t>, 4> loaded{
        {{80, 2863}, {81, 2816}, {82, 3001}, {83, 3002}}};
    for (const auto& [index, item] : loaded) {
        const s0::velm_asset_record record = s0::asset_records(mem)[index];
        record.data = 0x80322000 + 0x100 * index;
        record.id = item;
        record.references = 1;
    }
    mem.set_s32(kVoiceIconItems, 3001);
    mem.set_s32(kVoiceIconItems + 4, 3002);
    call(velm_s24_load_left_icon);
    call(velm_s24_load_right_icon);
    call(velm_s24_load_voice_icons);
    EXPECT_EQ(mem.u32(0x801CA4A8), 80u);
    EXPECT_EQ(mem.u32(0x801CA4B4), 0x80322000u + 0x100 * 80 + 16);
    EXPECT_EQ(mem.u32(0x801CA3F0), 81u);
    EXPECT_EQ(mem.u32(0x801CA3C0), 0x80322000u + 0x100 * 81 + 16);
    EXPECT_EQ(mem.u32(kVoiceIconAssets), 82u);
    EXPECT_EQ(mem.u32(kVoiceIconAssets + 4), 83u);
}

struct CountCase {
    std::int32_t count;
    std::int16_t tens, units;
};

class HitCount : public ScreenImages, public ::testing::WithParamInterface<CountCase> {};

TEST_P(HitCount, SplitIntoTensAndUnitsAndDrawnAtTheBottomLeft) {
    test_support::MinigameLockstep lockstep;
    lockstep.expect_routines(velm_section24_definition(), {fn::velm_s24_count_display_step, fn::velm_s24_split_count});
    actor().collected = GetParam().count;
    test_support::run_as_caller(lockstep, ctx, [&] { call(velm_s24_count_display_step); });
    EXPECT_EQ(mem.s16(kDrawnCountCells), GetParam().tens);
    EXPECT_EQ(mem.s16(kDrawnCountCells + 2), GetParam().units);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reported;
    for (const test_support::MinigameHookEvent& event : lockstep.events()) {
        if (event.kind == test_support::MinigameHookEvent::call) {
            reported.emplace_back(event.address, event.flag);
        }
    }
    EXPECT_EQ(reported, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{fn::velm_s24_split_count, 1}}));
    std::vector<std::array<float, 3>> digits;  // x, y, digit
    stand_in(s20::fn::velm_minigame_large_digits2_draw, [&](std::uint8_t*, guest_context* c) {
        digits.push_back({std::bit_cast<float>(*guest_fpr_s_ptr(c, 12)), std::bit_cast<float>(*guest_fpr_s_ptr(c, 14)),
                          static_cast<float>(mem.s32(static_cast<std::uint32_t>(c->r[reg::sp]) + 16))});
    });
    call(velm_s24_draw_count);
    EXPECT_EQ(digits, (std::vector<std::array<float, 3>>{{48.0f, 200.0f, static_cast<float>(GetParam().tens)},
                                                         {72.0f, 200.0f, static_cast<float>(GetParam().units)}}));
}

INSTANTIATE_TEST_SUITE_P(Counts, HitCount, ::testing::Values(CountCase{7, 0, 7}, CountCase{85, 8, 5}));

}  // namespace marks_images_test
