#include "runtime/os_calls.h"

#include "hardware_runtime/events.h"
#include "osemu/callbacks.h"
#include "osemu/controllers.h"
#include "osemu/errors.h"
#include "osemu/interrupts.h"
#include "osemu/message_queue.h"
#include "osemu/os_records.h"
#include "osemu/pif.h"
#include "osemu/threads.h"
#include "osemu/timers.h"
#include "runtime/guest_call.h"
#include "runtime/guest_record.h"
#include "runtime/rom.h"
#include "runtime/runtime.h"
#include "runtime/save.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

namespace {

constexpr std::uint32_t kEepromBlockSize = 8;

struct CartridgeHandle : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint8_t> type{this, 4};
    GuestField<std::uint8_t> latency{this, 9};
    GuestField<std::uint32_t> bus_base{this, 12};
};

std::atomic<bool> g_ram_dump_switch{false};

void require_eeprom_save_type(const char* function) {
    if (!runtime::save_type_allows_eeprom(runtime::get_save_type())) {
        osemu::report_error("Attempted to use EEPROM saving with other save type");
        osemu::error_exit("eep", __LINE__, function, 1);
    }
}

// The EEPROM block calls: block a1, guest buffer a2, byte count a3. v0 = 0, or -1 when the range
// does not lie inside the EEPROM (nothing copied).
template <bool kWrite>
void eeprom_transfer(std::uint8_t* rdram, guest_context* ctx, const char* function) {
    require_eeprom_save_type(function);
    const GuestArgs args{rdram, ctx};
    const std::uint64_t offset = static_cast<std::uint64_t>(args.u32(1)) * kEepromBlockSize;
    const std::uint32_t buffer = args.u32(2);
    const std::uint32_t count = args.u32(3);
    bool ok = false;
    if (offset > 0xFFFFFFFFu) {
        std::fprintf(stderr, "EEPROM block %u is out of range\n", args.u32(1));
    } else if constexpr (kWrite) {
        ok = runtime::write_ram_to_save(rdram, buffer, static_cast<std::uint32_t>(offset), count);
    } else {
        ok = runtime::read_save_to_ram(rdram, buffer, static_cast<std::uint32_t>(offset), count);
    }
    guest_return_s32(ctx, ok ? 0 : -1);
}

void write_ram_dump(std::uint8_t* rdram, std::uint32_t task) {
    char name[32];
    std::snprintf(name, sizeof name, "ramdump%08X.bin", task);
    std::vector<std::uint8_t> bytes(0x800000);
    GuestMemory{rdram}.read_be(kGuestRamBase, bytes);
    std::ofstream out(runtime::get_program_folder() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

void eeprom_probe_runtime(std::uint8_t*, guest_context* ctx) {
    switch (runtime::get_save_type()) {
        case runtime::SaveType::Eep4k:
            guest_return(ctx, 1);
            break;
        case runtime::SaveType::Eep16k:
        case runtime::SaveType::AllowAll:
            guest_return(ctx, 2);
            break;
        default:
            guest_return(ctx, 0);
            break;
    }
}

void osEepromLongWrite_runtime(std::uint8_t* rdram, guest_context* ctx) {
    eeprom_transfer<true>(rdram, ctx, "osEepromLongWrite_runtime");
}

void osEepromLongRead_runtime(std::uint8_t* rdram, guest_context* ctx) {
    eeprom_transfer<false>(rdram, ctx, "osEepromLongRead_runtime");
}

void pi_dma_start_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const CartridgeHandle handle{rdram, args.u32(0)};
    const osemu::velm_os_io_mesg message{rdram, args.u32(1)};
    const std::uint32_t direction = args.u32(2);
    const std::uint32_t queue = message.reply_queue;
    const std::uint32_t ram = message.ram_address;
    const std::uint32_t device = (handle.bus_base | message.device_address) & 0x1FFFFFFFu;
    const std::uint32_t size = message.size;
    {
        // A reset never wipes guest RAM in the middle of a transfer.
        std::lock_guard lock(osemu::get_events_context().renderer_mutex);
        runtime::do_dma(rdram, queue, message.address(), ram, device, size, direction);
    }
    guest_return(ctx, 0);
}

namespace runtime {

namespace {

// A joined copy stops here for a delivery point and a chance for higher-priority threads, so a
// copy of megabytes holds back what host threads post for no longer than this much copying (tens
// of microseconds). Each stop costs its checks on caches the copy has just gone through, which at
// 64 KiB cost a tenth of the copy's speed.
constexpr std::uint32_t kJoinedCopyBytes = 0x40000;

// One joined copy of up to kJoinedCopyBytes; 0 where the chunks must go their own way.
std::uint32_t join_once(std::uint8_t* rdram, std::uint32_t handle_address, std::uint32_t message_address,
                        std::uint32_t queue, std::uint32_t ram, std::uint32_t cartridge, std::uint32_t size,
                        std::uint32_t chunk) {
    if (!osemu::completions_come_straight_back(rdram, queue)) {
        return 0;
    }
    const std::uint32_t bytes = size <= kJoinedCopyBytes ? size : kJoinedCopyBytes - kJoinedCopyBytes % chunk;
    if (bytes == 0) {
        return 0;
    }
    // Each chunk's bus address is the handle's base OR its cartridge address; as one copy that is a
    // sum only where the base shares no bit with any address of the range.
    const std::uint32_t base = CartridgeHandle{rdram, handle_address}.bus_base & 0x1FFFFFFFu;
    const std::uint64_t end = std::uint64_t{cartridge} + bytes;
    if (end > kCartridgeBusBase || (base & (std::bit_ceil(end) - 1)) != 0 || base + end > 0x20000000u ||
        base + cartridge < kCartridgeBusBase || ram < kGuestRamBase || !guest_range_in_window(ram, bytes)) {
        return 0;
    }
    {
        std::lock_guard lock(osemu::get_events_context().renderer_mutex);
        read_rom_to_ram(rdram, ram, base + cartridge, bytes);
    }
    const std::uint32_t last = (bytes - 1) / chunk * chunk;
    osemu::velm_os_io_mesg message{rdram, message_address};
    message.priority = 0;
    message.reply_queue = queue;
    message.ram_address = ram + last;
    message.device_address = cartridge + last;
    message.size = bytes - last;
    osemu::pass_completions_back(rdram, queue, message_address, (bytes + chunk - 1) / chunk);
    return bytes;
}

}  // namespace

std::uint32_t join_cartridge_chunks(std::uint8_t* rdram, std::uint32_t handle_address, std::uint32_t message_address,
                                    std::uint32_t queue, std::uint32_t ram, std::uint32_t cartridge, std::uint32_t size,
                                    std::uint32_t chunk) {
    // Which functions answer the two calls is settled before the copy: nothing a thread does
    // while the copy yields puts a stand-in in their place.
    if (size == 0 || chunk == 0 || get_function(os_call_address<pi_dma_start_runtime>) != &pi_dma_start_runtime ||
        get_function(os_call_address<message_receive_runtime>) != &message_receive_runtime) {
        return 0;
    }
    std::uint32_t done = 0;
    while (done < size) {
        const std::uint32_t joined =
            join_once(rdram, handle_address, message_address, queue, ram + done, cartridge + done, size - done, chunk);
        if (joined == 0) {
            break;
        }
        done += joined;
    }
    return done;
}

}  // namespace runtime

void pi_handle_create_runtime(std::uint8_t* rdram, guest_context* ctx) {
    CartridgeHandle handle{rdram, runtime::kCartridgeHandleAddress};
    handle.type = 0;
    handle.latency = 0;
    handle.bus_base = 0xB0000000u;
    guest_return(ctx, runtime::kCartridgeHandleAddress);
}

void audio_remaining_length_runtime(std::uint8_t*, guest_context* ctx) {
    guest_return(ctx, osemu::audio_remaining_length());
}

void audio_set_frequency_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t hz = GuestArgs{rdram, ctx}.u32(0);
    osemu::audio_set_frequency(hz);
    guest_return(ctx, hz);
}

void audio_queue_buffer_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    osemu::audio_queue_buffer(rdram, args.u32(0), args.u32(1));
    guest_return(ctx, 0);
}

void controller_acknowledge_runtime(std::uint8_t*, guest_context* ctx) {
    guest_return_s32(ctx, osemu::controller_start_query());
}

void controller_query_runtime(std::uint8_t* rdram, guest_context* ctx) {
    osemu::controller_query(rdram, GuestArgs{rdram, ctx}.u32(0));
}

void controller_start_read_runtime(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, osemu::controller_start_read(rdram, GuestArgs{rdram, ctx}.u32(0)));
}

void controller_read_data_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t array = GuestArgs{rdram, ctx}.u32(0);
    std::array<osemu::PadData, osemu::kControllerPorts> pads{};
    // Ports the read leaves alone must not reach the game as if they answered.
    for (auto& pad : pads) {
        pad.error = osemu::kControllerErrorNoResponse;
    }
    osemu::controller_read(pads);
    for (std::uint32_t port = 0; port < pads.size(); ++port) {
        const osemu::PadData& pad = pads[port];
        if (pad.error != osemu::kControllerErrorNone) {
            continue;
        }
        osemu::velm_os_cont_pad record{rdram, array + osemu::velm_os_cont_pad::kSize * port};
        record.buttons = pad.buttons;
        record.stick_x = pad.stick_x;
        record.stick_y = pad.stick_y;
        record.error = 0;
    }
}

void controller_init_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    std::uint8_t mask = 0;
    const std::int32_t result = osemu::controller_init(rdram, args.u32(0), &mask, args.u32(2));
    GuestMemory{rdram}.set_u8(args.u32(1), mask);
    guest_return_s32(ctx, result);
}

void controller_set_count_runtime(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, osemu::controller_set_channels(GuestArgs{rdram, ctx}.u32(0) & 0xFF));
}

void virtual_to_physical_runtime(std::uint8_t* rdram, guest_context* ctx) {
    ctx->r[reg::v0] = osemu::physical_address(GuestArgs{rdram, ctx}.u32(0));
}

void message_queue_create_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    osemu::create_message_queue(rdram, args.u32(0), args.u32(1), args.s32(2));
}

void message_receive_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    guest_return_s32(ctx, osemu::receive_message(rdram, args.u32(0), args.u32(1), args.s32(2)));
}

void message_send_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    guest_return_s32(ctx, osemu::send_message(rdram, args.u32(0), args.u32(1), args.s32(2)));
}

void event_set_message_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    osemu::set_event_message(args.u32(0), args.u32(1), args.u32(2));
}

void clock_count_runtime(std::uint8_t*, guest_context* ctx) {
    ctx->r[reg::v0] = static_cast<std::uint32_t>(osemu::count_since_start());
}

void sp_task_start_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t task = GuestArgs{rdram, ctx}.u32(0);
    if (g_ram_dump_switch.exchange(false)) {
        write_ram_dump(rdram, task);
    }
    osemu::start_sp_task(rdram, task);
}

void thread_create_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    osemu::create_guest_thread(rdram, args.u32(0), args.s32(1), args.u32(2), args.u32(3), args.u32(4), args.s32(5));
}

void thread_set_priority_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    osemu::set_guest_thread_priority(rdram, args.u32(0), args.s32(1));
}

void thread_start_runtime(std::uint8_t* rdram, guest_context* ctx) {
    osemu::start_guest_thread(rdram, GuestArgs{rdram, ctx}.u32(0));
}

void vi_get_current_framebuffer_runtime(std::uint8_t*, guest_context* ctx) {
    guest_return(ctx, osemu::vi_current_framebuffer());
}

void vi_get_next_framebuffer_runtime(std::uint8_t*, guest_context* ctx) {
    guest_return(ctx, osemu::vi_next_framebuffer());
}

void vi_set_event_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    osemu::vi_set_event(args.u32(0), args.u32(1), args.u32(2));
}

void vi_set_mode_runtime(std::uint8_t* rdram, guest_context* ctx) {
    osemu::vi_set_mode(rdram, GuestArgs{rdram, ctx}.u32(0));
}

void vi_set_special_features_runtime(std::uint8_t* rdram, guest_context* ctx) {
    osemu::vi_set_special_features(GuestArgs{rdram, ctx}.u32(0));
}

void vi_swap_buffer_runtime(std::uint8_t* rdram, guest_context* ctx) {
    osemu::vi_swap_buffer(GuestArgs{rdram, ctx}.u32(0));
}

void vi_blank_runtime(std::uint8_t* rdram, guest_context* ctx) { osemu::vi_blank(GuestArgs{rdram, ctx}.u32(0)); }

void controller_pak_probe_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    guest_return_s32(ctx, osemu::controller_pak_probe(rdram, args.u32(0), args.u32(1), args.s32(2)));
}

void null_service_runtime(std::uint8_t*, guest_context*) {}

void velm_native_si_start_dma(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    guest_return_s32(ctx, osemu::si_start_dma(rdram, args.u32(0), args.u32(1)));
}

// a0 a guest address of RAM or of the cartridge; the word there, as the bus reads it.
void velm_native_bus_load_word(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, osemu::bus_load_word(rdram, GuestArgs{rdram, ctx}.u32(0)));
}

void si_disable_interrupts_runtime(std::uint8_t*, guest_context* ctx) {
    guest_return(ctx, osemu::si_disable_interrupts());
}

void si_restore_interrupts_runtime(std::uint8_t* rdram, guest_context* ctx) {
    osemu::si_restore_interrupts(rdram, GuestArgs{rdram, ctx}.u32(0));
}

void rdp_set_buffer_runtime(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint64_t length = (static_cast<std::uint64_t>(args.u32(2)) << 32) | args.u32(3);
    guest_return_s32(ctx, osemu::rdp_set_buffer(args.u32(0), length));
}

void rsp_set_pc_runtime(std::uint8_t*, guest_context* ctx) { guest_return_s32(ctx, osemu::rsp_set_pc()); }

namespace runtime {

namespace {
#define VELM_OS_CALL_ENTRY(name, address) OsCallReplacement{#name, address, &::name},
constexpr OsCallReplacement kReplacements[] = {VELM_OS_CALLS(VELM_OS_CALL_ENTRY)};
#undef VELM_OS_CALL_ENTRY
}  // namespace

std::span<const OsCallReplacement> os_call_replacements() { return kReplacements; }

guest_func find_os_call(std::string_view name) {
    for (const auto& entry : kReplacements) {
        if (entry.name == name) {
            return entry.func;
        }
    }
    return nullptr;
}

void set_ram_dump_on_task_start(bool on) { g_ram_dump_switch.store(on); }

}  // namespace runtime
