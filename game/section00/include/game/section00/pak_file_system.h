#pragma once
// The controller pak's file system: opening a pak (status, RAM check, the ID block with its backup
// copies and its repair, the layout, the consistency check) and the notes the boot-time pak screen
// lists and deletes. Every access is a 32-byte block transfer on the handle's queue and port.

#include "game/function_table.h"
#include "game/section00/accessory_transfers.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_PAK_FILE_SYSTEM(F, ALIAS)                                                        \
    /* a0 handle, a1 company code, a2 game code, a3 game name or 0, sp+16 extension or 0. */            \
    F(velm_pak_delete_file, 0x8005BB70, 0x1AC)                                                          \
    /* a0 handle, a1 256-byte inode table, a2 page, a3 bank, sp+16 out: u16 link that left the bank. */ \
    F(velm_pak_release_pages, 0x8005BD1C, 0x4B4)                                                        \
    /* a0 handle, a1 file number, a2 out: file state record. */                                         \
    F(velm_pak_file_state, 0x8005C1D0, 0x1A0)                                                           \
    /* a0 handle, a1 company code, a2 game code, a3 game name or 0, sp+16 extension or 0, sp+20 out. */ \
    F(velm_pak_find_file, 0x8005C370, 0x4A0)                                                            \
    /* a0 handle, a1 out: free bytes. */                                                                \
    F(velm_pak_free_bytes, 0x8005C810, 0x110)                                                           \
    /* a0 handle, a1 out: maximum notes, a2 out: notes in use. */                                       \
    F(velm_pak_count_files, 0x8005C920, 0x100)                                                          \
    /* a0 queue, a1 handle, a2 port. */                                                                 \
    F(velm_pak_open, 0x8005CA20, 0x1F8)                                                                 \
    /* a0 handle. */                                                                                    \
    F(velm_pak_check_ram, 0x8005CC18, 0x138)                                                            \
    /* a0 handle, a1 bank. */                                                                           \
    F(velm_pak_select_bank, 0x8005CF60, 0xA4)                                                           \
    /* a0 32-byte ID block, a1 out: u16 sum, a2 out: u16 sum of the complements. */                     \
    F(velm_pak_id_checksum, 0x8005D004, 0x44)                                                           \
    /* a0 handle, a1 old ID, a2 out: new ID. */                                                         \
    F(velm_pak_repair_id, 0x8005D048, 0x2EC)                                                            \
    /* a0 handle, a1 32-byte buffer. */                                                                 \
    F(velm_pak_check_backup_ids, 0x8005D334, 0x164)                                                     \
    /* a0 handle. */                                                                                    \
    F(velm_pak_read_id, 0x8005D498, 0x1CC)                                                              \
    /* a0 handle. */                                                                                    \
    F(velm_pak_check_id, 0x8005D664, 0xB8)                                                              \
    /* a0 handle, a1 256-byte inode table, a2 0 read / 1 write, a3 bank. */                             \
    F(velm_pak_rw_inode, 0x8005D71C, 0x344)                                                             \
    /* a0 handle. */                                                                                    \
    F(velm_pak_check_file_system, 0x800609B0, 0x460)                                                    \
    /* a0 handle, a1 link map. */                                                                       \
    F(velm_pak_map_cross_bank_links, 0x80060E10, 0x158)                                                 \
    /* a0 handle, a1 page (bank << 8 | page) in the upper 16 bits, a2 link map. */                      \
    F(velm_pak_count_links, 0x80060F68, 0x168)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_PAK_FILE_SYSTEM)

namespace game::section00 {

// Results of the file system beyond those of the accessory layer.
enum PakResult : std::int32_t {
    kPakInconsistent = 3,
    kPakTransferFailed = 4,
    kPakInvalidRequest = 5,
    kPakIdMissing = 10,
    kPakDeviceFailure = 11,
};

// Pak geometry: 32-byte blocks, 8 blocks to a page, 128 pages to a 32 KiB bank.
constexpr std::uint32_t kPakBlockBytes = 32;
constexpr std::uint32_t kPakBlocksPerPage = 8;
constexpr std::uint32_t kPakPagesPerBank = 128;
constexpr std::uint32_t kPakPageBytes = kPakBlockBytes * kPakBlocksPerPage;
constexpr std::uint32_t kPakInodeTableBytes = 2 * kPakPagesPerBank;
// Bank 0's page 0 holds the ID area; its layout holds the inode tables, their mirrors and the
// directory, so no more banks than this fit.
constexpr std::uint32_t kPakMaxBanks = 62;

// A bank's inode table: an entry per page; the low byte of its first entry keeps the checksum of
// the data pages' entries.
struct velm_pak_inode_table : GuestRecord {
    static constexpr std::uint32_t kSize = kPakInodeTableBytes;
    using GuestRecord::GuestRecord;
    GuestField<std::uint8_t> checksum{this, 0x1};
};

// Inode entries besides a link (bank << 8 | page) to the next page of a note.
constexpr std::uint16_t kPakLastPage = 1;
constexpr std::uint16_t kPakFreePage = 3;

constexpr std::uint32_t kPakIdBlock = 1;
constexpr std::uint32_t kPakLabelBlock = 7;
constexpr std::uint32_t kPakBankSelectBlock = 0x400;
constexpr std::uint32_t kPakNotes = 16;

// The inode table of one bank as last read, shared by all handles; a status request drops it.
constexpr std::uint32_t kPakInodeCache = 0x800DD740;
constexpr std::uint32_t kPakInodeCachePort = 0x80078940;
constexpr std::uint32_t kPakInodeCacheBank = 0x80078944;
constexpr std::uint8_t kPakNoCachedBank = 250;

struct velm_pak_id_block : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 32;
    // The serial's two halves, kept by a repair.
    static constexpr std::uint32_t kSerial = 8;
    static constexpr std::uint32_t kSerialBytes = 16;
    // The sums cover the halfwords in front of them.
    static constexpr std::uint32_t kSummedHalfwords = 14;
    GuestField<std::uint32_t> repaired_mark{this, 0};
    GuestField<std::uint32_t> random{this, 4};
    GuestField<std::uint16_t> device{this, 24};
    GuestField<std::uint8_t> banks{this, 26};
    GuestField<std::uint8_t> version{this, 27};
    GuestField<std::uint16_t> sum{this, 28};
    GuestField<std::uint16_t> inverted_sum{this, 30};
};
constexpr std::uint16_t kPakUsable = 0x0001;

struct velm_pak_dir_entry : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 32;
    static constexpr std::uint32_t kExtension = 12;
    static constexpr std::uint32_t kName = 16;
    GuestField<std::uint32_t> game_code{this, 0};
    GuestField<std::uint16_t> company_code{this, 4};
    GuestField<std::uint16_t> first_page{this, 6};

    bool in_use() const { return game_code != 0 && company_code != 0; }
};
constexpr std::uint32_t kPakExtensionBytes = 4;
constexpr std::uint32_t kPakNameBytes = 16;

struct velm_pak_file_state_record : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 32;
    static constexpr std::uint32_t kExtension = 10;
    static constexpr std::uint32_t kName = 14;
    GuestField<std::uint32_t> size{this, 0};
    GuestField<std::uint32_t> game_code{this, 4};
    GuestField<std::uint16_t> company_code{this, 8};
    GuestArrayField<std::uint8_t, kPakExtensionBytes> extension{this, kExtension};
    GuestArrayField<std::uint8_t, kPakNameBytes> name{this, kName};
};

// The consistency check's record: one inode table with the bank it holds, and per target bank
// and group of four pages a bit for every bank that links into the group.
struct velm_pak_link_map : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 513;
    static constexpr std::uint32_t kTable = 0;
    static constexpr std::uint32_t kMap = 257;
    static constexpr std::uint8_t kNoBank = 255;
    GuestField<std::uint8_t> bank{this, 256};
};

// The block transfers and checks the file system's routines share, on an open or opening handle.
struct PakAccess {
    std::uint8_t* rdram;
    guest_context* ctx;
    std::uint32_t handle;

    std::int32_t read(std::uint32_t block, std::uint32_t buffer) const;
    std::int32_t write(std::uint32_t block, std::uint32_t buffer, bool force = false) const;
    // Selects bank 0 unless it is selected.
    std::int32_t bank0_first() const;
    std::int32_t inode_table(std::uint32_t table, bool write, std::uint32_t bank) const;
    std::uint32_t banks() const;
    // Pages below this one in a bank belong to the system: bank 0's layout, page 0 of the others.
    std::uint32_t first_data_page(std::uint32_t bank) const;
    // Whether a link read from the card names a data page of this pak.
    bool is_data_page(std::uint16_t link) const;
    // More pages than a walk along one note can meet on this pak.
    std::uint32_t page_limit() const { return banks() * kPakPagesPerBank; }
};

}  // namespace game::section00
