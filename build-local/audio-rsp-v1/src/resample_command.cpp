// Resampling with 4-tap interpolation: each output is the dot product of four input samples around
// a running position with the coefficient row its fraction selects; eight outputs per step. The
// position, the window and the alignment of the input tail are saved so the next call continues the
// same stream without a seam.
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "audio_rsp/vector_path.h"
#include "audio_rsp/vector_shortcuts.h"

#include <algorithm>
#include <cstring>

namespace audio_rsp {
// The command's registers and helpers, in a namespace of its own: its neighbours name theirs alike.
namespace resample_command {

constexpr int kD40 = 1;
constexpr int kD50 = 2;
constexpr int kD60 = 3;
constexpr int kLaneRows[4] = {4, 5, 6, 7};  // D70, D80, D90, DA0
constexpr int kScalars = 8;                 // elements: pitch, fraction, base, phase scale, table base
constexpr int kPitch = 8 + 0;
constexpr int kFraction = 8 + 1;
constexpr int kBase = 8 + 2;
constexpr int kPhaseScale = 8 + 3;
constexpr int kTableBase = 8 + 4;
constexpr int kFirstStepRow = 9;  // D40 - 2 * D50
constexpr int kInteger = 10;
constexpr int kFractions = 11;
constexpr int kInputAddresses = 12;
constexpr int kTableAddresses = 13;
constexpr int kScratch = 14;
constexpr int kSamples[4] = {16, 17, 18, 19};
constexpr int kCoefficients[4] = {20, 21, 22, 23};
constexpr int kSums[4] = {24, 25, 26, 27};
constexpr int kOut = 28;

constexpr std::uint32_t kStateBytes = 32;
constexpr std::uint32_t kStateFraction = layout::kStateArea + 8;
constexpr std::uint32_t kStateWrapStep = layout::kStateArea + 10;
constexpr std::uint32_t kStateTail = layout::kStateArea + 16;
constexpr std::uint32_t kScratchBegin = layout::kResampleInputAddresses;
constexpr std::uint32_t kScratchEnd = layout::kResampleTableAddresses + 16;

// The lanes' first integer positions and fractions, from the chain vmudm (D50 x fraction), vmadm
// (first step row x pitch), vmadn (D50 x D60[0]), with the scalars as a value: the scalars' element
// stores would otherwise reach the chain's loads of the register only through memory. The chain's
// scratch result and the accumulator are not written: the steps' write-back sets both.
void first_positions(RspVectorUnit& vu, __m128i scalars) {
    using namespace vu_detail;
    vsub(vu, kFirstStepRow, kD40, kD50, 0);
    vsub(vu, kFirstStepRow, kFirstStepRow, kD50, 0);
    const __m128i d50 = load(vu.v[kD50]);
    ProductSum acc = ProductSum::signed_by_unsigned(d50, select(scalars, kFraction));
    acc.add_signed_by_unsigned(load(vu.v[kFirstStepRow]), select(scalars, kPitch));
    store(vu.v[kInteger], acc.clamp_signed());
    acc.add_unsigned_by_signed(d50, select(load(vu.v[kD60]), 8 + 0));
    store(vu.v[kFractions], acc.clamp_low());
}

constexpr std::uint32_t kTableBegin = layout::kResampleTable;
constexpr std::uint32_t kTableEnd = layout::kResampleTable + 64 * 8;

// DMEM from `begin` to `end` (16-byte aligned) into `halfwords` in halfword order, each at its
// DMEM index; returns whether one of them is -32768.
bool mirror_range(const Dmem& dmem, std::uint16_t* halfwords, std::uint32_t begin, std::uint32_t end) {
    const __m128i min = _mm_set1_epi16(static_cast<short>(0x8000));
    __m128i mins = _mm_setzero_si128();
    for (std::uint32_t a = begin; a < end; a += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dmem.word_at(a)));
        mins = _mm_or_si128(mins, _mm_cmpeq_epi16(block, min));
        _mm_store_si128(reinterpret_cast<__m128i*>(&halfwords[a / 2]), vu_detail::swap_halfwords(block));
    }
    return _mm_movemask_epi8(mins) != 0;
}

// The coefficient table in halfword order, kept from call to call of a thread: it is made anew only
// when DMEM's table differs from the one it was made from, which costs a compare instead of the
// table's 32 blocks of loads, swaps and stores.
class TableCache {
public:
    // The table at its DMEM indices, and whether a coefficient is -32768.
    const std::uint16_t* halfwords(const Dmem& dmem, bool& has_min) {
        const std::uint8_t* table = dmem.word_at(kTableBegin);
        if (!valid_ || std::memcmp(raw_, table, sizeof raw_) != 0) {
            std::memcpy(raw_, table, sizeof raw_);
            has_min_ = mirror_range(dmem, halfwords_, kTableBegin, kTableEnd);
            valid_ = true;
        }
        has_min = has_min_;
        return halfwords_;
    }

private:
    std::uint8_t raw_[kTableEnd - kTableBegin];
    alignas(16) std::uint16_t halfwords_[kDmemSize / 2];
    bool valid_ = false;
    bool has_min_ = false;
};

TableCache& table_cache() {
    thread_local TableCache cache;
    return cache;
}

// DMEM in halfword order over two windows, the input the steps read and the coefficient table,
// so that a lane's eight bytes are one 8-byte load instead of a load, a halfword swap and a choice
// of the word's half. Inside the windows it equals DMEM for as long as the steps run: their own
// stores (the lane addresses, and an output aligned to its block) are made to both. A table that
// no output of the call lands on is the thread's kept copy.
class HalfwordWindows {
public:
    void fill(const Dmem& dmem, std::uint32_t input_begin, std::uint32_t input_end, bool table_written) {
        mirror_range(dmem, halfwords_, input_begin, input_end);
        if (table_written) {
            table_has_min_ = mirror_range(dmem, halfwords_, kTableBegin, kTableEnd);
            table_ = halfwords_;
        } else {
            table_ = table_cache().halfwords(dmem, table_has_min_);
        }
        input_first_ = _mm_set1_epi16(static_cast<short>(input_begin));
        input_last_ = _mm_set1_epi16(static_cast<short>(input_end - 8));
    }

    // Every lane's address is even and its eight bytes lie inside a window; the second form for
    // table addresses known to.
    bool hold(__m128i input, __m128i table) const {
        return _mm_movemask_epi8(
                   _mm_or_si128(astray(input, input_first_, input_last_),
                                astray(table, _mm_set1_epi16(kTableBegin), _mm_set1_epi16(kTableEnd - 8)))) == 0;
    }
    bool hold_input(__m128i input) const { return _mm_movemask_epi8(astray(input, input_first_, input_last_)) == 0; }

    // The halfword indices of eight held lane addresses, wrapped into DMEM.
    static __m128i indices(__m128i addresses) {
        return _mm_srli_epi16(_mm_and_si128(addresses, _mm_set1_epi16(static_cast<short>(kDmemAddressMask))), 1);
    }
    // ldv of elements 0-3 from halfword index `lower` and 4-7 from `upper`, both held, in the input
    // window and in the table.
    __m128i input_pair(std::uint16_t lower, std::uint16_t upper) const { return pair(halfwords_, lower, upper); }
    __m128i table_pair(std::uint16_t lower, std::uint16_t upper) const { return pair(table_, lower, upper); }

    // A register image stored at an aligned DMEM address.
    void mirror(std::uint32_t aligned, __m128i value) {
        _mm_store_si128(reinterpret_cast<__m128i*>(&halfwords_[(aligned & kDmemAddressMask) / 2]), value);
    }

    // Whether a coefficient in the table window is -32768, as it was filled.
    bool table_has_min() const { return table_has_min_; }
    const std::uint16_t* table() const { return table_; }

    // ldv of elements 0-3 from halfword index `lower` and 4-7 from `upper` of a window.
    static __m128i pair(const std::uint16_t* halfwords, std::uint16_t lower, std::uint16_t upper) {
        const __m128d low = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&halfwords[lower])));
        return _mm_castpd_si128(_mm_loadh_pd(low, reinterpret_cast<const double*>(&halfwords[upper])));
    }

private:
    // The lanes whose address is odd or whose eight bytes leave [first, last + 8), wrapped into DMEM.
    static __m128i astray(__m128i addresses, __m128i first, __m128i last) {
        const __m128i one = _mm_set1_epi16(1);
        const __m128i wrapped = _mm_and_si128(addresses, _mm_set1_epi16(static_cast<short>(kDmemAddressMask)));
        const __m128i odd = _mm_cmpeq_epi16(_mm_and_si128(addresses, one), one);
        return _mm_or_si128(odd, _mm_or_si128(_mm_cmpgt_epi16(first, wrapped), _mm_cmpgt_epi16(wrapped, last)));
    }

    alignas(16) std::uint16_t halfwords_[kDmemSize / 2];
    const std::uint16_t* table_ = halfwords_;
    __m128i input_first_, input_last_;
    bool table_has_min_ = false;
};

// The steps of one call, eight outputs each, with the registers they use held in locals and written
// back to the register file and the accumulator once at the end, exactly as the step-by-step
// instructions leave them. A step on its own stores its lane addresses to DMEM, as the microcode
// does, and the next step takes them from the vectors unless an output landed on them; steps in a
// block (`run`) store them once, where nothing reads them in between.
class Steps {
public:
    Steps(AudioRsp& rsp, std::uint32_t first_out, std::uint32_t steps) : dmem_(rsp.dmem), vu_(rsp.vu) {
        using namespace vu_detail;
        d40_ = load(vu_.v[kD40]);
        d50_ = load(vu_.v[kD50]);
        const __m128i d60 = load(vu_.v[kD60]);
        const __m128i one = _mm_set1_epi16(1);
        __m128i other_values = _mm_setzero_si128();
        for (int k = 0; k < 4; ++k) {
            rows_[k] = load(vu_.v[kLaneRows[k]]);
            row_masks_[k] = _mm_cmpeq_epi16(rows_[k], one);
            other_values = _mm_or_si128(other_values, _mm_andnot_si128(row_masks_[k], rows_[k]));
        }
        selection_rows_ = _mm_movemask_epi8(_mm_cmpeq_epi16(other_values, _mm_setzero_si128())) == 0xFFFF;
        identity_rows_ = true;
        for (int k = 0; k < 4; ++k) {
            const __m128i own_lanes = _mm_set_epi16(k == 3, k == 2, k == 1, k == 0, k == 3, k == 2, k == 1, k == 0);
            identity_rows_ = identity_rows_ && _mm_movemask_epi8(_mm_cmpeq_epi16(rows_[k], own_lanes)) == 0xFFFF;
        }
        const __m128i scalars = load(vu_.v[kScalars]);
        pitch_ = select(scalars, kPitch);
        base_ = select(scalars, kBase);
        phase_scale_ = select(scalars, kPhaseScale);
        table_base_ = select(scalars, kTableBase);
        position_step_ = select(d60, 8 + 0);
        address_step_ = select(d60, 8 + 2);
        phase_step_ = select(d60, 8 + 4);
        at_.integer = load(vu_.v[kInteger]);
        at_.fractions = load(vu_.v[kFractions]);
        // With D50 a row of ones the position and address chains are plain 32-bit sums; the
        // position step D40 x pitch is kept as its two halves.
        unit_d50_ = _mm_movemask_epi8(_mm_cmpeq_epi16(d50_, one)) == 0xFFFF;
        step_low_ = _mm_mullo_epi16(d40_, pitch_);
        step_high_ = _mm_sub_epi16(_mm_mulhi_epu16(d40_, pitch_), _mm_and_si128(_mm_srai_epi16(d40_, 15), pitch_));
        const __m128i small_steps = _mm_and_si128(_mm_cmpgt_epi16(step_high_, _mm_set1_epi16(-8193)),
                                                  _mm_cmpgt_epi16(_mm_set1_epi16(8192), step_high_));
        positions_in_32_bits_ = unit_d50_ && _mm_movemask_epi8(small_steps) == 0xFFFF;
        // The windows stay equal to DMEM only if every output store is a whole block. The input
        // window covers what the natural rows read (a lane a pitch step past the one before, from
        // the base); other rows read elsewhere, and those steps load from DMEM.
        windows_in_use_ = (first_out & 15) == 0;
        if (windows_in_use_) {
            const std::uint32_t base = static_cast<std::uint16_t>(_mm_extract_epi16(scalars, kBase - 8));
            const std::uint32_t pitch = static_cast<std::uint16_t>(_mm_extract_epi16(scalars, kPitch - 8));
            const std::uint32_t begin = base & kDmemAddressMask & ~std::uint32_t{15};
            const std::uint64_t span = (std::uint64_t{16} * steps * pitch / 0x8000 + 48 + 15) & ~std::uint64_t{15};
            const auto end = static_cast<std::uint32_t>(std::min<std::uint64_t>(begin + span, kDmemSize));
            const std::uint32_t out_first = first_out & kDmemAddressMask;
            const bool table_written = touches(out_first, 16 * steps, kTableBegin, kTableEnd);
            windows_.fill(dmem_, begin, end, table_written);
            in_blocks_ = (end <= kScratchBegin || begin >= kScratchEnd) &&
                         !touches(out_first, 16 * steps, kScratchBegin, kScratchEnd);
            // Stores that land outside both windows are never read back from them.
            mirror_outputs_ = touches(out_first, 16 * steps, begin, end) || table_written;
            mirror_scratch_ = begin < kScratchEnd && end > kScratchBegin;
            // The steps in blocks take their coefficients from the table window, which then holds
            // no -32768 as long as no output lands on it.
            rounded_products_ = vu_detail::host_has_ssse3() && !windows_.table_has_min() && !table_written;
            table_held_ = unit_d50_ && table_rows_held(scalars, d60);
        }
        store_addresses();
    }

    // All steps of the command, eight outputs each, from `out` on.
    void run(std::uint32_t out, std::uint32_t count) {
        for (std::uint32_t done = 0; done < count;) {
            const std::uint32_t block = in_blocks_ ? block_positions(std::min(kBlockSteps, count - done)) : 0;
            if (block == 0) {
                step(out + 16 * done, done + 1 == count);
                ++done;
                continue;
            }
            // What the steps read of the object, in locals: their stores into DMEM may alias it,
            // which would have every value read again after each step.
            const bool rounded = rounded_products_;
            const bool mirror = mirror_outputs_;
            const Dmem dmem = dmem_;
            const std::uint16_t* const table = windows_.table();
            for (std::uint32_t i = 0; i < block; ++i, ++done) {
                Taps taps;
                load_neighbours_from_indices(taps, block_input_[i], block_table_[i], table);
                const __m128i value = place(rounded ? output_sums<true, Layout::neighbours>(taps)
                                                    : output_sums<false, Layout::neighbours>(taps));
                const std::uint32_t a = (out + 16 * done) & kDmemAddressMask;
                sqv_value(dmem, value, a);
                if (mirror) {
                    windows_.mirror(a, value);
                }
                if (done + 1 == count) {
                    last_taps_ = register_layout(taps);
                    out_ = value;
                }
            }
            store_scratch();
        }
    }

private:
    // The samples and coefficients of one step: outputs k and k + 4 share register k, one in its
    // lower and one in its upper four elements, as the microcode's registers hold them. Steps in a
    // block pair neighbours instead, outputs 2k and 2k + 1 in register k, so that their sums come
    // out in output order with no shuffle; only the last step's taps go back to the registers'
    // layout.
    struct Taps {
        __m128i samples[4];
        __m128i coefficients[4];
    };
    enum class Layout { registers, neighbours };

    // The lanes' integer positions and fractions, and the input and coefficient-row addresses
    // made from them, with the phase products (the scratch register) on the way.
    struct Positions {
        __m128i integer;
        __m128i fractions;
        __m128i input_addresses = _mm_setzero_si128();
        __m128i table_addresses = _mm_setzero_si128();
        __m128i scratch = _mm_setzero_si128();
    };

    static Taps register_layout(const Taps& neighbours) {
        Taps taps;
        for (int k = 0; k < 2; ++k) {
            taps.samples[2 * k] = _mm_unpacklo_epi64(neighbours.samples[k], neighbours.samples[k + 2]);
            taps.samples[2 * k + 1] = _mm_unpackhi_epi64(neighbours.samples[k], neighbours.samples[k + 2]);
            taps.coefficients[2 * k] = _mm_unpacklo_epi64(neighbours.coefficients[k], neighbours.coefficients[k + 2]);
            taps.coefficients[2 * k + 1] =
                _mm_unpackhi_epi64(neighbours.coefficients[k], neighbours.coefficients[k + 2]);
        }
        return taps;
    }

    // While no step reads the lane addresses back from their scratch (the input window does not
    // hold it and no output lands on it) and every lane of a step lies in the windows, the steps
    // run in blocks: first the positions and lane indices of the block's steps, then their loads,
    // sums and outputs in order, and the lane addresses of the last go to their scratch once. Each
    // loop then holds few enough values for the host's registers.
    static constexpr std::uint32_t kBlockSteps = 32;

    // With D50 all ones a lane's table address is its phase, (fraction x phase scale) >> 16, times
    // the phase step, plus the table base. When the largest phase's row lies in the table window,
    // the step is not negative and base and step are even, every lane's row does, whatever its
    // fraction.
    static bool table_rows_held(__m128i scalars, __m128i d60) {
        const std::uint32_t phase_scale = static_cast<std::uint16_t>(_mm_extract_epi16(scalars, kPhaseScale - 8));
        const auto phase_step = static_cast<std::int16_t>(_mm_extract_epi16(d60, 4));
        const std::uint32_t base = static_cast<std::uint16_t>(_mm_extract_epi16(scalars, kTableBase - 8));
        const std::uint32_t largest_phase = (0xFFFFu * phase_scale) >> 16;
        return phase_step >= 0 && ((base | static_cast<std::uint32_t>(phase_step)) & 1) == 0 && base >= kTableBegin &&
               base + largest_phase * static_cast<std::uint32_t>(phase_step) + 8 <= kTableEnd;
    }

    // Whether `length` bytes from `first` (inside DMEM), with DMEM's wrap, meet [begin, end).
    static bool touches(std::uint32_t first, std::uint32_t length, std::uint32_t begin, std::uint32_t end) {
        const std::uint32_t last = first + length;  // exclusive, may pass the wrap
        return length >= kDmemSize || (first < end && last > begin) || last > begin + kDmemSize;
    }

    // The lane indices of up to `limit` steps from the current positions, as long as each step's
    // lanes lie in the windows; returns how many.
    std::uint32_t block_positions(std::uint32_t limit) {
        // On a local copy: the stores of the indices could otherwise reach the object, whose
        // positions would then go through memory in every step.
        Positions p = at_;
        std::uint32_t count = 0;
        while (count < limit && (table_held_ ? windows_.hold_input(p.input_addresses)
                                             : windows_.hold(p.input_addresses, p.table_addresses))) {
            _mm_store_si128(reinterpret_cast<__m128i*>(block_input_[count]),
                            HalfwordWindows::indices(p.input_addresses));
            _mm_store_si128(reinterpret_cast<__m128i*>(block_table_[count]),
                            HalfwordWindows::indices(p.table_addresses));
            next_positions(p);
            lane_addresses_of_positions(p);
            ++count;
        }
        at_ = p;
        return count;
    }

    void load_from_indices(Taps& taps, const std::uint16_t (&input)[kLanes],
                           const std::uint16_t (&table)[kLanes]) const {
        for (int k = 0; k < 4; ++k) {
            taps.samples[k] = windows_.input_pair(input[k], input[k + 4]);
            taps.coefficients[k] = windows_.table_pair(table[k], table[k + 4]);
        }
    }
    void load_neighbours_from_indices(Taps& taps, const std::uint16_t (&input)[kLanes],
                                      const std::uint16_t (&table)[kLanes], const std::uint16_t* table_window) const {
        for (int k = 0; k < 4; ++k) {
            taps.samples[k] = windows_.input_pair(input[2 * k], input[2 * k + 1]);
            taps.coefficients[k] = HalfwordWindows::pair(table_window, table[2 * k], table[2 * k + 1]);
        }
    }

    // One step on its own. Only the last step's taps are kept for the register file.
    void step(std::uint32_t out, bool last) {
        using namespace vu_detail;
        Taps taps;
        if (addresses_in_vectors_ && windows_in_use_ && windows_.hold(at_.input_addresses, at_.table_addresses)) {
            load_from_windows(taps);
        } else if (addresses_in_vectors_ && whole_doubles(at_.input_addresses, at_.table_addresses)) {
            load_whole_doubles(taps);
        } else {
            load_lanes(taps);
        }
        next_positions(at_);
        store_addresses();
        out_ = place(output_sums<false, Layout::registers>(taps));
        store_output_and_note_scratch(out);
        if (last) {
            last_taps_ = taps;
        }
    }

public:
    // The register file and the accumulator as the last step left them.
    void write_back() const {
        using namespace vu_detail;
        store(vu_.v[kScratch], at_.scratch);
        store(vu_.v[kInteger], at_.integer);
        store(vu_.v[kFractions], at_.fractions);
        store(vu_.v[kInputAddresses], at_.input_addresses);
        store(vu_.v[kTableAddresses], at_.table_addresses);
        __m128i sums[4];
        for (int k = 0; k < 4; ++k) {
            const __m128i products = mulf_clamped(last_taps_.samples[k], last_taps_.coefficients[k]);
            const __m128i pairs = _mm_adds_epi16(products, select(products, 3));
            sums[k] = _mm_adds_epi16(pairs, select(pairs, 6));
            store(vu_.v[kSamples[k]], last_taps_.samples[k]);
            store(vu_.v[kCoefficients[k]], last_taps_.coefficients[k]);
            store(vu_.v[kSums[k]], sums[k]);
        }
        store(vu_.v[kOut], out_);
        Wide acc = mudn(rows_[0], select(sums[0], 4));
        for (int k = 1; k < 4; ++k) {
            acc = madn(acc, rows_[k], select(sums[k], 4));
        }
        set_accumulator(vu_, acc);
        vu_.vco_not_equal = 0;  // the adds leave no carries and clear the not-equal flags
    }

private:
    // The four products of each output summed as the microcode sums them, each add saturating:
    // neighbours first, then the two pair sums. A saturating add of two halfwords is their exact
    // sum packed with saturation, so both levels are multiply-adds by ones: the first gives the
    // pairs of the two outputs of each register, the second the sums, in output order for taps in
    // neighbour layout and in the order 0, 4, 1, 5, 2, 6, 3, 7 for the registers' layout.
    // With `kRounded` no coefficient is -32768 and the products take the one-instruction form.
    template <bool kRounded, Layout kLayout>
    static __m128i output_sums(const Taps& taps) {
        const __m128i ones = _mm_set1_epi16(1);
        const auto pairs = [&](int k) {
            const __m128i products = kRounded ? vu_detail::mulf_rounded(taps.samples[k], taps.coefficients[k])
                                              : vu_detail::mulf_clamped(taps.samples[k], taps.coefficients[k]);
            return _mm_madd_epi16(products, ones);
        };
        const __m128i pairs01 = _mm_packs_epi32(pairs(0), pairs(1));
        const __m128i pairs23 = _mm_packs_epi32(pairs(2), pairs(3));
        const __m128i sums = _mm_packs_epi32(_mm_madd_epi16(pairs01, ones), _mm_madd_epi16(pairs23, ones));
        if constexpr (kLayout == Layout::neighbours) {
            return sums;
        }
        const __m128i halves = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sums, 0xD8), 0xD8);
        return _mm_shuffle_epi32(halves, 0xD8);
    }

    // The lane rows weigh, for lanes 0-3, the sums of outputs 0-3 and, for lanes 4-7, those of
    // outputs 4-7 (selector 4 + k broadcasts sums k and k + 4 to the halves). Rows of ones and
    // zeros make each product the sum itself or nothing, and four of them cannot leave the signed
    // 32-bit range, so the lane is their wrapped 16-bit total; rows that give each lane its own
    // output's sum leave the sums as they are.
    __m128i place(__m128i sums) const {
        using namespace vu_detail;
        if (identity_rows_) {
            return sums;
        }
        if (selection_rows_) {
            __m128i out = _mm_and_si128(row_masks_[0], select(sums, 4));
            out = _mm_add_epi16(out, _mm_and_si128(row_masks_[1], select(sums, 5)));
            out = _mm_add_epi16(out, _mm_and_si128(row_masks_[2], select(sums, 6)));
            return _mm_add_epi16(out, _mm_and_si128(row_masks_[3], select(sums, 7)));
        }
        ProductSum acc = ProductSum::unsigned_by_signed(rows_[0], select(sums, 4));
        for (int k = 1; k < 4; ++k) {
            acc.add_unsigned_by_signed(rows_[k], select(sums, 4 + k));
        }
        return acc.clamp_low();
    }

    // Every lane's eight bytes lie at an even address inside DMEM, so none needs the byte-wise
    // load or the wrap.
    static bool whole_doubles(__m128i input, __m128i table) {
        const __m128i mask = _mm_set1_epi16(static_cast<short>(kDmemAddressMask));
        const __m128i last = _mm_set1_epi16(static_cast<short>(kDmemSize - 16));
        const __m128i one = _mm_set1_epi16(1);
        const __m128i odd = _mm_cmpeq_epi16(_mm_and_si128(_mm_or_si128(input, table), one), one);
        const __m128i beyond = _mm_or_si128(_mm_cmpgt_epi16(_mm_and_si128(input, mask), last),
                                            _mm_cmpgt_epi16(_mm_and_si128(table, mask), last));
        return _mm_movemask_epi8(_mm_or_si128(odd, beyond)) == 0;
    }

    // The sixteen lane indices reach the general registers four at a time and are shifted out
    // there: lane extracts, one each, would compete with the shuffles for the same port.
    static void lane_indices(__m128i indices, std::uint16_t (&out)[kLanes]) {
        const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(indices));
        const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(indices, indices)));
        for (int k = 0; k < 4; ++k) {
            out[k] = static_cast<std::uint16_t>(low >> (16 * k));
            out[k + 4] = static_cast<std::uint16_t>(high >> (16 * k));
        }
    }
    void load_from_windows(Taps& taps) const {
        std::uint16_t input[kLanes];
        std::uint16_t table[kLanes];
        lane_indices(HalfwordWindows::indices(at_.input_addresses), input);
        lane_indices(HalfwordWindows::indices(at_.table_addresses), table);
        load_from_indices(taps, input, table);
    }

    template <int K>
    void load_whole_double_pair(Taps& taps) const {
        using vu_detail::fast_double;
        const Dmem& dmem = dmem_;
        taps.samples[K] = _mm_unpacklo_epi64(
            fast_double(dmem, static_cast<std::uint32_t>(_mm_extract_epi16(at_.input_addresses, K))),
            fast_double(dmem, static_cast<std::uint32_t>(_mm_extract_epi16(at_.input_addresses, K + 4))));
        taps.coefficients[K] = _mm_unpacklo_epi64(
            fast_double(dmem, static_cast<std::uint32_t>(_mm_extract_epi16(at_.table_addresses, K))),
            fast_double(dmem, static_cast<std::uint32_t>(_mm_extract_epi16(at_.table_addresses, K + 4))));
    }
    void load_whole_doubles(Taps& taps) const {
        load_whole_double_pair<0>(taps);
        load_whole_double_pair<1>(taps);
        load_whole_double_pair<2>(taps);
        load_whole_double_pair<3>(taps);
    }

    void load_lanes(Taps& taps) const {
        const Dmem& dmem = dmem_;
        std::uint32_t input_address[kLanes];
        std::uint32_t table_address[kLanes];
        lane_addresses(input_address, table_address);
        for (int k = 0; k < 4; ++k) {
            taps.samples[k] = ldv_pair_value(dmem, input_address[k], input_address[k + 4]);
            taps.coefficients[k] = ldv_pair_value(dmem, table_address[k], table_address[k + 4]);
        }
    }

    void lane_addresses(std::uint32_t (&input)[kLanes], std::uint32_t (&table)[kLanes]) const {
        const Dmem& dmem = dmem_;
        if (addresses_in_vectors_) {
            alignas(16) std::uint16_t in[kLanes];
            alignas(16) std::uint16_t tab[kLanes];
            _mm_store_si128(reinterpret_cast<__m128i*>(in), at_.input_addresses);
            _mm_store_si128(reinterpret_cast<__m128i*>(tab), at_.table_addresses);
            for (int k = 0; k < kLanes; ++k) {
                input[k] = in[k];
                table[k] = tab[k];
            }
            return;
        }
        for (int k = 0; k < kLanes; ++k) {
            input[k] = dmem.u16(layout::kResampleInputAddresses + 2 * static_cast<std::uint32_t>(k));
            table[k] = dmem.u16(layout::kResampleTableAddresses + 2 * static_cast<std::uint32_t>(k));
        }
    }

    // The next step continues from the last lane of the current one. With D50 all ones, lane k's
    // sum is the last lane's position X = I7 * 65536 + F7 plus the step C_k = D40[k] x pitch. While
    // |X| < 2^30 and |C_k| < 2^29 that sum and the one with D60[0] added stay well inside the
    // signed 32-bit range: the integer is the sum's high half and the fraction the low half of the
    // second, neither clamped, and the halves add with one carry.
    void next_positions(Positions& p) const {
        using namespace vu_detail;
        const std::int16_t last_integer = static_cast<std::int16_t>(_mm_extract_epi16(p.integer, 7));
        if (positions_in_32_bits_ && last_integer >= -16384 && last_integer < 16384) {
            const __m128i last_fraction = select(p.fractions, 8 + 7);
            const __m128i low = _mm_add_epi16(last_fraction, step_low_);
            const __m128i no_carry = _mm_cmpeq_epi16(_mm_adds_epu16(last_fraction, step_low_), low);
            p.integer = _mm_sub_epi16(_mm_add_epi16(select(p.integer, 8 + 7), step_high_),
                                      _mm_andnot_si128(no_carry, _mm_set1_epi16(-1)));
            p.fractions = _mm_add_epi16(low, position_step_);
            return;
        }
        ProductSum acc = ProductSum::signed_by_unsigned(d50_, select(p.fractions, 8 + 7));
        acc.add_shifted(d50_, select(p.integer, 8 + 7));
        acc.add_signed_by_unsigned(d40_, pitch_);
        p.integer = acc.clamp_signed();
        acc.add_unsigned_by_signed(d50_, position_step_);
        p.fractions = acc.clamp_low();
    }

    // Input and coefficient-row addresses of the eight lanes from their integer positions and
    // fractions. With D50 all ones each address is a 16-bit base plus one product of an unsigned
    // and a signed halfword; that sum always lies in the signed 32-bit range, so the address is
    // its low half.
    void store_addresses() {
        lane_addresses_of_positions(at_);
        store_scratch();
    }
    void lane_addresses_of_positions(Positions& p) const {
        using namespace vu_detail;
        const __m128i phase = _mm_mulhi_epu16(p.fractions, phase_scale_);
        if (unit_d50_) {
            p.input_addresses = _mm_add_epi16(base_, _mm_mullo_epi16(p.integer, address_step_));
            p.scratch = _mm_mullo_epi16(phase, phase_step_);
            p.table_addresses = _mm_add_epi16(p.scratch, table_base_);
            return;
        }
        ProductSum input = ProductSum::unsigned_by_signed(d50_, base_);
        input.add_unsigned_by_signed(p.integer, address_step_);
        p.input_addresses = input.clamp_low();
        ProductSum table = ProductSum::unsigned_by_signed(phase, phase_step_);
        p.scratch = table.low();
        table.add_unsigned_by_signed(d50_, table_base_);
        p.table_addresses = table.clamp_low();
    }

    void store_scratch() {
        store_block(layout::kResampleInputAddresses, at_.input_addresses);
        store_block(layout::kResampleTableAddresses, at_.table_addresses);
        addresses_in_vectors_ = true;
    }

    void store_block(std::uint32_t aligned, __m128i value) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dmem_.word_at(aligned)), vu_detail::swap_halfwords(value));
        if (mirror_scratch_) {
            windows_.mirror(aligned, value);
        }
    }

    // The output of a step on its own.
    void store_output(std::uint32_t out) {
        const std::uint32_t a = out & kDmemAddressMask;
        sqv_value(dmem_, out_, a);
        if (mirror_outputs_) {
            windows_.mirror(a, out_);
        }
    }
    // The output of a step on its own, after which the next reads the lane addresses back from
    // their scratch if the output landed on it.
    void store_output_and_note_scratch(std::uint32_t out) {
        store_output(out);
        const std::uint32_t a = out & kDmemAddressMask;
        const std::uint32_t count = 16 - (a & 15);
        if (a < kScratchEnd && a + count > kScratchBegin) {
            addresses_in_vectors_ = false;
        }
    }

    const Dmem dmem_;
    RspVectorUnit& vu_;
    __m128i d40_, d50_, rows_[4];
    // Broadcast scalars and rows of D60.
    __m128i pitch_, base_, phase_scale_, table_base_, position_step_, address_step_, phase_step_;
    Positions at_;
    __m128i row_masks_[4];
    bool selection_rows_;
    bool identity_rows_;
    Taps last_taps_;  // set by the last step, which every call has
    bool in_blocks_ = false;
    alignas(16) std::uint16_t block_input_[kBlockSteps][kLanes];
    alignas(16) std::uint16_t block_table_[kBlockSteps][kLanes];
    __m128i out_ = _mm_setzero_si128();
    bool addresses_in_vectors_ = false;
    bool windows_in_use_;
    bool mirror_outputs_ = false;
    bool mirror_scratch_ = false;
    bool rounded_products_ = false;
    bool table_held_ = false;
    HalfwordWindows windows_;
    bool unit_d50_;
    bool positions_in_32_bits_;
    __m128i step_low_, step_high_;  // D40 x pitch
};

// An ascending copy, byte by byte as the microcode makes it. Between aligned words, or even
// addresses, it moves whole words or halfwords: every one it reads was, where the two ranges
// overlap, already written in full, as its bytes would have been.
// Where the two ranges do not meet and neither passes the end of DMEM, the bytes move as one
// load and one store: eight from an even address in lane order into an 8-byte aligned place, or
// whole blocks between 16-byte addresses.
void copy_dmem(const Dmem& dmem, std::uint32_t destination, std::uint32_t source, std::uint32_t count) {
    const std::uint32_t to = destination & kDmemAddressMask;
    const std::uint32_t from = source & kDmemAddressMask;
    const bool apart = to + count <= from || from + count <= to;
    if (apart && count == 8 && (to & 7) == 0 && vu_detail::has_fast_double(from)) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dmem.word_at(to)),
                         vu_detail::swap_halfwords(vu_detail::fast_double(dmem, from)));
        return;
    }
    if (apart && count == 16 && ((to | from) & 15) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dmem.word_at(to)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(dmem.word_at(from))));
        return;
    }
    if (((destination | source | count) & 3) == 0) {
        for (std::uint32_t i = 0; i < count; i += 4) {
            dmem.set_u32(destination + i, dmem.u32(source + i));
        }
        return;
    }
    if (((destination | source | count) & 1) == 0) {
        for (std::uint32_t i = 0; i < count; i += 2) {
            dmem.set_u16(destination + i, dmem.u16(source + i));
        }
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        dmem.set_u8(destination + i, dmem.u8(source + i));
    }
}

}  // namespace resample_command

static void resample(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    using namespace resample_command;
    RspVectorUnit& vu = rsp.vu;
    const Dmem& dmem = rsp.dmem;
    const std::uint32_t input = dmem.u16(layout::kInputBuffer);
    std::uint32_t out = dmem.u16(layout::kOutputBuffer);
    std::int32_t n = dmem.u16(layout::kCount);
    const std::uint32_t flags = audio::Flags::get(w0);

    dmem.set_u32(layout::kResampleStateAddress, segmented_address(rsp, w1));
    if (entry == HandlerEntry::full) {
        if (flags & audio::kFlagInit) {
            dmem.set_u16(kStateFraction, 0);
            dmem.fill(layout::kStateArea, 0, 8);
        } else {
            rsp_dma_rdram_to_dmem(rsp, layout::kStateArea, dmem.u32(layout::kResampleStateAddress), kStateBytes - 1);
        }
    }

    std::uint32_t read_start = input;
    if (flags & audio::kFlagWrap) {
        copy_dmem(dmem, input - 16, kStateTail, 16);
        read_start = input - dmem.u16(kStateWrapStep);
    }
    copy_dmem(dmem, read_start - 8, layout::kStateArea, 8);

    lqv(vu, dmem, kD40, 0, layout::kRowD40);
    lqv(vu, dmem, kD50, 0, layout::kRowD50);
    lqv(vu, dmem, kD60, 0, layout::kRowD60);
    lqv(vu, dmem, kLaneRows[0], 0, layout::kRowD70);
    lqv(vu, dmem, kLaneRows[1], 0, layout::kRowD80);
    lqv(vu, dmem, kLaneRows[2], 0, layout::kRowD90);
    lqv(vu, dmem, kLaneRows[3], 0, layout::kRowDA0);
    // mtc2 of the pitch, the fraction, the base, the phase scale and the table base.
    __m128i scalars = vu_detail::load(vu.v[kScalars]);
    scalars = _mm_insert_epi16(scalars, static_cast<int>(audio::Resample::Pitch::get(w0)), kPitch - 8);
    scalars = _mm_insert_epi16(scalars, dmem.u16(kStateFraction), kFraction - 8);
    scalars = _mm_insert_epi16(scalars, static_cast<int>(read_start - 8), kBase - 8);
    scalars = _mm_insert_epi16(scalars, 0x40, kPhaseScale - 8);
    scalars = _mm_insert_epi16(scalars, static_cast<int>(layout::kResampleTable), kTableBase - 8);
    vu_detail::store(vu.v[kScalars], scalars);

    first_positions(vu, scalars);
    const std::uint32_t step_count = n <= 16 ? 1u : (static_cast<std::uint32_t>(n) + 15) / 16;
    Steps steps{rsp, out, step_count};
    steps.run(out, step_count);
    steps.write_back();

    // The window of the next output, its fraction, and the 16-byte input block that holds the
    // window's end, with how far into that block the next call's read start lies.
    const std::uint32_t window = vu.v[kInputAddresses].e[0];
    copy_dmem(dmem, layout::kStateArea, window, 8);
    dmem.set_u16(kStateFraction, vu.v[kFractions].e[0]);
    const std::uint32_t misalignment = (window + 8 - input) & 15;
    dmem.set_u16(kStateWrapStep, static_cast<std::uint16_t>(misalignment != 0 ? 16 - misalignment : 0));
    copy_dmem(dmem, kStateTail, window + 8 - misalignment, 16);
    rsp_dma_dmem_to_rdram(rsp, layout::kStateArea, dmem.u32(layout::kResampleStateAddress), kStateBytes - 1);
}

void audio_cmd_resample(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    on_vector_path([&] { resample(rsp, w0, w1, entry); });
}

}  // namespace audio_rsp
