#include "native/minigame_recorder.h"

#include "native/minigame_section_home.h"
#include "native/minigame_store.h"

#include "minigame_recorder_stores.h"
#include "native/game_ram.h"

#include "formats/mips_instructions.h"
#include "game/section00/resource_manager.h"
#include "recompiler/instruction.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <bit>
#include <cmath>

using game::section00::velm_object_record;

namespace velm::native_time {

namespace {

// The span of a heap model that an animation-time load checks before it asks for the model.
constexpr std::uint32_t kTimedModelBytes = 128;

using mipsgen::InstrId;

std::uint32_t low_word(const guest_context* ctx, unsigned n) {
    return n == 0 ? 0u : static_cast<std::uint32_t>(ctx->r[n]);
}

std::uint32_t fpr_word(guest_context* ctx, unsigned n) { return *guest_fpr_s_ptr(ctx, n); }

std::uint64_t fpr_bits(guest_context* ctx, unsigned n, bool dbl) { return dbl ? ctx->f[n].u64 : fpr_word(ctx, n); }

double fpr_value(guest_context* ctx, unsigned n, bool dbl) {
    return dbl ? std::bit_cast<double>(ctx->f[n].u64) : std::bit_cast<float>(fpr_word(ctx, n));
}

// The loaded integer of a counter that the game moves by a fixed rate per tick.
std::uint32_t counter_value(MinigameRecorder& recorder, double loaded, double rate) {
    return native_minigame_function_node(minigame_recorder_store(recorder), loaded,
                                         [loaded, rate](double t) { return loaded + rate * t; });
}

void load_integer(MinigameRecorder& recorder, std::uint8_t* rdram, InstrId id, unsigned rt, std::uint32_t ea) {
    recorder.gpr[rt] = {};
    const auto rate = recorder.counter_rates.find(ea);
    if (rate == recorder.counter_rates.end() || !native_game_ram::inside(ea, 1, 1)) {
        return;
    }
    const GuestMemory mem{rdram};
    std::int32_t loaded = 0;
    switch (id) {
        case InstrId::Lb:
            loaded = mem.s8(ea);
            break;
        case InstrId::Lh:
            loaded = mem.s16(ea);
            break;
        case InstrId::Lbu:
            loaded = mem.u8(ea);
            break;
        default:
            loaded = mem.u16(ea);
            break;
    }
    const std::uint32_t node = counter_value(recorder, loaded, rate->second);
    recorder.gpr[rt] = {node, static_cast<std::uint32_t>(loaded), node != 0 ? std::uint8_t{1} : std::uint8_t{0}};
}

void load_word(MinigameRecorder& recorder, std::uint8_t* rdram, unsigned rt, std::uint32_t ea) {
    if (!minigame_guest_word(ea)) {
        return;
    }
    const std::uint32_t word = GuestMemory{rdram}.u32(ea);
    const auto spilled = recorder.stack_shadow.find(ea);
    if (spilled != recorder.stack_shadow.end() && spilled->second.raw == word) {
        recorder.gpr[rt] = spilled->second;
    } else if (!minigame_stack_address(recorder, ea, 4)) {
        recorder.gpr[rt] = {
            native_minigame_variable_node(minigame_recorder_store(recorder), ea, std::bit_cast<float>(word)), word, 0};
    } else {
        recorder.gpr[rt] = {};
    }
}

void load_single(MinigameRecorder& recorder, std::uint8_t* rdram, unsigned rt, std::uint32_t ea) {
    if (!minigame_guest_word(ea)) {
        return;
    }
    const std::uint32_t word = GuestMemory{rdram}.u32(ea);
    const float value = std::bit_cast<float>(word);
    const bool on_stack = minigame_stack_address(recorder, ea, 4);
    std::uint32_t node = 0;
    const auto spilled = recorder.stack_shadow.find(ea);
    if (on_stack && spilled != recorder.stack_shadow.end() && spilled->second.flag == 0 &&
        spilled->second.raw == word) {
        node = spilled->second.node;
    } else if (on_stack) {
        node = native_minigame_constant_node(minigame_recorder_store(recorder), value);
    } else {
        node = native_minigame_variable_node(minigame_recorder_store(recorder), ea, value);
        // The animation time of a heap model (+0x64) moves with the model's animation clock.
        const std::uint32_t model = ea - 100;
        const auto& times = native_minigame_model_services().animation_time;
        if (times && native_game_ram::inside(model, 4, kTimedModelBytes) && std::isfinite(value) &&
            native_minigame_model_serial(rdram, model) != 0) {
            if (const std::uint32_t timed = native_minigame_function_node(minigame_recorder_store(recorder), value,
                                                                          times(rdram, model, value))) {
                node = timed;
            }
        }
    }
    recorder.fpr[rt] = {node, word, 0};
}

void load_double(MinigameRecorder& recorder, std::uint8_t* rdram, guest_context* ctx, unsigned rt, std::uint32_t ea) {
    if (!native_game_ram::inside(ea, 8, 8)) {
        return;
    }
    const GuestMemory mem{rdram};
    const std::uint64_t raw = mem.u64(ea);
    std::uint32_t node = 0;
    const auto spilled = recorder.stack_shadow.find(ea);
    if (minigame_stack_address(recorder, ea, 8) && spilled != recorder.stack_shadow.end() &&
        spilled->second.flag == 1 && spilled->second.raw == raw) {
        const auto pair = recorder.double_shadow.find(ea);
        if (ctx->fr_mode == 0 && pair != recorder.double_shadow.end()) {
            recorder.fpr[rt] = pair->second.first;
            if (rt < 31) {
                recorder.fpr[rt + 1] = pair->second.second;
            }
            return;
        }
        node = spilled->second.node;
    } else {
        node = native_minigame_constant_node(minigame_recorder_store(recorder), std::bit_cast<double>(raw));
    }
    recorder.fpr[rt] = {node, raw, 1};
}

void register_move(MinigameRecorder& recorder, const guest_context* ctx, unsigned rs, unsigned rt, unsigned rd) {
    const unsigned source = rt != 0 ? (rs == 0 ? rt : 32u) : rs;
    recorder.gpr[rd] = source < 32 ? native_minigame_gpr_shadow(recorder, ctx, source) : MinigameRegisterShadow{};
}

void move_to_fpr(MinigameRecorder& recorder, const guest_context* ctx, unsigned rt, unsigned fs) {
    const MinigameRegisterShadow source = native_minigame_gpr_shadow(recorder, ctx, rt);
    if (source.node != 0 && source.flag == 1) {
        recorder.fpr[fs] = source;
        return;
    }
    const std::uint32_t word = low_word(ctx, rt);
    const std::uint32_t node =
        source.node != 0 ? source.node
                         : native_minigame_constant_node(minigame_recorder_store(recorder), std::bit_cast<float>(word));
    recorder.fpr[fs] = {node, word, 0};
}

void convert_integer(MinigameRecorder& recorder, guest_context* ctx, unsigned fs, unsigned fd, bool dbl) {
    const std::uint32_t word = fpr_word(ctx, fs);
    const auto v = static_cast<std::int32_t>(word);
    const MinigameRegisterShadow& source = recorder.fpr[fs];
    const std::uint32_t node = source.node != 0 && source.flag == 1 && source.raw == word
                                   ? source.node
                                   : native_minigame_constant_node(minigame_recorder_store(recorder), v);
    native_minigame_set_fpr_shadow(recorder, fd, node, v, dbl);
}

void arithmetic(MinigameRecorder& recorder, guest_context* ctx, MinigameOp op, unsigned fs, unsigned ft, unsigned fd,
                bool dbl, bool binary) {
    const double a = fpr_value(ctx, fs, dbl);
    const double b = binary ? fpr_value(ctx, ft, dbl) : 0.0;
    const std::uint32_t first = native_minigame_fpr_node(recorder, ctx, fs, dbl);
    const std::uint32_t second = binary ? native_minigame_fpr_node(recorder, ctx, ft, dbl) : 0;
    double result = 0.0;
    switch (op) {
        case MinigameOp::add:
            result = a + b;
            break;
        case MinigameOp::subtract:
            result = a - b;
            break;
        case MinigameOp::multiply:
            result = a * b;
            break;
        case MinigameOp::divide:
            result = a / b;
            break;
        case MinigameOp::square_root:
            result = std::sqrt(a);
            break;
        case MinigameOp::absolute:
            result = std::fabs(a);
            break;
        default:
            result = -a;
            break;
    }
    native_minigame_set_fpr_shadow(recorder, fd,
                                   native_minigame_operation_node(minigame_recorder_store(recorder), op, first, second),
                                   result, dbl);
}

// A COP1 instruction of the S or D format, by its function code: the encodings the decoder
// does not know (cvt.s.s, cvt.d.d and the reserved codes) are handled by code, as the console's
// shadowing of them needs.
void float_operation(MinigameRecorder& recorder, guest_context* ctx, const mipsgen::Instruction& instruction) {
    const auto ft = static_cast<unsigned>(instruction.ft());
    const auto fs = static_cast<unsigned>(instruction.fs());
    const auto fd = static_cast<unsigned>(instruction.fd());
    const std::uint32_t funct = formats::mips::Funct::get(instruction.word());
    const bool dbl = formats::mips::Format::get(instruction.word()) == formats::mips::kDouble;
    static constexpr MinigameOp kBinary[] = {MinigameOp::add, MinigameOp::subtract, MinigameOp::multiply,
                                             MinigameOp::divide};
    if (funct <= 3) {
        arithmetic(recorder, ctx, kBinary[funct], fs, ft, fd, dbl, true);
    } else if (funct == 4 || funct == 5 || funct == 7) {
        const MinigameOp op = funct == 4   ? MinigameOp::square_root
                              : funct == 5 ? MinigameOp::absolute
                                           : MinigameOp::negate;
        arithmetic(recorder, ctx, op, fs, ft, fd, dbl, false);
    } else if (funct == 6) {
        native_minigame_set_fpr_shadow(recorder, fd, native_minigame_fpr_node(recorder, ctx, fs, dbl),
                                       fpr_value(ctx, fs, dbl), dbl);
    } else if (funct == 32) {
        const std::uint32_t node =
            native_minigame_operation_node(minigame_recorder_store(recorder), MinigameOp::round_single,
                                           native_minigame_fpr_node(recorder, ctx, fs, dbl));
        native_minigame_set_fpr_shadow(recorder, fd, node, fpr_value(ctx, fs, dbl), false);
    } else if (funct == 33) {
        native_minigame_set_fpr_shadow(recorder, fd, native_minigame_fpr_node(recorder, ctx, fs, dbl),
                                       fpr_value(ctx, fs, dbl), true);
    } else if (funct >= 8 && funct <= 47) {
        recorder.fpr[fd] = {};
    }
}

void cop1(MinigameRecorder& recorder, guest_context* ctx, const mipsgen::Instruction& instruction) {
    const std::uint32_t fmt = formats::mips::Format::get(instruction.word());
    switch (instruction.id()) {
        case InstrId::Mfc1:
            recorder.gpr[instruction.rt()] = recorder.fpr[instruction.fs()];
            return;
        case InstrId::Mtc1:
            move_to_fpr(recorder, ctx, instruction.rt(), instruction.fs());
            return;
        case InstrId::CvtSW:
        case InstrId::CvtDW:
            convert_integer(recorder, ctx, instruction.fs(), instruction.fd(), instruction.id() == InstrId::CvtDW);
            return;
        default:
            break;
    }
    if (fmt == formats::mips::kSingle || fmt == formats::mips::kDouble) {
        float_operation(recorder, ctx, instruction);
    }
}

}  // namespace

MinigameRecorder::MinigameRecorder() : store(std::make_unique<MinigameExpressionStore>()) {}

MinigameRecorder& native_minigame_recorder() {
    static MinigameRecorder recorder;
    return recorder;
}

MinigameObjectIdentity native_minigame_object_identity(std::uint8_t* rdram, std::uint32_t object) {
    const GuestMemory mem{rdram};
    MinigameObjectIdentity identity;
    const velm_object_record record{mem, object};
    identity.state = static_cast<std::uint32_t>(record.state.get());
    identity.word_b0 = record.list(1);
    for (std::uint32_t i = 0; i < 7; ++i) {
        identity.parts[i] = record.part_handle(i);
        identity.kinds[i] = record.part_kind(i);
    }
    return identity;
}

MinigameRegisterShadow native_minigame_gpr_shadow(const MinigameRecorder& recorder, const guest_context* ctx,
                                                  unsigned n) {
    const MinigameRegisterShadow& shadow = recorder.gpr[n];
    return shadow.node != 0 && shadow.raw == low_word(ctx, n) ? shadow : MinigameRegisterShadow{};
}

std::uint32_t native_minigame_fpr_node(MinigameRecorder& recorder, guest_context* ctx, unsigned n, bool dbl) {
    MinigameRegisterShadow& shadow = recorder.fpr[n];
    const std::uint64_t raw = fpr_bits(ctx, n, dbl);
    if (shadow.node != 0 && shadow.raw == raw && shadow.flag == (dbl ? 1 : 0)) {
        return shadow.node;
    }
    const std::uint32_t node = native_minigame_constant_node(minigame_recorder_store(recorder), fpr_value(ctx, n, dbl));
    shadow = {node, raw, static_cast<std::uint8_t>(dbl ? 1 : 0)};
    return node;
}

void native_minigame_set_fpr_shadow(MinigameRecorder& recorder, unsigned n, std::uint32_t node, double value,
                                    bool dbl) {
    const std::uint64_t raw =
        dbl ? std::bit_cast<std::uint64_t>(value) : std::bit_cast<std::uint32_t>(static_cast<float>(value));
    recorder.fpr[n] = {node, raw, static_cast<std::uint8_t>(dbl ? 1 : 0)};
}

void native_minigame_clear_shadows(MinigameRecorder& recorder) {
    recorder.fpr = {};
    recorder.gpr = {};
}

void native_minigame_instruction(MinigameRecorder& recorder, std::uint8_t* rdram, guest_context* ctx,
                                 std::uint32_t section, std::uint32_t address, std::uint32_t word, std::uint32_t tag,
                                 std::uint32_t owner) {
    if (!recorder.recording || recorder.routine == nullptr ||
        (section != recorder.routine->section && section != native_minigame_framework_rom())) {
        return;
    }
    const std::uint32_t sp = low_word(ctx, 29);
    if (native_game_ram::inside(sp, 4, 4) && sp <= recorder.initial_sp && sp < recorder.lowest_sp) {
        recorder.lowest_sp = sp;
    }
    const mipsgen::Instruction instruction = mipsgen::decode(word, address);
    const unsigned rs = static_cast<unsigned>(instruction.rs());
    const unsigned rt = static_cast<unsigned>(instruction.rt());
    const std::uint32_t ea = low_word(ctx, rs) + static_cast<std::uint32_t>(instruction.simm16());
    const MinigameStoreSite site{section, address, tag, owner};
    switch (instruction.id()) {
        case InstrId::Lw:
            load_word(recorder, rdram, rt, ea);
            return;
        case InstrId::Lb:
        case InstrId::Lh:
        case InstrId::Lbu:
        case InstrId::Lhu:
            load_integer(recorder, rdram, instruction.id(), rt, ea);
            return;
        case InstrId::Addiu:
            recorder.gpr[rt] = {};
            return;
        case InstrId::Nop:
        case InstrId::Sll:
        case InstrId::Sra:
            recorder.gpr[instruction.rd()] = {};
            return;
        case InstrId::Addu:
        case InstrId::Or:
            register_move(recorder, ctx, rs, rt, static_cast<unsigned>(instruction.rd()));
            return;
        case InstrId::Lwc1:
            load_single(recorder, rdram, rt, ea);
            return;
        case InstrId::Ldc1:
            load_double(recorder, rdram, ctx, rt, ea);
            return;
        case InstrId::Swc1:
        case InstrId::Sdc1:
            native_minigame_float_store(recorder, rdram, ctx, site, instruction.id() == InstrId::Sdc1, rt, ea);
            return;
        case InstrId::Sb:
            native_minigame_integer_store(recorder, rdram, ctx, site, 1, rt, ea);
            return;
        case InstrId::Sh:
            native_minigame_integer_store(recorder, rdram, ctx, site, 2, rt, ea);
            return;
        case InstrId::Sw:
            native_minigame_integer_store(recorder, rdram, ctx, site, 4, rt, ea);
            return;
        default:
            break;
    }
    if (formats::mips::Opcode::get(word) == formats::mips::kCop1) {
        cop1(recorder, ctx, instruction);
    }
}

}  // namespace velm::native_time
