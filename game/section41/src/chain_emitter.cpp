// Kinds 372 and 373, the chain emitter and the chain segment.
#include "game/section41/chain_emitter.h"

#include "game/section00/random_angles.h"
#include "game/section03/addresses.h"
#include "game/section03/object_creation.h"
#include "game/section41/addresses.h"
#include "game/section41/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_frame.h"

using namespace game::section41;
using namespace game::stage_overlays;

namespace chain_emitter {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::int16_t kChainPause = 130;
constexpr std::uint32_t kChainSound = 0xEF;
// A segment's measures by its place n in the chain, in single precision as the game forms them.
constexpr float kSizePerPlace = 0.16f;
constexpr float kSizeBase = 0.58f;
constexpr float kSizeTrim = 0.01f;
constexpr float kHoverPerSize = 200.0f;
constexpr float kHalf = 0.5f;
constexpr float kGrowthPerPlace = 0.08f;
constexpr std::int16_t kLongestLife = 90;
constexpr std::int16_t kLifePerPlace = 3;
constexpr float kFreshScale = 0.1f;
constexpr std::int32_t kMovePerPlace = 13;
constexpr std::int32_t kFirstMove = 35;
constexpr std::int16_t kGrowingFrames = 30;
constexpr float kShrunk = 0.11f;
constexpr float kPartShrink = 0.25f;
constexpr float kSmallestPart = 0.1f;
constexpr std::int16_t kBobTop = 2;
constexpr std::int16_t kBobBottom = -1;
constexpr float kBobStep = 5.0f;

struct Segment {
    explicit Segment(const EnemyKind& k)
        : age(k.work.counter[0]),
          next(k.work.counter[1]),
          length(k.work.counter[2]),
          bob_phase(k.work.counter[3]),
          bob(k.work.counter[4]),
          lifetime(k.work.counter[5]),
          full_size(k.work.value_float[4]),
          growth(k.work.value_float[5]),
          chain_yaw(k.work.value_float[6]),
          hover(k.work.value_float[7]),
          part_scale(k.work.value_float[8]) {}
    GuestField<std::int16_t> age;
    GuestField<std::int16_t> next;
    GuestField<std::int16_t> length;
    GuestField<std::int16_t> bob_phase;
    GuestField<std::int16_t> bob;
    GuestField<std::int16_t> lifetime;
    GuestField<float> full_size;
    GuestField<float> growth;
    GuestField<float> chain_yaw;
    GuestField<float> hover;
    GuestField<float> part_scale;
};

// True for a child index the work block has a slot for; a segment with none makes no child.
bool is_child_index(std::int32_t i) { return i >= 0 && i < game::section03::velm_object_work::kLinks; }

// A segment made as child `index` of the object at its own place.
void make_segment(const EnemyKind& k, std::uint32_t index) {
    const FramePoint here =
        k.point_in_frame(k.object.rotation_y, {k.object.x, k.object.y, k.object.z}, {0.0f, 0.0f, 0.0f});
    const std::uint32_t segment = k.call()
                                      .arg(k.object.address())
                                      .arg(index)
                                      .arg(kSegmentList)
                                      .arg_float_bits(here.x)
                                      .arg_float_bits(here.y)
                                      .arg_float_bits(here.z)
                                      .arg_float_bits(0.0f)
                                      .call_at(fn3::velm_object_create_child)
                                      .v0();
    if (segment != 0) {
        k.turn_axes(segment);
    }
}

void detach(const EnemyKind& k, std::uint32_t record, std::uint32_t index) {
    k.call().arg(record).arg(index).call_at(fn3::velm_object_detach_child);
}

// The segment turned to the camera: its pitch about x and its heading from the eye's direction.
void face_camera(const EnemyKind& k) {
    const GuestMemory mem = k.mem();
    k.call()
        .f12(mem.f32(game::section03::kCameraEyeX) - k.object.view_x)
        .f14(mem.f32(game::section03::kCameraEyeY) - k.object.view_y)
        .arg_float_bits(mem.f32(game::section03::kCameraEyeZ) - k.object.view_z)
        .arg(k.object.rotation_x.address())
        .arg(k.object.rotation_y.address())
        .call_at(fn0::velm_vector_to_angles);
}

// Place n's measures, its link to the creator it leaves, and its one move out along the chain.
void set_up_segment(const EnemyKind& k, const Segment& s) {
    const std::int16_t n = k.work.child_position;
    const float place = static_cast<float>(n);
    s.full_size = place * kSizePerPlace + kSizeBase - kSizeTrim;
    s.hover = (s.full_size + kSizeTrim) * kHoverPerSize * kHalf;
    s.next = static_cast<std::int16_t>(n + 1);
    s.bob_phase = static_cast<std::int16_t>(guest_remainder(n, 2));
    s.age = 0;
    s.bob = 0;
    s.part_scale = 1.0f;
    s.growth = static_cast<float>(n + 1) * kGrowthPerPlace;
    s.lifetime = static_cast<std::int16_t>(kLongestLife - kLifePerPlace * n);
    k.object.scale_z = kFreshScale;
    k.object.scale_y = kFreshScale;
    k.object.scale_x = kFreshScale;
    const std::int16_t creator = k.work.parent;
    if (creator >= 0 && creator < game::section03::kPoolSlots) {
        const velm_object_record c{k.mem(), game::section03::object_record_address(creator)};
        const game::section03::velm_object_work from{k.mem(), c.work};
        s.chain_yaw = from.value_float[6];
        k.work.heading = s.chain_yaw;
        s.length = from.counter[2];
        detach(k, c.address(), static_cast<std::uint32_t>(n));
    }
    k.work.speed = static_cast<float>(kMovePerPlace * n + kFirstMove);
    k.set_velocity_from_heading();
    k.start_animation(k.object.address(), 0);
}

}  // namespace chain_emitter

void velm_s41_kind372_contact(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.contact_code() == kContactLastHitPoint) {
        k.work.first_call = 0;
        k.work.hit_flash = 0;
        k.object.state = kStateDefeated;
    }
}

// A chain every 130 frames while the first segment's slot is free; the sound plays and the pause
// restarts whether or not a segment was made.
void velm_s41_kind372_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace chain_emitter;
    const EnemyKind k{rdram, ctx};
    const GuestField<std::int16_t> pause = k.work.counter[0];
    if (k.first_run()) {
        k.stop();
        pause = kChainPause;
        k.work.value_float[6] = k.object.rotation_y;
    }
    if (pause < kChainPause) {
        pause = static_cast<std::int16_t>(pause + 1);
    }
    if (pause == kChainPause && k.work.child[0] == game::section03::kNoSlot) {
        make_segment(k, 0);
        pause = 0;
        play_slot0_sound(k, kChainSound, 0);
    }
}

void velm_s41_kind372_state10(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
        if (k.work.child[0] != game::section03::kNoSlot) {
            chain_emitter::detach(k, k.object.address(), 0);
        }
    }
    k.destroy();
}

void velm_s41_kind372_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s41_kind372_behaviour, kRomAddress, velm_s41_kind372_behaviour)) {
        return;
    }
    run_state_routine(k, {{kStateFirst, velm_s41_kind372_state1}, {kStateDefeated, velm_s41_kind372_state10}});
}

// A segment's life. The camera facing runs even while the native layer replays the routine on a
// copy, which wants only that.
void velm_s41_kind373_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace chain_emitter;
    const EnemyKind k{rdram, ctx};
    const Segment s{k};
    face_camera(k);
    if (velm_native_enemy_original_replay_active()) {
        return;
    }
    if (k.first_run()) {
        set_up_segment(k, s);
    }
    if (s.age < s.lifetime) {
        s.age = static_cast<std::int16_t>(s.age + 1);
    }
    if (s.age == 2) {
        k.work.speed = 0.0f;
        k.set_velocity_from_heading();
    }
    if (k.object.scale_x < s.full_size && s.age < kGrowingFrames) {
        const float grown = k.object.scale_x + s.growth;
        k.object.scale_x = k.equation(site::kSegmentGrowXSite, grown);
        k.object.scale_y = k.equation(site::kSegmentGrowYSite, grown);
        k.object.scale_z = k.equation(site::kSegmentGrowZSite, grown);
    }
    const float ground = k.probe_floor(0.0f).first;
    if (!(k.object.y - s.hover > ground)) {
        k.object.y = ground + s.hover;
    }
    if (s.age == s.lifetime) {
        if (k.object.scale_x <= kShrunk) {
            if (is_child_index(s.next) &&
                k.work.child[static_cast<std::uint32_t>(s.next)] != game::section03::kNoSlot) {
                detach(k, k.object.address(), static_cast<std::uint32_t>(s.next));
            }
            k.enter(kSegmentGone);
            return;
        }
        const float shrunk = k.object.scale_x - s.growth;
        k.object.scale_x = k.equation(site::kSegmentShrinkXSite, shrunk);
        k.object.scale_y = k.equation(site::kSegmentShrinkYSite, shrunk);
        k.object.scale_z = k.equation(site::kSegmentShrinkZSite, shrunk);
        const float part = k.equation(site::kSegmentPartScaleSite, s.part_scale - kPartShrink);
        s.part_scale = part <= kSmallestPart ? kSmallestPart : part;
        k.set_scale(s.part_scale);
    }
    if (s.age == 2 && s.next < s.length && is_child_index(s.next) &&
        k.work.child[static_cast<std::uint32_t>(s.next)] == game::section03::kNoSlot) {
        make_segment(k, static_cast<std::uint32_t>(s.next));
    }
    if (k.object.scale_x >= s.full_size) {
        if (s.bob_phase == 0) {
            if (s.bob >= kBobTop) {
                s.bob_phase = 1;
            } else {
                s.bob = static_cast<std::int16_t>(s.bob + 1);
                k.object.y = k.equation(site::kSegmentBobUpSite, k.object.y + kBobStep);
            }
        } else if (s.bob_phase == 1) {
            if (s.bob < kBobBottom) {
                s.bob_phase = 0;
            } else {
                s.bob = static_cast<std::int16_t>(s.bob - 1);
                k.object.y = k.equation(site::kSegmentBobDownSite, k.object.y - kBobStep);
            }
        }
    }
}

void velm_s41_kind373_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s41_kind373_behaviour, kRomAddress, velm_s41_kind373_behaviour)) {
        return;
    }
    run_state_routine(k,
                      {{kStateFirst, velm_s41_kind373_state1}, {kSegmentGone, velm_current_object_clear_and_destroy}});
}
