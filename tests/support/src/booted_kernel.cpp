#include "test_support/booted_kernel.h"

#include "game/section00/addresses.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_build.h"
#include "game/section00/game_loop.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/rom_dma.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_player.h"
#include "runtime/guest_call.h"
#include "runtime/os_calls.h"

#include <array>

namespace test_support {

namespace {

namespace s0 = game::section00;

constexpr std::array<std::uint32_t, 2> kFramebuffers = {0x80400000, 0x80426000};
constexpr std::uint32_t kScreenWidth = 320;
constexpr std::uint32_t kScreenHeight = 240;
constexpr std::uint32_t kSoundPlayers = 0x80680000;
constexpr std::int32_t kSoundPlayerCount = 8;
constexpr std::int32_t kNotFading = -1;
constexpr std::uint32_t kSoundRequests = 0x80690000;
constexpr std::int32_t kSoundRequestCount = 64;

}  // namespace

void plant_booted_kernel(const GuestMemory& mem) {
    mem.set_u32(s0::kFramebufferA, kFramebuffers[0]);
    mem.set_u32(s0::kScreenWidth, kScreenWidth);
    mem.set_u32(s0::kScreenHeight, kScreenHeight);
    for (std::uint32_t bank = 0; bank < 2; ++bank) {
        s0::velm_frame_bank{mem, s0::frame_bank(bank)}.framebuffer = kFramebuffers[bank];
    }
    mem.set_u32(s0::kPlayerArray, kSoundPlayers);
    mem.set_s32(s0::kPlayerCount, kSoundPlayerCount);
    for (std::int32_t i = 0; i < kSoundPlayerCount; ++i) {
        s0::velm_sound_player{mem, s0::player_address(mem, i)}.fade = kNotFading;
    }
    mem.set_u32(s0::kUpdatePassSwitch, 1);
    mem.set_u32(s0::kDrawPassSwitch, 1);
    mem.set_u32(s0::kQueueEntries, kSoundRequests);
    mem.set_s32(s0::kQueueSize, kSoundRequestCount);
}

void start_first_game_process(std::uint8_t* rdram, guest_context* ctx, std::uint32_t mode, std::uint32_t argument) {
    const GuestMemory mem{rdram};
    mem.set_u32(s0::kCartridgeHandleWord, GuestCall{rdram, ctx}.call(pi_handle_create_runtime).v0());
    GuestCall{rdram, ctx}
        .arg(s0::kRomDmaReplyQueue)
        .arg(s0::kRomDmaReplyBuffer)
        .arg(1)
        .call(message_queue_create_runtime);
    GuestCall{rdram, ctx}.arg(mode).arg(argument).call(velm_game_mode_set);
    GuestCall{rdram, ctx}.call(velm_process_init_all);
    GuestCall{rdram, ctx}.arg(0).arg(s0::fn::velm_initial_game_process).arg(s0::kUpdatePass).call(velm_process_fill);
    GuestCall{rdram, ctx}.arg(0).call(velm_process_release);
}

void run_update_processes(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_s32(s0::kQueueRead, mem.s32(s0::kQueueWrite));
    mem.set_u32(s0::kDrawnFlag, 0);
    GuestCall{rdram, ctx}.arg(s0::kUpdatePass).call(velm_process_run_pass);
}

void run_pending_mode_switch(std::uint8_t* rdram, guest_context* ctx) {
    if (GuestMemory{rdram}.u32(s0::kPendingSwitch) != s0::kNoSwitch) {
        GuestCall{rdram, ctx}.arg(0).call(velm_mode_switch_step);
    }
}

void run_update_pass(std::uint8_t* rdram, guest_context* ctx) {
    run_update_processes(rdram, ctx);
    run_pending_mode_switch(rdram, ctx);
}

void run_draw_pass(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const s0::velm_frame_bank bank{mem, s0::frame_bank(0)};
    mem.set_u32(s0::kCurrentBank, bank.address());
    mem.set_u32(s0::kCurrentWorkArea, bank.work_area());
    mem.set_u32(s0::kDisplayListPointer, bank.display_list());
    for (const std::uint32_t word : s0::kPerFrameWords) {
        mem.set_u32(word, 0);
    }
    GuestCall{rdram, ctx}.arg(s0::kDrawPass).call(velm_process_run_pass);
    mem.set_u32(s0::kDrawnFlag, 1);
}

}  // namespace test_support
