// The block transfers of the file system go through the handle's queue and port; the inode
// tables, the mirror and the directory all lie in bank 0, which is selected again whenever another
// bank was left selected.
#include "game/section00/pak_file_system.h"

#include "runtime/guest_call.h"

using namespace game::section00;

std::int32_t PakAccess::read(std::uint32_t block, std::uint32_t buffer) const {
    const velm_pak_handle pak{GuestMemory{rdram}, handle};
    return GuestCall{rdram, ctx}
        .arg(pak.queue)
        .arg(static_cast<std::uint32_t>(pak.port.get()))
        .arg(block)
        .arg(buffer)
        .call(velm_pak_read_block)
        .s_v0();
}

std::int32_t PakAccess::write(std::uint32_t block, std::uint32_t buffer, bool force) const {
    const velm_pak_handle pak{GuestMemory{rdram}, handle};
    return GuestCall{rdram, ctx}
        .arg(pak.queue)
        .arg(static_cast<std::uint32_t>(pak.port.get()))
        .arg(block)
        .arg(buffer)
        .arg(force ? 1u : 0u)
        .call(velm_pak_write_block)
        .s_v0();
}

std::int32_t PakAccess::bank0_first() const {
    const velm_pak_handle pak{GuestMemory{rdram}, handle};
    if (pak.bank == 0) {
        return 0;
    }
    return GuestCall{rdram, ctx}.arg(handle).arg(0).call(velm_pak_select_bank).s_v0();
}

std::int32_t PakAccess::inode_table(std::uint32_t table, bool write, std::uint32_t bank) const {
    return GuestCall{rdram, ctx}.arg(handle).arg(table).arg(write ? 1u : 0u).arg(bank).call(velm_pak_rw_inode).s_v0();
}

std::uint32_t PakAccess::banks() const { return velm_pak_handle{GuestMemory{rdram}, handle}.banks; }

std::uint32_t PakAccess::first_data_page(std::uint32_t bank) const {
    if (bank != 0) {
        return 1;
    }
    return static_cast<std::uint32_t>(velm_pak_handle{GuestMemory{rdram}, handle}.first_data_page.get());
}

bool PakAccess::is_data_page(std::uint16_t link) const {
    const std::uint32_t bank = link >> 8;
    const std::uint32_t page = link & 0xFF;
    return bank < banks() && page < kPakPagesPerBank && page >= first_data_page(bank);
}
