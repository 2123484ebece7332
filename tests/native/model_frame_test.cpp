// The native model frame: drawn models posed at the frame's moment by the game's pose build with
// the time word put back, the bones written back when the frame closes, the frame's ownership, the
// morph-bank check and the shortest-arc correction of rotation keys.
#include "model_fixture.h"
#include "slice_helpers.h"
#include "throws_message.h"

#include "game/section00/model_animation.h"
#include "native/native_scheduler.h"
#include "native/native_session.h"
#include "native/simulation_scope.h"

#include "test_support/guest_functions.h"

#include <stdexcept>

namespace model_frame_test {

using namespace model_test;

constexpr std::int64_t kTickClock = 1'000'000'000;
constexpr std::int64_t kFieldNanoseconds = 1'000'000'000 / 60;

class ModelFrame : public ModelFixture {
protected:
    ModelFrame() {
        // The pose build stand-in notes the time it was run at and poses the root bone.
        test_support::add_guest_function(game::section00::fn::velm_s0_800393C4,
                                         [this](std::uint8_t* rdram, guest_context* c) {
                                             const GuestMemory m{rdram};
                                             const std::uint32_t model = static_cast<std::uint32_t>(c->r[4]);
                                             posed_times.push_back(m.u32(model + 0x64));
                                             m.set_f32(m.u32(model + 0x5C) + 32, 45.0f);
                                         });
        test_support::add_guest_function(game::section00::fn::velm_anim_apply_morph_channel,
                                         [this](std::uint8_t*, guest_context* c) {
                                             bank_channel_entries.push_back(static_cast<std::uint32_t>(c->r[4]));
                                         });
    }

    // A model the game drew at time 2 and then stepped by `speed` in the tick that began at kTickClock.
    std::uint32_t drawn_and_stepped(float speed, std::uint8_t flags = 0) {
        const std::uint32_t model = create(0, 10.0f, 2.0f, flags);
        begin_tick(kTickClock);
        hook(site::kModelEvaluateSite, model);
        hook(site::kModelAdvanceSite, model, bits(speed));
        if ((flags & kModelPaused) == 0) {
            mem().set_f32(model + 0x64, 2.0f + speed);
        }
        return model;
    }

    std::vector<std::uint32_t> posed_times;
    std::vector<std::uint32_t> bank_channel_entries;
};

TEST_F(ModelFrame, ADrawnModelIsPosedAtTheFramesMomentAndPutBack) {
    const std::uint32_t model = drawn_and_stepped(1.0f);
    const std::uint32_t root = kBoneBase;
    mem().set_f32(root + 32, 10.0f);
    mem().set_u32(kCurrentModelWord, 0x80123450);
    native_model_evaluate_frame(native_model_simulation(), ram.rdram(), &ctx, kTickClock + kFieldNanoseconds, 0);
    // One field of a two-field tick: 2 + 1 * 0.5.
    EXPECT_EQ(posed_times, std::vector<std::uint32_t>{bits(2.5f)});
    EXPECT_EQ(bits(time_of(model)), bits(3.0f)) << "the game's time word is back";
    EXPECT_EQ(mem().u32(kCurrentModelWord), 0x80123450u);
    EXPECT_EQ(bits(mem().f32(root + 32)), bits(45.0f)) << "posed for the frame";
    EXPECT_TRUE(native_model_simulation().frame_active);
    native_model_end_native_frame(ram.rdram());
    EXPECT_EQ(bits(mem().f32(root + 32)), bits(10.0f)) << "the bones are the game's again";
    EXPECT_FALSE(native_model_simulation().frame_active);
}

TEST_F(ModelFrame, APoseBuildThatReleasesAnotherModelEndsTheFrameSoundly) {
    const std::uint32_t model = drawn_and_stepped(1.0f);
    std::vector<std::uint32_t> others;
    for (std::uint32_t i = 1; i <= 8; ++i) {
        others.push_back(create(i, 10.0f, 0.0f));
        hook(site::kModelEvaluateSite, others.back());
    }
    test_support::add_guest_function(game::section00::fn::velm_s0_800393C4, [&](std::uint8_t*, guest_context*) {
        for (const std::uint32_t other : others) {
            hook(site::kModelFreeSite, other);
        }
    });
    test_support::add_guest_function(game::section00::fn::velm_anim_apply_morph_channel,
                                     [](std::uint8_t*, guest_context*) {});
    native_model_evaluate_frame(native_model_simulation(), ram.rdram(), &ctx, kTickClock + kFieldNanoseconds, 0);
    native_model_end_native_frame(ram.rdram());
    EXPECT_EQ(native_model_simulation().records.size(), 1u);
    EXPECT_EQ(bits(time_of(model)), bits(3.0f));
}

TEST_F(ModelFrame, AModelDrawnAtRestRunsOnlyItsBankChannels) {
    const std::uint32_t model = drawn_and_stepped(1.0f, kModelPaused);
    mem().set_s32(model + 0x2C, 2);
    mem().set_s32(kChannelArrayBase, 1);
    mem().set_s32(kChannelArrayBase + 4, 0);
    mem().set_s32(kHeaderBase + 28, 10);
    native_model_evaluate_frame(native_model_simulation(), ram.rdram(), &ctx, kTickClock + kFieldNanoseconds, 0);
    EXPECT_TRUE(posed_times.empty());
    EXPECT_EQ(bank_channel_entries, std::vector<std::uint32_t>{kChannelArrayBase});
    EXPECT_FALSE(record(model).bones_saved);
    native_model_end_native_frame(ram.rdram());
    mem().set_s32(kChannelArrayBase + 4, 2);
    EXPECT_THROW_MESSAGE(native_model_evaluate_frame(native_model_simulation(), ram.rdram(), &ctx, kTickClock, 0),
                         std::logic_error, "Model channel index out of range");
    EXPECT_FALSE(native_model_simulation().frame_active) << "a failed frame is abandoned";
}

TEST_F(ModelFrame, ALatchedLoopThatPassedItsEndIsDrawnAtItsEnd) {
    const std::uint32_t model = create(0, 10.0f, 9.5f);
    begin_tick(kTickClock);
    {
        const velm::native_time::ContinuousSimulationScope scope(native_test::kHalfTick);
        step(model, 1.0f);
        native_model_sample_animation(ram.rdram(), model);
        hook(site::kModelEvaluateSite, model);
    }
    native_model_evaluate_frame(native_model_simulation(), ram.rdram(), &ctx, kTickClock, 0);
    native_model_end_native_frame(ram.rdram());
    EXPECT_EQ(posed_times, std::vector<std::uint32_t>{bits(10.0f)});
    EXPECT_EQ(bits(time_of(model)), bits(0.0f));
}

TEST_F(ModelFrame, AFrameOverrideOfTheLastSlicePosesItsFrame) {
    const std::uint32_t model = create(0, 10.0f, 2.0f);
    {
        const velm::native_time::ContinuousSimulationScope scope(native_test::kHalfTick);
        step(model, 1.0f);
        hook(site::kModelEvaluateSite, model);
        native_model_override_frame(native_model_simulation(), ram.rdram(), model, 7.25f);
        native_model_override_frame(native_model_simulation(), ram.rdram(), model, 10.5f);
    }
    native_model_evaluate_frame(native_model_simulation(), ram.rdram(), &ctx, kTickClock, 0);
    native_model_end_native_frame(ram.rdram());
    EXPECT_EQ(posed_times, std::vector<std::uint32_t>{bits(7.25f)}) << "a frame beyond the end is not taken";
    EXPECT_EQ(bits(time_of(model)), bits(2.5f));
}

TEST_F(ModelFrame, OnlyTheGamesOwnBankMayBeDrawn) {
    drawn_and_stepped(1.0f);
    mem().set_u32(kBankWord, 0);
    for (const std::uint32_t bank : {1u, 2u}) {
        EXPECT_THROW_MESSAGE(
            native_model_evaluate_frame(native_model_simulation(), ram.rdram(), &ctx, kTickClock, bank),
            std::logic_error, "Invalid model frame ownership");
    }
    EXPECT_THROW_MESSAGE(native_model_draw_frame(ram.rdram(), &ctx, kTickClock, 0), std::logic_error,
                         "Model frame without native ticket");
    EXPECT_THROW_MESSAGE(native_model_evaluate_frame(native_model_simulation(), ram.rdram(), &ctx, kTickClock - 1, 0),
                         std::logic_error, "Model clock moved backwards");
    EXPECT_FALSE(native_model_simulation().frame_active);
}

TEST_F(ModelFrame, TheMorphCheckFollowsTheFrameUnderConstruction) {
    using velm::native_session::NativeFrameClaim;
    using velm::native_session::NativeUnpublishedFrameScope;
    velm::native_session::NativeSession& session = velm::native_session::native_session();
    EXPECT_TRUE(native_model_morph_bank_check(ram.rdram())) << "no session: the game's own road";
    session.state = velm::native_session::kReserved;
    struct Case {
        const char* name;
        bool frame;
        std::uint32_t frame_bank;
        std::uint32_t game_bank;
        bool result;
    };
    const Case cases[] = {
        {"no frame under construction", false, 0, 0, false},
        {"the frame's bank", true, 1, 1, true},
    };
    for (const Case& c : cases) {
        NativeFrameClaim claim;
        claim.bank = c.frame_bank;
        mem().set_u32(kBankWord, c.game_bank);
        const NativeUnpublishedFrameScope scope(c.frame ? &claim : nullptr);
        EXPECT_EQ(native_model_morph_bank_check(ram.rdram()), c.result) << c.name;
    }
    NativeFrameClaim claim;
    claim.bank = 0;
    mem().set_u32(kBankWord, 1);
    {
        const NativeUnpublishedFrameScope scope(&claim);
        EXPECT_THROW_MESSAGE(native_model_morph_bank_check(ram.rdram()), std::logic_error,
                             "Morph bank does not match native frame ticket");
    }
    session.state = velm::native_session::kIdle;
}

// A rotation channel on bone 7's component 1, its four keys at times 0..3 in the animation data (key
// lists of rotations lie in the lower 4 MiB).
class RotationKeys : public ModelFixture {
protected:
    static constexpr std::uint32_t kAnimationData = 0x80340000;
    static constexpr std::uint32_t kKeyTable = 0x80350000;
    static constexpr std::int32_t kBoneId = 7;

    std::uint32_t model_with_keys(const std::array<float, 4>& values, float time, float first_key_time = 0.0f) {
        const std::uint32_t model = create(0, 10.0f, time);
        mem().set_u32(model + 0x04, kAnimationData);
        mem().set_u32(model + 0x1C, kKeyTable);
        mem().set_s32(kBoneBase + 4, kBoneId);
        mem().set_s32(kHeaderBase + 0, 5);
        mem().set_s32(kHeaderBase + 16, 1);
        mem().set_s32(kHeaderBase + 20, kBoneId);
        mem().set_s32(kHeaderBase + 24, 0);
        mem().set_s32(kKeyTable + 0, 0);
        mem().set_s32(kKeyTable + 8, 4);
        mem().set_u32(kKeyTable + 12, 0x100);
        for (std::uint32_t k = 0; k < 4; ++k) {
            mem().set_f32(kAnimationData + 0x100 + 8 * k, first_key_time + static_cast<float>(k));
            mem().set_f32(kAnimationData + 0x100 + 8 * k + 4, values[k]);
        }
        mem().set_f32(kBoneBase + 36, -1.0f);
        mem().set_u32(kCurrentModelWord, model);
        return model;
    }
};

TEST_F(RotationKeys, AHalfTurnBracketIsInterpolatedTheShortWayWhenItsNeighboursAgree) {
    struct Case {
        const char* name;
        std::array<float, 4> values;
        float time;
        float rotation;
    };
    const Case cases[] = {
        // Slopes 20, remainder(-340, 360) = 20, 20: (1.5 - 1) * 20 + 170.
        {"through 180", {150.0f, 170.0f, -170.0f, -150.0f}, 1.5f, 180.0f},
        {"a quarter into the bracket", {150.0f, 170.0f, -170.0f, -150.0f}, 1.25f, 175.0f},
        {"neighbours turn faster", {150.0f, 170.0f, -170.0f, -100.0f}, 1.5f, -1.0f},
        {"a bracket under half a turn", {0.0f, 10.0f, 20.0f, 30.0f}, 1.5f, -1.0f},
        {"outside the inner bracket", {150.0f, 170.0f, -170.0f, -150.0f}, 2.5f, -1.0f},
    };
    for (const Case& c : cases) {
        model_with_keys(c.values, c.time);
        {
            const velm::native_time::ContinuousSimulationScope scope(native_test::kHalfTick);
            native_model_fix_rotation_keys(ram.rdram());
        }
        EXPECT_EQ(bits(mem().f32(kBoneBase + 36)), bits(c.rotation)) << c.name;
    }
}

TEST_F(RotationKeys, TheBonesScaleFollowsItsKeysAcrossTheCorrectedBracket) {
    const std::uint32_t model = model_with_keys({150.0f, 170.0f, -170.0f, -150.0f}, 2.5f, 1.0f);
    // A scale channel on the same bone, component 0: keys (0, 1) (2, 2) (3, 1.5) (4, 2), slopes 0.5.
    mem().set_s32(model + 0x2C, 2);
    mem().set_s32(kChannelArrayBase, 0);
    mem().set_s32(kChannelArrayBase + 4, 1);
    mem().set_s32(kHeaderBase + 28, 6);
    mem().set_s32(kHeaderBase + 28 + 16, 0);
    mem().set_s32(kHeaderBase + 28 + 20, kBoneId);
    mem().set_s32(kHeaderBase + 28 + 24, 1);
    mem().set_s32(kKeyTable + 16, 0);
    mem().set_s32(kKeyTable + 16 + 8, 4);
    mem().set_u32(kKeyTable + 16 + 12, 0x200);
    const float keys[4][2] = {{0.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 1.5f}, {4.0f, 2.0f}};
    for (std::uint32_t k = 0; k < 4; ++k) {
        mem().set_f32(kAnimationData + 0x200 + 8 * k, keys[k][0]);
        mem().set_f32(kAnimationData + 0x200 + 8 * k + 4, keys[k][1]);
    }
    mem().set_f32(kBoneBase + 44, -1.0f);
    {
        const velm::native_time::ContinuousSimulationScope scope(native_test::kHalfTick);
        native_model_fix_rotation_keys(ram.rdram());
    }
    EXPECT_EQ(bits(mem().f32(kBoneBase + 36)), bits(180.0f));
    // (2.5 - 3) * 0.5 + 1.5.
    EXPECT_EQ(bits(mem().f32(kBoneBase + 44)), bits(1.25f));
}

TEST_F(RotationKeys, TheGamesOwnRoadIsLeftAlone) {
    model_with_keys({150.0f, 170.0f, -170.0f, -150.0f}, 1.5f);
    native_model_fix_rotation_keys(ram.rdram());
    EXPECT_EQ(bits(mem().f32(kBoneBase + 36)), bits(-1.0f));
}

TEST_F(RotationKeys, AKeyBlockBeyondGameRdramIsRefused) {
    model_with_keys({150.0f, 170.0f, -170.0f, -150.0f}, 1.5f);
    mem().set_u32(kKeyTable + 12, 0x4BFFF0);
    const velm::native_time::ContinuousSimulationScope scope(native_test::kHalfTick);
    EXPECT_THROW_MESSAGE(native_model_fix_rotation_keys(ram.rdram()), std::logic_error,
                         "Model animation address outside game RDRAM");
}

}  // namespace model_frame_test
