// The item kinds' check routines. A search near the player stores what it found in the target word
// after each search, so the last search made decides the target; "else" means the next search
// runs only when the one before found nothing, or found nothing that qualifies.
#include "game/section03/item_use_checks.h"

#include "game/section01/game_state.h"
#include "game/section03/player_parts.h"
#include "game/section03/player_records.h"
#include "item_use_steps.h"
#include "world_steps.h"

#include <cstdint>
#include <initializer_list>

using namespace game::section03;

namespace {

constexpr std::int32_t kNoLimit = 0x7FFFFFFF;
// The floor attribute of the places from which kinds 22 and 24 leave the area.
constexpr std::uint32_t kExitFloor = 247;
// The point near which kinds 34 and 50 are used in area 281, and the squared reach.
constexpr float kAltarX = 600.0f;
constexpr float kAltarY = 200.0f;
constexpr float kAltarZ = -900.0f;
constexpr float kAltarReachSquared = 62500.0f;
// Kind 53's mark in the game state.
constexpr std::uint8_t kByte374bSet = 1;

struct Range {
    float low, high;
    bool holds(float v) const { return v >= low && v <= high; }
};

bool in_area(std::int16_t area, std::initializer_list<std::int16_t> areas) {
    for (const std::int16_t a : areas) {
        if (area == a) {
            return true;
        }
    }
    return false;
}

// The first of `kinds` within `distance` whose state is below `state_limit`; each search stores
// its result as the target.
bool first_near(const ItemUseSteps& s, std::initializer_list<std::int32_t> kinds, float distance,
                std::int32_t state_limit = kNoLimit) {
    for (const std::int32_t kind : kinds) {
        const std::uint32_t found = s.find_near(kind, distance);
        if (found != 0 && s.record(found).state < state_limit) {
            return true;
        }
    }
    return false;
}

bool near_altar(const ItemUseSteps& s) {
    const velm_object_record player = s.player();
    const float dx = player.x - kAltarX;
    const float dy = player.y - kAltarY;
    const float dz = player.z - kAltarZ;
    return dx * dx + dy * dy + dz * dz < kAltarReachSquared;
}

// A check whose use is made at once by the check itself: the flag it tests is set.
bool take_flag(const ItemUseSteps& s, std::int32_t n) {
    if (s.flag(n)) {
        return false;
    }
    s.set_flag(n);
    return true;
}

}  // namespace

void velm_item_check_0(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t c = game::section00::velm_game_state{mem}.current_character;
    answer(ctx, game::section00::velm_game_state{mem}.health(c) <
                    game::section01::velm_character_record{mem, c}.maximum_health);
}

void velm_item_check_2(std::uint8_t* rdram, guest_context* ctx) {
    const game::section00::velm_game_state state{GuestMemory{rdram}};
    bool usable = false;
    for (std::int32_t c = 0; c < game::section00::kCharacters; ++c) {
        usable = usable || (state.joined(c) != 0 && state.health(c) == 0);
    }
    answer(ctx, usable);
}

void velm_item_check_5(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    constexpr std::int32_t kWaitingState = 3;
    bool usable = first_near(s, {387, 388}, 150.0f);
    if (!usable) {
        const std::uint32_t found = s.find_near(389, 150.0f);
        usable = found != 0 && s.record(found).state == kWaitingState;
    }
    answer(ctx, usable || first_near(s, {390}, 150.0f));
}

void velm_item_check_6(std::uint8_t* rdram, guest_context* ctx) {
    answer(ctx, first_near(ItemUseSteps{rdram, ctx}, {578, 499, 579, 580}, 300.0f));
}

void velm_item_check_8(std::uint8_t* rdram, guest_context* ctx) {
    answer(ctx, first_near(ItemUseSteps{rdram, ctx}, {485}, 150.0f, kReactionState));
}

// Leaves the target word as it is.
void velm_item_check_9(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t found =
        GuestCall{rdram, ctx}.arg(529).arg_float_bits(300.0f).call(velm_object_find_kind_near_player).v0();
    answer(ctx, found != 0);
}

void velm_item_check_11(std::uint8_t* rdram, guest_context* ctx) {
    answer(ctx, first_near(ItemUseSteps{rdram, ctx}, {486}, 150.0f, kReactionState));
}

void velm_item_check_12(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    const velm_object_record player = s.player();
    answer(ctx, s.area() == 254 && !s.flag(96) && Range{3400.0f, 3700.0f}.holds(player.x) &&
                    Range{-3300.0f, -2500.0f}.holds(player.y) && Range{1200.0f, 1500.0f}.holds(player.z));
}

void velm_item_check_13(std::uint8_t* rdram, guest_context* ctx) {
    answer(ctx, first_near(ItemUseSteps{rdram, ctx}, {24}, 200.0f));
}

void velm_item_check_15(std::uint8_t* rdram, guest_context* ctx) {
    answer(ctx, first_near(ItemUseSteps{rdram, ctx}, {582}, 150.0f));
}

void velm_item_check_17(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    answer(ctx, s.flag(93) && s.flag(84) && s.flag(44) && first_near(s, {28}, 200.0f));
}

void velm_item_check_22(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    bool usable = false;
    if (s.area() == 186) {
        s.use.parameter = 4;
        usable = true;
    } else if (s.area() == 271) {
        s.use.parameter = 3;
        usable = true;
    }
    answer(ctx, usable && s.mem().u32(velm_player_globals::kContactCode) == kExitFloor);
}

void velm_item_check_23(std::uint8_t* rdram, guest_context* ctx) {
    answer(ctx, first_near(ItemUseSteps{rdram, ctx}, {493, 494, 581}, 300.0f));
}

void velm_item_check_24(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    if (s.mem().u32(velm_player_globals::kContactCode) != kExitFloor) {
        answer(ctx, false);
        return;
    }
    bool usable = true;
    switch (s.area()) {
        case 295:
            s.use.parameter = 2;
            break;
        case 296:
        case 298:
            s.use.parameter = 0;
            break;
        case 297:
            s.use.parameter = 1;
            break;
        default:
            usable = false;
    }
    answer(ctx, usable);
}

void velm_item_check_25(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    answer(ctx, (s.area() == 250 && !s.flag(83)) || (s.area() == 276 && !s.flag(104)));
}

void velm_item_check_27(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    if (!first_near(s, {65}, 300.0f)) {
        answer(ctx, false);
        return;
    }
    const std::int32_t flag = s.area() == 190 ? 41 : s.area() == 238 ? 76 : -1;
    answer(ctx, flag >= 0 && take_flag(s, flag));
}

void velm_item_check_29(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    if (s.area() != 236) {
        answer(ctx, false);
        return;
    }
    const std::uint32_t found = s.find_by_kind(0, 520);
    answer(ctx, found != 0 && s.record(found).state != kReactionState);
}

void velm_item_check_30(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    answer(ctx, s.area() == 285 && !s.flag(112));
}

void velm_item_check_31(std::uint8_t* rdram, guest_context* ctx) {
    answer(ctx, first_near(ItemUseSteps{rdram, ctx}, {386, 79}, 300.0f));
}

void velm_item_check_32(std::uint8_t* rdram, guest_context* ctx) {
    answer(ctx, first_near(ItemUseSteps{rdram, ctx}, {524}, 300.0f, kReactionState));
}

void velm_item_check_33(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    answer(ctx, first_near(s, {28}, 200.0f) && s.flag(75) && take_flag(s, 77));
}

void velm_item_check_34(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    answer(ctx, s.area() == 281 && !s.flag(109) && near_altar(s));
}

// In area 212 without its object the check itself switches the player's reduced form.
void velm_item_check_35(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    if (first_near(s, {125}, 300.0f)) {
        s.use.parameter = 0;
        answer(ctx, true);
        return;
    }
    if (s.area() != 212) {
        answer(ctx, false);
        return;
    }
    const std::uint32_t reduced = player_params(s.mem()).reduced == 0 ? 1 : 0;
    s.call().arg(reduced).call(velm_player_params_set_reduced);
    s.use.parameter = 1;
    answer(ctx, true);
}

void velm_item_check_36(std::uint8_t* rdram, guest_context* ctx) {
    answer(ctx, ItemUseSteps{rdram, ctx}.area() == 200);
}

void velm_item_check_37(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    const velm_object_record player = s.player();
    bool usable = false;
    if (s.area() == 189) {
        usable =
            Range{-1250.0f, -850.0f}.holds(player.x) && Range{3400.0f, 3800.0f}.holds(player.z) && take_flag(s, 39);
    } else if (s.area() == 237) {
        usable =
            Range{-3650.0f, -3250.0f}.holds(player.x) && Range{-3250.0f, -2850.0f}.holds(player.z) && take_flag(s, 82);
    }
    answer(ctx, usable);
}

void velm_item_check_38(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    answer(ctx, s.area() == 169 && !s.flag(10));
}

void velm_item_check_39(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    answer(ctx, ((s.area() == 159 || s.area() == 160) && !s.flag(20)) || (s.area() == 277 && !s.flag(105)));
}

// The check starts the object's reaction itself.
void velm_item_check_42(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    if (s.area() == 200) {
        if (s.flag(50) || !first_near(s, {78}, 200.0f)) {
            answer(ctx, false);
            return;
        }
        s.enter(s.target(), kReactionState);
        s.set_world_running(0);
        s.let_run(s.target());
        answer(ctx, true);
        return;
    }
    if (s.area() == 210) {
        const velm_object_record player = s.player();
        if (s.flag(59) || !Range{-800.0f, 0.0f}.holds(player.x) || !Range{-300.0f, -100.0f}.holds(player.z)) {
            answer(ctx, false);
            return;
        }
        const std::uint32_t found = s.find_by_kind(0, 568);
        if (found != 0) {
            s.enter(s.record(found), kReactionState);
        }
        answer(ctx, found != 0);
        return;
    }
    answer(ctx, false);
}

void velm_item_check_44(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::int32_t kRestingLimit = 10;
    answer(ctx, first_near(ItemUseSteps{rdram, ctx}, {308, 309, 310}, 300.0f, kRestingLimit));
}

void velm_item_check_46(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    answer(ctx, first_near(s, {70}, 200.0f) || (first_near(s, {27}, 200.0f) && s.flag(42)));
}

void velm_item_check_47(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    answer(ctx, (s.area() == 251 || s.area() == 252) && s.flag(88) && !s.flag(89));
}

void velm_item_check_48(std::uint8_t* rdram, guest_context* ctx) {
    answer(ctx, first_near(ItemUseSteps{rdram, ctx}, {485, 486, 487}, 150.0f, kReactionState));
}

void velm_item_check_49(std::uint8_t* rdram, guest_context* ctx) {
    answer(ctx, first_near(ItemUseSteps{rdram, ctx}, {323, 316}, 300.0f));
}

void velm_item_check_50(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    answer(ctx, s.area() == 281 && s.flag(109) && near_altar(s));
}

namespace {

// Kinds 51, 52 and 55 mark the player's parameters where they can be used.
void mark_hazard_off(guest_context* ctx, const ItemUseSteps& s, std::initializer_list<std::int16_t> areas) {
    const bool usable = in_area(s.area(), areas);
    if (usable) {
        player_params(s.mem()).hazard_off = 1;
    }
    answer(ctx, usable);
}

}  // namespace

void velm_item_check_51(std::uint8_t* rdram, guest_context* ctx) {
    mark_hazard_off(ctx, ItemUseSteps{rdram, ctx}, {205, 206});
}

void velm_item_check_52(std::uint8_t* rdram, guest_context* ctx) {
    mark_hazard_off(ctx, ItemUseSteps{rdram, ctx}, {162, 254, 267, 300, 308});
}

void velm_item_check_53(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    const bool usable = in_area(s.area(), {162, 254});
    if (usable) {
        game::section00::velm_game_state{s.mem()}.byte_374b = kByte374bSet;
    }
    answer(ctx, usable);
}

void velm_item_check_54(std::uint8_t* rdram, guest_context* ctx) {
    answer(ctx, in_area(ItemUseSteps{rdram, ctx}.area(), {165, 250, 285}));
}

void velm_item_check_55(std::uint8_t* rdram, guest_context* ctx) {
    mark_hazard_off(ctx, ItemUseSteps{rdram, ctx}, {162, 205, 206, 254, 267, 300, 301, 308});
}

void velm_item_check_56(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    const std::int16_t a = s.area();
    const bool area = in_area(a, {173, 212, 256, 257}) || (a >= 259 && a <= 266);
    answer(ctx, s.flag(123) && area && take_flag(s, 98));
}

void velm_item_check_57(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    struct AreaFlag {
        std::int16_t first, last;
        std::int32_t flag;
    };
    constexpr AreaFlag kAreaFlags[] = {{173, 184, 35}, {212, 231, 67}, {256, 267, 97}, {285, 294, 113}};
    const std::int16_t a = s.area();
    for (const AreaFlag& row : kAreaFlags) {
        if (a >= row.first && a <= row.last) {
            answer(ctx, take_flag(s, row.flag));
            return;
        }
    }
    answer(ctx, false);
}

void velm_item_check_59(std::uint8_t* rdram, guest_context* ctx) {
    const ItemUseSteps s{rdram, ctx};
    const std::int16_t a = s.area();
    answer(ctx, a < 150 || (a > 158 && a != 311) || (s.flag(9) && !s.flag(126)));
}
