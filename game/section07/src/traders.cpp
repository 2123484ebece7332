// Object kinds 75 and 76, the traders.
#include "game/section07/traders.h"

#include "game/section01/game_state.h"
#include "game/section01/message_window.h"
#include "game/section03/world_module.h"
#include "game/section07/addresses.h"
#include "game/section07/hook_sites.h"
#include "level_steps.h"
#include "runtime/guest_arith.h"
#include "runtime/native_hooks/world_module.h"

using namespace game::section07;
using namespace game::stage_overlays;

namespace traders {

constexpr float kFacePlayerTurn = 30.0f;
constexpr float kBob = 20.0f;
constexpr float kBobStep = 10.0f;
constexpr std::uint32_t kPaidSound = 207;

const TraderTerms* terms_of(std::int16_t kind) {
    for (const TraderTerms& t : kTraders) {
        if (t.kind == kind) {
            return &t;
        }
    }
    return nullptr;
}

// The kind 75 terms serve every trader that is not kind 76.
const TraderTerms& terms_for(const EnemyKind& k) {
    const TraderTerms* t = terms_of(k.work.kind);
    return t != nullptr ? *t : kTraders[0];
}

bool preview_took(const EnemyKind& k, std::uint32_t site) {
    return velm_native_preview_hook(k.rdram(), k.context(), site) != 0;
}

std::int32_t items(const EnemyKind& k, std::uint32_t item) {
    return k.call().arg(item).call_at(game::section01::fn::velm_item_count_get).s_v0();
}

void add_items(const EnemyKind& k, std::uint32_t item, std::int32_t count) {
    k.call().arg(item).arg(count).call_at(game::section01::fn::velm_item_count_add);
}

// Faces the player while the offer or refusal is open; when it closes, the trade is made unless
// it was refused or the player declined.
void face_player(const EnemyKind& k, const GuestField<std::int16_t>& step) {
    const auto refused = k.work.counter[6];
    // What the preview leaves in f0 when it takes the step.
    const float facing =
        preview_took(k, site::kTraderFaceSite) ? guest_fpr_s(k.context(), 0) : k.turn_toward_player(kFacePlayerTurn);
    k.work.heading = facing;
    k.object.rotation_y = facing;
    const std::uint32_t pending = k.call().call_at(game::section03::fn::velm_world_message_pending).v0();
    preview_took(k, site::kTraderPendingSite);
    if (pending != 0) {
        return;
    }
    step = 1;
    if (k.call().call_at(game::section01::fn::velm_text_flag_is_clear).v0() == 1 && refused == 0) {
        const TraderTerms& t = terms_for(k);
        play_in_slot(k, 0, kPaidSound);
        add_items(k, kTraderCurrency, -t.price);
        add_items(k, t.goods, 1);
    }
    refused = 0;
}

void turn_back(const EnemyKind& k) {
    const float back_to = k.work.value_float[4];
    // Where the preview takes a step, the value it leaves in v0 or f0 stands.
    const std::int32_t way = preview_took(k, site::kTraderTurnWaySite)
                                 ? static_cast<std::int32_t>(k.context()->r[reg::v0])
                                 : k.call()
                                       .f12(k.object.rotation_y)
                                       .f14(back_to)
                                       .arg_float_bits(kFacePlayerTurn)
                                       .call_at(game::section03::fn::velm_angle_turn_direction)
                                       .s_v0();
    const float turned = preview_took(k, site::kTraderTurnSite)
                             ? guest_fpr_s(k.context(), 0)
                             : k.wrap(k.object.rotation_y, static_cast<float>(way) * kFacePlayerTurn);
    if (preview_took(k, site::kTraderTurnStoreSite)) {
        return;
    }
    k.object.rotation_y = turned;
    if (way == 0) {
        k.enter(kTraderBob);
        k.object.rotation_y = back_to;
    }
}

// 20 up and down about its home height.
void bob(const EnemyKind& k) {
    const auto phase = k.work.counter[7];
    k.object.y = static_cast<float>(k.work.home_y.get());
    if (!preview_took(k, site::kTraderBobSite)) {
        const double f = phase * k.constant(kTraderBobFactor);
        k.object.y = k.object.y + kBob * k.sin(static_cast<float>(f));
    }
    if (!preview_took(k, site::kTraderBobPhaseSite)) {
        phase = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(phase.get()), kBobStep)));
    }
}

}  // namespace traders

void velm_s7_kind75_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace traders;
    const GuestMemory mem{rdram};
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    const TraderTerms* t = terms_of(spawn.kind);
    if (t == nullptr ||
        GuestCall{rdram, ctx}.arg(t->event_flag).call_at(game::section01::fn::velm_event_flag_test).v0() != 1) {
        return;
    }
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, t->list, false);
    if (created == 0) {
        return;
    }
    const velm_object_work work{mem, velm_object_record{mem, created}.work};
    work.counter[8] = work.kind == kTraders[0].kind ? kTraders[0].price : kTraders[1].price;
}

void velm_s7_kind75_contact(std::uint8_t* rdram, guest_context* ctx) {
    using namespace traders;
    const EnemyKind k{rdram, ctx};
    if (k.contact_code() != kContactAction) {
        return;
    }
    const TraderTerms& t = terms_for(k);
    if (items(k, kTraderCurrency) < k.work.counter[8]) {
        k.call().arg(t.refusal).call_at(game::section03::fn::velm_world_show_message);
        k.work.counter[6] = 1;
    } else {
        k.call().arg(t.offer).call_at(game::section03::fn::velm_world_show_message);
    }
    k.enter(kTraderTrade);
}

void velm_s7_kind75_trade(std::uint8_t* rdram, guest_context* ctx) {
    using namespace traders;
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[0];
    if (k.first_run()) {
        k.start_animation(k.object.address(), 1);
        step = 0;
        k.work.value_float[4] = k.object.rotation_y.get();
        k.work.heading = k.object.rotation_y.get();
    }
    if (step == 0) {
        face_player(k, step);
    } else {
        turn_back(k);
    }
    preview_took(k, site::kTraderTradeEndSite);
}

void velm_s7_kind75_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace traders;
    const EnemyKind k{rdram, ctx};
    preview_took(k, site::kTraderTickSite);
    if (k.object.state == kTraderBob) {
        k.call().call_at(game::section03::fn::velm_current_object_start_once);
    } else if (k.object.state == kTraderTrade) {
        k.call().call(velm_s7_kind75_trade);
    }
    bob(k);
}
