// The world's routines, sites, kinds, player words, pickup states and turn the preview's shared
// core reads.
#include "preview_world.h"

#include "object_update_sites.h"
#include "play_state.h"
#include "side_turn.h"
#include "world_kinds.h"

#include "game/section00/resource_manager.h"
#include "game/section03/camera_control.h"
#include "game/section03/contact_detection.h"
#include "game/section03/object_update.h"
#include "game/section03/pickup_states.h"
#include "game/section03/player_records.h"
#include "game/section03/player_update.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/world_module.h"

namespace velm::native_preview::section03_preview {

namespace {

namespace s3 = game::section03;
namespace player = s3::velm_player_globals;
using game::section00::velm_object_record;

std::int16_t player_state_counter(GuestMemory mem) { return s3::player_work(mem).state_counter; }

// The stage's turntable: the player in state 61 on surface 244, grounded, not stepping, on
// parameter word 5, shows frame 0 for the whole slice.
bool player_frame_pinned(GuestMemory mem) {
    const std::uint32_t player_object = mem.u32(player::kObject);
    return mem.s32(player_object + velm_object_record::kState) == 61 && mem.u32(player::kContactCode) == 244 &&
           (mem.u32(player::kProbeFlags) & player::kProbeGround) != 0 && s3::player_work(mem).state_counter == 0 &&
           s3::player_params(mem).animation == 5;
}

PreviewPickupState pickup_state(std::int32_t kind, std::int32_t state) {
    if (kind < s3::kFirstPickupKind || kind > s3::kLastPickupKind) {
        return PreviewPickupState::none;
    }
    switch (state) {
        case s3::pickup_state::kIdle:
            return PreviewPickupState::idle;
        case s3::pickup_state::kCarried:
            return PreviewPickupState::carried;
        case s3::pickup_state::kScatter:
            return PreviewPickupState::scatter;
        case s3::pickup_state::kGrow:
            return PreviewPickupState::grow;
        case s3::pickup_state::kRise:
            return PreviewPickupState::rise;
        case s3::pickup_state::kShrink:
            return PreviewPickupState::shrink;
        case s3::pickup_state::kSpinOut:
            return PreviewPickupState::spin_out;
        case s3::pickup_state::kRing:
            return PreviewPickupState::ring;
        case s3::pickup_state::kCollected:
            return PreviewPickupState::collected;
        default:
            return PreviewPickupState::other;
    }
}

// The shrink ends once a step would take the scale to its end; the rise at its top, its counter
// run out.
bool pickup_motion_ended(GuestMemory mem, PreviewPickupState state, std::uint32_t work, double scale, double height) {
    if (state == PreviewPickupState::shrink) {
        return scale - mem.f64(s3::kShrinkStep) <= s3::kShrinkEnd;
    }
    return state == PreviewPickupState::rise && mem.s16(s3::velm_object_work{mem, work}.counter[0].address()) == 0 &&
           height >= s3::kRiseTop;
}

}  // namespace

const PreviewWorld& world() {
    static const PreviewWorld world{
        .routines =
            {
                .contacts_clear = s3::fn::velm_contacts_clear,
                .contacts_detect = s3::fn::velm_contacts_detect,
                .objects_update = s3::fn::velm_objects_update,
                .player_update = s3::fn::velm_player_update,
                .projectiles_update = s3::fn::velm_projectiles_update,
                .view_point_set = s3::fn::velm_view_point_set,
                .camera_update = s3::fn::velm_s3_801DBD58,
            },
        .object_update_sites =
            {
                .object_gate = object_update_site::kObjectGate,
                .move_x = object_update_site::kMoveX,
                .move_y = object_update_site::kMoveY,
                .move_z = object_update_site::kMoveZ,
                .iteration_end = object_update_site::kIterationEnd,
            },
        .carried_kind = world_kinds::kCarriedKind,
        .kind = world_kinds::world_kind,
        .first_kind_of = world_kinds::world_kind_of,
        .projectile_routine_holds = world_kinds::world_projectile_routine_holds,
        .partner_word = player::kFloatObject,
        .contact_scratch = s3::contact_scratch::kWords,
        .play_state_ok = native_world_play_state_ok,
        .player_held_by_object = native_player_held_by_object,
        .player_state_counter = player_state_counter,
        .player_frame_pinned = player_frame_pinned,
        .pickup_state = pickup_state,
        .pickup_motion_ended = pickup_motion_ended,
        .turn_toward_player = side_turn::turn_toward_player,
    };
    return world;
}

}  // namespace velm::native_preview::section03_preview
