// The player's once-per-tick latches at the sites of the world section's player routines, kept in
// the section's native home beside its enemy and preview terms.
#include "native/preview/player_tick_latches.h"

#include "native/model_simulation.h"
#include "native/preview/preview_state.h"
#include "native/preview/running_test.h"
#include "native/simulation_scope.h"

#include "game/section00/resource_manager.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_exit_states.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <array>

using game::section00::velm_object_record;

namespace velm::native_preview {

namespace player_tick_latches_sites {

namespace player = game::section03::velm_player_globals;

// After the state-setting call that ends a state-change routine.
constexpr std::array<std::uint32_t, 7> kStateEntryRecords = {
    game::section03::site::kPlayerDefeatEntrySite,   game::section03::site::kPlayerPitFallEntrySite,
    game::section03::site::kPlayerDefeat52EntrySite, game::section03::site::kPlayerDefeat53EntrySite,
    game::section03::site::kPlayerDefeat54EntrySite, game::section03::site::kPlayerDefeat55EntrySite,
    game::section03::site::kPlayerDefeat56EntrySite};
// The entries of the state routines whose work the recording sites mark.
constexpr std::array<std::uint32_t, 3> kStateEntryTests = {game::section03::fn::velm_player_defeat_control,
                                                           game::section03::fn::velm_player_pit_fall_control,
                                                           game::section03::fn::velm_player_defeat_sequence};
constexpr std::array<std::uint32_t, 4> kActionRecords = {
    game::section03::site::kPlayerExitEntrySite, game::section03::site::kPlayerSpinEntrySite,
    game::section03::site::kPlayerPushEntrySite, game::section03::site::kPlayerCarriedEntrySite};
constexpr std::array<std::uint32_t, 4> kActionTests = {
    game::section03::fn::velm_player_exit_control, game::section03::site::kPlayerSpinEndSite,
    game::section03::site::kPlayerPushEndSite, game::section03::site::kPlayerCarriedEndSite};
// Tested only in player state 61, and a failed test there does not record.
constexpr std::uint32_t kActionTestInState61 = game::section03::site::kPushSurfaceSite;
constexpr std::int32_t kActionTestState = 61;
constexpr std::uint32_t kStepCounterPlain[] = {game::section03::site::kPlayerBlastAStepSite,
                                               game::section03::site::kPlayerBlastCStepSite};
// Past a counter of 16 the game branches without counting; that pass answers 2.
constexpr std::uint32_t kStepCounterBranch = game::section03::site::kPlayerBlastBStepSite;
constexpr std::int16_t kCounterPast = 17;
// The end of the routine 0x801C63F8, whose animation change must not break the tick's latch.
constexpr std::uint32_t kStepCounterAnimationRefresh = game::section03::site::kPlayerBlastBEndSite;

// The game has read work halfword +0x44 into v0 and compares it with 20: every pass of a tick
// compares the value of the tick's first pass.
constexpr std::uint32_t kCounterRead = game::section03::site::kPlayerFloatStartCountSite;
// Before the game increments work halfword +0x44.
constexpr std::uint32_t kCounterStep = game::section03::site::kPlayerFloatStartStepSite;
// After the object sound call: the counter latches start afresh.
constexpr std::uint32_t kCounterLatchesClear = game::section03::site::kPlayerFloatStartEntrySite;
// The game has loaded the player flags word into v0 and tests its bit 1.
constexpr std::array<std::uint32_t, 8> kInputWordSites = {
    game::section03::site::kPlayerFallLandingSite,    game::section03::site::kPlayerItemUse31LandingSite,
    game::section03::site::kPlayerHurtAirLandingSite, game::section03::site::kPlayerHurtGroundLandingSite,
    game::section03::site::kPlayerBlastALandingSite,  game::section03::site::kPlayerBlastBLandingSite,
    game::section03::site::kPlayerBlastCLandingSite,  game::section03::site::kPlayerDelayedLandingSite};
constexpr std::uint32_t kUpdateBody = game::section03::site::kPlayerIdleCounterSite;
constexpr std::uint32_t kPlayerParameterWord = game::section03::kPlayerParameters;

constexpr std::uint32_t kPairedRecord = game::section03::site::kArrivalAirborneSite;
constexpr std::uint32_t kPairedTestA = game::section03::site::kArrivalFirstTickSite;
constexpr std::uint32_t kPairedTestB = game::section03::site::kArrivalCountSite;
// After the rumble call.
constexpr std::uint32_t kRumbleRecord = game::section03::site::kPlayerDelayedEntrySite;
constexpr std::uint32_t kRumbleTestA = game::section03::site::kPlayerDelayedCountSite;
constexpr std::uint32_t kRumbleTestB = game::section03::site::kPlayerDelayedHopSite;
constexpr std::uint32_t kRumbleAnimationRefresh = game::section03::site::kPlayerDelayedEndSite;

// The speed step keys on f0 at 0x801C8774 and on nothing at 0x801C8574.
constexpr std::uint32_t kSpeedWithoutValue = game::section03::site::kFaceContactStopSite;
constexpr std::uint32_t kSpeedWithValue = game::section03::site::kWalkInSpeedSite;
// The ends of state routines that leave the timer halfword at 30, and the update's test of it.
constexpr std::array<std::uint32_t, 6> kTimerRecordsLowStates = {
    game::section03::site::kPlayerRecover34Site, game::section03::site::kPlayerRecover36Site,
    game::section03::site::kPlayerRecover39Site, game::section03::site::kPlayerRecover42Site,
    game::section03::site::kPlayerRecover45Site, game::section03::site::kPlayerRecover47Site};
constexpr std::uint32_t kTimerRecordState57 = game::section03::site::kPlayerHurtFlightEndSite;
constexpr std::uint32_t kTimerRecordState63 = game::section03::site::kPlayerFloatStartEndSite;
constexpr std::uint32_t kTimerTest = game::section03::site::kPlayerHitFlashSite;
constexpr std::int16_t kTimerMark = 30;
constexpr std::int64_t kTimerAnswer = 10000;

template <std::size_t N>
bool listed(const std::array<std::uint32_t, N>& sites, std::uint32_t site) {
    return std::ranges::find(sites, site) != sites.end();
}

bool matches(const PlayerTickLatch& latch, const PlayerTickIdentity& id, std::int32_t key) {
    return latch.valid && latch.identity == id && latch.key == key;
}

void record(PlayerTickLatch& latch, const PlayerTickIdentity& id, std::int32_t key) {
    latch = {.identity = id, .key = key, .valid = true};
}

std::int32_t test_or_record(PlayerTickLatch& latch, const PlayerTickIdentity& id, std::int32_t key) {
    if (matches(latch, id, key)) {
        return 1;
    }
    record(latch, id, key);
    return 0;
}

game::section03::velm_player_work_block work_of(std::uint8_t* rdram, const PlayerTickIdentity& id) {
    return {GuestMemory{rdram}, id.work};
}

std::int32_t step_counter(std::uint8_t* rdram, PlayerTickLatch& latch, const PlayerTickIdentity& id,
                          std::uint32_t site) {
    if (!matches(latch, id, 0)) {
        record(latch, id, 0);
        return 0;
    }
    if (site == kStepCounterBranch && work_of(rdram, id).state_counter >= kCounterPast) {
        return 2;
    }
    return 1;
}

// The same player in the same tick, whatever animation it has started since.
void refresh_animation(PlayerTickLatch& latch, const PlayerTickIdentity& id) {
    PlayerTickIdentity stored = latch.identity;
    stored.animation_serial = id.animation_serial;
    if (latch.valid && stored == id) {
        latch.identity.animation_serial = id.animation_serial;
    }
}

std::int32_t counter_read(PlayerTickLatch& latch, const PlayerTickIdentity& id, guest_context* ctx) {
    const auto seen = static_cast<std::uint16_t>(ctx->r[reg::v0]);
    if (latch.valid && latch.identity == id &&
        (seen == static_cast<std::uint16_t>(latch.key) || seen == static_cast<std::uint16_t>(latch.value))) {
        ctx->r[reg::v0] = static_cast<std::int64_t>(static_cast<std::int16_t>(latch.key));
        return 0;
    }
    latch = {.identity = id,
             .key = static_cast<std::int16_t>(seen),
             .value = static_cast<std::int16_t>(seen + 1),
             .valid = true};
    return 0;
}

std::int32_t counter_step(std::uint8_t* rdram, PlayerTickLatch& latch, const PlayerTickIdentity& id,
                          guest_context* ctx) {
    const std::int16_t current = work_of(rdram, id).state_counter;
    if (latch.valid && latch.identity == id && latch.key == current) {
        ctx->r[reg::a0] = guest_sext32(id.object);
        return 1;
    }
    latch = {.identity = id, .key = static_cast<std::int16_t>(current + 1), .valid = true};
    return 0;
}

std::int32_t input_word(PlayerTickLatch& latch, const PlayerTickIdentity& id, std::int32_t state, guest_context* ctx) {
    if (matches(latch, id, state)) {
        ctx->r[reg::v0] = static_cast<std::int64_t>(latch.value);
    } else {
        latch = {.identity = id, .key = state, .value = static_cast<std::int32_t>(ctx->r[reg::v0]), .valid = true};
    }
    return 0;
}

std::int32_t speed(std::uint8_t* rdram, PlayerTickLatch& latch, const PlayerTickIdentity& id, std::int32_t state,
                   std::uint32_t site, const guest_context* ctx) {
    const std::int32_t value = site == kSpeedWithValue ? static_cast<std::int32_t>(ctx->f[0].u32l) : 0;
    const std::uint32_t word = GuestMemory{rdram}.u32(id.work);
    if (latch.valid && latch.identity == id && latch.key == state && latch.value == value && latch.word == word) {
        return 1;
    }
    latch = {.identity = id, .key = state, .value = value, .word = word, .valid = true};
    return 0;
}

bool timer_record_state(std::uint32_t site, std::int32_t state) {
    if (listed(kTimerRecordsLowStates, site)) {
        return state >= 1 && state <= 5;
    }
    return (site == kTimerRecordState57 && state == 57) || (site == kTimerRecordState63 && state == 63);
}

bool latch_site(std::uint32_t site) {
    constexpr std::array<std::uint32_t, 7> kPairSites = {
        kPairedRecord, kPairedTestA, kPairedTestB, kRumbleRecord, kRumbleTestA, kRumbleTestB, kRumbleAnimationRefresh};
    return listed(kPairSites, site) || site == kSpeedWithoutValue || site == kSpeedWithValue ||
           listed(kTimerRecordsLowStates, site) || site == kTimerRecordState57 || site == kTimerRecordState63 ||
           site == kTimerTest || site == kCounterRead || site == kCounterStep || site == kCounterLatchesClear ||
           listed(kInputWordSites, site) || site == kUpdateBody || listed(kStateEntryRecords, site) ||
           listed(kStateEntryTests, site) || listed(kActionRecords, site) || listed(kActionTests, site) ||
           site == kActionTestInState61 || site == kStepCounterPlain[0] || site == kStepCounterPlain[1] ||
           site == kStepCounterBranch || site == kStepCounterAnimationRefresh;
}

}  // namespace player_tick_latches_sites

using namespace player_tick_latches_sites;

PlayerTickIdentity native_preview_player_tick_identity(std::uint8_t* rdram, const SimulationSlice& slice) {
    const GuestMemory mem{rdram};
    native_model::NativeModelSimulation& simulation = native_model::native_model_simulation();
    PlayerTickIdentity id;
    id.object = mem.u32(player::kObject);
    id.work = mem.u32(player::kWork);
    id.model = mem.u32(id.object + velm_object_record::kPartHandles);
    id.registration_serial = native_model::native_model_registration_serial(simulation, id.model);
    id.animation_serial = native_model::native_model_animation_serial(simulation, id.model);
    id.tick_index = slice.tick_index;
    id.tick_length = slice.tick_length;
    return id;
}

PlayerTickLatches& player_tick_latches() {
    static PlayerTickLatches latches;
    return latches;
}

std::optional<std::int32_t> native_preview_player_tick_latch(std::uint8_t* rdram, guest_context* ctx,
                                                             std::uint32_t site) {
    if (!latch_site(site)) {
        return std::nullopt;
    }
    const SimulationSlice* slice = native_time::native_time_current_slice();
    PlayerTickLatches& latches = player_tick_latches();
    if (site == kCounterLatchesClear) {
        // The running test is not asked here: the clear belongs to the pass, not to the world.
        if (preview_state().player_pass && slice != nullptr) {
            latches.counter_read.valid = latches.counter_step.valid = false;
        }
        return 0;
    }
    if (!preview_state().player_pass || slice == nullptr || !native_gameplay_preview_running(rdram)) {
        return 0;
    }
    const PlayerTickIdentity id = native_preview_player_tick_identity(rdram, *slice);
    const std::int32_t state = GuestMemory{rdram}.s32(id.object + velm_object_record::kState);
    if (site == kCounterRead) {
        return counter_read(latches.counter_read, id, ctx);
    }
    if (site == kCounterStep) {
        return counter_step(rdram, latches.counter_step, id, ctx);
    }
    if (listed(kInputWordSites, site)) {
        return input_word(latches.input_word, id, state, ctx);
    }
    if (site == kUpdateBody) {
        // The parameter word keys this latch; a new animation does not break it.
        PlayerTickIdentity without_animation = id;
        without_animation.animation_serial = 0;
        return test_or_record(latches.update_body, without_animation,
                              static_cast<std::int32_t>(GuestMemory{rdram}.u32(kPlayerParameterWord)));
    }
    if (listed(kStateEntryRecords, site)) {
        record(latches.state_entry, id, state);
        return 0;
    }
    if (listed(kStateEntryTests, site)) {
        return test_or_record(latches.state_entry, id, state);
    }
    if (listed(kActionRecords, site)) {
        record(latches.action_request, id, state);
        return 0;
    }
    if (listed(kActionTests, site)) {
        return test_or_record(latches.action_request, id, state);
    }
    if (site == kActionTestInState61) {
        return state == kActionTestState && matches(latches.action_request, id, state) ? 1 : 0;
    }
    if (site == kSpeedWithoutValue || site == kSpeedWithValue) {
        return speed(rdram, latches.speed, id, state, site, ctx);
    }
    PlayerTickIdentity timer_id = id;
    timer_id.animation_serial = 0;
    const bool timer_marked = work_of(rdram, id).hit_state == kTimerMark;
    if (site == kTimerTest) {
        if (timer_marked && latches.timer.valid && latches.timer.identity == timer_id &&
            latches.timer.identity.registration_serial != 0) {
            ctx->r[reg::a2] = kTimerAnswer;
        }
        return 0;
    }
    if (site == kTimerRecordState57 || site == kTimerRecordState63 || listed(kTimerRecordsLowStates, site)) {
        if (timer_marked && timer_record_state(site, state)) {
            record(latches.timer, timer_id, 0);
        }
        return 0;
    }
    switch (site) {
        case kPairedRecord:
            record(latches.paired_a, id, 0);
            record(latches.paired_b, id, 0);
            return 0;
        case kPairedTestA:
            return test_or_record(latches.paired_a, id, 0);
        case kPairedTestB:
            return test_or_record(latches.paired_b, id, 0);
        case kRumbleRecord:
            record(latches.rumble_a, id, 0);
            return 0;
        case kRumbleTestA:
            return test_or_record(latches.rumble_a, id, 0);
        case kRumbleTestB:
            return test_or_record(latches.rumble_b, id, 0);
        case kRumbleAnimationRefresh:
            refresh_animation(latches.rumble_a, id);
            refresh_animation(latches.rumble_b, id);
            return 0;
        default:
            break;
    }
    if (site == kStepCounterAnimationRefresh) {
        refresh_animation(latches.step_counter, id);
        return 0;
    }
    return step_counter(rdram, latches.step_counter, id, site);
}

}  // namespace velm::native_preview
