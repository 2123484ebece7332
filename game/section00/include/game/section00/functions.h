#pragma once
// Every job table of section 0 (game/function_table.h). A new job joins the section by one line
// here; its functions then have their declarations, their names in game::section00::fn and their
// entries in the section's function list.

#include "game/section00/accessory_transfers.h"
#include "game/section00/audio_buses.h"
#include "game/section00/audio_dma_cache.h"
#include "game/section00/audio_heap.h"
#include "game/section00/audio_manager.h"
#include "game/section00/boot.h"
#include "game/section00/bundle_animation.h"
#include "game/section00/bundle_draw.h"
#include "game/section00/camera.h"
#include "game/section00/cel_anim.h"
#include "game/section00/collision.h"
#include "game/section00/controller_tables.h"
#include "game/section00/division.h"
#include "game/section00/draw_state.h"
#include "game/section00/envelope_mixer.h"
#include "game/section00/envelope_ramps.h"
#include "game/section00/float_matrix_ops.h"
#include "game/section00/frame_begin.h"
#include "game/section00/frame_build.h"
#include "game/section00/frame_services.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_loop.h"
#include "game/section00/game_modes.h"
#include "game/section00/image_draw.h"
#include "game/section00/image_parts.h"
#include "game/section00/material_builder.h"
#include "game/section00/math.h"
#include "game/section00/matrix.h"
#include "game/section00/model_animation.h"
#include "game/section00/model_bundle.h"
#include "game/section00/model_draw.h"
#include "game/section00/model_instance.h"
#include "game/section00/model_morph.h"
#include "game/section00/model_properties.h"
#include "game/section00/node_matrices.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/pak_file_system.h"
#include "game/section00/pak_screen.h"
#include "game/section00/pool_models.h"
#include "game/section00/printf.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/render_state.h"
#include "game/section00/resampler.h"
#include "game/section00/resource_manager.h"
#include "game/section00/reverb.h"
#include "game/section00/rom_dma.h"
#include "game/section00/rom_items.h"
#include "game/section00/rumble.h"
#include "game/section00/sample_decoder.h"
#include "game/section00/save_filter.h"
#include "game/section00/save_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/scheduler.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sequencer.h"
#include "game/section00/sequencer_commands.h"
#include "game/section00/sequencer_voice.h"
#include "game/section00/serial_access.h"
#include "game/section00/serial_glue.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sound_players.h"
#include "game/section00/sound_system.h"
#include "game/section00/sprite_anims.h"
#include "game/section00/strings.h"
#include "game/section00/synth_create.h"
#include "game/section00/synth_voices.h"
#include "game/section00/text_output.h"
#include "game/section00/voice_manager.h"
#include "game/section00/voice_unit.h"

// F(name, guest address, MIPS size) and ALIAS(...) of every job, in the order of the list.
// One line per job; the closing comment lets a new job join by one added line.
#define VELM_SECTION00_JOBS(F, ALIAS)            \
    VELM_SECTION00_RANDOM_ANGLES(F, ALIAS)       \
    VELM_SECTION00_MATH(F, ALIAS)                \
    VELM_SECTION00_MATRIX(F, ALIAS)              \
    VELM_SECTION00_STRINGS(F, ALIAS)             \
    VELM_SECTION00_PRINTF(F, ALIAS)              \
    VELM_SECTION00_DIVISION(F, ALIAS)            \
    VELM_SECTION00_CONTROLLER_TABLES(F, ALIAS)   \
    VELM_SECTION00_SCENE_RESET(F, ALIAS)         \
    VELM_SECTION00_SERVICE_WRAPPERS(F, ALIAS)    \
    VELM_SECTION00_PROGRESS_RECORD(F, ALIAS)     \
    VELM_SECTION00_SAVE_SLOTS(F, ALIAS)          \
    VELM_SECTION00_SERIAL_GLUE(F, ALIAS)         \
    VELM_SECTION00_RUMBLE(F, ALIAS)              \
    VELM_SECTION00_VOICE_MANAGER(F, ALIAS)       \
    VELM_SECTION00_COLLISION(F, ALIAS)           \
    VELM_SECTION00_BOOT(F, ALIAS)                \
    VELM_SECTION00_SCHEDULER(F, ALIAS)           \
    VELM_SECTION00_ROM_DMA(F, ALIAS)             \
    VELM_SECTION00_GAME_LOOP(F, ALIAS)           \
    VELM_SECTION00_PROCESS_SLOTS(F, ALIAS)       \
    VELM_SECTION00_RESOURCE_MANAGER(F, ALIAS)    \
    VELM_SECTION00_FRAME_BUILD(F, ALIAS)         \
    VELM_SECTION00_GAME_MODES(F, ALIAS)          \
    VELM_SECTION00_GAME_HEAP(F, ALIAS)           \
    VELM_SECTION00_ROM_ITEMS(F, ALIAS)           \
    VELM_SECTION00_FRAME_SERVICES(F, ALIAS)      \
    VELM_SECTION00_FRAME_BEGIN(F, ALIAS)         \
    VELM_SECTION00_CAMERA(F, ALIAS)              \
    VELM_SECTION00_MODEL_BUNDLE(F, ALIAS)        \
    VELM_SECTION00_BUNDLE_DRAW(F, ALIAS)         \
    VELM_SECTION00_BUNDLE_ANIMATION(F, ALIAS)    \
    VELM_SECTION00_OBJECT_PARTS(F, ALIAS)        \
    VELM_SECTION00_SPRITE_ANIMS(F, ALIAS)        \
    VELM_SECTION00_POOL_MODELS(F, ALIAS)         \
    VELM_SECTION00_IMAGE_PARTS(F, ALIAS)         \
    VELM_SECTION00_SERIAL_ACCESS(F, ALIAS)       \
    VELM_SECTION00_VOICE_UNIT(F, ALIAS)          \
    VELM_SECTION00_CEL_ANIM(F, ALIAS)            \
    VELM_SECTION00_PAK_FILE_SYSTEM(F, ALIAS)     \
    VELM_SECTION00_PAK_SCREEN(F, ALIAS)          \
    VELM_SECTION00_AUDIO_HEAP(F, ALIAS)          \
    VELM_SECTION00_AUDIO_DMA_CACHE(F, ALIAS)     \
    VELM_SECTION00_FLOAT_MATRIX_OPS(F, ALIAS)    \
    VELM_SECTION00_OBJECT_MATRIX(F, ALIAS)       \
    VELM_SECTION00_RENDER_STATE(F, ALIAS)        \
    VELM_SECTION00_SCREEN_FADE(F, ALIAS)         \
    VELM_SECTION00_IMAGE_DRAW(F, ALIAS)          \
    VELM_SECTION00_TEXT_OUTPUT(F, ALIAS)         \
    VELM_SECTION00_MODEL_PROPERTIES(F, ALIAS)    \
    VELM_SECTION00_MODEL_MORPH(F, ALIAS)         \
    VELM_SECTION00_MODEL_ANIMATION(F, ALIAS)     \
    VELM_SECTION00_NODE_MATRICES(F, ALIAS)       \
    VELM_SECTION00_MATERIAL_BUILDER(F, ALIAS)    \
    VELM_SECTION00_MODEL_DRAW(F, ALIAS)          \
    VELM_SECTION00_DRAW_STATE(F, ALIAS)          \
    VELM_SECTION00_MODEL_INSTANCE(F, ALIAS)      \
    VELM_SECTION00_SYNTH_CREATE(F, ALIAS)        \
    VELM_SECTION00_SYNTH_VOICES(F, ALIAS)        \
    VELM_SECTION00_ENVELOPE_RAMPS(F, ALIAS)      \
    VELM_SECTION00_SAMPLE_DECODER(F, ALIAS)      \
    VELM_SECTION00_RESAMPLER(F, ALIAS)           \
    VELM_SECTION00_ENVELOPE_MIXER(F, ALIAS)      \
    VELM_SECTION00_AUDIO_BUSES(F, ALIAS)         \
    VELM_SECTION00_SAVE_FILTER(F, ALIAS)         \
    VELM_SECTION00_REVERB(F, ALIAS)              \
    VELM_SECTION00_ACCESSORY_TRANSFERS(F, ALIAS) \
    VELM_SECTION00_SOUND_PLAYERS(F, ALIAS)       \
    VELM_SECTION00_SOUND_SYSTEM(F, ALIAS)        \
    VELM_SECTION00_SEQUENCER(F, ALIAS)           \
    VELM_SECTION00_SEQUENCER_VOICE(F, ALIAS)     \
    VELM_SECTION00_SEQUENCER_COMMANDS(F, ALIAS)  \
    VELM_SECTION00_SOUND_INTERFACE(F, ALIAS)     \
    VELM_SECTION00_AUDIO_MANAGER(F, ALIAS)       \
    /* end of the section's jobs */
