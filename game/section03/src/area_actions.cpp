// The area actions. The predicates and the actions are one row per area of the two dispatchers'
// tables; the range test before both tables keeps every other area to "no action".
#include "game/section03/area_actions.h"

#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "runtime/guest_call.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;

namespace {

class Examination {
public:
    Examination(std::uint8_t* rdram, guest_context* ctx)
        : rdram_(rdram), ctx_(ctx), v(static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0))) {}

    bool set(std::int32_t n) const {
        return GuestCall{rdram_, ctx_}.arg(n).call_at(game::section01::fn::velm_event_flag_test).v0() != 0;
    }
    bool clear(std::int32_t n) const { return !set(n); }
    void mark(std::int32_t n) const {
        if (clear(n)) {
            GuestCall{rdram_, ctx_}.arg(n).call_at(game::section01::fn::velm_event_flag_set);
        }
    }
    // The message whose id is the word at `word`.
    void show(std::uint32_t word) const {
        GuestCall{rdram_, ctx_}.arg(GuestMemory{rdram_}.u32(word)).call(velm_world_show_message);
    }
    // The variant's message of a table of message words.
    void show_from(std::uint32_t table) const { show(table + 4u * static_cast<std::uint32_t>(v)); }
    std::int32_t item_count(std::int32_t item) const {
        return static_cast<std::int8_t>(
            GuestCall{rdram_, ctx_}.arg(item).call_at(game::section01::fn::velm_item_count_get).v0());
    }
    std::int16_t area() const { return game::section00::velm_game_state{GuestMemory{rdram_}}.current_area_number; }

private:
    std::uint8_t* rdram_;
    guest_context* ctx_;

public:
    const std::int16_t v;
};

bool one_or_two(std::int16_t v) { return v == 1 || v == 2; }

}  // namespace

void velm_area_action_available_150(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, e.set(3) && (e.v == 1 ? e.clear(4) : e.clear(126)));
}

void velm_area_action_available_169(std::uint8_t*, guest_context* ctx) { answer(ctx, true); }

void velm_area_action_available_159(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, e.v == 1 && e.clear(22));
}

void velm_area_action_available_162(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, e.v == 1 && (e.clear(32) || e.clear(34)));
}

void velm_area_action_available_165(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, e.v == 1 && e.clear(30));
}

void velm_area_action_available_173(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, e.v == 1 && e.clear(126));
}

void velm_area_action_available_185(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, e.v == 1 && e.clear(122));
}

void velm_area_action_available_189(std::uint8_t* rdram, guest_context* ctx) {
    answer(ctx, Examination{rdram, ctx}.clear(126));
}

void velm_area_action_available_200(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, one_or_two(e.v) && e.clear(50));
}

void velm_area_action_available_205(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, (e.v == 1 && e.clear(126)) || (e.v == 2 && e.clear(58)));
}

void velm_area_action_available_206(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, e.v == 1 && e.clear(58));
}

void velm_area_action_available_209(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, (e.v == 1 && e.clear(59)) || (e.v == 2 && e.clear(61)));
}

void velm_area_action_available_210(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, e.v == 1 && e.clear(59));
}

void velm_area_action_available_232(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, e.v == 1 && e.clear(123));
}

void velm_area_action_available_250(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, e.v == 1 || (e.v == 2 && e.clear(87) && e.set(78)));
}

void velm_area_action_available_251(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, (e.v == 1 && e.clear(89)) || (e.v == 2 && e.clear(88)) || (e.v == 3 && e.clear(126)));
}

void velm_area_action_available_254(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, (e.v == 1 && e.clear(96)) || e.v == 2);
}

void velm_area_action_available_256(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, (e.v == 1 && (e.clear(97) || e.clear(98))) || (e.v == 2 && e.clear(101)));
}

void velm_area_action_available_268(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, e.v == 1 && e.clear(124));
}

void velm_area_action_available_276(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, e.v == 1 && e.clear(108));
}

void velm_area_action_available_277(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, e.v == 1 && e.clear(105));
}

void velm_area_action_available_281(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, one_or_two(e.v) && e.clear(111));
}

void velm_area_action_available_295(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    answer(ctx, one_or_two(e.v) && e.clear(125));
}

void velm_area_action_available_301(std::uint8_t* rdram, guest_context* ctx) {
    answer(ctx, Examination{rdram, ctx}.v == 1);
}

namespace {

struct AreaPredicate {
    std::int16_t area;
    guest_func available;
};

constexpr AreaPredicate kAreaPredicates[] = {
    {150, velm_area_action_available_150}, {159, velm_area_action_available_159}, {160, velm_area_action_available_159},
    {162, velm_area_action_available_162}, {165, velm_area_action_available_165}, {169, velm_area_action_available_169},
    {173, velm_area_action_available_173}, {185, velm_area_action_available_185}, {186, velm_area_action_available_185},
    {189, velm_area_action_available_189}, {200, velm_area_action_available_200}, {205, velm_area_action_available_205},
    {206, velm_area_action_available_206}, {209, velm_area_action_available_209}, {210, velm_area_action_available_210},
    {212, velm_area_action_available_173}, {232, velm_area_action_available_232}, {233, velm_area_action_available_232},
    {236, velm_area_action_available_232}, {237, velm_area_action_available_173}, {250, velm_area_action_available_250},
    {251, velm_area_action_available_251}, {254, velm_area_action_available_254}, {256, velm_area_action_available_256},
    {268, velm_area_action_available_268}, {276, velm_area_action_available_276}, {277, velm_area_action_available_277},
    {281, velm_area_action_available_281}, {285, velm_area_action_available_173}, {295, velm_area_action_available_295},
    {301, velm_area_action_available_301},
};

// The actions, one per area: the message opened and the flags marked.
using Action = void (*)(const Examination&);

void only_variant_one(const Examination& e, std::uint32_t word) {
    if (e.v == 1) {
        e.show(word);
    }
}

struct AreaAction {
    std::int16_t area;
    Action act;
};

constexpr AreaAction kAreaActions[] = {
    {150,
     [](const Examination& e) {
         e.show_from(0x801FCA5C);
         if (e.v >= 1 && e.v <= 5) {
             e.mark(3 + e.v);
         }
     }},
    {159, [](const Examination& e) { only_variant_one(e, 0x801FCB68); }},
    {160, [](const Examination& e) { only_variant_one(e, e.item_count(6) > 0 ? 0x801FCB88 : 0x801FCB84); }},
    {162,
     [](const Examination& e) {
         if (e.v != 1) {
             return;
         }
         if (e.clear(34)) {
             e.show(0x801FCBF8);
         } else if (e.clear(32)) {
             e.show(0x801FCBFC);
         }
     }},
    {165, [](const Examination& e) { only_variant_one(e, 0x801FCC2C); }},
    {169,
     [](const Examination& e) {
         switch (e.v) {
             case 1:
                 e.show(e.set(10) ? 0x801FCB24 : e.set(14) ? 0x801FCB20 : 0x801FCB1C);
                 break;
             case 2:
                 e.show(e.set(16) ? 0x801FCB2C : 0x801FCB28);
                 break;
             case 3:
                 e.show(0x801FCB30);
                 break;
             case 4:
                 e.show(0x801FCB34);
                 break;
             default:
                 break;
         }
     }},
    {173, [](const Examination& e) { only_variant_one(e, 0x801FCC4C); }},
    {185, [](const Examination& e) { only_variant_one(e, 0x801FCC68); }},
    {186, [](const Examination& e) { only_variant_one(e, 0x801FCC90); }},
    {189, [](const Examination& e) { e.show_from(0x801FCCA0); }},
    {200,
     [](const Examination& e) {
         e.show_from(0x801FCCEC);
         if (e.v == 1) {
             e.mark(49);
         }
     }},
    {205,
     [](const Examination& e) {
         if (e.v == 1) {
             e.show(e.set(58) ? 0x801FCD50 : 0x801FCD48);
         } else if (e.v == 2) {
             e.show(0x801FCD4C);
         }
     }},
    {206, [](const Examination& e) { e.show(0x801FCD74); }},
    {209,
     [](const Examination& e) {
         e.show_from(0x801FCDA8);
         if (e.v == 1) {
             e.mark(62);
         }
     }},
    {210, [](const Examination& e) { e.show_from(0x801FCDD4); }},
    {212, [](const Examination& e) { e.show_from(0x801FCE10); }},
    {232, [](const Examination& e) { e.show(0x801FCE3C); }},
    {233, [](const Examination& e) { e.show(0x801FCE58); }},
    {236, [](const Examination& e) { e.show(0x801FCE80); }},
    {237, [](const Examination& e) { e.show_from(0x801FCE84); }},
    {250,
     [](const Examination& e) {
         if (e.v == 1) {
             e.show(e.set(83) ? 0x801FD080 : 0x801FD07C);
         } else {
             e.show(0x801FD084);
         }
     }},
    {251, [](const Examination& e) { e.show_from(0x801FCEE8); }},
    {254,
     [](const Examination& e) {
         if (e.v == 1) {
             e.show(e.set(87) ? 0x801FCF80 : e.set(95) ? 0x801FCF7C : e.set(94) ? 0x801FCF78 : 0x801FCF74);
         } else if (e.v == 2) {
             e.show(0x801FCF84);
         }
     }},
    {256,
     [](const Examination& e) {
         if (e.v == 1) {
             e.show(0x801FD020);
         } else if (e.v == 2) {
             const bool found = e.set(80);
             e.show(found && e.set(100) ? 0x801FD02C : found && e.clear(100) ? 0x801FD028 : 0x801FD024);
         }
     }},
    {268, [](const Examination& e) { e.show_from(0x801FD09C); }},
    {276, [](const Examination& e) { only_variant_one(e, 0x801FD0B0); }},
    {277, [](const Examination& e) { only_variant_one(e, 0x801FD0D0); }},
    {281, [](const Examination& e) { e.show_from(0x801FD138); }},
    {285, [](const Examination& e) { e.show_from(0x801FD15C); }},
    {295, [](const Examination& e) { e.show_from(0x801FD190); }},
    {301, [](const Examination& e) { e.show(0x801FD1C0); }},
};

}  // namespace

void velm_s3_core_801EE220(std::uint8_t* rdram, guest_context* ctx) {
    const std::int16_t area = Examination{rdram, ctx}.area();
    const std::uint32_t variant = GuestArgs{rdram, ctx}.u32(0);
    std::uint32_t available = 0;
    if (area >= kFirstActionArea && area <= kLastActionArea) {
        for (const AreaPredicate& row : kAreaPredicates) {
            if (row.area == area) {
                available = (GuestCall{rdram, ctx}.arg(variant).call(row.available).v0() & 0xFFFF) != 0;
            }
        }
    }
    guest_return(ctx, available);
}

void velm_s3_core_801EE4DC(std::uint8_t* rdram, guest_context* ctx) {
    const Examination e{rdram, ctx};
    const std::int16_t area = e.area();
    if (area < kFirstActionArea || area > kLastActionArea) {
        return;
    }
    for (const AreaAction& row : kAreaActions) {
        if (row.area == area) {
            row.act(e);
        }
    }
}
