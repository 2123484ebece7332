// The targets' steps. A new wave enters when every earlier target has been hit or the countdown
// has run out, while fewer targets than the game's total have been created; the wave itself is
// created by the wave routine. Every active target then steps by the phase.
#include "game/section23/targets.h"

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section23/addresses.h"
#include "game/section23/effects.h"
#include "game/section23/hook_sites.h"
#include "game/section23/pending.h"
#include "game/section23/player.h"
#include "recorded.h"

#include <bit>
#include <optional>

namespace mips = formats::mips;
namespace s0 = game::section00;
using namespace game::section23;

namespace targets {

// The target record's fields.
constexpr std::int32_t kPassedLine = 4;
constexpr std::int32_t kHitFlag = 8;

constexpr float kLine = 740.0f;
constexpr float kWalkFrom = 350.0f;
constexpr float kPlayerSide = 80.0f;
constexpr float kAnimationStep = 3.0f;
constexpr std::int32_t kHitReaction = 2;
constexpr std::int32_t kReactionTicks = 30;

// c.lt.s of a target's x (reloaded into `x`) against a constant in `limit`.
bool below(RecordedRoutine& r, const Gpr& object, unsigned x, float value, unsigned limit) {
    const Single position = r.lwc1(x, kXOffset, object);
    const Single line = float_constant(r, limit, value);
    const bool result = position.value() < line.value();
    r.nop();  // c.lt.s
    return result;
}

// The wave script is the section's data, which a patch can change: an entry past the loaded image or
// of a kind that names no row of the kind table ends the wave as the end marker does.
constexpr std::uint32_t kImageEnd = kRamAddress + kSize;
constexpr std::int32_t kKindRows = 3;

// lw kind, 0(entry); li at, -1: whether the entry names a target, for the branch that follows. An
// entry past the image is not read: the routine goes on at `end`.
std::optional<bool> names_a_target(RecordedRoutine& r, const Gpr& entry, unsigned kind_register, std::uint32_t end) {
    if (entry.u32() < kWaveScript || entry.u32() >= kImageEnd - 12) {
        r.at(end);
        return std::nullopt;
    }
    const Gpr kind = r.lw(kind_register, 0, entry);
    r.li(reg::at, -1);
    return kind.s32() >= 0 && kind.s32() < kKindRows;
}

void advance_animation(RecordedRoutine& r, const Gpr& object) {
    r.let(reg::a0, moved(object));
    r.let(reg::a1, moved(r.gpr(0)));
    r.call(s0::fn::velm_object_part_advance_anim, get_function(s0::fn::velm_object_part_advance_anim),
           CallFlag::dropped, [&] { r.lui(reg::a2, std::bit_cast<std::uint32_t>(kAnimationStep)); });
}

}  // namespace targets

// A wave is the script's run of entries from the index up to its end marker, each a target in the
// first free slot. With no slot left the routine stops: the targets made so far stay and the index
// keeps its place, so the same wave starts again from its first entry next time.
void velm_s23_spawn_wave(std::uint8_t* rdram, guest_context* ctx) {
    using namespace targets;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_spawn_wave);
    constexpr std::int32_t kFrame = 48;
    constexpr std::uint32_t kMember = 0x44;
    constexpr std::uint32_t kFind = 0x50;
    constexpr std::uint32_t kFound = 0x74;
    constexpr std::uint32_t kEnd = 0x1A8;
    constexpr std::uint32_t kReturn = 0x1C4;
    constexpr std::int32_t kModelList = 1;
    constexpr std::int32_t kAnimationList = 2;
    constexpr std::int32_t kYaw = static_cast<std::int32_t>(RecordedObject::kRotationY);
    r.frame(kFrame);
    r.save(reg::ra, 44);
    for (unsigned i = 0; i < 5; ++i) {
        r.save(reg::s4 - i, 40 - 4 * static_cast<std::int32_t>(i));
    }
    Gpr index = r.lw(reg::s0, kWaveIndex);
    const Gpr offset = r.let(reg::t6, index << 4);
    const Gpr script = r.let(reg::t7, r.lui(reg::t7, mips::high(kWaveScript)) + mips::low(kWaveScript));
    Gpr entry = r.let(reg::s1, offset + script);
    const std::optional<bool> first = names_a_target(r, entry, reg::t8, kEnd);
    bool more = first.has_value() && !r.branch(!*first, kEnd);  // beq t8, at
    bool full = false;
    while (more) {
        r.at(kMember);
        const Gpr slot = r.gpr(reg::s2);
        const Gpr object = r.gpr(reg::s3);
        if (!find_free_slot(r, reg::s2, reg::s3, reg::t9, kFirstTarget, kTargetEnd, kFind, kFound)) {
            full = true;
            r.jump(kReturn);
            break;
        }
        r.at(kFound);
        Gpr twelve = r.let(reg::t0, slot << 1);
        twelve = twelve + slot;
        twelve = twelve << 2;
        const Gpr records = r.let(reg::at, r.lui(reg::at, mips::high(kTargetRecords)) + twelve);
        const Gpr kind = r.lw(reg::t1, 0, entry);
        r.sw(kind, mips::low(kTargetRecords), records);
        r.sw(r.gpr(0), mips::low(kTargetRecords + 4), records);
        r.sw(r.gpr(0), mips::low(kTargetRecords + 8), records);
        r.sw(r.li(reg::t2, 1), kStateOffset, object);
        for (const std::int32_t list : {kModelList, kAnimationList}) {
            r.let(reg::a0, moved(object));
            r.li(reg::a1, list);
            r.call(s0::fn::velm_s0_8002E5D0, get_function(s0::fn::velm_s0_8002E5D0), CallFlag::dropped,
                   [&] { r.li(reg::a2, 1); });
        }
        const Gpr row_kind = r.lw(reg::t3, 0, entry);
        Gpr row_offset = r.let(reg::t4, row_kind << 1);
        row_offset = row_offset + row_kind;
        row_offset = row_offset << 2;
        const Gpr kinds = r.let(reg::t5, r.lui(reg::t5, mips::high(kTargetKinds)) + mips::low(kTargetKinds));
        const Gpr row = r.let(reg::s4, row_offset + kinds);
        for (const std::int32_t list : {kModelList, kAnimationList}) {
            const Gpr item = r.lw(list == kModelList ? reg::t6 : reg::t7, 4 * (list - 1), row);
            r.sw(item, 16, r.gpr(reg::sp));
            r.let(reg::a0, moved(object));
            r.li(reg::a1, list);
            r.let(reg::a2, moved(r.gpr(0)));
            r.call(s0::fn::velm_s0_8002E214, get_function(s0::fn::velm_s0_8002E214), CallFlag::dropped,
                   [&] { r.let(reg::a3, moved(r.gpr(0))); });  // entry 0, ROM table 0
        }
        for (const std::uint32_t callee :
             {s0::fn::velm_object_part_create_model, s0::fn::velm_object_part_set_animation,
              s0::fn::velm_object_part_set_anim_paused}) {
            r.let(reg::a0, moved(object));
            r.let(reg::a1, moved(r.gpr(0)));
            r.call(callee, get_function(callee), CallFlag::dropped, [&] {
                if (callee == s0::fn::velm_object_part_set_anim_paused) {
                    r.li(reg::a2, 1);
                } else {
                    r.let(reg::a2, moved(r.gpr(0)));
                }
            });
        }
        for (std::int32_t axis = 0; axis < 3; ++axis) {
            r.lwc1(4, 4 + 4 * axis, entry);
            r.swc1(r.let(6, to_single(r.float_word(4))), kXOffset + 4 * axis, object);
        }
        r.lwc1(8, 8, row);
        r.swc1(r.let(10, to_single(r.float_word(8))), kYaw, object);
        r.call(fn::velm_s23_attach_target_mark, get_function(fn::velm_s23_attach_target_mark), CallFlag::kept,
               [&] { r.let(reg::a0, moved(slot)); });
        Gpr created = r.lw(reg::t8, kTargetsCreated);
        created = created + 1;
        r.sw(created, kTargetsCreated);
        index = index + 1;
        entry = entry + static_cast<std::int32_t>(kWaveEntrySize);
        const std::optional<bool> next = names_a_target(r, entry, reg::t9, kEnd);
        more = next.has_value() && r.branch(*next, kMember);  // bne t9, at
    }
    if (!full) {
        r.at(kEnd);
        r.sw(r.let(reg::t0, index + 1), kWaveIndex);
        r.sw(r.lw(reg::t1, kWaveInterval), kWaveCountdown);
    }
    r.at(kReturn);
    r.reload(reg::ra, 44);
    for (unsigned i = 0; i < 5; ++i) {
        r.reload(reg::s4 - i, 40 - 4 * static_cast<std::int32_t>(i));
    }
    r.ret([&] { r.release(kFrame); });
}

// Past the line a target can be hit; from 350 it walks, animated; short of 80 it stops and ends
// play. A hit target leaves with the player's reaction and a hit effect.
void velm_s23_target_advance(std::uint8_t* rdram, guest_context* ctx) {
    using namespace targets;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_target_advance);
    constexpr std::int32_t kFrame = 32;
    constexpr std::uint32_t kAnimate = 0x44;
    constexpr std::uint32_t kSide = 0x7C;
    constexpr std::uint32_t kMove = 0xB8;
    constexpr std::uint32_t kHit = 0xCC;
    constexpr std::uint32_t kReturn = 0x104;
    static constexpr SavedRegister kSaved[] = {{reg::ra, 28}, {reg::s1, 24}, {reg::s0, 20}};
    open_frame(r, kFrame, kSaved);
    r.save(reg::a0, kFrame);  // the slot, into the caller's argument area
    const Gpr object = r.let(reg::s0, moved(r.gpr(reg::a1)));
    const Gpr record = r.let(reg::s1, moved(r.gpr(reg::a2)));
    if (!r.branch(!below(r, object, 4, kLine, 6), kAnimate)) {
        const Gpr hit = r.lw(reg::t6, kHitFlag, record);
        const Gpr one = r.gpr(reg::t7);
        if (!r.branch(hit.u32() != 0, kAnimate, [&] { r.li(reg::t7, 1); })) {
            r.sw(one, kPassedLine, record);
        }
    }
    r.at(kAnimate);
    if (!r.branch(!below(r, object, 8, kWalkFrom, 10), kSide)) {
        r.let(reg::a0, moved(object));
        r.let(reg::a1, moved(r.gpr(0)));
        r.call(s0::fn::velm_object_part_set_anim_paused, get_function(s0::fn::velm_object_part_set_anim_paused),
               CallFlag::dropped, [&] { r.let(reg::a2, moved(r.gpr(0))); });
        advance_animation(r, object);
    }
    r.at(kSide);
    if (!r.branch(!below(r, object, 16, kPlayerSide, 18), kMove)) {
        const Gpr base = r.lui(reg::at, mips::high(kPhaseTimer));
        r.jump(kHit, [&] { r.sw(r.gpr(0), mips::low(kPhaseTimer), base); });
    } else {
        r.at(kMove);
        const Single x = r.lwc1(4, kXOffset, object);
        const Single speed = r.lwc1(6, kTargetSpeed);
        const Single moved_x = r.let(8, x - speed);
        static_assert(fn::velm_s23_target_advance + kMove + 0x10 == site::kTargetXStore);
        r.swc1(moved_x, kXOffset, object, kMovedStore);
    }
    r.at(kHit);
    const Gpr hit = r.lw(reg::t8, kHitFlag, record);
    const Gpr one = r.li(reg::at, 1);
    if (!r.branch(hit.u32() != one.u32(), kReturn)) {
        const Gpr kind = r.li(reg::t9, kHitReaction);
        const Gpr base = r.lui(reg::at, mips::high(kPlayerRecord));
        r.sw(kind, mips::low(kPlayerRecord + velm_s23_player_record::kReaction), base);
        r.sw(r.li(reg::t0, kReactionTicks), mips::low(kPlayerRecord + velm_s23_player_record::kReactionTimer), base);
        r.call(fn::velm_s23_spawn_hit_effect, get_function(fn::velm_s23_spawn_hit_effect), CallFlag::kept,
               [&] { r.lw(reg::a0, kFrame, r.gpr(reg::sp)); });
        release_object(r, object);
    }
    r.at(kReturn);
    close_frame(r, kFrame, kSaved);
}

// After play the walk plays to its end and holds there: an ended animation is paused before the
// advance, which then does nothing.
void velm_s23_target_results_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace targets;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_target_results_step);
    constexpr std::int32_t kFrame = 24;
    constexpr std::uint32_t kAdvance = 0x30;
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.save(reg::s0, 16);
    const Gpr object = r.let(reg::s0, moved(r.gpr(reg::a1)));
    r.let(reg::a0, moved(r.gpr(reg::a1)));
    const bool ended = part0_animation_ended(r, object);
    if (!r.branch(!ended, kAdvance, [&] { r.let(reg::a0, moved(object)); })) {
        r.let(reg::a1, moved(r.gpr(0)));
        r.call(s0::fn::velm_object_part_set_anim_paused, get_function(s0::fn::velm_object_part_set_anim_paused),
               CallFlag::dropped, [&] { r.li(reg::a2, 1); });
    }
    r.at(kAdvance);
    advance_animation(r, object);
    r.reload(reg::ra, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(kFrame); });
}

// The wave decision, then each active target's step by the phase: none before play, the advance
// during it, the results step after it; a phase word past the dispatch's six entries steps none.
void velm_s23_mini_801C5F84(std::uint8_t* rdram, guest_context* ctx) {
    using namespace targets;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_mini_801C5F84);
    constexpr std::int32_t kFrame = 32;
    constexpr std::uint32_t kEnough = 0x4C;
    constexpr std::uint32_t kSteps = 0x68;
    constexpr std::uint32_t kLoop = 0x7C;
    constexpr std::uint32_t kAdvanceCase = 0xB4;
    constexpr std::uint32_t kResultsCase = 0xCC;
    constexpr std::uint32_t kNext = 0xE0;
    r.frame(kFrame);
    r.save(reg::ra, 28);
    r.save(reg::s2, 24);
    r.save(reg::s1, 20);
    r.save(reg::s0, 16);
    Gpr countdown = r.lw(reg::t6, kWaveCountdown);
    countdown = countdown - 1;
    r.sw(countdown, kWaveCountdown);
    const Gpr hits = r.lw(reg::t7, kHitCount);
    const Gpr created = r.lw(reg::t8, kTargetsCreated);
    const bool all_hit = !(hits.s32() < created.s32());
    r.unreported_result(reg::at, all_hit ? 0 : 1);  // slt at, t7, t8
    bool decide = true;
    if (!r.branch(all_hit, kEnough)) {
        decide = !r.branch(countdown.s32() > 0, kSteps);  // bgtz
    }
    if (decide) {
        r.at(kEnough);
        const Gpr total = r.lw(reg::t9, kTargetCount);
        const bool short_of_total = created.s32() < total.s32();
        r.unreported_result(reg::at, short_of_total ? 1 : 0);  // slt at, t8, t9
        if (!r.branch(!short_of_total, kSteps)) {
            r.jal_at(fn::velm_s23_spawn_wave, [] {});
            r.call_hook(fn::velm_s23_spawn_wave, CallFlag::kept);
        }
    }
    r.at(kSteps);
    Gpr slot = r.li(reg::s0, static_cast<std::int32_t>(kFirstTarget));
    Gpr object = r.li(reg::s1, static_cast<std::int32_t>(s0::objects::record(kFirstTarget)));
    Gpr record = r.li(reg::s2, static_cast<std::int32_t>(kTargetRecords + kTargetRecordSize * kFirstTarget));
    while (true) {
        r.at(kLoop);
        const Gpr state = r.lw(reg::t0, kStateOffset, object);
        if (!r.branch(state.u32() == 0, kNext)) {
            const Gpr phase = r.lw(reg::t1, kPhase);
            const bool has_case = phase.u32() < static_cast<std::uint32_t>(kPhaseCases);
            r.unreported_result(reg::at, has_case ? 1 : 0);  // sltiu at, t1, 6
            // The dispatch's table lookup and jr follow the branch unreported.
            if (!r.branch(!has_case, kNext)) {
                switch (phase.s32()) {
                    case kPhasePlay:
                        r.at(kAdvanceCase);
                        r.let(reg::a0, moved(slot));
                        r.let(reg::a1, moved(object));
                        r.jal_at(fn::velm_s23_target_advance, [&] { r.let(reg::a2, moved(record)); });
                        r.call_hook(fn::velm_s23_target_advance, CallFlag::kept);
                        r.jump(kNext);
                        break;
                    case kPhaseGlide:
                    case kPhaseResult:
                    case kPhaseLeave:
                        r.at(kResultsCase);
                        r.let(reg::a0, moved(slot));
                        r.jal_at(fn::velm_s23_target_results_step, [&] { r.let(reg::a1, moved(object)); });
                        r.call_hook(fn::velm_s23_target_results_step, CallFlag::kept);
                        r.jump(kNext);
                        break;
                    default:
                        r.at(kNext);
                        break;
                }
            }
        }
        r.at(kNext);
        slot = slot + 1;
        object = object + static_cast<std::int32_t>(s0::objects::kRecordSize);
        record = record + static_cast<std::int32_t>(kTargetRecordSize);
        const bool more = slot.u32() < kTargetEnd;
        r.unreported_result(reg::at, more ? 1 : 0);  // slti at, s0, 60
        if (!r.branch(more, kLoop)) {
            break;
        }
    }
    r.reload(reg::ra, 28);
    r.reload(reg::s2, 24);
    r.reload(reg::s1, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(kFrame); });
}
