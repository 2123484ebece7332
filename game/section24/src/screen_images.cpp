// The images over the scene. The entry loads them; the UPDATE process splits the count of items
// collected into its two cells; the DRAW process draws the count, the corner icons, the voice icon
// (the second one while the actor carries out a command or the voice unit is not listening) and,
// before play's end, the banner the stuck watch chooses.
#include "game/section24/screen_images.h"

#include "game/section00/render_state.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_pictures.h"
#include "game/section20/minigame_sprites.h"
#include "game/section23/count_cells.h"
#include "game/section24/actor_record.h"
#include "recorded.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace s20 = game::section20;
using namespace game::section24;
using namespace game::section23::count_cells;

namespace screen_images {

// Where each image keeps its asset index, pixels and palette.
constexpr s20::PictureWords kLeftIcon{0x801CA4A8, 0x801CA4B4, 0x801CA5F4};
constexpr s20::PictureWords kRightIcon{0x801CA3F0, 0x801CA3C0, 0x801CA598};
constexpr s20::PictureWords kVoiceIconDrawn{0, 0x801CA4AC, 0x801CA3C4};
constexpr s20::PictureWords kBannerDrawn{0, 0x801CA5F0, 0x801CA474};

constexpr std::int32_t kLeftIconItem = 2863;
constexpr std::int32_t kRightIconItem = 2816;
constexpr std::uint32_t kIconSize = 24;
constexpr std::uint32_t kBannerWidth = 120;
constexpr float kBottomRow = 200.0f;
constexpr float kLeftX = 24.0f;
constexpr float kRightX = 272.0f;
constexpr float kVoiceY = 16.0f;
constexpr float kBannerX = 120.0f;
constexpr float kCountX = 48.0f;
constexpr float kCountStep = 24.0f;
constexpr std::uint32_t kCountCellCount = 2;

// The banner shows only in the phases before this one.
constexpr std::int32_t kLastBannerPhase = 2;
// The stuck counter's range that shows the second banner, and where the first one starts.
constexpr std::int32_t kSecondBannerFrom = 50;
constexpr std::int32_t kFirstBannerFrom = 100;
constexpr std::int32_t kVoiceUnitListens = 1;

// Two items listed in the section's data loaded, their asset indices kept.
void load_pair(std::uint8_t* rdram, guest_context* ctx, std::uint32_t items, std::uint32_t assets) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < 2; ++i) {
        mem.set_u32(assets + 4 * i, s20::load_picture_asset(rdram, ctx, mem.u32(items + 4 * i)));
    }
}

// The image of one of the two assets at `assets`: its pixels and palette kept, then drawn.
void draw_chosen(std::uint8_t* rdram, guest_context* ctx, std::uint32_t assets, std::uint32_t which,
                 const s20::PictureWords& drawn, float x, float y, std::uint32_t width) {
    const GuestMemory mem{rdram};
    const std::uint32_t block = s20::asset_data(mem, mem.u32(assets + 4 * which));
    mem.set_u32(drawn.texels, s20::image_pixels(rdram, ctx, block));
    mem.set_u32(drawn.palette, s20::image_palette(rdram, ctx, block));
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    s20::draw_picture(rdram, ctx, x, y, width, kIconSize, drawn);
}

void draw_kept(std::uint8_t* rdram, guest_context* ctx, const s20::PictureWords& words, float x) {
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    s20::draw_picture(rdram, ctx, x, kBottomRow, kIconSize, kIconSize, words);
}

}  // namespace screen_images

void velm_s24_load_left_icon(std::uint8_t* rdram, guest_context* ctx) {
    using namespace screen_images;
    s20::load_picture(rdram, ctx, kLeftIconItem, kLeftIcon);
}

void velm_s24_draw_left_icon(std::uint8_t* rdram, guest_context* ctx) {
    using namespace screen_images;
    draw_kept(rdram, ctx, kLeftIcon, kLeftX);
}

void velm_s24_load_right_icon(std::uint8_t* rdram, guest_context* ctx) {
    using namespace screen_images;
    s20::load_picture(rdram, ctx, kRightIconItem, kRightIcon);
}

void velm_s24_draw_right_icon(std::uint8_t* rdram, guest_context* ctx) {
    using namespace screen_images;
    draw_kept(rdram, ctx, kRightIcon, kRightX);
}

void velm_s24_load_voice_icons(std::uint8_t* rdram, guest_context* ctx) {
    using namespace screen_images;
    load_pair(rdram, ctx, kVoiceIconItems, kVoiceIconAssets);
}

void velm_s24_draw_voice_icon(std::uint8_t* rdram, guest_context* ctx) {
    using namespace screen_images;
    const GuestMemory mem{rdram};
    const bool busy = velm_s24_actor{mem}.state_step != 0;
    const std::uint32_t which = !busy && mem.s32(kListening) == kVoiceUnitListens ? 0 : 1;
    draw_chosen(rdram, ctx, kVoiceIconAssets, which, kVoiceIconDrawn, kRightX, kVoiceY, kIconSize);
}

void velm_s24_load_banners(std::uint8_t* rdram, guest_context* ctx) {
    using namespace screen_images;
    load_pair(rdram, ctx, kBannerItems, kBannerAssets);
}

void velm_s24_draw_banner(std::uint8_t* rdram, guest_context* ctx) {
    using namespace screen_images;
    const GuestMemory mem{rdram};
    if (mem.s32(kPhase) > kLastBannerPhase) {
        return;
    }
    const velm_s24_actor actor{mem};
    const std::int32_t counter = actor.stuck_counter;
    std::uint32_t which = 0;
    if (counter >= kSecondBannerFrom && counter < kFirstBannerFrom) {
        which = 1;
    } else if (actor.behaviour_mode != 0) {
        which = 1;
    } else if (counter >= kFirstBannerFrom) {
        which = 0;
    } else {
        return;
    }
    draw_chosen(rdram, ctx, kBannerAssets, which, kBannerDrawn, kBannerX, kBottomRow, kBannerWidth);
}

void velm_s24_split_count(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_split_count);
    split_tens_and_units(r, kCountCells);
}

void velm_s24_count_display_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace screen_images;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s24_count_display_step);
    display_step(
        r, fn::velm_s24_split_count, velm_s24_split_count,
        [&] { r.lw(reg::a0, kActorRecord + velm_s24_actor::kCollected); }, kCountCells, kDrawnCountCells,
        kCountCellCount);
}

void velm_s24_draw_count(std::uint8_t* rdram, guest_context* ctx) {
    using namespace screen_images;
    draw_cells(rdram, ctx, kDrawnCountCells, kCountCellCount, kCountX, kCountStep, kBottomRow,
               s20::fn::velm_minigame_large_digits2_draw);
}
