// Section 8's town characters' sites: dialogue, patrol, linked pair, special dialogue and message
// waits, each decided once per tick on the town characters' shared steps.
#include "character_sites.h"

#include "native/model_simulation.h"

#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/running_test.h"
#include "native/preview/town_character_sites.h"
#include "native/simulation_scope.h"

#include "../../src/preview/town_character_steps.h"

#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "game/section08/hook_sites.h"
#include "runtime/guest_memory.h"

#include <bit>
#include <cmath>
#include <stdexcept>

using game::section00::velm_object_record;
using game::section03::velm_object_work;

namespace velm::native_preview {

namespace section08_character_sites {

using namespace town_character_sites;

namespace s3 = game::section03;
namespace s8_site = game::section08::site;

constexpr std::int32_t kLinkedCarrierKind = 18;
constexpr std::int32_t kLinkedPartnerKind = 19;
constexpr std::int32_t kSpecialDialogueKind = 21;
constexpr std::int32_t kSpecialCountingState = 201;
constexpr std::int32_t kDialogueState = 3;
constexpr std::int16_t kNoPartner = -1;

struct SiteRow {
    std::int32_t kind;
    std::array<std::uint32_t, 3> roles;  // role 0, role 2, role 1
    std::array<std::uint32_t, 2> entries;
    std::array<std::uint32_t, 2> ends;
};

constexpr std::array<SiteRow, 8> kSites{{
    {13,
     {s8_site::kKind13DialogueEntrySite, s8_site::kKind13DialogueTurnSite, s8_site::kKind13DialogueEndSite},
     {s8_site::kKind13PatrolEntrySite, s8_site::kKind13SecondPatrolEntrySite},
     {s8_site::kKind13PatrolEndSite, s8_site::kKind13SecondPatrolEndSite}},
    {14,
     {s8_site::kKind14DialogueEntrySite, s8_site::kKind14DialogueTurnSite, s8_site::kKind14DialogueEndSite},
     {s8_site::kKind14PatrolEntrySite, s8_site::kKind14SecondPatrolEntrySite},
     {s8_site::kKind14PatrolEndSite, s8_site::kKind14SecondPatrolEndSite}},
    {15,
     {s8_site::kKind15DialogueEntrySite, s8_site::kKind15DialogueTurnSite, s8_site::kKind15DialogueEndSite},
     {s8_site::kKind15PatrolEntrySite, s8_site::kKind15SecondPatrolEntrySite},
     {s8_site::kKind15PatrolEndSite, s8_site::kKind15SecondPatrolEndSite}},
    {16,
     {s8_site::kKind16DialogueEntrySite, s8_site::kKind16DialogueTurnSite, s8_site::kKind16DialogueEndSite},
     {s8_site::kKind16PatrolEntrySite, s8_site::kKind16SecondPatrolEntrySite},
     {s8_site::kKind16PatrolEndSite, s8_site::kKind16SecondPatrolEndSite}},
    {17,
     {s8_site::kKind17DialogueEntrySite, s8_site::kKind17DialogueTurnSite, s8_site::kKind17DialogueEndSite},
     {s8_site::kKind17PatrolEntrySite, s8_site::kKind17SecondPatrolEntrySite},
     {s8_site::kKind17PatrolEndSite, s8_site::kKind17SecondPatrolEndSite}},
    {20,
     {s8_site::kKind20DialogueEntrySite, s8_site::kKind20DialogueTurnSite, s8_site::kKind20DialogueEndSite},
     {s8_site::kKind20PatrolEntrySite, s8_site::kKind20SecondPatrolEntrySite},
     {s8_site::kKind20PatrolEndSite, s8_site::kKind20SecondPatrolEndSite}},
    {21,
     {s8_site::kKind21DialogueEntrySite, s8_site::kKind21DialogueTurnSite, s8_site::kKind21DialogueEndSite},
     {s8_site::kKind21PatrolEntrySite, s8_site::kKind21SecondPatrolEntrySite},
     {s8_site::kKind21PatrolEndSite, s8_site::kKind21SecondPatrolEndSite}},
    {22,
     {s8_site::kKind22DialogueEntrySite, s8_site::kKind22DialogueTurnSite, s8_site::kKind22DialogueEndSite},
     {s8_site::kKind22PatrolEntrySite, s8_site::kKind22SecondPatrolEntrySite},
     {s8_site::kKind22PatrolEndSite, s8_site::kKind22SecondPatrolEndSite}},
}};
// The table's columns are roles 0, 2 and 1.
constexpr std::array<std::int32_t, 3> kColumnRole{0, 2, 1};

// The linked pair's routines: kind 19's at 0x8023098C, kind 18's at 0x80230F70.
constexpr std::uint32_t kLinkedEntry19 = s8_site::kPartnerEntrySite;
constexpr std::uint32_t kLinkedEntry18 = s8_site::kCarrierEntrySite;
constexpr std::uint32_t kLinkedEnd19 = s8_site::kPartnerEndSite;
constexpr std::uint32_t kLinkedEnd18 = s8_site::kCarrierEndSite;
constexpr std::uint32_t kLinkedTurnToPlayer = s8_site::kCarrierTurnToPlayerSite;
constexpr std::uint32_t kLinkedTurnAdd = s8_site::kCarrierTurnAddSite;
// Kind 21's special dialogue.
constexpr std::uint32_t kSpecialEntryA = s8_site::kSpecialDialogueEntrySite;
constexpr std::uint32_t kSpecialEntryB = s8_site::kSpecialCountEntrySite;
constexpr std::uint32_t kSpecialEndA = s8_site::kSpecialDialogueEndSite;
constexpr std::uint32_t kSpecialEndB = s8_site::kSpecialCountEndSite;
constexpr std::uint32_t kSpecialCounterStore = s8_site::kSpecialCountStoreSite;
// The message waits.
constexpr std::uint32_t kMessagePendingNote = s8_site::kMessagePendingSite;
constexpr std::uint32_t kMessageWaitNote = s8_site::kMessageWaitSite;

// The linked pair's single turn: the heading (written to the turn angle too) or the turn angle.
TownHeadingPair native_preview_latched_heading(const TownOwner& o, const LinkedPeriodEntry& entry, bool from_start) {
    if (entry.turn_mode != LinkedTurn::none) {
        const bool heading = entry.turn_mode == LinkedTurn::heading;
        const std::uint32_t address = heading ? heading_word(o) : turn_angle_word(o);
        const std::optional<std::uint32_t> start =
            from_start ? std::optional<std::uint32_t>{std::bit_cast<std::uint32_t>(entry.turn_start)} : std::nullopt;
        const float latched = latch_angle(o, address, start, entry.turn);
        o.mem.set_f32(turn_angle_word(o), latched);
        if (heading) {
            o.mem.set_f32(heading_word(o), latched);
        }
    }
    return native_preview_heading_pair(o);
}

bool city_turns(std::int32_t, std::int32_t state) { return state == kDialogueState; }

constexpr TownDialogueRules kCityRules{"Invalid city dialogue owner", "City dialogue missing proposal entry",
                                       city_turns};

std::int32_t patrol(std::uint8_t* rdram, const SimulationSlice& slice, std::int32_t kind, std::int32_t flag) {
    const TownOwner o = owner_or_throw(rdram, kind, "Invalid city patrol decision owner");
    const TownIdentity id = native_town_identity(rdram, o.object, slice);
    const TownCharacterValues values = native_town_character_values(rdram, o.object);
    const std::array<std::int32_t, 3> decision{values[0], values[1], values[2]};
    TownDecisionRecord& record = town_character_tables().dialogue.decisions[o.slot];
    if (flag == 0) {
        record = {id, decision, true};
        return 0;
    }
    return record.valid && record.id == id && record.values == decision ? 1 : 0;
}

LinkedValues linked_values(const TownOwner& o) {
    const GuestMemory& m = o.mem;
    const velm_object_work w{m, o.work};
    const std::int32_t pending = o.kind == kLinkedCarrierKind ? m.u8(s3::velm_world_globals::kMessagePending) : 0;
    return {m.s32(o.object + velm_object_record::kState), signed_value(m.s8(w.first_call.address())),
            signed_value(m.s16(w.counter[0].address())),  signed_value(m.s16(w.counter[1].address())),
            signed_value(m.s16(w.counter[6].address())),  signed_value(m.s16(w.counter[7].address())),
            signed_value(m.s16(w.counter[8].address())),  signed_value(m.s16(w.parent.address())),
            signed_value(m.s16(w.child[0].address())),    pending};
}

// The partner the linked character names: kind 18 by work +0x80, kind 19 by work +0x7C; kind 19
// also sees how often its kind-18 partner recorded.
LinkedPartner linked_partner(const TownOwner& o) {
    const std::int16_t h = o.mem.s16(o.work + (o.kind == kLinkedCarrierKind ? 0x80 : 0x7C));
    if (h == kNoPartner) {
        return {};
    }
    const std::uint32_t partner = s3::object_record_address(static_cast<std::uint32_t>(static_cast<std::uint16_t>(h)));
    const std::optional<std::uint32_t> slot = world_object_slot(partner);
    if (!slot) {
        return {partner, 0, 0, 0, 0};  // not a world object: nothing of it is read
    }
    const std::uint32_t model = o.mem.u32(partner + velm_object_record::kPartHandles);
    const std::uint64_t counter = o.kind == kLinkedPartnerKind ? town_character_tables().link_counters[*slot] : 0;
    return {partner, o.mem.u32(partner + velm_object_record::kWork), model, model_serial(model), counter};
}

TownOwner linked_owner(std::uint8_t* rdram) {
    const std::optional<TownOwner> o = current_owner(rdram);
    if (!o || (o->kind != kLinkedCarrierKind && o->kind != kLinkedPartnerKind) ||
        !native_preview_carrier_pair_supported(rdram, o->object)) {
        throw std::logic_error("Invalid linked city owner");
    }
    return *o;
}

std::int32_t linked(std::uint8_t* rdram, guest_context* ctx, const SimulationSlice& slice, std::uint32_t site) {
    const TownOwner o = linked_owner(rdram);
    TownCharacterTables& tables = town_character_tables();
    LinkedPeriodEntry& entry = tables.linked[o.slot];
    const TownIdentity id = native_town_identity(rdram, o.object, slice);
    if (site == kLinkedEntry18 || site == kLinkedEntry19) {
        const LinkedValues values = linked_values(o);
        const LinkedPartner partner = linked_partner(o);
        if (entry.valid && entry.id == id && entry.values == values && entry.partner == partner &&
            (o.kind == kLinkedPartnerKind || entry.pair == native_preview_heading_pair(o))) {
            entry.pair = native_preview_latched_heading(o, entry, false);
            return 1;
        }
        entry = {id, values, partner, native_preview_heading_pair(o), LinkedTurn::none, 0.0f, 0.0f, true};
        return 0;
    }
    if (!entry.valid) {
        throw std::logic_error("Linked city callback missing period entry");
    }
    switch (site) {
        case kLinkedTurnToPlayer: {
            const float start = o.mem.f32(heading_word(o));
            const float turned = turn_toward_player(ctx, o);
            entry.turn_mode = LinkedTurn::heading;
            entry.turn_start = start;
            entry.turn = std::remainder(turned - start, 360.0f);
            guest_set_fpr_s(ctx, 0, turned);
            return 1;
        }
        case kLinkedTurnAdd:
            entry.turn_mode = LinkedTurn::turn_angle;
            entry.turn_start = o.mem.f32(turn_angle_word(o));
            entry.turn = guest_fpr_s(ctx, 14);
            return 0;
        default:
            // The routine's end: what it decided this tick, and the turn applied from the tick's start.
            entry.values = linked_values(o);
            if (o.kind == kLinkedCarrierKind) {
                if (o.mem.s16(velm_object_work{o.mem, o.work}.counter[6].address()) != kNoPartner) {
                    ++tables.link_counters[o.slot];
                }
                if (o.mem.s32(o.object + velm_object_record::kState) != 2) {
                    entry.turn_mode = LinkedTurn::none;
                }
            }
            entry.pair = native_preview_latched_heading(o, entry, true);
            return 0;
    }
}

std::array<std::int32_t, 11> special_values(std::uint8_t* rdram, const TownOwner& o) {
    const TownCharacterValues v = native_town_character_values(rdram, o.object);
    return {v[0],
            v[1],
            v[2],
            v[3],
            v[4],
            v[5],
            v[6],
            v[7],
            v[8],
            o.mem.s32(turn_angle_word(o)),
            o.mem.s32(heading_word(o))};
}

std::int32_t special_dialogue(std::uint8_t* rdram, guest_context* ctx, const SimulationSlice& slice,
                              std::uint32_t site) {
    const std::optional<TownOwner> o = current_owner(rdram);
    if (!o || model_serial(o->model) == 0 || o->kind != kSpecialDialogueKind ||
        !native_preview_object_supported(rdram, o->object)) {
        throw std::logic_error("Invalid special city dialogue owner");
    }
    TownCharacterTables& tables = town_character_tables();
    SpecialDialogueEntry& entry = tables.special[o->slot];
    SpecialCounterEntry& counter = tables.counters[o->slot];
    const TownIdentity id = native_town_identity(rdram, o->object, slice);
    const std::int16_t count = o->mem.s16(velm_object_work{o->mem, o->work}.counter[1].address());
    switch (site) {
        case kSpecialEntryA:
        case kSpecialEntryB:
            return entry.valid && entry.id == id && entry.values == special_values(rdram, *o) ? 1 : 0;
        case kSpecialCounterStore:
            if (counter.valid && counter.id == id && counter.counter == count) {
                ctx->r[reg::v0] = counter.counter;
                return 1;
            }
            counter = {id, static_cast<std::int32_t>(ctx->r[reg::v0]), true};
            return 0;
        default:
            entry = {id, special_values(rdram, *o), true};
            if (o->mem.s32(o->object + velm_object_record::kState) == kSpecialCountingState && count >= 1) {
                counter = {id, count, true};
            }
            return 0;
    }
}

std::int32_t message_wait(guest_context* ctx, const SimulationSlice& slice, std::uint32_t site) {
    GameplayPreviewState& state = preview_state();
    if (site == kMessageWaitNote) {
        state.command_includes_duration = slice.ends_source_tick();
        return 0;
    }
    if (!slice.ends_source_tick()) {
        ctx->r[reg::v0] = 1;  // as if a message were pending: the tick's last slice decides
    } else if (ctx->r[reg::v0] == 0) {
        state.command_includes_duration = true;
    }
    return 0;
}

bool linked_site(std::uint32_t site) {
    return site == kLinkedEntry18 || site == kLinkedEntry19 || site == kLinkedEnd18 || site == kLinkedEnd19 ||
           site == kLinkedTurnToPlayer || site == kLinkedTurnAdd;
}

bool special_site(std::uint32_t site) {
    return site == kSpecialEntryA || site == kSpecialEntryB || site == kSpecialEndA || site == kSpecialEndB ||
           site == kSpecialCounterStore;
}

// Every site of the overlay lies between its first message wait and kind 22's dialogue end; the
// hook meets most keys of other families here, so they leave at once.
constexpr std::uint32_t kFirstSite = kMessagePendingNote;
constexpr std::uint32_t kLastSite = s8_site::kKind22DialogueEndSite;

bool town_site(std::uint32_t site) {
    if (site < kFirstSite || site > kLastSite) {
        return false;
    }
    return native_preview_character_site_role(site).role >= 0 || native_preview_character_site_flag(site).kind != 0 ||
           linked_site(site) || special_site(site) || site == kMessagePendingNote || site == kMessageWaitNote;
}

}  // namespace section08_character_sites

using namespace section08_character_sites;

CharacterSiteRole native_preview_character_site_role(std::uint32_t site) {
    for (const SiteRow& row : kSites) {
        for (std::size_t i = 0; i < row.roles.size(); ++i) {
            if (row.roles[i] == site) {
                return {row.kind, kColumnRole[i]};
            }
        }
    }
    return {};
}

CharacterSiteFlag native_preview_character_site_flag(std::uint32_t site) {
    for (const SiteRow& row : kSites) {
        for (const std::uint32_t entry : row.entries) {
            if (entry == site) {
                return {row.kind, 1};
            }
        }
        for (const std::uint32_t end : row.ends) {
            if (end == site) {
                return {row.kind, 0};
            }
        }
    }
    return {};
}

std::optional<std::int32_t> native_preview_town_character_site(std::uint8_t* rdram, guest_context* ctx,
                                                               std::uint32_t site) {
    if (!town_site(site)) {
        return std::nullopt;
    }
    const SimulationSlice* slice = native_time::native_time_current_slice();
    if (!preview_state().objects_pass || slice == nullptr || !native_gameplay_preview_running(rdram)) {
        return 0;
    }
    if (const CharacterSiteRole r = native_preview_character_site_role(site); r.role >= 0) {
        return native_town_dialogue_site(rdram, ctx, *slice, town_character_tables().dialogue, r.kind, r.role,
                                         kCityRules);
    }
    if (const CharacterSiteFlag f = native_preview_character_site_flag(site); f.kind != 0) {
        return patrol(rdram, *slice, f.kind, f.flag);
    }
    if (linked_site(site)) {
        return linked(rdram, ctx, *slice, site);
    }
    if (special_site(site)) {
        return special_dialogue(rdram, ctx, *slice, site);
    }
    return message_wait(ctx, *slice, site);
}

}  // namespace velm::native_preview
