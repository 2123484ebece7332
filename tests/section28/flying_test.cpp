// The bombs, their shadows and the blasts, under the lockstep stand-in for the recorder: where a
// flight lands, how it moves, what a landing bomb leaves behind, how a shadow shrinks and how a
// blast grows and fades, bit for bit. The expected floats come from flying_expected.py.
#include "formats/mips_instructions.h"
#include "game/section00/addresses.h"
#include "game/section00/game_heap.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sound_interface.h"
#include "game/section28/bomb_launch.h"
#include "game/section28/flying_objects.h"
#include "game/section28/player_actor.h"
#include "runtime/native_hooks/simulation_time.h"
#include "section28_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace flying_test {

using namespace section28_test;
namespace s0 = game::section00;
namespace fn = game::section28::fn;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

constexpr std::uint32_t kFlightRadians = 0x801C8748;
constexpr std::uint32_t kBlastData = 0x801C8750;  // target, growth, threshold, fade, removal
constexpr std::uint32_t kWorks = 0x80450000;
// The owner id the slice's increment hook was last asked for (a hook slot takes no closure).
std::uint32_t increment_owner = 0;

class Flying : public Section28Test {
protected:
    Flying() {
        lockstep.expect_routines(velm_section28_definition(), recorded_routines());
        mem.set_f64(kFlightRadians, 0.017453292519943295);
        stand_ins({s0::fn::velm_object_release_resources, s0::fn::velm_object_work_init,
                   s0::fn::velm_object_set_rotation_axis_order, s0::fn::velm_s0_8002E5D0,
                   s0::fn::velm_object_part_create_model, s0::fn::velm_object_part_set_animation,
                   s0::fn::velm_object_part_set_scale, s0::fn::velm_sound_set_channel_param});
        // The player actor's gravity step and the launch's record search stand in: their own
        // tests are theirs, and here the flight is under test.
        stand_ins({fn::velm_s28_apply_gravity, fn::velm_s28_find_free_object});
        stand_in(s0::fn::velm_s0_8002E214, [this](std::uint8_t*, guest_context* c) {
            asset_words.push_back(mem.u32(static_cast<std::uint32_t>(c->r[29]) + 16));
        });
        stand_in(s0::fn::velm_sound_play_effect, [this](std::uint8_t*, guest_context* c) { c->r[2] = sound_slot; });
        stand_in(fn::velm_s28_find_free_object,
                 [this](std::uint8_t*, guest_context* c) { c->r[2] = guest_sext32(free_record); });
        stand_in(s0::fn::velm_heap_alloc,
                 [this](std::uint8_t*, guest_context* c) { c->r[2] = guest_sext32(heap_block); });
    }

    static std::uint32_t record(std::uint32_t k) { return s0::objects::kArray + kRecordSize * k; }
    static std::uint32_t work_block(std::uint32_t k) { return kWorks + 0x100 * k; }
    // A live flying object of `kind` in record k at (x, y, z), standing still.
    void make_flying(std::uint32_t k, std::int16_t kind, float x, float y, float z, std::int8_t owner = 2) const {
        mem.set_s32(record(k) + 0x94, 1);
        mem.set_u32(record(k) + 0x98, work_block(k));
        mem.set_f32(record(k) + 0x9C, x);
        mem.set_f32(record(k) + 0xA0, y);
        mem.set_f32(record(k) + 0xA4, z);
        mem.set_f32(record(k) + 0x0C, 12.5f);
        mem.set_s16(work_block(k) + 0x20, kind);
        mem.set_s8(work_block(k) + 0xDB, owner);
    }
    // One run; the recorder's stand-in must find nothing and the saved registers survive.
    void run(guest_func routine, std::uint32_t a0, std::uint32_t a1 = 0) {
        run_with(routine, [&] {
            ctx.r[4] = guest_sext32(a0);
            ctx.r[5] = guest_sext32(a1);
        });
    }
    // A blast at (x, y, z) for the owner byte of a3.
    void spawn(float x, float y, float z, std::uint32_t a3) {
        run_with(velm_s28_blast_spawn, [&] {
            *guest_fpr_s_ptr(&ctx, 12) = bits(x);
            *guest_fpr_s_ptr(&ctx, 14) = bits(y);
            ctx.r[6] = guest_sext32(bits(z));
            ctx.r[7] = guest_sext32(a3);
        });
    }
    template <typename Arguments>
    void run_with(guest_func routine, Arguments&& arguments) {
        test_support::run_as_caller(lockstep, ctx, [&] {
            arguments();
            call(routine);
        });
    }
    std::vector<test_support::RecordedCall> calls_of(std::uint32_t address) const {
        std::vector<test_support::RecordedCall> out;
        for (const test_support::RecordedCall& c : calls.calls()) {
            if (c.address == address) {
                out.push_back(c);
            }
        }
        return out;
    }

    test_support::MinigameLockstep lockstep;
    std::vector<std::uint32_t> asset_words;  // the ROM item each load found on the stack
    std::int64_t sound_slot = 6;
    std::uint32_t free_record = record(11);
    std::uint32_t heap_block = work_block(11);
};

struct LandingCase {
    const char* name;
    float x, y, z;
    bool landed;
    bool asks_platform;
};

// At 70 and below the test asks the platform test, a routine with floats whose call is
// reported with flag 1; above, it asks nothing.
constexpr LandingCase kLandingCases[] = {
    {"StripAt70", 24.9f, 70.0f, 100.0f, true, true},
    {"StripAbove70", -24.9f, 70.01f, 100.0f, false, false},
    {"PlatformEdgeAt70", 25.0f, 70.0f, 100.0f, false, true},
    {"PlatformEdgeAt20", 25.0f, 20.0f, 100.0f, false, true},
    {"PlatformEdgeBelow20", 25.0f, 19.99f, 100.0f, true, true},
    {"OuterEdgeAt70", -350.0f, 70.0f, -350.0f, false, true},
    {"BeyondOuterX", -350.01f, 70.0f, 100.0f, true, true},
    {"StripOfZ", 100.0f, 40.0f, -24.9f, true, true},
    {"BeyondOuterZ", 100.0f, 69.0f, 350.01f, true, true},
    {"HighOffThePlatforms", 0.0f, 70.5f, 0.0f, false, false},
};

class Landing : public Flying, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, EndsOffThePlatformsAt70AndOnThemBelow20) {
    const LandingCase& c = GetParam();
    make_flying(10, 0, c.x, c.y, c.z);
    run(velm_s28_flight_landed, record(10));
    EXPECT_EQ(ctx.r[2], c.landed ? 1 : 0);
    using Calls = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    const Calls asked = c.asks_platform ? Calls{{fn::velm_s28_off_platform, 1}} : Calls{};
    EXPECT_EQ(lockstep.reported_calls(), asked);
}

INSTANTIATE_TEST_SUITE_P(Cases, Landing, ::testing::ValuesIn(kLandingCases),
                         [](const ::testing::TestParamInfo<LandingCase>& info) {
                             return std::string(info.param.name);
                         });

// The library's sine and cosine stand in with distinct answers, so the velocity shows which
// angle went where and in which precision it was formed.
TEST_F(Flying, VelocityIsTheSpeedAlongThePitchSplitByTheHeadingAndTheMoveTakesTheSlicesShares) {
    constexpr std::uint32_t kPitchRadians = 0x3E32B8C2;    // 10 degrees
    constexpr std::uint32_t kHeadingRadians = 0x3F137207;  // 33 degrees
    std::vector<std::uint32_t> cosines;
    stand_in(s0::fn::velm_cosf, [&](std::uint8_t*, guest_context* c) {
        const std::uint32_t angle = *guest_fpr_s_ptr(c, 12);
        cosines.push_back(angle);
        *guest_fpr_s_ptr(c, 0) = bits(angle == kPitchRadians ? 0.5f : 0.75f);
    });
    stand_in(s0::fn::velm_sinf, [&](std::uint8_t*, guest_context* c) {
        EXPECT_EQ(*guest_fpr_s_ptr(c, 12), kHeadingRadians);
        *guest_fpr_s_ptr(c, 0) = bits(0.25f);
    });
    increment_owner = 0;
    velm_native_slice_scale_float.install([](float amount) { return amount * 0.5f; });
    velm_native_slice_increment.install([](float amount, std::uint32_t owner) {
        increment_owner = owner;
        return amount - 1.0f;
    });
    make_flying(10, 0, 100.0f, 300.0f, -200.0f);
    const std::uint32_t w = work_block(10);
    mem.set_f32(w + 0x00, 30.0f);
    mem.set_f32(w + 0x04, 33.0f);
    mem.set_f32(w + 0x0C, 10.0f);
    mem.set_f32(w + 0x14, -7.0f);
    mem.set_f32(w + 0x1C, 4.0f);
    run(velm_s28_bomb_update, record(10), w);
    EXPECT_EQ(cosines, (std::vector<std::uint32_t>{kPitchRadians, kHeadingRadians}));
    EXPECT_EQ(mem.u32(w + 0x10), 0x40700000u);  // 30 * 0.5 * 0.25
    EXPECT_EQ(mem.u32(w + 0x18), 0x41340000u);  // 30 * 0.5 * 0.75
    EXPECT_EQ(mem.u32(w + 0x14), bits(-7.0f)) << "the vertical velocity is the gravity's alone";
    EXPECT_EQ(calls_of(fn::velm_s28_apply_gravity).size(), 1u);
    EXPECT_EQ(calls_of(fn::velm_s28_apply_gravity)[0].args[0], w);
    EXPECT_EQ(mem.u32(record(10) + 0x9C), bits(101.875f));   // + 3.75 / 2
    EXPECT_EQ(mem.u32(record(10) + 0xA0), bits(292.0f));     // - 7 - 1
    EXPECT_EQ(mem.u32(record(10) + 0xA4), bits(-194.375f));  // + 11.25 / 2
    EXPECT_EQ(increment_owner, w + 0x14);
    EXPECT_EQ(mem.u32(record(10) + 0x0C), 0u) << "the x rotation is cleared";
    EXPECT_EQ(mem.s32(record(10) + 0x94), 1) << "still flying";
    EXPECT_TRUE(calls_of(fn::velm_s28_find_free_object).empty());
}

// A bomb landing on a platform: a blast where it landed, the bomb's record given back, the
// blast's sound at full level on the slot the sound call gave; without a sound slot no level.
struct BombLandingCase {
    const char* name;
    std::uint32_t free_record;
    std::int64_t sound_slot;
    bool blast;
    bool level_set;
};

constexpr BombLandingCase kBombLandingCases[] = {
    {"MakesABlast", 11, 6, true, true},
    {"NoFreeRecord", 0, 0, false, true},
    {"NoSoundSlot", 11, -1, true, false},
};

class BombLanding : public Flying, public ::testing::WithParamInterface<BombLandingCase> {};

TEST_P(BombLanding, GivesWayToABlastAndSounds) {
    const BombLandingCase& c = GetParam();
    free_record = c.free_record == 0 ? 0 : record(c.free_record);
    sound_slot = c.sound_slot;
    make_flying(10, 0, -120.25f, 19.5f, 250.75f, 3);
    run(velm_s28_bomb_update, record(10), work_block(10));
    ASSERT_EQ(calls_of(s0::fn::velm_object_release_resources).size(), 1u);
    EXPECT_EQ(calls_of(s0::fn::velm_object_release_resources)[0].args[0], record(10));
    EXPECT_EQ(calls_of(s0::fn::velm_object_release_resources)[0].args[1], 0xFFFFu);
    ASSERT_EQ(calls_of(s0::fn::velm_sound_play_effect).size(), 1u);
    EXPECT_EQ(calls_of(s0::fn::velm_sound_play_effect)[0].args[0], 210u);
    EXPECT_EQ(calls_of(s0::fn::velm_sound_play_effect)[0].args[1], 1u);
    const auto levels = calls_of(s0::fn::velm_sound_set_channel_param);
    ASSERT_EQ(levels.size(), c.level_set ? 1u : 0u);
    if (c.level_set) {
        EXPECT_EQ(levels[0].args[0], static_cast<std::uint32_t>(c.sound_slot));
        EXPECT_EQ(levels[0].args[1], 255u);
    }
    if (c.blast) {
        EXPECT_EQ(mem.s32(record(11) + 0x94), 1);
        EXPECT_EQ(mem.u32(record(11) + 0x9C), bits(-120.25f));
        EXPECT_EQ(mem.u32(record(11) + 0xA0), bits(19.5f));
        EXPECT_EQ(mem.u32(record(11) + 0xA4), bits(250.75f));
        EXPECT_EQ(mem.s8(work_block(11) + 0xDB), 3);
    } else {
        EXPECT_TRUE(calls_of(s0::fn::velm_heap_alloc).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BombLanding, ::testing::ValuesIn(kBombLandingCases),
                         [](const ::testing::TestParamInfo<BombLandingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Flying, ABlastStartsSmallAndHarmfulWithItsResources) {
    // Every byte of the fresh work block set, so the fields the spawn clears show.
    for (std::uint32_t i = 0; i < 0xF4; i += 4) {
        mem.set_u32(work_block(11) + i, 0xA5A5A5A5u);
    }
    spawn(-123.75f, 45.5f, 200.9f, 0x12345601u);
    EXPECT_EQ(ctx.r[2], 1);
    const std::uint32_t r = record(11);
    const std::uint32_t w = work_block(11);
    EXPECT_EQ(mem.s32(r + 0x94), 1);
    EXPECT_EQ(mem.u32(r + 0x98), w);
    ASSERT_EQ(calls_of(s0::fn::velm_heap_alloc).size(), 1u);
    EXPECT_EQ(calls_of(s0::fn::velm_heap_alloc)[0].args[0], 244u);
    EXPECT_EQ(calls_of(s0::fn::velm_object_work_init)[0].args[0], w);
    const auto order = calls_of(s0::fn::velm_object_set_rotation_axis_order);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0].args, (std::array<std::uint32_t, 4>{r, 2, 0, 1}));
    const auto slots = calls_of(s0::fn::velm_s0_8002E5D0);
    const auto loads = calls_of(s0::fn::velm_s0_8002E214);
    ASSERT_EQ(slots.size(), 3u);
    ASSERT_EQ(loads.size(), 3u);
    const std::uint32_t kinds[] = {1, 2, 4};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(slots[i].args, (std::array<std::uint32_t, 4>{r, kinds[i], 1, slots[i].args[3]}));
        EXPECT_EQ(loads[i].args, (std::array<std::uint32_t, 4>{r, kinds[i], 0, 0}));
    }
    EXPECT_EQ(asset_words, (std::vector<std::uint32_t>{0x214, 0x215, 0x216}));
    EXPECT_EQ(calls_of(s0::fn::velm_object_part_create_model)[0].args, (std::array<std::uint32_t, 4>{r, 0, 0, 0}));
    EXPECT_EQ(calls_of(s0::fn::velm_object_part_set_animation)[0].args, (std::array<std::uint32_t, 4>{r, 0, 0, 0}));
    EXPECT_EQ(mem.s16(w + 0x20), 1);
    EXPECT_EQ(mem.s16(w + 0x22), 0);
    EXPECT_EQ(mem.u32(r + 0x9C), bits(-123.75f));
    EXPECT_EQ(mem.u32(r + 0xA0), bits(45.5f));
    EXPECT_EQ(mem.u32(r + 0xA4), bits(200.9f));
    EXPECT_EQ(mem.s16(w + 0xBE), -123);
    EXPECT_EQ(mem.s16(w + 0xC0), 45);
    EXPECT_EQ(mem.s16(w + 0xC2), 200);
    EXPECT_EQ(mem.s16(w + 0xD8), 1);
    EXPECT_EQ(mem.s8(w + 0xDB), 1);
    EXPECT_EQ(mem.u8(w + 0x2C), 0);
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(mem.u32(r + 0x18 + 4 * axis), 0x3D4CCCCDu) << axis;  // 0.05
    }
    EXPECT_EQ(mem.u32(w + 0x58), bits(0.5f));
}

TEST_F(Flying, ABlastWithoutAWorkBlockGivesItsRecordBack) {
    heap_block = 0;
    spawn(1.0f, 2.0f, 3.0f, 0);
    EXPECT_EQ(ctx.r[2], 0);
    EXPECT_EQ(mem.s32(record(11) + 0x94), 0);
    EXPECT_TRUE(calls_of(s0::fn::velm_object_work_init).empty());
    EXPECT_TRUE(calls_of(s0::fn::velm_s0_8002E5D0).empty());
}

struct ShadowCase {
    const char* name;
    float y;
    std::uint32_t scale;
    bool landed;
};

constexpr ShadowCase kShadowCases[] = {
    {"AtMinus25", -25.0f, 0x3F800000u, true}, {"AtGround", 0.0f, 0x3F733333u, true},
    {"At174", 174.0f, 0x3F1A1CACu, false},    {"At174AndAHalf", 174.5f, 0x3F19DB23u, false},
    {"At175", 175.0f, 0x3F1A1CACu, false},    {"At300", 300.0f, 0x3F1A1CACu, false},
    {"Below20", 19.0f, 0x3F6978D5u, true},
};

class Shadow : public Flying, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(Shadow, ShrinksWithHeightAndEndsWhereItLands) {
    const ShadowCase& c = GetParam();
    make_flying(20, 2, 100.0f, c.y, 100.0f);
    run(velm_s28_bomb_shadow_update, record(20), work_block(20));
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(mem.u32(record(20) + 0x18 + 4 * axis), c.scale) << axis;
    }
    const auto released = calls_of(s0::fn::velm_object_release_resources);
    ASSERT_EQ(released.size(), c.landed ? 1u : 0u);
    if (c.landed) {
        EXPECT_EQ(released[0].args[0], record(20));
        EXPECT_EQ(released[0].args[1], 0xFFFFu);
    }
    EXPECT_TRUE(calls_of(fn::velm_s28_find_free_object).empty()) << "a shadow makes no blast";
    EXPECT_TRUE(calls_of(s0::fn::velm_sound_play_effect).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Shadow, ::testing::ValuesIn(kShadowCases),
                         [](const ::testing::TestParamInfo<ShadowCase>& info) { return std::string(info.param.name); });

// Target 1.5, growth 0.25, fading above 1.0 at 0.5 a tick, removed at 0.125 or less.
struct BlastCase {
    const char* name;
    float scale;
    float model;
    std::uint32_t next_scale;
    std::uint32_t next_model;
    bool faded;
    bool removed;
};

constexpr BlastCase kBlastCases[] = {
    {"Grows", 0.05f, 0.5f, 0x3ED33333u, 0x3F000000u, false, false},
    {"FadesPastTheThreshold", 1.2f, 0.5f, 0x3FA33334u, 0x3E800000u, true, false},
    {"RemovedOnceFaded", 1.2f, 0.25f, 0x3FA33334u, 0x3E000000u, true, true},
};

class Blast : public Flying, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(Blast, GrowsTowardItsSizeThenFadesAndGoes) {
    const BlastCase& c = GetParam();
    const double data[] = {1.5, 0.25, 1.0, 0.5, 0.125};
    for (std::uint32_t i = 0; i < 5; ++i) {
        mem.set_f64(kBlastData + 8 * i, data[i]);
    }
    make_flying(30, 1, 10.0f, 20.0f, 30.0f);
    mem.set_f32(record(30) + 0x18, c.scale);
    mem.set_f32(record(30) + 0x1C, -1.0f);
    mem.set_f32(record(30) + 0x20, -2.0f);
    mem.set_f32(work_block(30) + 0x58, c.model);
    run(velm_s28_blast_update, record(30), work_block(30));
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(mem.u32(record(30) + 0x18 + 4 * axis), c.next_scale) << axis;
    }
    EXPECT_EQ(mem.u32(work_block(30) + 0x58), c.next_model);
    const auto scaled = calls_of(s0::fn::velm_object_part_set_scale);
    ASSERT_EQ(scaled.size(), c.faded ? 1u : 0u);
    if (c.faded) {
        EXPECT_EQ(scaled[0].args, (std::array<std::uint32_t, 4>{record(30), 0, c.next_model, scaled[0].args[3]}));
    }
    EXPECT_EQ(calls_of(s0::fn::velm_object_release_resources).size(), c.removed ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Blast, ::testing::ValuesIn(kBlastCases),
                         [](const ::testing::TestParamInfo<BlastCase>& info) { return std::string(info.param.name); });

// A bomb's end on the real object library and game heap: the blast takes a record and a block of
// the heap with its three resources, grows, fades from its fourth tick and is gone after its
// fifth, leaving its record free again.
class BlastLife : public Section28Test {
protected:
    static constexpr std::uint32_t kHeap = 0x80600000;
    static constexpr std::uint32_t kHeapBytes = 0x40000;
    static constexpr std::uint32_t kItemBlocks = 0x80580000;
    BlastLife() {
        lockstep.expect_routines(velm_section28_definition(), recorded_routines());
        call(velm_heap_init, {kHeap, kHeapBytes});
        const double data[] = {1.5, 0.25, 1.0, 0.5, 0.125};
        for (std::uint32_t i = 0; i < 5; ++i) {
            mem.set_f64(kBlastData + 8 * i, data[i]);
        }
        mem.set_f64(kFlightRadians, 0.017453292519943295);
        // The blast's model, animation and sprite images (ROM table 0), already loaded.
        model_asset = plant_item(0x214, true);
        plant_item(0x215);
        plant_item(0x216);
        stand_in(fn::velm_s28_find_free_object, [](std::uint8_t*, guest_context* c) {
            c->r[2] = guest_sext32(s0::objects::kArray + kRecordSize * 11);
        });
        // The library's maths stand in; a bomb at rest needs no angle.
        for (const std::uint32_t f : {s0::fn::velm_sinf, s0::fn::velm_cosf}) {
            stand_in(f, [](std::uint8_t*, guest_context* c) { *guest_fpr_s_ptr(c, 0) = 0; });
        }
    }
    std::uint32_t plant_item(std::int32_t id, bool model = false) {
        const std::uint32_t index = next_asset++;
        const std::uint32_t block = kItemBlocks + 0x100 * index;
        const s0::velm_asset_record asset = s0::asset_records(mem)[index];
        asset.data = block;
        asset.id = id;
        asset.references = 1;
        if (model) {
            mem.set_u32(block + 0x0C, 0x40);
            mem.set_u32(block + 0x44, 24);
        }
        return index;
    }
    s0::velm_object_record object(std::uint32_t n) const { return {mem, s0::objects::kArray + kRecordSize * n}; }
    void run(guest_func routine, std::uint32_t n) {
        lockstep.clear_events();
        call(routine, {object(n).address(), object(n).work});
        lockstep.settle();
        for (const std::string& fault : lockstep.faults()) {
            ADD_FAILURE() << fault;
        }
    }

    test_support::MinigameLockstep lockstep;
    std::uint32_t next_asset = 40;
    std::uint32_t model_asset = 0;
};

TEST_F(BlastLife, ALandedBombGivesWayToABlastThatFadesAndIsGone) {
    const std::uint32_t bomb_work = call(velm_heap_alloc, {244}).v0();
    ASSERT_NE(bomb_work, 0u);
    call(velm_object_work_init, {bomb_work});
    object(10).state = 1;
    object(10).work = bomb_work;
    object(10).x = 150.0f;
    object(10).y = 19.0f;
    object(10).z = -60.0f;
    mem.set_s8(bomb_work + 0xDB, 2);
    run(velm_s28_bomb_update, 10);
    EXPECT_EQ(object(10).state, 0) << "the bomb's record is free";
    EXPECT_EQ(bits(object(11).x), bits(150.0f)) << "where the bomb landed";
    EXPECT_EQ(bits(object(11).z), bits(-60.0f));
    EXPECT_EQ(object(10).work, 0u);
    ASSERT_EQ(object(11).state, 1);
    const std::uint32_t blast_work = object(11).work;
    ASSERT_NE(blast_work, 0u);
    EXPECT_EQ(mem.s16(blast_work + 0x20), 1);
    EXPECT_EQ(mem.s8(blast_work + 0xDB), 2);
    EXPECT_EQ(mem.u16(object(11).list(1)), model_asset);
    EXPECT_EQ(mem.u16(object(11).list(2)), model_asset + 1);
    EXPECT_EQ(mem.u16(object(11).list(4)), model_asset + 2);
    EXPECT_NE(object(11).part_handle(0), 0u) << "a model in part slot 0";
    for (int tick = 1; tick <= 4; ++tick) {
        run(velm_s28_blast_update, 11);
        ASSERT_EQ(object(11).state, 1) << tick;
        EXPECT_EQ(mem.u32(blast_work + 0x58), bits(tick < 4 ? 0.5f : 0.25f)) << tick;
    }
    run(velm_s28_blast_update, 11);
    EXPECT_EQ(object(11).state, 0);
    EXPECT_EQ(object(11).work, 0u);
}

// The stores that hand the recorder a tag, over a flying bomb, a shadow and a fading blast: the
// listed sites with their words, and no other store. The gravity step the flight calls is the
// player actor's, whose tests list its own.
TEST_F(Flying, TheTaggedStoresAreTheListedSites) {
    namespace mips = formats::mips;
    using Site = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;  // address, word, tag
    std::set<Site> tagged;
    const auto in_gravity_step = [](std::uint32_t address) {
        return address >= fn::velm_s28_apply_gravity && address < fn::velm_s28_flight_move;
    };
    const auto collect = [&] {
        for (const test_support::MinigameHookEvent& e : lockstep.events()) {
            if (e.kind == test_support::MinigameHookEvent::instruction && e.tag != 0 && !in_gravity_step(e.address)) {
                tagged.emplace(e.address, e.word, e.tag);
                EXPECT_EQ(e.value, 0u) << test_support::describe(e);
            }
        }
    };
    const double data[] = {1.5, 0.25, 1.0, 0.5, 0.125};
    for (std::uint32_t i = 0; i < 5; ++i) {
        mem.set_f64(kBlastData + 8 * i, data[i]);
    }
    make_flying(10, 0, 100.0f, 300.0f, 100.0f);
    run(velm_s28_bomb_update, record(10), work_block(10));
    collect();
    make_flying(20, 2, 100.0f, 300.0f, 100.0f);
    run(velm_s28_bomb_shadow_update, record(20), work_block(20));
    collect();
    make_flying(30, 1, 0.0f, 0.0f, 0.0f);
    mem.set_f32(record(30) + 0x18, 1.2f);
    mem.set_f32(work_block(30) + 0x58, 0.5f);
    run(velm_s28_blast_update, record(30), work_block(30));
    collect();
    constexpr unsigned s0 = 16, s1 = 17, a0 = 4, a2 = 6;
    const std::set<Site> listed = {
        {0x801C427C, mips::swc1(20, 0x10, s0), 3}, {0x801C42AC, mips::swc1(20, 0x18, s0), 3},
        {0x801C430C, mips::swc1(0, 0x9C, a0), 1},  {0x801C431C, mips::swc1(0, 0xA0, a0), 1},
        {0x801C4330, mips::swc1(0, 0xA4, a0), 1},  {0x801C4764, mips::swc1(2, 0x20, s1), 3},
        {0x801C4768, mips::swc1(2, 0x1C, s1), 3},  {0x801C4770, mips::swc1(2, 0x18, s1), 3},
        {0x801C4B34, mips::swc1(2, 0x18, s0), 1},  {0x801C4B50, mips::swc1(2, 0x1C, s0), 3},
        {0x801C4B5C, mips::swc1(2, 0x20, s0), 3},  {0x801C4B90, mips::sw(a2, 0x58, s1), 1},
    };
    EXPECT_EQ(tagged, listed);
}

}  // namespace flying_test
