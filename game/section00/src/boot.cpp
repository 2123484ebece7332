// The boot chain. The entry clears the BSS and jumps to the boot routine, which checks the build
// against the console's TV type, clears RAM and starts the idle thread; the idle thread starts the
// main thread, which sets every game system up and becomes the game loop.
#include "game/section00/boot.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/frame_services.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_loop.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/random_angles.h"
#include "game/section00/rumble.h"
#include "game/section00/scene_reset.h"
#include "game/section00/scheduler.h"
#include "game/section00/screen_fade.h"
#include "game/section00/serial_glue.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/strings.h"
#include "game/section00/text_output.h"
#include "game/section00/voice_manager.h"
#include "osemu/threads.h"
#include "runtime/guest_address_map.h"
#include "runtime/guest_call.h"
#include "runtime/os_calls.h"
#include "runtime/overlays.h"
#include "runtime/sections.h"

#include <array>
#include <bit>

using namespace game::section00;

namespace {

constexpr std::uint32_t kBssSize = 0x80230;
constexpr std::uint32_t kRamClearStart = 0x800FECB0;
constexpr std::uint32_t kRamClearEnd = kGuestExpansionRamBase;

// Kernel records the boot clears once more, each the size the game gives it.
struct ClearedRecord {
    std::uint32_t address;
    std::uint32_t size;
};
constexpr std::array<ClearedRecord, 14> kClearedRecords{{
    {kScheduler, velm_scheduler::kSize},
    {kSchedulerCommandQueueWord, 4},
    {kGameLoopClient, 8},
    {kGameLoopQueue, 24},
    {kGameLoopQueueBuffer, 32},
    {0x801715B0, 1664},
    {0x801B1420, 4},
    {0x801AA624, 8},
    {0x801A9C90, 24},
    {0x801A39B8, 32},
    {0x801A4590, 800},  // the PI manager's message buffer
    {0x801B1438, 24},   // and its queue
    {kRomDmaReplyQueue, 24},
    {kRomDmaReplyBuffer, 4},
}};

// TV types the build variants were made for; any other variant passes.
struct VideoStandard {
    std::uint32_t variant;
    std::uint32_t tv_type;
};
constexpr std::array<VideoStandard, 3> kVideoStandards{{{0, 1}, {1, 0}, {2, 2}}};

bool video_standard_fits(GuestMemory mem) {
    const std::uint32_t variant = mem.u32(kBuildVariant);
    for (const VideoStandard& standard : kVideoStandards) {
        if (standard.variant == variant) {
            return mem.u32(kTvType) == standard.tv_type;
        }
    }
    return true;
}

void clear_words(GuestMemory mem, std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t address = from; address < to; address += 4) {
        mem.set_u32(address, 0);
    }
}

void create_thread(std::uint8_t* rdram, guest_context* ctx, const GameThread& thread, std::uint32_t entry,
                   std::uint32_t argument) {
    GuestCall{rdram, ctx}
        .arg(thread.record)
        .arg(thread.id)
        .arg(entry)
        .arg(argument)
        .arg(thread.stack_top)
        .arg(thread.priority)
        .call_os<thread_create_runtime>();
    GuestCall{rdram, ctx}.arg(thread.record).call_os<thread_start_runtime>();
}

// Video mode indices into the game's 80-byte mode records.
constexpr std::uint32_t kModeIndexVariant0 = 2;
constexpr std::uint32_t kModeIndexVariant1 = 16;
constexpr std::uint32_t kModeIndexVariant2Tv1 = 2;
constexpr std::uint32_t kModeIndexVariant2 = 30;
constexpr std::uint32_t kRetraceInterval = 1;

std::uint32_t video_mode_index(GuestMemory mem) {
    switch (mem.u32(kBuildVariant)) {
        case 0:
            return kModeIndexVariant0;
        case 1:
            return kModeIndexVariant1;
        default:
            return mem.u32(kTvType) == kTvTypeNtsc ? kModeIndexVariant2Tv1 : kModeIndexVariant2;
    }
}

// The variant-1 build's picture: a shorter vertical scale, both fields of mode 16 started lower,
// and its VI clock.
constexpr std::uint32_t kVariant1YScaleBits = 0x3F555326;
constexpr std::uint32_t kVariant1VerticalStart = 0x00250270;
constexpr std::array<std::uint32_t, 2> kMode16VerticalStartWords{0x80077BA0, 0x80077BB4};
constexpr std::uint32_t kViClockWord = 0x80078968;
constexpr std::uint32_t kVariant1ViClock = 49656530;

constexpr std::uint32_t kRandomSeedStart = 0x4210;
constexpr std::uint32_t kRetracesPerStepAtBoot = 2;
constexpr std::uint32_t kVoiceAnyPort = 0xFFFFFFFF;

}  // namespace

void velm_entry(std::uint8_t* rdram, guest_context* ctx) {
    velm_native_function_entry_hook(rdram, ctx, fn::velm_entry, kRomAddress);
    const GuestMemory mem{rdram};
    clear_words(mem, kBssStart, kBssStart + kBssSize);
    const std::uint64_t caller_sp = ctx->r[reg::sp];
    ctx->r[reg::sp] = guest_sext32(kBootStackTop);
    // The entry jumps to the boot routine through a register, so it goes through the lookup.
    GuestCall{rdram, ctx}.call_at(fn::velm_boot);
    ctx->r[reg::sp] = caller_sp;
}

void velm_boot(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t argument = GuestArgs{rdram, ctx}.u32(0);
    const GuestMemory mem{rdram};
    // On the console the boot thread would idle forever. Here the boot runs on the runtime's Game
    // Start Thread, which must stay free to take the exit or a reset: the boot ends without
    // starting any game thread, so the game never starts.
    if (!video_standard_fits(mem)) {
        return;
    }
    clear_words(mem, kRamClearStart, kRamClearEnd);
    for (const ClearedRecord& record : kClearedRecords) {
        GuestCall{rdram, ctx}.arg(record.address).arg(0u).arg(record.size).call(velm_memset);
    }
    for (const GameThread* thread : {&kSchedulerThread, &kIdleThread, &kMainThread}) {
        clear_words(mem, thread->stack_bottom, thread->stack_top);
    }
    mem.set_u32(kPreNmiFlag, 0);
    mem.set_u32(kAssetHighestIndex, 0);
    create_thread(rdram, ctx, kIdleThread, fn::velm_idle_thread, argument);
}

void velm_idle_thread(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t argument = GuestArgs{rdram, ctx}.u32(0);
    // The PI manager would be created here; the runtime serves cartridge transfers itself.
    GuestMemory{rdram}.set_u32(kCartridgeHandleWord, GuestCall{rdram, ctx}.call_os<pi_handle_create_runtime>().v0());
    create_thread(rdram, ctx, kMainThread, fn::velm_main_thread, argument);
    GuestCall{rdram, ctx}.arg(0u).arg(kIdlePriority).call_os<thread_set_priority_runtime>();
    osemu::park_current_thread(rdram);
}

void velm_main_thread(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_memory_layout_set_default);
    GuestCall{rdram, ctx}.call(velm_pad_queue_init);
    GuestCall{rdram, ctx}.call(velm_boot_video_and_pak_screen);
    GuestCall{rdram, ctx}.call(velm_system_queues_init);
    GuestCall{rdram, ctx}.call(velm_frame_banks_init);
    GuestCall{rdram, ctx}.call(velm_pad_init);
    GuestCall{rdram, ctx}.call(velm_video_standard_adjust);
    GuestCall{rdram, ctx}.call(velm_sound_start);
    GuestCall{rdram, ctx}.arg(kVoiceAnyPort).call(velm_voice_boot_init);
    GuestCall{rdram, ctx}.call(velm_rumble_boot_probe);
    GuestCall{rdram, ctx}.call(velm_scene_heap_init);
    GuestCall{rdram, ctx}.call(velm_perf_reset);
    GuestCall{rdram, ctx}.call(velm_fade_init);
    GuestCall{rdram, ctx}.call(velm_fb_background_off);
    mem.set_u32(kRetracesPerStep, kRetracesPerStepAtBoot);
    mem.set_u16(kRandomState, kRandomSeedStart);
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_pass_enabled);
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_update_pass_enabled);
    mem.set_u32(kPendingSwitch, kNoSwitch);
    GuestCall{rdram, ctx}.call(velm_process_init_all);
    GuestCall{rdram, ctx}
        .arg(0u)
        .arg(fn::velm_initial_game_process)
        .arg(static_cast<std::uint32_t>(kUpdatePass))
        .call(velm_process_fill);
    GuestCall{rdram, ctx}.arg(0u).call(velm_process_start);
    mem.set_u32(kGameMode, 0);
    GuestCall{rdram, ctx}.call(velm_game_loop);
}

void velm_system_queues_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(kRomDmaReplyQueue).arg(kRomDmaReplyBuffer).arg(1).call_os<message_queue_create_runtime>();
    GuestCall{rdram, ctx}
        .arg(kGameLoopQueue)
        .arg(kGameLoopQueueBuffer)
        .arg(kGameLoopQueueCapacity)
        .call_os<message_queue_create_runtime>();
    GuestCall{rdram, ctx}
        .arg(kScheduler)
        .arg(kSchedulerThread.stack_top)
        .arg(kSchedulerThread.priority)
        .arg(video_mode_index(mem))
        .arg(kRetraceInterval)
        .call(velm_scheduler_create);
    GuestCall{rdram, ctx}.arg(kScheduler).arg(kGameLoopClient).arg(kGameLoopQueue).call(velm_scheduler_add_client);
    mem.set_u32(kSchedulerCommandQueueWord,
                GuestCall{rdram, ctx}.arg(kScheduler).call(velm_scheduler_get_cmd_queue).v0());
}

void velm_video_standard_adjust(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.u32(kBuildVariant) != 1) {
        return;
    }
    GuestCall{rdram, ctx}.f12(std::bit_cast<float>(kVariant1YScaleBits)).call(velm_vi_set_y_scale);
    for (const std::uint32_t word : kMode16VerticalStartWords) {
        mem.set_u32(word, kVariant1VerticalStart);
    }
    mem.set_u32(kViClockWord, kVariant1ViClock);
}
