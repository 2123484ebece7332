// The notes of an open pak: counting and listing them, the free space, finding one by its codes
// and names, and deleting one by freeing its pages bank by bank. Each operation first makes sure
// the pak in the port is still the one the handle opened.
//
// A note's links come from the card: a link that names no data page of the pak ends the walk as
// inconsistent, and no walk goes on for more pages than the pak has.
#include "game/section00/pak_file_system.h"

#include "game/section00/strings.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

using namespace game::section00;

namespace {

// The open and ID checks every note operation starts with; 0 when the handle may go on.
std::int32_t open_and_same_pak(std::uint8_t* rdram, guest_context* ctx, std::uint32_t handle) {
    if ((velm_pak_handle{GuestMemory{rdram}, handle}.status & kPakOpen) == 0) {
        return kPakInvalidRequest;
    }
    return GuestCall{rdram, ctx}.arg(handle).call(velm_pak_check_id).s_v0();
}

std::int32_t port_status(std::uint8_t* rdram, guest_context* ctx, std::uint32_t handle) {
    const velm_pak_handle pak{GuestMemory{rdram}, handle};
    return GuestCall{rdram, ctx}
        .arg(pak.queue)
        .arg(static_cast<std::uint32_t>(pak.port.get()))
        .call(velm_pak_get_status)
        .s_v0();
}

std::uint32_t directory_block(const GuestMemory& mem, std::uint32_t handle, std::uint32_t note) {
    return static_cast<std::uint32_t>(velm_pak_handle{mem, handle}.directory_block.get()) + note;
}

bool same_bytes(std::uint8_t* rdram, guest_context* ctx, std::uint32_t a, std::uint32_t b, std::uint32_t count) {
    return GuestCall{rdram, ctx}.arg(a).arg(b).arg(count).call(velm_bytes_differ).v0() == 0;
}

}  // namespace

void velm_pak_count_files(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t handle = args.u32(0);
    const std::uint32_t most_out = args.u32(1);
    const std::uint32_t used_out = args.u32(2);
    const GuestMemory mem{rdram};
    const PakAccess pak{rdram, ctx, handle};
    std::int32_t r = open_and_same_pak(rdram, ctx, handle);
    if (r == 0) {
        r = pak.bank0_first();
    }
    if (r != 0) {
        guest_return_s32(ctx, r);
        return;
    }
    const GuestStackFrame frame(ctx, velm_pak_dir_entry::kSize);
    const velm_pak_dir_entry note{mem, frame.local(0)};
    const std::int32_t notes = velm_pak_handle{mem, handle}.directory_size;
    std::int32_t in_use = 0;
    for (std::int32_t j = 0; j < notes; ++j) {
        if ((r = pak.read(directory_block(mem, handle, static_cast<std::uint32_t>(j)), note.address())) != 0) {
            guest_return_s32(ctx, r);
            return;
        }
        in_use += note.in_use() ? 1 : 0;
    }
    mem.set_s32(used_out, in_use);
    mem.set_s32(most_out, notes);
    guest_return_s32(ctx, port_status(rdram, ctx, handle));
}

void velm_pak_file_state(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t handle = args.u32(0);
    const std::int32_t number = args.s32(1);
    const std::uint32_t state_out = args.u32(2);
    const GuestMemory mem{rdram};
    const PakAccess pak{rdram, ctx, handle};
    const velm_pak_handle record{mem, handle};
    if (number < 0 || number >= record.directory_size) {
        guest_return_s32(ctx, kPakInvalidRequest);
        return;
    }
    std::int32_t r = open_and_same_pak(rdram, ctx, handle);
    if (r == 0) {
        r = pak.bank0_first();
    }
    const GuestStackFrame frame(ctx, velm_pak_dir_entry::kSize + kPakInodeTableBytes);
    const velm_pak_dir_entry note{mem, frame.local(0)};
    const std::uint32_t table = frame.local(velm_pak_dir_entry::kSize);
    if (r == 0) {
        r = pak.read(directory_block(mem, handle, static_cast<std::uint32_t>(number)), note.address());
    }
    if (r == 0 && (note.company_code == 0 || note.game_code == 0)) {
        r = kPakInvalidRequest;
    }
    if (r != 0) {
        guest_return_s32(ctx, r);
        return;
    }
    std::uint32_t pages = 0;
    std::uint32_t table_bank = kPakMaxBanks + 1;
    std::uint16_t page = note.first_page;
    while (page >= static_cast<std::uint32_t>(record.first_data_page.get())) {
        if (!pak.is_data_page(page) || pages == pak.page_limit()) {
            guest_return_s32(ctx, kPakInconsistent);
            return;
        }
        if ((page >> 8) != table_bank) {
            table_bank = page >> 8;
            if ((r = pak.inode_table(table, false, table_bank)) != 0) {
                guest_return_s32(ctx, r);
                return;
            }
        }
        page = mem.u16(table + 2 * (page & 0xFF));
        ++pages;
    }
    if (page != kPakLastPage) {
        guest_return_s32(ctx, kPakInconsistent);
        return;
    }
    const velm_pak_file_state_record state{mem, state_out};
    state.size = pages * kPakPageBytes;
    state.game_code = note.game_code;
    state.company_code = note.company_code;
    call_copy_bytes(rdram, ctx, note.address() + velm_pak_dir_entry::kExtension, state.extension.address(),
                    kPakExtensionBytes);
    call_copy_bytes(rdram, ctx, note.address() + velm_pak_dir_entry::kName, state.name.address(), kPakNameBytes);
    guest_return_s32(ctx, port_status(rdram, ctx, handle));
}

void velm_pak_free_bytes(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t handle = args.u32(0);
    const std::uint32_t bytes_out = args.u32(1);
    const GuestMemory mem{rdram};
    const PakAccess pak{rdram, ctx, handle};
    if (const std::int32_t r = open_and_same_pak(rdram, ctx, handle)) {
        guest_return_s32(ctx, r);
        return;
    }
    const GuestStackFrame frame(ctx, kPakInodeTableBytes);
    const std::uint32_t table = frame.local(0);
    std::int32_t free_pages = 0;
    for (std::uint32_t bank = 0; bank < pak.banks(); ++bank) {
        if (const std::int32_t r = pak.inode_table(table, false, bank)) {
            guest_return_s32(ctx, r);
            return;
        }
        for (std::uint32_t i = pak.first_data_page(bank); i < kPakPagesPerBank; ++i) {
            free_pages += mem.u16(table + 2 * i) == kPakFreePage ? 1 : 0;
        }
    }
    mem.set_s32(bytes_out, free_pages * static_cast<std::int32_t>(kPakPageBytes));
    guest_return_s32(ctx, 0);
}

// A name or an extension is compared only when given.
void velm_pak_find_file(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t handle = args.u32(0);
    const std::uint16_t company = static_cast<std::uint16_t>(args.u32(1));
    const std::uint32_t game = args.u32(2);
    const std::uint32_t name = args.u32(3);
    const std::uint32_t extension = args.u32(4);
    const std::uint32_t found = args.u32(5);
    const GuestMemory mem{rdram};
    const PakAccess pak{rdram, ctx, handle};
    if (const std::int32_t r = open_and_same_pak(rdram, ctx, handle)) {
        guest_return_s32(ctx, r);
        return;
    }
    const GuestStackFrame frame(ctx, velm_pak_dir_entry::kSize);
    const velm_pak_dir_entry note{mem, frame.local(0)};
    const std::int32_t notes = velm_pak_handle{mem, handle}.directory_size;
    for (std::int32_t j = 0; j < notes; ++j) {
        std::int32_t r = pak.read(directory_block(mem, handle, static_cast<std::uint32_t>(j)), note.address());
        if (r == 0) {
            r = port_status(rdram, ctx, handle);
        }
        if (r != 0) {
            guest_return_s32(ctx, r);
            return;
        }
        const bool matches =
            note.company_code == company && note.game_code == game &&
            (name == 0 || same_bytes(rdram, ctx, note.address() + velm_pak_dir_entry::kName, name, kPakNameBytes)) &&
            (extension == 0 ||
             same_bytes(rdram, ctx, note.address() + velm_pak_dir_entry::kExtension, extension, kPakExtensionBytes));
        if (matches) {
            mem.set_s32(found, j);
            guest_return_s32(ctx, 0);
            return;
        }
    }
    mem.set_s32(found, -1);
    guest_return_s32(ctx, kPakInvalidRequest);
}

// The note's pages are freed bank by bank, each bank's table written back before the next bank;
// the directory entry is cleared last. Nothing is rolled back when a link turns out bad.
void velm_pak_delete_file(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t handle = args.u32(0);
    const std::uint32_t company = args.u32(1) & 0xFFFF;
    const std::uint32_t game = args.u32(2);
    const std::uint32_t name = args.u32(3);
    const std::uint32_t extension = args.u32(4);
    const GuestMemory mem{rdram};
    const PakAccess pak{rdram, ctx, handle};
    if (company == 0 || game == 0) {
        guest_return_s32(ctx, kPakInvalidRequest);
        return;
    }
    const GuestStackFrame frame(ctx, 8 + velm_pak_dir_entry::kSize + kPakInodeTableBytes);
    const std::uint32_t found = frame.local(0);
    const std::uint32_t link = frame.local(4);
    const velm_pak_dir_entry note{mem, frame.local(8)};
    const std::uint32_t table = frame.local(8 + velm_pak_dir_entry::kSize);
    std::int32_t r = GuestCall{rdram, ctx}
                         .arg(handle)
                         .arg(company)
                         .arg(game)
                         .arg(name)
                         .arg(extension)
                         .arg(found)
                         .call(velm_pak_find_file)
                         .s_v0();
    if (r == 0) {
        r = pak.bank0_first();
    }
    const std::uint32_t block = directory_block(mem, handle, mem.u32(found));
    if (r == 0) {
        r = pak.read(block, note.address());
    }
    if (r != 0) {
        guest_return_s32(ctx, r);
        return;
    }
    std::uint16_t next = note.first_page;
    for (std::uint32_t banks_visited = 0; next != kPakLastPage; ++banks_visited) {
        if (!pak.is_data_page(next) || banks_visited == pak.page_limit()) {
            guest_return_s32(ctx, kPakInconsistent);
            return;
        }
        const std::uint32_t bank = next >> 8;
        if ((r = pak.inode_table(table, false, bank)) != 0) {
            guest_return_s32(ctx, r);
            return;
        }
        GuestCall{rdram, ctx}.arg(handle).arg(table).arg(next & 0xFFu).arg(bank).arg(link).call(velm_pak_release_pages);
        if ((r = pak.inode_table(table, true, bank)) != 0) {
            guest_return_s32(ctx, r);
            return;
        }
        next = mem.u16(link);
    }
    mem.fill(note.address(), 0, velm_pak_dir_entry::kSize);
    if ((r = pak.bank0_first()) == 0) {
        r = pak.write(block, note.address());
    }
    guest_return_s32(ctx, r);
}

// Frees the pages of one bank along a note; the link that leaves the bank (or the walk's end)
// comes back. A link to a page past the table ends the walk there.
void velm_pak_release_pages(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t handle = args.u32(0);
    const std::uint32_t table = args.u32(1);
    const std::uint32_t page = args.u32(2) & 0xFF;
    const std::uint32_t bank = args.u32(3) & 0xFF;
    const std::uint32_t link_out = args.u32(4);
    const GuestMemory mem{rdram};
    const std::uint32_t first_data_page =
        static_cast<std::uint32_t>(velm_pak_handle{mem, handle}.first_data_page.get());
    const auto in_table = [](std::uint32_t p) { return p < kPakPagesPerBank; };
    std::uint16_t next = kPakFreePage;
    if (in_table(page)) {
        next = mem.u16(table + 2 * page);
        mem.set_u16(table + 2 * page, kPakFreePage);
    }
    while (next >= first_data_page && (next >> 8) == bank && in_table(next & 0xFF)) {
        const std::uint32_t p = next & 0xFF;
        next = mem.u16(table + 2 * p);
        mem.set_u16(table + 2 * p, kPakFreePage);
    }
    mem.set_u16(link_out, next);
    guest_return_s32(ctx, 0);
}
