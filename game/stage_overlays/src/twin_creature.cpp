// The twin main creature's frame, its message and hit-point routines, its creation and section
// 38's summon, and the small routines the creature overlays share.
#include "game/stage_overlays/twin_creature.h"

#include "game/section01/game_state.h"
#include "game/section03/effect_creators.h"
#include "game/section03/gauge.h"
#include "game/section03/object_update.h"
#include "runtime/guest_arith.h"
#include "twin_creature_steps.h"

using namespace game::stage_overlays;
using namespace game::stage_overlays::twin_steps;

namespace twin_creature {

constexpr std::uint32_t kCompanionSlots = 2;
constexpr std::uint32_t kCreatureSprites = 4;
constexpr std::uint32_t kGaugeStyle = 255;
constexpr float kSummonedHeight = 330.0f;
constexpr std::int16_t kTotalForArenaFlight = 39;
constexpr std::int16_t kTotalForRise = 34;
constexpr std::int16_t kRequestArenaFlight = 1;
constexpr std::int16_t kRequestRise = 2;
constexpr std::int16_t kRequestCompanion1Lost = 3;
constexpr std::int16_t kRequestCompanion0Lost = 4;
// Section 38's summon: a satellite every 5 frames while the counter is below 16, the roam at 30.
constexpr std::int16_t kSummonEvery = 5;
constexpr std::int16_t kSummonBelow = 16;
constexpr std::int16_t kSummonEnds = 30;
constexpr std::uint32_t kSummonSound = 240;
constexpr float kSummonDrop = 70.0f;

// The creature's hit points and those of the companions present (each unsigned), as one signed
// 16-bit total; in state 9 the creature's alone.
std::int16_t total_hit_points(GuestMemory mem, const velm_object_work& work, bool with_companions) {
    std::uint32_t total = static_cast<std::uint16_t>(work.hit_points.get());
    if (with_companions) {
        for (std::uint32_t i = 0; i < kCompanionSlots; ++i) {
            if (const std::uint32_t child = child_record(work, i); child != 0) {
                total += static_cast<std::uint16_t>(work_of(mem, child).hit_points.get());
            }
        }
    }
    return static_cast<std::int16_t>(total);
}

// The hit part's flash has run below 3: no part is marked and every block byte is lifted.
void release_hit_part(const EnemyKind& k) {
    const auto hit_part = k.work.counter[kHitPartField];
    if (hit_part == kNoHitPart) {
        return;
    }
    std::int16_t flash = 0;
    if (hit_part == kCreatureHit) {
        flash = k.work.hit_flash;
    } else if (hit_part == 0 || hit_part == 1) {
        const std::uint32_t child = child_record(k.work, static_cast<std::uint32_t>(hit_part.get()));
        if (child == 0) {
            return;
        }
        flash = work_of(k.mem(), child).hit_flash;
    } else {
        return;
    }
    if (flash >= 3) {
        return;
    }
    hit_part = kNoHitPart;
    set_block_byte(k, k.object.address(), 0);
    for (std::uint32_t i = 0; i < kCompanionSlots; ++i) {
        if (const std::uint32_t child = child_record(k.work, i); child != 0) {
            set_block_byte(k, child, 0);
        }
    }
}

std::int16_t lose_hit_point(const EnemyKind& k, std::uint32_t record) {
    return static_cast<std::int16_t>(k.call().arg(record).call(velm_s34_lose_hit_point).s_v0());
}

// Contact code 1: the part hit flashes, the others are shielded until its flash runs out, and the
// totals 39 and 34 request the creature's next phases.
bool take_hit(const EnemyKind& k, std::int32_t hit) {
    const std::int32_t state = k.object.state;
    bool fall_back = false;
    const auto hit_part = k.work.counter[kHitPartField];
    if (state == twin_state::kTrackPursuit || state == twin_state::kWeavingRun) {
        hit_part = kNoHitPart;
        if (hit != kCreatureHit) {
            if (lose_hit_point(k, k.object.address()) != 0) {
                k.work.hit_flash = kHitFlashTicks;
            } else {
                fall_back = true;
            }
        } else {
            const std::uint32_t slot = state == twin_state::kTrackPursuit ? 0 : 1;
            std::uint32_t target = child_record(k.work, slot);
            if (target == 0) {
                target = k.object.address();
            }
            const velm_object_work target_work = work_of(k.mem(), target);
            if (lose_hit_point(k, target) != 0) {
                target_work.hit_flash = kHitFlashTicks;
            } else {
                target_work.hit_flash = 0;
                fall_back = true;
            }
        }
    } else if (state != twin_state::kArenaFlight && hit >= kCreatureHit && hit <= 1) {
        hit_part = static_cast<std::int16_t>(hit);
        if (hit != kCreatureHit) {
            set_block_byte(k, k.object.address(), 1);
        }
        for (std::uint32_t i = 0; i < kCompanionSlots; ++i) {
            const std::uint32_t child = child_record(k.work, i);
            if (child != 0 && hit != static_cast<std::int32_t>(i)) {
                set_block_byte(k, child, 1);
            }
        }
    }
    if (hit == kCreatureHit) {
        k.work.hit_flash = kHitFlashTicks;
    } else if (const std::uint32_t child = child_record(k.work, static_cast<std::uint32_t>(hit)); child != 0) {
        work_of(k.mem(), child).hit_flash = kHitFlashTicks;
    }
    const std::int16_t total = total_hit_points(k.mem(), k.work, true);
    if (total == kTotalForArenaFlight) {
        k.work.counter[kPhaseRequest] = kRequestArenaFlight;
    } else if (total == kTotalForRise) {
        k.work.counter[kPhaseRequest] = kRequestRise;
    }
    return fall_back;
}

void defeat_child(const EnemyKind& k, std::uint32_t slot, bool restart) {
    const std::uint32_t child = child_record(k.work, slot);
    if (child == 0) {
        return;
    }
    velm_object_record{k.mem(), child}.state = kStateDefeated;
    if (restart) {
        work_of(k.mem(), child).first_call = 0;
    }
    detach(k, slot);
}

// Contact code 0: the creature's own hit points gone defeat it, a companion's gone shields the
// creature and requests the solo phase of the other, a subordinate child's lets it go.
bool take_last_hit(const EnemyKind& k, std::int32_t hit) {
    const std::int32_t state = k.object.state;
    if (hit == kCreatureHit) {
        if (state == twin_state::kTrackPursuit || state == twin_state::kWeavingRun) {
            return true;
        }
        if (state != twin_state::kFinalCycle) {
            k.work.value_float[12] = 1.0f;  // +0x78, read by the defeat
        }
        k.work.first_call = 0;
        k.work.hit_flash = 0;
        k.object.state = twin_state::kDefeat;
        return false;
    }
    const std::uint32_t slot = static_cast<std::uint32_t>(hit);
    const std::uint32_t child = child_record(k.work, slot);
    if (child == 0) {
        return false;
    }
    work_of(k.mem(), child).hit_flash = 0;
    bool fall_back = false;
    if (slot == 0) {
        set_block_byte(k, k.object.address(), 1);
        if (state == twin_state::kTrackPursuit) {
            fall_back = true;
        } else {
            if (const std::uint32_t other = child_record(k.work, 1); other != 0) {
                set_block_byte(k, other, 1);
            }
            k.work.counter[kPhaseRequest] = kRequestCompanion0Lost;
        }
        for (std::uint32_t i = kFirstSatellite; i <= kLastSatellite; ++i) {
            defeat_child(k, i, false);
        }
    } else if (slot == 1) {
        set_block_byte(k, k.object.address(), 1);
        if (state == twin_state::kWeavingRun) {
            fall_back = true;
        } else {
            if (const std::uint32_t other = child_record(k.work, 0); other != 0) {
                set_block_byte(k, other, 1);
            }
            k.work.counter[kPhaseRequest] = kRequestCompanion1Lost;
        }
    } else {
        defeat_child(k, slot, true);
    }
    return fall_back;
}

}  // namespace twin_creature

using namespace twin_creature;

void velm_s34_lose_hit_point(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t record = GuestArgs{rdram, ctx}.u32(0);
    const velm_object_work work = work_of(mem, record);
    std::int16_t left = 0;
    if (work.hit_points > 0) {
        left = static_cast<std::int16_t>(work.hit_points - 1);
        work.hit_points = left;
    }
    ctx->r[reg::v0] = static_cast<std::uint64_t>(static_cast<std::int64_t>(left));
}

void velm_s34_k410_message(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    const std::int32_t hit = k.mem().s32(game::section03::kHitPart);
    bool fall_back = false;
    if (code == kContactHit) {
        fall_back = take_hit(k, hit);
    } else if (code == kContactLastHitPoint) {
        fall_back = hit >= kCreatureHit && take_last_hit(k, hit);
    }
    if (fall_back) {
        k.enter(twin_state::kTremble);
        k.work.hit_flash = 0;
    }
}

void velm_current_object_destroy_on_marker(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.work.parent == game::section03::kNoSlot) {
        k.destroy();
    }
}

void velm_current_object_contact_defeat(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactLastHitPoint || code == kContactTouched) {
        k.object.state = kStateDefeated;
        k.work.hit_flash = 0;
    }
}

void velm_current_object_contact_defeat_reset(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactLastHitPoint || code == kContactTouched) {
        k.end_by_contact(kStateDefeated);
    }
}

void velm_s34_companion_follow_parent(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::uint32_t parent = pool_record(k.work.parent);
    if (parent == 0) {
        k.destroy();
        return;
    }
    const velm_object_record p{k.mem(), parent};
    k.object.x = p.x;
    k.object.y = p.y;
    k.object.z = p.z;
    k.object.rotation_y = p.rotation_y;
}

namespace game::stage_overlays {

void twin_creature_frame(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(s.frame.address, s.rom, s.frame.translated)) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (state != twin_state::kSegment) {
        const std::int16_t gauge = total_hit_points(k.mem(), k.work, state != twin_state::kFinalCycle);
        k.call()
            .arg(static_cast<std::uint32_t>(static_cast<std::int32_t>(gauge)))
            .call_at(game::section03::fn::velm_gauge_set_value);
    }
    const auto request = k.work.counter[kAnimationRequest];
    if (request != kNoRequest) {
        request = kNoRequest;
    }
    if (jump_table_has_case(k.mem(), s.frame_states, state - 1)) {
        if (state >= twin_state::kSummon && state <= twin_state::kDefeat) {
            run(k, s.states[static_cast<std::uint32_t>(state - 1)]);
        } else if (state == twin_state::kSegment) {
            run(k, s.segment);
        }
    }
    if (state == twin_state::kDefeat) {
        return;
    }
    if (request != kNoRequest) {
        set_animation(k, k.object.address(), static_cast<std::uint32_t>(static_cast<std::int32_t>(request.get())));
        hold(k, k.object.address());
    }
    release_hit_part(k);
}

void twin_creature_spawn(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall call{rdram, ctx};
    if (call.arg(s.spawn_flag).call_at(game::section01::fn::velm_event_flag_test).v0() != 0) {
        return;
    }
    const std::uint32_t creature = spawn_group_at_spawn_point(rdram, ctx, s.creature_list, false);
    if (creature == 0) {
        return;
    }
    const velm_object_record record{mem, creature};
    const velm_object_work work = work_of(mem, creature);
    work.counter[kHitPartField] = kNoHitPart;
    work.counter[kPhaseRequest] = 0;
    work.counter[kCount] = 0;
    work.counter[kAnimationRequest] = kNoRequest;
    for (std::uint32_t i = 0; i < kCreatureSprites; ++i) {
        GuestCall{rdram, ctx}
            .arg(creature)
            .arg(2 + i)
            .arg(s.creature_scripts + kScriptStep * i)
            .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
    }
    if (s.summons_first) {
        record.y = kSummonedHeight;
    }
    for (std::uint32_t i = 0; i < kCompanionSlots; ++i) {
        GuestCall{rdram, ctx}
            .arg(creature)
            .arg(i)
            .arg(s.companion_lists[i])
            .arg_float_bits(record.x)
            .arg_float_bits(record.y)
            .arg_float_bits(record.z)
            .arg_float_bits(0.0f)
            .call_at(game::section03::fn::velm_object_create_child);
    }
    if (!s.summons_first) {
        record.state = twin_state::kRoam;
    }
    const std::int16_t total = total_hit_points(mem, work, true);
    GuestCall{rdram, ctx}
        .arg(static_cast<std::uint32_t>(static_cast<std::int32_t>(total)))
        .arg(kGaugeStyle)
        .arg(0u)
        .arg(0u)
        .call_at(game::section03::fn::velm_gauge_open);
}

void twin_creature_summon(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto counter = k.work.counter[kStep];
    if (k.first_run()) {
        counter = 0;
    }
    const std::int16_t n = counter;
    if (guest_remainder(n, kSummonEvery) == 0) {
        if (n < kSummonBelow) {
            play_sound(k, kSummonSound, 1);
            const std::int32_t i = guest_trunc_w(static_cast<double>(n) * k.constant(s.summon_factor));
            // A factor a patch made too large names no child slot: no satellite then.
            const std::int32_t slot = static_cast<std::int32_t>(kFirstSatellite) + i;
            if (slot >= static_cast<std::int32_t>(kFirstSatellite) && slot < velm_object_work::kLinks) {
                const std::uint32_t child =
                    create_child(k, static_cast<std::uint32_t>(slot), s.summon_list,
                                 {k.object.x, k.object.y - kSummonDrop, k.object.z}, k.object.rotation_y);
                if (child != 0) {
                    work_of(k.mem(), child).counter[kAnimationRequest] = static_cast<std::int16_t>(i);
                    k.turn_axes(child);
                }
            }
        }
        if (n >= kSummonEnds) {
            k.enter(twin_state::kRoam);
        }
    }
    counter = static_cast<std::int16_t>(counter + 1);
}

}  // namespace game::stage_overlays
