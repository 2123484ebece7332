// The object-kind framework: the kind table each section keeps of its own kinds, found by kind
// across the sections built in and across a second section's list; the per-frame routines that
// leave a tick the native enemy layer ran untouched; the first-animation start and area 150's gate.
#include "game/section03/object_kinds.h"
#include "game/object_kinds.h"
#include "game/section00/hook_sites.h"
#include "game/section00/progress_record.h"
#include "game/section03/addresses.h"
#include "game/section03/kind_table.h"
#include "object_world_fixture.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/object_library.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace object_kinds_test {

using namespace game::section03;
using section03_test::ObjectWorldTest;

// A stage overlay's own kind table, as its section would list it, and that section's definition.
namespace synthetic_stage {
constexpr std::uint32_t kRomAddress = 0x3A0000;
constexpr std::uint32_t kSpawn = 0x8022E000;
constexpr std::uint32_t kUpdate = 0x8022E100;
constexpr std::uint32_t kContact = 0x8022EDB8;
#define SYNTHETIC_STAGE_KIND_TABLE(X) \
    X(600, kSpawn, kUpdate, kContact) \
    X(601, 0, kUpdate, 0)
const std::vector<game::ObjectKindRoutines> kKinds{SYNTHETIC_STAGE_KIND_TABLE(VELM_OBJECT_KIND_ROW)};
#undef SYNTHETIC_STAGE_KIND_TABLE
const game::SectionDefinition kDefinition{43, kRomAddress, 0x8022D000, 0x10000, {}, kKinds, {}, {}, {}};
}  // namespace synthetic_stage

TEST(ObjectKindTable, KindsOfASecondSectionAreFoundBesideTheWorldSectionsOwn) {
    const game::SectionDefinition* sections[] = {&velm_section03_definition(), &synthetic_stage::kDefinition};
    const auto stage = game::find_object_kind(sections, 600);
    ASSERT_TRUE(stage.has_value());
    EXPECT_EQ(stage->section, 43u);
    EXPECT_EQ(stage->section_rom, synthetic_stage::kRomAddress);
    EXPECT_EQ(stage->routines.spawn, synthetic_stage::kSpawn);
    EXPECT_EQ(stage->routines.per_frame, synthetic_stage::kUpdate);
    EXPECT_EQ(stage->routines.contact, synthetic_stage::kContact);
    const auto world = game::find_object_kind(sections, 518);
    ASSERT_TRUE(world.has_value());
    EXPECT_EQ(world->section, 3u);
    EXPECT_EQ(world->routines.contact, fn::velm_kind518_contact);
    EXPECT_FALSE(game::find_object_kind(sections, 602).has_value());
    const game::SectionDefinition* world_only[] = {&velm_section03_definition()};
    EXPECT_FALSE(game::find_object_kind(world_only, 600).has_value());
}

TEST(ObjectKindTable, TheProgramsTableGivesTheWorldKindsWithTheSectionsCartridgeAddress) {
    struct Row {
        std::int16_t kind;
        std::uint32_t spawn, per_frame, contact;
    };
    // As the kind descriptors of the game's data name them; 0 where the address a descriptor names
    // (the section's empty routine or the object library's) is not known.
    const Row rows[] = {
        {110, 0, 0x801EA4D4, 0},
        {129, 0, 0x801ED2CC, 0x801ED2C4},  // the effect kinds' own empty contact routines
        {130, 0, 0x801ED898, 0x801ED4A4},
        {131, 0, 0x801ED8FC, 0x801ED8F4},
        {482, 0x801EB2D8, 0x801EB440, 0},           // shares kind 481's per-frame routine
        {483, 0x801EA998, 0x801EAC9C, 0x801EAAA8},  // the exit contact's second address
        {109, 0x801EA4DC, 0x801EA86C, 0x801EA578},
        {487, 0x801EB4E8, 0x801EB7BC, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const auto found = game::find_object_kind(row.kind);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->section, 3u);
        EXPECT_EQ(found->section_rom, 0x70A50u);
        EXPECT_EQ(found->routines.spawn, row.spawn);
        EXPECT_EQ(found->routines.per_frame, row.per_frame);
        EXPECT_EQ(found->routines.contact, row.contact);
    }
    // Every built section's kinds, the stage overlays' beside the world's.
    std::size_t listed = 0;
    for (const game::SectionDefinition* section : game::section_definitions()) {
        listed += section->object_kinds.size();
    }
    EXPECT_EQ(game::object_kind_table().size(), listed);
}

struct GateEntry {
    std::uint32_t vram, rom;
    guest_func routine;
};
std::vector<GateEntry> g_gate_entries;
bool g_gate_handles = false;
// The models whose animation was bound, in order.
std::vector<std::uint32_t> g_bound;

class ObjectKindRoutineTest : public ObjectWorldTest {
protected:
    // An animation without channels, already loaded.
    static constexpr std::uint32_t kAnimationData = 0x804A0000;
    static constexpr std::uint32_t kAnimationAsset = 10;
    static constexpr std::uint16_t kAnimationItem = 90;

    ObjectKindRoutineTest() {
        g_gate_entries.clear();
        g_gate_handles = false;
        g_bound.clear();
        mem.fill(kAnimationData, 0, 0x40);
        plant_asset(kAnimationAsset, kAnimationItem, kAnimationData);
        velm_native_model_animation_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) {
            if (site == game::section00::site::kModelSetAnimationSite) {
                g_bound.push_back(static_cast<std::uint32_t>(c->r[reg::a0]));
            }
        });
        velm_native_enemy_update_gate.install(
            [](std::uint8_t*, guest_context*, std::uint32_t vram, std::uint32_t rom, guest_func routine) {
                g_gate_entries.push_back({vram, rom, routine});
                return g_gate_handles;
            });
        subject = create_group(list(objects({object(110, {0xFFF2, 1, kAnimationItem})})), 10.0f, 20.0f, 30.0f, 45.0f);
        mem.set_u32(kCurrentObject, subject);
        mem.set_u32(kCurrentWork, record(slot_of(subject)).work);
    }
    velm_object_work current_work() const { return work(slot_of(subject)); }
    std::uint32_t subject = 0;
};

TEST_F(ObjectKindRoutineTest, PerFrameRoutinesOfferTheirTickToTheNativeLayerUnderTheirOwnAddress) {
    struct Case {
        guest_func routine;
        std::uint32_t address;
    };
    const Case cases[] = {
        {velm_kind110_update, 0x801EA4D4},
        {velm_kind535_update, 0x801EAE54},
        {velm_kind544_update, 0x801EAF68},
    };
    for (const bool handled : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.address);
            g_gate_entries.clear();
            g_gate_handles = handled;
            const auto before = snapshot();
            call(c.routine);
            ASSERT_EQ(g_gate_entries.size(), 1u);
            EXPECT_EQ(g_gate_entries[0].vram, c.address);
            EXPECT_EQ(g_gate_entries[0].rom, 0x70A50u);
            EXPECT_EQ(g_gate_entries[0].routine, c.routine);
            EXPECT_EQ(snapshot(), before) << "these kinds have nothing of their own to do in a tick";
        }
    }
}

TEST_F(ObjectKindRoutineTest, TheFirstAnimationStartsOnceAndOnlyFromStateOne) {
    struct Case {
        const char* what;
        guest_func routine;
        std::int32_t state;
        std::uint8_t started;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"start once: not started", velm_current_object_start_once, 4, 0, 1},
        {"start once: started", velm_current_object_start_once, 1, 1, 1},
        {"state 1: not started", velm_current_object_state1_start, 1, 0, 1},
        {"state 2: not started", velm_current_object_state1_start, 2, 0, 0},
        {"state 1: started", velm_current_object_state1_start, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record(slot_of(subject)).state = c.state;
        current_work().first_call = c.started;
        g_bound.clear();
        call(c.routine);
        EXPECT_EQ(current_work().first_call, c.expected);
        EXPECT_EQ(record(slot_of(subject)).state, c.state);
        const bool starts = c.started == 0 && c.expected == 1;
        EXPECT_EQ(g_bound, starts ? std::vector<std::uint32_t>{record(slot_of(subject)).part_handle(0)}
                                  : std::vector<std::uint32_t>{});
    }
}

TEST_F(ObjectKindRoutineTest, AreaOneFiftysGateOpensTheFirstVariantAndTheSecondAfterFlagThree) {
    struct Case {
        std::int16_t area;
        std::uint32_t n;
        bool flag3;
        std::uint32_t value;  // velm_area150_gate_value
        std::uint32_t gate;   // velm_area150_gate
    };
    const Case cases[] = {
        {150, 1, false, 1, 1},
        {150, 2, false, 0, 0},
        {150, 2, true, 1, 1},
        {150, 3, true, 0, 0},
        {150, 0, true, 0, 0},
        {151, 1, true, 1, 0},
        {151, 2, true, 1, 0},
        {149, 1, false, 1, 0},
        // The number is taken as a halfword: 0x10001 is 1.
        {150, 0x10001, false, 1, 1},
    };
    const game::section00::velm_game_state state{mem};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area << " " << c.n << " " << c.flag3);
        state.current_area_number = c.area;
        state.flag_word(0) = c.flag3 ? 1u << 3 : 0u;
        EXPECT_EQ(call(velm_area150_gate_value, {c.n}).v0(), c.value);
        EXPECT_EQ(call(velm_area150_gate, {c.n}).v0(), c.gate);
    }
}

}  // namespace object_kinds_test
