#include "test_support/mode_overlays.h"
#include "game/section00/game_modes.h"
#include "game/section01/addresses.h"
#include "game/section02/addresses.h"
#include "game/section02/game_mode_entries.h"
#include "game/section03/addresses.h"
#include "game/section03/game_mode_entries.h"
#include "game/section20/addresses.h"
#include "game/section20/game_mode_entries.h"
#include "game/section21/addresses.h"
#include "game/section21/game_mode_entries.h"
#include "game/section22/addresses.h"
#include "game/section22/game_mode_entries.h"
#include "game/section23/addresses.h"
#include "game/section23/game_mode_entries.h"
#include "game/section24/addresses.h"
#include "game/section24/game_mode_entries.h"
#include "game/section25/addresses.h"
#include "game/section25/game_mode_entries.h"
#include "game/section26/addresses.h"
#include "game/section26/game_mode_entries.h"
#include "game/section27/addresses.h"
#include "game/section27/game_mode_entries.h"
#include "game/section28/addresses.h"
#include "game/section28/game_mode_entries.h"
#include "game/section29/addresses.h"
#include "game/section29/game_mode_entries.h"
#include "game/section49/addresses.h"
#include "game/section49/game_mode_entries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace test_support {

namespace {

#define VELM_MODE_OVERLAY(n, modes)                                                               \
    ModeOverlay {                                                                                 \
        n, game::section##n::kRomAddress, game::section##n::kRamAddress, game::section##n::kSize, \
            game::section##n::kLoadedOver, [] {                                                   \
                using namespace game::section##n;                                                 \
                return std::vector<game::GameModeEntry>{modes};                                   \
            }()                                                                                   \
    }

const std::vector<ModeOverlay>& all_mode_overlays() {
    static const std::vector<ModeOverlay> overlays{
        VELM_MODE_OVERLAY(01, ),
        VELM_MODE_OVERLAY(02, VELM_SECTION02_GAME_MODE_ENTRIES(VELM_GAME_MODE_ENTRY)),
        VELM_MODE_OVERLAY(03, VELM_SECTION03_GAME_MODE_ENTRIES(VELM_GAME_MODE_ENTRY)),
        VELM_MODE_OVERLAY(20, VELM_SECTION20_GAME_MODE_ENTRIES(VELM_GAME_MODE_ENTRY)),
        VELM_MODE_OVERLAY(21, VELM_SECTION21_GAME_MODE_ENTRIES(VELM_GAME_MODE_ENTRY)),
        VELM_MODE_OVERLAY(22, VELM_SECTION22_GAME_MODE_ENTRIES(VELM_GAME_MODE_ENTRY)),
        VELM_MODE_OVERLAY(23, VELM_SECTION23_GAME_MODE_ENTRIES(VELM_GAME_MODE_ENTRY)),
        VELM_MODE_OVERLAY(24, VELM_SECTION24_GAME_MODE_ENTRIES(VELM_GAME_MODE_ENTRY)),
        VELM_MODE_OVERLAY(25, VELM_SECTION25_GAME_MODE_ENTRIES(VELM_GAME_MODE_ENTRY)),
        VELM_MODE_OVERLAY(26, VELM_SECTION26_GAME_MODE_ENTRIES(VELM_GAME_MODE_ENTRY)),
        VELM_MODE_OVERLAY(27, VELM_SECTION27_GAME_MODE_ENTRIES(VELM_GAME_MODE_ENTRY)),
        VELM_MODE_OVERLAY(28, VELM_SECTION28_GAME_MODE_ENTRIES(VELM_GAME_MODE_ENTRY)),
        VELM_MODE_OVERLAY(29, VELM_SECTION29_GAME_MODE_ENTRIES(VELM_GAME_MODE_ENTRY)),
        VELM_MODE_OVERLAY(49, VELM_SECTION49_GAME_MODE_ENTRIES(VELM_GAME_MODE_ENTRY)),
    };
    return overlays;
}

#undef VELM_MODE_OVERLAY

}  // namespace

const ModeOverlay* mode_overlay(std::uint32_t section) {
    const auto& all = all_mode_overlays();
    const auto found = std::find_if(all.begin(), all.end(), [&](const ModeOverlay& o) { return o.index == section; });
    return found == all.end() ? nullptr : &*found;
}

RegisteredModeOverlays::RegisteredModeOverlays(std::initializer_list<const game::SectionDefinition*> linked,
                                               std::initializer_list<std::uint32_t> overlays) {
    for (const std::uint32_t section : overlays) {
        const ModeOverlay* overlay = mode_overlay(section);
        if (overlay == nullptr) {
            std::fprintf(stderr, "section %u is no overlay of the mode switch\n", section);
            std::abort();
        }
        overlays_.push_back({overlay->index,
                             overlay->rom,
                             overlay->ram,
                             overlay->size,
                             {},
                             {},
                             {},
                             overlay->loaded_over,
                             overlay->game_modes});
    }
    std::vector<const game::SectionDefinition*> sections{linked};
    for (const game::SectionDefinition& overlay : overlays_) {
        sections.push_back(&overlay);
    }
    game::section00::register_game_modes(sections);
}

RegisteredModeOverlays::~RegisteredModeOverlays() { game::section00::register_game_modes({}); }

}  // namespace test_support
