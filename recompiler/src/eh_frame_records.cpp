// DWARF call frame information for generated functions, as the System V unwinder reads it from
// registered .eh_frame records.

#include "unwind_data.h"

namespace mipsgen {
namespace {

namespace cfa {
constexpr std::uint8_t kAdvanceLoc = 0x40;  // delta < 64 in the low bits
constexpr std::uint8_t kOffset = 0x80;      // register in the low bits, then ULEB factored offset
constexpr std::uint8_t kRestore = 0xC0;     // register in the low bits
constexpr std::uint8_t kAdvanceLoc1 = 0x02;
constexpr std::uint8_t kAdvanceLoc2 = 0x03;
constexpr std::uint8_t kAdvanceLoc4 = 0x04;
constexpr std::uint8_t kRememberState = 0x0A;
constexpr std::uint8_t kRestoreState = 0x0B;
constexpr std::uint8_t kDefCfa = 0x0C;
constexpr std::uint8_t kDefCfaOffset = 0x0E;
}  // namespace cfa

constexpr std::uint8_t kDwarfRsp = 7;
constexpr std::uint8_t kDwarfReturnAddress = 16;
constexpr std::int32_t kDataAlignment = -8;
// Addresses in FDEs: signed 32-bit distances from the field that holds them.
constexpr std::uint8_t kPcRelativeSigned32 = 0x1B;

// DWARF numbers the general registers in another order than the hardware does: by hardware
// number rax, rcx, rdx, rbx, rsp, rbp, rsi, rdi, then r8-r15, which keep theirs.
constexpr std::uint8_t kDwarfNumber[16] = {0, 2, 1, 3, 7, 6, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15};
std::uint8_t dwarf_register(kit::RegisterId id) { return kDwarfNumber[id & 15]; }

class Records {
public:
    void byte(std::uint8_t value) { bytes_.push_back(value); }
    void uleb(std::uint32_t value) {
        do {
            const std::uint8_t low = value & 0x7F;
            value >>= 7;
            byte(value != 0 ? low | 0x80 : low);
        } while (value != 0);
    }
    void sleb(std::int32_t value) {
        for (;;) {
            const std::uint8_t low = value & 0x7F;
            value >>= 7;  // arithmetic: the sign stays
            if ((value == 0 && (low & 0x40) == 0) || (value == -1 && (low & 0x40) != 0)) {
                byte(low);
                return;
            }
            byte(low | 0x80);
        }
    }
    void u16(std::uint16_t value) {
        byte(value & 0xFF);
        byte(value >> 8);
    }
    void u32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            byte(static_cast<std::uint8_t>(value >> shift));
    }
    void put_u32(std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    std::size_t size() const { return bytes_.size(); }

    // A record starts with its length, which counts what follows it; records end 8-aligned, padded
    // with DW_CFA_nop.
    std::size_t open_record() {
        const std::size_t start = size();
        u32(0);
        return start;
    }
    void close_record(std::size_t start) {
        while ((size() - start) % 8 != 0)
            byte(0);
        put_u32(start, static_cast<std::uint32_t>(size() - start - 4));
    }

    std::vector<std::uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// The instructions of one FDE, which follow the code's locations in order.
class FrameProgram {
public:
    FrameProgram(Records& out, std::uint32_t begin) : out_(out), at_(begin) {}

    void advance_to(std::uint32_t location) {
        const std::uint32_t delta = location - at_;
        at_ = location;
        if (delta == 0)
            return;
        if (delta < 0x40) {
            out_.byte(cfa::kAdvanceLoc | static_cast<std::uint8_t>(delta));
        } else if (delta <= 0xFF) {
            out_.byte(cfa::kAdvanceLoc1);
            out_.byte(static_cast<std::uint8_t>(delta));
        } else if (delta <= 0xFFFF) {
            out_.byte(cfa::kAdvanceLoc2);
            out_.u16(static_cast<std::uint16_t>(delta));
        } else {
            out_.byte(cfa::kAdvanceLoc4);
            out_.u32(delta);
        }
    }
    void cfa_offset(std::uint32_t offset) {
        out_.byte(cfa::kDefCfaOffset);
        out_.uleb(offset);
    }
    void saved_at(std::uint8_t reg, std::uint32_t cfa_distance) {
        out_.byte(cfa::kOffset | reg);
        out_.uleb(cfa_distance / 8);
    }
    void restored(std::uint8_t reg) { out_.byte(cfa::kRestore | reg); }
    void remember() { out_.byte(cfa::kRememberState); }
    void recall() { out_.byte(cfa::kRestoreState); }

private:
    Records& out_;
    std::uint32_t at_;
};

void write_cie(Records& out) {
    const std::size_t start = out.open_record();
    out.u32(0);  // a CIE
    out.byte(1);
    for (char c : {'z', 'R', '\0'})
        out.byte(static_cast<std::uint8_t>(c));
    out.uleb(1);
    out.sleb(kDataAlignment);
    out.byte(kDwarfReturnAddress);
    out.uleb(1);
    out.byte(kPcRelativeSigned32);
    // At a function's first byte the return address is all it has on the stack.
    out.byte(cfa::kDefCfa);
    out.uleb(kDwarfRsp);
    out.uleb(8);
    out.byte(cfa::kOffset | kDwarfReturnAddress);
    out.uleb(1);
    out.close_record(start);
}

void write_exit(FrameProgram& program, const FrameLayout& frame, const FrameLayout::Exit& exit) {
    const std::size_t pushes = frame.pushes.size();
    bool changed = false;
    const auto change_at = [&](std::uint32_t location) {
        program.advance_to(location);
        if (!changed)
            program.remember();
        changed = true;
    };
    if (frame.allocation != 0) {
        change_at(exit.after_release);
        program.cfa_offset(static_cast<std::uint32_t>(8 + 8 * pushes));
    }
    for (std::size_t i = 0; i < exit.after_pops.size() && i < pushes; ++i) {
        change_at(exit.after_pops[i]);
        program.cfa_offset(static_cast<std::uint32_t>(8 + 8 * (pushes - 1 - i)));
        program.restored(dwarf_register(frame.pushes[pushes - 1 - i].reg));
    }
    // The code after a return is the function's body again, with its whole frame.
    if (changed) {
        program.advance_to(exit.after_return);
        program.recall();
    }
}

void write_fde(Records& out, const FrameLayout& frame, std::uint32_t offset) {
    const std::size_t start = out.open_record();
    out.u32(static_cast<std::uint32_t>(out.size()));  // back to the CIE at the records' start
    const std::int64_t field = static_cast<std::int64_t>(offset) + static_cast<std::int64_t>(out.size());
    out.u32(static_cast<std::uint32_t>(static_cast<std::int64_t>(frame.begin) - field));
    out.u32(frame.end - frame.begin);
    out.uleb(0);
    FrameProgram program(out, frame.begin);
    std::uint32_t depth = 8;
    for (const FrameLayout::Push& push : frame.pushes) {
        depth += 8;
        program.advance_to(push.end);
        program.cfa_offset(depth);
        program.saved_at(dwarf_register(push.reg), depth);
    }
    if (frame.allocation != 0) {
        program.advance_to(frame.after_allocation);
        program.cfa_offset(depth + frame.allocation);
    }
    for (const FrameLayout::Exit& exit : frame.exits)
        write_exit(program, frame, exit);
    out.close_record(start);
}

}  // namespace

std::vector<std::uint8_t> eh_frame_records(std::span<const FrameLayout> frames, std::uint32_t offset) {
    Records out;
    write_cie(out);
    for (const FrameLayout& frame : frames)
        write_fde(out, frame, offset);
    out.u32(0);
    return out.take();
}

}  // namespace mipsgen
