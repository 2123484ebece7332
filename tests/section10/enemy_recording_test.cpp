// Kind 314 recorded by the native enemy layer through section 10's own routines: inside a preview
// slice the behaviour routine's entry hook runs the routine once with its stores recorded, and
// puts guest RAM back; the equations then give the tick's start at u = 0, and at u = 1 what the
// game's own tick, run afterwards outside the slice, stores.
#include "cave_world.h"
#include "game/section10/addresses.h"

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
            if (row.kind == 314) {
                charger_ = row;
            }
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

        // The charger as its kind descriptor and the model registry know it.
        const game::section03::velm_object_kind descriptor{mem, game::section03::object_kind_address(314)};
        descriptor.spawn_routine = charger_.spawn;
        descriptor.per_frame_routine = charger_.per_frame;
        descriptor.contact_routine = charger_.contact;
        object.state = 1;
        mem.set_u32(object.address() + 0x74, kModel);
        work.kind = 314;
        velm::native_model::native_model_simulation().records[kModel].registration_serial = 7;

        mem.set_f64(game::section10::kKind314Growth, 0.25);
        mem.set_f64(game::section10::kKind314SizeGrowth, 1.0);
        player_distance = 700.0f;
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

    void run_charger() { call().call_at(charger_.per_frame); }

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

    game::ObjectKindRoutines charger_{};
    std::unique_ptr<EnemyKindTable> table_;
};

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Kind 314 shrunk, growing back: its heading spins 20 a tick (row 0x8021EBE8, a turn through 360)
// and its scale grows by the overlay's 0.25 (row 0x8021EC30), the other two axes copying it.
TEST_F(Section10EnemyRecording, TheGrowingChargersTickIsRecordedFromItsOwnRoutineAndEndsOnTheGamesStores) {
    enter(2);
    work.heading = 350.0f;
    object.scale_x = 0.5f;
    object.scale_y = 0.5f;
    object.scale_z = 0.5f;
    {
        const velm::native_time::ContinuousSimulationScope slice({500'000'000, 2'000'000'000, 3, 0});
        run_charger();
    }
    EXPECT_EQ(work.heading, 350.0f) << "the recording put guest RAM back";
    EXPECT_EQ(object.scale_x, 0.5f);
    EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty()) << native_enemy_stores().unreviewed_store;

    struct Field {
        const char* name;
        std::uint32_t address;
        float start;
    };
    const Field fields[] = {
        {"heading", work.address() + 4, 350.0f},
        {"scale x", object.address() + 24, 0.5f},
        {"scale z", object.address() + 32, 0.5f},
        {"scale y", object.address() + 28, 0.5f},
    };
    std::vector<const Equation*> equations;
    for (const Field& field : fields) {
        const Equation* e = recorded_at(field.address);
        ASSERT_NE(e, nullptr) << field.name;
        EXPECT_EQ(bits(e->evaluate(0.0)), bits(field.start)) << field.name;
        equations.push_back(e);
    }
    EXPECT_EQ(bits(equations[0]->evaluate(0.5)), bits(0.0f)) << "halfway the spin crosses 360";
    EXPECT_EQ(bits(equations[1]->evaluate(0.5)), bits(0.625f));

    // The game's own tick, outside any slice, stores what the equations end on.
    run_charger();
    EXPECT_EQ(work.heading, 10.0f);
    EXPECT_EQ(object.scale_x, 0.75f);
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(bits(equations[i]->evaluate(1.0)), mem.u32(fields[i].address)) << fields[i].name;
    }
}

}  // namespace section10_enemy_recording_test
