// The kind entry hook on synthetic pool enemies: a stand-in routine at the kind's per-frame address
// enters the hook as a translated routine does, and its body makes the stores a recorded routine
// makes, so the tests see what the recording keeps, rewinds and drops, and which flags the hook
// leaves behind.
#include "enemy_fixture.h"

#include "native/enemies/enemy_entry_hook.h"
#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_latches.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_signature.h"
#include "native/simulation_scope.h"

#include <bit>
#include <functional>
#include <stdexcept>

namespace enemy_entry_hook_test {

using namespace enemy_test;

const EnemyKindRoutines kKind373{kSection41, 373, 0, 0x80230FA0, 0x80231100};
constexpr velm::native_time::SimulationSlice kSlice{500'000'000, 2'000'000'000, 7, 0};

// What the stand-in routine saw, and what its body does after the hook let it run.
struct RoutineLog {
    int entries = 0;
    int bodies = 0;
    int nested_answers_zero = 0;
    const guest_context* last_ctx = nullptr;
    bool evaluating_in_body = false;
    bool replaying_in_body = false;
    std::function<void(GuestMemory, guest_context*)> body;
};

RoutineLog& routine_log() {
    static RoutineLog log;
    return log;
}

std::uint32_t routine_vram = 0;
std::uint32_t routine_rom = 0;

void stand_in_routine(std::uint8_t* rdram, guest_context* ctx) {
    RoutineLog& log = routine_log();
    ++log.entries;
    const bool handled = native_enemy_update(rdram, ctx, routine_vram, routine_rom, stand_in_routine);
    if (handled) {
        return;
    }
    if (log.entries > 1 && log.bodies == 0) {
        ++log.nested_answers_zero;
    }
    ++log.bodies;
    log.last_ctx = ctx;
    log.evaluating_in_body = native_enemy_evaluation_active();
    log.replaying_in_body = native_enemy_replay_active();
    if (log.body) {
        log.body(GuestMemory{rdram}, ctx);
    }
}

// A routine that per-section kinds share with other actors: it enters through the gate.
int gated_bodies = 0;
void gated_routine(std::uint8_t* rdram, guest_context* ctx) {
    if (native_enemy_update_gate(rdram, ctx, routine_vram, routine_rom, gated_routine)) {
        return;
    }
    ++gated_bodies;
}

bool preview_in_world_update() { return true; }

// What the recording asked of the preview's birth records.
std::vector<std::uint32_t> g_reborn;
std::vector<std::uint32_t> g_spawned;
void note_reborn(std::uint8_t*, std::uint32_t object) { g_reborn.push_back(object); }
void note_spawned(std::uint8_t*, std::uint32_t object) { g_spawned.push_back(object); }

// A store as the float-store hook records it: a line from the word's value to the stored one.
void record_store(GuestMemory mem, std::uint32_t address, float value) {
    Equation e;
    e.address = static_cast<std::int32_t>(address);
    e.kind = 18;
    e.start = mem.f32(address);
    e.end = value;
    e.rate = static_cast<double>(value) - static_cast<double>(e.start);
    native_enemy_record_equation(e);
    mem.set_f32(address, value);
}

class EnemyEntryHook : public EnemyFixture {
protected:
    EnemyEntryHook() {
        routine_log() = {};
        native_enemy_set_preview_services({preview_in_world_update, nullptr, nullptr});
        guest_context_clear(&ctx_);
    }
    ~EnemyEntryHook() override {
        native_enemy_set_preview_services({});
        routine_log() = {};
        velm::native_model::native_model_simulation().active_object = 0;
    }

    void use_enemy(const EnemyKindRoutines& routines, std::uint32_t index = 40) {
        use_kinds({routines});
        loaded_sections() = {routines.section_rom};
        object_ = make_enemy(index, static_cast<std::int16_t>(routines.kind), routines);
        work_ = work_address(index);
        slot_ = index - 30;
        routine_vram = routines.per_frame;
        routine_rom = routines.section_rom;
        ram.mem().set_u32(kCurrentObject, object_);
    }

    // One call of the routine by the object update, inside a slice of the native world update.
    void update(const velm::native_time::SimulationSlice& slice = kSlice) {
        const velm::native_time::ContinuousSimulationScope scope(slice);
        stand_in_routine(ram.rdram(), &ctx_);
    }

    const std::optional<Period>& stored() const { return native_enemy_stores().periods[slot_]; }

    guest_context ctx_{};
    std::uint32_t object_ = 0;
    std::uint32_t work_ = 0;
    std::uint32_t slot_ = 0;
};

TEST_F(EnemyEntryHook, TheFirstCallOfATickRecordsAndTheNextCallsOfTheSliceAreAnswered) {
    use_enemy(kKind264);
    update();
    EXPECT_EQ(routine_log().entries, 2);
    EXPECT_EQ(routine_log().bodies, 1);
    EXPECT_EQ(routine_log().nested_answers_zero, 1);
    EXPECT_TRUE(routine_log().evaluating_in_body);
    EXPECT_EQ(routine_log().last_ctx, &ctx_) << "the recording runs on the real register file";
    ASSERT_TRUE(stored().has_value());
    EXPECT_EQ(stored()->tick_index, 7u);
    EXPECT_EQ(stored()->origin, 0u);
    EXPECT_EQ(stored()->routine, stand_in_routine);

    update();
    update();
    EXPECT_EQ(routine_log().entries, 4);
    EXPECT_EQ(routine_log().bodies, 1) << "later calls of the slice never run the body";
    EXPECT_FALSE(native_enemy_evaluation_active());
    EXPECT_FALSE(native_enemy_recording_flags().open);
}

TEST_F(EnemyEntryHook, RoutinesRunAsOnTheConsoleWhereTheHookHasNoClaim) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool open_slice;
    };
    const Case cases[] = {
        {"outside a slice", [] {}, false},
        {"outside the native world update", [] { native_enemy_set_preview_services({}); }, true},
        {"a routine the kind row does not name", [] { routine_vram = 0x8022E52C; }, true},
        {"another section's routine", [] { routine_rom = kSection3; }, true},
        {"an object that is no enemy", [this] { ram.mem().set_s16(work_ + 0x20, 9); }, true},
    };
    for (const Case& c : cases) {
        use_enemy(kKind264);
        native_enemy_set_preview_services({preview_in_world_update, nullptr, nullptr});
        routine_log() = {};
        c.arrange();
        if (c.open_slice) {
            update();
        } else {
            stand_in_routine(ram.rdram(), &ctx_);
        }
        EXPECT_EQ(routine_log().entries, 1) << c.what;
        EXPECT_EQ(routine_log().bodies, 1) << c.what;
        EXPECT_FALSE(routine_log().evaluating_in_body) << c.what;
        EXPECT_FALSE(stored().has_value()) << c.what;
        native_enemy_reset();
    }
}

TEST_F(EnemyEntryHook, Kind373InState1ReplaysOnACopyWhenItsRecordHolds) {
    use_enemy(kKind373);
    update();
    ASSERT_EQ(routine_log().bodies, 1);
    ram.mem().set_f32(object_ + 0x10, 33.0f);
    native_enemy_stores().periods[slot_]->refresh_yaw_bits = std::bit_cast<std::uint32_t>(33.0f);
    update();
    EXPECT_EQ(routine_log().bodies, 2);
    EXPECT_NE(routine_log().last_ctx, &ctx_) << "a replay runs on a copy of the register file";
    EXPECT_TRUE(routine_log().replaying_in_body);
    EXPECT_FALSE(routine_log().evaluating_in_body);
    EXPECT_FALSE(native_enemy_replay_active());
    EXPECT_EQ(stored()->yaw_start, 33.0f);
    EXPECT_EQ(stored()->yaw_end, 33.0f);
    EXPECT_EQ(stored()->yaw_change, 0.0f);

    ram.mem().set_s32(object_ + 0x94, 2);
    native_enemy_stores().periods[slot_]->signature = native_enemy_state_signature(ram.rdram(), stored()->identity);
    update();
    EXPECT_EQ(routine_log().bodies, 2) << "in another state the record is only confirmed";
}

TEST_F(EnemyEntryHook, SurvivingStoresAreRewoundAndOverwrittenOnesDropped) {
    use_enemy(kKind264);
    ram.mem().set_f32(work_ + 0x50, 3.5f);
    ram.mem().set_f32(work_ + 0x54, 1.0f);
    ram.mem().set_f32(object_ + 0xA0, 20.0f);
    routine_log().body = [this](GuestMemory mem, guest_context*) {
        record_store(mem, work_ + 0x50, 7.5f);
        record_store(mem, work_ + 0x54, 2.0f);
        record_store(mem, object_ + 0xA0, 26.0f);
        mem.set_f32(work_ + 0x54, 9.0f);
    };
    update();
    ASSERT_TRUE(stored().has_value());
    const std::vector<Equation>& kept = stored()->equations;
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].address, static_cast<std::int32_t>(work_ + 0x50));
    EXPECT_EQ(kept[1].address, static_cast<std::int32_t>(object_ + 0xA0));
    EXPECT_EQ(ram.mem().f32(work_ + 0x50), 3.5f) << "rewound to its value at u = 0";
    EXPECT_EQ(ram.mem().f32(object_ + 0xA0), 20.0f);
    EXPECT_EQ(ram.mem().f32(work_ + 0x54), 9.0f) << "an overwritten store stays as the game left it";
    EXPECT_EQ(kept[0].latest, 3.5f);
    // The end position is the stored position plus the velocity the object update adds.
    EXPECT_EQ(stored()->end_position[1], 28.0f);
    EXPECT_EQ(stored()->end_position[0], 11.0f);
    EXPECT_EQ(stored()->output_position[1], 26.0f) << "what the game stored";
}

TEST_F(EnemyEntryHook, TheYawIsLatchedOnlyForOneTurnWhoseBitsMatch) {
    struct Case {
        const char* what;
        int turns;
        float latched_result;
        float yaw_after;
        bool latched;
    };
    const Case cases[] = {
        {"one turn ending where the yaw ends", 1, 10.0f, 10.0f, true},
        {"two turns", 2, 10.0f, 10.0f, false},
        {"a turn the routine overrode", 1, 10.0f, 12.0f, false},
    };
    for (const Case& c : cases) {
        use_enemy(kKind264);
        routine_log() = {};
        ram.mem().set_f32(object_ + 0x10, 350.0f);
        ram.mem().set_f32(work_ + 0x04, 350.0f);
        routine_log().body = [&, this](GuestMemory mem, guest_context* ctx) {
            for (int turn = 0; turn < c.turns; ++turn) {
                ctx->r[4] = object_;
                native_enemy_latch_heading_turn(ram.rdram(), ctx, 0);
                guest_set_fpr_s(ctx, 0, c.latched_result);
                native_enemy_latch_heading_turn(ram.rdram(), ctx, 1);
            }
            mem.set_f32(object_ + 0x10, c.yaw_after);
            mem.set_f32(work_ + 0x04, c.yaw_after);
        };
        update();
        ASSERT_TRUE(stored().has_value()) << c.what;
        EXPECT_EQ(stored()->yaw_end, c.yaw_after) << c.what;
        if (c.latched) {
            EXPECT_EQ(stored()->yaw_start, 350.0f) << c.what;
            EXPECT_EQ(stored()->yaw_change, 20.0f) << c.what << ": the shorter way round";
            EXPECT_EQ(ram.mem().f32(object_ + 0x10), 350.0f) << c.what;
            EXPECT_EQ(stored()->heading_start, 350.0f) << c.what;
            EXPECT_EQ(stored()->heading_change, 20.0f) << c.what;
            EXPECT_EQ(ram.mem().f32(work_ + 0x04), 350.0f) << c.what;
        } else {
            EXPECT_EQ(stored()->yaw_start, c.yaw_after) << c.what;
            EXPECT_EQ(stored()->yaw_change, 0.0f) << c.what;
            EXPECT_EQ(ram.mem().f32(object_ + 0x10), c.yaw_after) << c.what;
            EXPECT_EQ(stored()->heading_change, 0.0f) << c.what;
        }
        native_enemy_reset();
    }
}

TEST_F(EnemyEntryHook, AThrowMidRecordingLeavesTheFlagsAndTheActiveObjectAsTheyWere) {
    use_enemy(kKind264);
    velm::native_model::native_model_simulation().active_object = 0x804B3000;
    routine_log().body = [this](GuestMemory mem, guest_context*) {
        record_store(mem, work_ + 0x50, 7.5f);
        throw std::logic_error("Invalid enemy equation");
    };
    EXPECT_THROW(update(), std::logic_error);
    EXPECT_FALSE(native_enemy_evaluation_active());
    EXPECT_FALSE(native_enemy_recording_flags().open);
    EXPECT_EQ(velm::native_model::native_model_simulation().active_object, 0x804B3000u);
    EXPECT_EQ(velm::native_time::native_time_current_slice(), nullptr) << "the scope's suspension ended too";

    routine_log().body = nullptr;
    const int bodies = routine_log().bodies;
    update();
    EXPECT_EQ(routine_log().bodies, bodies + 1) << "the next call records again";
    EXPECT_TRUE(stored().has_value());
}

TEST_F(EnemyEntryHook, AThrowingReplayClearsTheReplayFlag) {
    use_enemy(kKind373);
    update();
    routine_log().body = [](GuestMemory, guest_context*) { throw std::logic_error("Invalid enemy equation"); };
    EXPECT_THROW(update(), std::logic_error);
    EXPECT_FALSE(native_enemy_replay_active());
}

TEST_F(EnemyEntryHook, AMovedEnemyIsRebasedOnALinearMotionFromWhereItStands) {
    use_enemy(kKind264);
    constexpr velm::native_time::SimulationSlice later{500'000'000, 2'000'000'000, 7, 500'000'000};
    update();
    native_enemy_stores().periods[slot_]->refresh_time = later.offset;
    ram.mem().set_f32(object_ + 0x9C, 50.0f);
    ram.mem().set_f32(work_ + 0x10, 4.0f);
    update(later);
    EXPECT_EQ(routine_log().bodies, 1);
    ASSERT_TRUE(stored().has_value());
    EXPECT_EQ(stored()->origin, later.offset);
    EXPECT_TRUE(stored()->equations.empty());
    EXPECT_EQ(stored()->output_position[0], 50.0f);
    EXPECT_EQ(stored()->end_position[0], 53.0f) << "50 + 4 x (1 - 0.25)";
}

TEST_F(EnemyEntryHook, AnUnreviewedStoreKeepsTheGameTickForThatEnemyAndLogsItsKindOnce) {
    // Kind 264's routine stores at a site no row covers; kind 373 beside it keeps its native motion.
    use_kinds({kKind264, kKind373});
    loaded_sections() = {kKind264.section_rom, kKind373.section_rom};
    const std::uint32_t plain = make_enemy(40, 264, kKind264);
    const std::uint32_t native = make_enemy(41, 373, kKind373);
    const std::uint32_t plain_work = work_address(40);
    const std::uint32_t native_work = work_address(41);
    ram.mem().set_f32(plain_work + 0x50, 3.5f);
    ram.mem().set_f32(native_work + 0x50, 3.5f);
    routine_log().body = [&](GuestMemory mem, guest_context* ctx) {
        const std::uint32_t object = mem.u32(kCurrentObject);
        const std::uint32_t work = mem.u32(object + 0x98);
        record_store(mem, work + 0x50, 7.5f);
        if (object == plain) {
            guest_set_fpr_s(ctx, 0, 26.0f);
            native_enemy_equation_hook(mem.rdram(), ctx, 0x8022DD00);
            mem.set_f32(object + 0xA0, 26.0f);
        }
    };
    for (std::uint64_t tick = 7; tick <= 8; ++tick) {
        const velm::native_time::SimulationSlice slice{500'000'000, 2'000'000'000, tick, 0};
        for (const std::uint32_t object : {plain, native}) {
            ram.mem().set_u32(kCurrentObject, object);
            routine_vram = object == plain ? kKind264.per_frame : kKind373.per_frame;
            routine_rom = object == plain ? kKind264.section_rom : kKind373.section_rom;
            update(slice);
        }
        EXPECT_EQ(ram.mem().f32(plain_work + 0x50), 7.5f) << "the held enemy's stores stay as the game made them";
        EXPECT_EQ(ram.mem().f32(native_work + 0x50), 3.5f) << "the native one's are rewound";
        ram.mem().set_f32(plain_work + 0x50, 3.5f);
        ram.mem().set_f32(native_work + 0x50, 3.5f);
        ram.mem().set_f32(plain + 0xA0, 20.0f);
    }
    ASSERT_EQ(log_lines().size(), 1u);
    EXPECT_EQ(log_lines()[0],
              "Unreviewed Native enemy mathematical store: enemy kind 264 of section 0x12FD90 keeps the game's own "
              "motion");

    const std::optional<Period>& held = native_enemy_stores().periods[10];
    const std::optional<Period>& recorded = native_enemy_stores().periods[11];
    ASSERT_TRUE(held.has_value());
    ASSERT_TRUE(recorded.has_value());
    EXPECT_TRUE(held->equations.empty());
    EXPECT_EQ(native_enemy_axis_value(*held, 0.5, 1).position, 28.0f) << "the tick's end, 26 + 2, at once";
    EXPECT_EQ(native_enemy_axis_value(*held, 0.0, 0).position, 11.0f);
    ASSERT_EQ(recorded->equations.size(), 1u);
    EXPECT_EQ(recorded->equations[0].evaluate(0.5), 5.5f);
}

TEST_F(EnemyEntryHook, TheGateForwardsOnlyKindsWithPerSectionRows) {
    const EnemyKindRoutines kind521{kSection46, 521, 0x8023D6D0, 0x8023D768, 0x8023D750};
    struct Case {
        const char* what;
        const EnemyKindRoutines& enemy;
        std::uint32_t current_object;
        int bodies;
        bool recorded;
    };
    const Case cases[] = {
        {"kind 521 of section 46", kind521, 1, 1, true},
        {"a kind with a direct row", kKind264, 1, 1, false},
        {"no current object", kind521, 0, 1, false},
    };
    for (const Case& c : cases) {
        use_enemy(c.enemy);
        if (c.current_object == 0) {
            ram.mem().set_u32(kCurrentObject, 0);
        }
        gated_bodies = 0;
        {
            const velm::native_time::ContinuousSimulationScope scope(kSlice);
            gated_routine(ram.rdram(), &ctx_);
        }
        EXPECT_EQ(gated_bodies, c.bodies) << c.what;
        EXPECT_EQ(stored().has_value(), c.recorded) << c.what;
        if (c.recorded) {
            EXPECT_EQ(stored()->identity.section_rom, kSection46) << c.what;
        }
        native_enemy_reset();
    }
}

TEST_F(EnemyEntryHook, ARecordingMidTickRebornsTheEnemyAndRegistersWhatItSpawnedBeforeIt) {
    g_reborn.clear();
    g_spawned.clear();
    use_kinds({kKind264});
    loaded_sections() = {kSection5};
    const std::uint32_t earlier = make_enemy(35, 264, kKind264);
    object_ = make_enemy(40, 264, kKind264);
    slot_ = 10;
    routine_vram = kKind264.per_frame;
    routine_rom = kKind264.section_rom;
    ram.mem().set_u32(kCurrentObject, object_);
    native_enemy_set_preview_services({preview_in_world_update, note_reborn, note_spawned});
    const std::uint32_t earlier_model = model_address(35);
    routine_log().body = [&](GuestMemory, guest_context*) {
        // The routine puts a new model into the object before it in the pool.
        velm::native_model::native_model_simulation().records[earlier_model].registration_serial = 900;
    };
    update({500'000'000, 2'000'000'000, 7, 500'000'000});
    EXPECT_EQ(g_reborn, std::vector<std::uint32_t>{object_}) << "reborn at the slice's offset";
    EXPECT_EQ(g_spawned, std::vector<std::uint32_t>{earlier});
    g_spawned.clear();
    routine_log().body = nullptr;
    native_enemy_stores().periods[slot_].reset();
    update();
    EXPECT_TRUE(g_spawned.empty()) << "nothing new in the slots before it";
    EXPECT_EQ(g_reborn.size(), 1u) << "a recording at offset 0 needs no rebirth";
}

}  // namespace enemy_entry_hook_test
