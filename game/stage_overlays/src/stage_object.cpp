// The slot-C stage objects' calls into the common overlay and the world module, reached at their
// addresses as the overlays' code calls them.
#include "game/stage_overlays/stage_object.h"

#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section00/screen_fade.h"
#include "game/section01/game_state.h"
#include "game/section03/item_use.h"
#include "game/section03/pickup_states.h"
#include "game/section03/world_module.h"

namespace game::stage_overlays {

namespace fn0 = game::section00::fn;
namespace fn1 = game::section01::fn;
namespace fn3 = game::section03::fn;

namespace {
// A pickup in this state shows its collected presentation and goes away.
constexpr std::int32_t kPickupCollected = 10;
constexpr std::uint32_t kScreenWidth = 320;
constexpr std::uint32_t kScreenHeight = 240;
constexpr std::uint32_t kFadeOutStep = 16;
}  // namespace

float StageObject::equation_in(std::uint32_t site, unsigned fpr, float value) const {
    guest_set_fpr_s(context(), fpr, value);
    velm_native_enemy_equation_hook(rdram(), context(), site);
    return guest_fpr_s(context(), fpr);
}

bool StageObject::is_event_flag(std::int32_t flag) { return flag > 0 && flag < 32 * game::section00::kFlagWords; }

void StageObject::make_second_model_once(std::uint32_t flag) const {
    constexpr std::uint32_t kMadeMark = 8;  // work +0x44
    if (work.counter[kMadeMark] != 0 || !flag_set(flag)) {
        return;
    }
    call().arg(object.address()).arg(1u).arg(1u).call_at(fn0::velm_object_part_create_model);
    call().arg(object.address()).arg(0u).arg(1u).arg(1u).arg(0u).call_at(fn0::velm_object_part_attach_node);
    work.counter[kMadeMark] = 1;
}

bool StageObject::flag_set(std::uint32_t flag) const {
    return call().arg(flag).call_at(fn1::velm_event_flag_test).v0() != 0;
}

void StageObject::set_flag(std::uint32_t flag) const { call().arg(flag).call_at(fn1::velm_event_flag_set); }

void StageObject::set_part_hidden(std::uint32_t record, std::uint32_t slot, bool hidden) const {
    call().arg(record).arg(slot).arg(hidden ? 1u : 0u).call_at(fn0::velm_object_part_set_hidden);
}

void StageObject::set_shadow(std::uint32_t record, bool on) const {
    call().arg(record).arg(0u).arg(on ? 1u : 0u).call_at(fn3::velm_object_work_set_byte_2c);
}

void StageObject::play_sound_in(std::uint32_t record, std::uint32_t slot, std::uint32_t effect) const {
    call().arg(record).arg(slot).arg(effect).arg(0u).arg(0u).call_at(fn0::velm_object_play_sound);
}

void StageObject::set_sound_param(std::uint32_t record, std::uint32_t slot, std::uint32_t value) const {
    call().arg(record).arg(slot).arg(value).call_at(fn0::velm_object_sound_set_param);
}

float StageObject::cos(float x) const { return call().f12(x).call_at(fn0::velm_cosf).f0(); }

void StageObject::show_message_frozen(std::uint32_t message) const {
    call().arg(message).call_at(fn3::velm_world_show_message_frozen);
}

bool StageObject::message_pending() const { return call().call_at(fn3::velm_world_message_pending).v0() != 0; }

void StageObject::give_item(std::uint32_t item, std::int32_t count) const {
    call().arg(item).arg(count).call_at(fn1::velm_item_count_add);
}

void StageObject::report_scene_done() const { call().arg(1u).call_at(fn3::velm_trigger_set_done); }

void StageObject::fade_screen_out() const {
    call().arg(0u).arg(0u).arg(kScreenWidth).arg(kScreenHeight).call_at(fn0::velm_fade_set_rect);
    call().arg(0u).arg(0u).arg(0u).arg(kFadeOutStep).call_at(fn0::velm_fade_set_colour);
    call().call_at(fn0::velm_fade_set_clear);
    call().call_at(fn0::velm_fade_out_start);
}

void StageObject::show_as_collected(std::uint32_t created) const {
    if (created != 0) {
        const velm_object_record pickup{mem(), created};
        pickup.state = kPickupCollected;
        velm_object_work{mem(), pickup.work}.hit_flash = 0;
        call().arg(created).call_at(fn3::velm_pickup_apply_kind_scale);
    }
}

}  // namespace game::stage_overlays
