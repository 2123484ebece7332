#include "presented_frames.h"

#include "game/section.h"
#include "game/section00/resource_manager.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_motion.h"
#include "native/enemies/enemy_position_sites.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_store_sites.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_validity.h"
#include "native/enemies/section_enemy_tables.h"
#include "native/model_simulation.h"
#include "native/simulation_scope.h"
#include "recorded_tick_check.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_write_journal.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/world_module.h"
#include "store_row_road.h"
#include "test_support/presented_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace stage_overlay_test {

bool PresentedFrames::g_presenting = false;
std::map<std::int32_t, std::uint32_t> PresentedFrames::g_sites;
std::set<std::pair<std::uint32_t, std::uint64_t>> PresentedFrames::g_run_in_the_first_frame;

std::set<std::int16_t> kinds_moved_over_set_ups(const std::map<std::string, std::set<std::int16_t>>& moved_by) {
    std::set<std::int16_t> kinds;
    for (const auto& [name, moved] : moved_by) {
        kinds.insert(moved.begin(), moved.end());
    }
    return kinds;
}

PresentedFrames::PresentedFrames(std::uint64_t frames_per_second) : frames_per_second_(frames_per_second) {
    velm::native_time::install_simulation_hooks();
}

void PresentedFrames::on_circles(CircleRule rule) { circle_rule_ = std::move(rule); }

void PresentedFrames::before_tick(std::uint8_t* rdram, std::size_t tick,
                                  const std::function<void()>& world_before_objects,
                                  const std::function<void()>& objects_update) {
    note_tick(rdram);
    tick_ = tick;
    const std::uint64_t second = velm::native_time::kFieldUnitsPerSecond;
    const std::uint64_t start = tick * kTickLength;
    std::uint64_t offset = 0;
    // The frames leave nothing behind: guest RAM, the model registry (a model a frame frees or
    // makes) and the enemy layer's stores (its trackers, histories and records) come back as
    // the tick found them, so that the game's tick and the recorded check run as without them.
    const velm::native_model::NativeModelSimulation models = velm::native_model::native_model_simulation();
    const velm::native_enemy::EnemyStores stores = velm::native_enemy::native_enemy_stores();
    GuestWriteJournal journal;
    journal.open(rdram);
    world_before_objects();
    const velm::native_enemy::EnemyPreviewServices services = velm::native_enemy::native_enemy_preview_services();
    velm::native_enemy::native_enemy_set_preview_services({in_world_update, nullptr, nullptr});
    g_run_in_the_first_frame.clear();
    velm_native_preview_hook.install(frame_site);
    velm_native_enemy_equation_hook.install(frame_float_store);
    g_sites.clear();
    // The frames after the tick's start up to its end, on the display's own clock; one that
    // falls on the end shows the tick the game makes.
    for (std::uint64_t k = start * frames_per_second_ / second + 1;; ++k) {
        const std::uint64_t at = k * second / frames_per_second_;
        if (at <= start) {
            continue;
        }
        if (at > start + kTickLength) {
            break;
        }
        const std::uint64_t end = at - start;
        {
            const velm::native_time::ContinuousSimulationScope slice(
                {end - offset, kTickLength, kFrameTickBase + tick, offset});
            g_presenting = true;
            objects_update();
            velm::native_enemy::native_enemy_refresh_signatures(rdram);
            g_presenting = false;
        }
        if (offset == 0) {
            note_starts(rdram, tick);
        }
        offset = end;
        if (end == kTickLength) {
            note_on_tick(rdram, tick);
            break;
        }
        note_frame(rdram, tick);
    }
    velm_native_enemy_equation_hook.install(RecordedTickCheck::float_store_hook);
    velm_native_preview_hook.uninstall();
    velm::native_enemy::native_enemy_set_preview_services(services);
    journal.close();
    journal.roll_back();
    velm::native_model::native_model_simulation() = models;
    velm::native_enemy::native_enemy_stores() = stores;
}

void PresentedFrames::before_routine(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    routine_object_ = mem.u32(game::section03::kCurrentObject);
    positions_before_.clear();
    for (const auto& [slot, enemy] : ticks_.back().enemies) {
        positions_before_.emplace_back(slot, record_words(mem, game::section03::object_record_address(slot)));
    }
}

void PresentedFrames::after_routine(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    for (const auto& [slot, before] : positions_before_) {
        const std::uint32_t record = game::section03::object_record_address(slot);
        if (record == routine_object_) {
            continue;
        }
        const RecordWords now = record_words(mem, record);
        for (std::size_t w = 0; w < now.size(); ++w) {
            if (now[w] != before[w]) {
                moved_by_another_.insert({tick_, slot, kWordOffsets[w]});
            }
        }
    }
}

void PresentedFrames::after_run(std::uint8_t* rdram) { note_tick(rdram); }

bool PresentedFrames::presenting() { return g_presenting; }

test_support::PathCounts PresentedFrames::expect_paths_hold(const std::set<RecordedSite>& starts_left_open,
                                                            const std::set<std::int16_t>& run_moves,
                                                            const std::set<std::int16_t>& set_moves) const {
    std::vector<test_support::PathWord> words;
    std::vector<std::pair<std::int32_t, std::uint32_t>> slot_words;
    for (const std::int32_t slot : slots_seen_) {
        for (std::size_t w = 0; w < std::size(kWordOffsets); ++w) {
            words.push_back({game::section03::object_record_address(slot) + kWordOffsets[w],
                             w == 3 ? test_support::PathKind::angle : test_support::PathKind::position});
            slot_words.emplace_back(slot, kWordOffsets[w]);
        }
    }
    test_support::PresentedPaths paths{words};
    const auto none = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN());
    std::vector<std::vector<std::uint32_t>> game;
    for (const TickNote& note : ticks_) {
        std::vector<std::uint32_t>& row = game.emplace_back();
        for (const auto& [slot, offset] : slot_words) {
            const auto found = note.enemies.find(slot);
            row.push_back(found == note.enemies.end() ? none : found->second.word(offset));
        }
    }
    std::set<std::int16_t> moving_kinds;
    for (std::size_t t = 0; t + 1 < ticks_.size(); ++t) {
        for (const std::int32_t slot : slots_seen_) {
            const auto now = ticks_[t].enemies.find(slot);
            const auto next = ticks_[t + 1].enemies.find(slot);
            if (now == ticks_[t].enemies.end()) {
                continue;
            }
            // The object went or another took its slot: its frames follow no pair of the game's.
            if (next == ticks_[t + 1].enemies.end() || next->second.work != now->second.work ||
                next->second.kind != now->second.kind) {
                for (const std::uint32_t offset : kWordOffsets) {
                    paths.skip(t, game::section03::object_record_address(slot) + offset);
                }
                continue;
            }
            if (now->second.words != next->second.words && frames_.count(t) != 0) {
                moving_kinds.insert(now->second.kind);
            }
        }
    }
    // The top or the bottom of a fall under gravity: the parabola through the heights at the
    // tick before, the tick and the next turns back between the two.
    for (std::size_t t = 1; t + 1 < ticks_.size(); ++t) {
        for (const std::int32_t slot : slots_seen_) {
            const std::optional<float> peak = height_turn(t, slot);
            if (peak) {
                paths.peak(t, game::section03::object_record_address(slot) + kWordOffsets[1], *peak);
            }
        }
    }
    for (std::size_t t = 0; t + 1 < ticks_.size(); ++t) {
        for (const std::int32_t slot : slots_seen_) {
            circle_turns(t, slot, paths);
            held_on_circle_steps(t, slot, paths);
        }
    }
    int started_off = 0;
    for (const StartOff& off : starts_off_) {
        if (starts_left_open.contains(off.site)) {
            for (const std::int32_t each : with_riders(off.tick, off.slot)) {
                paths.skip(off.tick, game::section03::object_record_address(each) + off.offset);
            }
            ++started_off;
        }
    }
    testing::Test::RecordProperty("presented_pairs_started_off", started_off);
    testing::Test::RecordProperty("presented_pairs_moved_by_another", static_cast<int>(moved_by_another_.size()));
    for (const auto& [tick, frames] : frames_) {
        for (const std::map<std::int32_t, std::vector<std::uint32_t>>& shown : frames) {
            std::vector<std::uint32_t> row;
            for (const auto& [slot, offset] : slot_words) {
                const auto found = shown.find(slot);
                row.push_back(found == shown.end() ? none : found->second[word_index(offset)]);
            }
            paths.frame(tick, row);
        }
    }
    test_support::PresentedFaults faults;
    const test_support::PathCounts counts = paths.judge(game, faults);
    // A frame on a tick shows the game's words of that tick, bit for bit.
    for (const auto& [tick, shown] : on_tick_) {
        for (const auto& [slot, words] : shown) {
            const auto now = ticks_[tick].enemies.find(slot);
            const auto next =
                tick + 1 < ticks_.size() ? ticks_[tick + 1].enemies.find(slot) : ticks_[tick].enemies.end();
            if (tick + 1 >= ticks_.size() || next == ticks_[tick + 1].enemies.end() ||
                next->second.work != now->second.work || next->second.kind != now->second.kind) {
                continue;
            }
            std::vector<std::uint32_t> addresses;
            std::vector<std::uint32_t> presented;
            std::vector<std::uint32_t> games;
            for (std::size_t w = 0; w < std::size(kWordOffsets); ++w) {
                addresses.push_back(game::section03::object_record_address(slot) + kWordOffsets[w]);
            }
            faults.compare_tick(tick + 1, addresses, words, next->second.words);
        }
    }
    EXPECT_FALSE(on_tick_.empty()) << "no frame fell on a tick";
    for (std::size_t i = 0; i < faults.at_ticks.size() && i < 20; ++i) {
        ADD_FAILURE() << named(faults.at_ticks[i]);
    }
    EXPECT_EQ(faults.at_ticks.size(), 0u) << "frames on a tick off the game's words";
    testing::Test::RecordProperty("presented_pairs", counts.intervals);
    testing::Test::RecordProperty("presented_moving_pairs", counts.moving);
    std::string kinds_moved;
    for (const std::int16_t kind : moving_kinds) {
        kinds_moved += " " + std::to_string(kind);
    }
    EXPECT_EQ(moving_kinds, run_moves) << "the kinds that moved between ticks:" << kinds_moved;
    for (const std::int16_t kind : run_moves) {
        EXPECT_TRUE(set_moves.contains(kind)) << "kind " << kind << " is not among its set's moving kinds";
    }
    EXPECT_GE(set_moves.size(), 2u) << "kinds the overlay set's runs move between ticks";
    constexpr std::size_t kShown = 20;
    for (std::size_t i = 0; i < faults.between_ticks.size() && i < kShown; ++i) {
        ADD_FAILURE() << named(faults.between_ticks[i]);
    }
    EXPECT_EQ(faults.between_ticks.size(), 0u) << "frame faults in all (the first " << kShown << " above)";
    return counts;
}

std::set<std::int32_t> PresentedFrames::with_riders(std::size_t tick, std::int32_t slot) const {
    std::set<std::int32_t> found{slot};
    const auto riders = parents_.find(tick);
    for (bool more = riders != parents_.end(); more;) {
        more = false;
        for (const auto& [rider, parent] : riders->second) {
            if (found.contains(parent) && found.insert(rider).second) {
                more = true;
            }
        }
    }
    return found;
}

std::optional<float> PresentedFrames::height_turn(std::size_t t, std::int32_t slot) const {
    double y[3];
    const EnemyNote* first = nullptr;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto found = ticks_[t - 1 + i].enemies.find(slot);
        if (found == ticks_[t - 1 + i].enemies.end() ||
            (first != nullptr && (found->second.work != first->work || found->second.kind != first->kind))) {
            return std::nullopt;
        }
        first = first == nullptr ? &found->second : first;
        y[i] = std::bit_cast<float>(found->second.word(kWordOffsets[1]));
    }
    const double curve = y[0] - 2.0 * y[1] + y[2];
    const double slope = (y[2] - y[0]) / 2.0;
    if (curve == 0.0) {
        return std::nullopt;
    }
    const double at = -slope / curve;
    if (!(at > 0.0 && at < 1.0)) {
        return std::nullopt;
    }
    return static_cast<float>(y[1] + slope * at + curve / 2.0 * at * at);
}

void PresentedFrames::circle_turns(std::size_t t, std::int32_t slot, test_support::PresentedPaths& paths) const {
    const auto now = ticks_[t].enemies.find(slot);
    const auto next = ticks_[t + 1].enemies.find(slot);
    if (now == ticks_[t].enemies.end() || next == ticks_[t + 1].enemies.end() || !now->second.circle ||
        !next->second.circle || next->second.work != now->second.work || next->second.kind != now->second.kind) {
        return;
    }
    const Circle& c = *now->second.circle;
    const double pi = std::acos(-1.0);
    const double from = c.angle;
    const double to = from + std::remainder(next->second.circle->angle - from, 2.0 * pi);
    const double low = std::min(from, to);
    const double high = std::max(from, to);
    const std::uint32_t record = game::section03::object_record_address(slot);
    // x turns where the angle is a quarter turn and every half turn after; z at every half turn.
    for (const bool on_x : {true, false}) {
        const double first_turn = on_x ? pi / 2.0 : 0.0;
        for (double k = std::ceil((low - first_turn) / pi); first_turn + k * pi < high; k += 1.0) {
            const double at = first_turn + k * pi;
            const double value = on_x ? c.centre_x + c.radius * std::sin(at) : c.centre_z + c.radius * std::cos(at);
            const std::function<float(float)>& game_wave = on_x ? c.sine : c.cosine;
            paths.peak(t, record + kWordOffsets[on_x ? 0 : 2],
                       game_wave ? game_turn(game_wave, static_cast<float>(on_x ? c.centre_x : c.centre_z),
                                             static_cast<float>(c.radius), at, low, high,
                                             value > (on_x ? c.centre_x : c.centre_z))
                                 : static_cast<float>(value));
        }
    }
}

void PresentedFrames::held_on_circle_steps(std::size_t t, std::int32_t slot,
                                           test_support::PresentedPaths& paths) const {
    const auto now = ticks_[t].enemies.find(slot);
    const auto next = ticks_[t + 1].enemies.find(slot);
    const auto frames = frames_.find(t);
    if (now == ticks_[t].enemies.end() || next == ticks_[t + 1].enemies.end() || !now->second.circle ||
        !now->second.circle->place || frames == frames_.end() || next->second.work != now->second.work) {
        return;
    }
    const Circle& c = *now->second.circle;
    const std::uint32_t record = game::section03::object_record_address(slot);
    for (const std::size_t w : {std::size_t{0}, std::size_t{2}}) {
        const std::uint32_t held = now->second.words[w];
        if (held == next->second.words[w]) {
            continue;
        }
        bool on_steps = true;
        for (const std::map<std::int32_t, std::vector<std::uint32_t>>& shown : frames->second) {
            const auto self = shown.find(slot);
            const auto centre = shown.find(c.centre_slot);
            if (self == shown.end() || centre == shown.end() || self->second[w] != held) {
                on_steps = false;
                break;
            }
            const std::pair<float, float> placed =
                c.place(std::bit_cast<float>(centre->second[0]), std::bit_cast<float>(centre->second[2]),
                        std::bit_cast<float>(centre->second[3]));
            on_steps = on_steps && std::bit_cast<std::uint32_t>(w == 0 ? placed.first : placed.second) == held;
        }
        if (on_steps) {
            paths.skip(t, record + kWordOffsets[w]);
        }
    }
}

float PresentedFrames::game_turn(const std::function<float(float)>& wave, float centre, float radius, double at,
                                 double low, double high, bool upward) {
    constexpr double kTurnWindow = 2e-4;
    constexpr float kFinestStep = 2.5e-7f;
    const double turn = 2.0 * std::acos(-1.0);
    const double shift = turn * std::floor(at / turn);
    float far = upward ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    for (const double round : {-turn, 0.0, turn}) {
        const double from = std::max({low - shift, at - shift - kTurnWindow, round}) - round;
        const double to = std::min({high - shift, at - shift + kTurnWindow, round + turn}) - round;
        for (auto a = static_cast<float>(from); from <= to && a <= static_cast<float>(to);
             a = std::max(std::nextafter(a, std::numeric_limits<float>::infinity()), a + kFinestStep)) {
            const float product = radius * wave(a);
            const float value = product + centre;
            far = upward ? std::max(far, value) : std::min(far, value);
        }
    }
    return far;
}

std::string PresentedFrames::named(const std::string& line) const {
    std::size_t tick = 0;
    std::uint32_t address = 0;
    const std::size_t word = line.find(" word 0x");
    if (std::sscanf(line.c_str(), "tick %zu", &tick) != 1 || word == std::string::npos ||
        std::sscanf(line.c_str() + word, " word 0x%x", &address) != 1) {
        return line;
    }
    static constexpr const char* kNames[] = {"x", "y", "z", "yaw"};
    for (const std::int32_t slot : slots_seen_) {
        const std::uint32_t record = game::section03::object_record_address(slot);
        for (std::size_t w = 0; w < std::size(kWordOffsets); ++w) {
            if (record + kWordOffsets[w] != address || tick >= ticks_.size()) {
                continue;
            }
            const auto enemy = ticks_[tick].enemies.find(slot);
            const int kind = enemy == ticks_[tick].enemies.end() ? -1 : enemy->second.kind;
            return "kind " + std::to_string(kind) + " slot " + std::to_string(slot) + " " + kNames[w] + ": " + line;
        }
    }
    return line;
}

std::size_t PresentedFrames::word_index(std::uint32_t offset) {
    for (std::size_t w = 0; w < std::size(kWordOffsets); ++w) {
        if (kWordOffsets[w] == offset) {
            return w;
        }
    }
    return 0;
}

auto PresentedFrames::record_words(const GuestMemory& mem, std::uint32_t record) -> RecordWords {
    RecordWords words;
    for (std::size_t w = 0; w < words.size(); ++w) {
        words[w] = mem.u32(record + kWordOffsets[w]);
    }
    return words;
}

std::vector<std::uint32_t> PresentedFrames::words_of(const GuestMemory& mem, std::uint32_t record) {
    const RecordWords words = record_words(mem, record);
    return {words.begin(), words.end()};
}

void PresentedFrames::note_tick(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    TickNote& note = ticks_.emplace_back();
    for (std::int32_t slot = game::section03::kFirstWorldObjectSlot; slot < game::section03::kPoolSlots; ++slot) {
        const std::uint32_t record = game::section03::object_record_address(slot);
        const velm::native_enemy::EnemyActorLookup lookup =
            velm::native_enemy::native_enemy_actor_lookup(rdram, record);
        if (!lookup.found) {
            continue;
        }
        const auto kind = static_cast<std::int16_t>(lookup.identity.kind);
        note.enemies[slot] = {
            lookup.identity.work, kind, words_of(mem, record),
            circle_rule_ ? circle_rule_(mem, record, lookup.identity.work, kind) : std::optional<Circle>{}};
        slots_seen_.insert(slot);
    }
}

void PresentedFrames::note_starts(std::uint8_t* rdram, std::size_t tick) {
    for (const auto& [slot, enemy] : ticks_.back().enemies) {
        const std::uint32_t record = game::section03::object_record_address(slot);
        const std::optional<velm::native_enemy::Period>& period =
            velm::native_enemy::native_enemy_stores().periods[*velm::native_enemy::native_enemy_slot_of(record)];
        if (!period) {
            continue;
        }
        for (const velm::native_enemy::Equation& e : period->equations) {
            for (std::size_t w = 0; w < std::size(kWordOffsets); ++w) {
                const auto address = static_cast<std::int32_t>(record + kWordOffsets[w]);
                const auto site = g_sites.find(address);
                if (e.address == address && std::bit_cast<std::uint32_t>(e.evaluate(0.0)) != enemy.words[w]) {
                    starts_off_.push_back(
                        {tick, slot, kWordOffsets[w], {enemy.kind, site == g_sites.end() ? 0u : site->second}});
                }
            }
        }
    }
    static_cast<void>(rdram);
}

void PresentedFrames::frame_float_store(std::uint8_t* rdram, guest_context* c, std::uint32_t pc) {
    const std::vector<velm::native_enemy::Equation>& recording = velm::native_enemy::native_enemy_stores().recording;
    const std::size_t before = recording.size();
    const float end = recording.empty() ? 0.0f : recording.back().end;
    velm::native_enemy::native_enemy_equation_hook(rdram, c, pc);
    if (!recording.empty() && (recording.size() != before || recording.back().end != end)) {
        g_sites[recording.back().address] = pc;
    }
}

void PresentedFrames::note_on_tick(std::uint8_t* rdram, std::size_t tick) {
    const GuestMemory mem{rdram};
    std::map<std::int32_t, std::vector<std::uint32_t>>& shown = on_tick_[tick];
    for (const auto& [slot, enemy] : ticks_.back().enemies) {
        shown[slot] = words_of(mem, game::section03::object_record_address(slot));
    }
}

void PresentedFrames::note_frame(std::uint8_t* rdram, std::size_t tick) {
    const GuestMemory mem{rdram};
    std::map<std::int32_t, std::vector<std::uint32_t>>& shown = frames_[tick].emplace_back();
    for (const auto& [slot, enemy] : ticks_.back().enemies) {
        const std::uint32_t record = game::section03::object_record_address(slot);
        shown[slot] = words_of(mem, record);
        const std::optional<std::uint32_t> period_slot = velm::native_enemy::native_enemy_slot_of(record);
        const std::optional<velm::native_enemy::Period>& period =
            velm::native_enemy::native_enemy_stores().periods[*period_slot];
        if (period && period->has_parent) {
            for (const auto& [parent, other] : ticks_.back().enemies) {
                if (game::section03::object_record_address(parent) == period->parent_identity.object) {
                    parents_[tick][slot] = parent;
                }
            }
        }
    }
}

bool PresentedFrames::in_world_update() { return g_presenting; }

bool PresentedFrames::runs_in_this_tick(std::uint8_t* rdram, std::uint32_t object) {
    const velm::native_enemy::EnemyActorLookup lookup = velm::native_enemy::native_enemy_actor_lookup(rdram, object);
    const std::pair<std::uint32_t, std::uint64_t> which{object, lookup.found ? lookup.identity.model_serial : 0};
    const velm::native_time::SimulationSlice* slice = velm::native_time::native_time_current_slice();
    if (slice == nullptr || slice->offset == 0) {
        g_run_in_the_first_frame.insert(which);
        return true;
    }
    return g_run_in_the_first_frame.contains(which);
}

std::int32_t PresentedFrames::frame_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) {
    namespace site_key = game::section03::site;
    if (site == site_key::kObjectGateSite) {
        return runs_in_this_tick(rdram, GuestMemory{rdram}.u32(game::section03::kCurrentObject)) ? 0 : 1;
    }
    if (site == site_key::kObjectMoveXSite || site == site_key::kObjectMoveYSite ||
        site == site_key::kObjectMoveZSite) {
        return velm::native_enemy::native_enemy_position_site(rdram, ctx, site) ? 1 : 0;
    }
    const velm::native_time::SimulationSlice* slice = velm::native_time::native_time_current_slice();
    if (site == site_key::kObjectIterationEndSite && slice != nullptr) {
        velm::native_enemy::native_enemy_refresh_record(rdram, GuestMemory{rdram}.u32(game::section03::kCurrentObject),
                                                        *slice);
    }
    return 0;
}

}  // namespace stage_overlay_test
