#pragma once
// Whether an overlay's double constants reach its routines' stores as doubles. The game keeps a
// constant as a double in its data because its code computes with it in double precision (for
// single arithmetic the console's compiler emits a single constant), and a double step sees the
// constant's bits below single precision. A step done in single precision instead, the constant
// rounded to a float first, sees only the float it rounds to. So around a behaviour routine's run
// the probe moves each constant it watches by the same distance (nine tenths of a float step) two
// ways and runs the routine from the same state on each, rolling back: within the constant's float
// rounding (the float it rounds to stays), and across it to the next float. A routine that computes
// with the constant in double changes its guest writes under both moves alike; one that drops it to
// single changes them under the move across only. A constant that a move across changed the writes
// of in `kVerdictRuns` runs, while a move within never did, is reported; one a move within changed
// is proven and no longer probed. The probe knows nothing of the routines: the reference is the
// console's arithmetic, not the code under test.
//
// The probe watches the factors of products and quotients only. A product's result carries the
// factor's relative change, which a move within its float rounding makes as large as a move
// across. A sum into a result as large as the constant is another matter: its float grid is as
// coarse as the constant's, so the double step rounds to what the single step gives save at an exact
// tie, and a move within would not show there what a move across does.
//
// The probe's runs go on a copy of the register file; their guest writes are rolled back, and the
// fixture's call recorder is paused over them. A run that reads none of the constants costs one
// extra run: all unsettled constants are first moved across at once, and only if that changed the
// writes is each probed on its own.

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

namespace stage_overlay_test {

struct ProbedDouble {
    std::uint32_t address;
    double value;
    int moved_across = 0;  // runs whose writes a move across changed
    int moved_within = 0;  // runs whose writes a move within changed
};

class DoublePrecisionProbe {
public:
    static constexpr int kVerdictRuns = 4;

    // `pause` is called with true before the probe's own runs and with false after them.
    DoublePrecisionProbe(std::vector<ProbedDouble> watched, std::function<void(bool)> pause = {})
        : watched_(std::move(watched)), pause_(std::move(pause)) {}

    // A behaviour routine's run as the game makes it, with the probe's runs before it.
    void run(std::uint8_t* rdram, guest_context* ctx, guest_func routine) {
        std::vector<ProbedDouble*> open;
        for (ProbedDouble& d : watched_) {
            if (d.moved_within == 0 && d.moved_across < kVerdictRuns) {
                open.push_back(&d);
            }
        }
        if (open.empty()) {
            routine(rdram, ctx);
            return;
        }
        if (pause_) {
            pause_(true);
        }
        const Writes game = writes_of(rdram, ctx, routine, {});
        std::vector<Move> all_across;
        for (ProbedDouble* d : open) {
            all_across.push_back({d->address, moved(d->value, 1.35)});
        }
        if (!same(rdram, game, writes_of(rdram, ctx, routine, all_across), open)) {
            for (ProbedDouble* d : open) {
                const Writes low = writes_of(rdram, ctx, routine, {{d->address, moved(d->value, -0.45)}});
                const Writes high = writes_of(rdram, ctx, routine, {{d->address, moved(d->value, 0.45)}});
                const Writes next = writes_of(rdram, ctx, routine, {{d->address, moved(d->value, 1.35)}});
                d->moved_within += same(rdram, low, high, open) ? 0 : 1;
                d->moved_across += same(rdram, high, next, open) ? 0 : 1;
            }
        }
        if (pause_) {
            pause_(false);
        }
        routine(rdram, ctx);
    }

    const std::vector<ProbedDouble>& watched() const { return watched_; }

    // A move of `value` by `steps` float steps from the float it rounds to: within its rounding for
    // steps of less than a half, onto the next float's for one and a third.
    static double moved(double value, double steps) {
        const float f = static_cast<float>(value);
        const double up = static_cast<double>(std::nextafter(f, INFINITY)) - static_cast<double>(f);
        const double down = static_cast<double>(f) - static_cast<double>(std::nextafter(f, -INFINITY));
        return static_cast<double>(f) + steps * (steps < 0.0 ? down : up);
    }

private:
    struct Move {
        std::uint32_t address;
        double value;
    };
    // The 64-byte granules a run wrote, as it left them, by offset.
    using Writes = std::map<std::uint32_t, std::array<std::uint8_t, GuestWriteJournal::kGranuleBytes>>;

    Writes writes_of(std::uint8_t* rdram, const guest_context* ctx, guest_func routine,
                     const std::vector<Move>& moves) {
        const GuestMemory mem{rdram};
        std::vector<double> kept;
        for (const Move& m : moves) {
            kept.push_back(mem.f64(m.address));
            mem.set_f64(m.address, m.value);
        }
        Writes writes;
        {
            guest_context copy = *ctx;
            journal_.open(rdram);
            routine(rdram, &copy);
            journal_.close();
            for (std::size_t i = 0; i < journal_.recorded_granules(); ++i) {
                std::array<std::uint8_t, GuestWriteJournal::kGranuleBytes>& now = writes[journal_.granule_offset(i)];
                std::memcpy(now.data(), rdram + journal_.granule_offset(i), now.size());
            }
            journal_.roll_back();
        }
        for (std::size_t i = 0; i < moves.size(); ++i) {
            mem.set_f64(moves[i].address, kept[i]);
        }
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

}  // namespace stage_overlay_test
