// The persistent game state's accessors and the new-game set-up. Counters and item counts are
// held in 0..99 by the adds; -1 is an item state of its own that only the defaults bring in.
#include "game/section01/game_state.h"

#include "osemu/errors.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/cheats.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>

using namespace game::section01;

namespace {

constexpr std::int32_t kCountCeiling = 99;
constexpr std::int8_t kNoItemCount = -1;
constexpr std::uint16_t kUnsetHalfword = 0xFFFF;
// Items below this keep their default at a new game; the later ones count as collected or not.
constexpr std::int32_t kFirstCollectable = 18;
constexpr std::int32_t kCleared13 = 13;
constexpr std::int32_t kCleared14 = 14;
constexpr std::int32_t kLimitedItem = 4;
constexpr std::int32_t kFullPartyItem = 6;
constexpr std::int32_t kFirstPreset = 2;
constexpr std::int32_t kLastPreset = 9;

velm_game_state game_state(std::uint8_t* rdram) { return velm_game_state{GuestMemory{rdram}}; }

// Keeps the low 8 bits; a result with bit 7 set (a negative sum or one past 127) becomes 0 and
// 100..127 becomes 99.
void store_count(const GuestField<std::uint8_t>& count, std::int32_t value) {
    count = static_cast<std::uint8_t>(value);
    if ((count & 0x80) != 0) {
        count = 0;
    }
    if (static_cast<std::int8_t>(count.get()) >= kCountCeiling) {
        count = kCountCeiling;
    }
}

std::int32_t signed_byte(std::uint8_t value) { return static_cast<std::int8_t>(value); }

struct FlagBit {
    std::uint32_t word;
    std::uint32_t bit;
};

// The word index is the signed quotient n / 32, the bit n AND 31.
FlagBit flag_bit(std::uint8_t* rdram, guest_context* ctx) {
    const std::int32_t n = GuestArgs{rdram, ctx}.s32(0);
    return {game_state(rdram).flag_word(n / 32).address(), 1u << (n & 31)};
}

void set_flags(std::uint8_t* rdram, guest_context* ctx, std::initializer_list<std::uint32_t> flags,
               std::int32_t joined) {
    for (const std::uint32_t flag : flags) {
        GuestCall{rdram, ctx}.arg(flag).call(velm_event_flag_set);
    }
    if (joined >= 0) {
        game_state(rdram).joined(joined) = 1;
    }
}

constexpr std::int32_t kNobodyJoins = -1;

void report_restored(const char* what, std::int32_t value, const char* range, std::int32_t replacement) {
    char text[200];
    std::snprintf(text, sizeof text, "Saved game state: %s %d is outside %s; the new game's %d is used instead", what,
                  value, range, replacement);
    std::fprintf(stderr, "%s\n", text);
    osemu::append_fatal_log(text);
}

}  // namespace

void velm_event_flags_clear_all(std::uint8_t* rdram, guest_context*) {
    const velm_game_state state = game_state(rdram);
    for (std::int32_t w = kFlagWords - 1; w >= 0; --w) {
        state.flag_word(w) = 0;
    }
}

void velm_event_flag_set(std::uint8_t* rdram, guest_context* ctx) {
    const FlagBit flag = flag_bit(rdram, ctx);
    const GuestMemory mem{rdram};
    mem.set_u32(flag.word, mem.u32(flag.word) | flag.bit);
}

void velm_event_flag_clear(std::uint8_t* rdram, guest_context* ctx) {
    const FlagBit flag = flag_bit(rdram, ctx);
    const GuestMemory mem{rdram};
    mem.set_u32(flag.word, mem.u32(flag.word) & ~flag.bit);
}

void velm_event_flag_test(std::uint8_t* rdram, guest_context* ctx) {
    const FlagBit flag = flag_bit(rdram, ctx);
    guest_return(ctx, (GuestMemory{rdram}.u32(flag.word) & flag.bit) != 0 ? 1 : 0);
}

void velm_stat_counter_add(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestField<std::uint8_t> counter{game_state(rdram).counter(args.s32(0))};
    store_count(counter, counter + args.s32(1));
}

void velm_stat_counter_get(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, signed_byte(game_state(rdram).counter(GuestArgs{rdram, ctx}.s32(0))));
}

void velm_item_default_pair_get(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t entry = kCounterDefaults + 2 * GuestArgs{rdram, ctx}.u32(0);
    guest_return_s32(ctx, GuestMemory{rdram}.s8(entry));
}

void velm_item_count_add(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::int32_t item = args.s32(0);
    const GuestField<std::uint8_t> count{game_state(rdram).item_count(item)};
    if (signed_byte(count) == kNoItemCount) {
        count = 0;
    }
    std::int32_t added = count + args.s32(1);
    {
        NativeHookSite site{ctx};
        site.a0 = static_cast<std::uint32_t>(item);
        site.v0 = static_cast<std::uint32_t>(added);
        velm_native_cheat_item_count_result(rdram, ctx);
        added = static_cast<std::int32_t>(static_cast<std::uint32_t>(site.v0));
    }
    store_count(count, added);
}

// A cheat may force the count to 99 before it is read.
void velm_item_count_get(std::uint8_t* rdram, guest_context* ctx) {
    const std::int32_t item = GuestArgs{rdram, ctx}.s32(0);
    {
        NativeHookSite site{ctx};
        site.a0 = static_cast<std::uint32_t>(item);
        velm_native_cheat_item_count_store(rdram, ctx);
    }
    guest_return_s32(ctx, signed_byte(game_state(rdram).item_count(item)));
}

void velm_item_default_get(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, GuestMemory{rdram}.s8(kItemDefaults + GuestArgs{rdram, ctx}.u32(0)));
}

void velm_item_count_get_3(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(3).call(velm_item_count_get);
}

void velm_item_count_add_3(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t delta = GuestArgs{rdram, ctx}.u32(0);
    GuestCall{rdram, ctx}.arg(3).arg(delta).call(velm_item_count_add);
}

void velm_game_byte_get(std::uint8_t* rdram, guest_context* ctx) {
    guest_return_s32(ctx, game_state(rdram).game_byte(GuestArgs{rdram, ctx}.s32(0)));
}

void velm_game_byte_set(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    game_state(rdram).game_byte(args.s32(0)) = static_cast<std::int8_t>(args.u32(1));
}

void velm_game_halfword_set(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    game_state(rdram).game_halfword(args.s32(0)) = static_cast<std::uint16_t>(args.u32(1));
}

void velm_game_halfword_get(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, game_state(rdram).game_halfword(GuestArgs{rdram, ctx}.s32(0)));
}

void velm_game_state_reset_defaults(std::uint8_t* rdram, guest_context* ctx) {
    for (std::int32_t j = 0; j < kGameHalfwords; ++j) {
        GuestCall{rdram, ctx}.arg(j).arg(kUnsetHalfword).call(velm_game_halfword_set);
    }
    const GuestMemory mem{rdram};
    for (std::int32_t j = 0; j < kGameBytes; ++j) {
        const std::uint32_t value = mem.u8(kGameByteDefaults + static_cast<std::uint32_t>(j));
        GuestCall{rdram, ctx}.arg(j).arg(value).call(velm_game_byte_set);
    }
}

void velm_progress_preset_2(std::uint8_t* rdram, guest_context* ctx) {
    set_flags(rdram, ctx, {1, 2, 3, 9, 4, 5, 6, 7, 8}, 0);
}

void velm_progress_preset_3(std::uint8_t* rdram, guest_context* ctx) {
    set_flags(rdram, ctx, {11, 25, 30, 34, 122}, 2);
}

void velm_progress_preset_4(std::uint8_t* rdram, guest_context* ctx) { set_flags(rdram, ctx, {52, 58, 61, 123}, 3); }

void velm_progress_preset_5(std::uint8_t* rdram, guest_context* ctx) { set_flags(rdram, ctx, {96, 124}, 4); }

void velm_progress_preset_6(std::uint8_t* rdram, guest_context* ctx) {
    set_flags(rdram, ctx, {108, 111, 125}, kNobodyJoins);
}

void velm_progress_preset_7(std::uint8_t* rdram, guest_context* ctx) { set_flags(rdram, ctx, {31}, kNobodyJoins); }

void velm_progress_preset_8(std::uint8_t* rdram, guest_context* ctx) { set_flags(rdram, ctx, {81}, kNobodyJoins); }

void velm_progress_preset_9(std::uint8_t* rdram, guest_context* ctx) { set_flags(rdram, ctx, {126}, kNobodyJoins); }

// A preset includes every lower one: they run from the one asked for down to 2.
void velm_s1_closure_801B5450(std::uint8_t* rdram, guest_context* ctx) {
    static constexpr std::array<guest_func, kLastPreset - kFirstPreset + 1> kPresets{
        velm_progress_preset_2, velm_progress_preset_3, velm_progress_preset_4, velm_progress_preset_5,
        velm_progress_preset_6, velm_progress_preset_7, velm_progress_preset_8, velm_progress_preset_9};
    const std::int32_t p = GuestArgs{rdram, ctx}.s32(0);
    if (p < kFirstPreset || p > kLastPreset) {
        return;
    }
    for (std::int32_t preset = p; preset >= kFirstPreset; --preset) {
        GuestCall{rdram, ctx}.call(kPresets[static_cast<std::size_t>(preset - kFirstPreset)]);
    }
}

void velm_game_state_init(std::uint8_t* rdram, guest_context* ctx) {
    const std::int32_t mode = GuestArgs{rdram, ctx}.s32(0);
    const GuestMemory mem{rdram};
    const velm_game_state state{mem};
    state.play_time = 0;
    state.word_a = 0;
    state.halfword_d = 0;
    state.halfword_e = 0;
    for (std::int32_t c = 0; c < kCharacters; ++c) {
        state.joined(c) = 0;
        state.health(c) = velm_character_record{mem, c}.maximum_health;
    }
    state.joined(kNewGameCharacter) = 1;
    if (mode == 0) {
        state.current_character = kNewGameCharacter;
    }
    state.current_item = kNoItem;
    for (std::int32_t i = 0; i < kItemCounts; ++i) {
        const std::int8_t fallback = mem.s8(kItemDefaults + static_cast<std::uint32_t>(i));
        std::int8_t count = fallback;
        if (i >= kFirstCollectable && fallback != kNoItemCount) {
            count = fallback == 0 ? 1 : 0;
        }
        state.item_count(i) = static_cast<std::uint8_t>(count);
    }
    for (std::int32_t k = 0; k < kCounters; ++k) {
        state.counter(k) = mem.u8(kCounterDefaults + 2 * static_cast<std::uint32_t>(k)) == 0 ? 1 : 0;
    }
    state.counter(kCleared13) = 0;
    state.counter(kCleared14) = 0;
    state.item_count(kLimitedItem) = 0;
    GuestCall{rdram, ctx}.call(velm_event_flags_clear_all);
    if (mode == 0) {
        return;
    }
    state.word_a = 0;
    if (mode >= kFirstPreset) {
        GuestCall{rdram, ctx}.arg(mode).call(velm_s1_closure_801B5450);
    }
    for (std::int32_t c = 0; c < kCharacters; ++c) {
        state.joined(c) = 1;
    }
    state.current_item = kFullPartyItem;
    state.item_count(kLimitedItem) = kCountCeiling;
    for (std::int32_t i = kFirstCollectable; i < kItemCounts; ++i) {
        state.item_count(i) = 1;
    }
    for (std::int32_t k = 0; k < kCounters; ++k) {
        state.counter(k) = 1;
    }
}

void velm_game_state_byte_set3(std::uint8_t* rdram, guest_context* ctx) {
    constexpr std::uint8_t kMenuValue = 3;
    game_state(rdram).menu_byte = kMenuValue;
    guest_return(ctx, kMenuValue);
}

void velm_party_restore_health(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const velm_game_state state{mem};
    for (std::int32_t c = 0; c < kCharacters; ++c) {
        state.health(c) = velm_character_record{mem, c}.maximum_health;
    }
}

namespace game::section01 {

std::int8_t health_checked(GuestMemory mem, std::int32_t character) {
    const velm_game_state state{mem};
    const std::int8_t health = state.health(character);
    const std::int8_t maximum =
        std::clamp<std::int8_t>(velm_character_record{mem, character}.maximum_health, 0, kHealthCells);
    if (health < 0 || health > maximum) {
        report_restored("health", health, "0 to the character's maximum", maximum);
        state.health(character) = maximum;
        return maximum;
    }
    return health;
}

}  // namespace game::section01
