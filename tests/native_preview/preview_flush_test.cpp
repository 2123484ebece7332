// The flush ends a preview: every record goes, the generation moves on, and without guest RAM not
// a byte of guest memory changes.
#include "../../native/sections/section44/character_sites.h"
#include "native/preview/area_objects.h"
#include "native/preview/town_character_sites.h"
#include "preview_fixture.h"

namespace preview_test {
namespace {

constexpr std::uint32_t kGameRamSize = 0x800000;
// Held or newly pressed buttons of pad 0, which the game's next tick reads.
constexpr std::uint32_t kHeldOrPressed = 0x801A44E0;

class PreviewFlush : public PreviewFixture {
protected:
    // A preview with records of every kind the flush ends.
    void fill_records() {
        ram.mem().set_u8(kPadConnected, 1);
        begin();
        make_object(4, 71, 0x801EEFC8, 1, true);
        update(kStart + 40'000'000);
        GameplayPreviewState& state = preview_state();
        state.projectile_births[2] = {0x80310000, 0x80350000, 90, 77, 5};
        state.enemy_spawns[3].valid = true;
        state.pickup_identities[5].valid = true;
        state.pickup_tick_marks[6].valid = true;
        state.held_enemies[25].valid = true;
        state.character_marks[7].valid = true;
        state.handled_in_slice[8] = 1;
        state.hold.valid = true;
        state.tick_start_actors.valid = true;
        state.pre_action_actors.valid = true;
        state.projectile_adoption[9] = 11;
        state.projectile_slice_works[10] = 0x80310000;
        state.projectile_slice_serials[11] = 12;
        state.command_omits_offset = true;
        state.command_includes_duration = true;
        state.area_change_latch.valid = true;
        // Records of the scene change that no change pending keeps.
        AreaObjectTables& area = area_object_tables();
        area.captured[10] = native_area_object_capture(ram.rdram(), world_object_record(4));
        area.published[11] = native_area_object_capture(ram.rdram(), world_object_record(4));
        area.walkers[12].valid = true;
        area.area_events[13].valid = true;
        ASSERT_TRUE(area.published[11].valid);
        ASSERT_TRUE(state.object_births[4].born);
        // The town characters' records.
        TownCharacterTables& town = town_character_tables();
        town.dialogue.proposals[14].valid = true;
        town.dialogue.decisions[15].valid = true;
        town.linked[16].valid = true;
        town.link_counters[17] = 3;
        town.special[18].valid = true;
        town.counters[19].valid = true;
        town.axes[20][1].valid = true;
        Section44Tables& scene = section44_tables();
        scene.dialogue.proposals[21].valid = true;
        scene.dialogue.decisions[22].valid = true;
        scene.kind27_event.valid = true;
        scene.kind27_holds[23].valid = true;
        scene.staging[24].valid = true;
    }

    // What a flush leaves, the generation aside.
    struct Remains {
        bool timeline;
        std::int64_t base_time;
        std::int64_t last_time;
        bool families;
        bool any_birth;
        bool any_projectile_birth;
        bool any_record;

        bool operator==(const Remains&) const = default;
    };
    static Remains remains() {
        const GameplayPreviewState& s = preview_state();
        Remains r{};
        r.timeline = static_cast<bool>(s.timeline);
        r.base_time = s.base_time;
        r.last_time = s.last_time;
        r.families = s.player_family || s.camera_family || s.objects_family || s.projectiles_family;
        for (const ObjectBirthRecord& b : s.object_births) {
            r.any_birth = r.any_birth || b != ObjectBirthRecord{};
        }
        for (const ProjectileBirthRecord& b : s.projectile_births) {
            r.any_projectile_birth = r.any_projectile_birth || b != ProjectileBirthRecord{};
        }
        for (std::uint32_t i = 0; i < kWorldObjectSlots; ++i) {
            const AreaObjectTables& area = area_object_tables();
            r.any_record = r.any_record || s.enemy_spawns[i].valid || s.pickup_identities[i].valid ||
                           s.pickup_tick_marks[i].valid || s.held_enemies[i].valid || s.character_marks[i].valid ||
                           s.handled_in_slice[i] != 0 || area.captured[i].valid || area.published[i].valid ||
                           area.walkers[i].valid || area.area_events[i].valid;
            const TownCharacterTables& town = town_character_tables();
            const Section44Tables& scene = section44_tables();
            r.any_record = r.any_record || town.dialogue.proposals[i].valid || town.dialogue.decisions[i].valid ||
                           town.linked[i].valid || town.link_counters[i] != 0 || town.special[i].valid ||
                           town.counters[i].valid || town.axes[i][0].valid || town.axes[i][1].valid ||
                           scene.dialogue.proposals[i].valid || scene.dialogue.decisions[i].valid ||
                           scene.kind27_holds[i].valid || scene.staging[i].valid;
        }
        r.any_record = r.any_record || section44_tables().kind27_event.valid;
        for (std::uint32_t i = 0; i < kProjectileSlots; ++i) {
            r.any_record = r.any_record || s.projectile_adoption[i] != 0 || s.projectile_slice_works[i] != 0 ||
                           s.projectile_slice_serials[i] != 0;
        }
        r.any_record = r.any_record || s.hold.valid || s.tick_start_actors.valid || s.pre_action_actors.valid ||
                       s.command_omits_offset || s.command_includes_duration || s.area_change_latch.valid;
        return r;
    }
};

TEST_F(PreviewFlush, WithoutGuestRamNoByteChanges) {
    fill_records();
    // Input the game has not seen yet: a flush with RAM would hand it over.
    ram.mem().set_u16(kPadRecords, 0x8000);
    velm::native_input::native_input_sample_at(ram.rdram(), kStart + 45'000'000);
    const std::vector<std::uint8_t> before = ram.read_bytes(0x80000000, kGameRamSize);
    native_gameplay_preview_flush_shadows(nullptr);
    EXPECT_TRUE(ram.read_bytes(0x80000000, kGameRamSize) == before);
}

TEST_F(PreviewFlush, WithGuestRamTheGameGetsTheQueuedInput) {
    fill_records();
    ram.mem().set_u16(kPadRecords, 0x8000);
    velm::native_input::native_input_sample_at(ram.rdram(), kStart + 45'000'000);
    native_gameplay_preview_flush_shadows(ram.rdram());
    EXPECT_EQ(ram.mem().u16(kHeldOrPressed), 0x8000);
}

TEST_F(PreviewFlush, TwoFlushesLeaveWhatOneLeavesButTheGeneration) {
    fill_records();
    const std::uint64_t generation = preview_state().generation;
    native_gameplay_preview_flush_shadows(ram.rdram());
    const Remains once = remains();
    EXPECT_EQ(once, Remains{});
    const std::vector<std::uint8_t> after_one = ram.read_bytes(0x80000000, kGameRamSize);
    native_gameplay_preview_flush_shadows(ram.rdram());
    EXPECT_EQ(remains(), once);
    EXPECT_EQ(preview_state().generation, generation + 2);
    EXPECT_TRUE(ram.read_bytes(0x80000000, kGameRamSize) == after_one);
}

}  // namespace
}  // namespace preview_test

namespace preview_test {
namespace {

class TownRecords : public PreviewFixture {
protected:
    TownRecords() {
        begin();
        loaded_sections().insert(kSection44);
        walker_ = make_object(20, 28, 0x8022FE4C, 200);
        holder_ = make_object(21, 24, 0x8022DFA4, 200);
        const GuestMemory mem = ram.mem();
        mem.set_u8(work(holder_) + 0x28, 1);
        // The preview wrote yaw 91 and heading 92 over the game's 11 and 12.
        mem.set_u32(walker_ + 0x10, 91);
        mem.set_u32(work(walker_) + 0x04, 92);
        GameplayPreviewState& state = preview_state();
        state.heading_guards[20] = {walker_, work(walker_), model(walker_), 120, 11, 12, 91, 92, 0, true};
        state.kind24_holds[21] = {holder_, work(holder_), model(holder_), 121, 4, kThreeFieldTick, true};
    }
    std::uint32_t work(std::uint32_t object) const { return ram.mem().u32(object + 0x98); }
    std::uint32_t model(std::uint32_t object) const { return ram.mem().u32(object + 0x74); }

    std::uint32_t walker_ = 0;
    std::uint32_t holder_ = 0;
};

TEST_F(TownRecords, AFlushWithGuestRamSettlesWhatStillHoldsThePreviewsValues) {
    // The game turned the walker itself meanwhile.
    ram.mem().set_u32(walker_ + 0x10, 55);
    native_gameplay_preview_flush_shadows(ram.rdram());
    EXPECT_EQ(ram.mem().u32(walker_ + 0x10), 55u);
    EXPECT_EQ(ram.mem().u32(work(walker_) + 0x04), 12u);
    EXPECT_EQ(ram.mem().u8(work(holder_) + 0x28), 0);
    EXPECT_FALSE(preview_state().heading_guards[20].valid);
    EXPECT_FALSE(preview_state().kind24_holds[21].valid);
}

TEST_F(TownRecords, AFlushWithoutGuestRamOrWithoutTheTownSectionSettlesNothing) {
    const std::vector<std::uint8_t> before = ram.read_bytes(0x80000000, 0x800000);
    native_gameplay_preview_flush_shadows(nullptr);
    EXPECT_TRUE(ram.read_bytes(0x80000000, 0x800000) == before);
    EXPECT_FALSE(preview_state().heading_guards[20].valid);

    preview_state().heading_guards[20] = {walker_, work(walker_), model(walker_), 120, 11, 12, 91, 92, 0, true};
    preview_state().kind24_holds[21] = {holder_, work(holder_), model(holder_), 121, 4, kThreeFieldTick, true};
    loaded_sections().erase(kSection44);
    native_gameplay_preview_flush_shadows(ram.rdram());
    EXPECT_EQ(ram.mem().u32(walker_ + 0x10), 91u);
    EXPECT_EQ(ram.mem().u8(work(holder_) + 0x28), 1);
}

TEST_F(TownRecords, AHeldGuardKeepsThePreviewsValues) {
    preview_state().heading_guards[20].hold = 1;
    native_preview_settle_heading_guard(ram.rdram(), 20);
    EXPECT_EQ(ram.mem().u32(walker_ + 0x10), 91u);
    EXPECT_FALSE(preview_state().heading_guards[20].valid);
}

}  // namespace
}  // namespace preview_test
