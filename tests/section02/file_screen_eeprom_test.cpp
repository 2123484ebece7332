// The file screen's copy and erase on the runtime's own EEPROM: a test game with the kernel's save
// slots copies one file over another and erases the first, boots the slots back through the
// runtime's EEPROM calls, and finds both changes in the save file.
#include "game/section00/addresses.h"
#include "game/section00/save_slots.h"
#include "game/section02/file_screen.h"
#include "game/section_definitions.h"
#include "runtime/os_calls.h"
#include "runtime/runtime.h"
#include "test_support/test_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace file_screen_eeprom_test {

using namespace game::section00;
using Bytes = std::vector<std::uint8_t>;

// A slot image from its in-use byte on; the header before it holds the write's checksum.
Bytes slot_body(const GuestMemory& mem, std::uint32_t n) {
    Bytes bytes(kSaveSlotSize - 8);
    mem.read_be(save_slot(n) + 8, bytes);
    return bytes;
}

TEST(FileScreenOnTheRuntimeEeprom, ACopyAndAnEraseReachTheEepromAndComeBackAtTheNextBoot) {
    test_support::TestGame game;
    Bytes copied;
    Bytes erased;
    Bytes slot2_after_boot;
    Bytes slot0_after_boot;
    game.set_entry([&](std::uint8_t* rdram, guest_context* ctx) {
        const GuestMemory mem{rdram};
        for (const game::SectionDefinition* section : {&velm_section00_definition(), &velm_section02_definition()}) {
            for (const auto& entry : section->functions) {
                runtime::add_function_at(section->ram_addr + entry.offset, entry.func);
            }
        }
        runtime::add_function_at(runtime::os_call_address<eeprom_probe_runtime>, eeprom_probe_runtime);
        runtime::add_function_at(runtime::os_call_address<osEepromLongRead_runtime>, osEepromLongRead_runtime);
        runtime::add_function_at(runtime::os_call_address<osEepromLongWrite_runtime>, osEepromLongWrite_runtime);
        mem.write_be(kSaveSignature, Bytes{'T', 'B', 'L', '3', 'S', 'V'});
        for (std::uint32_t n = 0; n < 3; ++n) {
            GuestCall{rdram, ctx}.arg(n).call(velm_save_slot_format);
        }
        for (const std::uint32_t n : {0u, 2u}) {
            for (std::uint32_t i = 0x09; i < 0xD8; ++i) {
                mem.set_u8(save_slot(n) + i, static_cast<std::uint8_t>(i * 3 + n * 17));
            }
            GuestCall{rdram, ctx}.arg(n).call(velm_save_slot_set_in_use);
            GuestCall{rdram, ctx}.arg(n).call(velm_save_write_slot);
        }

        GuestCall{rdram, ctx}.arg(0u).arg(2u).call(velm_file_screen_copy_file);
        copied = slot_body(mem, 2);
        GuestCall{rdram, ctx}.arg(0u).call(velm_file_screen_erase_file);
        erased = slot_body(mem, 0);

        mem.fill(kSaveSlots, 0x55, 3 * kSaveSlotSize);
        GuestCall{rdram, ctx}.call(velm_save_boot_load);
        slot2_after_boot = slot_body(mem, 2);
        slot0_after_boot = slot_body(mem, 0);
        runtime::request_exit();
    });
    game.run();

    ASSERT_EQ(copied.size(), kSaveSlotSize - 8);
    EXPECT_EQ(copied[0], 1) << "the copy is in use";
    EXPECT_EQ(copied[1], static_cast<std::uint8_t>(9 * 3)) << "slot 1's bytes, not slot 3's";
    EXPECT_EQ(erased[0], 0);
    EXPECT_EQ(Bytes(erased.begin() + 1, erased.end()), Bytes(copied.begin() + 1, copied.end()))
        << "the erase clears only the in-use byte";
    EXPECT_EQ(slot2_after_boot, copied);
    EXPECT_EQ(slot0_after_boot, erased);
    std::ifstream save(game.folder() / "saves" / (std::string(test_support::TestGame::kGameId) + ".bin"),
                       std::ios::binary);
    ASSERT_TRUE(save.good());
    const Bytes file{std::istreambuf_iterator<char>(save), {}};
    ASSERT_GE(file.size(), 3 * kSaveSlotSize);
    EXPECT_EQ(Bytes(file.begin() + 2 * kSaveSlotSize + 8, file.begin() + 3 * kSaveSlotSize), copied);
    EXPECT_EQ(file[8], 0) << "the erased file's in-use byte on disk";
}

}  // namespace file_screen_eeprom_test
