// The pickups: their kind scale and creation with the twinkle ring, the common contact, the state
// machine's timings (scatter, grow, ring), the kinds' one-time flags, the collection with its
// sound, its burst pieces and the twinkles it releases, and the double steps the preview may take.
#include "../section00/trig_constants.h"
#include "game/section00/progress_record.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section03/contact_handling.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_motion.h"
#include "game/section03/pickup_collection.h"
#include "game/section03/pickup_kinds.h"
#include "game/section03/pickup_states.h"
#include "game/section03/world_globals.h"
#include "object_world_fixture.h"
#include "runtime/native_hooks/world_module.h"
#include "sound_stage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace pickup_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::ObjectWorldTest;

constexpr std::uint32_t kKindScales = 0x801FC730;
constexpr std::uint32_t kKindScaleFactor = 0x802116A0;
constexpr std::uint32_t kGrowRadians = 0x802116A8;
constexpr std::uint32_t kRingFlightRadians = 0x802116C8;
constexpr std::uint32_t kRingCircleRadians = 0x802116D0;
constexpr std::uint32_t kBurstDelayLimit = 0x80211740;
constexpr std::uint32_t kWorks = 0x80600000;

class PickupTest : public ObjectWorldTest {
protected:
    PickupTest() {
        section00_test::plant_trig_constants(mem);
        mem.set_f64(kHeadingVelocityRadians, std::numbers::pi / 180.0);
        mem.set_f64(kUnsignedWordLift, 4294967296.0);
        mem.set_f64(kGrowRadians, std::numbers::pi / 180.0);
        mem.set_f64(kRingFlightRadians, std::numbers::pi / 180.0);
        mem.set_f64(kRingCircleRadians, std::numbers::pi / 180.0);
        mem.set_f64(kBurstDelayLimit, 3.0);
        // Each kind's scale halfword its own: kind k scales by (k - 100) / 4.
        mem.set_f64(kKindScaleFactor, 0.25);
        for (std::int16_t k = kFirstPickupKind; k <= kLastPickupKind; ++k) {
            mem.set_s16(kKindScales + 2u * static_cast<std::uint32_t>(k - kFirstPickupKind),
                        static_cast<std::int16_t>(k - 100));
        }
        velm_spawn_context{mem, kSpawnContext}.spawn_point = -1;
        // The kinds' lists at their addresses, the twinkle's and the burst piece's.
        const std::pair<std::int16_t, std::uint32_t> lists[] = {
            {114, 0x801FC7E0}, {117, 0x801FC7FC}, {118, 0x801FC818},   {119, 0x801FC834},     {120, 0x801FC850},
            {122, 0x801FC878}, {123, 0x801FC894}, {129, kTwinkleList}, {130, kBurstPieceList}};
        for (const auto& [k, at] : lists) {
            plant_at(at, objects({object(static_cast<std::uint16_t>(k))}));
        }
        mem.set_u32(kPlayerObject, object_record_address(1));
        for (std::uint32_t k = 0; k < game::section00::kEffectSlotCount; ++k) {
            mem.set_s32(game::section00::kEffectSlots + game::section00::velm_sound_slot::kSize * k + 0x4, -1);
        }
    }

    void plant_at(std::uint32_t at, const std::vector<std::uint16_t>& values) const {
        for (std::size_t i = 0; i < values.size(); ++i) {
            mem.set_u16(at + 2 * static_cast<std::uint32_t>(i), values[i]);
        }
    }
    void spawn_at(std::int16_t x, std::int16_t y, std::int16_t z, std::int16_t parameter_d = 0) const {
        const velm_spawn_context spawn{mem, kSpawnContext};
        spawn.x = x;
        spawn.y = y;
        spawn.z = z;
        spawn.parameter[0] = 45;
        spawn.parameter5 = parameter_d;
    }
    void set_area(std::int16_t area) const { game::section00::velm_game_state{mem}.current_area_number = area; }
    void set_flag(std::int32_t f) { call(velm_event_flag_set, {static_cast<std::uint32_t>(f)}); }
    bool flag(std::int32_t f) { return call(velm_event_flag_test, {static_cast<std::uint32_t>(f)}).v0() != 0; }
    std::int32_t live_of_kind(std::int16_t k) const {
        std::int32_t n = 0;
        for (std::int32_t slot = kFirstWorldObjectSlot; slot < 80; ++slot) {
            n += record(slot).state != 0 && work(slot).kind == k ? 1 : 0;
        }
        return n;
    }
    // A pickup of `kind` made as its spawn routine makes it.
    std::int32_t make(std::int16_t kind, std::int32_t state) {
        const std::uint32_t r =
            create_group(list(objects({object(static_cast<std::uint16_t>(kind))})), 0.0f, 0.0f, 0.0f, 0.0f);
        record(slot_of(r)).state = state;
        return slot_of(r);
    }
    void run(std::int32_t slot, guest_func routine = velm_pickup_frame) {
        mem.set_u32(kCurrentObject, record(slot).address());
        mem.set_u32(kCurrentWork, record(slot).work);
        call(routine);
    }
    void touch(std::int32_t slot, guest_func contact, std::int32_t code) {
        mem.set_s32(kContactCode, code);
        run(slot, contact);
    }
    velm_pickup_work pickup(std::int32_t slot) const { return {mem, record(slot).work}; }
    std::int32_t last_sound() const { return mem.s32(game::section00::kEffectSlots + 0x4); }

    section03_test::SoundStage sound{mem};
};

TEST_F(PickupTest, AKindsScaleIsItsHalfwordTimesTheFactorAndOtherKindsKeepTheirs) {
    for (const std::int16_t k : {110, 111, 128, 129}) {
        SCOPED_TRACE(k);
        const std::int32_t slot = make(k, 1);
        record(slot).scale_x = 7.0f;
        call(velm_pickup_apply_kind_scale, {record(slot).address()});
        const float expected = k >= 111 && k <= 128 ? static_cast<float>((k - 100) * 0.25) : 7.0f;
        EXPECT_EQ(bits(record(slot).scale_x), bits(expected));
    }
}

TEST_F(PickupTest, CreationWithTheRingGivesThreeTwinklesNumberedByTheirSlot) {
    spawn_at(10, 20, -30);
    const std::uint32_t created = call(velm_pickup_create, {0x801FC7E0, 1}).v0();
    ASSERT_NE(created, 0u);
    const std::int32_t slot = slot_of(created);
    EXPECT_EQ(bits(record(slot).x), bits(10.0f));
    EXPECT_EQ(bits(record(slot).z), bits(-30.0f));
    EXPECT_EQ(bits(record(slot).rotation_y), bits(45.0f));
    EXPECT_EQ(bits(record(slot).scale_x), bits(3.5f));
    EXPECT_EQ(bits(pickup(slot).base_scale), bits(3.5f));
    for (std::int32_t i = 0; i < kTwinkles; ++i) {
        const std::int16_t child = work(slot).child[i];
        ASSERT_NE(child, -1) << i;
        EXPECT_EQ(work(child).kind, 129);
        EXPECT_EQ(pickup(child).parameter, i);
        EXPECT_EQ(work(child).parent, slot);
    }
    EXPECT_EQ(work(slot).child[3], -1);
    const std::uint32_t plain = call(velm_pickup_create, {0x801FC7E0, 0}).v0();
    EXPECT_EQ(work(slot_of(plain)).child[0], -1) << "no ring";
}

TEST_F(PickupTest, OnlyTheCollectionCodeCollects) {
    const std::int32_t slot = make(115, 3);
    work(slot).velocity_x = 1.0f;
    work(slot).first_call = 1;
    for (const std::int32_t code : {0, 1, 2, 4}) {
        touch(slot, velm_pickup_contact_default, code);
        EXPECT_EQ(record(slot).state, 3) << code;
    }
    touch(slot, velm_pickup_contact_default, kContactTouched);
    EXPECT_EQ(record(slot).state, pickup_state::kCollected);
    EXPECT_EQ(work(slot).first_call, 0);
    EXPECT_EQ(work(slot).hit_flash, 0);
    EXPECT_EQ(bits(work(slot).velocity_x), bits(0.0f));
}

TEST_F(PickupTest, GrowReachesItsQuarterTurnOnTheEighteenthFrameAndIsCollected) {
    const std::int32_t slot = make(111, pickup_state::kGrow);
    for (std::int32_t frame = 1; frame <= 17; ++frame) {
        run(slot);
    }
    EXPECT_EQ(record(slot).state, pickup_state::kGrow);
    EXPECT_EQ(work(slot).counter[0], 85);
    run(slot);
    EXPECT_EQ(record(slot).state, pickup_state::kCollected);
    EXPECT_EQ(work(slot).counter[0], 90);
    EXPECT_EQ(work(slot).first_call, 0);
    const float quarter = call().f12(static_cast<float>(90 * (std::numbers::pi / 180.0))).call(velm_sinf).f0();
    EXPECT_EQ(bits(record(slot).scale_y), bits(quarter));
}

TEST_F(PickupTest, ARingWithTargetZeroEndsOnTheFirstFrameOfItsCircle) {
    const std::int32_t slot = make(111, pickup_state::kRing);
    work(slot).home_x = 400;
    work(slot).home_y = 150;
    pickup(slot).parameter = 0;
    for (std::int32_t frame = 1; frame <= 18; ++frame) {
        run(slot);
    }
    EXPECT_EQ(work(slot).counter[0], 1) << "the flight took 18 frames";
    EXPECT_EQ(work(slot).counter[1], 0);
    EXPECT_EQ(record(slot).state, pickup_state::kRing);
    run(slot);
    EXPECT_EQ(record(slot).state, pickup_state::kIdle);
    EXPECT_EQ(work(slot).counter[1], 0);
    EXPECT_EQ(bits(record(slot).x), bits(0.0f));
    const float cos0 = call().f12(0.0f).call(velm_cosf).f0();
    EXPECT_EQ(bits(record(slot).z), bits(300.0f * cos0));
}

TEST_F(PickupTest, AScatterLastsTenFramesAndTheSixthBounceOnlyTurns) {
    const std::int32_t slot = make(111, pickup_state::kScatter);
    std::int32_t frames = 0;
    while (record(slot).state == pickup_state::kScatter && frames < 20) {
        run(slot);
        ++frames;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(record(slot).state, pickup_state::kIdle);

    const std::int32_t bounced = make(111, pickup_state::kScatter);
    for (std::int32_t frame = 1; frame <= 6; ++frame) {
        work(bounced).contact_slot = 1;
        work(bounced).contact_type = 1;
        work(bounced).contact_direction = 10.0f * static_cast<float>(frame);
        run(bounced);
        EXPECT_EQ(bits(work(bounced).heading), bits(10.0f * static_cast<float>(frame) + 180.0f)) << frame;
        EXPECT_EQ(work(bounced).counter[0], frame < 5 ? frame : 5) << frame;
        EXPECT_EQ(bits(work(bounced).speed), bits(frame <= 5 ? 20.0f : 18.0f)) << frame;
    }
}

TEST_F(PickupTest, OneTimePickupsAreNotCreatedAgainOnceTheirFlagIsSet) {
    struct Case {
        const char* what;
        guest_func spawn;
        guest_func contact;
        std::int16_t area;
        std::int16_t parameter;
        std::int32_t flag;
        bool again;
    };
    const Case cases[] = {
        {"117 by its parameter", velm_pickup_spawn_117, velm_pickup_contact_param_flag, 100, 40, 40, false},
        {"119 by its parameter", velm_pickup_spawn_119, velm_pickup_contact_param_flag, 100, 41, 41, false},
        {"119 with parameter 0", velm_pickup_spawn_119, velm_pickup_contact_param_flag, 100, 0, 0, true},
        {"120 by flag 68", velm_pickup_spawn_120, velm_pickup_contact_120, 100, 0, 68, false},
        {"118 in area 160", velm_pickup_spawn_118, velm_pickup_contact_118, 160, 0, 25, false},
        {"118 in area 165", velm_pickup_spawn_118, velm_pickup_contact_118, 165, 0, 30, true},
        {"123 in area 251", velm_pickup_spawn_123, velm_pickup_contact_123, 251, 0, 93, false},
        {"126 in area 279", velm_pickup_spawn_126, velm_pickup_contact_126, 279, 0, 108, false},
        {"126 in area 281", velm_pickup_spawn_126, velm_pickup_contact_126, 281, 0, 111, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_area(c.area);
        spawn_at(0, 0, 0, c.parameter);
        const std::uint32_t before = call(velm_object_find_free_slot).v0();
        call(c.spawn);
        ASSERT_NE(record(static_cast<std::int32_t>(before)).state, 0);
        const std::int32_t slot = static_cast<std::int32_t>(before);
        touch(slot, c.contact, 1);
        EXPECT_FALSE(flag(c.flag)) << "a hit that leaves hit points collects nothing";
        touch(slot, c.contact, kContactTouched);
        EXPECT_TRUE(flag(c.flag));
        EXPECT_EQ(record(slot).state, pickup_state::kCollected);
        const std::uint32_t next = call(velm_object_find_free_slot).v0();
        call(c.spawn);
        EXPECT_EQ(record(static_cast<std::int32_t>(next)).state != 0, c.again);
        call(velm_object_destroy_with_drop, {record(slot).address()});
        if (c.again) {
            call(velm_object_destroy_with_drop, {record(static_cast<std::int32_t>(next)).address()});
        }
        for (std::int32_t w = 0; w < game::section00::kFlagWords; ++w) {
            game::section00::velm_game_state{mem}.flag_word(w) = 0;
        }
    }
}

TEST_F(PickupTest, TheCollectionSoundIs207ForKinds119And122And208For117) {
    for (const auto& [k, effect] :
         {std::pair{119, 207}, std::pair{122, 207}, std::pair{117, 208}, std::pair{111, 207}}) {
        SCOPED_TRACE(k);
        mem.set_s32(game::section00::kEffectSlots + 0x4, -1);
        const std::int32_t slot = make(static_cast<std::int16_t>(k), pickup_state::kCollected);
        run(slot);
        EXPECT_EQ(last_sound(), effect);
        EXPECT_EQ(bits(work(slot).velocity_y), bits(40.0f - 4.0f)) << "the jump, after one fall step";
    }
}

TEST_F(PickupTest, ACollectionThrowsSixBurstPiecesAndItsTwinklesDieOnTheirNextUpdate) {
    spawn_at(0, 0, 0);
    const std::int32_t slot = slot_of(call(velm_pickup_create, {0x801FC7E0, 1}).v0());
    std::vector<std::int32_t> twinkles;
    for (std::int32_t i = 0; i < kTwinkles; ++i) {
        twinkles.push_back(work(slot).child[i]);
        run(twinkles.back(), velm_pickup_twinkle_update);
    }
    touch(slot, velm_pickup_contact_plain, kContactTouched);
    run(slot);
    EXPECT_EQ(live_of_kind(130), kBurstPieces);
    for (const std::int32_t t : twinkles) {
        EXPECT_EQ(work(t).parent, -1);
        EXPECT_NE(record(t).state, 0) << "detached, not yet destroyed";
        run(t, velm_pickup_twinkle_update);
        EXPECT_EQ(record(t).state, 0) << t;
    }
}

// After its first frame a falling sparkle lives while it is above 50 and goes once it is at 50.
TEST_F(PickupTest, AFallingSparkleGoesAtHeight50) {
    struct Case {
        float y;
        bool lives;
    };
    for (const Case c : {Case{50.0f, false}, Case{50.000003814697266f, true}, Case{49.0f, false}}) {
        SCOPED_TRACE(c.y);
        const std::int32_t slot = make(131, 1);
        record(slot).y = 500.0f;
        run(slot, velm_sparkle_fall_update);
        ASSERT_NE(record(slot).state, 0);
        record(slot).y = c.y;
        run(slot, velm_sparkle_fall_update);
        EXPECT_EQ(record(slot).state != 0, c.lives);
        if (c.lives) {
            call(velm_object_destroy_with_drop, {record(slot).address()});
        }
    }
}

// A preview that takes the tick's last fall of a collected pickup runs the game's fall from the
// registers at the fall's site, so they hold the call's arguments there; the caller's f20 survives.
TEST_F(PickupTest, TheCollectedFallSiteHoldsTheFallsArgumentsAndKeepsTheCallersF20) {
    static std::vector<std::uint32_t> seen;
    seen.clear();
    velm_native_preview_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t key) -> std::int32_t {
        if (key != site::kCollectedFallSite) {
            return 0;
        }
        seen = {static_cast<std::uint32_t>(c->r[reg::a0]), static_cast<std::uint32_t>(c->r[reg::a1]),
                static_cast<std::uint32_t>(c->r[reg::a2]), static_cast<std::uint32_t>(c->r[reg::a3]),
                *guest_fpr_s_ptr(c, 20)};
        return 1;
    });
    const std::int32_t slot = make(117, pickup_state::kCollected);
    pickup(slot).first_call = 1;
    work(slot).velocity_y = 12.0f;
    ctx.r[reg::a1] = ctx.r[reg::a2] = ctx.r[reg::a3] = 0x11;
    guest_set_fpr_s(&ctx, 20, 3.25f);
    run(slot, velm_s3_core_801EC598);
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{record(slot).address(), 0u, 0u, 0u, bits(0.0f)}));
    EXPECT_EQ(bits(guest_fpr_s(&ctx, 20)), bits(3.25f));
    EXPECT_EQ(bits(work(slot).velocity_y), bits(12.0f)) << "the preview took the fall";
}

// The collected pickup's shrink and the burst pieces' grow and shrink are double steps: at each site
// f0 holds the value and f2 the game's step, both as doubles, and a preview that did the step leaves
// its double result in f0, which the game rounds to the stored float.
struct DoubleStepCase {
    const char* what;
    std::uint32_t site;
    guest_func routine;
    std::int16_t kind;
    bool rising;
    double value;
    double step;
    float own;  // the game's own step, by hand
};

class PickupDoubleStepTest : public PickupTest, public ::testing::WithParamInterface<DoubleStepCase> {
protected:
    static constexpr double kAnswer = 0.40625;
    static inline std::uint32_t answered_site = 0;
    static inline std::vector<double> seen;

    PickupDoubleStepTest() {
        mem.set_f64(0x80211708, 0.0625);   // the collected pickup's shrink step
        mem.set_f64(0x80211710, 0.01);     // its end scale
        mem.set_f64(0x80211750, 0.125);    // the burst piece's shrink step
        mem.set_f64(0x80211758, 0.01);     // its end scale
        mem.set_f64(0x80211760, 0.25);     // its object's growth
        mem.set_f64(0x80211768, 0.03125);  // its part's growth
        seen.clear();
        velm_native_preview_hook.install([](std::uint8_t*, guest_context* ctx, std::uint32_t site) -> std::int32_t {
            switch (site) {
                case site::kCollectedTopSite:
                    ctx->f[0].fl = -1.0f;  // past the jump's top: the shrinking branch
                    return 0;
                case site::kCollectedFallSite:
                case site::kCollectedEndSite:
                case site::kBurstFallSite:
                case site::kBurstEndSite:
                    return 1;  // no fall and no end: only the step under test
                default:
                    break;
            }
            if (site != GetParam().site) {
                return 0;
            }
            seen = {ctx->f[0].d, ctx->f[2].d};
            if (site != answered_site) {
                return 0;
            }
            ctx->f[0].d = kAnswer;
            return 1;
        });
    }

    // The step's object after one run, its stored value read back.
    float run_once() {
        const DoubleStepCase& c = GetParam();
        const std::int32_t slot = make(c.kind, 10);
        const velm_pickup_work w = pickup(slot);
        w.first_call = 1;
        w.velocity_y = c.rising ? 1.0f : -1.0f;
        w.part_scale_58 = c.site == site::kBurstGrowSite ? 0.25f : static_cast<float>(c.value);
        record(slot).scale_x = c.site == site::kBurstGrowSite ? static_cast<float>(c.value) : 1.0f;
        run(slot, c.routine);
        return c.site == site::kBurstGrowSite ? static_cast<float>(record(slot).scale_x)
                                              : static_cast<float>(w.part_scale_58);
    }
};

TEST_P(PickupDoubleStepTest, ThePreviewGetsValueAndStepAsDoublesAndItsDoubleAnswerIsStored) {
    const DoubleStepCase& c = GetParam();
    answered_site = c.site;
    EXPECT_EQ(run_once(), static_cast<float>(kAnswer));
    EXPECT_EQ(seen, (std::vector<double>{c.value, c.step}));
}

TEST_P(PickupDoubleStepTest, WithoutTheAnswerTheGameTakesItsOwnStep) {
    answered_site = 0;
    EXPECT_EQ(run_once(), GetParam().own);
}

INSTANTIATE_TEST_SUITE_P(Sites, PickupDoubleStepTest,
                         ::testing::Values(DoubleStepCase{"CollectedShrink", site::kCollectedShrinkSite,
                                                          velm_s3_core_801EC598, 117, false, 0.75, 0.0625, 0.6875f},
                                           DoubleStepCase{"BurstObjectGrow", site::kBurstGrowSite, velm_burst_piece_fly,
                                                          130, true, 0.5, 0.25, 0.75f},
                                           DoubleStepCase{"BurstPartGrow", site::kBurstPartGrowSite,
                                                          velm_burst_piece_fly, 130, true, 0.5, 0.03125, 0.53125f},
                                           DoubleStepCase{"BurstShrink", site::kBurstShrinkSite, velm_burst_piece_fly,
                                                          130, false, 0.75, 0.125, 0.625f}),
                         [](const ::testing::TestParamInfo<DoubleStepCase>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace pickup_test
