// Spawn points, the spawner and the culler: an area's list read from a synthetic cartridge with
// the stage overlays its kinds name, and objects brought in near the view point and culled far
// from it on a synthetic spawn table.
#include "game/section03/spawner.h"
#include "game/section00/addresses.h"
#include "game/section01/game_state.h"
#include "game/section03/addresses.h"
#include "game/section03/object_creation.h"
#include "game/section03/world_globals.h"
#include "object_world_fixture.h"
#include "runtime/native_hooks/spawner.h"
#include "runtime/os_calls.h"
#include "test_support/cartridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace spawner_test {

using namespace game::section03;
using section03_test::bits;
using section03_test::ObjectWorldTest;

constexpr std::uint32_t kAreaRecord = 0x80310000;
constexpr std::uint32_t kListOffset = 0x400;
constexpr std::uint32_t kSpawnRoutine = 0x8021D700;
constexpr std::uint16_t kNearKind = 40;

using Entry = std::array<std::int16_t, 10>;  // kind, x, y, z, four parameters, condition, fifth

void put_be16(std::vector<std::uint8_t>& bytes, std::int16_t v) {
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
    bytes.push_back(static_cast<std::uint8_t>(v));
}

class SpawnerTest : public ObjectWorldTest {
protected:
    SpawnerTest() { mem.set_u32(game::section03::velm_world_globals::kCurrentArea, kAreaRecord); }

    void install_cartridge(const std::vector<Entry>& entries) {
        std::vector<std::uint8_t> bytes;
        for (const Entry& e : entries) {
            for (const std::int16_t v : e) {
                put_be16(bytes, v);
            }
        }
        bytes.resize(kAreaSpawnListSize + 0x100, 0xAB);
        cartridge.put(kAreaSpawnLists + kListOffset, bytes);
        mem.set_u32(kAreaRecord + 4, kListOffset);
        cartridge.install();
        mem.set_u32(game::section00::kCartridgeHandleWord, call(pi_handle_create_runtime).v0());
        call(message_queue_create_runtime,
             {game::section00::kRomDmaReplyQueue, game::section00::kRomDmaReplyBuffer, 1});
    }
    // Overlay m of a slot: its range in the table and distinct bytes in the cartridge.
    void plant_overlay(std::uint32_t ranges, std::uint32_t m, std::uint32_t start, std::uint32_t size) {
        mem.set_u32(ranges + 8 * (m - 1), start);
        mem.set_u32(ranges + 8 * (m - 1) + 4, start + size);
        std::vector<std::uint8_t> code(size);
        for (std::uint32_t i = 0; i < size; ++i) {
            code[i] = static_cast<std::uint8_t>(start / 0x100 + i);
        }
        cartridge.put(start, code);
    }
    void set_table(const std::vector<Entry>& entries, std::uint8_t state = spawn_state::kArmed) const {
        for (std::size_t n = 0; n < entries.size(); ++n) {
            for (std::uint32_t h = 0; h < 10; ++h) {
                mem.set_s16(kSpawnPoints + 20 * static_cast<std::uint32_t>(n) + 2 * h, entries[n][h]);
            }
            mem.set_u8(kSpawnPointStates + static_cast<std::uint32_t>(n), state);
        }
        mem.set_s16(kSpawnPoints + 20 * static_cast<std::uint32_t>(entries.size()), -1);
    }
    std::uint8_t state_of(std::uint32_t n) const { return mem.u8(kSpawnPointStates + n); }
    void view_at(float x, float y, float z) const {
        mem.set_f32(kViewPointX, x);
        mem.set_f32(kViewPointY, y);
        mem.set_f32(kViewPointZ, z);
    }
    void tick() { call(velm_objects_spawn_and_cull); }
    // A spawn routine that creates a leader with one child at the context's position.
    void stand_in_spawn_routine() {
        const std::uint32_t pair = list(objects({object(3), object(4)}));
        kind(kNearKind).spawn_routine = kSpawnRoutine;
        stand_in(kSpawnRoutine, [pair](std::uint8_t* rdram, guest_context* c) {
            const velm_spawn_context context{GuestMemory{rdram}, kSpawnContext};
            GuestCall{rdram, c}
                .arg(pair)
                .arg_float_bits(static_cast<float>(context.x.get()))
                .arg_float_bits(static_cast<float>(context.y.get()))
                .arg_float_bits(static_cast<float>(context.z.get()))
                .arg_float_bits(0.0f)
                .call(velm_object_create_group);
        });
    }
    std::size_t spawn_calls() const {
        const auto addresses = called_addresses();
        return static_cast<std::size_t>(std::count(addresses.begin(), addresses.end(), kSpawnRoutine));
    }

    test_support::Cartridge cartridge;
};

TEST_F(SpawnerTest, ByteFlagsStoreAndReturnTheirState) {
    constexpr std::uint32_t kByte = 0x8021BCE8 + 9;
    mem.set_u8(kByte + 1, 0x5A);
    struct Case {
        guest_func fn;
        std::uint8_t stored;
    };
    for (const Case c : {Case{velm_byte_flag_set, 1}, Case{velm_byte_flag_set_2, 2}, Case{velm_byte_flag_set_3, 3}}) {
        EXPECT_EQ(call(c.fn, {kByte}).v0(), c.stored);
        EXPECT_EQ(mem.u8(kByte), c.stored);
        EXPECT_EQ(call(velm_byte_flag_get, {kByte}).v0(), c.stored);
    }
    call(velm_byte_flag_clear, {kByte});
    EXPECT_EQ(mem.u8(kByte), 0);
    mem.set_u8(kByte, 0xF3);
    EXPECT_EQ(call(velm_byte_flag_get, {kByte}).v0(), 0xF3u) << "read unsigned";
    EXPECT_EQ(mem.u8(kByte + 1), 0x5A);
}

TEST_F(SpawnerTest, ContextResetLeavesNoSpawnPoint) {
    for (std::uint32_t h = 0; h < 10; ++h) {
        mem.set_u16(kSpawnContext + 2 * h, static_cast<std::uint16_t>(0x1111 * (h + 1)));
    }
    EXPECT_EQ(call(velm_spawn_context_reset).s_v0(), -1);
    for (std::uint32_t h = 0; h < 9; ++h) {
        EXPECT_EQ(mem.u16(kSpawnContext + 2 * h), 0u) << h;
    }
    EXPECT_EQ(mem.s16(kSpawnContext + 0x12), -1);
}

TEST_F(SpawnerTest, AnAreaLoadsItsListArmsItsPointsAndLoadsTheOverlaysItsKindsNeed) {
    // Codes of kind +0x33: 5 slot A overlay 4, 20 slot B overlay 2, 31 slot C overlay 2, 3 slot A
    // overlay 2 (later, so it wins), 1 none.
    const std::pair<std::uint16_t, std::int8_t> codes[] = {{40, 5}, {41, 20}, {42, 31}, {43, 3}, {44, 1}};
    for (const auto& [k, code] : codes) {
        kind(k).overlay = code;
    }
    const std::vector<Entry> entries = {
        {40, 1, 2, 3, 4, 5, 6, 7, 8, 9},         {41, -10, 20, -30, 40, -50, 60, -70, 1, 90},
        {42, 100, 0, 0, 0, 0, 0, 0, 2, 0},       {43, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {44, 0, 0, 0, 0, 0, 0, 0, 0, 0},         {-1, 7, 7, 7, 7, 7, 7, 7, 7, 7},
        {40, 11, 11, 11, 11, 11, 11, 11, 11, 11}};
    plant_overlay(kOverlayRangesA, 2, 0x100000, 0x40);
    plant_overlay(kOverlayRangesA, 4, 0x101000, 0x40);
    plant_overlay(kOverlayRangesB, 2, 0x102000, 0x24);
    plant_overlay(kOverlayRangesC, 2, 0x103000, 0x18);
    install_cartridge(entries);
    for (std::uint32_t b = 0; b < 0x100; ++b) {
        mem.set_u8(kOverlaySlotA + b, 0xEE);
        mem.set_u8(kOverlaySlotB + b, 0xEE);
        mem.set_u8(kOverlaySlotC + b, 0xEE);
    }
    for (std::uint32_t h = 0; h < 256 * 10; ++h) {
        mem.set_u16(kSpawnPoints + 2 * h, 0x7777);
    }
    mem.fill(kSpawnPointStates, 3, 256);

    call(velm_objects_init_area);

    for (std::uint32_t n = 0; n < 5; ++n) {
        for (std::uint32_t h = 0; h < 10; ++h) {
            EXPECT_EQ(mem.s16(kSpawnPoints + 20 * n + 2 * h), entries[n][h]) << n << " " << h;
        }
        EXPECT_EQ(state_of(n), spawn_state::kArmed) << n;
    }
    for (std::uint32_t n = 5; n < 256; ++n) {
        EXPECT_EQ(mem.s16(kSpawnPoints + 20 * n), -1) << n;
        EXPECT_EQ(mem.u16(kSpawnPoints + 20 * n + 18), 0u) << n;
        EXPECT_EQ(state_of(n), spawn_state::kNone) << n;
    }
    // Slot A holds overlay 2, not 4; each copy ends with its range.
    EXPECT_EQ(mem.u8(kOverlaySlotA), static_cast<std::uint8_t>(0x100000 / 0x100));
    EXPECT_EQ(mem.u8(kOverlaySlotA + 0x3F), static_cast<std::uint8_t>(0x100000 / 0x100 + 0x3F));
    EXPECT_EQ(mem.u8(kOverlaySlotA + 0x40), 0xEE);
    EXPECT_EQ(mem.u8(kOverlaySlotB + 0x23), static_cast<std::uint8_t>(0x102000 / 0x100 + 0x23));
    EXPECT_EQ(mem.u8(kOverlaySlotB + 0x24), 0xEE);
    EXPECT_EQ(mem.u8(kOverlaySlotC), static_cast<std::uint8_t>(0x103000 / 0x100));
    EXPECT_EQ(mem.u8(kOverlaySlotC + 0x18), 0xEE);
    EXPECT_EQ(mem.u32(kSpawnFirstPass), 1u);
}

TEST_F(SpawnerTest, AListOfMoreThan256EntriesFillsTheTableAndNoMore) {
    std::vector<Entry> entries;
    for (std::int16_t n = 0; n < 261; ++n) {
        entries.push_back({static_cast<std::int16_t>(n % 7), n, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    install_cartridge(entries);
    mem.set_u32(0x8021D420, 0x5EEDC0DE);  // just past the table
    call(velm_objects_init_area);
    EXPECT_EQ(mem.s16(kSpawnPoints + 20 * 255 + 2), 255);
    EXPECT_EQ(mem.u32(0x8021D420), 0x5EEDC0DEu);
    for (std::uint32_t n = 0; n < 256; ++n) {
        EXPECT_EQ(state_of(n), spawn_state::kArmed) << n;
    }
}

TEST_F(SpawnerTest, AnEmptyListLeavesTheTableEmptyAndLoadsNothing) {
    plant_overlay(kOverlayRangesA, 1, 0x100000, 0x40);
    install_cartridge({{-1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {40, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    mem.fill(kOverlaySlotA, 0xEE, 0x40);
    mem.fill(kSpawnPointStates, 3, 256);
    call(velm_objects_init_area);
    for (std::uint32_t n = 0; n < 256; ++n) {
        EXPECT_EQ(mem.s16(kSpawnPoints + 20 * n), -1);
        EXPECT_EQ(state_of(n), spawn_state::kNone);
    }
    EXPECT_EQ(mem.u8(kOverlaySlotA), 0xEE);
    EXPECT_EQ(mem.u32(kSpawnFirstPass), 1u);
    tick();
    EXPECT_EQ(mem.u32(kSpawnFirstPass), 0u);
    EXPECT_EQ(mem.u32(game::section00::kProgressWord), 48u);
}

TEST_F(SpawnerTest, AnAreaWithoutHeapEndsTheGameWithAMessage) {
    install_cartridge({{-1, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    mem.set_u32(game::section00::kHeapHead, game::section00::kNoHeap);
    EXPECT_EXIT(call(velm_objects_init_area), testing::ExitedWithCode(80), "Game heap exhausted.*spawn list");
}

// The spawner brings the objects in near the view point and the culler takes them away far from it.
TEST_F(SpawnerTest, ObjectsComeNearTheViewPointAndGoFarFromIt) {
    stand_in_spawn_routine();
    set_table({{kNearKind, 1500, 0, 0, 11, 12, 13, 14, 0, 15}, {kNearKind, 0, 0, 3000, 0, 0, 0, 0, 0, 0}});
    mem.set_u32(kSpawnFirstPass, 1);
    view_at(0.0f, 0.0f, 0.0f);
    tick();  // entry 0 at exactly 1500 units spawns; entry 1 at 3000 does not
    EXPECT_EQ(state_of(0), spawn_state::kSpawned);
    EXPECT_EQ(state_of(1), spawn_state::kArmed);
    EXPECT_EQ(spawn_calls(), 1u);
    const velm_spawn_context context{mem, kSpawnContext};
    EXPECT_EQ(context.kind, kNearKind);
    EXPECT_EQ(context.x, 1500);
    EXPECT_EQ(context.parameter[3], 14);
    EXPECT_EQ(context.parameter5, 15);
    EXPECT_EQ(context.spawn_point, 0);
    ASSERT_EQ(record(30).state, 1);
    EXPECT_EQ(work(30).spawn_point, 0);
    EXPECT_EQ(work(31).spawn_point, 0);
    EXPECT_EQ(work(30).grow_mode, 0) << "the first pass appears at full size";
    EXPECT_EQ(mem.u32(kSpawnFirstPass), 0u);

    view_at(-500.0f, 0.0f, 0.0f);  // exactly the cull distance
    tick();
    EXPECT_EQ(work(30).grow_mode, 0);
    view_at(-501.0f, 0.0f, 0.0f);
    tick();
    EXPECT_EQ(work(30).grow_mode, 2);
    EXPECT_EQ(bits(work(30).grow_scale), bits(1.0f));
    EXPECT_EQ(work(31).grow_mode, 2) << "the child shrinks out with its leader";
    tick();  // still shrinking
    EXPECT_EQ(record(30).state, 1);
    work(30).grow_scale = 0.0f;  // what the object update leaves when the shrink-out ends
    view_at(0.0f, 0.0f, 0.0f);   // back at exactly the re-arm distance
    tick();
    EXPECT_EQ(record(30).state, 0);
    EXPECT_EQ(record(31).state, 0) << "whatever its own scale";
    EXPECT_EQ(state_of(0), spawn_state::kDespawned);
    view_at(-1.0f, 0.0f, 0.0f);
    tick();
    EXPECT_EQ(state_of(0), spawn_state::kArmed);
    EXPECT_EQ(spawn_calls(), 1u) << "re-armed, not spawned, in the same pass";
    view_at(0.0f, 0.0f, 0.0f);
    tick();
    EXPECT_EQ(spawn_calls(), 2u);
    EXPECT_EQ(work(30).grow_mode, 1) << "later spawns grow in";

    view_at(-9000.0f, 0.0f, 0.0f);
    tick();
    EXPECT_EQ(work(30).grow_mode, 1) << "a growing object is not culled";
}

TEST_F(SpawnerTest, AKindsOwnDistanceIsUnsigned) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> limits;
    static std::vector<std::pair<std::uint32_t, std::uint32_t>>* seen;
    seen = &limits;
    velm_native_scale_cull_distance.install([](std::uint8_t*, float limit, float distance) {
        seen->emplace_back(bits(limit), bits(distance));
        return limit;
    });
    stand_in_spawn_routine();
    kind(kNearKind).spawn_distance_sq = 0x80000000u;
    set_table({{kNearKind, 30000, 0, -32000, 0, 0, 0, 0, 0, 0}});
    view_at(0.0f, 0.0f, 0.0f);
    tick();
    // 30000² + 32000² = 1924000000 (each step exact in single precision), within 2147483648.
    EXPECT_EQ(limits,
              (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{bits(2147483648.0f), bits(1924000000.0f)}}));
    EXPECT_EQ(spawn_calls(), 1u);
}

TEST_F(SpawnerTest, ConditionsOnGameByte15HoldEntriesBack) {
    struct Case {
        std::int16_t condition;
        std::uint8_t byte_15;
        bool spawns;
    };
    for (const Case c : {Case{1, 0, true}, Case{1, 1, false}, Case{2, 1, true}, Case{2, 0, false}, Case{2, 2, false},
                         Case{7, 5, true}, Case{0, 1, true}}) {
        SCOPED_TRACE(c.condition);
        call(velm_objects_release_all);
        stand_in_spawn_routine();
        game::section00::velm_game_state{mem}.game_byte_15 = c.byte_15;
        set_table(
            {{kNearKind, 0, 0, 0, 0, 0, 0, 0, c.condition, 0}, {kNearKind, 0, 0, 9000, 0, 0, 0, 0, c.condition, 0}},
            spawn_state::kArmed);
        mem.set_u8(kSpawnPointStates + 1, spawn_state::kDespawned);  // far away: re-arms unless held
        tick();
        EXPECT_EQ(state_of(0), c.spawns ? spawn_state::kSpawned : spawn_state::kArmed);
        EXPECT_EQ(state_of(1), c.spawns ? spawn_state::kArmed : spawn_state::kDespawned);
    }
}

struct PassEnd {
    std::uint32_t number_plus_one;
    std::uint32_t state_byte;
    bool operator==(const PassEnd&) const = default;
};
std::vector<PassEnd> g_pass_ends;
std::vector<std::string> g_events;

TEST_F(SpawnerTest, EveryEntryEndsItsPassWithItsNumberAndStateByte) {
    g_pass_ends.clear();
    g_events.clear();
    velm_native_spawn_pass_begin.install([] { g_events.push_back("begin"); });
    velm_native_spawn_pass_end.install([](std::uint8_t*, guest_context* c) {
        g_pass_ends.push_back({static_cast<std::uint32_t>(c->r[reg::s7]), static_cast<std::uint32_t>(c->r[reg::s5])});
        g_events.push_back("end");
    });
    kind(kNearKind).spawn_routine = kSpawnRoutine;
    stand_in(kSpawnRoutine, [](std::uint8_t*, guest_context*) { g_events.push_back("spawn"); });
    set_table({{kNearKind, 0, 0, 0, 0, 0, 0, 0, 0, 0},
               {kNearKind, 0, 0, 0, 0, 0, 0, 0, 1, 0},
               {kNearKind, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    game::section00::velm_game_state{mem}.game_byte_15 = 1;  // holds entry 1 back
    mem.set_u8(kSpawnPointStates + 2, spawn_state::kSpawned);
    ctx.r[reg::s5] = 0x5555;
    ctx.r[reg::s7] = 0x7777;
    tick();
    EXPECT_EQ(g_pass_ends,
              (std::vector<PassEnd>{{1, kSpawnPointStates}, {2, kSpawnPointStates + 1}, {3, kSpawnPointStates + 2}}));
    EXPECT_EQ(g_events, (std::vector<std::string>{"begin", "spawn", "end", "end", "end"}));
    EXPECT_EQ(ctx.r[reg::s5], 0x5555u);
    EXPECT_EQ(ctx.r[reg::s7], 0x7777u);
}

TEST_F(SpawnerTest, TheDrawDistanceWidensTheCullAndReArmLimits) {
    velm_native_scale_draw_distance_packed.install([](float limit) { return limit * 4.0f; });
    stand_in_spawn_routine();
    set_table({{kNearKind, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {kNearKind, -2500, 0, 0, 0, 0, 0, 0, 0, 0}});
    mem.set_u8(kSpawnPointStates + 1, spawn_state::kDespawned);
    mem.set_u32(kSpawnFirstPass, 1);  // appears at full size, so the culler may take it
    view_at(0.0f, 0.0f, 0.0f);
    tick();
    ASSERT_EQ(record(30).state, 1);
    EXPECT_EQ(state_of(1), spawn_state::kDespawned) << "2500 units is within twice 1500";
    view_at(-3999.0f, 0.0f, 0.0f);  // within 4000 units, twice the 2000 of the game
    tick();
    EXPECT_EQ(int{work(30).grow_mode}, 0);
    view_at(-4001.0f, 0.0f, 0.0f);
    tick();
    EXPECT_EQ(int{work(30).grow_mode}, 2);
}

// Words of the spawn lists and the kind table a mod may patch: each damaged one ends the game with
// the routine that read it, its table and the word's guest address, never a host fault or a call
// to guest address 0. Kind 40's descriptor lies at 0x80202060 + 84 x 40 = 0x80202D80; the first
// spawn point at 0x8021C020, the world's current area word at 0x8021D6B4.
TEST_F(SpawnerTest, ADamagedSpawnOrKindWordEndsTheGameNamingItsReaderAndItsWord) {
    struct Case {
        const char* name;
        std::int16_t kind;
        std::uint32_t spawn_routine;
        const char* report;
    };
    const Case cases[] = {
        {"a kind below the table", -28878, kSpawnRoutine,
         "velm_objects_spawn_and_cull: the spawn point table is damaged: its entry at 0x8021C020 holds -28878, "
         "outside 0 to 591"},
        {"the first kind past the table", 592, kSpawnRoutine,
         "velm_objects_spawn_and_cull: the spawn point table is damaged: its entry at 0x8021C020 holds 592, "
         "outside 0 to 591"},
        {"a spawn routine of 0", kNearKind, 0,
         "velm_objects_spawn_and_cull: the kind table is damaged: its word at 0x80202D80 holds 0x00000000, which is "
         "no routine of a loaded section"},
        {"a spawn routine inside no function", kNearKind, kSpawnRoutine + 4,
         "velm_objects_spawn_and_cull: the kind table is damaged: its word at 0x80202D80 holds 0x8021D704, which is "
         "no routine of a loaded section"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stand_in_spawn_routine();
        kind(kNearKind).spawn_routine = c.spawn_routine;
        set_table({{c.kind, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
        view_at(0.0f, 0.0f, 0.0f);
        EXPECT_EXIT(tick(), testing::ExitedWithCode(80), c.report);
    }
    // The last kind of the table spawns as any other.
    stand_in_spawn_routine();
    kind(591).spawn_routine = kSpawnRoutine;
    set_table({{591, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    view_at(0.0f, 0.0f, 0.0f);
    tick();
    EXPECT_EQ(spawn_calls(), 1u);
}

TEST_F(SpawnerTest, ADamagedAreaWordOrListedKindEndsTheAreasSetUpNamingItsWord) {
    struct Case {
        const char* name;
        std::uint32_t area_record;
        std::int16_t kind;
        const char* report;
    };
    const Case cases[] = {
        {"an area record below guest RAM", 0x7FFB1CF8, kNearKind,
         "velm_objects_init_area: the world's current area word is damaged: its word at 0x8021D6B4 holds "
         "0x7FFB1CF8, which is no record in guest RAM"},
        {"an area record whose last bytes pass the RAM's end", 0x807FFFF4, kNearKind,
         "velm_objects_init_area: the world's current area word is damaged: its word at 0x8021D6B4 holds "
         "0x807FFFF4, which is no record in guest RAM"},
        {"a listed kind below the table", kAreaRecord, -28878,
         "velm_objects_init_area: the spawn point table is damaged: its entry at 0x8021C020 holds -28878, outside 0 "
         "to 591"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install_cartridge({{c.kind, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
        mem.set_u32(game::section03::velm_world_globals::kCurrentArea, c.area_record);
        EXPECT_EXIT(call(velm_objects_init_area), testing::ExitedWithCode(80), c.report);
    }
}

}  // namespace spawner_test
