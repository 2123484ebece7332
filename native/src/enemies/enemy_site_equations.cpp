// The per-section kinds' store equations: the few sites with rules of their own, then the table of
// sites whose stores are plain lines, turns, approaches, clamped ramps or copies (a section's native
// home, enemy_section_home.h, holds its own of both).

#include "native/enemies/enemy_site_equations.h"

#include "enemy_section_home.h"
#include "enemy_sections.h"
#include "enemy_site_rows.h"
#include "enemy_term_steps.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_stores.h"

#include "../float_bits.h"
#include "game/section00/resource_manager.h"
#include "game/section03/hook_sites.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <span>

using game::section00::velm_object_record;

namespace velm::native_enemy {

namespace enemy_site_equations {

namespace rom = enemy_section;

using SiteRow = EnemySiteRow;
constexpr EnemySiteBase kWork = kEnemySiteWork;

// The counter waves: a wave of a work halfword counter with the step the angle-rate tracker confirms,
// amplitude and bias from the routine's own constants or words.
using Coefficient = double (*)(const GuestMemory& mem, std::uint32_t work);

template <double V>
double constant(const GuestMemory&, std::uint32_t) {
    return V;
}
template <std::uint32_t Offset>
double work_float(const GuestMemory& mem, std::uint32_t work) {
    return static_cast<double>(mem.f32(work + Offset));
}
template <std::uint32_t Address>
double game_double(const GuestMemory& mem, std::uint32_t) {
    return mem.f64(Address);
}
// Section 6's bounce about its floor, the halfword +0xC0 above the work float +0x58.
double section6_floor(const GuestMemory& mem, std::uint32_t work) {
    return static_cast<double>(static_cast<float>(mem.s16(work + 0xC0)) + mem.f32(work + 0x58));
}
// Section 12's bob, scaled by the halfword +0xC0 through two of its doubles.
double section12_bob_amplitude(const GuestMemory& mem, std::uint32_t work) {
    return (static_cast<double>(mem.s16(work + 0xC0)) + 50.0) * mem.f64(0x8023FBA0);
}
double section12_bob_bias(const GuestMemory& mem, std::uint32_t work) {
    return static_cast<double>(static_cast<float>(static_cast<double>(mem.s16(work + 0xC0)) * mem.f64(0x8023FBA0) +
                                                  mem.f64(0x8023FBA8))) -
           50.0;
}

enum WaveBase : std::uint8_t { kWaveObject, kWaveWork, kWaveModel };
// The value register a2, read as a float's bits.
constexpr std::uint32_t kRegisterA2 = 6;

struct CounterWaveSite {
    std::uint32_t section_rom;
    std::uint32_t site;
    WaveBase base;
    std::uint32_t offset;
    std::uint32_t kind;
    std::uint32_t value_register;
    std::uint32_t counter_offset;
    double step;
    Coefficient amplitude;
    Coefficient bias;
    std::uint32_t scale_address;
};

const auto kCounterWaveSites = std::to_array<CounterWaveSite>({
    {rom::k03, game::section03::site::kGrowthScaleSite, kWaveObject, 0x1C, 20, 0, 0x34, 5, constant<1.0>, constant<0.0>,
     0x80211688},
    {rom::k06, 0x8023E640, kWaveObject, 0xA0, 21, 2, 0x34, 3, constant<-475.0>, constant<725.0>, 0x8023FF18},
    {rom::k06, 0x8023F588, kWaveObject, 0xA0, 20, 2, 0x34, 4, work_float<0x58>, section6_floor, 0x8023FF28},
    {rom::k14, 0x8023D784, kWaveObject, 0xA0, 20, 0, 0x34, 3, constant<770.0>, work_float<0x58>, 0x8023E5D0},
    {rom::k14, 0x8023DDDC, kWaveWork, 0x58, 23, 0, 0x34, 5, game_double<0x8023E5E8>, game_double<0x8023E5F0>,
     0x8023E5E0},
    {rom::k46, 0x8023E184, kWaveObject, 0x9C, 11, 2, 0x34, 10, work_float<0x58>, constant<0.0>, 0x8023E898},
    {rom::k46, 0x8023E74C, kWaveObject, 0x9C, 20, 2, 0x34, 2, work_float<0x58>, work_float<0x60>, 0x8023E8A8},
    {rom::k46, 0x8023E70C, kWaveObject, 0xA4, 20, 2, 0x34, 2, work_float<0x5C>, work_float<0x64>, 0x8023E8A8},
    {rom::k48, 0x8023D848, kWaveObject, 0xA0, 20, 2, 0x34, 5, constant<150.0>, constant<-550.0>, 0x8023E6C0},
    {rom::k48, 0x8023D9F8, kWaveObject, 0xA0, 20, 2, 0x34, 5, constant<150.0>, constant<-550.0>, 0x8023E6C8},
    {rom::k48, 0x8023DD60, kWaveObject, 0xA0, 20, 2, 0x34, 3, constant<350.0>, constant<-400.0>, 0x8023E6D0},
    {rom::k48, 0x8023E314, kWaveObject, 0xA0, 20, 2, 0x34, 3, constant<400.0>, constant<-650.0>, 0x8023E6D8},
    {rom::k12, 0x8023ED88, kWaveObject, 0xA0, 20, 0, 0x34, 3, section12_bob_amplitude, section12_bob_bias, 0x8023FBB0},
    {rom::k12, 0x8023F520, kWaveObject, 0x18, 20, 0, 0x36, 5, constant<0.5>, constant<0.5>, 0x8023FBB8},
    {rom::k12, 0x8023F55C, kWaveModel, 0x78, 21, kRegisterA2, 0x36, 5, constant<1.0>, constant<0.0>, 0x8023FBB8},
    {rom::k12, 0x8023F7D4, kWaveObject, 0x1C, 20, 0, 0x36, 10, game_double<0x8023FBC8>, constant<0.0>, 0x8023FBC0},
    {rom::k12, 0x8023F878, kWaveObject, 0x18, 20, 0, 0x36, 5, constant<2.0>, constant<0.0>, 0x8023FBD0},
    {rom::k12, 0x8023F8BC, kWaveObject, 0x1C, 21, 2, 0x36, 5, constant<1.0>, constant<0.5>, 0x8023FBD0},
    {rom::k47, 0x8023E7B0, kWaveWork, 0x58, 21, 0, 0x36, 9, constant<45.0>, constant<0.0>, 0x8023FF58},
    {rom::k47, 0x8023E7D4, kWaveObject, 0x0C, 1, 0, 0x36, 9, constant<-45.0>, constant<315.0>, 0x8023FF58},
});

// Section 18's waves of its position axes, with the steps its routine takes.
struct PlainWaveSite {
    std::uint32_t site;
    std::uint32_t offset;
    std::uint32_t kind;
    std::uint32_t value_register;
    std::uint32_t counter_offset;
    double rate;
    double amplitude;
    // The work halfword of the bias, 0 for none.
    std::uint32_t bias_offset;
    std::uint32_t scale_address;
};

constexpr auto kSection18Waves = std::to_array<PlainWaveSite>({
    {0x80231080, 0x9C, 20, 2, 0x34, 1, 800, 0xBE, 0x802347C8},
    {0x802310C0, 0xA4, 21, 2, 0x34, 1, 800, 0xC2, 0x802347C8},
    {0x80231168, 0xA0, 20, 2, 0x36, 15, 30, 0xC0, 0x802347C8},
    {0x80231974, 0xA0, 20, 0, 0x36, 3, 400, 0, 0x80234E38},
});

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
    return reg == kRegisterA2 ? std::bit_cast<float>(static_cast<std::uint32_t>(ctx->r[6])) : guest_fpr_s(ctx, reg);
}

std::optional<Equation> counter_wave(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                     std::uint32_t site) {
    const auto row = std::find_if(kCounterWaveSites.begin(), kCounterWaveSites.end(), [&](const CounterWaveSite& r) {
        return r.section_rom == id.section_rom && r.site == site;
    });
    if (row == kCounterWaveSites.end()) {
        return std::nullopt;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t base = row->base == kWaveObject ? id.object : row->base == kWaveWork ? id.work : id.model;
    Equation e = native_enemy_tracked_counter_wave(
        rdram, id, id.work + row->counter_offset, row->step, row->scale_address, row->amplitude(mem, id.work),
        row->bias(mem, id.work), row->kind, static_cast<std::int32_t>(base + row->offset),
        wave_end(ctx, row->value_register));
    if (row->section_rom == rom::k46 && row->site == 0x8023E184) {
        e.start = mem.f32(id.object + velm_object_record::kWorldPosition);
    }
    return e;
}

std::optional<Equation> section18_wave(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id,
                                       std::uint32_t site) {
    const auto row = std::find_if(kSection18Waves.begin(), kSection18Waves.end(),
                                  [&](const PlainWaveSite& r) { return r.site == site; });
    if (id.section_rom != rom::k18 || row == kSection18Waves.end()) {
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
    if (std::optional<Equation> wave = counter_wave(rdram, ctx, identity, site)) {
        return wave;
    }
    if (const SiteRow* row = home == nullptr ? nullptr : table_row(home->site_rows, section, site)) {
        return table_equation(rdram, ctx, identity, *row);
    }
    if (std::optional<Equation> wave = section18_wave(rdram, ctx, identity, site)) {
        return wave;
    }
    return std::nullopt;
}

}  // namespace velm::native_enemy
