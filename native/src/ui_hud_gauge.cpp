#include "native/ui_hud_gauge.h"

#include "native/preview/preview_program.h"
#include "native/ui_frame.h"
#include "native/ui_source.h"

#include "game/section00/progress_record.h"
#include "game/section03/hud.h"
#include "game/section03/player_items.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "runtime/native_hook_site.h"

#include <algorithm>

namespace velm::native_session {

namespace ui_hud_gauge {

namespace s3 = game::section03;
namespace player = game::section03::velm_player_globals;

// The item table has this many entries.
constexpr std::uint32_t kLastItem = 31;
constexpr std::uint32_t kRightEdgeBits = 0x00FFF000u;
constexpr unsigned kRightEdgeShift = 12;

}  // namespace ui_hud_gauge

using namespace ui_hud_gauge;

std::optional<std::uint32_t> native_ui_hud_gauge_word(const GuestMemory& mem, std::uint32_t word, double p) {
    const std::int32_t charge = mem.s32(player::kCharge);
    if (charge < 1 || charge >= s3::kChargeFull || (mem.u16(player::kButtonsHeld) & osemu::kContButtonB) == 0) {
        return std::nullopt;
    }
    const auto item = static_cast<std::uint32_t>(game::section00::velm_game_state{mem}.current_item);
    if (item > kLastItem || s3::velm_player_item_entry{mem, static_cast<std::int32_t>(item)}.trigger !=
                                s3::velm_player_item_entry::kCharge) {
        return std::nullopt;
    }
    const double reached = std::min(charge + std::clamp(p, 0.0, 1.0), static_cast<double>(s3::kChargeFull));
    const double x = reached * s3::kChargeBarLongest / s3::kChargeFull + s3::kChargeBarLeft;
    const auto edge = static_cast<std::uint32_t>(static_cast<std::int32_t>(x * 4.0)) & 0xFFFu;
    return (word & ~kRightEdgeBits) | (edge << kRightEdgeShift);
}

void velm_native_hud_gauge_edge(std::uint8_t* rdram, guest_context* ctx) {
    const NativeUiSource& source = native_ui_source();
    if (!native_ui_frame().in_frame || source.rdram != rdram || source.kind != kUiWorld) {
        return;
    }
    const GuestMemory mem{rdram};
    if (mem.s32(s3::velm_world_globals::kWorldMode) != 0) {
        return;
    }
    const std::optional<double> p = velm::native_preview::native_gameplay_preview_tick_fraction();
    if (!p) {
        return;
    }
    NativeHookSite site{ctx};
    if (const std::optional<std::uint32_t> word = native_ui_hud_gauge_word(mem, site.a0, *p)) {
        site.a0 = *word;
    }
}

}  // namespace velm::native_session
