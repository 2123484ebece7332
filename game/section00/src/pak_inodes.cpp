// The inode tables and the consistency check. Each bank's table is kept twice, its checksum in
// the low byte of entry 0; a bad table is read from its mirror and written back. The check clears
// directory entries whose note does not run along pages linked exactly once to a last page, and
// then rebuilds every table from the notes that remain, freeing every page no note reaches.
//
// Links are read from the card: every one is checked to name a page of an inode table before it
// indexes one, so that a damaged card can neither make the routines write outside their tables
// nor walk for ever.
#include "game/section00/pak_file_system.h"

#include "game/section00/strings.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

#include <array>

using namespace game::section00;

namespace {

constexpr std::uint32_t kNoBankRead = 254;
constexpr std::uint8_t kNoChainBank = 255;

std::uint16_t inode_entry(const GuestMemory& mem, std::uint32_t table, std::uint32_t page) {
    return mem.u16(table + 2 * page);
}

std::uint8_t table_checksum(const GuestMemory& mem, std::uint32_t table, std::uint32_t offset) {
    std::uint8_t sum = 0;
    for (std::uint32_t i = 2 * offset; i < kPakInodeTableBytes; ++i) {
        sum = static_cast<std::uint8_t>(sum + mem.u8(table + i));
    }
    return sum;
}

// A read that found both copies bad still leaves the mirror's bytes to work with.
bool is_usable_read(std::int32_t result) { return result == 0 || result == kPakInconsistent; }

std::uint32_t link_group(std::uint32_t bank, std::uint32_t page) {
    return velm_pak_link_map::kMap + (bank & 7) * 32 + ((page >> 2) & 31);
}

void transfer_table(const PakAccess& pak, std::uint32_t table, std::uint32_t first_block, bool write) {
    for (std::uint32_t k = 0; k < kPakBlocksPerPage; ++k) {
        if (write) {
            pak.write(first_block + k, table + kPakBlockBytes * k);
        } else {
            pak.read(first_block + k, table + kPakBlockBytes * k);
        }
    }
}

// Walks a directory entry's note along the inode tables; true when it runs along pages linked
// once each to a last page.
struct ChainWalk {
    const PakAccess& pak;
    std::uint32_t link_map;
    std::uint32_t table;
    std::uint32_t& table_bank;

    // The walk's verdict, or a transfer error.
    std::int32_t sound(std::uint16_t first_page, bool& sound_chain) const {
        const GuestMemory mem{pak.rdram};
        const velm_pak_handle handle{mem, pak.handle};
        std::uint32_t next = first_page;
        std::int32_t links_seen = 0;
        std::int32_t excess = 0;
        std::uint32_t chain_bank = kNoChainBank;
        for (std::uint32_t steps = 0; steps <= pak.page_limit(); ++steps) {
            const std::uint32_t bank = next >> 8;
            const std::uint32_t page = next & 0xFF;
            if (next < static_cast<std::uint32_t>(handle.first_data_page.get()) || bank >= pak.banks() || page < 1 ||
                page >= kPakPagesPerBank) {
                sound_chain = excess == 0 && next == kPakLastPage;
                return 0;
            }
            if (bank != chain_bank) {
                chain_bank = bank;
                if (bank != table_bank) {
                    const std::int32_t r = pak.inode_table(table, false, bank);
                    if (!is_usable_read(r)) {
                        return r;
                    }
                    table_bank = bank;
                }
            }
            excess = GuestCall{pak.rdram, pak.ctx}
                         .arg(pak.handle)
                         .arg(next << 16)
                         .arg(link_map)
                         .call(velm_pak_count_links)
                         .s_v0() -
                     links_seen;
            if (excess != 0) {
                sound_chain = false;
                return 0;
            }
            links_seen = 1;
            next = inode_entry(mem, table, page);
        }
        sound_chain = false;  // longer than the pak has pages: it runs in a loop
        return 0;
    }
};

std::int32_t clear_entry(const PakAccess& pak, std::uint32_t entry_address, std::uint32_t block) {
    GuestMemory{pak.rdram}.fill(entry_address, 0, velm_pak_dir_entry::kSize);
    if (const std::int32_t r = pak.bank0_first()) {
        return r;
    }
    return pak.write(block, entry_address);
}

}  // namespace

// A read of the bank and port in the cache is answered from it.
void velm_pak_rw_inode(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t handle = args.u32(0);
    const std::uint32_t table = args.u32(1);
    const bool write = args.u32(2) == 1;
    const std::uint32_t bank = args.u32(3) & 0xFF;
    const GuestMemory mem{rdram};
    const PakAccess pak{rdram, ctx, handle};
    const velm_pak_handle record{mem, handle};
    if (!write && mem.u8(kPakInodeCacheBank) == bank && mem.s32(kPakInodeCachePort) == record.port) {
        GuestCall{rdram, ctx}.arg(kPakInodeCache).arg(table).arg(kPakInodeTableBytes).call(velm_copy_bytes);
        guest_return_s32(ctx, 0);
        return;
    }
    // A bank beyond the pak's would put its table over the mirror, the directory or the card's end.
    if (bank >= pak.banks()) {
        guest_return_s32(ctx, kPakInconsistent);
        return;
    }
    if (const std::int32_t r = pak.bank0_first()) {
        guest_return_s32(ctx, r);
        return;
    }
    const std::uint32_t offset = pak.first_data_page(bank);
    const std::uint32_t main_block = static_cast<std::uint32_t>(record.inode_block.get()) + kPakBlocksPerPage * bank;
    const std::uint32_t mirror_block = static_cast<std::uint32_t>(record.mirror_block.get()) + kPakBlocksPerPage * bank;
    if (write) {
        velm_pak_inode_table{mem, table}.checksum = table_checksum(mem, table, offset);
        for (std::uint32_t k = 0; k < kPakBlocksPerPage; ++k) {
            pak.write(main_block + k, table + kPakBlockBytes * k);
            if (const std::int32_t r = pak.write(mirror_block + k, table + kPakBlockBytes * k)) {
                guest_return_s32(ctx, r);
                return;
            }
        }
    } else {
        for (std::uint32_t k = 0; k < kPakBlocksPerPage; ++k) {
            if (const std::int32_t r = pak.read(main_block + k, table + kPakBlockBytes * k)) {
                guest_return_s32(ctx, r);
                return;
            }
        }
        if (table_checksum(mem, table, offset) != velm_pak_inode_table{mem, table}.checksum) {
            transfer_table(pak, table, mirror_block, false);
            if (table_checksum(mem, table, offset) != velm_pak_inode_table{mem, table}.checksum) {
                guest_return_s32(ctx, kPakInconsistent);
                return;
            }
            transfer_table(pak, table, main_block, true);
        }
    }
    mem.set_u8(kPakInodeCacheBank, static_cast<std::uint8_t>(bank));
    GuestCall{rdram, ctx}.arg(table).arg(kPakInodeCache).arg(kPakInodeTableBytes).call(velm_copy_bytes);
    mem.set_s32(kPakInodeCachePort, record.port);
    guest_return_s32(ctx, 0);
}

void velm_pak_map_cross_bank_links(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t handle = args.u32(0);
    const GuestMemory mem{rdram};
    const PakAccess pak{rdram, ctx, handle};
    const velm_pak_link_map map{mem, args.u32(1)};
    const std::uint32_t table = map.address() + velm_pak_link_map::kTable;
    mem.fill(map.address() + velm_pak_link_map::kMap, 0, kPakInodeTableBytes);
    map.bank = velm_pak_link_map::kNoBank;
    const std::uint32_t first_data_page = pak.first_data_page(0);
    for (std::uint32_t h = 0; h < pak.banks(); ++h) {
        const std::int32_t r = pak.inode_table(table, false, h);
        if (!is_usable_read(r)) {
            guest_return_s32(ctx, r);
            return;
        }
        for (std::uint32_t i = pak.first_data_page(h); i < kPakPagesPerBank; ++i) {
            const std::uint16_t v = inode_entry(mem, table, i);
            if (v >= first_data_page && (v >> 8) != h) {
                const std::uint32_t group = map.address() + link_group(v >> 8, v);
                mem.set_u8(group, static_cast<std::uint8_t>(mem.u8(group) | (1u << (h & 7))));
            }
        }
    }
    guest_return_s32(ctx, 0);
}

// How many inode entries link to a page: 0, 1, or 2 for two or more.
void velm_pak_count_links(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t handle = args.u32(0);
    const std::uint16_t target = static_cast<std::uint16_t>(args.u32(1) >> 16);
    const GuestMemory mem{rdram};
    const PakAccess pak{rdram, ctx, handle};
    const velm_pak_link_map map{mem, args.u32(2)};
    const std::uint32_t table = map.address() + velm_pak_link_map::kTable;
    const std::uint32_t target_bank = target >> 8;
    const std::uint8_t linking_banks = mem.u8(map.address() + link_group(target_bank, target & 0xFF));
    std::int32_t hits = 0;
    for (std::uint32_t r = 0; r < pak.banks(); ++r) {
        if (r != target_bank && (linking_banks & (1u << (r & 7))) == 0) {
            continue;
        }
        if (map.bank != r) {
            const std::int32_t read = pak.inode_table(table, false, r);
            if (!is_usable_read(read)) {
                guest_return_s32(ctx, read);
                return;
            }
            map.bank = static_cast<std::uint8_t>(r);
        }
        for (std::uint32_t i = pak.first_data_page(r); i < kPakPagesPerBank; ++i) {
            if (inode_entry(mem, table, i) == target && ++hits == 2) {
                guest_return_s32(ctx, 2);
                return;
            }
        }
    }
    guest_return_s32(ctx, hits);
}

// The handle's status flag 2 tells whether a directory entry had to be cleared.
void velm_pak_check_file_system(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t handle = GuestArgs{rdram, ctx}.u32(0);
    const GuestMemory mem{rdram};
    const PakAccess pak{rdram, ctx, handle};
    const velm_pak_handle record{mem, handle};
    std::int32_t r = GuestCall{rdram, ctx}.arg(handle).call(velm_pak_check_id).s_v0();
    if (r == kAccessoryChanged) {
        r = GuestCall{rdram, ctx}.arg(handle).call(velm_pak_read_id).s_v0();
    }
    if (r != 0) {
        guest_return_s32(ctx, r);
        return;
    }
    const GuestStackFrame frame(ctx, 2 * kPakInodeTableBytes + velm_pak_dir_entry::kSize + velm_pak_link_map::kSize);
    const std::uint32_t old_table = frame.local(0);
    const std::uint32_t new_table = frame.local(kPakInodeTableBytes);
    const std::uint32_t entry_address = frame.local(2 * kPakInodeTableBytes);
    const std::uint32_t link_map = frame.local(2 * kPakInodeTableBytes + velm_pak_dir_entry::kSize);
    if ((r = GuestCall{rdram, ctx}.arg(handle).arg(link_map).call(velm_pak_map_cross_bank_links).s_v0()) != 0) {
        guest_return_s32(ctx, r);
        return;
    }
    const std::uint32_t notes = static_cast<std::uint32_t>(record.directory_size.get());
    const std::uint32_t directory = static_cast<std::uint32_t>(record.directory_block.get());
    const velm_pak_dir_entry note{mem, entry_address};
    std::uint32_t fixed = 0;
    std::uint32_t table_bank = kNoBankRead;
    const ChainWalk walk{pak, link_map, old_table, table_bank};
    for (std::uint32_t j = 0; j < notes; ++j) {
        if ((r = pak.read(directory + j, entry_address)) != 0) {
            guest_return_s32(ctx, r);
            return;
        }
        if (note.game_code == 0 && note.company_code == 0) {
            continue;
        }
        bool keep = false;
        if (note.in_use() && (r = walk.sound(note.first_page, keep)) != 0) {
            guest_return_s32(ctx, r);
            return;
        }
        if (!keep) {
            if ((r = clear_entry(pak, entry_address, directory + j)) != 0) {
                guest_return_s32(ctx, r);
                return;
            }
            ++fixed;
        }
    }

    std::array<std::uint16_t, kPakNotes> heads{};
    for (std::uint32_t j = 0; j < notes && j < kPakNotes; ++j) {
        if ((r = pak.read(directory + j, entry_address)) != 0) {
            guest_return_s32(ctx, r);
            return;
        }
        const bool starts_on_data = note.first_page >= record.first_data_page_low;
        heads[j] = note.in_use() && starts_on_data ? note.first_page.get() : std::uint16_t{0};
    }
    for (std::uint32_t k = 0; k < pak.banks(); ++k) {
        r = pak.inode_table(old_table, false, k);
        if (!is_usable_read(r)) {
            guest_return_s32(ctx, r);
            return;
        }
        const std::uint32_t offset = pak.first_data_page(k);
        for (std::uint32_t i = 0; i < kPakPagesPerBank; ++i) {
            mem.set_u16(new_table + 2 * i, i < offset ? inode_entry(mem, old_table, i) : kPakFreePage);
        }
        for (std::uint16_t& head : heads) {
            for (std::uint32_t steps = 0; steps < kPakPagesPerBank; ++steps) {
                const std::uint32_t page = head & 0xFF;
                if ((head >> 8) != k || head < record.first_data_page_low || page >= kPakPagesPerBank) {
                    break;
                }
                const std::uint16_t next = inode_entry(mem, old_table, page);
                mem.set_u16(new_table + 2 * page, next);
                head = next;
            }
        }
        if ((r = pak.inode_table(new_table, true, k)) != 0) {
            guest_return_s32(ctx, r);
            return;
        }
    }
    record.status = fixed > 0 ? record.status | kPakRepaired : record.status & ~kPakRepaired;
    guest_return_s32(ctx, 0);
}
