#pragma once
// Whether a section's double constants reach its routines' stores as doubles: a stage overlay's
// around each behaviour routine of a played run (tests/stage_overlays/stage_run.h), a minigame's
// around each tick's update pass (minigame_run.h). The game keeps a
// constant as a double in its data because its code computes with it in double precision (for
// single arithmetic the console's compiler emits a single constant), and a double step sees the
// constant's bits below single precision. A step done in single precision instead, the constant
// rounded to a float first, sees only the float it rounds to. So around a routine's run the
// probe runs the routine again from the same state with the constant moved, rolling back:
// - within its float rounding, from the lowest double that still rounds to its float to the
//   highest: the whole width a double step can see and a single step cannot. A double product
//   whose other operand's mantissa is above one moves by more than its result's float step there,
//   so its store changes;
// - across it, from that highest double to the next one, which rounds to the next float: a single
//   step sees the whole float step, a double step two doubles' worth, which changes its store only
//   where the result's rounding falls where the constant's does (the other operand a power of two).
// A constant whose move within changed the writes of a run is proven and no longer probed. One
// whose move across changed the writes in `kVerdictRuns` runs while no move within ever did is
// reported: a double product by powers of two alone rounds as the single one does, so the verdict
// waits for more runs than the powers of two a played run meets first (whole counts 1 and 2, each
// met by two objects). A constant read in `kMostReadRuns` runs without a verdict (one a compare or
// a sum into a larger result takes) is no longer probed. The probe knows nothing of the routines:
// the reference is the console's arithmetic, not the code under test.
//
// The probe watches the factors of products and quotients only. A product's result carries the
// factor's relative change, which a move within its float rounding makes as large as a move
// across. A sum into a result as large as the constant is another matter: its float grid is as
// coarse as the constant's, so the double step rounds to what the single step gives save at an exact
// tie, and a move within would not show there what a move across does.
//
// The probe's runs go on a copy of the register file; their guest writes are rolled back, and the
// fixture's call recorder is paused over them. The game's own run goes on the journal too, so a run
// that reads none of the constants costs one extra run: all unsettled constants moved 64 float
// steps down at once, compared with the game's run. Only if that changed the writes is each
// constant so moved on its own, and only one whose move changed them probed within and across.

#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_write_journal.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace test_support {

struct ProbedDouble {
    std::uint32_t address;
    double value;
    int moved_across = 0;  // runs whose writes a move across changed
    int moved_within = 0;  // runs whose writes a move within changed
    int read_runs = 0;     // runs whose writes a move of 64 float steps changed
};

class DoublePrecisionProbe {
public:
    static constexpr int kVerdictRuns = 8;
    static constexpr int kMostReadRuns = 64;

    // `pause` is called with true before the probe's own runs and with false after them.
    DoublePrecisionProbe(std::vector<ProbedDouble> watched, std::function<void(bool)> pause = {})
        : watched_(std::move(watched)), pause_(std::move(pause)) {}

    // A behaviour routine's run as the game makes it, and the probe's runs from the state before it.
    void run(std::uint8_t* rdram, guest_context* ctx, guest_func routine) {
        std::vector<ProbedDouble*> open;
        std::vector<Move> all_below;
        for (ProbedDouble& d : watched_) {
            if (!settled(d)) {
                open.push_back(&d);
                all_below.push_back({d.address, far_below(d.value)});
            }
        }
        if (open.empty()) {
            routine(rdram, ctx);
            return;
        }
        const guest_context before = *ctx;
        paused(true);
        const Writes moved_all = writes_of(rdram, &before, routine, all_below);
        paused(false);
        // The game's run goes on the journal too; its writes, rolled back for the comparison and
        // the probe's runs, are put back after them.
        const Writes game = recorded(rdram, ctx, routine);
        if (!same(rdram, moved_all, game, open)) {
            paused(true);
            for (ProbedDouble* d : open) {
                // The move of all at once stands for the move of one when it is the only one.
                if (open.size() > 1 &&
                    same(rdram, writes_of(rdram, &before, routine, {{d->address, far_below(d->value)}}), game, open)) {
                    continue;
                }
                ++d->read_runs;
                const Writes low = writes_of(rdram, &before, routine, {{d->address, lowest_within(d->value)}});
                const Writes high = writes_of(rdram, &before, routine, {{d->address, highest_within(d->value)}});
                const Writes next = writes_of(rdram, &before, routine, {{d->address, lowest_across(d->value)}});
                d->moved_within += same(rdram, low, high, open) ? 0 : 1;
                d->moved_across += same(rdram, high, next, open) ? 0 : 1;
            }
            paused(false);
        }
        for (const auto& [offset, bytes] : game) {
            std::memcpy(rdram + offset, bytes.data(), bytes.size());
        }
    }

    const std::vector<ProbedDouble>& watched() const { return watched_; }

    // Whether a constant is no longer probed: proven double by a move within, reported, or read in
    // `kMostReadRuns` runs without a verdict.
    static bool settled(const ProbedDouble& d) {
        return d.moved_within > 0 || d.moved_across >= kVerdictRuns || d.read_runs >= kMostReadRuns;
    }

    // The moves, about the float `value` rounds to: the doubles nearest the halfway points to the
    // floats on either side that still round to it, the first double past the upper halfway point,
    // which rounds to the next float, and a move of 64 float steps down.
    static double lowest_within(double value) { return std::nextafter(halfway(value, -INFINITY), INFINITY); }
    static double highest_within(double value) { return std::nextafter(halfway(value, INFINITY), -INFINITY); }
    static double lowest_across(double value) { return std::nextafter(halfway(value, INFINITY), INFINITY); }
    static double far_below(double value) { return steps_away(value, -kFarSteps); }

private:
    static constexpr double kFarSteps = 64.0;

    // The float `value` rounds to, moved by `steps` times its distance to the next float toward
    // the sign of `steps`.
    static double steps_away(double value, double steps) {
        const float f = static_cast<float>(value);
        const float next = std::nextafter(f, steps < 0.0 ? -INFINITY : INFINITY);
        return static_cast<double>(f) + std::fabs(steps) * (static_cast<double>(next) - static_cast<double>(f));
    }
    // The point halfway from the float `value` rounds to to the next float toward `toward`: a
    // double exactly, as a float step has 24 bits.
    static double halfway(double value, double toward) { return steps_away(value, std::copysign(0.5, toward)); }

    struct Move {
        std::uint32_t address;
        double value;
    };
    // The 64-byte granules a run wrote, as it left them, by offset.
    using Writes = std::map<std::uint32_t, std::array<std::uint8_t, GuestWriteJournal::kGranuleBytes>>;

    void paused(bool on) const {
        if (pause_) {
            pause_(on);
        }
    }

    // The writes of a run from `state` with the constants moved as `moves` says, rolled back.
    Writes writes_of(std::uint8_t* rdram, const guest_context* state, guest_func routine,
                     const std::vector<Move>& moves) {
        const GuestMemory mem{rdram};
        std::vector<double> kept;
        for (const Move& m : moves) {
            kept.push_back(mem.f64(m.address));
            mem.set_f64(m.address, m.value);
        }
        guest_context copy = *state;
        const Writes writes = recorded(rdram, &copy, routine);
        for (std::size_t i = 0; i < moves.size(); ++i) {
            mem.set_f64(moves[i].address, kept[i]);
        }
        return writes;
    }

    // The writes of a run on `ctx`, rolled back.
    Writes recorded(std::uint8_t* rdram, guest_context* ctx, guest_func routine) {
        Writes writes;
        journal_.open(rdram);
        routine(rdram, ctx);
        journal_.close();
        for (std::size_t i = 0; i < journal_.recorded_granules(); ++i) {
            std::array<std::uint8_t, GuestWriteJournal::kGranuleBytes>& now = writes[journal_.granule_offset(i)];
            std::memcpy(now.data(), rdram + journal_.granule_offset(i), now.size());
        }
        journal_.roll_back();
        return writes;
    }

    // Whether two runs from one state left the same bytes, the watched constants' own aside; a
    // granule one run left alone holds for it what the state holds now.
    static bool same(const std::uint8_t* rdram, const Writes& a, const Writes& b,
                     const std::vector<ProbedDouble*>& constants) {
        const auto differs = [&](const Writes& one, const Writes& other) {
            for (const auto& [offset, bytes] : one) {
                const auto found = other.find(offset);
                const std::uint8_t* theirs = found == other.end() ? rdram + offset : found->second.data();
                for (std::uint32_t k = 0; k < bytes.size(); ++k) {
                    if (bytes[k] != theirs[k] && !inside_constant(offset + k, constants)) {
                        return true;
                    }
                }
            }
            return false;
        };
        return !differs(a, b) && !differs(b, a);
    }
    static bool inside_constant(std::uint32_t offset, const std::vector<ProbedDouble*>& constants) {
        for (const ProbedDouble* d : constants) {
            const std::uint32_t at = d->address & 0x7FFFFFu;
            if (offset >= at && offset < at + 8) {
                return true;
            }
        }
        return false;
    }

    std::vector<ProbedDouble> watched_;
    std::function<void(bool)> pause_;
    GuestWriteJournal journal_;
};

// Each watched constant whose move across its float rounding changed the writes of a run while a
// move within never did: a step in single precision where the game has a double.
inline std::vector<std::string> doubles_rounded_to_single(const DoublePrecisionProbe& probe) {
    std::vector<std::string> found;
    for (const ProbedDouble& d : probe.watched()) {
        if (d.moved_within == 0 && d.moved_across >= DoublePrecisionProbe::kVerdictRuns) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "the double at 0x%08X (%.17g) reaches the stores only as the float it rounds to", d.address,
                          d.value);
            found.emplace_back(text);
        }
    }
    return found;
}

}  // namespace test_support
