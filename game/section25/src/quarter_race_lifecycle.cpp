// The quarter-screen races' entry, leave and picture loads, at the addresses of the section's
// layout.
#include "game/section25/quarter_race_lifecycle.h"

#include "game/minigame_recording.h"
#include "game/recorded_steps.h"
#include "game/section00/game_modes.h"
#include "game/section00/progress_record.h"
#include "game/section00/rom_items.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section20/minigame_opening.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace s0 = game::section00;
namespace s20 = game::section20;

namespace game::quarter_race {

namespace quarter_race_steps {

namespace mips = formats::mips;
using game::recording::CallFlag;
using game::recording::close_frame;
using game::recording::Gpr;
using game::recording::open_frame;
using game::recording::RecordedRoutine;
using game::recording::SavedRegisters;

constexpr std::int32_t kRetracesPerTick = 3;
constexpr std::uint32_t kFirstHeapStart = s0::kSceneMemoryTopForModes;
constexpr std::uint32_t kFirstHeapSize = 0x30000;
constexpr std::uint32_t kFadeStep = 16;
constexpr std::uint32_t kWhite = 255;
constexpr std::uint32_t kScreenWidth = 320;
constexpr std::uint32_t kScreenHeight = 240;
constexpr std::uint32_t kRaceMusic = 24;
constexpr std::uint32_t kMusicFade = 48;
constexpr std::int32_t kLeaveTicks = 16;
constexpr std::int32_t kBackToStageMode = 90;
constexpr std::int32_t kBackToStageByte = 1;
constexpr std::int32_t kSelectionMode = 37;
constexpr std::int32_t kSelectionByte = 3;
constexpr std::uint32_t kModeByteFromStage = 1;

constexpr std::uint32_t kPictureTable = 0;
constexpr std::uint32_t kCharacterCount = 6;
constexpr std::uint32_t kCharacterPictures = 7;
constexpr std::uint32_t kFirstCharacterPicture = 2727;
constexpr std::uint32_t kCharacterAssetStride = 40;
constexpr std::uint32_t kCharacters = s0::velm_game_state::kMinigamePlayerCharacters;

std::uint32_t load_picture(std::uint8_t* rdram, guest_context* ctx, std::uint32_t item) {
    return GuestCall{rdram, ctx}.arg(kPictureTable).arg(item).call(velm_load_rom_item).v0();
}

}  // namespace quarter_race_steps

void leave(std::uint8_t* rdram, guest_context* ctx, const LifecycleLayout& layout) {
    using namespace quarter_race_steps;
    RecordedRoutine r{rdram, ctx, layout.rom_address, layout.leave};
    constexpr std::uint32_t kOtherMode = 0x5C;
    constexpr std::uint32_t kSetMode = 0x64;
    const SavedRegisters saved = {{reg::ra, 20}};
    open_frame(r, 24, saved);
    r.li(reg::a0, 0);
    r.li(reg::a1, 0);
    r.li(reg::a2, kScreenWidth);
    r.call(s0::fn::velm_fade_set_rect, velm_fade_set_rect, CallFlag::dropped, [&] { r.li(reg::a3, kScreenHeight); });
    r.li(reg::a0, kWhite);
    r.li(reg::a1, kWhite);
    r.li(reg::a2, kWhite);
    r.call(s0::fn::velm_fade_set_colour, velm_fade_set_colour, CallFlag::dropped, [&] { r.li(reg::a3, kFadeStep); });
    r.call(s0::fn::velm_fade_out_start, velm_fade_out_start, CallFlag::dropped);
    const Gpr ticks = r.li(reg::t6, kLeaveTicks);
    const Gpr high = r.lui(reg::at, mips::high(layout.leave_countdown));
    r.call(s0::fn::velm_game_mode_get_arg, velm_game_mode_get_arg, CallFlag::dropped,
           [&] { r.sw(ticks, mips::low(layout.leave_countdown), high); });
    const Gpr byte = r.gpr(reg::v0);
    const Gpr one = r.li(reg::at, kModeByteFromStage);
    if (!r.branch(byte.u32() != one.u32(), kOtherMode, [&] { r.li(reg::a0, kBackToStageMode); })) {
        r.jump(kSetMode, [&] { r.li(reg::a1, kBackToStageByte); });
    } else {
        r.li(reg::a0, kSelectionMode);
        r.li(reg::a1, kSelectionByte);
    }
    r.at(kSetMode);
    r.call(s0::fn::velm_game_mode_set, velm_game_mode_set, CallFlag::dropped);
    r.call(s0::fn::velm_sound_stop_music, velm_sound_stop_music, CallFlag::dropped, [&] { r.li(reg::a0, kMusicFade); });
    close_frame(r, 24, saved);
}

void load_character_pictures(std::uint8_t* rdram, guest_context* ctx, const LifecycleLayout& layout) {
    using namespace quarter_race_steps;
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    if (n >= kRacePlayers) {
        return;
    }
    const std::uint32_t character = mem.u32(kCharacters + 4 * n);
    if (character >= kCharacterCount) {
        return;
    }
    for (std::uint32_t k = 0; k < kCharacterPictures; ++k) {
        const std::uint32_t asset =
            load_picture(rdram, ctx, kFirstCharacterPicture + kCharacterPictures * character + k);
        mem.set_u32(layout.character_assets + kCharacterAssetStride * n + 4 * k, asset);
    }
}

void load_quadrant_background(std::uint8_t* rdram, guest_context* ctx, const LifecycleLayout& layout) {
    using namespace quarter_race_steps;
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    if (n >= kRacePlayers) {
        return;
    }
    GuestMemory{rdram}.set_u32(layout.background_assets + 4 * n, load_picture(rdram, ctx, layout.background_items[n]));
}

void load_hud_images(std::uint8_t* rdram, guest_context* ctx, const LifecycleLayout& layout) {
    using namespace quarter_race_steps;
    for (std::uint32_t k = 0; k < kHudImages; ++k) {
        GuestMemory{rdram}.set_u32(layout.hud_assets + 4 * k, load_picture(rdram, ctx, layout.hud_items[k]));
    }
}

void entry(std::uint8_t* rdram, guest_context* ctx, const LifecycleLayout& layout) {
    using namespace quarter_race_steps;
    s20::open_minigame_scene(rdram, ctx,
                             {.retraces_per_tick = kRetracesPerTick,
                              .heap_top = kFirstHeapStart,
                              .heap_size = kFirstHeapSize,
                              .update = layout.update,
                              .draw = layout.draw,
                              .globals_end = layout.variables_end});
    s20::minigame_white_fog(rdram, ctx);
    s20::minigame_setup_by_argument(rdram, ctx, layout.setup_from_stage, layout.setup_other);
    GuestCall{rdram, ctx}.arg(kRaceMusic).call(velm_sound_play_music);
    GuestCall{rdram, ctx}.call(velm_minigame_session_start);
}

}  // namespace game::quarter_race
