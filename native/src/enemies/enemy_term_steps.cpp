// The steps of the sections' own float-store terms.

#include "enemy_term_steps.h"

#include "native/game_ram.h"

#include "native/enemies/enemy_builders.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_work_fields.h"

#include "../float_bits.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <optional>

using game::section00::velm_object_record;

namespace velm::native_enemy::enemy_term_steps {

namespace {

constexpr std::uint32_t kStateOffset = game::section00::velm_object_record::kState;
constexpr std::uint32_t kWorkRiseSpeedOffset = game::section03::velm_object_work::kVerticalSpeed;
constexpr std::uint32_t kWorkSubstateOffset = work_counter(0);
constexpr std::uint32_t kWorkVerticalSpeedOffset = game::section03::velm_object_work::velocity_offset(1);

// True where a shake's flip this tick goes against the height `sink` carries it along: the height
// moves one way over the tick while the whole step `e` (start to end) goes the other, or stands.
bool shake_against_sink(const Equation& e, const Equation& sink) {
    const double sink_step = static_cast<double>(sink.end) - static_cast<double>(sink.start);
    const double step = static_cast<double>(e.end) - static_cast<double>(e.start);
    return sink_step != 0.0 && !(step * sink_step > 0.0);
}

}  // namespace

Equation fresh(std::uint32_t address, std::uint32_t kind, float start, float end) {
    Equation e;
    e.address = static_cast<std::int32_t>(address);
    e.kind = kind;
    e.start = start;
    e.end = end;
    return e;
}

void record_evaluated(Equation e) {
    e.start = e.evaluate(0.0);
    native_enemy_record_equation(e);
}

std::shared_ptr<const Equation> shared(const Equation& e) { return std::make_shared<const Equation>(e); }

double counter(const GuestMemory& mem, std::uint32_t work, std::uint32_t offset) {
    return static_cast<double>(mem.s16(work + offset));
}

void rerecord(std::uint8_t* rdram, std::uint32_t address, float end) {
    if (std::optional<Equation> copy = native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(address))) {
        copy->end = end;
        native_enemy_record_equation(*copy);
    }
}

float without_full_turn(float value) { return value == 360.0f ? 0.0f : value; }

void record_turn(const GuestMemory& mem, std::uint32_t address, float end) {
    Equation turn;
    turn.address = static_cast<std::int32_t>(address);
    turn.kind = 19;
    turn.start = mem.f32(address);
    turn.end = end;
    turn.rate = std::remainder(static_cast<double>(end) - static_cast<double>(turn.start), 360.0);
    native_enemy_record_equation(turn);
}

void record_copy(std::uint8_t* rdram, std::int32_t source, std::int32_t address, float end) {
    if (std::optional<Equation> copy = native_enemy_recorded_copy(rdram, source)) {
        copy->address = address;
        copy->end = end;
        native_enemy_record_equation(*copy);
    }
}

void record_approach(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t offset,
                     double target, double rate) {
    const GuestMemory mem{rdram};
    const std::uint32_t address = id.object + offset;
    Equation e = fresh(address, 25, mem.f32(address), guest_fpr_s(ctx, 0));
    if (native_enemy_word_before(address).value_or(mem.u32(address)) != mem.u32(address)) {
        e.kind = 18;
        e.rate = static_cast<double>(e.end) - static_cast<double>(e.start);
    } else {
        e.bias = target;
        e.base = 1.0 - rate;
    }
    native_enemy_record_equation(e);
}

void record_line(const GuestMemory& mem, std::uint32_t address, float end) {
    Equation line = fresh(address, 18, mem.f32(address), end);
    line.rate = static_cast<double>(end) - static_cast<double>(line.start);
    native_enemy_record_equation(line);
}

void record_copy_or_step(std::uint8_t* rdram, guest_context* ctx, std::uint32_t source, std::uint32_t address,
                         bool angle) {
    const GuestMemory mem{rdram};
    const float end = guest_fpr_s(ctx, 0);
    if (std::optional<Equation> copy = current(rdram, source);
        copy && std::bit_cast<std::uint32_t>(copy->start) == mem.u32(address)) {
        copy->address = static_cast<std::int32_t>(address);
        copy->end = end;
        native_enemy_record_equation(*copy);
    } else if (angle) {
        record_turn(mem, address, end);
    } else {
        record_line(mem, address, end);
    }
}

float at_tick_start(const GuestMemory& mem, std::uint32_t address) {
    return std::bit_cast<float>(native_enemy_word_before(address).value_or(mem.u32(address)));
}

void record_from_tick_start(const Equation& e, float start) {
    if (std::bit_cast<std::uint32_t>(e.evaluate(0.0)) == std::bit_cast<std::uint32_t>(start)) {
        Equation kept = e;
        kept.start = start;
        native_enemy_record_equation(kept);
        return;
    }
    Equation line = fresh(static_cast<std::uint32_t>(e.address), 18, start, e.end);
    line.rate = static_cast<double>(e.end) - static_cast<double>(start);
    native_enemy_record_equation(line);
}

void record_wave_or_line(const GuestMemory& mem, const Equation& wave, std::uint32_t address) {
    record_from_tick_start(wave, at_tick_start(mem, address));
}

void record_counter_wave(std::uint8_t* rdram, guest_context* ctx, std::uint32_t counter_address, double step,
                         std::uint32_t scale_address, double amplitude, double bias, std::uint32_t kind,
                         std::uint32_t address) {
    record_wave_or_line(GuestMemory{rdram},
                        native_enemy_counter_wave_plain(rdram, counter_address, step, scale_address, amplitude, bias,
                                                        kind, static_cast<std::int32_t>(address), guest_fpr_s(ctx, 0)),
                        address);
}

std::optional<Equation> current(std::uint8_t* rdram, std::uint32_t address) {
    return native_enemy_recorded_copy(rdram, static_cast<std::int32_t>(address));
}

void counted_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t counter, Equation& e) {
    e.rate = static_cast<double>(GuestMemory{rdram}.s16(id.work + counter));
    const std::map<std::int32_t, EnemyCounterNote>& notes = native_enemy_stores().counter_notes;
    if (const auto note = notes.find(static_cast<std::int32_t>(id.work + counter)); note != notes.end()) {
        e.amplitude2 = note->second.step;
    }
}

void scaled_rate(std::uint8_t* rdram, const EnemyActorIdentity& id, std::uint32_t offset, bool needs_ratio_kind,
                 Equation& e) {
    e.rate = static_cast<double>(GuestMemory{rdram}.f32(id.work + offset));
    const std::optional<Equation> source = current(rdram, id.work + offset);
    if (source && (!needs_ratio_kind || source->kind == 30)) {
        e.kind = 33;
        e.base = source->base;
    }
}

const Period* own_record(const EnemyActorIdentity& id) {
    const std::optional<Period>& entry = native_enemy_stores().periods[*native_enemy_slot_of(id.object)];
    return entry && entry->identity == id ? &*entry : nullptr;
}

const Period* engaged_record(std::uint8_t* rdram, std::int32_t index) {
    const EnemyActorLookup parent = native_enemy_lookup_index(rdram, index);
    if (!parent.found) {
        return nullptr;
    }
    const std::optional<Period>& entry = native_enemy_stores().periods[*native_enemy_slot_of(parent.identity.object)];
    return entry && entry->identity == parent.identity ? &*entry : nullptr;
}

void blend(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, const BlendSite& site) {
    const GuestMemory mem{rdram};
    const std::uint32_t height = id.object + kHeightOffset;
    const double n = static_cast<double>(mem.s16(id.work + site.counter_offset));
    Equation e;
    e.address = static_cast<std::int32_t>(height);
    e.kind = 9;
    e.start = mem.f32(height);
    e.end = guest_fpr_s(ctx, site.value_register);
    e.phase = n + site.phase_shift;
    e.amplitude = site.amplitude_from_counter ? -n - 1.0 : site.amplitude;
    e.amplitude2 = site.amplitude2;
    e.bias = site.target == BlendTarget::kFixed    ? site.fixed_target
             : site.target == BlendTarget::kWork58 ? static_cast<double>(mem.f32(id.work + work_value(4)))
                                                   : static_cast<double>(mem.f32(id.work + work_value(5)));
    const std::int32_t target_address = static_cast<std::int32_t>(id.work + work_value(4));
    std::optional<Equation> operand;
    switch (site.operand) {
        case BlendOperand::kNone:
            break;
        case BlendOperand::kCurrentWork58:
        case BlendOperand::kCurrentWork58ByParity:
            operand = native_enemy_recorded_copy(rdram, target_address);
            break;
        case BlendOperand::kOwnRecordWork58:
            if (const Period* record = own_record(id)) {
                const auto found =
                    std::find_if(record->equations.begin(), record->equations.end(), [&](const Equation& q) {
                        return q.address == target_address && float_bits(q.end) == mem.u32(id.work + work_value(4));
                    });
                if (found != record->equations.end()) {
                    operand = *found;
                }
            }
            break;
    }
    if (operand) {
        e.operand_a = std::make_shared<const Equation>(*operand);
    }
    if (site.operand == BlendOperand::kCurrentWork58ByParity && operand) {
        const Period* record = own_record(id);
        if (record != nullptr && record->signature.size() > 4 &&
            (record->signature[4] & 1u) == (static_cast<std::uint64_t>(static_cast<std::int64_t>(n)) & 1u)) {
            e.kind = 14;
            e.amplitude = 1.0;
            e.bias = static_cast<double>(e.end) - static_cast<double>(operand->end);
        } else if (shake_against_sink(e, *operand)) {
            // The shake flips against the sink: the flip's half wave added to the sink's line
            // first goes the sink's way and ends past the tick's value, where the game only
            // jumps from one height to the next. The frames take the line between the two.
            record_line(mem, height, e.end);
            return;
        }
    }
    native_enemy_record_equation(e);
}

bool blend_at(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t pc,
              std::span<const BlendSite> sites) {
    const auto site = std::find_if(sites.begin(), sites.end(), [&](const BlendSite& s) { return s.pc == pc; });
    if (site == sites.end()) {
        return false;
    }
    blend(rdram, ctx, id, *site);
    return true;
}

Equation scaled_value(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t offset,
                      std::uint32_t ratio) {
    const std::uint32_t address = id.work + offset;
    Equation e = fresh(address, 30, GuestMemory{rdram}.f32(address), guest_fpr_s(ctx, 0));
    e.base = native_enemy_game_double(rdram, ratio);
    return e;
}

void decaying_turn(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, bool second) {
    const GuestMemory mem{rdram};
    const std::int32_t rate_address = static_cast<std::int32_t>(id.work + work_value(6));
    std::optional<Equation> source =
        !second ? native_enemy_recorded_copy(rdram, rate_address)
                : std::optional<Equation>{native_enemy_recorded_or_constant(rdram, rate_address)};
    const std::uint32_t yaw = velm_object_record{mem, id.object}.rotation_y.address();
    Equation e = fresh(yaw, 19, mem.f32(yaw), guest_fpr_s(ctx, 0));
    if (source && source->kind == 25) {
        e.kind = 13;
        e.bias = source->bias;
        e.amplitude = static_cast<double>(source->start) - source->bias;
        e.base = source->base;
    } else if (second && source->kind == 30) {
        e.kind = 33;
        e.rate = source->start;
        e.base = source->base;
    } else {
        e.rate = second ? static_cast<double>(source->end) : static_cast<double>(mem.f32(id.work + work_value(6)));
    }
    native_enemy_record_equation(e);
}

void hold_rise_speed(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id, std::uint32_t rise_step) {
    const GuestMemory mem{rdram};
    const float s = mem.f32(id.work + kWorkRiseSpeedOffset);
    const float y = mem.f32(id.object + kHeightOffset);
    const double c = native_enemy_game_double(rdram, rise_step);
    const float f0 = guest_fpr_s(ctx, 0);
    if (mem.s32(id.object + kStateOffset) == 9 && mem.s16(id.work + kWorkSubstateOffset) == 1 &&
        mem.f32(id.work + kWorkPitchOffset) == 270.0f && y > 300.0f && y < 400.0f && s > 0.0f && c > 0.0 && f0 < s) {
        const double v = std::max(static_cast<double>(f0), 0.0);
        const double n = std::ceil(v / c);
        if (v * n + static_cast<double>(y) - n * c * (n - 1.0) * 0.5 < 400.0) {
            guest_set_fpr_s(ctx, 0, s);
        }
    }
    Equation e = fresh(id.work + kWorkRiseSpeedOffset, 18, s, guest_fpr_s(ctx, 0));
    e.rate = static_cast<double>(e.end) - static_cast<double>(e.start);
    native_enemy_record_equation(e);
}

void note_own_gravity_step(std::uint8_t* rdram, guest_context* ctx, const EnemyActorIdentity& id) {
    native_enemy_stores().vertical_speed_latch = {id.object,
                                                  id.work,
                                                  GuestMemory{rdram}.u32(id.work + kWorkVerticalSpeedOffset),
                                                  float_bits(guest_fpr_s(ctx, 0)),
                                                  1,
                                                  0,
                                                  true};
}

std::optional<Equation> recorded_copy_at(std::uint32_t from, float value, std::uint32_t to) {
    const Equation* found = native_enemy_find_recorded_value(static_cast<std::int32_t>(from), value);
    if (found == nullptr) {
        return std::nullopt;
    }
    Equation copy = *found;
    copy.address = static_cast<std::int32_t>(to);
    return copy;
}

}  // namespace velm::native_enemy::enemy_term_steps
