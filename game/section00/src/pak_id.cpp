// Opening a pak: its RAM is tested on block 0, its ID block is taken from block 1 or from the
// first valid backup copy, and an ID that marks the pak unusable is replaced by a fresh one after
// the banks have been counted. The layout of bank 0 follows from the ID's bank count.
#include "game/section00/pak_file_system.h"

#include "game/section00/serial_access.h"
#include "game/section00/strings.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/os_calls.h"

using namespace game::section00;

namespace {

// Where the ID block and its backup copies lie, in the order they are searched and rewritten.
constexpr std::uint32_t kIdPositions[] = {kPakIdBlock, 3, 4, 6};
constexpr std::uint32_t kScratchBlock = 0;
constexpr std::uint32_t kBankProbeMark = 0x80;

bool bytes_differ(std::uint8_t* rdram, guest_context* ctx, std::uint32_t a, std::uint32_t b) {
    return GuestCall{rdram, ctx}.arg(a).arg(b).arg(kPakBlockBytes).call(velm_bytes_differ).v0() != 0;
}

struct IdSums {
    std::uint16_t sum;
    std::uint16_t inverted_sum;
};

IdSums id_sums(std::uint8_t* rdram, guest_context* ctx, std::uint32_t id) {
    const GuestStackFrame frame(ctx, 4);
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(id).arg(frame.local(0)).arg(frame.local(2)).call(velm_pak_id_checksum);
    return {mem.u16(frame.local(0)), mem.u16(frame.local(2))};
}

bool id_is_valid(std::uint8_t* rdram, guest_context* ctx, std::uint32_t id) {
    const IdSums sums = id_sums(rdram, ctx, id);
    const velm_pak_id_block block{GuestMemory{rdram}, id};
    return sums.sum == block.sum && sums.inverted_sum == block.inverted_sum;
}

bool is_usable(const GuestMemory& mem, std::uint32_t id) {
    return (velm_pak_id_block{mem, id}.device & kPakUsable) != 0;
}

// A fresh ID in place of one that marks the pak unusable; 11 when even the fresh one does.
std::int32_t replace_unusable_id(std::uint8_t* rdram, guest_context* ctx, std::uint32_t handle, std::uint32_t old_id,
                                 std::uint32_t new_id) {
    const std::int32_t repaired =
        GuestCall{rdram, ctx}.arg(handle).arg(old_id).arg(new_id).call(velm_pak_repair_id).s_v0();
    if (repaired != 0) {
        return repaired;
    }
    return is_usable(GuestMemory{rdram}, new_id) ? 0 : kPakDeviceFailure;
}

// The handle's copy of the ID and the places of the tables it implies, then the label. An ID that
// claims more banks than bank 0's layout can hold would put the mirror and the directory past
// the card and the inode tables over the bank select, so it marks the pak unusable.
std::int32_t take_layout(std::uint8_t* rdram, guest_context* ctx, std::uint32_t handle, std::uint32_t id) {
    const GuestMemory mem{rdram};
    const velm_pak_id_block block{mem, id};
    const std::uint32_t banks = block.banks;
    if (banks > kPakMaxBanks) {
        return kPakDeviceFailure;
    }
    const velm_pak_handle pak{mem, handle};
    call_copy_bytes(rdram, ctx, id, handle + velm_pak_handle::kId, velm_pak_id_block::kSize);
    pak.version = block.version;
    pak.banks = static_cast<std::uint8_t>(banks);
    pak.directory_size = kPakNotes;
    pak.inode_block = kPakBlocksPerPage;
    pak.first_data_page = static_cast<std::int32_t>(2 * banks + 3);
    pak.mirror_block = static_cast<std::int32_t>(kPakBlocksPerPage + kPakBlocksPerPage * banks);
    pak.directory_block = static_cast<std::int32_t>(kPakBlocksPerPage + 2 * kPakBlocksPerPage * banks);
    return PakAccess{rdram, ctx, handle}.read(kPakLabelBlock, handle + velm_pak_handle::kLabel);
}

// Bank j answers when the test block written to its block 0 reads back, and is a bank of its own
// when bank 0's block 0 still carries bank 0's mark afterwards.
std::int32_t count_banks(std::uint8_t* rdram, guest_context* ctx, std::uint32_t handle, std::uint32_t& count) {
    const PakAccess pak{rdram, ctx, handle};
    const GuestMemory mem{rdram};
    const GuestStackFrame frame(ctx, 2 * kPakBlockBytes);
    const std::uint32_t test = frame.local(0);
    const std::uint32_t back = frame.local(kPakBlockBytes);
    for (std::uint32_t j = 0; j < kPakMaxBanks; ++j) {
        count = j;
        if (const std::int32_t r = GuestCall{rdram, ctx}.arg(handle).arg(j).call(velm_pak_select_bank).s_v0()) {
            return r;
        }
        if (const std::int32_t r = pak.read(kScratchBlock, test)) {
            return r;
        }
        mem.set_u8(test, static_cast<std::uint8_t>(j | kBankProbeMark));
        for (std::uint32_t i = 1; i < kPakBlockBytes; ++i) {
            mem.set_u8(test + i, static_cast<std::uint8_t>(~mem.u8(test + i)));
        }
        if (const std::int32_t r = pak.write(kScratchBlock, test)) {
            return r;
        }
        if (const std::int32_t r = pak.read(kScratchBlock, back)) {
            return r;
        }
        if (bytes_differ(rdram, ctx, test, back)) {
            return 0;
        }
        if (j > 0) {
            if (const std::int32_t r = GuestCall{rdram, ctx}.arg(handle).arg(0).call(velm_pak_select_bank).s_v0()) {
                return r;
            }
            if (const std::int32_t r = pak.read(kScratchBlock, back)) {
                return r;
            }
            if (mem.u8(back) != kBankProbeMark) {
                return 0;
            }
        }
    }
    count = kPakMaxBanks;
    return 0;
}

}  // namespace

void velm_pak_select_bank(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t handle = args.u32(0);
    const std::uint8_t bank = static_cast<std::uint8_t>(args.u32(1));
    const GuestMemory mem{rdram};
    const GuestStackFrame frame(ctx, kPakBlockBytes);
    mem.fill(frame.local(0), bank, kPakBlockBytes);
    const std::int32_t result = PakAccess{rdram, ctx, handle}.write(kPakBankSelectBlock, frame.local(0));
    if (result == 0) {
        velm_pak_handle{mem, handle}.bank = bank;
    }
    guest_return_s32(ctx, result);
}

void velm_pak_id_checksum(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t id = args.u32(0);
    std::uint16_t sum = 0;
    std::uint16_t inverted_sum = 0;
    for (std::uint32_t i = 0; i < velm_pak_id_block::kSummedHalfwords; ++i) {
        const std::uint16_t h = mem.u16(id + 2 * i);
        sum = static_cast<std::uint16_t>(sum + h);
        inverted_sum = static_cast<std::uint16_t>(inverted_sum + static_cast<std::uint16_t>(~h));
    }
    mem.set_u16(args.u32(1), sum);
    mem.set_u16(args.u32(2), inverted_sum);
}

// Another pak, or the same pak with another ID, gives 2.
void velm_pak_check_id(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t handle = GuestArgs{rdram, ctx}.u32(0);
    const PakAccess pak{rdram, ctx, handle};
    const GuestMemory mem{rdram};
    if (velm_pak_handle{mem, handle}.bank != 0) {
        std::int32_t r = GuestCall{rdram, ctx}.arg(handle).arg(0).call(velm_pak_select_bank).s_v0();
        if (r == kAccessoryChanged) {
            r = GuestCall{rdram, ctx}.arg(handle).arg(0).call(velm_pak_select_bank).s_v0();
        }
        if (r != 0) {
            guest_return_s32(ctx, r);
            return;
        }
    }
    const GuestStackFrame frame(ctx, kPakBlockBytes);
    const std::uint32_t id = frame.local(0);
    std::int32_t r = pak.read(kPakIdBlock, id);
    if (r == kAccessoryChanged) {
        r = pak.read(kPakIdBlock, id);
    }
    if (r != 0) {
        guest_return_s32(ctx, r);
        return;
    }
    guest_return_s32(ctx, bytes_differ(rdram, ctx, id, handle + velm_pak_handle::kId) ? kAccessoryChanged : 0);
}

// The first valid backup goes to every other ID position, block 1 included.
void velm_pak_check_backup_ids(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t handle = args.u32(0);
    const std::uint32_t buffer = args.u32(1);
    const PakAccess pak{rdram, ctx, handle};
    if (const std::int32_t r = pak.bank0_first()) {
        guest_return_s32(ctx, r);
        return;
    }
    std::size_t found = 1;
    for (;; ++found) {
        if (found == std::size(kIdPositions)) {
            guest_return_s32(ctx, kPakIdMissing);
            return;
        }
        if (const std::int32_t r = pak.read(kIdPositions[found], buffer)) {
            guest_return_s32(ctx, r);
            return;
        }
        if (id_is_valid(rdram, ctx, buffer)) {
            break;
        }
    }
    for (std::size_t i = 0; i < std::size(kIdPositions); ++i) {
        if (i == found) {
            continue;
        }
        if (const std::int32_t r = pak.write(kIdPositions[i], buffer, true)) {
            guest_return_s32(ctx, r);
            return;
        }
    }
    guest_return_s32(ctx, 0);
}

// The fresh ID keeps the old serial, device word (but its usable bit), and version; block 0 of
// every probed bank keeps the probe's test block.
void velm_pak_repair_id(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t handle = args.u32(0);
    const std::uint32_t old_id = args.u32(1);
    const std::uint32_t new_id = args.u32(2);
    const GuestMemory mem{rdram};
    const PakAccess pak{rdram, ctx, handle};
    const velm_pak_id_block old_block{mem, old_id};
    const velm_pak_id_block new_block{mem, new_id};
    new_block.repaired_mark = 0xFFFFFFFF;
    new_block.random = GuestCall{rdram, ctx}.call_os<clock_count_runtime>().v0();
    call_copy_bytes(rdram, ctx, old_id + velm_pak_id_block::kSerial, new_id + velm_pak_id_block::kSerial,
                    velm_pak_id_block::kSerialBytes);
    if (const std::int32_t r = pak.bank0_first()) {
        guest_return_s32(ctx, r);
        return;
    }
    std::uint32_t banks = 0;
    if (const std::int32_t r = count_banks(rdram, ctx, handle, banks)) {
        guest_return_s32(ctx, r);
        return;
    }
    if (const std::int32_t r = pak.bank0_first()) {
        guest_return_s32(ctx, r);
        return;
    }
    new_block.banks = static_cast<std::uint8_t>(banks);
    new_block.device = static_cast<std::uint16_t>((old_block.device & 0xFFFE) | (banks > 0 ? kPakUsable : 0));
    new_block.version = old_block.version;
    const IdSums sums = id_sums(rdram, ctx, new_id);
    new_block.sum = sums.sum;
    new_block.inverted_sum = sums.inverted_sum;
    for (const std::uint32_t position : kIdPositions) {
        if (const std::int32_t r = pak.write(position, new_id, true)) {
            guest_return_s32(ctx, r);
            return;
        }
    }
    const GuestStackFrame frame(ctx, kPakBlockBytes);
    if (const std::int32_t r = pak.read(kPakIdBlock, frame.local(0))) {
        guest_return_s32(ctx, r);
        return;
    }
    guest_return_s32(ctx, bytes_differ(rdram, ctx, frame.local(0), new_id) ? kPakDeviceFailure : 0);
}

// Block 0 gets its old content back only when the test pattern read back unchanged.
void velm_pak_check_ram(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t handle = GuestArgs{rdram, ctx}.u32(0);
    const PakAccess pak{rdram, ctx, handle};
    const GuestMemory mem{rdram};
    const GuestStackFrame frame(ctx, 3 * kPakBlockBytes);
    const std::uint32_t saved = frame.local(0);
    const std::uint32_t pattern = frame.local(kPakBlockBytes);
    const std::uint32_t back = frame.local(2 * kPakBlockBytes);
    std::int32_t r = GuestCall{rdram, ctx}.arg(handle).arg(0).call(velm_pak_select_bank).s_v0();
    if (r == 0) {
        r = pak.read(kScratchBlock, saved);
    }
    if (r == 0) {
        for (std::uint32_t i = 0; i < kPakBlockBytes; ++i) {
            mem.set_u8(pattern + i, static_cast<std::uint8_t>(i));
        }
        r = pak.write(kScratchBlock, pattern);
    }
    if (r == 0) {
        r = pak.read(kScratchBlock, back);
    }
    if (r == 0) {
        r = bytes_differ(rdram, ctx, pattern, back) ? kPakDeviceFailure : pak.write(kScratchBlock, saved);
    }
    guest_return_s32(ctx, r);
}

// Re-reads the ID and the layout into a handle that is set up; a missing ID is written afresh.
void velm_pak_read_id(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t handle = GuestArgs{rdram, ctx}.u32(0);
    const PakAccess pak{rdram, ctx, handle};
    const GuestMemory mem{rdram};
    const GuestStackFrame frame(ctx, 2 * kPakBlockBytes);
    const std::uint32_t read_id = frame.local(0);
    const std::uint32_t fresh_id = frame.local(kPakBlockBytes);
    std::uint32_t id = read_id;
    std::int32_t r = pak.bank0_first();
    if (r == 0) {
        r = pak.read(kPakIdBlock, read_id);
    }
    if (r == 0 && !id_is_valid(rdram, ctx, read_id)) {
        r = GuestCall{rdram, ctx}.arg(handle).arg(read_id).call(velm_pak_check_backup_ids).s_v0();
        if (r == kPakIdMissing) {
            r = GuestCall{rdram, ctx}.arg(handle).arg(read_id).arg(fresh_id).call(velm_pak_repair_id).s_v0();
            id = fresh_id;
        }
    }
    if (r == 0 && !is_usable(mem, id)) {
        const std::uint32_t other = id == read_id ? fresh_id : read_id;
        r = replace_unusable_id(rdram, ctx, handle, id, other);
        id = other;
    }
    if (r == 0) {
        r = take_layout(rdram, ctx, handle, id);
    }
    guest_return_s32(ctx, r);
}

// The handle is open once the consistency check ran, whatever it found.
void velm_pak_open(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t queue = args.u32(0);
    const std::uint32_t handle = args.u32(1);
    const std::uint32_t port = args.u32(2);
    const GuestMemory mem{rdram};
    const PakAccess pak{rdram, ctx, handle};
    GuestCall{rdram, ctx}.call(velm_si_get_access);
    const std::int32_t status = GuestCall{rdram, ctx}.arg(queue).arg(port).call(velm_pak_get_status).s_v0();
    GuestCall{rdram, ctx}.call(velm_si_release_access);
    if (status != 0) {
        guest_return_s32(ctx, status);
        return;
    }
    const velm_pak_handle record{mem, handle};
    record.queue = queue;
    record.port = static_cast<std::int32_t>(port);
    record.status = 0;

    const GuestStackFrame frame(ctx, 2 * kPakBlockBytes);
    const std::uint32_t read_id = frame.local(0);
    const std::uint32_t fresh_id = frame.local(kPakBlockBytes);
    std::uint32_t id = read_id;
    std::int32_t r = GuestCall{rdram, ctx}.arg(handle).call(velm_pak_check_ram).s_v0();
    if (r == 0) {
        r = GuestCall{rdram, ctx}.arg(handle).arg(0).call(velm_pak_select_bank).s_v0();
    }
    if (r == 0) {
        r = pak.read(kPakIdBlock, read_id);
    }
    if (r == 0 && !id_is_valid(rdram, ctx, read_id)) {
        r = GuestCall{rdram, ctx}.arg(handle).arg(read_id).call(velm_pak_check_backup_ids).s_v0();
        if (r != 0) {
            record.status = record.status | kPakNoValidId;
        }
    }
    if (r == 0 && !is_usable(mem, read_id)) {
        r = replace_unusable_id(rdram, ctx, handle, read_id, fresh_id);
        id = fresh_id;
    }
    if (r == 0) {
        r = take_layout(rdram, ctx, handle, id);
    }
    if (r != 0) {
        guest_return_s32(ctx, r);
        return;
    }
    const std::int32_t checked = GuestCall{rdram, ctx}.arg(handle).call(velm_pak_check_file_system).s_v0();
    record.status = record.status | kPakOpen;
    guest_return_s32(ctx, checked);
}
