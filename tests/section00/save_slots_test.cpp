// The progress record's new-game values and its mapping into slot images, and the three save
// slots on a fake 16-Kbit EEPROM: the write protocol, integrity checks and the boot-time repair.
#include "game/section00/save_slots.h"
#include "fake_eeprom.h"
#include "game/section00/progress_record.h"
#include "game/section00/serial_glue.h"
#include "section00_fixture.h"

namespace {

using namespace section00_test;
using namespace game::section00;

// Image offsets the progress copy does not write.
bool unmapped(std::uint32_t offset) {
    return offset <= 0x08 || offset == 0x0A || offset == 0x0B || offset == 0x73 || offset >= 0xD8;
}

class ProgressTest : public Section00Test {
protected:
    void pattern(std::uint32_t address, std::uint32_t size, std::uint8_t seed) const {
        for (std::uint32_t i = 0; i < size; ++i) {
            mem.set_u8(address + i, static_cast<std::uint8_t>(seed + 7 * i));
        }
    }
    static constexpr std::uint32_t kRecordSize = kGameStateEnd - kGameStateStart;
};

TEST_F(ProgressTest, NewGameValues) {
    pattern(kGameStateStart, kRecordSize, 0x31);
    const auto before = ram.read_bytes(kGameStateStart, kRecordSize);
    call().call(velm_game_state_new);
    for (std::uint32_t c = 0; c < 6; ++c) {
        EXPECT_EQ(mem.u8(0x801B361B + 2 * c), 1) << c;  // joined
        EXPECT_EQ(mem.u8(0x801B361C + 2 * c), 5) << c;  // health
    }
    for (std::uint32_t a = 0x801B3678; a <= 0x801B3686; ++a) {
        EXPECT_EQ(mem.u8(a), 1) << std::hex << a;
    }
    for (std::uint32_t i = 0; i < 72; ++i) {
        EXPECT_EQ(mem.u8(0x801B3700 + i), i < 2 ? 1 : 0) << i;
    }
    EXPECT_EQ(mem.u16(0x801B36B8), 149);
    EXPECT_EQ(mem.u32(0x801B3694), 3u);
    EXPECT_EQ(mem.u32(0x801B375C), 1u);
    // Event flags, play time and the other unset fields keep their values.
    for (const std::uint32_t kept : {0x801B3628u, 0x801B3667u, 0x801B36C0u, 0x801B36E0u, 0x801B374Cu, 0x801B3758u}) {
        EXPECT_EQ(mem.u8(kept), before[kept - kGameStateStart]) << std::hex << kept;
    }
}

TEST_F(ProgressTest, StoreWritesOnlyTheMappedImageBytes) {
    pattern(kGameStateStart, kRecordSize, 0x10);
    mem.fill(save_slot(1), 0xEE, kSaveSlotSize);
    mem.fill(save_slot(0), 0xDD, kSaveSlotSize);
    call().arg(1).call(velm_save_store_game_state);
    for (std::uint32_t offset = 0; offset < kSaveSlotSize; ++offset) {
        if (unmapped(offset)) {
            EXPECT_EQ(mem.u8(save_slot(1) + offset), 0xEE) << std::hex << offset;
        }
    }
    EXPECT_EQ(mem.u8(save_slot(1) + 0x09), mem.u8(0x801B374A));
    EXPECT_EQ(ram.read_bytes(save_slot(1) + 0x2B, 72), ram.read_bytes(0x801B3700, 72));
    EXPECT_EQ(ram.read_bytes(save_slot(1) + 0xB8, 12), ram.read_bytes(0x801B374C, 12));
    EXPECT_EQ(ram.read_bytes(save_slot(0), kSaveSlotSize), std::vector<std::uint8_t>(kSaveSlotSize, 0xDD));
}

TEST_F(ProgressTest, LoadRestoresTheMappedFieldsAndNothingElse) {
    pattern(kGameStateStart, kRecordSize, 0x10);
    // A character and an item in range, which the load keeps as they were saved.
    mem.set_u8(0x801B374A, 4);
    mem.set_s32(0x801B36E0, 9);
    const auto saved = ram.read_bytes(kGameStateStart, kRecordSize);
    call().arg(2).call(velm_save_store_game_state);
    pattern(kGameStateStart, kRecordSize, 0x99);
    const auto scrambled = ram.read_bytes(kGameStateStart, kRecordSize);
    call().arg(2).call(velm_save_load_game_state);
    const auto loaded = ram.read_bytes(kGameStateStart, kRecordSize);
    // Every record byte is either restored (mapped) or left as it was; the mapped ones are 325 bytes.
    std::uint32_t restored = 0;
    for (std::uint32_t i = 0; i < kRecordSize; ++i) {
        ASSERT_TRUE(loaded[i] == saved[i] || loaded[i] == scrambled[i]) << i;
        restored += loaded[i] == saved[i] && saved[i] != scrambled[i] ? 1 : 0;
    }
    EXPECT_EQ(restored, 12u + 64 + 15 + 4 + 4 + 4 + 9 + 1 + 72 + 2 + 1 + 12 + 2 + 2);
    EXPECT_EQ(mem.u8(0x801B3618), scrambled[0]);  // unmapped
}

// A save is outside input, and the world indexes its tables with the current character and item:
// out of range, they become the character a new game plays and no item.
TEST_F(ProgressTest, LoadPutsTheCharacterAndItemInRange) {
    struct Case {
        std::uint8_t character;
        std::int32_t item;
        std::uint8_t expected_character;
        std::int32_t expected_item;
    };
    for (const Case c : {Case{5, 14, 5, 14}, Case{0, 0, 0, 0}, Case{6, 15, 1, 0}, Case{7, 200, 1, 0},
                         Case{0xFF, -1, 1, 0}, Case{3, 0x7FFFFFFF, 3, 0}, Case{2, INT32_MIN, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << int{c.character} << " " << c.item);
        mem.set_u8(save_slot(1) + 0x09, c.character);
        mem.set_s32(save_slot(1) + 0x0C, c.item);
        call().arg(1).call(velm_save_load_game_state);
        EXPECT_EQ(mem.u8(0x801B374A), c.expected_character);
        EXPECT_EQ(mem.s32(0x801B36E0), c.expected_item);
    }
}

TEST_F(ProgressTest, CopySlot) {
    pattern(save_slot(0), kSaveSlotSize, 3);
    call().arg(0).arg(2).call(velm_save_copy_slot);
    EXPECT_EQ(ram.read_bytes(save_slot(2), kSaveSlotSize), ram.read_bytes(save_slot(0), kSaveSlotSize));
    const auto before = ram.read_bytes(save_slot(1), kSaveSlotSize);
    call().arg(1).arg(1).call(velm_save_copy_slot);
    EXPECT_EQ(ram.read_bytes(save_slot(1), kSaveSlotSize), before);
}

class SaveSlotTest : public Section00Test {
protected:
    SaveSlotTest() { ram.write_bytes(kSaveSignature, {'T', 'B', 'L', '3', 'S', 'V'}); }
    std::int32_t slot_call(guest_func fn, std::uint32_t n) { return call().arg(n).call(fn).s_v0(); }
    // A slot holding a game, written to the EEPROM.
    void save_game(std::uint32_t n, std::uint8_t seed) {
        call().arg(n).call(velm_save_slot_format);
        for (std::uint32_t i = 0x09; i < 0xD8; ++i) {
            mem.set_u8(save_slot(n) + i, static_cast<std::uint8_t>(seed + i));
        }
        call().arg(n).call(velm_save_slot_set_in_use);
        ASSERT_EQ(slot_call(velm_save_write_slot, n), 0);
    }
    std::vector<std::uint8_t> eeprom_slot(std::uint32_t n) const {
        return {eeprom.contents.begin() + 512 * n, eeprom.contents.begin() + 512 * (n + 1)};
    }
    FakeEeprom eeprom;
};

TEST_F(SaveSlotTest, ChecksumIsTheLowByteOfTheBodySum) {
    mem.fill(save_slot(0), 0, kSaveSlotSize);
    mem.set_u8(save_slot(0) + 0x07, 0xFF);  // outside the summed body
    for (std::uint32_t i = 0; i < 0x12; ++i) {
        mem.set_u8(save_slot(0) + 0x008 + i, 0xFF);
    }
    mem.set_u8(save_slot(0) + 0x1FF, 0x46);  // 18 * 255 + 0x46 = 0x1234
    EXPECT_EQ(slot_call(velm_save_slot_checksum, 0), 0x34);
    call().arg(0).arg(0x1AB).call(velm_save_slot_set_checksum);
    EXPECT_EQ(slot_call(velm_save_slot_get_checksum, 0), 0xAB);
}

TEST_F(SaveSlotTest, WriteMarksTheHeaderBeforeTheBodyAndClearsItAfter) {
    save_game(2, 5);
    ASSERT_EQ(eeprom.writes.size(), 3u);
    const std::uint32_t lengths[] = {8, 512, 8};
    const std::uint8_t markers[] = {1, 1, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(eeprom.writes[i].block, 128u) << i;
        EXPECT_EQ(eeprom.writes[i].length, lengths[i]) << i;
        EXPECT_EQ(eeprom.writes[i].bytes[7], markers[i]) << i;
    }
    EXPECT_EQ(eeprom_slot(2), ram.read_bytes(save_slot(2), kSaveSlotSize));
    EXPECT_EQ(mem.u8(save_slot(2) + 7), 0);
    EXPECT_EQ(slot_call(velm_save_slot_validate, 2), kSlotValid);
}

TEST_F(SaveSlotTest, WriteResultIsTheSumOfTheThreeTransfers) {
    call().arg(0).call(velm_save_slot_format);
    eeprom.write_result = 1;
    EXPECT_EQ(slot_call(velm_save_write_slot, 0), 3);
}

TEST_F(SaveSlotTest, ValidationOrder) {
    save_game(0, 1);
    mem.set_u8(save_slot(0) + 0x100, mem.u8(save_slot(0) + 0x100) ^ 0x01);
    EXPECT_EQ(slot_call(velm_save_slot_validate, 0), kSlotChecksumDiffers);
    mem.set_u8(save_slot(0) + 7, 1);
    EXPECT_EQ(slot_call(velm_save_slot_validate, 0), kSlotWriteInterrupted);
    mem.set_u8(save_slot(0) + 5, 'x');
    EXPECT_EQ(slot_call(velm_save_slot_validate, 0), kSlotSignatureDiffers);
    EXPECT_EQ(slot_call(velm_save_slot_signature_differs, 0), 1);
}

TEST_F(SaveSlotTest, BootLoadRestoresValidSlotsAndFormatsDamagedOnesInRamOnly) {
    save_game(0, 1);
    save_game(1, 2);
    save_game(2, 3);
    const auto good = ram.read_bytes(save_slot(0), kSaveSlotSize);
    eeprom.contents[512 + 0x150] ^= 0x10;  // a flipped bit in slot 1's body
    eeprom.contents[1024 + 7] = 1;         // slot 2's write was interrupted
    const auto stored = eeprom.contents;
    eeprom.writes.clear();
    mem.fill(kSaveSlots, 0x77, 3 * kSaveSlotSize);

    call().call(velm_save_boot_load);

    EXPECT_EQ(eeprom.reads, 3);
    EXPECT_EQ(ram.read_bytes(save_slot(0), kSaveSlotSize), good);
    for (const std::uint32_t damaged : {1u, 2u}) {
        EXPECT_EQ(slot_call(velm_save_slot_validate, damaged), kSlotValid) << damaged;
        EXPECT_EQ(slot_call(velm_save_slot_in_use, damaged), 0) << damaged;
        EXPECT_EQ(slot_call(velm_save_slot_count_zero, damaged), 9) << damaged;
    }
    EXPECT_TRUE(eeprom.writes.empty());
    EXPECT_EQ(eeprom.contents, stored);  // nothing on the EEPROM is overwritten by a failed check
}

TEST_F(SaveSlotTest, BlankEepromFormatsAllThreeSlotsWithoutWriting) {
    for (std::uint32_t n = 0; n < 3; ++n) {
        mem.fill(save_slot(n), 0, kSaveSlotSize);
        EXPECT_EQ(slot_call(velm_save_slot_validate, n), kSlotSignatureDiffers);
    }
    mem.fill(kSaveSlots, 0x77, 3 * kSaveSlotSize);
    call().call(velm_save_boot_load);
    for (std::uint32_t n = 0; n < 3; ++n) {
        auto expected = std::vector<std::uint8_t>(kSaveSlotSize, 0);
        const char signature[] = "TBL3SV";
        std::copy_n(signature, 6, expected.begin());
        EXPECT_EQ(ram.read_bytes(save_slot(n), kSaveSlotSize), expected) << n;
    }
    EXPECT_TRUE(eeprom.writes.empty());
}

TEST_F(SaveSlotTest, WithoutASixteenKbitEepromNothingIsTransferred) {
    eeprom.kind = 1;
    EXPECT_EQ(slot_call(velm_save_read_slot, 0), -1);
    EXPECT_EQ(slot_call(velm_save_write_slot, 0), -3);
    EXPECT_EQ(eeprom.reads, 0);
    EXPECT_TRUE(eeprom.writes.empty());
    EXPECT_EQ(call().arg(kSerialQueue).arg(2).call(velm_eeprom_kind_differs).v0(), 1u);
    eeprom.kind = 2;
    EXPECT_EQ(call().arg(kSerialQueue).arg(2).call(velm_eeprom_kind_differs).v0(), 0u);
}

TEST_F(SaveSlotTest, MenuFields) {
    call().arg(1).call(velm_save_slot_format);
    const std::uint32_t slot = save_slot(1);
    mem.set_u32(slot + 0xB4, 3);
    mem.set_s8(kProgressTable + 3, -5);
    mem.set_u32(slot + 0xD0, 123456);
    mem.set_u8(slot + 0x09, 4);
    mem.set_u8(slot + 0xC6, 1);
    mem.set_u8(slot + 0xCE, 1);
    mem.set_u8(slot + 0xCF, 0xC8);
    EXPECT_EQ(slot_call(velm_save_slot_progress, 1), -5);
    EXPECT_EQ(slot_call(velm_save_slot_play_time, 1), 123456);
    EXPECT_EQ(slot_call(velm_save_slot_byte9, 1), 4);
    EXPECT_EQ(slot_call(velm_save_slot_byte_cf, 1), 0xC8);
    EXPECT_EQ(slot_call(velm_save_slot_count_zero, 1), 7);
    call().arg(1).call(velm_save_slot_set_in_use);
    EXPECT_EQ(slot_call(velm_save_slot_in_use, 1), 1);
    call().arg(1).call(velm_save_slot_clear_in_use);
    EXPECT_EQ(slot_call(velm_save_slot_in_use, 1), 0);
}

// The progress index comes from the EEPROM: one outside the map's 24 points reads the nearest
// point's byte, never the bytes past the table.
TEST_F(SaveSlotTest, ProgressOfAnIndexOutsideTheTableIsTheNearestPoints) {
    call().arg(0).call(velm_save_slot_format);
    for (std::uint32_t i = 0; i < 32; ++i) {
        mem.set_s8(kProgressTable + i, static_cast<std::int8_t>(10 + i));
    }
    for (const auto& [index, expected] : {std::pair{0u, 10}, std::pair{23u, 33}, std::pair{24u, 33},
                                          std::pair{0x7FFFFFFFu, 33}, std::pair{0xFFFFFFFFu, 10}}) {
        mem.set_u32(save_slot(0) + 0xB4, index);
        EXPECT_EQ(slot_call(velm_save_slot_progress, 0), expected) << index;
    }
}

}  // namespace
