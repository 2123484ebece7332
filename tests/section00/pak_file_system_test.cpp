// The controller-pak file system against a pak whose card images follow the console's format:
// opening fresh, formatted and damaged paks, listing and deleting notes, the error codes, and
// damaged cards whose links point anywhere.
#include "game/section00/pak_file_system.h"
#include "accessory_fixture.h"
#include "game/section00/rumble.h"
#include "pak_images.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace section00_test;
using namespace game::section00;

constexpr std::uint32_t kCountsOut = 0x80310000;
constexpr std::uint32_t kName = 0x80310100;
constexpr std::uint32_t kExtension = 0x80310120;
constexpr std::uint32_t kState = 0x80310200;

const PakNote kSpanningNote{0x3031, 0x4E423345, "A", "SPANNING NOTE", {{0, 20}, {0, 21}, {1, 5}}};
const PakNote kOnePageNote{0x3432, 0x4E425A58, "", "SHORT", {{1, 9}}};

class PakFileSystemTest : public AccessoryTest {
protected:
    PakFileSystemTest() { emulator.plug(0, Kind::kControllerPak); }

    void insert(const PakCard& card) { emulator.pak(0) = card; }
    PakCard& card() { return emulator.pak(0); }
    const std::uint8_t* block(std::uint32_t n) { return card().data() + 32 * n; }
    std::vector<std::uint8_t> block_bytes(std::uint32_t n) { return {block(n), block(n) + 32}; }
    // An inode entry as the card's main table (or its mirror) holds i
    std::uint16_t inode(const PakImage& image, PakPage page, bool mirror = false) {
        const std::uint32_t first = mirror ? image.mirror_block(page.bank) : image.inode_block(page.bank);
        return pak_be16(block(first) + 2 * page.page);
    }
    // A status request drops the inode cache, as between the game's calls.
    void forget_cached_table() const { mem.set_u8(kPakInodeCacheBank, 250); }

    std::int32_t open() { return call(velm_pak_open, {kQueue, kPakHandles, 0}).s_v0(); }
    std::int32_t count_files(std::int32_t& most, std::int32_t& used) {
        const std::int32_t r = call(velm_pak_count_files, {kPakHandles, kCountsOut, kCountsOut + 4}).s_v0();
        most = mem.s32(kCountsOut);
        used = mem.s32(kCountsOut + 4);
        return r;
    }
    std::int32_t file_state(std::uint32_t n) { return call(velm_pak_file_state, {kPakHandles, n, kState}).s_v0(); }
    std::int32_t free_bytes() {
        mem.set_s32(kCountsOut, -7);
        const std::int32_t r = call(velm_pak_free_bytes, {kPakHandles, kCountsOut}).s_v0();
        return r == 0 ? mem.s32(kCountsOut) : -r;
    }
    std::int32_t delete_file(std::uint32_t company, std::uint32_t game, std::uint32_t name, std::uint32_t extension) {
        call_with_stack(velm_pak_delete_file, {kPakHandles, company, game, name, extension});
        return static_cast<std::int32_t>(ctx.r[reg::v0]);
    }
    std::int32_t find_file(std::uint32_t company, std::uint32_t game, std::uint32_t name, std::uint32_t extension) {
        call_with_stack(velm_pak_find_file, {kPakHandles, company, game, name, extension, kCountsOut});
        return static_cast<std::int32_t>(ctx.r[reg::v0]);
    }
    void put_bytes(std::uint32_t address, const std::string& text, std::uint32_t size) const {
        for (std::uint32_t i = 0; i < size; ++i) {
            mem.set_u8(address + i, i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
        }
    }
    std::string guest_bytes(std::uint32_t address, std::uint32_t size) const {
        std::string text;
        for (std::uint32_t i = 0; i < size; ++i) {
            text += static_cast<char>(mem.u8(address + i));
        }
        return text;
    }
    std::string padded(const std::string& text, std::uint32_t size) const {
        std::string bytes = text;
        bytes.resize(size, '\0');
        return bytes;
    }
    // Every block the pak received lay on its card, or was a bank selec
    void expect_writes_on_the_card() const {
        for (const std::uint16_t address : emulator.written_addresses(0)) {
            EXPECT_TRUE(address < 0x8000 || address == 0x8000) << std::hex << address;
        }
    }

    const velm_pak_handle handle{mem, kPakHandles};
};

PakImage two_bank_pak_with_notes() {
    PakImage image(2);
    image.add_note(3, kSpanningNote);
    image.add_note(7, kOnePageNote);
    return image;
}

TEST_F(PakFileSystemTest, AFormattedPakOpensWithItsLayoutAndListsItsNotes) {
    const PakImage image = two_bank_pak_with_notes();
    insert(image.card());
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(handle.status, kPakOpen);
    EXPECT_EQ(handle.queue, kQueue);
    EXPECT_EQ(handle.version, PakImage::kVersion);
    EXPECT_EQ(handle.banks, 2);
    EXPECT_EQ(handle.directory_size, 16);
    EXPECT_EQ(handle.inode_block, 8);
    EXPECT_EQ(handle.mirror_block, 24);
    EXPECT_EQ(handle.directory_block, 40);
    EXPECT_EQ(handle.first_data_page, 7);
    for (std::uint32_t i = 0; i < 32; ++i) {
        EXPECT_EQ(mem.u8(kPakHandles + velm_pak_handle::kId + i), image.id()[i]) << i;
        EXPECT_EQ(mem.u8(kPakHandles + velm_pak_handle::kLabel + i), 0x40 + i) << i;
    }
    EXPECT_EQ(card(), image.card());  // the RAM check put block 0 back; the tables were sound

    std::int32_t most = 0;
    std::int32_t used = 0;
    EXPECT_EQ(count_files(most, used), 0);
    EXPECT_EQ(most, 16);
    EXPECT_EQ(used, 2);

    struct Expected {
        std::uint32_t slot;
        const PakNote& note;
        std::uint32_t size;
    };
    for (const Expected& e : {Expected{3, kSpanningNote, 768}, Expected{7, kOnePageNote, 256}}) {
        mem.fill(kState, 0xEE, 32);
        ASSERT_EQ(file_state(e.slot), 0) << e.slot;
        EXPECT_EQ(mem.u32(kState), e.size);
        EXPECT_EQ(mem.u32(kState + 4), e.note.game);
        EXPECT_EQ(mem.u16(kState + 8), e.note.company);
        EXPECT_EQ(guest_bytes(kState + 10, 4), padded(e.note.extension, 4));
        EXPECT_EQ(guest_bytes(kState + 14, 16), padded(e.note.name, 16));
        EXPECT_EQ(mem.u16(kState + 30), 0xEEEE);  // not part of the record's fields
    }
    EXPECT_EQ(file_state(4), kPakInvalidRequest);  // an empty entry
    // Bank 0's data pages from 7, bank 1's from 1, less the four pages of the notes.
    EXPECT_EQ(free_bytes(), (121 + 127 - 4) * 256);
}

TEST_F(PakFileSystemTest, AFreshPakHasNoIdUntilTheRepairWritesOne) {
    insert(PakCard{});
    EXPECT_EQ(open(), kPakIdMissing);
    EXPECT_EQ(handle.status, kPakNoValidId);
    EXPECT_EQ(card(), PakCard{});  // nothing was written but the RAM check's block 0, put back

    ASSERT_EQ(call(velm_pak_read_id, {kPakHandles}).s_v0(), 0);
    // One bank answered: its probe wrote 0x80 and then, through the alias, 0x81 with the rest
    // inverted twice.
    std::vector<std::uint8_t> probed(32, 0);
    probed[0] = 0x81;
    EXPECT_EQ(block_bytes(0), probed);
    const std::uint8_t* id = block(1);
    EXPECT_TRUE(pak_id_is_valid(id));
    EXPECT_EQ(pak_be32(id), 0xFFFFFFFFu);  // marked as repaired
    EXPECT_EQ(pak_be16(id + 24), 0x0001);
    EXPECT_EQ(id[26], 1);
    for (const std::uint32_t copy : {3u, 4u, 6u}) {
        EXPECT_EQ(block_bytes(copy), block_bytes(1)) << copy;
    }
    EXPECT_EQ(handle.banks, 1);
    EXPECT_EQ(handle.first_data_page, 5);

    // The fresh pak's zero tables pass their checksum; the check frees every data page.
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(handle.status, kPakOpen);
    EXPECT_EQ(free_bytes(), 123 * 256);
    EXPECT_EQ(pak_be16(block(8) + 2 * 5), kPakFreePage);
    EXPECT_EQ(pak_be16(block(16) + 2 * 127), kPakFreePage);  // the mirror too
}

TEST_F(PakFileSystemTest, ABadIdBlockIsRestoredFromTheFirstValidBackup) {
    const PakImage image = two_bank_pak_with_notes();
    PakCard damaged = image.card();
    damaged[32 * 1 + 9] ^= 0x10;   // block 1
    damaged[32 * 3 + 26] ^= 0x01;  // block 3
    damaged[32 * 6 + 30] ^= 0x80;  // block 6
    insert(damaged);
    ASSERT_EQ(open(), 0);
    const auto id = image.id();
    const std::vector<std::uint8_t> id_bytes(id.begin(), id.end());
    for (const std::uint32_t copy : {1u, 3u, 4u, 6u}) {
        EXPECT_EQ(block_bytes(copy), id_bytes) << copy;
    }
    std::vector<std::uint16_t> id_writes;
    for (const std::uint16_t address : emulator.written_addresses(0)) {
        if (address >= 0x20 && address < 0xE0) {
            id_writes.push_back(address);
        }
    }
    EXPECT_EQ(id_writes, (std::vector<std::uint16_t>{0x20, 0x60, 0xC0}));  // blocks 1, 3, 6 in that order
    EXPECT_EQ(handle.banks, 2);
}

TEST_F(PakFileSystemTest, ABadInodeTableIsReadFromItsMirrorAndRewritten) {
    const PakImage image = two_bank_pak_with_notes();
    PakCard damaged = image.card();
    damaged[32 * image.inode_block(1) + 2 * 40 + 1] = 0x77;  // bank 1's table, page 40
    insert(damaged);
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(card(), image.card());
    EXPECT_EQ(handle.status, kPakOpen);
    EXPECT_EQ(free_bytes(), (121 + 127 - 4) * 256);

    // Bad in both copies: the table cannot be read.
    card()[32 * image.inode_block(1) + 2 * 40 + 1] = 0x77;
    card()[32 * image.mirror_block(1) + 2 * 40 + 1] = 0x77;
    forget_cached_table();
    EXPECT_EQ(call(velm_pak_rw_inode, {kPakHandles, kCountsOut, 0, 1}).s_v0(), kPakInconsistent);
    EXPECT_EQ(free_bytes(), -kPakInconsistent);
}

TEST_F(PakFileSystemTest, TheCheckClearsNotesWhoseChainsAreNotSound) {
    struct Case {
        std::string what;
        std::function<void(PakImage&)> damage;
    };
    const std::vector<Case> cases{
        {"a first page inside another note's chain",
         [](PakImage& image) {
             image.add_note(5, {0x3131, 0x42424242, "", "TWIN", {}});
             image.set_first_page(5, PakPage{0, 21}.link());
         }},
        {"a chain that ends on a free page",
         [](PakImage& image) {
             image.add_note(5, {0x3131, 0x42424242, "", "OPEN END", {{0, 60}, {0, 61}}});
             image.set_entry({0, 61}, 3);
         }},
        {"a chain that runs in a loop",
         [](PakImage& image) {
             image.add_note(5, {0x3131, 0x42424242, "", "LOOP", {{0, 60}, {1, 61}}});
             image.set_entry({1, 61}, PakPage{0, 60}.link());
         }},
        {"a link past the table",
         [](PakImage& image) {
             image.add_note(5, {0x3131, 0x42424242, "", "FAR", {{1, 60}}});
             image.set_entry({1, 60}, PakPage{1, 200}.link());
         }},
        {"a first page in a bank the pak does not have",
         [](PakImage& image) {
             image.add_note(5, {0x3131, 0x42424242, "", "BANK", {}});
             image.set_first_page(5, PakPage{5, 30}.link());
         }},
        {"a company code without a game code",
         [](PakImage& image) {
             image.add_note(5, {0x3131, 0, "", "HALF", {}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PakImage image = two_bank_pak_with_notes();
        c.damage(image);
        insert(image.card());
        forget_cached_table();
        ASSERT_EQ(open(), 0);
        EXPECT_EQ(handle.status, kPakOpen | kPakRepaired);
        EXPECT_EQ(block_bytes(image.directory_block(5)), std::vector<std::uint8_t>(32, 0));
        std::int32_t most = 0;
        std::int32_t used = 0;
        EXPECT_EQ(count_files(most, used), 0);
        EXPECT_EQ(used, 2);
        // Only the sound notes' pages stay in use; the tables were rebuilt from them.
        EXPECT_EQ(free_bytes(), (121 + 127 - 4) * 256);
        EXPECT_EQ(inode(image, PakPage{0, 21}), (PakPage{1, 5}.link()));
        EXPECT_EQ(inode(image, PakPage{0, 21}, true), (PakPage{1, 5}.link()));
        EXPECT_EQ(file_state(3), 0);
        EXPECT_EQ(mem.u32(kState), 768u);
        expect_writes_on_the_card();
    }
}

TEST_F(PakFileSystemTest, DeletingANoteFreesItsPagesInEveryBankAndClearsItsEntry) {
    const PakImage image = two_bank_pak_with_notes();
    insert(image.card());
    ASSERT_EQ(open(), 0);
    put_bytes(kName, kSpanningNote.name, 16);
    put_bytes(kExtension, "B", 4);
    EXPECT_EQ(find_file(kSpanningNote.company, kSpanningNote.game, kName, 0), 0);
    EXPECT_EQ(mem.s32(kCountsOut), 3);
    EXPECT_EQ(find_file(kSpanningNote.company, kSpanningNote.game, 0, kExtension), kPakInvalidRequest);
    EXPECT_EQ(mem.s32(kCountsOut), -1);
    EXPECT_EQ(delete_file(kSpanningNote.company, kSpanningNote.game, kName, kExtension), kPakInvalidRequest);

    put_bytes(kExtension, kSpanningNote.extension, 4);
    ASSERT_EQ(delete_file(0xABCD0000 | kSpanningNote.company, kSpanningNote.game, kName, kExtension), 0);
    EXPECT_EQ(block_bytes(image.directory_block(3)), std::vector<std::uint8_t>(32, 0));
    for (const PakPage page : kSpanningNote.pages) {
        EXPECT_EQ(inode(image, page), kPakFreePage) << int{page.page};
        EXPECT_EQ(inode(image, page, true), kPakFreePage) << int{page.page};
    }
    EXPECT_EQ(inode(image, PakPage{1, 9}), kPakLastPage);  // the other note keeps its page
    EXPECT_EQ(free_bytes(), (121 + 127 - 1) * 256);
    // The rewritten tables are sound: a fresh open finds nothing to mend.
    forget_cached_table();
    ASSERT_EQ(open(), 0);
    EXPECT_EQ(handle.status, kPakOpen);
    EXPECT_EQ(file_state(7), 0);
    EXPECT_EQ(mem.u32(kState), 256u);
}

// Every code the file system returns, each from the image or the request that calls for i
TEST_F(PakFileSystemTest, EveryErrorCodeComesFromItsCause) {
    struct Case {
        std::string what;
        std::function<void(PakCard&)> before_open;
        std::int32_t open_result;
        std::function<std::int32_t()> then;  // after the open, when given
        std::int32_t result;
    };
    const auto formatted = [](PakCard&) {};
    const std::vector<Case> cases{
        {"no pak", [this](PakCard&) { emulator.plug(0, Kind::kNone); }, kNoAccessory, {}, 0},
        {"a changed pak", [this](PakCard&) { emulator.mark_changed(0); }, kAccessoryChanged, {}, 0},
        {"another pak after the open", formatted, 0,
         [this] {
             card()[32 + 10] ^= 1;
             std::int32_t most = 0;
             std::int32_t used = 0;
             return count_files(most, used);
         },
         kAccessoryChanged},
        {"a note that ends on a free page after the open", formatted, 0,
         [this] {
             PakImage image = two_bank_pak_with_notes();
             image.set_entry({1, 5}, kPakFreePage);
             insert(image.card());
             forget_cached_table();
             return file_state(3);
         },
         kPakInconsistent},
        {"a first page outside the pak on delete", formatted, 0,
         [this] {
             card()[32 * 40 + 3 * 32 + 6] = 2;
             return delete_file(kSpanningNote.company, kSpanningNote.game, 0, 0);
         },
         kPakInconsistent},
        {"answers that fail their checksum",
         [this](PakCard&) { emulator.corrupt_next_answers(100); },
         kPakTransferFailed,
         {},
         0},
        {"a closed handle", [this](PakCard&) { emulator.plug(0, Kind::kNone); }, kNoAccessory,
         [this] { return -free_bytes(); }, kPakInvalidRequest},
        {"file number 16", formatted, 0, [this] { return file_state(16); }, kPakInvalidRequest},
        {"file number -1", formatted, 0, [this] { return file_state(0xFFFFFFFF); }, kPakInvalidRequest},
        {"a note that is not there", formatted, 0,
         [this] { return delete_file(kSpanningNote.company, 0x11111111, 0, 0); }, kPakInvalidRequest},
        {"a zero company code", formatted, 0, [this] { return delete_file(0x10000, kSpanningNote.game, 0, 0); },
         kPakInvalidRequest},
        {"no valid ID anywhere",
         [](PakCard& c) {
             for (const std::uint32_t b : {1u, 3u, 4u, 6u}) {
                 c[32 * b + 2] ^= 0x20;
             }
         },
         kPakIdMissing,
         {},
         0},
        {"a card whose RAM fails", [this](PakCard&) { emulator.fail_card_ram(0); }, kPakDeviceFailure, {}, 0},
        {"an ID that claims 63 banks",
         [](PakCard& c) {
             const auto id = pak_id_block(PakImage::kDeviceWord, 63, PakImage::kVersion);
             for (const std::uint32_t b : {1u, 3u, 4u, 6u}) {
                 std::copy(id.begin(), id.end(), c.begin() + 32 * b);
             }
         },
         kPakDeviceFailure,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emulator.plug(0, Kind::kControllerPak);
        emulator.corrupt_next_answers(0);
        emulator.fail_card_ram(0, false);
        handle.status = 0;
        PakCard image = two_bank_pak_with_notes().card();
        c.before_open(image);
        insert(image);
        EXPECT_EQ(open(), c.open_result);
        if (c.then) {
            EXPECT_EQ(c.then(), c.result);
        }
    }
}

// Links read from a damaged card are checked before they index a table or address a block: no
// walk leaves its table, none runs for ever, and nothing is written past the pak's system area.
TEST_F(PakFileSystemTest, DamagedLinksEndWalksAsInconsistent) {
    struct Case {
        std::string what;
        PakPage from;
        std::uint16_t link;
    };
    const std::vector<Case> cases{
        {"a page past the table", {0, 21}, PakPage{0, 200}.link()},
        {"a bank the pak does not have", {0, 21}, PakPage{5, 20}.link()},
        {"a system page of bank 0", {1, 5}, 2},
        {"a loop inside a bank", {1, 5}, PakPage{1, 5}.link()},
        {"a loop across banks", {1, 5}, PakPage{0, 20}.link()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PakImage sound = two_bank_pak_with_notes();
        insert(sound.card());
        forget_cached_table();
        ASSERT_EQ(open(), 0);
        PakImage image = two_bank_pak_with_notes();
        image.set_entry(c.from, c.link);
        insert(image.card());
        forget_cached_table();
        const PakCard before = card();
        EXPECT_EQ(file_state(3), kPakInconsistent);
        EXPECT_EQ(card(), before);
        EXPECT_EQ(delete_file(kSpanningNote.company, kSpanningNote.game, 0, 0), kPakInconsistent);
        // The other note, the system pages' inode entries and the ID area are untouched.
        EXPECT_EQ(inode(image, PakPage{1, 9}), kPakLastPage);
        for (std::uint8_t page = 1; page < image.first_data_page(); ++page) {
            EXPECT_EQ(inode(image, PakPage{0, page}), 0) << int{page};
            EXPECT_EQ(inode(image, PakPage{0, page}, true), 0) << int{page};
        }
        EXPECT_EQ(std::vector<std::uint8_t>(block(0) + 32, block(8)),
                  std::vector<std::uint8_t>(before.begin() + 32, before.begin() + 32 * 8));
        expect_writes_on_the_card();
    }
}

TEST_F(PakFileSystemTest, ReleasingPagesStaysInsideTheTable) {
    constexpr std::uint32_t kTable = 0x80320000;
    handle.first_data_page = 7;
    for (std::uint32_t p = 0; p < 128; ++p) {
        mem.set_u16(kTable + 2 * p, static_cast<std::uint16_t>(0x0100 | p));  // distinct per page
    }
    for (std::uint32_t i = 256; i < 512; i += 2) {
        mem.set_u16(kTable + i, 0x5A5A);  // what lies behind the table
    }
    mem.set_u16(kTable + 2 * 10, 0x0111);
    mem.set_u16(kTable + 2 * 17, 0x01C8);  // page 200 of the same bank
    call_with_stack(velm_pak_release_pages, {kPakHandles, kTable, 10, 1, kCountsOut});
    EXPECT_EQ(mem.u16(kCountsOut), 0x01C8);
    EXPECT_EQ(mem.u16(kTable + 2 * 10), kPakFreePage);
    EXPECT_EQ(mem.u16(kTable + 2 * 17), kPakFreePage);
    EXPECT_EQ(mem.u16(kTable + 2 * 11), 0x010B);
    for (std::uint32_t i = 256; i < 512; i += 2) {
        EXPECT_EQ(mem.u16(kTable + i), 0x5A5A) << i;
    }

    // A chain that leaves the bank hands back its link; one that ends hands back 1.
    mem.set_u16(kTable + 2 * 30, 0x0120);
    mem.set_u16(kTable + 2 * 32, 0x0234);
    call_with_stack(velm_pak_release_pages, {kPakHandles, kTable, 30, 1, kCountsOut});
    EXPECT_EQ(mem.u16(kCountsOut), 0x0234);
    mem.set_u16(kTable + 2 * 40, kPakLastPage);
    call_with_stack(velm_pak_release_pages, {kPakHandles, kTable, 40, 1, kCountsOut});
    EXPECT_EQ(mem.u16(kCountsOut), kPakLastPage);
}

// An ID that claims more banks than bank 0 can lay out is refused before anything is written
// where its tables would lie.
TEST_F(PakFileSystemTest, AnIdClaimingTooManyBanksWritesNothingPastTheCard) {
    for (const std::uint8_t banks : {std::uint8_t{63}, std::uint8_t{200}, std::uint8_t{255}}) {
        PakCard image = PakImage(1).card();
        const auto id = pak_id_block(PakImage::kDeviceWord, banks, PakImage::kVersion);
        std::copy(id.begin(), id.end(), image.begin() + 32);
        insert(image);
        EXPECT_EQ(open(), kPakDeviceFailure) << int{banks};
        EXPECT_EQ(card(), image);
        expect_writes_on_the_card();
    }
}

}  // namespace
