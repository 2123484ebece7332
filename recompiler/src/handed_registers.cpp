#include "handed_registers.h"

#include <vector>

namespace mipsgen {

using namespace kit;

namespace {

constexpr int kFirstArgument = 4;  // a0

x86::Mem stack_pointer_word() {
    x86::Mem slot = general_register_slot(kStackPointer);
    slot.setSize(4);
    return slot;
}

struct Move {
    x86::Gp dst;
    x86::Gp src;
};

bool is_source(const std::vector<Move>& moves, const x86::Gp& reg) {
    for (const Move& move : moves) {
        if (move.src.id() == reg.id())
            return true;
    }
    return false;
}

// Register-to-register moves with distinct destinations, in an order that reads each source
// before it is overwritten; a cycle is broken through scratch.
void move_all(x86::Assembler& as, std::vector<Move> moves, const x86::Gp& scratch) {
    std::erase_if(moves, [](const Move& move) { return move.dst.id() == move.src.id(); });
    while (!moves.empty()) {
        bool moved = false;
        for (auto move = moves.begin(); move != moves.end(); ++move) {
            if (!is_source(moves, move->dst)) {
                as.mov(move->dst, move->src);
                moves.erase(move);
                moved = true;
                break;
            }
        }
        if (moved)
            continue;
        // Every destination left is still to be read: park the first one's value.
        const x86::Gp parked = moves.front().dst;
        as.mov(scratch, parked);
        for (Move& move : moves) {
            if (move.src.id() == parked.id())
                move.src = scratch;
        }
    }
}

}  // namespace

void hand_over_registers(CodeKit& kit, const PinnedRegisters& pinned) {
    auto& as = kit.as();
    std::vector<Move> moves;
    std::vector<int> from_file;
    for (int i = 0; i < 4; ++i) {
        const int reg = kFirstArgument + i;
        if (pinned.holds(reg))
            moves.push_back({handed[i], pinned.home(reg)});
        else if (pinned.copies.holds(reg))
            moves.push_back({handed[i], pinned.copies.home_of(reg)});
        else
            from_file.push_back(i);
    }
    move_all(as, std::move(moves), r0);
    for (int i : from_file)
        as.mov(handed[i], general_register_slot(kFirstArgument + i));
    if (!pinned.holds(kStackPointer) || pinned.home(kStackPointer) != handed_stack_pointer)
        as.movsxd(handed_stack_pointer, stack_pointer_word());
}

HandedEntry HandedEntry::of(const PinnedRegisters& pinned, bool hooked, std::uint32_t live_at_entry) {
    HandedEntry entry;
    if (hooked)
        return entry;
    for (int i = 0; i < 4; ++i) {
        const int reg = kFirstArgument + i;
        if (!pinned.holds(reg) && pinned.copies.home_index(handed[i]) >= 0)
            entry.kept |= 1u << reg;
    }
    entry.stack_pointer = pinned.holds(kStackPointer) && ((live_at_entry >> kStackPointer) & 1u) != 0;
    return entry;
}

void HandedEntry::outside_part(x86::Assembler& as, const PinnedRegisters& pinned) const {
    for (int i = 0; i < 4; ++i) {
        if ((kept >> (kFirstArgument + i)) & 1u)
            as.mov(handed[i], general_register_slot(kFirstArgument + i));
    }
    if (stack_pointer)
        as.movsxd(pinned.home(kStackPointer), stack_pointer_word());
}

void HandedEntry::direct_part(x86::Assembler& as, const PinnedRegisters& pinned) const {
    for (int i = 0; i < 4; ++i) {
        if (((kept >> (kFirstArgument + i)) & 1u) == 0)
            as.mov(general_register_slot(kFirstArgument + i), handed[i]);
    }
    // After the stores: sp's pin home may be one of the handed registers the body does not keep.
    if (stack_pointer && pinned.home(kStackPointer) != handed_stack_pointer)
        as.mov(pinned.home(kStackPointer), handed_stack_pointer);
}

void prefer_handed_homes(RegisterCopies& copies) {
    for (int i = 0; i < 4; ++i) {
        if (const int home = copies.home_index(handed[i]); home >= 0)
            copies.prefer(kFirstArgument + i, home);
    }
}

void HandedEntry::hold_kept(PinnedRegisters& pinned) const {
    for (int i = 0; i < 4; ++i) {
        if ((kept >> (kFirstArgument + i)) & 1u)
            pinned.copies.hold(kFirstArgument + i, pinned.copies.home_index(handed[i]));
    }
}

}  // namespace mipsgen
