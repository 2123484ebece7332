// The save slots on the runtime's own EEPROM: a test game with a 16-Kbit EEPROM writes a slot,
// boots the slots back through the runtime's EEPROM calls, and leaves the slot in its save file.
#include "game/section00/addresses.h"
#include "game/section00/save_slots.h"
#include "runtime/os_calls.h"
#include "runtime/runtime.h"
#include "section00_fixture.h"
#include "test_support/test_game.h"

#include <fstream>
#include <iterator>

namespace {

using namespace game::section00;

TEST(SaveSlotsOnTheRuntimeEeprom, WrittenSlotSurvivesTheBootLoadAndReachesTheSaveFile) {
    test_support::TestGame game;
    std::vector<std::uint8_t> written;
    std::vector<std::uint8_t> after_boot;
    std::int32_t write_result = -1;
    std::vector<std::int32_t> validation;
    game.set_entry([&](std::uint8_t* rdram, guest_context* ctx) {
        const GuestMemory mem{rdram};
        const auto& section = velm_section00_definition();
        for (const auto& entry : section.functions) {
            runtime::add_function_at(section.ram_addr + entry.offset, entry.func);
        }
        runtime::add_function_at(runtime::os_call_address<eeprom_probe_runtime>, eeprom_probe_runtime);
        runtime::add_function_at(runtime::os_call_address<osEepromLongRead_runtime>, osEepromLongRead_runtime);
        runtime::add_function_at(runtime::os_call_address<osEepromLongWrite_runtime>, osEepromLongWrite_runtime);
        mem.write_be(kSaveSignature, std::vector<std::uint8_t>{'T', 'B', 'L', '3', 'S', 'V'});

        GuestCall{rdram, ctx}.arg(1).call(velm_save_slot_format);
        for (std::uint32_t i = 0x09; i < 0xD8; ++i) {
            mem.set_u8(save_slot(1) + i, static_cast<std::uint8_t>(i * 3));
        }
        GuestCall{rdram, ctx}.arg(1).call(velm_save_slot_set_in_use);
        write_result = GuestCall{rdram, ctx}.arg(1).call(velm_save_write_slot).s_v0();
        written.resize(kSaveSlotSize);
        mem.read_be(save_slot(1), written);

        mem.fill(kSaveSlots, 0x55, 3 * kSaveSlotSize);
        GuestCall{rdram, ctx}.call(velm_save_boot_load);
        after_boot.resize(kSaveSlotSize);
        mem.read_be(save_slot(1), after_boot);
        for (std::uint32_t n = 0; n < 3; ++n) {
            validation.push_back(GuestCall{rdram, ctx}.arg(n).call(velm_save_slot_validate).s_v0());
        }
        runtime::request_exit();
    });
    game.run();

    EXPECT_EQ(write_result, 0);
    EXPECT_EQ(after_boot, written);
    EXPECT_EQ(validation, (std::vector<std::int32_t>{kSlotValid, kSlotValid, kSlotValid}));
    std::ifstream save(game.folder() / "saves" / (std::string(test_support::TestGame::kGameId) + ".bin"),
                       std::ios::binary);
    ASSERT_TRUE(save.good());
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(save), {}};
    ASSERT_GE(file.size(), 2 * kSaveSlotSize);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + kSaveSlotSize, file.begin() + 2 * kSaveSlotSize), written);
}

}  // namespace
