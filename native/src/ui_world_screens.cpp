// The in-world screens between ticks: screen A's and B's models turning on their stands and their
// part's countdown, and screen C's two rings of six records moving round by the screen's phase.
#include "native/ui_frame.h"
#include "native/ui_scene.h"

#include "native/game_ram.h"
#include "native/model_simulation.h"
#include "wrap360.h"

#include "game/section00/resource_manager.h"
#include "game/section03/character_screen.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace velm::native_session {

namespace ui_world_screens {

constexpr std::uint32_t kWorldMode = game::section03::velm_world_globals::kWorldMode;
constexpr std::uint32_t kMaskScreenModel = 0x400;
constexpr std::uint32_t kMaskScreenModels = 0x800;
constexpr std::uint32_t kMaskScreenC = 0x1000;
using game::section00::velm_object_record;
constexpr std::uint32_t kScreenModel = game::section00::objects::record(648);
constexpr std::uint32_t kScreenModels = game::section00::objects::record(630);
constexpr std::uint32_t kWorkBlockSize = 0x36;
constexpr std::uint32_t kCountdown = 0x34;  // halfword of the work block
constexpr std::uint32_t kPartFraction = 0x78;
// Screen C.
constexpr std::uint32_t kRingCount = game::section03::velm_character_screen::kTurn;
constexpr std::uint32_t kPhase = game::section03::velm_character_screen::kTurnDecay;
constexpr std::uint32_t kSelection = game::section03::velm_character_screen::kSelection;
struct Ring {
    std::uint32_t records;
    std::uint32_t factor;
};
constexpr Ring kRings[] = {
    {game::section00::objects::record(600), game::section03::velm_character_screen::kCharacterRadians},
    {game::section00::objects::record(606), game::section03::velm_character_screen::kPedestalRadians}};
constexpr float kRingRadius = 120.0f;

void turn(std::uint8_t* rdram, std::uint32_t object, double by) {
    const GuestMemory mem{rdram};
    native_ui_capture_object(rdram, object);
    const velm_object_record o{mem, object};
    native_ui_write_word(rdram, o.rotation_y.address(), std::bit_cast<std::uint32_t>(wrap360(o.rotation_y + by)));
}

void screen_models(std::uint8_t* rdram, std::uint32_t mode, std::uint32_t mask, double f) {
    const GuestMemory mem{rdram};
    if ((mask & kMaskScreenModel) != 0 && velm_object_record{mem, kScreenModel}.state != 0) {
        turn(rdram, kScreenModel, (mode == 1 ? 4.0 : 10.0) * f);
    }
    if ((mask & kMaskScreenModels) == 0) {
        return;
    }
    const std::uint32_t count = mode == 1 ? 18 : 14;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t object = kScreenModels + game::section00::objects::kRecordSize * i;
        const velm_object_record o{mem, object};
        if (o.state == 0) {
            continue;
        }
        turn(rdram, object, f);
        const std::uint32_t work = o.work;
        const std::uint32_t part = o.part_handle(0);
        if (!native_game_ram::inside(work, 4, kWorkBlockSize) || !native_game_ram::inside(part, 4, kPartFraction + 4) ||
            native_model::native_model_simulation().find(part) == nullptr) {
            continue;
        }
        const std::int16_t left = mem.s16(work + kCountdown);
        if (left > 0) {
            const float fraction = static_cast<float>(std::max(static_cast<double>(left) - f, 0.0) / 20.0);
            native_ui_write_word(rdram, part + kPartFraction, std::bit_cast<std::uint32_t>(fraction));
        }
    }
}

void screen_c(std::uint8_t* rdram, std::uint32_t mask, double f) {
    const GuestMemory mem{rdram};
    if ((mask & kMaskScreenC) == 0) {
        return;
    }
    const double n = mem.s16(kRingCount);
    const double p = mem.f64(kPhase);
    if (!std::isfinite(p) || p < 0.0 || p > 1.0) {
        return;
    }
    const auto k = static_cast<std::int32_t>(n * p);
    const double a = (n != 0.0 && k != 0 && k / n > 0.0) ? std::pow(k / n, f) : 1.0 - f;
    const double phase = a * n;
    const std::int8_t s = mem.s8(kSelection);
    if (s < 0 || s > 5) {
        return;
    }
    for (const Ring& ring : kRings) {
        const double factor = mem.f64(ring.factor);
        for (std::uint32_t i = 0; i < 6; ++i) {
            const std::uint32_t object = ring.records + game::section00::objects::kRecordSize * i;
            const velm_object_record o{mem, object};
            const std::uint32_t work = o.work;
            if (o.state == 0 || !native_game_ram::inside(work, 4, kWorkBlockSize)) {
                continue;
            }
            const double m = static_cast<double>(mem.s16(work + kCountdown)) - 60.0 * s;
            const auto a1 = static_cast<float>(static_cast<double>(wrap360(phase + m)) * factor);
            const auto a2 = static_cast<float>(static_cast<double>(wrap360(m + n)) * factor);
            native_ui_capture_object(rdram, object);
            const float x = o.view_x + kRingRadius * (std::sin(a1) - std::sin(a2));
            const float z = o.view_z + kRingRadius * (std::cos(a1) - std::cos(a2));
            native_ui_write_word(rdram, o.view_x.address(), std::bit_cast<std::uint32_t>(x));
            native_ui_write_word(rdram, o.view_z.address(), std::bit_cast<std::uint32_t>(z));
        }
    }
}

}  // namespace ui_world_screens

using namespace ui_world_screens;

void native_ui_world_screen_step(std::uint8_t* rdram, std::uint32_t mask, double f) {
    const std::uint32_t mode = GuestMemory{rdram}.u32(kWorldMode);
    if (mode == 1 || mode == 2) {
        screen_models(rdram, mode, mask, f);
    } else if (mode == 3) {
        screen_c(rdram, mask, f);
    }
}

}  // namespace velm::native_session
