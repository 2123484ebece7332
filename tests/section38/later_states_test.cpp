// Where section 38's later states and small kinds differ from section 34's: the tremble hands its
// heights to the native layer and leaves the hit flash to the defeat, the weave swings wider and
// faster, the companions stop as they start their return, the satellites fly their formation, wait
// their delay and burst when let go, the seeker shot's yaw takes its heading without a site of its
// own, and the final burst sets flag 127 and takes a living party where the current area's record
// says.
#include "../section34/twin_world.h"
#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section03/area_changes.h"
#include "game/section03/player_parts.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "game/section38/cast.h"
#include "game/section38/companions.h"
#include "game/section38/creature.h"
#include "game/section38/hook_sites.h"
#include "game/section38/satellites.h"
#include "game/section_definitions.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace section38_cast_test {

using namespace twin_test;
namespace fn1 = game::section01::fn;
namespace fn38 = game::section38::fn;
namespace site38 = game::section38::site;

constexpr std::uint32_t kAreaRecord = 0x80500000;
constexpr std::uint32_t kDestination = 0x80500100;

class Section38Cast : public TwinWorld {
protected:
    Section38Cast() : TwinWorld(velm_section38_definition(), kSection38Tables) {
        stand_ins({fn3::velm_world_request_area_number, fn3::velm_world_request_area_change, fn1::velm_event_flag_set});
        answer(fn3::velm_party_count_alive, alive);
        object.state = 1;
        work.first_call = 0;
        mem.set_u32(game::section03::velm_world_globals::kCurrentArea, kAreaRecord);
        game::section03::velm_area_record{mem, kAreaRecord}.exit_table = kDestination;
    }

    // The final burst run to the end of its animation.
    void end_final_burst() {
        work.counter[8] = 0;
        tick(fn38::velm_s38_k471_update);
        ended = 1;
        tick(fn38::velm_s38_k471_update);
    }
    std::uint32_t alive = 1;
};

TEST_F(Section38Cast, TheTrembleHandsItsHeightsToTheNativeLayerAndLeavesTheFlashAtTheHandOver) {
    object.state = 10;
    object.y = 100.0f;
    game::section00::velm_game_state{mem}.game_byte_15 = 1;
    call().call(velm_s38_k454_tremble);
    call().call(velm_s38_k454_tremble);
    EXPECT_EQ(values_at(site38::kTrembleDownSite), (std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(96.0f)}));
    EXPECT_EQ(values_at(site38::kTrembleUpSite), (std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(104.0f)}));
    // With byte 15 clear a companion takes it to the defeat; section 38 keeps the flash running.
    game::section00::velm_game_state{mem}.game_byte_15 = 0;
    const std::uint32_t companion = make_child(object, 0);
    enter(10);
    work.hit_flash = 12;
    call().call(velm_s38_k454_tremble);
    EXPECT_EQ(object.state, 11);
    EXPECT_EQ((velm_object_record{mem, companion}.state), 12);
    EXPECT_EQ(work.hit_flash, 12);
}

TEST_F(Section38Cast, TheCompanionsStopAsTheyStartTheirReturn) {
    for (const guest_func routine : {velm_s38_remaining_8021DCE8, velm_s38_k456_return}) {
        object.state = 3;
        work.first_call = 0;
        work.speed = 25.0f;
        call().call(routine);
        EXPECT_EQ(work.speed, 0.0f);
    }
}

TEST_F(Section38Cast, ItsWeaveSwings40AboutItsBaseHeadingAndSpeedsUpBy2To50) {
    constexpr double kFactor = 0.017453292519943295;
    mem.set_f64(game::section38::kWeaveFactor, kFactor);
    object.state = 8;
    work.first_call = 1;
    work.counter[0] = 5;
    work.value_float[5] = 100.0f;
    work.speed = 46.0f;
    for (int frame = 1; frame <= 3; ++frame) {
        call().call(velm_s38_remaining_80225900);
        const float a = static_cast<float>(static_cast<double>(work.counter[1].get()) * kFactor);
        const float swing = 40.0f * call().f12(a).call_at(fn0::velm_sinf).f0();
        EXPECT_EQ(work.heading, call().f12(100.0f).f14(swing).call_at(fn0::velm_angle_add_wrap360).f0());
    }
    EXPECT_EQ(work.speed, 50.0f);
    EXPECT_EQ(values_at(site38::kWeaveHeadingSite).size(), 3u);
    EXPECT_EQ(values_at(site38::kWeaveSpeedSite).size(), 2u) << "46, 48, then 50 stays";
}

TEST_F(Section38Cast, TheSeekerShotsYawTakesItsTurnedHeadingWithoutASiteOfItsOwn) {
    object.rotation_y = 20.0f;
    turned = 25.0f;
    for (int frame = 1; frame <= 41; ++frame) {
        tick(fn38::velm_s38_k466_update);
    }
    EXPECT_EQ(values_at(site38::kSeekerHeadingSite).size(), 31u);
    EXPECT_EQ(g_twin_site_values.size(), 31u);
    EXPECT_EQ(object.rotation_y, 25.0f);
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim)[0].args[2], game::section38::kSeekerScript);
}

TEST_F(Section38Cast, TheFinalBurstSetsFlag127AndTakesALivingPartyToItsAreasDestination) {
    struct Case {
        std::uint32_t alive;
        std::size_t changes;
    };
    for (const Case c : {Case{1, 1}, Case{0, 0}}) {
        const std::size_t flags_before = calls_to(fn1::velm_event_flag_set).size();
        const std::size_t changes_before = calls_to(fn3::velm_world_request_area_change).size();
        alive = c.alive;
        work.first_call = 0;
        ended = 0;
        end_final_burst();
        const auto flags = calls_to(fn1::velm_event_flag_set);
        ASSERT_EQ(flags.size(), flags_before + 1) << "whether or not anyone lives";
        EXPECT_EQ(flags.back().args[0], 127u);
        const auto changes = calls_to(fn3::velm_world_request_area_change);
        ASSERT_EQ(changes.size(), changes_before + c.changes);
        if (c.changes != 0) {
            EXPECT_EQ(changes.back().args[0], kDestination);
            EXPECT_EQ(changes.back().args[1], 2u);
        }
    }
    EXPECT_TRUE(calls_to(fn3::velm_world_request_area_number).empty());
    EXPECT_TRUE(sounds().empty());
}

class Section38Satellites : public TwinWorld {
protected:
    Section38Satellites() : TwinWorld(velm_section38_definition(), kSection38Tables) {
        for (std::uint32_t i = 0; i < 10; ++i) {
            mem.set_u32(game::section38::kSatelliteStateTable + 4 * i, 0x8021D6D0 + 4 * i);
        }
        stand_ins({fn0::velm_object_set_rotation_axis_order, fn3::velm_object_pitch_to_player,
                   fn0::velm_atan2_deg_reverse, fn0::velm_mtxf_rotate_axis, fn0::velm_mtxf_translate,
                   fn0::velm_mtxf_multiply});
        // The formation point is the local point the matrices are given, moved by (1000, 0, 0).
        stand_in(fn0::velm_mtxf_transform_point, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            locals.push_back({args.float_bits(1), args.float_bits(2), args.float_bits(3)});
            mem.set_f32(args.u32(4), args.float_bits(1) + 1000.0f);
            mem.set_f32(args.u32(5), args.float_bits(2));
            mem.set_f32(args.u32(6), args.float_bits(3));
        });
        stand_in(fn3::velm_effect_spawn, [this](std::uint8_t* r, guest_context* c) {
            effect_sounds.push_back(GuestArgs{r, c}.u32(4));
        });
        parent.work = 0x80520000;
        parent.state = 2;
        for (std::uint32_t i = 0; i < 15; ++i) {
            work_of(parent).child[i] = -1;
        }
        work.parent = 30;
        work.first_call = 0;
    }
    void frame() { call().call(velm_s38_remaining_80221A1C); }
    // Frames until the satellite has flown both legs; the local points it was given.
    std::vector<std::array<float, 3>> fly_formation(std::int16_t variant, std::int32_t parent_state) {
        locals.clear();
        work.counter[8] = variant;
        object.state = 1;
        work.first_call = 0;
        parent.state = parent_state;
        for (int i = 0; i < 4 && object.state == 1; ++i) {
            frame();
            object.x = work.value_float[4];
            object.y = work.value_float[6];
            object.z = work.value_float[5];
        }
        return locals;
    }
    std::size_t shots() const {
        std::size_t n = 0;
        for (const Created& g : groups) {
            n += g.list == game::section38::kSatelliteShotList ? 1 : 0;
        }
        return n;
    }
    const velm_object_record parent{mem, game::section03::object_record_address(30)};
    std::vector<std::array<float, 3>> locals;
    std::vector<std::uint32_t> effect_sounds;
};

TEST_F(Section38Satellites, TheFormationsSecondLegComesFromTheVariantAndTheParentsState) {
    struct Case {
        std::int16_t variant;
        std::int32_t parent_state;
        std::array<float, 3> first;
        std::array<float, 3> second;
    };
    const Case cases[] = {
        {0, 7, {-50.0f, 150.0f, -150.0f}, {-130.0f, 100.0f, 0.0f}},
        {1, 7, {50.0f, 150.0f, -150.0f}, {130.0f, 100.0f, 0.0f}},
        {2, 7, {-50.0f, 150.0f, -150.0f}, {-260.0f, 0.0f, 0.0f}},
        {3, 7, {50.0f, 150.0f, -150.0f}, {260.0f, 0.0f, 0.0f}},
        {0, 2, {-50.0f, 150.0f, -150.0f}, {-150.0f, 0.0f, -100.0f}},
        {1, 5, {50.0f, 150.0f, -150.0f}, {150.0f, 0.0f, -100.0f}},
        {2, 4, {-50.0f, 150.0f, -150.0f}, {-200.0f, -100.0f, 100.0f}},
        {3, 9, {50.0f, 150.0f, -150.0f}, {200.0f, -100.0f, 100.0f}},
        // The creature makes variants 0 to 3 only; a patched one stays inside the table.
        {5, 7, {50.0f, 150.0f, -150.0f}, {260.0f, 0.0f, 0.0f}},
        {-1, 2, {-50.0f, 150.0f, -150.0f}, {-150.0f, 0.0f, -100.0f}},
    };
    for (const Case& c : cases) {
        const auto locals_given = fly_formation(c.variant, c.parent_state);
        ASSERT_EQ(locals_given.size(), 2u) << c.variant;
        EXPECT_EQ(locals_given[0], c.first) << c.variant;
        EXPECT_EQ(locals_given[1], c.second) << c.variant << " in " << c.parent_state;
        EXPECT_EQ(object.state, 4);
        EXPECT_EQ(object.x, c.second[0] + 1000.0f);
        EXPECT_EQ(work.speed, 0.0f);
    }
}

TEST_F(Section38Satellites, TheDelayIsFiveFramesAVariantAndVariantVFiresOnRunVPlusOne) {
    for (const std::int16_t v : {0, 1, 2, 3}) {
        work.counter[8] = v;
        object.state = 2;
        work.first_call = 0;
        int frames = 0;
        while (object.state == 2 && frames < 30) {
            frame();
            ++frames;
        }
        EXPECT_EQ(frames, v == 0 ? 1 : 5 * v) << v;
        EXPECT_EQ(object.state, 3);
    }
    // Variant 2 from the formation (run counter 0): runs 1 and 2 renew five frames after their
    // arrival, run 3 fires on its fifth frame and flies back to the formation on its eighth.
    work.counter[8] = 2;
    work.counter[7] = 0;
    object.state = 3;
    work.first_call = 0;
    std::vector<int> shooting;
    int run = 0;
    for (int i = 0; i < 200 && object.state == 3; ++i) {
        if (work.first_call == 0) {
            ++run;
        }
        const std::size_t before = shots();
        frame();
        if (shots() != before) {
            shooting.push_back(run);
        }
        if (work.counter[0] == 0) {
            object.x = work.value_float[4];
            object.z = work.value_float[5];
        }
    }
    EXPECT_EQ(shooting, (std::vector<int>{3}));
    EXPECT_EQ(run, 3);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.counter[0], 8);
    EXPECT_EQ(values_at(site38::kSatelliteStrikeYawSite).size(), 1u) << "turned once, as it fires";
}

TEST_F(Section38Satellites, LetGoItBurstsUnlessTheCreatureMarkedItQuiet) {
    struct Case {
        float mark;
        std::size_t effects;
    };
    std::size_t destroyed_before = 0;
    for (const Case c : {Case{0.0f, 1}, Case{1.0f, 0}}) {
        effect_sounds.clear();
        object.state = 10;
        work.parent = 30;
        work.value_float[12] = c.mark;
        frame();
        EXPECT_EQ(destroyed(), destroyed_before) << "it waits for the creature to let go";
        work.parent = -1;
        frame();
        EXPECT_EQ(destroyed(), ++destroyed_before);
        EXPECT_EQ(effect_sounds.size(), c.effects);
        EXPECT_TRUE(calls_to(fn3::velm_object_set_velocity_from_heading_pitch).empty());
    }
}

using Section38CastDeathTest = Section38Cast;

// A mod's area record without a destination would send the change through guest address 0.
TEST_F(Section38CastDeathTest, AnAreaRecordNamingNoDestinationEndsTheProgramNamingTheBurst) {
    game::section03::velm_area_record{mem, kAreaRecord}.exit_table = 0;
    EXPECT_EXIT(end_final_burst(), ::testing::ExitedWithCode(1), "velm_s38_k471_update");
}

}  // namespace section38_cast_test
