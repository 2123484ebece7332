// Section 38 beside its twin: both function lists hold the routines they share as one host function
// each, and what section 38 does otherwise: its creature raised to 330 and left in state 1, where it
// summons its four satellites before it roams, and its breathing circle, dropping an object every
// sixth frame.
#include "../section34/twin_world.h"
#include "game/section01/game_state.h"
#include "game/section34/shared_routines.h"
#include "game/section38/companions.h"
#include "game/section38/creature.h"
#include "game/section38/pending.h"
#include "game/section38/shared_routines.h"
#include "game/section_definitions.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace twin_sections_test {

using namespace twin_test;

constexpr std::uint32_t kSummonFactor = 0x80228AF8;

std::optional<guest_func> host_function(const game::SectionDefinition& section, std::uint32_t address) {
    for (const runtime::FunctionEntry& entry : section.functions) {
        if (section.ram_addr + entry.offset == address) {
            return entry.func;
        }
    }
    return std::nullopt;
}

TEST(TwinSections, BothTablesLoadAndEachSharedRoleIsOneHostFunction) {
    const game::SectionDefinition& s34 = velm_section34_definition();
    const game::SectionDefinition& s38 = velm_section38_definition();
    EXPECT_EQ(s34.rom_addr, 0xF8A40u);
    EXPECT_EQ(s38.rom_addr, 0x111E70u);
    EXPECT_EQ(s34.ram_addr, 0x8021D6D0u);
    EXPECT_EQ(s38.ram_addr, 0x8021D6D0u);
    EXPECT_EQ(s34.size, 0xC0A0u);
    EXPECT_EQ(s38.size, 0xB700u);
    struct Role {
        const char* name;
        guest_func routine;
        std::vector<std::uint32_t> in34;
        std::vector<std::uint32_t> in38;
    };
    const Role roles[] = {
        {"hit point", velm_s34_lose_hit_point, {0x8021D6D0}, {0x8021D6D0}},
        {"message", velm_s34_k410_message, {0x802229F0}, {0x80222420}},
        {"companions' state 12", velm_s34_companion_follow_parent, {0x8021E794, 0x8021FD8C}, {0x8021E6B8, 0x8021F894}},
        {"end on the marker",
         velm_current_object_destroy_on_marker,
         {0x802204C4, 0x8022067C, 0x80220D10, 0x80220F70, 0x80222424},
         {0x8021FFCC, 0x80220184, 0x80220818, 0x80220A78, 0x80221E3C}},
        {"contact defeat",
         velm_current_object_contact_defeat,
         {0x8022080C, 0x802209E4, 0x80221114},
         {0x80220314, 0x802204EC, 0x80220C1C}},
        {"contact defeat and reset", velm_current_object_contact_defeat_reset, {0x802220E8}, {0x80221B00}},
        {"end with an effect", velm_current_object_destroy_with_effect, {0x80220948}, {0x80220450}},
        {"end with a drop",
         velm_current_object_destroy_with_drop,
         {0x80220B04, 0x80221FC0, 0x80222218},
         {0x8022060C, 0x80221C30}},
        {"tethered effect's play", velm_s34_k415_play, {0x80220560}, {0x80220068}},
        {"ground runner's run", velm_s34_k419_run, {0x80220A3C}, {0x80220544}},
        {"side piece's close", velm_s34_k420_close, {0x80220C98}, {0x802207A0}},
        {"fixed side piece's settle", velm_s34_k421_settle, {0x80220F38}, {0x80220A40}},
        {"seeker shot's burst", velm_s34_k422_burst, {0x8022129C}, {0x80220DA4}},
        {"straight shot's flight", velm_s34_k424_flight, {0x8022214C}, {0x80221B64}},
    };
    for (const Role& role : roles) {
        for (const std::uint32_t address : role.in34) {
            EXPECT_EQ(host_function(s34, address), role.routine) << role.name << std::hex << " 34 at " << address;
        }
        for (const std::uint32_t address : role.in38) {
            EXPECT_EQ(host_function(s38, address), role.routine) << role.name << std::hex << " 38 at " << address;
        }
    }
    // Section 34's creature does nothing in state 1; section 38's summons there.
    EXPECT_EQ(host_function(s34, 0x80222F88), velm_do_nothing);
    EXPECT_EQ(host_function(s38, 0x802229B8), velm_s38_k454_summon);
}

class Section38Creature : public TwinWorld {
protected:
    Section38Creature() : TwinWorld(velm_section38_definition(), kSection38Tables) {}
};

TEST_F(Section38Creature, ItsSpawnRaisesTheCreatureTo330AndLeavesItInStateOne) {
    const velm_object_record creature{mem, stage_overlay_test::child_pool::kGroupRecord};
    creature.state = 1;
    creature.y = 15.0f;
    call().call(velm_s38_k454_spawn);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, 0x8022897Cu);
    EXPECT_EQ(creature.y, 330.0f);
    EXPECT_EQ(creature.state, 1);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].list, 0x802284A4u);
    EXPECT_EQ(created[1].list, 0x802285C4u);
    EXPECT_EQ(created[0].y, 330.0f);
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim)[0].args[2], 0x802288ECu);
    // Its own event flag keeps it away, not section 34's.
    groups.clear();
    call().arg(123u).call_at(game::section01::fn::velm_event_flag_set);
    call().call(velm_s38_k454_spawn);
    EXPECT_EQ(groups.size(), 1u);
    call().arg(127u).call_at(game::section01::fn::velm_event_flag_set);
    call().call(velm_s38_k454_spawn);
    EXPECT_EQ(groups.size(), 1u);
}

TEST_F(Section38Creature, ItsSummonMakesFourSatellitesAtCounters0To15AndRoamsAt30) {
    set_double(kSummonFactor, 0.2);
    object.state = 1;
    work.first_call = 0;
    object.x = 10.0f;
    object.y = 330.0f;
    object.z = -40.0f;
    object.rotation_y = 75.0f;
    std::vector<std::size_t> made_at;
    for (int n = 0; n <= 30; ++n) {
        const std::size_t before = created.size();
        call().call(velm_s38_k454_summon);
        if (created.size() != before) {
            made_at.push_back(static_cast<std::size_t>(n));
        }
        if (n < 30) {
            EXPECT_EQ(object.state, 1) << n;
        }
    }
    EXPECT_EQ(made_at, (std::vector<std::size_t>{0, 5, 10, 15}));
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{240, 240, 240, 240}));
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound)[0].args[3], 1u);
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(created[i].index, 6 + i);
        EXPECT_EQ(created[i].list, 0x802287C4u);
        EXPECT_EQ(created[i].y, 260.0f);
        EXPECT_EQ(created[i].yaw, 75.0f);
        EXPECT_EQ(work_of(child(6 + i)).counter[8], static_cast<std::int16_t>(i));
    }
    EXPECT_EQ(calls_to(fn0::velm_object_set_rotation_axis_order).size(), 4u);
}

TEST_F(Section38Creature, ASummonFactorNamingNoChildSlotMakesNoSatellite) {
    set_double(kSummonFactor, 3.0);
    object.state = 1;
    work.first_call = 0;
    for (int n = 0; n <= 15; ++n) {
        call().call(velm_s38_k454_summon);
    }
    // Counter 0 names slot 6; counters 5, 10 and 15 name slots past the fifteen there are.
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].index, 6u);
    EXPECT_EQ(sounds().size(), 4u);
}

TEST_F(Section38Creature, ItsCompanionsAttachWithoutTakingAnAnimation) {
    const velm_object_record parent{mem, game::section03::object_record_address(30)};
    parent.work = 0x80520000;
    work_of(parent).counter[8] = -1;
    work.parent = 30;
    work.first_call = 0;
    call().call(velm_s38_k455_attached);
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim)[0].args[2], 0x802283F0u);
    EXPECT_TRUE(animations_started().empty());
}

TEST_F(Section38Creature, ItsCircleBreathesFrom200To800By3AndLeavesForTheRise) {
    for (std::uint32_t i = 0; i < 6; ++i) {
        mem.set_u32(0x80228B28 + 4 * i, 0x8021D6D0 + 4 * i);
    }
    give_companions(5, 5);
    object.state = 5;
    work.counter[6] = 1;
    work.counter[0] = 5;
    work.counter[2] = 1;  // growing
    work.value_float[4] = 797.0f;
    std::vector<float> radii;
    for (int i = 0; i < 3; ++i) {
        call().call(velm_s38_remaining_80223FCC);
        radii.push_back(work.value_float[4]);
    }
    EXPECT_EQ(radii, (std::vector<float>{800.0f, 800.0f, 797.0f}));
    work.value_float[4] = 203.0f;
    radii.clear();
    for (int i = 0; i < 3; ++i) {
        call().call(velm_s38_remaining_80223FCC);
        radii.push_back(work.value_float[4]);
    }
    EXPECT_EQ(radii, (std::vector<float>{200.0f, 200.0f, 203.0f}));
    EXPECT_EQ(work.value_float[5], 18.0f);  // 3 degrees a frame
    // It drops an object below itself on every sixth frame of the circle.
    work.counter[3] = 0;
    std::vector<int> dropped_on;
    for (int frame = 1; frame <= 12; ++frame) {
        const std::size_t before = calls_to(fn3::velm_object_create_group).size();
        call().call(velm_s38_remaining_80223FCC);
        if (calls_to(fn3::velm_object_create_group).size() > before) {
            dropped_on.push_back(frame);
        }
    }
    EXPECT_EQ(dropped_on, (std::vector<int>{6, 12}));
    work.counter[6] = 2;
    call().call(velm_s38_remaining_80223FCC);
    EXPECT_EQ(object.state, 6);
    EXPECT_EQ(child(0).state, 3);
    EXPECT_EQ(child(1).state, 3);
}

TEST_F(Section38Creature, ItsLaunchWakesTheSatellitesAndItsRiseReleasesThemByTurns) {
    std::vector<std::uint32_t> satellites;
    for (std::uint32_t i = 6; i <= 8; ++i) {
        satellites.push_back(make_child(object, i));
        work_at(satellites.back()).first_call = 1;
    }
    object.state = 4;
    work.first_call = 0;
    animation_time = 10.0f;
    call().call(velm_s38_k454_launch);
    for (const std::uint32_t r : satellites) {
        EXPECT_EQ((velm_object_record{mem, r}.state), 2);
        EXPECT_EQ(work_at(r).first_call, 0);
    }

    // The release: one satellite every 5 frames of the ended animation into its empty slot (6 + i),
    // the roam once the counter passes 29.
    for (std::uint32_t i = 0; i < 7; ++i) {
        mem.set_u32(0x80228B50 + 4 * i, 0x8021D6D0 + 4 * i);
    }
    set_double(0x80228B78, 0.2);
    work.child[6] = -1;
    work.child[7] = -1;
    work.child[8] = -1;
    created.clear();
    object.state = 6;
    work.first_call = 1;
    work.counter[0] = 6;
    work.counter[2] = 0;
    ended = 0;
    call().call(velm_s38_remaining_80224694);
    EXPECT_EQ(work.counter[2], 0);  // nothing while the animation runs
    ended = 1;
    for (int n = 0; n <= 30; ++n) {
        call().call(velm_s38_remaining_80224694);
    }
    ASSERT_EQ(created.size(), 4u);
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(created[i].index, 6 + i);
        EXPECT_EQ(created[i].list, 0x802287C4u);
    }
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(sounds().size(), 4u);
}

TEST_F(Section38Creature, ItsCompanionsSideStepThenAimAndFireEvery80Frames) {
    struct Case {
        guest_func run;
        float heading;
        std::size_t frames_to_first_volley;
    };
    const Case cases[] = {{velm_s38_k455_sortie, 90.0f, 80}, {velm_s38_k456_sortie, 270.0f, 40}};
    for (const Case& c : cases) {
        groups.clear();
        object.state = 2;
        work.first_call = 1;
        work.counter[0] = 1;
        work.counter[1] = 19;
        call().call(c.run);
        EXPECT_EQ(work.heading, c.heading);
        EXPECT_EQ(work.speed, 20.0f);
        object.rotation_y = 15.0f;
        for (int i = 0; i < 20; ++i) {
            call().call(c.run);
        }
        EXPECT_EQ(work.counter[0], 3);
        EXPECT_EQ(work.speed, 0.0f);
        turned = 33.0f;
        for (std::size_t i = 1; i < c.frames_to_first_volley; ++i) {
            call().call(c.run);
        }
        EXPECT_TRUE(groups.empty());
        call().call(c.run);
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[0].list, 0x80228794u);
        EXPECT_EQ(object.rotation_y, 33.0f);
    }
}

}  // namespace twin_sections_test
