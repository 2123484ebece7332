#include "scripted_player.h"

#include "game/section00/controller_tables.h"
#include "game/section01/game_state.h"
#include "game/section03/contact_handling.h"
#include "game/section03/functions.h"
#include "game/section03/item_use.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/world_module.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

namespace stage_overlay_test {

ScriptedPlayer::ScriptedPlayer(std::vector<std::int16_t> kinds, std::vector<ItemUse> items,
                               std::vector<std::int16_t> waited_by)
    : kinds_(std::move(kinds)), items_(std::move(items)), waited_by_(std::move(waited_by)) {}

void ScriptedPlayer::step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const game::section00::velm_object_record player{mem, game::section03::kPlayerRecord};
    recover(mem, player);
    press(mem, false);
    // A placement anew (an encounter's room change) puts the player in its arrival, which
    // the player's own update ends: the script stands in for the rest of that update, not
    // for the arrival.
    if (player.state == game::section03::player_state::kArrival) {
        GuestCall{rdram, ctx}.call(velm_player_arrival_control);
    }
    // A stop of the world holds the player: it neither moves nor shoots then, but reads on
    // through an open message with the action button.
    if (GuestCall{rdram, ctx}.call(velm_player_in_free_state).v0() == 0) {
        reading_press_ =
            GuestCall{rdram, ctx}.call(velm_world_message_pending).v0() != 0 && ++held_ticks_ % kReadTicks == 0;
        press(mem, reading_press_);
        return;
    }
    if (target_ == 0 || !live(mem, target_)) {
        choose(mem, player);
        if (target_ == 0) {
            return;
        }
    }
    const game::section00::velm_object_record target{mem, target_};
    const float dx = target.x - player.x;
    const float dz = target.z - player.z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    aim(mem, player, target, distance);
    ++ticks_;
    switch (phase_) {
        case Phase::Leave:
            if (ticks_ < kWalkTicks && distance < kFarOff && walk(player, -dx, -dz, distance, kFarOff - distance)) {
                break;
            }
            next(Phase::Wait);
            break;
        case Phase::Wait:
            if (ticks_ >= kWaitTicks) {
                next(Phase::Approach);
            }
            break;
        case Phase::Approach:
            player.y = std::max(0.0f, static_cast<float>(target.y));
            if (ticks_ < kWalkTicks && distance > kTouching) {
                walk(player, dx, dz, distance, distance - kTouching);
            } else {
                next(Phase::Touch);
            }
            break;
        case Phase::Touch: {
            player.y = std::max(0.0f, static_cast<float>(target.y));
            const bool patient = waits_by(mem, target);
            if (patient && distance > kTouching) {
                walk(player, dx, dz, distance, distance - kTouching);
            }
            // The action button once the touch has begun (a kind that can be examined answers).
            press(mem, ticks_ == kTalkTick || (patient && ticks_ % kTalkInterval == kTalkTick));
            // Each use holds the player until it is over; it stays for the next one.
            if (ticks_ > kTalkTick && !shot_in_flight(mem) && use_items(rdram, ctx)) {
                ticks_ = kTalkTick;
            }
            if (ticks_ >= (patient ? kPatientTouchTicks : kTouchTicks)) {
                next(Phase::BackOff);
            }
            break;
        }
        case Phase::BackOff:
            player.y = std::max(0.0f, static_cast<float>(target.y));
            if (ticks_ < kWalkTicks && distance < kShootingFrom &&
                walk(player, -dx, -dz, distance, kShootingFrom - distance)) {
                break;
            }
            if (round_ == 0) {
                target_ = 0;
                break;
            }
            next(Phase::Shoot);
            break;
        case Phase::Shoot:
            player.y = std::max(0.0f, static_cast<float>(target.y));
            if (ticks_ % kShotInterval == 1) {
                GuestCall{rdram, ctx}.call(velm_item_call_current);
            }
            if (ticks_ >= kShootTicks || target.state == kDown) {
                target_ = 0;
            }
            break;
    }
}

void ScriptedPlayer::end_tick(const GuestMemory& mem) {
    if (reading_press_) {
        press(mem, false);
        reading_press_ = false;
    }
}

bool ScriptedPlayer::live(const GuestMemory& mem, std::uint32_t record) const {
    const game::section00::velm_object_record r{mem, record};
    return r.state != game::section00::velm_object_record::kFree && r.work != 0 &&
           std::find(kinds_.begin(), kinds_.end(), game::section03::velm_object_work{mem, r.work}.kind) != kinds_.end();
}

bool ScriptedPlayer::waits_by(const GuestMemory& mem, const game::section00::velm_object_record& r) const {
    const std::int16_t kind = game::section03::velm_object_work{mem, r.work}.kind;
    return std::find(waited_by_.begin(), waited_by_.end(), kind) != waited_by_.end();
}

void ScriptedPlayer::choose(const GuestMemory& mem, const game::section00::velm_object_record& player) {
    for (int round = 0; round < 2; ++round) {
        float best = 0.0f;
        target_ = 0;
        for (std::int32_t slot = game::section03::kFirstWorldObjectSlot; slot < game::section03::kPoolSlots; ++slot) {
            const std::uint32_t record = game::section03::object_record_address(slot);
            if (!live(mem, record) || visited_.count(record) != 0) {
                continue;
            }
            const game::section00::velm_object_record r{mem, record};
            const float dx = r.x - player.x;
            const float dz = r.z - player.z;
            const float d = dx * dx + dz * dz;
            if (target_ == 0 || d < best) {
                best = d;
                target_ = record;
            }
        }
        if (target_ != 0) {
            visited_.insert(target_);
            next(Phase::Leave);
            return;
        }
        visited_.clear();
        ++round_;
    }
}

void ScriptedPlayer::press(const GuestMemory& mem, bool down) {
    const std::uint32_t pad = game::section00::kCurrentPadNewlyPressed;
    const auto b = osemu::kContButtonB;
    mem.set_u16(pad, static_cast<std::uint16_t>(down ? (mem.u16(pad) | b) : (mem.u16(pad) & ~b)));
}

bool ScriptedPlayer::shot_in_flight(const GuestMemory& mem) {
    for (std::int32_t slot = game::section03::kProjectileSlotsBegin; slot < game::section03::kProjectileSlotsEnd;
         ++slot) {
        if (game::section00::velm_object_record{mem, game::section03::object_record_address(slot)}.state !=
            game::section00::velm_object_record::kFree) {
            return true;
        }
    }
    return false;
}

bool ScriptedPlayer::use_items(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (game::section03::velm_item_use{mem}.kind != game::section03::kNoItemInUse) {
        return false;
    }
    for (const ItemUse& use : items_) {
        const bool held =
            GuestCall{rdram, ctx}.arg(use.item).call_at(game::section01::fn::velm_item_count_get).s_v0() > 0;
        if (!held || GuestCall{rdram, ctx}.arg(use.item).call(velm_s3_801D4978).v0() == 0) {
            continue;
        }
        const game::section00::velm_object_record found{mem, game::section03::velm_item_use{mem}.target};
        const std::int16_t kind =
            found.address() == 0 ? -1 : game::section03::velm_object_work{mem, found.work}.kind.get();
        int& uses = used_on_[{use.item, kind}];
        if (uses < use.per_kind) {
            ++uses;
            GuestCall{rdram, ctx}.arg(use.item).call(velm_item_use_begin);
            return true;
        }
    }
    return false;
}

void ScriptedPlayer::next(Phase phase) {
    phase_ = phase;
    ticks_ = 0;
}

bool ScriptedPlayer::walk(const game::section00::velm_object_record& player, float dx, float dz, float distance,
                          float left) {
    if (distance <= 0.0f) {
        return false;
    }
    const float step = std::min(kStep, left);
    const float x = player.x + dx / distance * step;
    const float z = player.z + dz / distance * step;
    if (std::fabs(x) > kReach || std::fabs(z) > kReach) {
        return false;
    }
    player.x = x;
    player.z = z;
    return true;
}

void ScriptedPlayer::aim(const GuestMemory& mem, const game::section00::velm_object_record& player,
                         const game::section00::velm_object_record& target, float distance) {
    const game::section03::velm_object_work work{mem, target.work};
    const float ahead = distance / kShotSpeed;
    face(player, target.x + work.velocity_x * ahead - player.x, target.z + work.velocity_z * ahead - player.z);
}

void ScriptedPlayer::face(const game::section00::velm_object_record& player, float dx, float dz) {
    if (dx == 0.0f && dz == 0.0f) {
        return;
    }
    double degrees = std::atan2(static_cast<double>(dx), static_cast<double>(dz)) * 180.0 / std::numbers::pi;
    if (degrees < 0.0) {
        degrees += 360.0;
    }
    player.rotation_y = static_cast<float>(degrees);
}

void ScriptedPlayer::recover(const GuestMemory& mem, const game::section00::velm_object_record& player) {
    const game::section03::velm_object_work work{mem, player.work};
    if (work.hit_flash == 1) {
        hurt_ticks_ = 0;
        return;
    }
    if (++hurt_ticks_ >= kHurtTicks) {
        work.hit_flash = 1;
        hurt_ticks_ = 0;
    }
}

}  // namespace stage_overlay_test
