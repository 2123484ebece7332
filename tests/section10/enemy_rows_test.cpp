// Section 10's enemy float stores, as its own list hands them to the native enemy layer: each
// store recorded over one tick of its kind gives back the tick's start at u = 0 and the stored
// value at u = 1, bit for bit; and the layer's coverage reports name the rows still missing of
// the other stage overlays, and none of this one's.
#include "../native_enemies/enemy_fixture.h"
#include "game/object_kinds.h"
#include "game/section10/addresses.h"

#include "native/enemies/enemy_entry_hook.h"
#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_recording.h"
#include "native/simulation_scope.h"
#include "runtime/native_hooks/object_library.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace section10_enemy_rows_test {

using namespace enemy_test;

constexpr std::uint32_t kSection10 = game::section10::kRomAddress;
constexpr std::uint32_t kCurrentObject = 0x8021BDEC;
constexpr std::uint32_t kObjectIndex = 45;

std::vector<EnemyStoreSite> section10_store_sites() {
    std::vector<EnemyStoreSite> sites;
    for (const game::EnemyStoreRow& row : velm_section10_definition().enemy_store_rows) {
        sites.push_back(
            {kSection10, row.pc, row.offset, row.base, row.kind, row.value_register, row.constant_address, row.target});
    }
    return sites;
}

EnemyKindRoutines section10_kind(std::int16_t kind) {
    for (const game::ObjectKindRoutines& row : velm_section10_definition().object_kinds) {
        if (row.kind == kind) {
            return {kSection10, row.kind, row.spawn, row.per_frame, row.contact};
        }
    }
    ADD_FAILURE() << "kind " << kind << " is not in section 10's kind table";
    return {};
}

// One store of a kind's tick: the kind, the site and the values before and after, worked out with
// the single-precision steps of the game's routine (a line adds its step, a turn wraps at 360).
struct StoreCase {
    std::int16_t kind;
    std::uint32_t pc;
    float start;
    float stored;
};

const StoreCase* current_case = nullptr;

// A per-frame routine in the translated style: it enters the kind entry hook, then hands the store
// to the float-store hook at its site before writing what the hook leaves in the register.
void velm_section10_store_routine(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKindRoutines routines = section10_kind(current_case->kind);
    if (velm_native_enemy_update(rdram, ctx, routines.per_frame, kSection10, velm_section10_store_routine)) {
        return;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(kCurrentObject);
    const std::uint32_t work = mem.u32(object + 0x98);
    const EnemyStoreSite* site = native_enemy_find_store_site(kSection10, current_case->pc);
    const std::uint32_t address = (site->base == 0 ? object : work) + static_cast<std::uint32_t>(site->offset);
    guest_set_fpr_s(ctx, static_cast<int>(site->value_register), current_case->stored);
    velm_native_enemy_equation_hook(rdram, ctx, current_case->pc);
    mem.set_f32(address, guest_fpr_s(ctx, static_cast<int>(site->value_register)));
}

bool in_world_update() { return true; }

class Section10EnemyRows : public EnemyFixture {
protected:
    Section10EnemyRows() {
        velm_native_enemy_update.install(native_enemy_update);
        velm_native_enemy_equation_hook.install(native_enemy_equation_hook);
        native_enemy_set_preview_services({in_world_update, nullptr, nullptr});
        native_enemy_set_section_store_sites(section10_store_sites());
        guest_context_clear(&ctx_);
    }
    ~Section10EnemyRows() override {
        velm_native_enemy_update.uninstall();
        velm_native_enemy_equation_hook.uninstall();
        native_enemy_set_preview_services({});
        current_case = nullptr;
    }

    guest_context ctx_{};
};

TEST_F(Section10EnemyRows, EachStoreOfItsListIsRecordedAndGivesTheTicksValuesAtZeroAndOne) {
    const StoreCase cases[] = {
        {312, 0x8021DB24, 0.35f, 0.35f + 0.05f}, {312, 0x8021E5E8, 350.7f, (350.7f + 15.3f) - 360.0f},
        {313, 0x8021E730, 0.41f, 0.41f + 0.07f}, {313, 0x8021E834, 0.93f, 0.93f - 0.02f},
        {314, 0x8021EBE8, 12.5f, 12.5f + 30.0f}, {314, 0x8021EC30, 0.57f, 0.57f + 0.03f},
        {314, 0x8021EDF8, 6.25f, 6.25f - 1.0f},  {314, 0x8021F364, 340.0f, (340.0f + 25.0f) - 360.0f},
        {315, 0x8021F6EC, 8.0f, 8.0f + 3.5f},
    };
    ASSERT_EQ(section10_store_sites().size(), std::size(cases)) << "every row of the list has its case";
    loaded_sections() = {kSection10};
    for (const StoreCase& store : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << store.kind << " site 0x" << std::hex << store.pc);
        const EnemyKindRoutines routines = section10_kind(store.kind);
        use_kinds({routines});
        native_enemy_reset();
        const std::uint32_t object = make_enemy(kObjectIndex, store.kind, routines);
        const GuestMemory mem = ram.mem();
        mem.set_u32(kCurrentObject, object);
        const EnemyStoreSite* site = native_enemy_find_store_site(kSection10, store.pc);
        ASSERT_NE(site, nullptr);
        const std::uint32_t address =
            (site->base == 0 ? object : mem.u32(object + 0x98)) + static_cast<std::uint32_t>(site->offset);
        mem.set_f32(address, store.start);
        current_case = &store;
        {
            const velm::native_time::ContinuousSimulationScope scope({500'000'000, 2'000'000'000, 3, 0});
            velm_section10_store_routine(ram.rdram(), &ctx_);
        }
        const std::optional<Period>& record = native_enemy_stores().periods[kObjectIndex - 30];
        ASSERT_TRUE(record.has_value());
        const auto equation = std::find_if(record->equations.begin(), record->equations.end(), [&](const Equation& e) {
            return e.address == static_cast<std::int32_t>(address);
        });
        ASSERT_NE(equation, record->equations.end());
        EXPECT_EQ(std::bit_cast<std::uint32_t>(equation->evaluate(0.0)), std::bit_cast<std::uint32_t>(store.start));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(equation->evaluate(1.0)), std::bit_cast<std::uint32_t>(store.stored));
        // Halfway through the tick the value lies between the two, the shorter way round for a
        // turn that wraps at 360: a row of the wrong equation kind goes the long way.
        const float halfway = equation->evaluate(0.5);
        if (store.stored < store.start - 180.0f) {
            EXPECT_TRUE(halfway >= store.start || halfway <= store.stored) << halfway;
        } else {
            EXPECT_TRUE(halfway >= std::min(store.start, store.stored) &&
                        halfway <= std::max(store.start, store.stored))
                << halfway;
        }
        EXPECT_EQ(std::bit_cast<std::uint32_t>(mem.f32(address)), std::bit_cast<std::uint32_t>(store.start))
            << "the guest is rewound to the tick's start";
    }
    EXPECT_TRUE(log_lines().empty()) << log_lines().front();
}

TEST_F(Section10EnemyRows, TheCoverageReportsNameTheRowsStillMissingAndNoneOfTheBuiltOverlays) {
    std::vector<EnemyKindRoutines> routines;
    for (const game::ObjectKindAssignment& kind : game::object_kind_table()) {
        routines.push_back({kind.section_rom, kind.routines.kind, kind.routines.spawn, kind.routines.per_frame,
                            kind.routines.contact});
    }
    use_kinds(routines);
    const std::string kinds = native_enemy_kind_coverage_report(*table_);
    for (const char* built : {"section 0xEBAC0:", "section 0xCEC60:", "section 0xEDDB0:", "section 0xE5480:"}) {
        EXPECT_EQ(kinds.find(built), std::string::npos) << built << "\n" << kinds;
    }
    EXPECT_NE(kinds.find("section 0x12FD90: 264 265 272 273 316 317 374 375 376"), std::string::npos) << kinds;

    const std::string stores = native_enemy_store_site_coverage_report();
    EXPECT_EQ(stores.find("section 10 "), std::string::npos) << stores;
    EXPECT_NE(stores.find("section 4 (0xCEC60): 0 of 19 store rows\n"), std::string::npos) << stores;
    EXPECT_NE(stores.find("section 15 (0xE5480): 0 of 61 store rows\n"), std::string::npos) << stores;
    native_enemy_set_section_store_sites({});
    EXPECT_NE(native_enemy_store_site_coverage_report().find("section 10 (0xEBAC0): 0 of 9 store rows\n"),
              std::string::npos);
}

}  // namespace section10_enemy_rows_test
