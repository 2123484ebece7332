// The steps every character of the town overlay takes.
#include "character_steps.h"

#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/world_module.h"

#include <bit>

namespace game::section08 {

bool previewed(const StageObject& k, std::uint32_t site) {
    return velm_native_preview_hook(k.rdram(), k.context(), site) != 0;
}

void start_face(const StageObject& k, std::uint32_t record, std::uint32_t script) {
    k.start_sprite_anim(record, kFacePart, script);
}

std::uint32_t face_of_set(const StageObject& k, std::uint32_t base) {
    const std::int32_t set = k.work.counter[work_word::kFaceSet];
    return base + static_cast<std::uint32_t>(set) * kFaceSetStride;
}

void face_player(const StageObject& k, std::uint32_t turn_site) {
    NativeHookSite site{k.context()};
    site.a0 = k.object.address();
    site.a1 = std::bit_cast<std::uint32_t>(game::stage_overlays::kTalkTurnStep);
    const float heading = previewed(k, turn_site) ? guest_fpr_s(k.context(), 0)
                                                  : k.turn_toward_player(game::stage_overlays::kTalkTurnStep);
    k.work.heading = heading;
    k.object.rotation_y = heading;
}

std::uint32_t spawn_group(const StageObject& k, std::uint32_t list) {
    return game::stage_overlays::spawn_group_at_spawn_point(k.rdram(), k.context(), list, false);
}

bool spawn_held_back(const StageObject& k) {
    const game::section03::velm_spawn_context spawn{k.mem(), game::section03::kSpawnContext};
    return spawn.parameter5 != 0 && k.flag_set(kFirstStoryFlag);
}

std::int32_t spawn_variant(const StageObject& k) {
    if (k.flag_set(kLaterStoryFlag)) {
        return kVariantLater;
    }
    return k.flag_set(kFirstStoryFlag) ? kVariantResting : kVariantWalking;
}

std::uint32_t make_companion(const StageObject& k, std::uint32_t record, std::uint32_t list) {
    const game::section00::velm_object_record owner{k.mem(), record};
    const game::section03::velm_object_work owner_work{k.mem(), owner.work};
    return owner_work.child[0] == game::section03::kNoSlot ? make_child0(k, record, list) : 0;
}

std::uint32_t make_child0(const StageObject& k, std::uint32_t record, std::uint32_t list) {
    const game::section00::velm_object_record owner{k.mem(), record};
    return k.call()
        .arg(record)
        .arg(0u)
        .arg(list)
        .arg_float_bits(owner.x)
        .arg_float_bits(owner.y)
        .arg_float_bits(owner.z)
        .arg_float_bits(owner.rotation_y)
        .call_at(game::section03::fn::velm_object_create_child)
        .v0();
}

}  // namespace game::section08
