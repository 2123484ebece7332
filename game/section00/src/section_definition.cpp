// Section 0's function list: every guest address a translated function of section 0 answers at,
// aliases included, each entered with function_at(function, kRamAddress, guest address, MIPS size).
#include "game/section.h"
#include "game/section00/addresses.h"
#include "game/section00/boot.h"
#include "game/section00/collision.h"
#include "game/section00/controller_tables.h"
#include "game/section00/division.h"
#include "game/section00/frame_build.h"
#include "game/section00/frame_services.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_loop.h"
#include "game/section00/game_modes.h"
#include "game/section00/math.h"
#include "game/section00/matrix.h"
#include "game/section00/printf.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rom_dma.h"
#include "game/section00/rom_items.h"
#include "game/section00/rumble.h"
#include "game/section00/save_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/scheduler.h"
#include "game/section00/serial_glue.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/strings.h"
#include "game/section00/voice_manager.h"
#include "runtime/os_calls.h"

#include <vector>

namespace {

using game::function_at;
using namespace game::section00;

const std::vector<runtime::FunctionEntry> kTranslatedFunctions = {
    // Random numbers and angles.
    function_at(velm_random_below, kRamAddress, 0x8003196C, 0),
    function_at(velm_atan, kRamAddress, 0x8003175C, 0),
    function_at(velm_atan2_deg, kRamAddress, 0x80031884, 0),
    function_at(velm_atan2_deg360, kRamAddress, 0x80031AA4, 0),
    function_at(velm_atan2_deg_reverse, kRamAddress, 0x80031A58, 0),
    function_at(velm_atan2_deg_reverse_minus90, kRamAddress, 0x80031AE0, 0),
    function_at(velm_angle_add_wrap360, kRamAddress, 0x80031A0C, 0),
    function_at(velm_angle_fold_right_half, kRamAddress, 0x80031BD4, 0),
    function_at(velm_angle_steer_direction, kRamAddress, 0x80031C88, 0),
    function_at(velm_vector_to_angles, kRamAddress, 0x80031B38, 0),
    function_at(velm_vector_tilt_angles, kRamAddress, 0x800327A4, 0),
    // Math.
    function_at(velm_sqrtf, kRamAddress, 0x80055BC0, 0),
    function_at(velm_cosf, kRamAddress, 0x80055BD0, 0),
    function_at(velm_sinf, kRamAddress, 0x80057A80, 0),
    function_at(velm_return_zero, kRamAddress, 0x800511D0, 0),
    function_at(velm_return_zero, kRamAddress, 0x80058A00, 0),
    // Matrices.
    function_at(velm_mtxf_identity, kRamAddress, 0x80059FE0, 0),
    function_at(velm_mtxf_to_fixed, kRamAddress, 0x8005A040, 0),
    function_at(velm_mtx_fixed_to_float, kRamAddress, 0x8005A0C0, 0),
    function_at(velm_mtxf_multiply, kRamAddress, 0x8005A140, 0),
    function_at(velm_mtxf_scale, kRamAddress, 0x8005A240, 0),
    function_at(velm_vec3_normalize, kRamAddress, 0x8005A2A0, 0),
    function_at(velm_mtxf_translate, kRamAddress, 0x8005A300, 0),
    function_at(velm_mtxf_transform_point, kRamAddress, 0x8005A360, 0),
    function_at(velm_mtxf_rotate_axis, kRamAddress, 0x8005A410, 0),
    function_at(velm_mtx_look_at, kRamAddress, 0x800560A0, 0),
    function_at(velm_mtxf_look_at_hilite, kRamAddress, 0x80056430, 0),
    function_at(velm_mtx_look_at_hilite, kRamAddress, 0x80056DB4, 0),
    function_at(velm_mtxf_look_at_reflect, kRamAddress, 0x80056E90, 0),
    function_at(velm_mtx_look_at_reflect, kRamAddress, 0x80057408, 0),
    function_at(velm_mtx_perspective, kRamAddress, 0x800578B0, 0),
    // Memory, strings and buffer printing.
    function_at(velm_copy_bytes, kRamAddress, 0x80057D60, 0),
    function_at(velm_zero_bytes, kRamAddress, 0x80058080, 0),
    function_at(velm_strchr, kRamAddress, 0x80058120, 0),
    function_at(velm_strlen, kRamAddress, 0x80058160, 0),
    function_at(velm_memcpy, kRamAddress, 0x80058184, 0),
    function_at(velm_sprintf, kRamAddress, 0x800581B0, 0),
    function_at(velm_sprintf_sink, kRamAddress, 0x80058208, 0),
    function_at(velm_vi_set_y_scale, kRamAddress, 0x80059BD0, 0),
    function_at(velm_memset, kRamAddress, 0x80061F90, 0),
    function_at(velm_bytes_differ, kRamAddress, 0x8005F8C0, 0),
    // Formatted printing.
    function_at(velm_print_format, kRamAddress, 0x8005F9D0, 0),
    function_at(velm_lib_8005FF50, kRamAddress, 0x8005FF50, 0),
    function_at(velm_print_integer, kRamAddress, 0x800610D0, 0),
    function_at(velm_print_float, kRamAddress, 0x80061320, 0),
    function_at(velm_float_unscale, kRamAddress, 0x8006176C, 0),
    function_at(velm_print_float_field, kRamAddress, 0x80061804, 0),
    // Division and conversion.
    function_at(velm_ldiv, kRamAddress, 0x80061DD0, 0),
    function_at(velm_lldiv, kRamAddress, 0x80061E54, 0),
    function_at(velm_u64_divide, kRamAddress, 0x800623D0, 0),
    function_at(velm_u64_remainder, kRamAddress, 0x800623F0, 0),
    function_at(velm_s64_divide, kRamAddress, 0x80062260, 0),
    function_at(velm_u64_divrem_wide, kRamAddress, 0x80062098, 0),
    function_at(velm_u64_divrem_narrow, kRamAddress, 0x80062194, 0),
    function_at(velm_float_to_int64, kRamAddress, 0x80062430, 0),
    // Controller input tables.
    function_at(velm_pad_queue_init, kRamAddress, 0x80030168, 0),
    function_at(velm_pad_init, kRamAddress, 0x800301B0, 0),
    function_at(velm_pad_read, kRamAddress, 0x80030324, 0),
    function_at(velm_pad_accumulate, kRamAddress, 0x80030380, 0),
    function_at(velm_pad_latch, kRamAddress, 0x800304A8, 0),
    function_at(velm_pad_edges, kRamAddress, 0x800305E0, 0),
    function_at(velm_pad_select_current, kRamAddress, 0x800300C4, 0),
    function_at(velm_stick_repeat_reset, kRamAddress, 0x80042B58, 0),
    function_at(velm_stick_repeat_read, kRamAddress, 0x80042B90, 0),
    function_at(velm_pad_tables_clear, kRamAddress, 0x80042A9C, 0),
    // Scene reset, game-mode bytes, controller repeat and frame rectangles.
    function_at(velm_scene_reset_managers, kRamAddress, 0x80031670, 0),
    function_at(velm_set_draw_pass_enabled, kRamAddress, 0x80031658, 0),
    function_at(velm_set_update_pass_enabled, kRamAddress, 0x80031664, 0),
    function_at(velm_scene_clear_input_words, kRamAddress, 0x80030FE0, 0),
    function_at(velm_scene_records_reset, kRamAddress, 0x8002EFF4, 0),
    function_at(velm_game_mode_set, kRamAddress, 0x800314B4, 0),
    function_at(velm_game_mode_get_arg, kRamAddress, 0x800314CC, 0),
    function_at(velm_game_mode_bytes_init, kRamAddress, 0x80031488, 0),
    function_at(velm_pad_repeat_update, kRamAddress, 0x80030DF4, 0),
    function_at(velm_pad_repeat_update_all, kRamAddress, 0x80030FA8, 0),
    function_at(velm_pad_repeat_reset, kRamAddress, 0x80030DBC, 0),
    function_at(velm_draw_filled_rect, kRamAddress, 0x800310DC, 0),
    function_at(velm_draw_screen_frame, kRamAddress, 0x800312EC, 0),
    function_at(velm_do_nothing, kRamAddress, 0x80030CC0, 0),
    // Service wrappers.
    function_at(velm_sound_start, kRamAddress, 0x80042800, 0),
    function_at(velm_sound_update, kRamAddress, 0x8004281C, 0),
    function_at(velm_object_play_sound, kRamAddress, 0x80042838, 0),
    function_at(velm_object_stop_sound, kRamAddress, 0x80042894, 0),
    function_at(velm_object_sound_set_param, kRamAddress, 0x800428C8, 0),
    function_at(velm_object_work_init, kRamAddress, 0x80042CAC, 0),
    function_at(velm_object_setup_fixed_part, kRamAddress, 0x800428FC, 0),
    function_at(velm_object_turn_step, kRamAddress, 0x80042954, 0),
    function_at(velm_object_draw_simple, kRamAddress, 0x800429B4, 0),
    function_at(velm_image_block_pixels, kRamAddress, 0x800282EC, 0),
    function_at(velm_image_block_palette, kRamAddress, 0x80028320, 0),
    function_at(velm_image_block_width, kRamAddress, 0x8002833C, 0),
    function_at(velm_image_block_height, kRamAddress, 0x80028344, 0),
    function_at(velm_image_block_palette_count, kRamAddress, 0x8002834C, 0),
    function_at(velm_image_block_texel_bits, kRamAddress, 0x80028354, 0),
    function_at(velm_image_block_read_header, kRamAddress, 0x80028370, 0),
    function_at(velm_texel_size_not_4bit, kRamAddress, 0x8002841C, 0),
    function_at(velm_light_set_direction, kRamAddress, 0x80027B84, 0),
    function_at(velm_set_view_light_params, kRamAddress, 0x80027C94, 0),
    function_at(velm_debug_print, kRamAddress, 0x80027B70, 0),
    function_at(velm_debug_print, kRamAddress, 0x80058248, 0),
    function_at(velm_fb_background_off, kRamAddress, 0x80028434, 0),
    function_at(velm_after_pre_nmi, kRamAddress, 0x8005DEC0, 0),
    // Progress record and save slots.
    function_at(velm_game_state_new, kRamAddress, 0x80042F20, 0),
    function_at(velm_save_store_game_state, kRamAddress, 0x80043800, 0),
    function_at(velm_save_load_game_state, kRamAddress, 0x80043A58, 0),
    function_at(velm_save_copy_slot, kRamAddress, 0x80043CB0, 0),
    function_at(velm_save_slot_clear_in_use, kRamAddress, 0x80043D00, 0),
    function_at(velm_save_slot_set_in_use, kRamAddress, 0x80043D14, 0),
    function_at(velm_save_slot_in_use, kRamAddress, 0x80043D2C, 0),
    function_at(velm_save_slot_progress, kRamAddress, 0x80043D40, 0),
    function_at(velm_save_slot_play_time, kRamAddress, 0x80043D60, 0),
    function_at(velm_save_slot_count_zero, kRamAddress, 0x80043D74, 0),
    function_at(velm_save_slot_byte9, kRamAddress, 0x80043DB4, 0),
    function_at(velm_save_slot_byte_cf, kRamAddress, 0x80043DC8, 0),
    function_at(velm_save_slot_checksum, kRamAddress, 0x80043DF0, 0),
    function_at(velm_save_slot_get_checksum, kRamAddress, 0x80043E2C, 0),
    function_at(velm_save_slot_set_checksum, kRamAddress, 0x80043E40, 0),
    function_at(velm_save_slot_signature_differs, kRamAddress, 0x80043E54, 0),
    function_at(velm_save_slot_write_signature, kRamAddress, 0x80043EA0, 0),
    function_at(velm_save_read_slot, kRamAddress, 0x80043EDC, 0),
    function_at(velm_save_write_slot, kRamAddress, 0x80043F1C, 0),
    function_at(velm_save_slot_validate, kRamAddress, 0x80043FD8, 0),
    function_at(velm_save_slot_format, kRamAddress, 0x80044050, 0),
    function_at(velm_save_boot_load, kRamAddress, 0x800440A0, 0),
    // Boot video step, EEPROM access, rumble and voice managers.
    function_at(velm_boot_video_and_pak_screen, kRamAddress, 0x8003C150, 0),
    function_at(velm_pads_query_present, kRamAddress, 0x8003C1B8, 0),
    function_at(velm_eeprom_kind_differs, kRamAddress, 0x8003C894, 0),
    function_at(velm_eeprom_write, kRamAddress, 0x8003C8C0, 0),
    function_at(velm_eeprom_read, kRamAddress, 0x8003C928, 0),
    function_at(velm_rumble_motor_on, kRamAddress, 0x8003C990, 0),
    function_at(velm_rumble_motor_off, kRamAddress, 0x8003CA28, 0),
    function_at(velm_rumble_init, kRamAddress, 0x8003CACC, 0),
    function_at(velm_rumble_init_all, kRamAddress, 0x8003CBE8, 0),
    function_at(velm_rumble_boot_probe, kRamAddress, 0x8003CC20, 0),
    function_at(velm_rumble_start, kRamAddress, 0x8003CCA4, 0),
    function_at(velm_rumble_tick, kRamAddress, 0x8003CD48, 0),
    function_at(velm_voice_find_port, kRamAddress, 0x8003CF64, 0),
    function_at(velm_voice_forget_settings, kRamAddress, 0x8003CFE4, 0),
    function_at(velm_voice_unit_busy, kRamAddress, 0x8003D010, 0),
    function_at(velm_voice_open, kRamAddress, 0x8003D04C, 0),
    function_at(velm_voice_boot_init, kRamAddress, 0x8003D110, 0),
    function_at(velm_voice_set_dictionary, kRamAddress, 0x8003D1BC, 0),
    function_at(velm_voice_set_mask, kRamAddress, 0x8003D2C0, 0),
    function_at(velm_voice_set_threshold, kRamAddress, 0x8003D310, 0),
    function_at(velm_voice_start, kRamAddress, 0x8003D324, 0),
    function_at(velm_voice_stop, kRamAddress, 0x8003D354, 0),
    function_at(velm_voice_tick, kRamAddress, 0x8003D39C, 0),
    function_at(velm_voice_get_word, kRamAddress, 0x8003D5C4, 0),
    // Plane geometry and the collision mesh.
    function_at(velm_collision_set_mesh, kRamAddress, 0x8003FF40, 0),
    function_at(velm_collision_release_mesh, kRamAddress, 0x8003FF98, 0),
    function_at(velm_collision_reset_ground, kRamAddress, 0x8003FFC4, 0),
    function_at(velm_collision_reset_ceiling, kRamAddress, 0x80040018, 0),
    function_at(velm_collision_reset_no_mesh, kRamAddress, 0x8004006C, 0),
    function_at(velm_collision_copy_plane, kRamAddress, 0x800400D0, 0),
    function_at(velm_collision_query_height, kRamAddress, 0x80040104, 0),
    function_at(velm_plane_height_at, kRamAddress, 0x80031D5C, 0),
    function_at(velm_plane_from_points, kRamAddress, 0x80031DEC, 0),
    function_at(velm_planes_coincide, kRamAddress, 0x80031FA8, 0),
    function_at(velm_point_outside_triangle_xz, kRamAddress, 0x80032214, 0),
    function_at(velm_point_in_quad_xz_nonpositive, kRamAddress, 0x80032358, 0),
    function_at(velm_point_in_quad_xz_nonnegative, kRamAddress, 0x8003247C, 0),
    // Kernel: boot chain, game loop, scheduler, ROM DMA, process slots, game modes, heap,
    // resource manager, ROM items and frame build.
    function_at(velm_entry, kRamAddress, 0x80025C00, 0),
    function_at(velm_scheduler_create, kRamAddress, 0x80026670, 0),
    function_at(velm_scheduler_add_client, kRamAddress, 0x800267B8, 0),
    function_at(velm_scheduler_get_cmd_queue, kRamAddress, 0x800268A0, 0),
    function_at(velm_scheduler_thread, kRamAddress, 0x800268A8, 0),
    function_at(velm_scheduler_on_retrace, kRamAddress, 0x80026A28, 0),
    function_at(velm_scheduler_on_rsp_done, kRamAddress, 0x80026B28, 0),
    function_at(velm_scheduler_on_rdp_done, kRamAddress, 0x80026C44, 0),
    function_at(velm_scheduler_task_ready, kRamAddress, 0x80026CEC, 0),
    function_at(velm_scheduler_task_complete, kRamAddress, 0x80026D40, 0),
    function_at(velm_scheduler_append_task, kRamAddress, 0x80026DCC, 0),
    function_at(velm_scheduler_exec, kRamAddress, 0x80026E24, 0),
    function_at(velm_scheduler_yield, kRamAddress, 0x80026F2C, 0),
    function_at(velm_scheduler_select, kRamAddress, 0x80026F64, 0),
    function_at(velm_video_standard_adjust, kRamAddress, 0x80027150, 0),
    function_at(velm_mode_switch_step, kRamAddress, 0x800271B0, 0),
    function_at(velm_rom_dma, kRamAddress, 0x8002730C, 0),
    function_at(velm_boot, kRamAddress, 0x80027414, 0),
    function_at(velm_idle_thread, kRamAddress, 0x800276B0, 0),
    function_at(velm_system_queues_init, kRamAddress, 0x80027754, 0),
    function_at(velm_game_loop, kRamAddress, 0x8002787C, 0),
    function_at(velm_main_thread, kRamAddress, 0x80027A88, 0),
    function_at(velm_process_fill, kRamAddress, 0x80027FEC, 0),
    function_at(velm_process_clear, kRamAddress, 0x80028018, 0),
    function_at(velm_process_hold, kRamAddress, 0x80028040, 0),
    function_at(velm_process_start, kRamAddress, 0x80028060, 0),
    function_at(velm_process_release, kRamAddress, 0x800280BC, 0),
    function_at(velm_process_install, kRamAddress, 0x800280DC, 0),
    function_at(velm_process_init_all, kRamAddress, 0x80028178, 0),
    function_at(velm_process_run_pass, kRamAddress, 0x800281B8, 0),
    function_at(velm_set_node_anchor_point, kRamAddress, 0x8002E110, 0),
    function_at(velm_object_part_clear_slot, kRamAddress, 0x8002E138, 0),
    function_at(velm_object_part_set_data_pointer, kRamAddress, 0x8002E154, 0),
    function_at(velm_dl_call_attachment, kRamAddress, 0x8002E170, 0),
    function_at(velm_object_set_transform_order, kRamAddress, 0x8002E1B0, 0),
    function_at(velm_object_set_rotation_axis_order, kRamAddress, 0x8002E1C0, 0),
    function_at(velm_object_set_default_orders, kRamAddress, 0x8002E1D0, 0),
    function_at(velm_s0_8002E214, kRamAddress, 0x8002E214, 0),
    function_at(velm_s0_8002E2D0, kRamAddress, 0x8002E2D0, 0),
    function_at(velm_s0_8002E3BC, kRamAddress, 0x8002E3BC, 0),
    function_at(velm_s0_8002E5D0, kRamAddress, 0x8002E5D0, 0),
    function_at(velm_s0_8002E754, kRamAddress, 0x8002E754, 0),
    function_at(velm_object_reset_transform, kRamAddress, 0x8002E86C, 0),
    function_at(velm_object_table_reset, kRamAddress, 0x8002E8D8, 0),
    function_at(velm_s0_8002E990, kRamAddress, 0x8002E990, 0),
    function_at(velm_object_release_resources, kRamAddress, 0x8002EA4C, 0),
    function_at(velm_object_release_all, kRamAddress, 0x8002EBA8, 0),
    function_at(velm_gfx_task_send, kRamAddress, 0x8002FE20, 0),
    function_at(velm_frame_build, kRamAddress, 0x8002FF64, 0),
    function_at(velm_main_step, kRamAddress, 0x800307F8, 0),
    function_at(velm_asset_table_clear, kRamAddress, 0x800308DC, 0),
    function_at(velm_asset_free_all, kRamAddress, 0x8003093C, 0),
    function_at(velm_scene_bump_set, kRamAddress, 0x800309E0, 0),
    function_at(velm_scene_bump_get, kRamAddress, 0x800309EC, 0),
    function_at(velm_scene_bump_align16, kRamAddress, 0x800309F8, 0),
    function_at(velm_asset_load, kRamAddress, 0x80030AE8, 0),
    function_at(velm_asset_release, kRamAddress, 0x80030C44, 0),
    function_at(velm_asset_release_later, kRamAddress, 0x80030CC8, 0),
    function_at(velm_asset_sweep, kRamAddress, 0x80030D00, 0),
    function_at(velm_video_and_heap_setup, kRamAddress, 0x800314E4, 0),
    function_at(velm_scene_heap_init, kRamAddress, 0x8003155C, 0),
    function_at(velm_memory_layout_set_default, kRamAddress, 0x80031588, 0),
    function_at(velm_scene_release_all, kRamAddress, 0x80031738, 0),
    function_at(velm_heap_region_init, kRamAddress, 0x80033A14, 0),
    function_at(velm_heap_init, kRamAddress, 0x80033A50, 0),
    function_at(velm_heap_alloc_in, kRamAddress, 0x80033A88, 0),
    function_at(velm_heap_alloc, kRamAddress, 0x80033B68, 0),
    function_at(velm_heap_free_in, kRamAddress, 0x80033BA4, 0),
    function_at(velm_heap_free, kRamAddress, 0x80033C50, 0),
    function_at(velm_rom_stream_read_byte, kRamAddress, 0x80034000, 0),
    function_at(velm_stream_put_byte, kRamAddress, 0x800340D0, 0),
    function_at(velm_rom_stream_decode, kRamAddress, 0x800340E8, 0),
    function_at(velm_load_rom_item, kRamAddress, 0x80042E30, 0),
    function_at(velm_load_section_49, kRamAddress, 0x800430B8, 0),
    function_at(velm_load_section_1, kRamAddress, 0x800430EC, 0),
    function_at(velm_load_section_3, kRamAddress, 0x80043120, 0),
    function_at(velm_load_section_2, kRamAddress, 0x80043154, 0),
    function_at(velm_load_section_20, kRamAddress, 0x80043188, 0),
    function_at(velm_load_section_21, kRamAddress, 0x800431BC, 0),
    function_at(velm_load_section_22, kRamAddress, 0x800431F0, 0),
    function_at(velm_load_section_23, kRamAddress, 0x80043224, 0),
    function_at(velm_load_section_24, kRamAddress, 0x80043258, 0),
    function_at(velm_load_section_25, kRamAddress, 0x8004328C, 0),
    function_at(velm_load_section_26, kRamAddress, 0x800432C0, 0),
    function_at(velm_load_section_27, kRamAddress, 0x800432F4, 0),
    function_at(velm_load_section_28, kRamAddress, 0x80043328, 0),
    function_at(velm_load_section_29, kRamAddress, 0x8004335C, 0),
    function_at(velm_overlay_area_clear, kRamAddress, 0x80043390, 0),
    function_at(velm_initial_game_process, kRamAddress, 0x800433D8, 0),
    function_at(velm_frame_banks_init, kRamAddress, 0x8002F518, 0),
    function_at(velm_time_mark_step, kRamAddress, 0x800331F8, 0),
    function_at(velm_time_step_duration, kRamAddress, 0x8003321C, 0),
    function_at(velm_time_mark_build, kRamAddress, 0x8003324C, 0),
    function_at(velm_heap_note_high_water, kRamAddress, 0x800339F0, 0),
};

// The OS library functions the runtime replaces answer at their own guest addresses, with no MIPS
// code of their own.
std::vector<runtime::FunctionEntry> with_os_call_replacements(std::vector<runtime::FunctionEntry> functions) {
    for (const runtime::OsCallReplacement& replacement : runtime::os_call_replacements()) {
        if (replacement.guest_address != 0) {
            functions.push_back(function_at(replacement.func, kRamAddress, replacement.guest_address, 0));
        }
    }
    return functions;
}

}  // namespace

const game::SectionDefinition& velm_section00_definition() {
    static const std::vector<runtime::FunctionEntry> functions = with_os_call_replacements(kTranslatedFunctions);
    static const game::SectionDefinition definition{0, kRomAddress, kRamAddress, kSize, functions};
    return definition;
}
