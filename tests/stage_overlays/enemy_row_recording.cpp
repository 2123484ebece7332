#include "enemy_row_recording.h"

#include "../native_enemies/enemy_fixture.h"
#include "game/section.h"
#include "native/enemies/enemy_entry_hook.h"
#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_recording.h"
#include "native/simulation_scope.h"
#include "runtime/native_hooks/object_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace enemy_row_recording {

const StoreCase* g_case = nullptr;

std::uint32_t g_section_rom = 0;

std::uint32_t g_per_frame = 0;

void velm_stage_overlay_store_routine(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_enemy_update(rdram, ctx, g_per_frame, g_section_rom, velm_stage_overlay_store_routine)) {
        return;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(kCurrentObject);
    const EnemyStoreSite* site = native_enemy_find_store_site(g_section_rom, g_case->pc);
    const std::uint32_t base = site->base == 0 ? object : mem.u32(object + 0x98);
    guest_set_fpr_s(ctx, site->value_register, g_case->stored);
    velm_native_enemy_equation_hook(rdram, ctx, g_case->pc);
    mem.set_f32(base + static_cast<std::uint32_t>(site->offset), guest_fpr_s(ctx, site->value_register));
}

bool in_world_update() { return true; }

EnemyRowRecording::EnemyRowRecording(const game::SectionDefinition& section) : section_(section) {
    velm_native_enemy_update.install(native_enemy_update);
    velm_native_enemy_equation_hook.install(native_enemy_equation_hook);
    native_enemy_set_preview_services({in_world_update, nullptr, nullptr});
    native_enemy_set_section_store_sites(store_sites());
    g_section_rom = section.rom_addr;
    guest_context_clear(&ctx_);
}

EnemyRowRecording::~EnemyRowRecording() {
    velm_native_enemy_update.uninstall();
    velm_native_enemy_equation_hook.uninstall();
    native_enemy_set_preview_services({});
    g_case = nullptr;
}

std::vector<EnemyStoreSite> EnemyRowRecording::store_sites() const {
    std::vector<EnemyStoreSite> sites;
    for (const game::EnemyStoreRow& row : section_.enemy_store_rows) {
        sites.push_back({section_.rom_addr, row.pc, row.offset, row.base, row.kind, row.value_register,
                         row.constant_address, row.target});
    }
    return sites;
}

EnemyKindRoutines EnemyRowRecording::kind_routines(std::int16_t kind) const {
    for (const game::ObjectKindRoutines& row : section_.object_kinds) {
        if (row.kind == kind) {
            return {section_.rom_addr, row.kind, row.spawn, row.per_frame, row.contact};
        }
    }
    ADD_FAILURE() << "kind " << kind << " is not in the section's kind table";
    return {};
}

std::vector<StoreCase> EnemyRowRecording::cases_of_every_row(std::int16_t kind) const {
    std::vector<StoreCase> cases;
    float n = 0.0f;
    for (const game::EnemyStoreRow& row : section_.enemy_store_rows) {
        n += 1.0f;
        StoreCase c{kind, row.pc, 1.0f + 0.5f * n, 0.0f};
        if (row.kind == 18) {
            c.stored = c.start - 0.25f * (1.0f + std::fmod(n, 3.0f));
        } else if (row.kind == 19) {
            const bool crossing = std::fmod(n, 2.0f) == 0.0f;
            c.start = crossing ? 340.0f + 0.25f * n : 20.0f + n;
            const float turned = c.start + 30.0f;
            c.stored = turned >= 360.0f ? turned - 360.0f : turned;
        } else {
            const double share = 0.125 * (1.0 + std::fmod(n, 4.0));
            c.share_address = static_cast<std::uint32_t>(row.constant_address);
            c.share = share;
            c.stored = row.kind == 30 ? static_cast<float>(static_cast<double>(c.start) * share)
                                      : static_cast<float>(static_cast<double>(c.start) +
                                                           (row.target - static_cast<double>(c.start)) * share);
        }
        cases.push_back(c);
    }
    return cases;
}

void EnemyRowRecording::expect_recorded(const StoreCase& store) {
    SCOPED_TRACE(testing::Message() << "kind " << store.kind << " site 0x" << std::hex << store.pc);
    const EnemyKindRoutines routines = kind_routines(store.kind);
    use_kinds({routines});
    loaded_sections() = {section_.rom_addr};
    native_enemy_reset();
    const std::uint32_t object = make_enemy(kObjectIndex, store.kind, routines);
    const GuestMemory mem = ram.mem();
    if (store.share_address != 0) {
        mem.set_f64(store.share_address, store.share);
    }
    mem.set_u32(kCurrentObject, object);
    const EnemyStoreSite* site = native_enemy_find_store_site(section_.rom_addr, store.pc);
    ASSERT_NE(site, nullptr);
    const std::uint32_t address =
        (site->base == 0 ? object : mem.u32(object + 0x98)) + static_cast<std::uint32_t>(site->offset);
    mem.set_f32(address, store.start);
    g_case = &store;
    g_per_frame = routines.per_frame;
    {
        const velm::native_time::ContinuousSimulationScope scope({500'000'000, 2'000'000'000, 3, 0});
        velm_stage_overlay_store_routine(ram.rdram(), &ctx_);
    }
    const std::optional<Period>& record = native_enemy_stores().periods[kObjectIndex - 30];
    ASSERT_TRUE(record.has_value());
    const auto equation = std::find_if(record->equations.begin(), record->equations.end(), [&](const Equation& e) {
        return e.address == static_cast<std::int32_t>(address);
    });
    ASSERT_NE(equation, record->equations.end());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(equation->evaluate(0.0)), std::bit_cast<std::uint32_t>(store.start));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(equation->evaluate(1.0)), std::bit_cast<std::uint32_t>(store.stored));
    // A row of the wrong equation kind goes the long way round a turn that wraps at 360.
    const float halfway = equation->evaluate(0.5);
    if (store.stored < store.start - 180.0f) {
        EXPECT_TRUE(halfway >= store.start || halfway <= store.stored) << halfway;
    } else {
        EXPECT_TRUE(halfway >= std::min(store.start, store.stored) && halfway <= std::max(store.start, store.stored))
            << halfway;
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(mem.f32(address)), std::bit_cast<std::uint32_t>(store.start))
        << "the guest is rewound to the tick's start";
}

}  // namespace enemy_row_recording
