// The town characters' shared steps: their owners, their dialogue sites, their identity and
// values, their heading pairs and their walk along x and z.
#include "native/preview/town_character_sites.h"

#include "native/model_simulation.h"
#include "native/native_hooks_internal.h"

#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_world.h"
#include "native/preview/running_test.h"
#include "native/simulation_scope.h"
#include "town_character_steps.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <bit>
#include <cmath>
#include <stdexcept>

using game::section00::velm_object_record;
using game::section03::velm_object_work;

namespace velm::native_preview {

namespace town_character_sites {

namespace s3 = game::section03;

namespace {

constexpr float kTurnStep = 30.0f;

}  // namespace

// The current object as a town character of a valid pool slot, when it is one.
std::optional<TownOwner> current_owner(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(s3::kCurrentObject);
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (!slot) {
        return std::nullopt;
    }
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    const std::int32_t kind = valid_work_address(work) ? mem.s16(velm_object_work{mem, work}.kind.address()) : -1;
    return TownOwner{mem, object, work, mem.u32(object + velm_object_record::kPartHandles), *slot, kind};
}

TownOwner owner_or_throw(std::uint8_t* rdram, std::int32_t kind, const char* message) {
    const std::optional<TownOwner> o = current_owner(rdram);
    if (!o || o->kind != kind || !native_preview_object_supported(rdram, o->object)) {
        throw std::logic_error(message);
    }
    return *o;
}

TownHeadingPair native_preview_heading_pair(const TownOwner& o) {
    return {o.mem.u32(turn_angle_word(o)), o.mem.u32(heading_word(o))};
}

// One guest angle word moved along the tick by its per-tick turn, from `start` (written first)
// or from the value it holds.
float latch_angle(const TownOwner& o, std::uint32_t address, std::optional<std::uint32_t> start, float turn) {
    if (start) {
        o.mem.set_u32(address, *start);
    }
    return native_model::native_model_latched_angle(o.mem.rdram(), o.model, address, o.mem.f32(address), turn);
}

// The dialogue's pair of turns: the turn angle and the heading each latched along the tick.
TownHeadingPair native_preview_latched_heading_pair(const TownOwner& o, const TownProposalEntry& entry,
                                                    bool from_start) {
    if (entry.turn) {
        const std::uint32_t addresses[] = {turn_angle_word(o), heading_word(o)};
        for (int i = 0; i < 2; ++i) {
            const std::optional<std::uint32_t> start =
                from_start ? std::optional<std::uint32_t>{entry.tick_start[i]} : std::nullopt;
            o.mem.set_f32(addresses[i], latch_angle(o, addresses[i], start, entry.turns[i]));
        }
    }
    return native_preview_heading_pair(o);
}

// The game's turn toward the player, run on the side with the preview's time hidden: the heading
// it reaches this tick, with a1 as the routine left it.
float turn_toward_player(guest_context* ctx, const TownOwner& o) {
    const PreviewSideTurn turn = native_preview_world().turn_toward_player(ctx, o.mem, o.object, kTurnStep);
    ctx->r[reg::a1] = turn.a1;
    return turn.turned;
}

float turn_between(std::uint32_t from, std::uint32_t to) {
    return std::remainder(as_float(to) - as_float(from), 360.0f);
}

bool town_walker_kind(std::int32_t kind) {
    return native_preview_character_routine(kind) != 0 || native_town_kind_routine(kind) != 0;
}

}  // namespace town_character_sites

using namespace town_character_sites;

TownCharacterTables& town_character_tables() {
    static TownCharacterTables tables;
    return tables;
}

void native_town_character_tables_clear() {
    TownCharacterTables& tables = town_character_tables();
    tables.dialogue.proposals.fill({});
    tables.dialogue.decisions.fill({});
    tables.linked.fill({});
    tables.link_counters.fill(0);
    tables.special.fill({});
    tables.counters.fill({});
    tables.axes.fill({});
}

TownIdentity native_town_identity(std::uint8_t* rdram, std::uint32_t object, const SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    return {object,           mem.u32(object + velm_object_record::kWork), model, model_serial(model), slice.tick_index,
            slice.tick_length};
}

TownCharacterValues native_town_character_values(std::uint8_t* rdram, std::uint32_t object) {
    const GuestMemory mem{rdram};
    const velm_object_work w{mem, mem.u32(object + velm_object_record::kWork)};
    return {mem.s32(object + velm_object_record::kState),
            signed_value(mem.s8(w.first_call.address())),
            signed_value(mem.s16(w.counter[0].address())),
            signed_value(mem.s16(w.counter[1].address())),
            signed_value(mem.s16(w.counter[7].address())),
            signed_value(mem.s16(w.counter[8].address())),
            mem.u8(s3::velm_world_globals::kMessagePending),
            mem.s32(w.target_scale.address()),
            mem.s32(w.value[5].address())};
}

std::int32_t native_town_dialogue_site(std::uint8_t* rdram, guest_context* ctx, const SimulationSlice& slice,
                                       TownDialogueTables& tables, std::int32_t kind, std::int32_t role,
                                       const TownDialogueRules& rules) {
    const TownOwner o = owner_or_throw(rdram, kind, rules.invalid_owner);
    const TownIdentity id = native_town_identity(rdram, o.object, slice);
    const TownCharacterValues values = native_town_character_values(rdram, o.object);
    TownProposalEntry& entry = tables.proposals[o.slot];
    if (role == 0) {
        if (entry.valid && entry.id == id && entry.values == values &&
            entry.last_answer == native_preview_heading_pair(o)) {
            entry.last_answer = native_preview_latched_heading_pair(o, entry, false);
            return 1;
        }
        const TownHeadingPair pair = native_preview_heading_pair(o);
        entry = {id, values, pair, pair, {}, false, true};
        return 0;
    }
    if (!entry.valid) {
        throw std::logic_error(rules.missing_proposal);
    }
    if (role == 2) {
        guest_set_fpr_s(ctx, 0, turn_toward_player(ctx, o));
        return 1;
    }
    const TownHeadingPair now = native_preview_heading_pair(o);
    entry.values = values;
    entry.turn = rules.turns(kind, values[0]);
    entry.turns = {turn_between(entry.tick_start[0], now[0]), turn_between(entry.tick_start[1], now[1])};
    tables.decisions[o.slot] = {id, {values[0], values[1], values[2]}, true};
    entry.last_answer = native_preview_latched_heading_pair(o, entry, true);
    return 0;
}

bool native_preview_town_axis_answer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) {
    const PreviewObjectUpdateSites& object_site = native_preview_world().object_update_sites;
    if (site != object_site.move_x && site != object_site.move_z) {
        return false;
    }
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (!preview_state().objects_pass || slice == nullptr || !native_gameplay_preview_running(rdram)) {
        return false;
    }
    const std::optional<TownOwner> o = current_owner(rdram);
    if (!o || !town_walker_kind(o->kind) || !native_preview_object_supported(rdram, o->object)) {
        return false;
    }
    const TownIdentity id = native_town_identity(rdram, o->object, *slice);
    TownAxisRecord& record = town_character_tables().axes[o->slot][site == object_site.move_x ? 0 : 1];
    const float f0 = guest_fpr_s(ctx, 0);
    const float f2 = guest_fpr_s(ctx, 2);
    const bool continues = record.valid && record.id == id && record.last_end == slice->offset &&
                           std::bit_cast<std::uint32_t>(record.last_answer) == std::bit_cast<std::uint32_t>(f0) &&
                           std::bit_cast<std::uint32_t>(record.velocity) == std::bit_cast<std::uint32_t>(f2);
    if (!continues) {
        record = {id, slice->offset, slice->offset, f0, f2, f0, true};
    }
    const float place =
        static_cast<float>(static_cast<double>(record.start) + static_cast<double>(slice->end() - record.t0) *
                                                                   static_cast<double>(record.velocity) /
                                                                   static_cast<double>(slice->tick_length));
    guest_set_fpr_s(ctx, 0, place);
    guest_set_fpr_s(ctx, 2, 0.0f);
    record.last_answer = place;
    record.last_end = slice->end();
    return true;
}

}  // namespace velm::native_preview
