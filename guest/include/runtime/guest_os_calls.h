#pragma once
// The console OS library functions the runtime replaces, by name and by the guest address of the
// library function each takes the place of: what translated code needs to call one
// (`GuestCall::call_os<message_receive_runtime>()`). The runtime defines the replacements
// (runtime/os_calls.h).

#include "runtime/guest_context.h"

#include <cstdint>

// name, guest address of the replaced library function (0: called by name from translated code)
#define VELM_OS_CALLS(X)                              \
    X(eeprom_probe_runtime, 0x8004E700)               \
    X(osEepromLongWrite_runtime, 0x8004E780)          \
    X(osEepromLongRead_runtime, 0x8004E870)           \
    X(pi_dma_start_runtime, 0x8004ED00)               \
    X(pi_handle_create_runtime, 0x8004EDA0)           \
    X(audio_remaining_length_runtime, 0x800511C0)     \
    X(audio_set_frequency_runtime, 0x800511E0)        \
    X(audio_queue_buffer_runtime, 0x80051300)         \
    X(controller_acknowledge_runtime, 0x80055570)     \
    X(controller_query_runtime, 0x800555F0)           \
    X(controller_start_read_runtime, 0x80055610)      \
    X(controller_read_data_runtime, 0x80055698)       \
    X(controller_init_runtime, 0x800557F0)            \
    X(controller_set_count_runtime, 0x80055B00)       \
    X(virtual_to_physical_runtime, 0x80055B60)        \
    X(message_queue_create_runtime, 0x80058270)       \
    X(message_receive_runtime, 0x800583E0)            \
    X(message_send_runtime, 0x80058510)               \
    X(event_set_message_runtime, 0x80058640)          \
    X(clock_count_runtime, 0x80058790)                \
    X(sp_task_start_runtime, 0x800589AC)              \
    X(thread_create_runtime, 0x80058CE0)              \
    X(thread_set_priority_runtime, 0x80058DD0)        \
    X(thread_start_runtime, 0x80058EA0)               \
    X(vi_get_current_framebuffer_runtime, 0x800595F0) \
    X(vi_get_next_framebuffer_runtime, 0x80059630)    \
    X(vi_set_event_runtime, 0x800599B0)               \
    X(vi_set_mode_runtime, 0x80059A10)                \
    X(vi_set_special_features_runtime, 0x80059A60)    \
    X(vi_swap_buffer_runtime, 0x80059C20)             \
    X(vi_blank_runtime, 0x80059F80)                   \
    X(controller_pak_probe_runtime, 0x8005B4F4)       \
    X(null_service_runtime, 0x8005DF98)               \
    X(velm_native_si_start_dma, 0)                    \
    X(velm_native_bus_load_word, 0)                   \
    X(si_disable_interrupts_runtime, 0)               \
    X(si_restore_interrupts_runtime, 0)               \
    X(rdp_set_buffer_runtime, 0)                      \
    X(rsp_set_pc_runtime, 0)

#define VELM_DECLARE_OS_CALL(name, address) void name(std::uint8_t* rdram, guest_context* ctx);
VELM_OS_CALLS(VELM_DECLARE_OS_CALL)
#undef VELM_DECLARE_OS_CALL

namespace runtime {

// The guest address of the library function a replacement takes the place of; 0 for the calls that
// translated code makes by name. Translated code calls a replacement at its address
// (`GuestCall::call_os<message_receive_runtime>()`), where a test may stand in for it.
template <guest_func F>
inline constexpr std::uint32_t os_call_address = 0;
#define VELM_OS_CALL_ADDRESS(name, address) \
    template <>                             \
    inline constexpr std::uint32_t os_call_address<name> = address;
VELM_OS_CALLS(VELM_OS_CALL_ADDRESS)
#undef VELM_OS_CALL_ADDRESS

}  // namespace runtime
