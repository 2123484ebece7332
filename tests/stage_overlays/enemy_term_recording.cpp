#include "enemy_term_recording.h"

#include "../native_enemies/enemy_fixture.h"
#include "enemy_row_recording.h"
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
#include <utility>
#include <vector>

namespace enemy_term_recording {

const TermCase* g_term = nullptr;

std::uint32_t g_term_routine = 0;

std::uint32_t g_term_section_rom = 0;

void velm_stage_overlay_term_routine(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_enemy_update(rdram, ctx, g_term_routine, g_term_section_rom, velm_stage_overlay_term_routine)) {
        return;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t field = mem.u32(kCurrentObject) + g_term->field;
    if (g_term->written) {
        mem.set_f32(field, *g_term->written);
    }
    guest_set_fpr_s(ctx, 0, g_term->stored);
    velm_native_enemy_equation_hook(rdram, ctx, g_term->pc);
    mem.set_f32(field, guest_fpr_s(ctx, 0));
    mem.set_f32(field, g_term->left);
}

EnemyTermRecording::EnemyTermRecording(const game::SectionDefinition& section) : EnemyRowRecording(section) {}

EnemyTermRecording::~EnemyTermRecording() { g_term = nullptr; }

void EnemyTermRecording::expect_recorded_term(const TermCase& c) {
    const EnemyKindRoutines routines = kind_routines(c.kind);
    use_kinds({routines});
    loaded_sections() = {section_.rom_addr};
    native_enemy_reset();
    const GuestMemory mem = ram.mem();
    const std::uint32_t object = make_enemy(kObjectIndex, c.kind, routines);
    const std::uint32_t work = mem.u32(object + 0x98);
    mem.set_u32(kCurrentObject, object);
    mem.set_f32(object + c.field, c.before);
    mem.set_s16(work + c.counter.first, c.counter.second);
    if (c.work_float) {
        mem.set_f32(work + c.work_float->first, c.work_float->second);
    }
    for (const auto& [address, value] : c.doubles) {
        mem.set_f64(address, value);
    }
    g_term = &c;
    g_term_routine = routines.per_frame;
    g_term_section_rom = section_.rom_addr;
    {
        const velm::native_time::ContinuousSimulationScope scope({500'000'000, 2'000'000'000, 3, 0});
        velm_stage_overlay_term_routine(ram.rdram(), &ctx_);
    }
    const std::optional<Period>& record = native_enemy_stores().periods[kObjectIndex - 30];
    ASSERT_TRUE(record.has_value());
    const auto equation = std::find_if(record->equations.begin(), record->equations.end(), [&](const Equation& e) {
        return e.address == static_cast<std::int32_t>(object + c.field);
    });
    ASSERT_NE(equation, record->equations.end()) << "the store's term outlives the tick";
    for (const auto& [u, bits] : c.expected) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(equation->evaluate(u)), bits) << "at u = " << u;
    }
    EXPECT_TRUE(native_enemy_stores().unreviewed_store.empty()) << native_enemy_stores().unreviewed_store;
}

}  // namespace enemy_term_recording
