// The per-section kinds' store equations, as each section's native home (enemy_section_home.h)
// lists them: its own equations, its counter waves, its rows of plain lines, turns, approaches,
// clamped ramps or copies, then its plain waves.

#include "native/enemies/enemy_site_equations.h"

#include "enemy_section_home.h"
#include "enemy_site_rows.h"
#include "enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"

#include "../float_bits.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <span>

using game::section00::velm_object_record;

namespace velm::native_enemy {

namespace enemy_site_equations {

using SiteRow = EnemySiteRow;
constexpr EnemySiteBase kWork = kEnemySiteWork;

float value_register(guest_context* ctx, std::uint32_t reg) { return guest_fpr_s(ctx, reg); }

using enemy_term_steps::fresh;
using enemy_term_steps::recorded_copy_at;

const Equation* last_recorded(std::int32_t address, std::uint32_t kind) {
    const std::vector<Equation>& list = native_enemy_stores().recording;
    const auto found = std::find_if(list.rbegin(), list.rend(),
                                    [&](const Equation& e) { return e.address == address && e.kind == kind; });
    return found == list.rend() ? nullptr : &*found;
}

std::optional<Equation> table_equation(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                       const SiteRow& row) {
    const GuestMemory mem{rdram};
    const std::uint32_t address = (row.base == kWork ? id.work : id.object) + static_cast<std::uint32_t>(row.offset);
    const float value = value_register(ctx, row.value_register);
    if (row.copy_from != 0) {
        const std::uint32_t from = (row.kind == 19 ? id.work : id.object) + static_cast<std::uint32_t>(row.copy_from);
        return recorded_copy_at(from, value, address);
    }
    const float start = mem.f32(address);
    Equation e = fresh(address, row.kind, start, value);
    const double rise = static_cast<double>(value) - static_cast<double>(start);
    switch (row.kind) {
        case 27:
            if (const Equation* earlier = last_recorded(e.address, 27)) {
                Equation moved = *earlier;
                moved.end = value;
                return moved;
            }
            e.phase = static_cast<double>(start);
            e.rate = rise;
            e.lower_clamp = row.constant;
            e.upper_clamp = std::max(row.constant, static_cast<double>(start));
            return e;
        case 25:
            e.bias = row.constant;
            e.base = 1.0 - native_enemy_game_double(rdram, row.double_address);
            return e;
        case 19:
            e.rate = std::remainder(rise, 360.0);
            return e;
        default:
            e.rate = rise;
            return e;
    }
}

float wave_end(guest_context* ctx, std::uint32_t reg) {
    return reg == kEnemyWaveRegisterA2 ? std::bit_cast<float>(static_cast<std::uint32_t>(ctx->r[6]))
                                       : guest_fpr_s(ctx, reg);
}

std::optional<Equation> counter_wave(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                     const EnemySectionHome* home, std::uint32_t site) {
    if (home == nullptr) {
        return std::nullopt;
    }
    const auto row = std::find_if(home->counter_waves.begin(), home->counter_waves.end(),
                                  [&](const EnemyCounterWaveSite& r) { return r.site == site; });
    if (row == home->counter_waves.end()) {
        return std::nullopt;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t base = row->base == kEnemyWaveObject ? id.object
                               : row->base == kEnemyWaveWork ? id.work
                                                             : id.model;
    Equation e = native_enemy_tracked_counter_wave(
        rdram, id, id.work + row->counter_offset, row->step, row->scale_address, row->amplitude(mem, id.work),
        row->bias(mem, id.work), row->kind, static_cast<std::int32_t>(base + row->offset),
        wave_end(ctx, row->value_register));
    if (row->starts_at_position_x) {
        e.start = mem.f32(id.object + velm_object_record::kWorldPosition);
    }
    return e;
}

std::optional<Equation> plain_wave(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                   const EnemySectionHome* home, std::uint32_t site) {
    if (home == nullptr) {
        return std::nullopt;
    }
    const auto row = std::find_if(home->plain_waves.begin(), home->plain_waves.end(),
                                  [&](const EnemyPlainWaveSite& r) { return r.site == site; });
    if (row == home->plain_waves.end()) {
        return std::nullopt;
    }
    const double bias =
        row->bias_offset == 0 ? 0.0 : static_cast<double>(GuestMemory{rdram}.s16(id.work + row->bias_offset));
    return native_enemy_counter_wave_plain(
        rdram, id.work + row->counter_offset, row->rate, row->scale_address, row->amplitude, bias, row->kind,
        static_cast<std::int32_t>(id.object + row->offset), guest_fpr_s(ctx, row->value_register));
}

const SiteRow* table_row(std::span<const SiteRow> rows, std::uint32_t section_rom, std::uint32_t site) {
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const SiteRow& row) {
        return row.section_rom == section_rom && row.site == site;
    });
    return found == rows.end() ? nullptr : &*found;
}

}  // namespace enemy_site_equations

std::optional<Equation> native_enemy_site_equation(std::uint8_t* rdram, guest_context* ctx,
                                                   const EnemyActorIdentity& identity, std::uint32_t site) {
    using namespace enemy_site_equations;
    const std::uint32_t section = identity.section_rom;
    const EnemySectionHome* home = native_enemy_section_home(section);
    if (home != nullptr && home->site_equation != nullptr) {
        if (std::optional<Equation> own = home->site_equation(rdram, ctx, identity, site)) {
            return own;
        }
    }
    if (std::optional<Equation> wave = counter_wave(rdram, ctx, identity, home, site)) {
        return wave;
    }
    if (const SiteRow* row = home == nullptr ? nullptr : table_row(home->site_rows, section, site)) {
        return table_equation(rdram, ctx, identity, *row);
    }
    if (std::optional<Equation> wave = plain_wave(rdram, ctx, identity, home, site)) {
        return wave;
    }
    return std::nullopt;
}

}  // namespace velm::native_enemy
