#pragma once
// How section 26's recorded routines are written on the recording layer (game/minigame_recording.h):
// under the section's ROM address, each block at its offset inside the routine.

#include "game/minigame_recording.h"
#include "game/recorded_steps.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section26/addresses.h"
#include "runtime/guest_context.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace game::section26 {

namespace mips = formats::mips;
using game::recording::address_of;
using game::recording::CallFlag;
using game::recording::close_frame;
using game::recording::float_constant;
using game::recording::FloatWord;
using game::recording::Gpr;
using game::recording::open_frame;
using game::recording::pad_to;
using game::recording::RecordedRoutine;
using game::recording::reload_all;
using game::recording::SavedRegister;
using game::recording::SavedRegisters;
using game::recording::sh_global;
using game::recording::Single;
using game::recording::StoreTag;

inline RecordedRoutine recorded(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) {
    return RecordedRoutine{rdram, ctx, kRomAddress, routine};
}

// A block reached only through a jump table ends with `instructions` more before the block at
// `next` begins: a case that runs past it is a layout fault.
inline void ends_before(RecordedRoutine& r, std::uint32_t routine, std::uint32_t next, std::uint32_t instructions) {
    if (r.address() + 4 * instructions > routine + next) {
        throw std::logic_error("A block of " + std::to_string(routine) + " runs into +" + std::to_string(next));
    }
}

// An integer in f<fs> as a float: mtc1 value, f<fs>; cvt.s.w f<fs>, f<fs>.
inline Single to_float(RecordedRoutine& r, unsigned fs, const Gpr& value) {
    const FloatWord word = r.mtc1_word(value, fs);
    return r.let(fs, game::recording::to_single(word));
}

// The low half of a register as a signed value: sll rd, rs, 16; sra rd, rd, 16.
inline Gpr narrowed(RecordedRoutine& r, unsigned rd, const Gpr& value) {
    r.let(rd, value << 16);
    return r.let(rd, r.gpr(rd) >> 16);
}

// Object record `index` (a register) into rt: li at, 204; multu; mflo; lui; addu; addiu.
inline Gpr object_record_at(RecordedRoutine& r, unsigned rt, unsigned scratch, const Gpr& index) {
    namespace s0 = game::section00;
    const Gpr size = r.li(reg::at, static_cast<std::int32_t>(s0::objects::kRecordSize));
    const std::uint32_t product = index.u32() * size.u32();
    r.unreported([] {});                                       // multu index, at
    const Gpr offset = r.unreported_result(scratch, product);  // mflo
    const Gpr high = r.lui(rt, mips::high(s0::objects::kArray));
    const Gpr sum = r.let(rt, high + offset);
    return r.let(rt, sum + mips::low(s0::objects::kArray));
}

// The slot of cube (p, c, r) into rd: 9p + 3c + r, as (p << 3) + p + (c << 1) + c + r.
inline Gpr cube_slot_of(RecordedRoutine& r, unsigned rd, unsigned scratch, const Gpr& p, const Gpr& c, const Gpr& row) {
    r.let(rd, p << 3);
    r.let(rd, r.gpr(rd) + p);
    r.let(scratch, c << 1);
    r.let(scratch, r.gpr(scratch) + c);
    r.let(rd, r.gpr(rd) + r.gpr(scratch));
    return r.let(rd, r.gpr(rd) + row);
}

// The cube cell of (p, c, r) into rd: cells + 36p + 12c + 4r, as ((p << 3) + p) << 2 and so on.
inline Gpr cube_cell_of(RecordedRoutine& r, unsigned rd, unsigned scratch, const Gpr& p, const Gpr& c, const Gpr& row) {
    r.let(rd, p << 3);
    r.let(rd, r.gpr(rd) + p);
    r.let(rd, r.gpr(rd) << 2);
    r.let(scratch, c << 1);
    r.let(scratch, r.gpr(scratch) + c);
    r.let(scratch, r.gpr(scratch) << 2);
    r.let(rd, r.gpr(rd) + r.gpr(scratch));
    r.let(scratch, row << 2);
    r.let(rd, r.gpr(rd) + r.gpr(scratch));
    const Gpr high = r.lui(scratch, mips::high(kCubeCells));
    r.let(rd, r.gpr(rd) + high);
    return r.let(rd, r.gpr(rd) + mips::low(kCubeCells));
}

// The record of player p (a register) into rd: records + 34p, as (p << 5) + (p << 1).
inline Gpr player_record_of(RecordedRoutine& r, unsigned rd, unsigned scratch, const Gpr& p) {
    r.let(rd, p << 5);
    r.let(scratch, p << 1);
    r.let(rd, r.gpr(rd) + r.gpr(scratch));
    const Gpr high = r.lui(scratch, mips::high(kPlayers));
    r.let(rd, r.gpr(rd) + high);
    return r.let(rd, r.gpr(rd) + mips::low(kPlayers));
}

// The face table's row of the target face into rd: table + 4 * target face.
inline Gpr target_row_of(RecordedRoutine& r, unsigned rd, unsigned scratch) {
    const Gpr face = r.lh(scratch, kTargetFace);
    r.let(scratch, face << 2);
    const Gpr high = r.lui(rd, mips::high(kFaceTable));
    r.let(rd, high + r.gpr(scratch));
    return r.let(rd, r.gpr(rd) + mips::low(kFaceTable));
}

// The angle a cube turns about (the x angle for axis 0; for axis 1 the z angle when the target
// face is 0 or 5, else the y angle) into f<fs>; `blocks` are the offsets of the not-x, z, y and
// after blocks, and the stream stands at the last when it returns.
inline void load_axis_angle(RecordedRoutine& r, unsigned fs, const Gpr& cell, const Gpr& object, unsigned axis_reg,
                            unsigned face_reg, const std::uint32_t (&blocks)[4]) {
    constexpr std::int32_t kRotation =
        static_cast<std::int32_t>(game::section00::objects::velm_object_record::kRotation);
    constexpr std::int32_t kAxis = static_cast<std::int32_t>(velm_s26_cube_cell::kAxis);
    const auto [kNotX, kZ, kY, kHave] = blocks;
    const Gpr axis = r.lh(axis_reg, kAxis, cell);
    if (!r.branch(axis.u32() != 0, kNotX)) {
        r.lwc1(fs, kRotation, object);
        r.jump(kHave);
        return;
    }
    const Gpr face = r.lh(face_reg, kTargetFace);
    bool z = r.branch(face.u32() == 0, kZ, [&] { r.li(reg::at, kTargetFaceBottom); });
    if (!z) {
        z = !r.branch(face.s32() != kTargetFaceBottom, kY);
    }
    if (z) {
        r.at(kZ);
        r.lwc1(fs, kRotation + 8, object);
        r.jump(kHave);
        return;
    }
    r.at(kY);
    r.lwc1(fs, kRotation + 4, object);
}

// The six face animations of `object`: move a0, object; jal; li a1, slot; each followed by its
// call hook but the last, whose hook stands at the join `last_return`, which an inactive object
// reaches too.
inline void step_face_animations(RecordedRoutine& r, std::uint32_t routine, const Gpr& object,
                                 std::uint32_t last_return) {
    namespace s0 = game::section00;
    constexpr std::uint32_t kLastSlot = kFirstFacePart + static_cast<std::uint32_t>(kFaces) - 1;
    for (std::uint32_t slot = kFirstFacePart; slot <= kLastSlot; ++slot) {
        r.let(reg::a0, game::recording::moved(object));
        r.jal(s0::fn::velm_object_part_sprite_anim_step, velm_object_part_sprite_anim_step,
              [&] { r.li(reg::a1, static_cast<std::int32_t>(slot)); });
        if (slot < kLastSlot) {
            r.call_hook(s0::fn::velm_object_part_sprite_anim_step, CallFlag::dropped);
        }
    }
    pad_to(r, routine, last_return);
}

// slt/slti at and the branch on it, as the loops close: taken while `holds`.
template <typename Delay>
bool branch_if(RecordedRoutine& r, bool holds, std::uint32_t target, Delay&& delay) {
    r.unreported_result(reg::at, holds ? 1 : 0);
    return r.branch(holds, target, delay);
}
inline bool branch_if(RecordedRoutine& r, bool holds, std::uint32_t target) {
    return branch_if(r, holds, target, [] {});
}

// A sound effect as the race starts each: li a0, id; jal velm_sound_play_effect with a1 1 in the
// delay slot; then velm_sound_set_channel_param(slot, 255) unless no slot was free. The level
// call's hook stands at the join after it, eight instructions on, which the skip reaches too.
constexpr std::uint32_t kEffectJoin = 0x20;
inline void play_effect_at_level(RecordedRoutine& r, std::uint32_t routine, std::int32_t id) {
    namespace s0 = game::section00;
    const std::uint32_t joined = r.address() - routine + kEffectJoin;
    r.li(reg::a0, id);
    r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped, [&] { r.li(reg::a1, 1); });
    const Gpr slot = r.gpr(reg::v0);
    const Gpr none = r.li(reg::at, -1);
    if (!r.branch(slot.u32() == none.u32(), joined, [&] { r.let(reg::a0, game::recording::moved(slot)); })) {
        r.jal(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param, [&] { r.li(reg::a1, 255); });
        pad_to(r, routine, joined);
    }
    r.call_hook(s0::fn::velm_sound_set_channel_param, CallFlag::dropped);
}

}  // namespace game::section26
