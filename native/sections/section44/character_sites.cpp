// The section-44 characters' sites and the kind-26 walker's scene trigger.
#include "character_sites.h"

#include "native/model_simulation.h"
#include "native/native_hooks_internal.h"

#include "native/preview/area_objects.h"
#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_world.h"
#include "native/preview/running_test.h"
#include "native/simulation_scope.h"

#include "../../src/preview/town_character_steps.h"

#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_module.h"
#include "game/section44/addresses.h"
#include "game/section44/hook_sites.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <bit>
#include <cmath>
#include <stdexcept>

using game::section00::velm_object_record;
using game::section03::velm_object_work;

namespace velm::native_preview {

namespace section44_character_sites {

namespace s0 = game::section00;
namespace s3 = game::section03;
namespace s44_site = game::section44::site;

constexpr std::uint32_t kSection44 = game::section44::kRomAddress;

struct DecisionRow {
    std::int32_t kind;
    std::uint32_t test;    // flag 1: guards the decision body
    std::uint32_t record;  // flag 0: the routine's end
};
// The decisions whose sites also act in the game's own pass.
constexpr std::uint32_t kKind24DecisionTest = s44_site::kKind24DecisionTestSite;
constexpr std::uint32_t kWalkerDecisionTest = s44_site::kKind26DecisionTestSite;
constexpr std::uint32_t kWalkerDecisionRecord = s44_site::kKind26DecisionRecordSite;
constexpr std::uint32_t kKind28DecisionTest = s44_site::kKind28DecisionTestSite;
constexpr std::array<DecisionRow, 5> kDecisions{{
    {24, kKind24DecisionTest, s44_site::kKind24DecisionRecordSite},
    {25, s44_site::kKind25DecisionTestSite, s44_site::kKind25DecisionRecordSite},
    {26, kWalkerDecisionTest, kWalkerDecisionRecord},
    {27, s44_site::kKind27DecisionTestSite, s44_site::kKind27DecisionRecordSite},
    {28, kKind28DecisionTest, s44_site::kKind28DecisionRecordSite},
}};

struct DialogueSite {
    std::uint32_t site;
    std::int32_t kind;
    std::int32_t role;
};
constexpr std::array<DialogueSite, 18> kDialogues{{
    {s44_site::kKind24DialogueEntrySite, 24, 0},
    {s44_site::kKind24DialogueTurnSite, 24, 2},
    {s44_site::kKind24DialogueEndSite, 24, 1},
    {s44_site::kKind25DialogueEntrySite, 25, 0},
    {s44_site::kKind25DialogueTurnSite, 25, 2},
    {s44_site::kKind25DialogueEndSite, 25, 1},
    {s44_site::kKind25SecondDialogueEntrySite, 25, 0},
    {s44_site::kKind25SecondDialogueTurnSite, 25, 2},
    {s44_site::kKind25SecondDialogueEndSite, 25, 1},
    {s44_site::kKind26DialogueEntrySite, 26, 0},
    {s44_site::kKind26DialogueTurnSite, 26, 2},
    {s44_site::kKind26DialogueEndSite, 26, 1},
    {s44_site::kKind27DialogueEntrySite, 27, 0},
    {s44_site::kKind27DialogueTurnSite, 27, 2},
    {s44_site::kKind27DialogueEndSite, 27, 1},
    {s44_site::kKind28DialogueEntrySite, 28, 0},
    {s44_site::kKind28DialogueTurnSite, 28, 2},
    {s44_site::kKind28DialogueEndSite, 28, 1},
}};

// The kind-26 routine's guard before the game sets event flag 91 and requests the area change.
constexpr std::uint32_t kSceneTrigger = s44_site::kWalkerSceneTriggerSite;
// The kind-28 decision routine 0x8022FBAC.
constexpr std::uint32_t kSpecialTurnStep = s44_site::kSpecialTurnStepSite;
constexpr std::uint32_t kSpecialTurnStore = s44_site::kSpecialTurnStoreSite;
constexpr std::uint32_t kSpecialTurnEnd = s44_site::kSpecialTurnEndSite;

constexpr std::int32_t kPendingDialogueKind = 24;
constexpr std::int32_t kWalkerKind = 26;
constexpr std::int32_t kEventKind = 27;
constexpr std::int32_t kSpecialTurnKind = 28;
constexpr std::int32_t kEventState = 100;
constexpr std::int32_t kSpecialState = 200;
constexpr std::int32_t kEventHeldState = 2;
constexpr std::int32_t kWalkerSceneState = 102;
constexpr std::int32_t kPendingAnimation = 6;
constexpr std::uint32_t kPendingMessage = game::section44::kRewardMessage;
constexpr std::uint64_t kShortOffset = 60;
constexpr std::uint64_t kFieldUnits = 1'000'000'000;
constexpr float kTurnStep = 30.0f;

using town_character_sites::signed_value;

bool section44_loaded() { return preview_services().section_loaded(kSection44); }

// A character in the state of its dialogue: kind 24 in 3, 25 in 2 or 102, 26 in 102, 27 and 28
// in 2.
bool dialogue_state(std::int32_t kind, std::int32_t state) {
    switch (kind) {
        case 24:
            return state == 3;
        case 25:
            return state == 2 || state == 102;
        case 26:
            return state == 102;
        case 27:
        case 28:
            return state == 2;
        default:
            return false;
    }
}

constexpr TownDialogueRules kRules{"Invalid slot09 dialogue owner", "Slot09 dialogue missing proposal entry",
                                   dialogue_state};

struct Character {
    GuestMemory mem;
    std::uint32_t object;
    std::uint32_t work;
    std::uint32_t model;
    std::uint64_t serial;
    std::uint32_t slot;
    std::int32_t state;
};

std::optional<Character> current_character(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(s3::kCurrentObject);
    const std::optional<std::uint32_t> slot = world_object_slot(object);
    if (!slot) {
        return std::nullopt;
    }
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    return Character{mem,
                     object,
                     mem.u32(object + velm_object_record::kWork),
                     model,
                     model_serial(model),
                     *slot,
                     mem.s32(object + velm_object_record::kState)};
}

// The kind's own routine stands in its kind descriptor.
bool kind_routine_in_place(const GuestMemory& mem, std::int32_t kind) {
    return s3::object_kind(mem, kind).per_frame_routine == native_town_kind_routine(kind);
}

Character decision_owner(std::uint8_t* rdram, std::int32_t kind) {
    const std::optional<Character> c = current_character(rdram);
    if (!c || c->serial == 0 || !valid_work_address(c->work) ||
        c->mem.s16(velm_object_work{c->mem, c->work}.kind.address()) != kind || !kind_routine_in_place(c->mem, kind)) {
        throw std::logic_error("Invalid slot09 decision owner");
    }
    return *c;
}

bool names(const EventCharacterKey& key, const Character& c) {
    return key.object == c.object && key.work == c.work && key.model == c.model && key.serial == c.serial;
}

std::array<std::int32_t, 3> decision_values(const Character& c) {
    return {c.state, signed_value(c.mem.s8(velm_object_work{c.mem, c.work}.first_call.address())),
            signed_value(c.mem.s16(velm_object_work{c.mem, c.work}.counter[0].address()))};
}

guest_context register_copy(guest_context* ctx) {
    guest_context copy;
    native_session::native_copy_guest_context(&copy, ctx);
    return copy;
}

// Kind 24 in state 200: the special dialogue's animation starts at once, its message waits for
// the tick's end.
std::int32_t pending_dialogue(guest_context* ctx, const Character& c, const SimulationSlice& slice) {
    GameplayPreviewState& state = preview_state();
    Kind24HoldRecord& hold = state.kind24_holds[c.slot];
    if (hold.valid && (!native_town_kind24_holds(c.mem.rdram(), hold) || hold.tick_index != slice.tick_index ||
                       hold.tick_length != slice.tick_length)) {
        native_preview_settle_kind24_hold(c.mem.rdram(), c.slot);
    }
    if (c.mem.u8(velm_object_work{c.mem, c.work}.first_call.address()) == 0) {
        c.mem.set_u8(velm_object_work{c.mem, c.work}.first_call.address(), 1);
        guest_context copy = register_copy(ctx);
        GuestCall{c.mem.rdram(), &copy}
            .arg(c.object)
            .arg(0u)
            .arg(kPendingAnimation)
            .call_at(s0::fn::velm_object_part_set_animation);
        hold = {c.object, c.work, c.model, c.serial, slice.tick_index, slice.tick_length, true};
    }
    if (!slice.ends_source_tick()) {
        return 1;
    }
    state.command_includes_duration = true;
    if (hold.valid) {
        if (!native_town_kind24_holds(c.mem.rdram(), hold)) {
            throw std::logic_error("Invalid pending special24 dialog publication");
        }
        guest_context copy = register_copy(ctx);
        GuestCall{c.mem.rdram(), &copy}.arg(kPendingMessage).call_at(s3::fn::velm_world_show_message);
        hold.valid = false;
    }
    return 0;
}

float turn_toward_player_hidden(guest_context* ctx, const Character& c) {
    return native_preview_world().turn_toward_player(ctx, c.mem, c.object, kTurnStep).turned;
}

float angle_to_player_hidden(guest_context* ctx, const Character& c) {
    guest_context copy = register_copy(ctx);
    const native_time::SubsystemSuspension hidden;
    return GuestCall{c.mem.rdram(), &copy}.arg(c.object).call_at(s3::fn::velm_object_angle_to_player).f0();
}

float angle_add_hidden(guest_context* ctx, const Character& c, float angle, float turn) {
    guest_context copy = register_copy(ctx);
    const native_time::SubsystemSuspension hidden;
    return GuestCall{c.mem.rdram(), &copy}
        .arg(c.object)
        .f12(angle)
        .f14(turn)
        .call_at(s0::fn::velm_angle_add_wrap360)
        .f0();
}

// The turn the kind-28 character takes this tick toward the player, with the game's routines run
// on the side from the tick-start angle and heading.
HeadingGuard propose_special_turn(guest_context* ctx, const Character& c, const SimulationSlice& slice,
                                  const TownCharacterValues& values) {
    const GuestMemory& m = c.mem;
    const std::uint32_t angle_bits = m.u32(velm_object_record{m, c.object}.rotation_y.address());
    const std::uint32_t heading_bits = m.u32(velm_object_work{m, c.work}.heading.address());
    const float angle = std::bit_cast<float>(angle_bits);
    const float heading = std::bit_cast<float>(heading_bits);
    const bool started = m.u8(velm_object_work{m, c.work}.first_call.address()) != 0;
    float turned = heading;
    float to_player = 0.0f;
    float target = angle;
    if (!(started && m.s16(velm_object_work{m, c.work}.counter[0].address()) != 0)) {
        if (!started) {
            m.set_u32(velm_object_work{m, c.work}.heading.address(), angle_bits);
        }
        turned = turn_toward_player_hidden(ctx, c);
        m.set_u32(velm_object_work{m, c.work}.heading.address(), heading_bits);
        to_player = angle_to_player_hidden(ctx, c);
        target = turned;
    }
    if (started && m.s16(velm_object_work{m, c.work}.counter[1].address()) != 0) {
        target = angle_add_hidden(ctx, c, angle, m.f32(velm_object_work{m, c.work}.value[5].address()));
    }
    HeadingGuard guard{c.object,     c.work,     c.model,      c.serial, angle_bits,
                       heading_bits, angle_bits, heading_bits, 0,        true};
    guard.tick_index = slice.tick_index;
    guard.tick_length = slice.tick_length;
    guard.values = values;
    guard.yaw_turn = std::remainder(target - angle, 360.0f);
    guard.heading_turn = std::remainder(turned - heading, 360.0f);
    guard.turned_heading = turned;
    guard.angle_to_player = to_player;
    return guard;
}

std::int32_t special_turn(guest_context* ctx, const Character& c, const SimulationSlice& slice) {
    std::uint8_t* rdram = c.mem.rdram();
    HeadingGuard& guard = preview_state().heading_guards[c.slot];
    const TownCharacterValues values = native_town_character_values(rdram, c.object);
    if (guard.valid && (!native_town_kind28_holds(rdram, guard) || guard.tick_index != slice.tick_index ||
                        guard.tick_length != slice.tick_length || guard.values != values ||
                        guard.written_yaw != c.mem.u32(velm_object_record{c.mem, c.object}.rotation_y.address()) ||
                        guard.written_heading != c.mem.u32(velm_object_work{c.mem, c.work}.heading.address()))) {
        native_preview_settle_heading_guard(rdram, c.slot);
    }
    if (!guard.valid) {
        guard = propose_special_turn(ctx, c, slice, values);
    }
    const GuestMemory& m = c.mem;
    const std::uint32_t yaw_word = velm_object_record{m, c.object}.rotation_y.address();
    const std::uint32_t heading_word = velm_object_work{m, c.work}.heading.address();
    m.set_f32(yaw_word,
              native_model::native_model_latched_angle(rdram, c.model, yaw_word, m.f32(yaw_word), guard.yaw_turn));
    m.set_f32(heading_word, native_model::native_model_latched_angle(rdram, c.model, heading_word, m.f32(heading_word),
                                                                     guard.heading_turn));
    guard.written_yaw = m.u32(yaw_word);
    guard.written_heading = m.u32(heading_word);
    if (!slice.ends_source_tick()) {
        return 1;
    }
    // The game's decision body runs once on the tick-start values, answered from the proposal.
    m.set_u32(velm_object_record{m, c.object}.rotation_y.address(), guard.game_yaw);
    m.set_u32(velm_object_work{m, c.work}.heading.address(), guard.game_heading);
    guard.hold = 1;
    preview_state().command_includes_duration = true;
    return 0;
}

std::int32_t decision_test(guest_context* ctx, const Character& c, const SimulationSlice& slice, std::int32_t kind) {
    if (dialogue_state(kind, c.state)) {
        return 0;
    }
    if (kind == kEventKind && c.state == kEventState) {
        if (!slice.ends_source_tick()) {
            return 1;
        }
        preview_state().command_includes_duration = true;
        section44_tables().kind27_event = {c.object, c.work, c.model, c.serial, true};
        return 0;
    }
    if (kind == kPendingDialogueKind && c.state == kSpecialState) {
        return pending_dialogue(ctx, c, slice);
    }
    if (kind == kSpecialTurnKind && c.state == kSpecialState) {
        return special_turn(ctx, c, slice);
    }
    const TownDecisionRecord& record = section44_tables().dialogue.decisions[c.slot];
    return record.valid && record.id == native_town_identity(c.mem.rdram(), c.object, slice) &&
                   record.values == decision_values(c)
               ? 1
               : 0;
}

std::int32_t decision_record(const Character& c, const SimulationSlice& slice) {
    Section44Tables& tables = section44_tables();
    if (tables.kind27_event.valid) {
        tables.kind27_event.valid = false;
        if (names(tables.kind27_event, c) && c.state == kEventHeldState) {
            tables.kind27_holds[c.slot] = {c.object, c.work, c.model, c.serial, true};
        }
    }
    tables.dialogue.decisions[c.slot] = {native_town_identity(c.mem.rdram(), c.object, slice), decision_values(c),
                                         true};
    return 0;
}

// The kind-28 decision routine, run once at the tick's end on the proposal's answers.
std::int32_t special_decision(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) {
    const std::optional<Character> c = current_character(rdram);
    HeadingGuard* guard = c ? &preview_state().heading_guards[c->slot] : nullptr;
    if (guard == nullptr || !guard->valid || guard->hold == 0) {
        throw std::logic_error("Special28 Source decision missing geometry proposal");
    }
    switch (site) {
        case kSpecialTurnEnd:
            guard->valid = false;
            return 0;
        case kSpecialTurnStep:
            ctx->r[reg::a1] = guest_sext32(std::bit_cast<std::uint32_t>(kTurnStep));
            guest_set_fpr_s(ctx, 0, guard->turned_heading);
            return 1;
        default:
            GuestMemory{rdram}.set_f32(static_cast<std::uint32_t>(ctx->r[reg::a0]) + 0x10, guest_fpr_s(ctx, 0));
            guest_set_fpr_s(ctx, 0, guard->angle_to_player);
            return 1;
    }
}

// The kind-26 walker reached its scene trigger: the change waits for the slice that ends the tick.
std::int32_t scene_trigger(std::uint8_t* rdram, const SimulationSlice& slice) {
    const std::optional<Character> c = current_character(rdram);
    if (!c || !native_town_kind26_holds(rdram, c->object, c->work, c->model, c->serial)) {
        throw std::logic_error("Invalid sceneFD publication owner");
    }
    area_object_tables().area_events[c->slot] = {c->object,        c->work,           c->model, c->serial,
                                                 slice.tick_index, slice.tick_length, true};
    return 1;
}

const DecisionRow* decision_row(std::uint32_t site) {
    for (const DecisionRow& row : kDecisions) {
        if (row.test == site || row.record == site) {
            return &row;
        }
    }
    return nullptr;
}

const DialogueSite* dialogue_site(std::uint32_t site) {
    for (const DialogueSite& d : kDialogues) {
        if (d.site == site) {
            return &d;
        }
    }
    return nullptr;
}

bool special_decision_site(std::uint32_t site) {
    return site == kSpecialTurnStep || site == kSpecialTurnStore || site == kSpecialTurnEnd;
}

// The game's own pass meets the walker's decision: its kind-26 hint of a scene state born in the
// tick's first slice, carried from the decision's entry to its end.
void walker_hint(std::uint32_t site, const Character& c) {
    CharacterStateMark& staging = section44_tables().staging[c.slot];
    const std::shared_ptr<native_time::SimulationTimeline>& timeline = preview_state().timeline;
    if (site == kWalkerDecisionTest) {
        staging.valid = false;
        preview_state().character_marks[c.slot].valid = false;
        if (c.state == kWalkerSceneState && c.serial != 0 &&
            !native_model::native_model_birth_state(native_model::native_model_simulation(), c.model) &&
            timeline->offset() < kShortOffset) {
            staging = {c.object,
                       c.work,
                       c.model,
                       c.serial,
                       timeline->completed_ticks(),
                       timeline->offset(),
                       timeline->divider() * kFieldUnits,
                       kWalkerSceneState,
                       true};
        }
        return;
    }
    if (!staging.valid) {
        return;
    }
    const CharacterStateMark taken = staging;
    staging.valid = false;
    if (taken.object == c.object && taken.work == c.work && taken.model == c.model && taken.serial == c.serial &&
        (c.state == 1 || c.state == 101) && c.mem.u8(velm_object_work{c.mem, c.work}.first_call.address()) == 0 &&
        timeline->completed_ticks() == taken.tick_index && timeline->offset() == taken.offset) {
        CharacterStateMark mark = taken;
        mark.state = c.state;
        preview_state().character_marks[c.slot] = mark;
    }
}

// Outside the native pass: the walker's, kind 28's and kind 24's decision entries end what the
// native pass left for their slot; the walker's entry and end also carry its birth hint.
std::int32_t outside_native_pass(std::uint8_t* rdram, std::uint32_t site) {
    const std::optional<Character> c = current_character(rdram);
    if (!c) {
        return 0;
    }
    if (site == kWalkerDecisionTest) {
        area_object_tables().area_events[c->slot].valid = false;
    } else if (site == kKind28DecisionTest) {
        native_preview_settle_heading_guard(rdram, c->slot);
    } else if (site == kKind24DecisionTest) {
        native_preview_settle_kind24_hold(rdram, c->slot);
    }
    if ((site != kWalkerDecisionTest && site != kWalkerDecisionRecord) || !native_gameplay_preview_running(rdram) ||
        !section44_loaded() || !native_guest_range_in_rdram(c->work, s3::kObjectWorkSize) ||
        c->mem.s16(velm_object_work{c->mem, c->work}.kind.address()) != kWalkerKind ||
        !kind_routine_in_place(c->mem, kWalkerKind) || !preview_state().timeline) {
        return 0;
    }
    walker_hint(site, *c);
    return 0;
}

// Every site of the overlay lies between kind 24's dialogue entry and kind 27's decision record;
// the hook meets most keys of other families here, so they leave at once.
constexpr std::uint32_t kFirstSite = s44_site::kKind24DialogueEntrySite;
constexpr std::uint32_t kLastSite = s44_site::kKind27DecisionRecordSite;

bool section44_site(std::uint32_t site) {
    if (site < kFirstSite || site > kLastSite) {
        return false;
    }
    return dialogue_site(site) != nullptr || decision_row(site) != nullptr || special_decision_site(site) ||
           site == kSceneTrigger;
}

}  // namespace section44_character_sites

using namespace section44_character_sites;

Section44Tables& section44_tables() {
    static Section44Tables tables;
    return tables;
}

void native_section44_tables_clear() {
    Section44Tables& tables = section44_tables();
    tables.dialogue.proposals.fill({});
    tables.dialogue.decisions.fill({});
    tables.kind27_event = {};
    tables.kind27_holds.fill({});
    tables.staging.fill({});
}

std::optional<std::int32_t> native_preview_section44_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) {
    if (!section44_site(site)) {
        return std::nullopt;
    }
    const SimulationSlice* slice = native_time::native_time_current_slice();
    const bool pass = preview_state().objects_pass;
    if (!pass && slice == nullptr) {
        return decision_row(site) != nullptr ? outside_native_pass(rdram, site) : 0;
    }
    if (!pass || slice == nullptr || !native_gameplay_preview_running(rdram) || !section44_loaded()) {
        return 0;
    }
    if (const DialogueSite* d = dialogue_site(site)) {
        return native_town_dialogue_site(rdram, ctx, *slice, section44_tables().dialogue, d->kind, d->role, kRules);
    }
    if (const DecisionRow* row = decision_row(site)) {
        const Character c = decision_owner(rdram, row->kind);
        return site == row->test ? decision_test(ctx, c, *slice, row->kind) : decision_record(c, *slice);
    }
    if (special_decision_site(site)) {
        return special_decision(rdram, ctx, site);
    }
    return section44_character_sites::scene_trigger(rdram, *slice);
}

bool native_preview_kind27_holds_in_game_pass(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot) {
    EventCharacterKey& hold = section44_tables().kind27_holds[slot];
    if (!hold.valid) {
        return false;
    }
    hold.valid = false;
    const GuestMemory mem{rdram};
    const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
    const std::uint32_t model = mem.u32(object + velm_object_record::kPartHandles);
    return hold.object == object && hold.work == work && hold.model == model && hold.serial == model_serial(model) &&
           mem.s32(object + velm_object_record::kState) == kEventHeldState && section44_loaded() &&
           valid_work_address(work) && mem.s16(velm_object_work{mem, work}.kind.address()) == kEventKind &&
           kind_routine_in_place(mem, kEventKind);
}

}  // namespace velm::native_preview
