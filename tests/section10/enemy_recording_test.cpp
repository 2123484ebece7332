// Section 10's kinds recorded by the native enemy layer through their own routines: inside a
// preview slice the behaviour routine's entry hook runs the routine once with its stores recorded,
// and puts guest RAM back; the equations then give the tick's start at u = 0, and at u = 1 what
// the game's own tick, run afterwards outside the slice, stores.
#include "cave_world.h"
#include "game/section10/addresses.h"
#include "game/section10/cave_shots.h"
#include "game/section10/charging_shooter.h"
#include "game/section10/sliding_shooter.h"

#include "native/enemies/enemy_entry_hook.h"
#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_store_sites.h"
#include "native/enemies/enemy_stores.h"
#include "native/model_simulation.h"
#include "native/simulation_scope.h"
#include "runtime/native_hooks/object_library.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace section10_enemy_recording_test {

using namespace velm::native_enemy;

constexpr std::uint32_t kSection10 = game::section10::kRomAddress;
constexpr std::uint32_t kModel = 0x80520000;
constexpr std::uint32_t kPoolIndex = 40;

bool section10_loaded(std::uint32_t rom) { return rom == kSection10; }
void no_log(std::string_view) {}
bool in_world_update() { return true; }

class Section10EnemyRecording : public cave_world::CaveTest {
protected:
    Section10EnemyRecording() {
        std::vector<EnemyKindRoutines> kinds;
        for (const game::ObjectKindRoutines& row : velm_section10_definition().object_kinds) {
            kinds.push_back({kSection10, row.kind, row.spawn, row.per_frame, row.contact});
        }
        table_ = std::make_unique<EnemyKindTable>(kinds, section10_loaded, no_log);
        native_enemy_set_kind_table(table_.get());
        std::vector<EnemyStoreSite> rows;
        for (const game::EnemyStoreRow& row : velm_section10_definition().enemy_store_rows) {
            rows.push_back({kSection10, row.pc, row.offset, row.base, row.kind, row.value_register,
                            row.constant_address, row.target});
        }
        native_enemy_set_section_store_sites(rows);
        native_enemy_set_preview_services({in_world_update, nullptr, nullptr});
        velm_native_enemy_update.install(native_enemy_update);
        velm_native_enemy_equation_hook.install(native_enemy_equation_hook);

        object.state = 1;
        mem.set_u32(object.address() + 0x74, kModel);
        velm::native_model::native_model_simulation().records[kModel].registration_serial = 7;
        mem.set_f64(game::section10::kKind314Growth, 0.25);
        mem.set_f64(game::section10::kKind314SizeGrowth, 1.0);
        mem.set_f64(game::section10::kKind312GrownScale, 1.0);
        mem.set_f64(game::section10::kKind312Growth, 0.25);
        mem.set_f64(game::section10::kKind312SizeGrowth, 0.5);
        mem.set_f64(game::section10::kKind312SineFactor, 0.5);
        mem.set_f64(game::section10::kKind313Growth, 0.5);
        mem.set_f64(game::section10::kKind313Shrink, 0.25);
        mem.set_f64(game::section10::kKind313LastScale, 0.25);
        mem.set_f64(game::section10::kShotLaunchFactor, 0.5);
        work.home_y = 500;
        object.y = 400.0f;
        ground = 70.0f;
    }
    ~Section10EnemyRecording() override {
        velm_native_enemy_update.uninstall();
        velm_native_enemy_equation_hook.uninstall();
        native_enemy_set_preview_services({});
        native_enemy_set_section_store_sites({});
        native_enemy_set_kind_table(nullptr);
        native_enemy_reset();
        native_enemy_stores().model_sample_cache.clear();
        velm::native_model::native_model_simulation_reset(velm::native_model::native_model_simulation());
    }

    // The object at pool slot 40 becomes one of `kind`, as its descriptor and the model registry
    // know it.
    void become(std::int16_t kind) {
        for (const game::ObjectKindRoutines& row : velm_section10_definition().object_kinds) {
            if (row.kind == kind) {
                routines_ = row;
            }
        }
        const game::section03::velm_object_kind descriptor{mem, game::section03::object_kind_address(kind)};
        descriptor.spawn_routine = routines_.spawn;
        descriptor.per_frame_routine = routines_.per_frame;
        descriptor.contact_routine = routines_.contact;
        work.kind = kind;
    }
    void run_behaviour() { call().call_at(routines_.per_frame); }
    void record_one_tick() {
        const velm::native_time::ContinuousSimulationScope slice({500'000'000, 2'000'000'000, 3, 0});
        run_behaviour();
    }

    const Equation* recorded_at(std::uint32_t address) const {
        const std::optional<Period>& period = native_enemy_stores().periods[kPoolIndex - 30];
        if (!period) {
            return nullptr;
        }
        const auto found = std::find_if(period->equations.begin(), period->equations.end(), [&](const Equation& e) {
            return e.address == static_cast<std::int32_t>(address);
        });
        return found == period->equations.end() ? nullptr : &*found;
    }

    game::ObjectKindRoutines routines_{};
    std::unique_ptr<EnemyKindTable> table_;
    float homed_pitch = 77.0f;
};

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// One tick of a kind in a state, the ticks run before it on the game's own road, and the fields
// the tick stores at the section's rows (and the copies its routine makes of them).
struct RecordedTick {
    const char* name;
    std::int16_t kind;
    std::int32_t state;
    int ticks_before;
    std::function<void()> set_up;
    std::vector<std::uint32_t> object_fields;
    std::vector<std::uint32_t> work_fields;
    // What changes between the ticks before and the one recorded.
    std::function<void()> then = [] {};
};

TEST_F(Section10EnemyRecording, EachKindsTickIsRecordedFromItsOwnRoutineAndEndsOnTheGamesStores) {
    const RecordedTick ticks[] = {
        // 0x8021DB24 and its copies: shrunk, it waits twelve ticks, then grows.
        {"312 growing",
         312,
         2,
         12,
         [this] {
             object.scale_x = 0.5f;
             object.scale_y = 0.5f;
             object.scale_z = 0.5f;
             player_distance = 600.0f;
         },
         {24, 32, 28},
         {}},
        // 0x8021E5E8: defeated, it spins out about its roll axis.
        {"312 spinning out", 312, 10, 3, [this] { object.rotation_z = 0.0f; }, {20}, {}},
        // 0x8021E730: the child grows as its parent wakes.
        {"313 growing",
         313,
         2,
         0,
         [this] {
             object.scale_y = 0.0f;
             mem.set_u16(game::section00::kRandomState, 100);
         },
         {28},
         {}},
        // 0x8021E834: the child's kept scale shrinks as it dies.
        {"313 shrinking", 313, 10, 1, [this] { work.value_float[4] = 1.0f; }, {}, {88}},
        // 0x8021EBE8, 0x8021EC30 and the copies: shrunk, it grows back spinning 20 a tick.
        {"314 growing",
         314,
         2,
         0,
         [this] {
             work.heading = 350.0f;
             object.scale_x = 0.5f;
             object.scale_y = 0.5f;
             object.scale_z = 0.5f;
             player_distance = 700.0f;
         },
         {24, 32, 28},
         {4}},
        // 0x8021F364: defeated, it spins its yaw out.
        {"314 spinning out", 314, 10, 2, [this] { object.rotation_y = 350.0f; }, {16}, {}},
        // 0x8021F6EC: a kind-312 shot homes its pitch, on a tick after its set-up, whose own
        // stores of the pitch have no site.
        {"315 homing",
         315,
         1,
         1,
         [this] {
             work.counter[8] = 1;
             work.counter[7] = 30;
             answer_float(game::section03::fn::velm_object_turn_pitch_toward_player, homed_pitch);
         },
         {},
         {12},
         [this] { homed_pitch = 91.0f; }},
    };
    for (const RecordedTick& tick : ticks) {
        SCOPED_TRACE(tick.name);
        native_enemy_reset();
        become(tick.kind);
        enter(tick.state);
        tick.set_up();
        for (int n = 0; n < tick.ticks_before; ++n) {
            run_behaviour();
        }
        tick.then();
        std::vector<std::uint32_t> fields;
        for (const std::uint32_t offset : tick.object_fields) {
            fields.push_back(object.address() + offset);
        }
        for (const std::uint32_t offset : tick.work_fields) {
            fields.push_back(work.address() + offset);
        }
        std::vector<std::uint32_t> before;
        for (const std::uint32_t field : fields) {
            before.push_back(mem.u32(field));
        }
        record_one_tick();
        EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty()) << native_enemy_stores().unreviewed_store;
        std::vector<Equation> equations;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(mem.u32(fields[i]), before[i]) << "the recording put field " << i << " back";
            const Equation* e = recorded_at(fields[i]);
            ASSERT_NE(e, nullptr) << "field " << i;
            EXPECT_EQ(bits(e->evaluate(0.0)), before[i]) << "field " << i;
            equations.push_back(*e);
        }
        // The game's own tick, outside any slice, stores what the equations end on.
        run_behaviour();
        for (std::size_t i = 0; i < fields.size(); ++i) {
            EXPECT_NE(mem.u32(fields[i]), before[i]) << "field " << i << " moves in this tick";
            EXPECT_EQ(bits(equations[i].evaluate(1.0)), mem.u32(fields[i])) << "field " << i;
        }
    }
}

// The growing charger halfway through its tick, worked out by hand: the heading, 350 turning 20,
// crosses 360 at 0; the scale lies halfway from 0.5 to 0.75.
TEST_F(Section10EnemyRecording, TheGrowingChargersTurnGoesTheShortWayThroughThreeSixty) {
    become(314);
    enter(2);
    work.heading = 350.0f;
    object.scale_x = 0.5f;
    player_distance = 700.0f;
    record_one_tick();
    const Equation* heading = recorded_at(work.address() + 4);
    const Equation* scale = recorded_at(object.address() + 24);
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(bits(heading->evaluate(0.5)), bits(0.0f));
    EXPECT_EQ(bits(scale->evaluate(0.5)), bits(0.625f));
    EXPECT_EQ(bits(heading->evaluate(1.0)), bits(10.0f));
    EXPECT_EQ(bits(scale->evaluate(1.0)), bits(0.75f));
}

}  // namespace section10_enemy_recording_test
