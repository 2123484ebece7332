// The spawn-point editor's list: spawning at 3000 units and despawning just beyond, the entry
// that finds every record taken, the delete that closes the gap and re-arms the list, and the
// browse sub-mode's selection.
#include "game/section03/spawn_editor_list.h"
#include "game/section00/controller_tables.h"
#include "game/section00/scene_reset.h"
#include "game/section03/addresses.h"
#include "game/section03/spawner.h"
#include "object_world_fixture.h"
#include "osemu/os_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace spawn_editor_list_test {

using namespace game::section03;
namespace editor = game::section03::spawn_editor;
namespace s0 = game::section00;

constexpr std::int16_t kKind = 300;

class SpawnEditorListTest : public section03_test::ObjectWorldTest {
protected:
    SpawnEditorListTest() {
        kind(kKind).description = list(objects({object(kKind)}));
        kind(kKind).overlay = 0;
        view_from(0.0f, 0.0f, 0.0f);
    }
    void view_from(float x, float y, float z) const {
        mem.set_f32(kViewPointX, x);
        mem.set_f32(kViewPointY, y);
        mem.set_f32(kViewPointZ, z);
    }
    velm_spawn_point entry(std::int32_t n) const {
        return {mem, kSpawnPoints + kSpawnPointSize * static_cast<std::uint32_t>(n)};
    }
    // The list: entries of kind kKind at these x (y and z 0, every further halfword distinct),
    // each armed, then the end marker.
    void plant_list(const std::vector<std::int16_t>& xs) const {
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const velm_spawn_point e = entry(static_cast<std::int32_t>(i));
            e.kind = kKind;
            e.x = xs[i];
            e.y = 0;
            e.z = 0;
            for (std::uint32_t h = 0x08; h < kSpawnPointSize; h += 2) {
                mem.set_s16(e.address() + h, static_cast<std::int16_t>(100 * i + h));
            }
            mem.set_u8(kSpawnPointStates + static_cast<std::uint32_t>(i), spawn_state::kArmed);
        }
        entry(static_cast<std::int32_t>(xs.size())).kind = velm_spawn_point::kTableEnd;
    }
    std::uint8_t state_of(std::int32_t n) const { return mem.u8(kSpawnPointStates + static_cast<std::uint32_t>(n)); }
};

TEST_F(SpawnEditorListTest, AnEntryExactly3000UnitsAwaySpawnsAndItsObjectDespawnsJustBeyond) {
    plant_list({3000, 3001});
    entry(0).parameter[0] = 45;
    call(velm_spawn_editor_spawn_by_distance);
    EXPECT_EQ(state_of(0), spawn_state::kSpawned);
    EXPECT_EQ(state_of(1), spawn_state::kArmed) << "3001 units is beyond";
    EXPECT_EQ(record(10).state, 1);
    EXPECT_EQ(work(10).spawn_point, 0);
    EXPECT_EQ(static_cast<float>(record(10).x), 3000.0f);
    EXPECT_EQ(static_cast<float>(record(10).rotation_y), 45.0f) << "the entry's yaw";
    EXPECT_EQ(record(10).part_kind(0), 3) << "the kind's model";
    EXPECT_EQ(record(11).state, 0);
    record(10).rotation_y = 90.0f;  // a respawn would take the entry's 45 again
    call(velm_spawn_editor_spawn_by_distance);
    EXPECT_EQ(record(10).state, 1);
    EXPECT_EQ(static_cast<float>(record(10).rotation_y), 90.0f) << "an object exactly 3000 units away stays";
    view_from(-0.5f, 0.0f, 0.0f);
    call(velm_spawn_editor_spawn_by_distance);
    EXPECT_EQ(record(10).state, 0) << "3000.5 units away";
    EXPECT_EQ(state_of(0), spawn_state::kArmed) << "ready to spawn again";
}

TEST_F(SpawnEditorListTest, AnEntryThatFindsEveryRecordTakenIsNotTriedAgain) {
    plant_list({10});
    for (std::int32_t slot = editor::kFirstObject; slot <= editor::kLastObject; ++slot) {
        record(slot).state = 1;
    }
    call(velm_spawn_editor_spawn_by_distance);
    EXPECT_EQ(state_of(0), spawn_state::kSpawned);
    record(50).state = 0;
    call(velm_spawn_editor_spawn_by_distance);
    EXPECT_EQ(record(50).state, 0) << "a record became free, but the entry is no longer armed";
}

TEST_F(SpawnEditorListTest, DeletingAnEntryShiftsTheRestReleasesTheObjectsAndReArmsTheList) {
    plant_list({10, 20, 30, 40});
    call(velm_spawn_editor_spawn_by_distance);
    ASSERT_EQ(record(13).state, 1);
    const std::int16_t third_parameter = entry(2).parameter[1];
    entry(255).kind = kKind;
    entry(255).x = 99;
    call(velm_spawn_editor_delete_entry, {1});
    EXPECT_EQ((std::vector<std::int16_t>{entry(0).x, entry(1).x, entry(2).x}), (std::vector<std::int16_t>{10, 30, 40}));
    EXPECT_EQ(entry(1).parameter[1], third_parameter) << "the whole entry moves";
    EXPECT_EQ(entry(3).kind, velm_spawn_point::kTableEnd);
    EXPECT_EQ(entry(254).x, 99) << "entry 255 moved down";
    EXPECT_EQ(entry(255).kind, velm_spawn_point::kTableEnd);
    EXPECT_EQ(entry(255).x, 0);
    EXPECT_EQ((std::vector<std::uint8_t>{state_of(0), state_of(1), state_of(2), state_of(3)}),
              (std::vector<std::uint8_t>{1, 1, 1, 0}));
    for (std::int32_t slot = 10; slot < 14; ++slot) {
        EXPECT_EQ(record(slot).state, 0) << slot;
    }
}

TEST_F(SpawnEditorListTest, TheListLengthIsTheEndMarkersEntryOrMinusOneForAFullList) {
    plant_list({1, 2, 3});
    EXPECT_EQ(call(velm_spawn_editor_list_length).s_v0(), 3);
    for (std::int32_t n = 0; n < kSpawnPointCount; ++n) {
        entry(n).kind = kKind;
    }
    EXPECT_EQ(call(velm_spawn_editor_list_length).s_v0(), -1);
}

class SpawnEditorBrowseTest : public SpawnEditorListTest {
protected:
    void browse(std::uint16_t pressed, std::uint16_t repeated) {
        mem.set_u16(s0::kCurrentPadNewlyPressed, pressed);
        mem.set_u16(s0::kPadRepeatOutput, repeated);
        call(velm_spawn_editor_browse_mode);
    }
    std::int16_t selection() const { return mem.s16(editor::kSelection); }
};

TEST_F(SpawnEditorBrowseTest, ASelectsUpToTheLastEntryAndBDownToTheFirstAndTheViewFollows) {
    plant_list({10, 20, 30});
    struct Case {
        std::int16_t from;
        std::uint16_t repeated;
        std::int16_t to;
    };
    for (const Case c : {Case{0, osemu::kContButtonA, 1}, Case{2, osemu::kContButtonA, 2},
                         Case{0, osemu::kContButtonB, 0}, Case{2, osemu::kContButtonB, 1}}) {
        mem.set_s16(editor::kSelection, c.from);
        browse(0, c.repeated);
        EXPECT_EQ(selection(), c.to) << c.from;
        EXPECT_EQ(mem.f32(kViewPointX), static_cast<float>(entry(c.to).x)) << c.from;
    }
}

TEST_F(SpawnEditorBrowseTest, InAFullListASelectsNoEntryPastTheLast) {
    for (std::int32_t n = 0; n < kSpawnPointCount; ++n) {
        entry(n).kind = kKind;
        entry(n).x = static_cast<std::int16_t>(n);
    }
    // The words behind the list are not an entry.
    mem.set_s16(kSpawnPoints + kSpawnPointSize * kSpawnPointCount, kKind);
    mem.set_s16(editor::kSelection, 255);
    browse(0, osemu::kContButtonA);
    EXPECT_EQ(selection(), 255);
    EXPECT_EQ(mem.f32(kViewPointX), 255.0f);
}

TEST_F(SpawnEditorBrowseTest, DeletingTheLastEntryMovesTheSelectionBackAndAnEmptyListDeletesNothing) {
    plant_list({10, 20});
    mem.set_s16(editor::kSelection, 1);
    browse(osemu::kContButtonStart, 0);
    EXPECT_EQ(entry(1).kind, velm_spawn_point::kTableEnd);
    EXPECT_EQ(selection(), 0);
    browse(osemu::kContButtonStart, 0);
    EXPECT_EQ(entry(0).kind, velm_spawn_point::kTableEnd);
    EXPECT_EQ(selection(), 0) << "not below entry 0";
    entry(1).kind = kKind;
    browse(osemu::kContButtonStart, 0);
    EXPECT_EQ(entry(1).kind, kKind) << "the end marker at the selection: nothing is deleted";
}

}  // namespace spawn_editor_list_test
