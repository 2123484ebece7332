// Section 33's creature's five attacks, each chosen by its watch and back to it at its end: the
// aimed shot, the side volley, the two spinners, the five fallers and the fan of thirteen shots.
#include "creature_steps.h"
#include "game/section00/resource_manager.h"
#include "game/section33/addresses.h"
#include "game/section33/hook_sites.h"

using namespace game::section33;
using namespace game::section33::creature_steps;
using namespace game::stage_overlays;

namespace {

// The release frames of part 0's animation and the effects played at them.
constexpr float kShotFrame = 30.0f;
constexpr float kSideFrame = 45.0f;
constexpr float kSpinnerFrame = 156.0f;
constexpr float kFanFrame = 132.0f;
constexpr std::uint32_t kShotSound = 217;
constexpr std::uint32_t kVolleySound = 260;
constexpr std::uint32_t kShotAnimation = 5;
// Where the aimed shot leaves the creature and the side volley starts, in its own frame.
constexpr FramePoint kMouth{0.0f, 170.0f, 60.0f};
constexpr float kSideOffset = 250.0f;
constexpr float kSideHeight = 20.0f;
constexpr float kSideAhead = 20.0f;
constexpr float kSideTurn = 100.0f;
constexpr std::uint32_t kSideShots = 3;
// The spinners (children 1 and 2) and the side each is held on (their work +0x34).
constexpr std::uint32_t kFirstSpinner = 1;
constexpr std::int16_t kSpinnerStands = 100;
// The fallers (children 1 to 5) and the number each is told (their work +0x44).
constexpr std::uint32_t kFirstFaller = 1;
constexpr std::uint32_t kLastFaller = 5;
constexpr std::uint32_t kFallerAnimations[] = {3, 11, 12};
constexpr std::int32_t kFanShots = 13;
// The word a created shot, spinner or faller is told its place by.
constexpr std::uint32_t kSideWord = 0;  // counter +0x34

std::uint64_t frame_site_of(std::uint32_t pc) { return frame_site(kSectionNumber, pc); }

void tell(const EnemyKind& k, std::uint32_t created, std::uint32_t word, std::int32_t value) {
    velm_object_work{k.mem(), velm_object_record{k.mem(), created}.work}.counter[word] =
        static_cast<std::int16_t>(value);
}

void back_to_watch(const EnemyKind& k) { k.enter(creature_state::kWatch); }

}  // namespace

void velm_s33_creature_shot_attack(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto& step = k.work.counter[creature_word::kStep];
    if (k.first_run()) {
        step = 0;
    }
    turn_toward_player(k, site::kShotHeadingSite, site::kShotYawSite);
    if (k.animation_ended()) {
        if (step != 0) {
            back_to_watch(k);
        } else {
            k.start_held_animation(kShotAnimation);
            step = 1;
        }
    }
    if (step == 1 && k.frame_reached(kShotFrame, frame_site_of(site::kShotReleaseFrameSite))) {
        k.play_sound(kShotSound);
        k.start_sprite_anim(kSlotMouth, kMouthScript);
        const FramePoint from = k.point_in_frame(k.object.rotation_y, {k.object.x, k.object.y, k.object.z}, kMouth);
        if (const std::uint32_t shot = k.create_group(kAimedShotList, from, k.object.rotation_y); shot != 0) {
            k.turn_axes(shot);
        }
    }
}

void velm_s33_creature_side_attack(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.frame_reached(kSideFrame, frame_site_of(site::kSideReleaseFrameSite))) {
        k.play_sound(kVolleySound);
        const bool left = k.work.counter[creature_word::kStep] == kLeftSide;
        for (std::uint32_t i = 0; i < kSideShots; ++i) {
            const FramePoint from = k.point_in_frame(k.object.rotation_y, {k.object.x, k.object.y, k.object.z},
                                                     {left ? -kSideOffset : kSideOffset, kSideHeight, kSideAhead});
            const float yaw = k.wrap(k.object.rotation_y, left ? -kSideTurn : kSideTurn);
            if (const std::uint32_t shot = k.create_group(kFanShotList, from, yaw); shot != 0) {
                tell(k, shot, kToldIndexWord, static_cast<std::int32_t>(i));
            }
        }
    }
    if (k.animation_ended()) {
        back_to_watch(k);
    }
}

void velm_s33_creature_spinner_attack(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto& step = k.work.counter[creature_word::kStep];
    if (k.first_run()) {
        step = 0;
    }
    turn_toward_player(k, site::kSpinnerHeadingSite, site::kSpinnerYawSite);
    if (k.frame_reached(kSpinnerFrame, frame_site_of(site::kSpinnerReleaseFrameSite))) {
        k.play_sound(kVolleySound);
        for (std::uint32_t side = 0; side < 2; ++side) {
            const std::uint32_t n = kFirstSpinner + side;
            if (main_creature_child(k.work, static_cast<std::int32_t>(n)) == 0) {
                if (const std::uint32_t spinner = create_child(k, n, kSpinnerList, {0.0f, 0.0f, 0.0f}, 0.0f);
                    spinner != 0) {
                    tell(k, spinner, kSideWord, static_cast<std::int32_t>(side));
                }
            }
        }
    }
    if (k.animation_ended()) {
        if (step == 0) {
            for (std::uint32_t n = kFirstSpinner; n <= kFirstSpinner + 1; ++n) {
                if (main_creature_child(k.work, static_cast<std::int32_t>(n)) != 0) {
                    detach_child(k, n);
                }
            }
        }
        step = static_cast<std::int16_t>(step + 1);
        if (step >= kSpinnerStands) {
            k.start_sprite_anim(kSlotBody, kBodyScript);
            back_to_watch(k);
        }
    }
}

void velm_s33_creature_faller_attack(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto& step = k.work.counter[creature_word::kStep];
    const auto& wait = k.work.counter[creature_word::kWait];
    if (k.first_run()) {
        wait = 0;
        step = 0;
    }
    if (step < 2) {
        turn_toward_player(k, site::kFallerHeadingSite, site::kFallerYawSite);
    }
    if (k.mem().s16(kBeatenFlag) == 1) {
        wait = 0;
    }
    if (wait != 0 || !k.animation_ended()) {
        return;
    }
    switch (step.get()) {
        case 0:
            set_animation(k, kFallerAnimations[0]);
            wait = 1;
            for (std::uint32_t n = kFirstFaller; n <= kLastFaller; ++n) {
                if (main_creature_child(k.work, static_cast<std::int32_t>(n)) == 0) {
                    if (const std::uint32_t faller =
                            create_child(k, n, kFallerList, {k.object.x, k.object.y, k.object.z}, k.object.rotation_y);
                        faller != 0) {
                        tell(k, faller, kToldIndexWord, static_cast<std::int32_t>(n));
                    }
                }
            }
            break;
        case 1:
            set_animation(k, kFallerAnimations[1]);
            break;
        case 2:
            set_animation(k, kFallerAnimations[2]);
            for (std::uint32_t n = kFirstFaller; n <= kLastFaller; ++n) {
                if (main_creature_child(k.work, static_cast<std::int32_t>(n)) != 0) {
                    detach_child(k, n);
                }
            }
            break;
        case 3:
            back_to_watch(k);
            break;
        default:
            break;
    }
    k.hold_animation();
    step = static_cast<std::int16_t>(step + 1);
}

void velm_s33_creature_fan_attack(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    k.first_run();
    if (k.frame_reached(kFanFrame, frame_site_of(site::kFanReleaseFrameSite))) {
        k.play_sound(kVolleySound);
        for (std::int32_t i = 0; i < kFanShots; ++i) {
            const std::uint32_t shot =
                k.create_group(kFanShotList, {k.object.x, k.object.y, k.object.z}, k.object.rotation_y);
            if (shot != 0) {
                tell(k, shot, kToldIndexWord, static_cast<double>(i) < k.constant(kFanIndexLimit) ? i : i - kFanShots);
            }
        }
    }
    if (k.animation_ended()) {
        k.start_sprite_anim(kSlotBody, kBodyScript);
        back_to_watch(k);
    }
}
