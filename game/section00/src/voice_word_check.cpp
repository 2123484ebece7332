// The unit recognises words spelt in Shift-JIS kana only, and only as they can be pronounced: a
// small kana needs a syllable it can follow, a long-vowel mark or a syllabic n cannot begin a word
// or follow what cannot be lengthened, and a small tsu must be followed by a consonant.
#include "game/section00/voice_unit.h"

#include "game/section00/text_codes.h"
#include "runtime/guest_call.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

using namespace game::section00;

namespace {

using Character = std::uint16_t;

struct Range {
    Character first;
    Character last;
};

bool in(std::initializer_list<Range> ranges, Character c) {
    return std::any_of(ranges.begin(), ranges.end(), [c](Range r) { return c >= r.first && c <= r.last; });
}

bool one_of(std::initializer_list<Character> set, Character c) {
    return std::find(set.begin(), set.end(), c) != set.end();
}

constexpr Character kLongVowel = 0x815B;
constexpr Character kSmallTsuHiragana = 0x82C1;
constexpr Character kSmallTsuKatakana = 0x8362;
constexpr Character kSyllabicNHiragana = 0x82F1;
constexpr Character kSyllabicNKatakana = 0x8393;

bool is_small_tsu(Character c) { return c == kSmallTsuHiragana || c == kSmallTsuKatakana; }
bool is_syllabic_n(Character c) { return c == kSyllabicNHiragana || c == kSyllabicNKatakana; }

bool allowed(Character c) {
    return c == kLongVowel || in({{0x829F, 0x82F1}}, c) || (in({{0x8340, 0x8396}}, c) && c != 0x837F);
}

bool may_begin(Character c) {
    return !one_of({0x815B, 0x82C1, 0x82EC, 0x82F1, 0x8362, 0x838E, 0x8393, 0x8395, 0x8396}, c);
}

// Whether `c` may follow `previous` (none for the first character) as far as the small kana go.
bool small_kana_follows(std::optional<Character> previous, Character c) {
    const auto needs = [&](std::initializer_list<Character> set) { return previous && one_of(set, *previous); };
    switch (c) {
        case 0x829F:
        case 0x8340:
            return needs({0x82D3, 0x8374, 0x8394});
        case 0x82A1:
        case 0x8342:
            return needs({0x82A4, 0x82C4, 0x82C5, 0x82D3, 0x8345, 0x8365, 0x8366, 0x8374, 0x8394});
        case 0x82A3:
        case 0x8344:
            return needs({0x82C6, 0x82C7, 0x82D3, 0x8367, 0x8368, 0x8374, 0x8394});
        case 0x82A5:
        case 0x8346:
            return needs({0x82A4, 0x82B5, 0x82B6, 0x82BF, 0x82C0, 0x82C2, 0x82D3, 0x8345, 0x8356, 0x8357, 0x8360,
                          0x8361, 0x8363, 0x8374, 0x8394});
        case 0x82A7:
        case 0x8348:
            return needs({0x82A4, 0x82D3, 0x8345, 0x8374, 0x8394});
        case 0x82E1:
        case 0x82E3:
        case 0x82E5:
        case 0x8383:
        case 0x8385:
        case 0x8387:
            return needs({0x82AB, 0x82AC, 0x82B5, 0x82B6, 0x82BF, 0x82C0, 0x82C9, 0x82D0, 0x82D1,
                          0x82D2, 0x82DD, 0x82E8, 0x834C, 0x834D, 0x8356, 0x8357, 0x8360, 0x8361,
                          0x836A, 0x8371, 0x8372, 0x8373, 0x837E, 0x838A, 0x8394});
        default:
            return true;
    }
}

// What cannot come after a small tsu: vowels, the nasal and liquid rows, the long-vowel mark,
// small kana and the syllabic n.
bool may_follow_small_tsu(Character c) {
    return !in({{0x815B, 0x815B},
                {0x829F, 0x82A8},
                {0x82C1, 0x82C1},
                {0x82C8, 0x82CC},
                {0x82DC, 0x82F1},
                {0x8340, 0x8349},
                {0x8362, 0x8362},
                {0x8369, 0x836D},
                {0x837D, 0x837E},
                {0x8380, 0x8393}},
               c);
}

bool may_follow(Character previous, Character c) {
    if (c == kLongVowel && (is_small_tsu(previous) || is_syllabic_n(previous))) {
        return false;
    }
    if (is_syllabic_n(c) && is_syllabic_n(previous)) {
        return false;
    }
    return !is_small_tsu(previous) || may_follow_small_tsu(c);
}

}  // namespace

void velm_voice_check_word(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t word = GuestArgs{rdram, ctx}.u32(0);
    std::optional<Character> previous;
    for (std::uint32_t at = word; mem.u8(at) != 0; at += 2) {
        const Character c = static_cast<Character>(text_code(mem, at));
        const bool fits =
            allowed(c) && (previous ? may_follow(*previous, c) : may_begin(c)) && small_kana_follows(previous, c);
        if (!fits) {
            guest_return_s32(ctx, kVoiceWordRejected);
            return;
        }
        previous = c;
    }
    guest_return_s32(ctx, previous && is_small_tsu(*previous) ? kVoiceWordRejected : kVoiceDone);
}
