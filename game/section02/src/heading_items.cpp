// The heading images' motions. Each step reports itself to the native UI frame and takes its speed
// and position additions through the frame's hooks while the frame evaluates it between ticks;
// on the game's road the hooks answer with the game's own sums.
#include "game/section02/heading_items.h"

#include "game/section00/random_angles.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/windows_and_text.h"

#include <algorithm>

using namespace game::section02;

namespace heading_items {

constexpr std::uint32_t kMotionScreenBit = 0x4;
constexpr std::uint32_t kSpeedXKey = 0x18;
constexpr std::uint32_t kSpeedYKey = 0x1C;

// Slide in: a row at y 72 from x 352 on, each item a tick later than the one before.
constexpr float kSlideStartX = 352.0f;
constexpr float kSlideStepX = 17.0f;
constexpr float kRowY = 72.0f;
constexpr float kSlideSpeed = -54.0f;
constexpr float kSlideBrake = 4.0f;
constexpr float kGlideShare = 0.25f;
constexpr std::int32_t kSlidePanelTick = 30;

// Rise: two rows of four at the top y 80, the lower one mirrored about y 104.
constexpr float kRiseStartY = -80.0f;
constexpr float kRiseSpeed = 20.0f;
constexpr float kRiseTop = 80.0f;
constexpr float kRiseShakeSpeed = 10.0f;
constexpr float kMirrorY = 208.0f;
constexpr std::int32_t kRisePanelTick = 20;

// Fall and bounce onto the floor at y 72.
constexpr float kFallStartY = -34.0f;
constexpr float kFallGravity = 2.0f;
constexpr float kFallTopSpeed = 30.0f;
constexpr float kFloorY = 72.0f;
constexpr float kLateGravity = 0.5f;
constexpr float kLateBounce = 2.0f;
constexpr std::int32_t kLastBounce = 12;
constexpr std::int32_t kLateBounceCount = 5;
constexpr std::uint32_t kFallStartTicks = 20;
constexpr std::int32_t kFallPanelTick = 90;

// Hop: from both sides onto the row at y 72, each item in 36 ticks, by x speeds halving toward the
// middle; the gravity grows as the item falls.
constexpr float kHopSpeeds[8] = {8.0f, 4.0f, 2.0f, 1.0f, -1.0f, -2.0f, -4.0f, -8.0f};
constexpr float kHopTicksToPlace = 36.0f;
constexpr float kHopStartGravity = 0.1f;
struct HopGravity {
    float below;
    float gravity;
};
constexpr HopGravity kHopGravities[4] = {{-10.0f, 0.1f}, {10.0f, 0.2f}, {30.0f, 0.4f}, {50.0f, 1.0f}};
constexpr float kHopSquashFrom = 46.0f;
constexpr float kHopSquashStep = 9.0f;
constexpr std::int32_t kHopSquashTicks = 2;
constexpr std::int32_t kHopRecoveryTicks = 3;
constexpr std::uint32_t kHopLeftItems = 4;
constexpr std::int32_t kHopPanelTick = 50;

float place_x(std::uint32_t n) { return 32.0f * static_cast<float>(n) + 32.0f; }

// speed := speed + acceleration, which the native frame follows by the speed's key.
float add_to_speed(const velm_menu_item& item, float speed, float acceleration, std::uint32_t key) {
    if (velm_native_ui_frame_active()) {
        return velm_native_ui_publish_increment(speed, acceleration, item.address() + key);
    }
    return speed + acceleration;
}

// The distance a position moves by its speed this tick.
float movement(const velm_menu_item& item, float speed, std::uint32_t key) {
    if (velm_native_ui_frame_active()) {
        return velm_native_ui_frame_increment(speed, item.address() + key);
    }
    return speed;
}

void set_panel_tick(GuestMemory mem, std::int32_t tick) { mem.set_s32(kContinuePanelTick, tick); }

// Alias: velm_menu_item_fall_bounce_init.
void fall_bounce_setup(std::uint8_t* rdram, guest_context* ctx, const velm_menu_item& item, std::uint32_t n) {
    item.x = place_x(n);
    item.drawn_x = place_x(n);
    item.y = kFallStartY;
    item.drawn_y = kFallStartY;
    item.y_speed = 0.0f;
    item.acceleration = kFallGravity;
    item.ticks = GuestCall{rdram, ctx}.arg(kFallStartTicks).call(velm_random_below).s_v0();
    item.phase = 0;
    set_panel_tick(GuestMemory{rdram}, kFallPanelTick);
}

// Alias: velm_menu_item_slide_in_init.
void slide_in_setup(GuestMemory mem, const velm_menu_item& item, std::uint32_t n) {
    const float x = kSlideStepX * static_cast<float>(n) + kSlideStartX;
    item.x = x;
    item.drawn_x = x;
    item.drawn_y = kRowY;
    item.ticks = static_cast<std::int32_t>(n);
    item.x_speed = kSlideSpeed;
    item.acceleration = kSlideBrake;
    mem.set_s32(kHeadingArrived, 0);
    set_panel_tick(mem, kSlidePanelTick);
}

// scale y := scale y +- a squash double of the section, in double as the game steps it.
void squash(const velm_menu_item& item, GuestMemory mem, std::uint32_t constant, double sign) {
    const double amount = velm_native_ui_scale_double(mem.f64(constant));
    item.scale_y = static_cast<float>(static_cast<double>(item.scale_y) + sign * amount);
}

// Alias: velm_menu_item_rise_init.
void rise_setup(GuestMemory mem, const velm_menu_item& item, std::uint32_t n) {
    item.drawn_x = n < 4 ? 32.0f * static_cast<float>(n) + 96.0f : 32.0f * static_cast<float>(n) - 32.0f;
    item.y = kRiseStartY;
    item.drawn_y = kRiseStartY;
    item.y_speed = kRiseSpeed;
    item.top_y = kRiseTop;
    item.acceleration = 0.0f;
    item.ticks = 0;
    item.phase = 0;
    set_panel_tick(mem, kRisePanelTick);
}

}  // namespace heading_items

namespace game::section02 {

void heading_item_setup(std::uint8_t* rdram, guest_context* ctx, std::int32_t kind, std::uint32_t n) {
    const GuestMemory mem{rdram};
    const velm_menu_item item{mem, n};
    switch (kind) {
        case kFallBounce:
            heading_items::fall_bounce_setup(rdram, ctx, item, n);
            break;
        case kSlideIn:
            heading_items::slide_in_setup(mem, item, n);
            break;
        case kHop:
            GuestCall{rdram, ctx}.arg(n).call(velm_s2_menu_801BBFCC);
            break;
        case kRise:
            heading_items::rise_setup(mem, item, n);
            break;
        default:
            return;
    }
    item.scale_x = 1.0f;
    item.scale_y = 1.0f;
}

void heading_item_step(std::uint8_t* rdram, guest_context* ctx, std::int32_t kind, std::uint32_t n) {
    constexpr std::uint32_t kSteps[4] = {fn::velm_menu_item_fall_bounce_step, fn::velm_menu_item_slide_in_step,
                                         fn::velm_menu_item_hop_step, fn::velm_menu_item_rise_step};
    if (kind >= kFallBounce && kind <= kRise) {
        GuestCall{rdram, ctx}.arg(n).call_at(kSteps[kind]);
    }
}

}  // namespace game::section02

void velm_menu_item_fall_bounce_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace heading_items;
    velm_native_ui_mark_screen(rdram, kMotionScreenBit);
    const GuestMemory mem{rdram};
    const velm_menu_item item{mem, GuestArgs{rdram, ctx}.u32(0)};
    if (mem.s32(kContinueTicks) < item.ticks || item.phase >= kLastBounce) {
        return;
    }
    float speed = std::min(add_to_speed(item, item.y_speed, item.acceleration, kSpeedYKey), kFallTopSpeed);
    const float y = std::min(item.y + movement(item, speed, kSpeedYKey), kFloorY);
    item.y = y;
    if (y == kFloorY) {
        const std::int32_t bounces = item.phase + 1;
        item.phase = bounces;
        if (bounces == kLateBounceCount) {
            item.acceleration = kLateGravity;
            speed = kLateBounce;
        }
        if (bounces < kLateBounceCount || bounces % 4 == 0) {
            speed = speed - 1.0f;
        }
        speed = -speed;
    }
    item.y_speed = speed;
    item.drawn_y = y;
}

void velm_menu_item_slide_in_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace heading_items;
    velm_native_ui_mark_screen(rdram, kMotionScreenBit);
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const velm_menu_item item{mem, n};
    if (item.ticks != 0) {
        item.ticks = item.ticks - 1;
        return;
    }
    const bool all_arrived = mem.s32(kHeadingArrived) != 0;
    if (all_arrived) {
        const float place = place_x(n);
        if (item.x >= place) {
            item.x = place;
            item.x_speed = 0.0f;
            item.acceleration = 0.0f;
        } else if (item.x_speed == 0.0f) {
            item.x_speed = (place - item.x) * kGlideShare;
        }
    }
    const float speed = add_to_speed(item, item.x_speed, item.acceleration, kSpeedXKey);
    item.x_speed = speed;
    item.x = item.x + movement(item, speed, kSpeedXKey);
    if (speed > 0.0f && !all_arrived) {
        item.x_speed = 0.0f;
        item.acceleration = 0.0f;
        if (n == velm_menu_item::kCount - 1) {
            mem.set_s32(kHeadingArrived, 1);
        }
    }
    item.drawn_x = item.x;
}

void velm_menu_item_rise_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace heading_items;
    velm_native_ui_mark_screen(rdram, kMotionScreenBit);
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const velm_menu_item item{mem, n};
    if (item.acceleration == 0.0f) {
        item.y = item.y + movement(item, item.y_speed, kSpeedYKey);
        if (item.y >= item.top_y) {
            item.y = item.top_y;
            item.acceleration = 1.0f;
            item.y_speed = kRiseShakeSpeed;
        }
    } else if (item.y_speed > 0.0f) {
        const std::int32_t phase = item.phase ^ 1;
        item.phase = phase;
        if (phase == 0) {
            item.y = item.y + movement(item, item.y_speed, kSpeedYKey);
            item.y_speed = item.y_speed - 1.0f;
        } else {
            item.y = item.y - movement(item, item.y_speed, kSpeedYKey);
        }
    }
    item.drawn_y = n < 4 ? static_cast<float>(item.y) : kMirrorY - item.y;
}

void velm_s2_menu_801BBFCC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace heading_items;
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    if (n >= velm_menu_item::kCount) {
        return;
    }
    const velm_menu_item item{mem, n};
    const float target = place_x(n);
    const float speed = kHopSpeeds[n];
    item.target_x = target;
    item.y = kFallStartY;
    item.drawn_y = kFallStartY;
    item.y_speed = 0.0f;
    item.acceleration = kHopStartGravity;
    item.ticks = 0;
    mem.set_s32(kHeadingArrived, 0);
    item.x_speed = speed;
    item.x = target - speed * kHopTicksToPlace;
    item.drawn_x = item.x;
    set_panel_tick(mem, kHopPanelTick);
}

void velm_menu_item_hop_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace heading_items;
    velm_native_ui_mark_screen(rdram, kMotionScreenBit);
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const velm_menu_item item{mem, n};
    const bool in_air = item.acceleration != 0.0f;
    if (in_air) {
        const auto band = std::find_if(std::begin(kHopGravities), std::end(kHopGravities),
                                       [&](const HopGravity& g) { return item.y < g.below; });
        if (band != std::end(kHopGravities)) {
            item.acceleration = band->gravity;
        }
    }
    item.y_speed = std::min(add_to_speed(item, item.y_speed, item.acceleration, kSpeedYKey), kFallTopSpeed);
    item.y = item.y + movement(item, item.y_speed, kSpeedYKey);
    if (in_air) {
        if (item.y > kFloorY) {
            item.y = kFloorY;
            item.y_speed = 0.0f;
            item.acceleration = 0.0f;
        }
        if (item.y > kHopSquashFrom) {
            squash(item, mem, kHopFallSquash, -1.0);
        }
    } else {
        const std::int32_t landed = item.ticks + 1;
        item.ticks = landed;
        if (landed <= kHopSquashTicks) {
            squash(item, mem, kHopLandingSquash, -1.0);
            item.y = item.y + velm_native_ui_scale_float(kHopSquashStep);
        } else if (landed <= kHopSquashTicks + kHopRecoveryTicks) {
            squash(item, mem, kHopRecovery, 1.0);
            item.y = item.y - velm_native_ui_scale_float(kHopSquashStep);
        }
    }
    item.x = item.x + movement(item, item.x_speed, kSpeedXKey);
    const bool past = n < kHopLeftItems ? item.x > item.target_x : item.x < item.target_x;
    if (past) {
        item.x = item.target_x;
        item.x_speed = 0.0f;
    }
    item.drawn_x = item.x;
    item.drawn_y = item.y;
}
