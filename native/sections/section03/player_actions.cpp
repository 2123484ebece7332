// The player's action frames and contact replay inside a slice.
#include "native/preview/player_actions.h"

#include "../../src/preview/pass_flag.h"
#include "native/model_simulation.h"
#include "native/native_hooks_internal.h"
#include "native/preview/object_support.h"
#include "native/preview/player_projectiles.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_program.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/model_instance.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section03/contact_detection.h"
#include "game/section03/contact_handling.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_item_states.h"
#include "game/section03/player_items.h"
#include "game/section03/player_records.h"
#include "game/section03/world_module.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <optional>

using game::section03::velm_object_work;

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace player_actions {

namespace s0 = game::section00;
namespace s3 = game::section03;
namespace player = s3::velm_player_globals;

constexpr std::uint32_t kContactSlot = 0xD4;
constexpr std::uint64_t kApproachSiteBit = 0x4000000000ull;
constexpr std::int32_t kHeldShotStage = 13;

struct ActionFrame {
    std::uint64_t site;
    float target;
};

std::optional<ActionFrame> action_frame(std::int32_t state) {
    switch (state) {
        case 20:
            return ActionFrame{0x10801C496Cull, 18.0f};
        case 17:
        case 18:
            return ActionFrame{0x10801C4674ull, 18.0f};
        case 21:
        case 22:
            return ActionFrame{0x10801C4B80ull, 15.0f};
        case 28:
        case 29:
            return ActionFrame{0x10801C5584ull, 18.0f};
        default:
            return std::nullopt;
    }
}

std::int32_t stage_word(const GuestMemory& mem) { return s0::velm_game_state{mem}.current_item; }

bool rewind_stage(const GuestMemory& mem) {
    const std::int32_t stage = stage_word(mem);
    return stage == 1 || stage == 2 || stage == 4 || stage == 5;
}

const std::uint32_t kActorWords[2] = {player::kObject, player::kFloatObject};

// The snapshot's actors are still the guest's: the same records, work blocks, models and serials.
bool actors_match(std::uint8_t* rdram, const ActorPairSnapshot& snapshot, bool with_animation) {
    const GuestMemory mem{rdram};
    native_model::NativeModelSimulation& simulation = native_model::native_model_simulation();
    if (!snapshot.valid || snapshot.generation != preview_state().generation) {
        return false;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const ActorIdentity& actor = snapshot.actors[i];
        if (mem.u32(kActorWords[i]) != actor.object ||
            mem.u32(actor.object + velm_object_record::kWork) != actor.work ||
            mem.u32(actor.object + velm_object_record::kPartHandles) != actor.model ||
            model_serial(actor.model) != actor.registration_serial ||
            (with_animation &&
             native_model::native_model_animation_serial(simulation, actor.model) != actor.animation_serial)) {
            return false;
        }
    }
    return true;
}

void put_positions(const GuestMemory& mem, const ActorPairSnapshot& snapshot) {
    for (std::size_t i = 0; i < 2; ++i) {
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            mem.set_f32(snapshot.actors[i].object + velm_object_record::kWorldPosition + 4 * axis,
                        snapshot.positions[i][axis]);
        }
    }
}

bool reached(std::uint8_t* rdram, std::uint32_t model, float target, std::uint64_t site, bool alternate) {
    return native_model::native_model_animation_event_reached(
        rdram, model, game::section00::velm_model_instance{GuestMemory{rdram}, model}.time, target, site, alternate);
}

void copy_heading_to_partner(const GuestMemory& mem) {
    mem.set_u32(s3::player_float_object(mem).rotation_y.address(),
                mem.u32(s3::player_object(mem).rotation_y.address()));
}

// Forces a halfword for one call and puts it back however the call ends.
class ForcedHalfword {
public:
    ForcedHalfword(const GuestMemory& mem, std::uint32_t address, std::uint16_t value)
        : mem_(mem), address_(address), saved_(mem.u16(address)) {
        mem_.set_u16(address_, value);
    }
    ~ForcedHalfword() { mem_.set_u16(address_, saved_); }
    ForcedHalfword(const ForcedHalfword&) = delete;
    ForcedHalfword& operator=(const ForcedHalfword&) = delete;

private:
    GuestMemory mem_;
    std::uint32_t address_;
    std::uint16_t saved_;
};

bool descriptor_in_ram(std::int32_t kind) {
    return kind >= 0 && native_guest_range_in_rdram(s3::object_kind_address(kind), s3::kObjectKindSize);
}

// The touching object the B press goes to: the first whose descriptor byte +0x2C is not 1, else the
// last touching one; nothing when a touching object's kind is unusable.
std::optional<std::uint32_t> contact_choice(std::uint8_t* rdram, guest_context* regs, std::uint32_t player_object) {
    const GuestMemory mem{rdram};
    std::optional<std::uint32_t> choice;
    for (std::uint32_t slot = 0; slot < kWorldObjectSlots; ++slot) {
        const std::uint32_t object = world_object_record(slot);
        const std::uint32_t work = mem.u32(object + velm_object_record::kWork);
        if (mem.s32(object + velm_object_record::kState) == 0 ||
            !native_guest_range_in_rdram(work, s3::kObjectWorkSize)) {
            continue;
        }
        {
            const ForcedHalfword free_slot{mem, work + kContactSlot, 0xFFFF};
            if (GuestCall{rdram, regs}.arg(object).call_at(s3::fn::velm_contact_player_can_touch).v0() == 0) {
                continue;
            }
        }
        const auto sp = static_cast<std::uint32_t>(regs->r[reg::sp]);
        if (GuestCall{rdram, regs}
                .arg(player_object)
                .arg(object)
                .arg(sp - 8)
                .arg(sp - 4)
                .call_at(s3::fn::velm_object_hit_test)
                .v0() == 0) {
            continue;
        }
        const std::int32_t kind = mem.s16(velm_object_work{mem, work}.kind.address());
        if (!descriptor_in_ram(kind)) {
            return std::nullopt;
        }
        choice = object;
        if (s3::object_kind(mem, kind).player_scan_continues != 1) {
            break;
        }
    }
    return choice;
}

bool contact_target_usable(const GuestMemory& mem, std::uint32_t choice) {
    const std::uint32_t work = mem.u32(choice + velm_object_record::kWork);
    const std::int16_t link = mem.s16(velm_object_work{mem, work}.parent.address());
    if (link < -1 || link > 599) {
        return false;
    }
    const std::uint32_t linked = link == -1 ? choice : s3::object_record_address(link);
    const std::uint32_t linked_work = mem.u32(linked + velm_object_record::kWork);
    if (mem.s32(linked + velm_object_record::kState) == 0 ||
        !native_guest_range_in_rdram(linked_work, s3::kObjectWorkSize)) {
        return false;
    }
    const std::int32_t linked_kind = velm_object_work{mem, linked_work}.kind;
    const std::int32_t kind = mem.s16(velm_object_work{mem, work}.kind.address());
    return descriptor_in_ram(linked_kind) && s3::object_kind(mem, linked_kind).examined != 0 &&
           (kind < 111 || kind > 128);
}

}  // namespace player_actions

using namespace player_actions;

ActorPairRewind native_preview_rewind_actor_pair(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    const GameplayPreviewState& state = preview_state();
    ActorPairRewind rewind{rdram, {}};
    if (!rewind_stage(mem)) {
        return rewind;
    }
    const ActorPairSnapshot* reference = nullptr;
    if (actors_match(rdram, state.pre_action_actors, true)) {
        reference = &state.pre_action_actors;
    } else if (actors_match(rdram, state.tick_start_actors, true)) {
        reference = &state.tick_start_actors;
    }
    if (reference == nullptr) {
        return rewind;
    }
    rewind.snapshot = native_preview_snapshot_actor_pair(rdram);
    if (rewind.snapshot.valid) {
        put_positions(mem, *reference);
    }
    return rewind;
}

void native_preview_replay_player_contact(std::uint8_t* rdram, const guest_context* regs) {
    const GuestMemory mem{rdram};
    if ((mem.u16(s0::kPadNewlyPressed) & osemu::kContButtonB) == 0) {
        return;
    }
    const native_time::SubsystemSuspension hidden;
    guest_context copy;
    native_session::native_copy_guest_context(&copy, regs);
    if (GuestCall{rdram, &copy}.call_at(s3::fn::velm_player_in_free_state).v0() == 0 ||
        GuestCall{rdram, &copy}.call_at(s3::fn::velm_world_message_pending).v0() != 0) {
        return;
    }
    const std::uint32_t player_object = mem.u32(player::kObject);
    {
        const ForcedHalfword free_slot{mem, mem.u32(player::kWork) + kContactSlot, 0xFFFF};
        if (GuestCall{rdram, &copy}.arg(player_object).call_at(s3::fn::velm_contact_can_start).v0() == 0) {
            return;
        }
    }
    const std::optional<std::uint32_t> choice = contact_choice(rdram, &copy, player_object);
    if (!choice || !contact_target_usable(mem, *choice)) {
        return;
    }
    if (GuestCall{rdram, &copy}.arg(player_object).arg(*choice).call_at(s3::fn::velm_s3_801DCDF0).v0() != 0) {
        const ForcedHalfword pressed{
            mem, s0::kCurrentPadNewlyPressed,
            static_cast<std::uint16_t>(mem.u16(s0::kCurrentPadNewlyPressed) | osemu::kContButtonB)};
        GuestCall{rdram, &copy}.call_at(s3::fn::velm_player_contact_dispatch);
    }
}

bool native_preview_player_action_frames(std::uint8_t* rdram, guest_context* regs, const SimulationSlice& slice,
                                         native_time::FunctionRef<bool()> check) {
    GameplayPreviewState& state = preview_state();
    const GuestMemory mem{rdram};
    const std::uint32_t player_object = mem.u32(player::kObject);
    const std::int32_t s = mem.s32(player_object + velm_object_record::kState);
    const std::uint32_t model = mem.u32(player_object + velm_object_record::kPartHandles);
    const std::optional<ActionFrame> frame = action_frame(s);
    if (frame && rewind_stage(mem) &&
        reached(rdram, model, frame->target - 3.0f, frame->site ^ kApproachSiteBit, false)) {
        state.pre_action_actors = native_preview_snapshot_actor_pair(rdram);
    }
    if (s == 24 || s == 25 || s == 27) {
        const bool throw_frame = reached(rdram, model, 18.0f, s == 27 ? 0x20801C52F0ull : 0x20801C4F2Cull, false);
        if (throw_frame) {
            // The stage action is the item use of the stage's current item.
            const std::uint32_t used = GuestCall{rdram, regs}.call_at(s3::fn::velm_player_item_use).v0();
            if (!check()) {
                return false;
            }
            const std::int32_t now = mem.s32(player_object + velm_object_record::kState);
            if (used != 0 && (now == 24 || now == 25 || now == 27) &&
                reached(rdram, model, 0.0f, s == 27 ? 0x3801C535Cull : 0x3801C4F9Cull, true)) {
                GuestCall{rdram, regs}.call_at(s3::fn::velm_player_probe_ahead);
                if (!check()) {
                    return false;
                }
                initialize_player_projectiles(rdram, regs);
                if (!check()) {
                    return false;
                }
                copy_heading_to_partner(mem);
            }
        }
    }
    if (!frame) {
        return true;
    }
    const bool replayed_action = s == 28 || s == 29;
    const game::section00::velm_model_instance instance{mem, model};
    const float f = instance.time;
    const bool resting_on_frame = replayed_action && stage_word(mem) == kHeldShotStage &&
                                  (instance.flags & native_model::kModelPaused) != 0 && f == 18.0f &&
                                  slice.ends_source_tick();
    if (!resting_on_frame && !reached(rdram, model, frame->target, frame->site, false)) {
        return true;
    }
    const ActorPairRewind rewind = native_preview_rewind_actor_pair(rdram);
    if (replayed_action) {
        const PassFlag pass{state.action_replay_pass};
        GuestCall{rdram, regs}.call_at(s3::fn::velm_player_item_use_28_motion);
    } else {
        GuestCall{rdram, regs}.call_at(s3::fn::velm_player_probe_ahead);
    }
    if (actors_match(rdram, rewind.snapshot, false)) {
        put_positions(mem, rewind.snapshot);
    }
    if (!check()) {
        return false;
    }
    initialize_player_projectiles(rdram, regs);
    if (!check()) {
        return false;
    }
    copy_heading_to_partner(mem);
    return true;
}

}  // namespace velm::native_preview
