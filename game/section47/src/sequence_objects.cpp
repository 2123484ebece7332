// Section 47's sequence objects (kinds 515-517) and lifting object (kind 514).
#include "game/section47/sequence_objects.h"

#include "game/section00/sprite_anims.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "game/section47/addresses.h"
#include "game/section47/hook_sites.h"
#include "game/section47/sequence.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section47;
using game::stage_overlays::StageObject;

namespace {

// Work: the piece's shown mark or the result it shrinks on (+0x34), its part's scale (+0x58) and
// twice its scale (+0x30); the lifting object's phase (+0x34).
constexpr std::uint32_t kPieceMark = 0;
constexpr std::uint32_t kLiftPhase = 0;
constexpr std::int16_t kLiftClosed = 0;
constexpr std::int16_t kLiftOpening = 1;
constexpr std::int16_t kLiftRising = 2;
constexpr float kHiddenScale = 0.1f;
constexpr float kPartScaleStart = 0.1f;
constexpr std::uint32_t kPieceSounds[] = {267, 268, 269};
constexpr float kLiftSpeed = 20.0f;
constexpr float kLiftUp = 270.0f;
constexpr float kLiftRise = 200.0f;
constexpr std::uint32_t kLiftSound = 237;
constexpr std::uint32_t kLiftSoundSlot = 2;
constexpr unsigned kShrinkSizeRegister = 2;

bool armed(const StageObject& k) { return k.call().call(velm_s47_8023D724).s_v0() != 0; }
std::int32_t result(const StageObject& k) { return k.call().call(velm_s47_8023D830).s_v0(); }

// The element of a sequence object: its kind's number from 515 on; kPieceLists has one per kind.
std::uint32_t element_of(const StageObject& k) {
    const std::int32_t e = k.work.kind - kFirstPieceKind;
    return e >= 0 && e < static_cast<std::int32_t>(std::size(kPieceLists)) ? static_cast<std::uint32_t>(e) : 0u;
}

// Made only where the player has passed it in z.
void make_beyond_player(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t script) {
    const GuestMemory mem{rdram};
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    if (!(game::section03::player_record(mem).z > static_cast<float>(spawn.z.get()))) {
        return;
    }
    const std::uint32_t created = game::stage_overlays::spawn_group_at_spawn_point(rdram, ctx, list, false);
    if (created != 0 && script != 0) {
        StageObject{rdram, ctx}.start_sprite_anim(created, 2, script);
    }
}

void set_piece_scale(const StageObject& k, float s, std::uint32_t x_site, std::uint32_t z_site, std::uint32_t y_site) {
    k.object.scale_x = k.equation(x_site, s);
    k.object.scale_z = k.equation(z_site, k.object.scale_x);
    k.object.scale_y = k.equation(y_site, k.object.scale_x);
}

}  // namespace

void velm_s47_8023DC64(std::uint8_t* rdram, guest_context* ctx) { make_beyond_player(rdram, ctx, kPieceLists[0], 0); }

void velm_s47_8023DD00(std::uint8_t* rdram, guest_context* ctx) { make_beyond_player(rdram, ctx, kPieceLists[1], 0); }

void velm_s47_8023DD9C(std::uint8_t* rdram, guest_context* ctx) { make_beyond_player(rdram, ctx, kPieceLists[2], 0); }

// The player's body presses a piece at rest.
void velm_s47_8023DE38(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.contact_code() == game::stage_overlays::kContactTouched && k.object.state == kPieceAtRest) {
        k.enter(kPiecePressed);
    }
}

// Hidden and tiny until the sequence is armed; shown, it grows to full size the frame after.
void velm_s47_8023DE88(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[kPieceMark] = 0;
        k.object.scale_z = kHiddenScale;
        k.object.scale_y = kHiddenScale;
        k.object.scale_x = kHiddenScale;
        k.set_part_hidden(true);
        k.set_shadow(false);
    }
    if (k.work.counter[kPieceMark] != 0) {
        if (k.constant(kPieceFullScale) > static_cast<double>(k.object.scale_x)) {
            const auto s = static_cast<float>(static_cast<double>(k.object.scale_x) + k.constant(kPieceGrowStep));
            set_piece_scale(k, s, site::kGrowXSite, site::kGrowZSite, site::kGrowYSite);
            k.set_shadow(true);
            k.work.shadow_size = k.equation(site::kGrowSizeSite, 2.0f * k.object.scale_x);
        } else {
            k.enter(kPieceAtRest);
        }
    } else if (armed(k)) {
        k.start_animation(k.object.address(), 0);
        k.start_sprite_anim(2, kPieceShownScript);
        k.start_sprite_anim(3, kPieceRestScript);
        k.set_part_hidden(false);
        k.work.counter[kPieceMark] = static_cast<std::int16_t>(k.work.counter[kPieceMark] + 1);
    }
}

// Pressed: its press animation held at its end, then its element entered, at rest again.
void velm_s47_8023E020(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    const std::uint32_t element = element_of(k);
    if (k.first_run()) {
        k.start_held_animation(1);
        k.start_sprite_anim(3, kPiecePressedScript);
        k.work.target_scale = 0.0f;
        k.work.counter[kPieceMark] = 0;
        k.play_sound(kPieceSounds[element]);
    }
    if (!k.animation_ended()) {
        return;
    }
    k.start_animation(k.object.address(), 0);
    k.start_sprite_anim(3, kPieceRestScript);
    k.enter(kPieceAtRest);
    k.call().arg(element).call(velm_s47_8023D730);
}

// Shrinking on a result while its part pulses from 0.1 up to 1.0: removed when it was right,
// hidden again when it was wrong.
void velm_s47_8023E1C0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.target_scale = 1.0f;
        k.work.counter[kPieceMark] = static_cast<std::int16_t>(result(k));
    }
    const auto s = static_cast<float>(static_cast<double>(k.object.scale_x) - k.constant(kPieceShrinkStep));
    set_piece_scale(k, s, site::kShrinkXSite, site::kShrinkZSite, site::kShrinkYSite);
    k.work.shadow_size = k.equation_in(site::kShrinkSizeSite, kShrinkSizeRegister, 2.0f * k.object.scale_x);
    const float m = k.work.target_scale;
    if (m >= 1.0f) {
        k.work.target_scale = kPartScaleStart;
    } else {
        k.work.target_scale =
            k.equation(site::kPartScaleSite, static_cast<float>(static_cast<double>(m) + k.constant(kPiecePartStep)));
    }
    k.set_scale(k.work.target_scale);
    if (!(k.constant(kPieceShrinkEnd) >= static_cast<double>(k.object.scale_x))) {
        return;
    }
    if (k.work.counter[kPieceMark] < 0) {
        k.enter(kPieceHidden);
        k.set_scale(1.0f);
    } else if (k.work.counter[kPieceMark] > 0) {
        k.destroy();
    }
}

void velm_s47_8023E334(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s47_8023E334, kRomAddress, velm_s47_8023E334)) {
        return;
    }
    if (result(k) != 0 && k.object.state != game::stage_overlays::kStateDefeated) {
        k.enter(game::stage_overlays::kStateDefeated);
    }
    if (k.object.state == kPieceHidden) {
        k.call().call(velm_s47_8023DE88);
    } else if (k.object.state == kPiecePressed) {
        k.call().call(velm_s47_8023E020);
    } else if (k.object.state == game::stage_overlays::kStateDefeated) {
        k.call().call(velm_s47_8023E1C0);
    }
}

void velm_s47_8023E404(std::uint8_t* rdram, guest_context* ctx) {
    make_beyond_player(rdram, ctx, kLiftList, kLiftClosedScript);
}

// On a right sequence it opens, then rises 20 units a frame with its sound, and goes 200 units up.
void velm_s47_8023E4C0(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.object_layer_ran(fn::velm_s47_8023E4C0, kRomAddress, velm_s47_8023E4C0)) {
        return;
    }
    if (k.first_run()) {
        k.work.counter[kLiftPhase] = kLiftClosed;
        k.work.vertical_speed = 0.0f;
    }
    const std::int16_t phase = k.work.counter[kLiftPhase];
    if (phase == kLiftClosed) {
        if (result(k) > 0) {
            k.play_script_once(2, kLiftOpeningScript);
            k.work.counter[kLiftPhase] = kLiftOpening;
        }
    } else if (phase == kLiftOpening) {
        if (k.call()
                .arg(k.object.address())
                .arg(2u)
                .call_at(game::section00::fn::velm_object_part_sprite_anim_ended)
                .v0() != 0) {
            k.work.vertical_speed = kLiftSpeed;
            k.work.pitch = kLiftUp;
            k.play_sound_in(kLiftSoundSlot, kLiftSound);
            k.work.counter[kLiftPhase] = kLiftRising;
        }
    } else if (phase == kLiftRising &&
               k.object.y >= static_cast<float>(k.work.home_y.get() + static_cast<std::int32_t>(kLiftRise))) {
        k.stop_sound_in(kLiftSoundSlot);
        k.destroy();
        return;
    }
    k.set_vertical_velocity_from_pitch();
}
