// The envelope mixer: one voice added into the dry (and wet) left and right buffers with per-lane
// volumes that ramp multiplicatively towards their targets, eight samples at a time, and hold there.
#include "audio_rsp/audio_commands.h"
#include "audio_rsp/dmem_layout.h"
#include "audio_rsp/vector_path.h"
#include "audio_rsp/vector_shortcuts.h"

#include <algorithm>
#include <type_traits>

namespace audio_rsp {
// The command's registers and helpers, in a namespace of its own: its neighbours name theirs alike.
namespace envelope_mixer_command {

constexpr int kConstants = 0;
constexpr int kD50 = 1;
constexpr int kWeights = 2;  // DB0
constexpr int kParams = 3;   // target L, rate L int, rate L frac, target R, rate R int, rate R frac, dry, wet
constexpr int kInput = 8;
constexpr int kDryVolume = 13;
constexpr int kWetVolume = 14;
constexpr int kScratch = 15;
constexpr int kStartInteger = 16;
constexpr int kStartFraction = 17;
constexpr int kNextInteger = 18;
constexpr int kNextFraction = 19;
constexpr int kDeltaInteger = 20;
constexpr int kDeltaFraction = 21;
constexpr int kConstant6 = 8 + 6;
constexpr int kDryGain = 8 + 6;
constexpr int kWetGain = 8 + 7;

constexpr std::uint32_t kStateBytes = 80;
constexpr std::uint32_t kLeftIntegers = layout::kStateArea;
constexpr std::uint32_t kLeftFractions = layout::kStateArea + 16;
constexpr std::uint32_t kRightIntegers = layout::kStateArea + 32;
constexpr std::uint32_t kRightFractions = layout::kStateArea + 48;
constexpr std::uint32_t kStateParams = layout::kStateArea + 64;

struct Side {
    int integer;  // volume registers
    int fraction;
    int dry;  // buffer registers
    int wet;
    int target;  // elements of the parameter register
    int rate_integer;
    int rate_fraction;
    std::uint32_t start_volume;  // DMEM address of the init volume
};

constexpr Side kLeft{4, 5, 9, 10, 8 + 0, 8 + 1, 8 + 2, layout::kLeftVolume};
constexpr Side kRight{6, 7, 11, 12, 8 + 3, 8 + 4, 8 + 5, layout::kRightVolume};

// volume = volume * rate >> 16 on 16.16 values, from the four partial products. The chain runs in
// locals; the registers and the accumulator it leaves are written once at its end.
void multiply_by_rate(RspVectorUnit& vu, const Side& side, int integer_in, int fraction_in, int integer_out,
                      int fraction_out) {
    using namespace vu_detail;
    const __m128i params = load(vu.v[kParams]);
    const __m128i rate_fraction = select(params, side.rate_fraction);
    const __m128i rate_integer = select(params, side.rate_integer);
    const __m128i integer = load(vu.v[integer_in]);
    const __m128i fraction = load(vu.v[fraction_in]);
    Wide acc = madm(mudl(fraction, rate_fraction), integer, rate_fraction);
    store(vu.v[kScratch], clamp_signed(acc));
    acc = madn(acc, fraction, rate_integer);
    const __m128i new_fraction = clamp_low(acc);
    acc = madh(acc, integer, rate_integer);
    store(vu.v[fraction_out], new_fraction);
    store(vu.v[integer_out], clamp_signed(acc));
    set_accumulator(vu, acc);
}

// The first group's volumes run from the start volume towards one rate step further across the
// eight lanes, weighted by DB0.
void start_ramp(AudioRsp& rsp, const Side& side) {
    RspVectorUnit& vu = rsp.vu;
    // mtc2 of the volume into every lane, as one store: the chain's load of the register would
    // otherwise wait for eight element stores to reach memory.
    vu_detail::store(vu.v[kStartInteger], _mm_set1_epi16(static_cast<short>(rsp.dmem.u16(side.start_volume))));
    vxor(vu, kStartFraction, kStartFraction, kStartFraction, 0);
    multiply_by_rate(vu, side, kStartInteger, kStartFraction, kNextInteger, kNextFraction);
    vsubc(vu, kDeltaFraction, kNextFraction, kStartFraction, 0);
    vsub(vu, kDeltaInteger, kNextInteger, kStartInteger, 0);
    vmudl(vu, kScratch, kWeights, kDeltaFraction, 0);
    vmadm(vu, kScratch, kDeltaInteger, kWeights, 0);
    vmadn(vu, side.fraction, kStartFraction, kD50, 0);
    vmadh(vu, side.integer, kStartInteger, kD50, 0);
}

struct Buffers {
    std::uint32_t input;
    std::uint32_t dry_left;
    std::uint32_t dry_right;
    std::uint32_t wet_left;
    std::uint32_t wet_right;
    std::uint32_t wet_step;  // 0 when the wet output is discarded

    void advance() {
        input += 16;
        dry_left += 16;
        dry_right += 16;
        wet_left += wet_step;
        wet_right += wet_step;
    }

    // Every buffer at a 16-byte address: each access of the groups is then a whole block.
    bool aligned() const { return ((input | dry_left | dry_right | wet_left | wet_right) & 15) == 0; }

    // Whether none of the bytes the groups read or write, each buffer's run of 16-byte steps with
    // DMEM's wrap, lies in [begin, end).
    bool apart_from(std::uint32_t begin, std::uint32_t end, std::uint32_t groups) const {
        const auto touches = [&](std::uint32_t start, std::uint32_t step) __attribute__((always_inline)) {
            const std::uint32_t length = step * (groups - 1) + 16;
            const std::uint32_t first = start & kDmemAddressMask;
            const std::uint32_t last = first + length;  // exclusive, may pass the wrap
            return length >= kDmemSize || (first < end && last > begin) || last > begin + kDmemSize;
        };
        return !touches(input, 16) && !touches(dry_left, 16) && !touches(dry_right, 16) &&
               !touches(wet_left, wet_step) && !touches(wet_right, wet_step);
    }
};

// The registers of one side while the groups run.
struct SideValues {
    __m128i integer;
    __m128i fraction;
    __m128i dry;
    __m128i wet;
};

// What one group mixes with, made by its ramps, which never depend on the DMEM accesses: the dry
// and wet volumes of each side and the left volumes the group saves in the state.
struct GroupVolumes {
    __m128i left_dry;
    __m128i left_wet;
    __m128i right_dry;
    __m128i right_wet;
    __m128i left_integer;
    __m128i left_fraction;
};

// What the command's groups hold to from first to last.
struct GroupsSetup {
    bool left_up;
    bool right_up;
    bool left_state_apart;
    bool dmem_order;
};

// The group loop on register values in locals. The register file and the accumulator are read at
// the start and written at the end as the microcode's instructions leave them; the DMEM loads and
// stores keep their order, since a buffer may lie over the state area. Only when no buffer touches
// the left volumes' place in the state does their store wait for the last group. Each group is
// two steps: its ramps (`ramp`), on registers alone, and its mix (`mix`), the DMEM accesses in the
// microcode's order.
// With every buffer aligned the lanes are kept in DMEM's order, each pair of halfwords swapped as
// the host words hold them: every operation of the loop is lane by lane and every other operand a
// broadcast, so the blocks move without a swap each and only the values that leave the loop are
// put back in lane order.
class Groups {
public:
    Groups(AudioRsp& rsp, const GroupsSetup& setup)
        : dmem_(rsp.dmem),
          vu_(rsp.vu),
          left_up_(setup.left_up),
          right_up_(setup.right_up),
          left_state_apart_(setup.left_state_apart),
          dmem_order_(setup.dmem_order) {
        using vu_detail::load;
        using vu_detail::select;
        const __m128i params = load(vu_.v[kParams]);
        keep_ = select(load(vu_.v[kConstants]), kConstant6);
        keep_above_min_ = _mm_extract_epi16(keep_, 0) != 0x8000;
        dry_gain_ = select(params, kDryGain);
        wet_gain_ = select(params, kWetGain);
        rounded_gains_ =
            vu_detail::host_has_ssse3() && !vu_detail::has_min_lane(dry_gain_) && !vu_detail::has_min_lane(wet_gain_);
        left_rates_ = rates_of(params, kLeft);
        right_rates_ = rates_of(params, kRight);
        read_side(kLeft, left_);
        read_side(kRight, right_);
        input_ = ordered(load(vu_.v[kInput]));
    }

    // Every group of the command, the first of them an init group when `init`, and then the
    // register file and the accumulator as the last group leaves them. The directions, the rate
    // sizes and the lane order hold for the whole command, so each of their combinations has a
    // loop of its own with no choice left inside.
    static void run(AudioRsp& rsp, const GroupsSetup& setup, Buffers buffers, std::uint32_t group_count, bool init) {
        const auto with_flag = [](bool flag, auto&& next) {
            return flag ? next(std::true_type{}) : next(std::false_type{});
        };
        const auto with_size = [](RateSize size, auto&& next) {
            switch (size) {
                case RateSize::below_one:
                    return next(std::integral_constant<RateSize, RateSize::below_one>{});
                case RateSize::below_two:
                    return next(std::integral_constant<RateSize, RateSize::below_two>{});
                default:
                    return next(std::integral_constant<RateSize, RateSize::other>{});
            }
        };
        // Buffers off their blocks are rare: those take the general rate step, which holds for
        // every rate, and keep the code small.
        with_flag(setup.left_up, [&](auto left_up) {
            with_flag(setup.right_up, [&](auto right_up) {
                if (!setup.dmem_order) {
                    run_as<false, left_up(), right_up(), RateSize::other, RateSize::other>(rsp, setup, buffers,
                                                                                           group_count, init);
                    return;
                }
                with_size(rate_size(rsp.vu, kLeft), [&](auto left_size) {
                    with_size(rate_size(rsp.vu, kRight), [&](auto right_size) {
                        run_as<true, left_up(), right_up(), left_size(), right_size()>(rsp, setup, buffers, group_count,
                                                                                       init);
                    });
                });
            });
        });
    }

    template <bool kDmemOrder>
    [[gnu::always_inline]] void mix(const Buffers& b, const GroupVolumes& volumes) {
        input_ = load_block<kDmemOrder>(input_, b.input);
        left_.dry = load_block<kDmemOrder>(left_.dry, b.dry_left);
        left_.wet = load_block<kDmemOrder>(left_.wet, b.wet_left);
        if (!left_state_apart_) {
            store_block<kDmemOrder>(volumes.left_integer, kLeftIntegers);
            store_block<kDmemOrder>(volumes.left_fraction, kLeftFractions);
        }
        left_.dry = mix_into(left_.dry, volumes.left_dry);
        left_.wet = mix_into(left_.wet, volumes.left_wet);
        store_block<kDmemOrder>(left_.dry, b.dry_left);
        store_block<kDmemOrder>(left_.wet, b.wet_left);

        right_.dry = load_block<kDmemOrder>(right_.dry, b.dry_right);
        right_.wet = load_block<kDmemOrder>(right_.wet, b.wet_right);
        mixed_wet_ = right_.wet;
        right_.dry = mix_into(right_.dry, volumes.right_dry);
        right_.wet = mix_into(right_.wet, volumes.right_wet);
        store_block<kDmemOrder>(right_.dry, b.dry_right);
        store_block<kDmemOrder>(right_.wet, b.wet_right);
    }

    // `last` holds the volumes of the last group mixed.
    void write_back(const GroupVolumes& last) const {
        using vu_detail::store;
        write_limit_flags();
        if (left_state_apart_) {  // the left volumes the last group used
            if (dmem_order_) {
                store_block<true>(last.left_integer, kLeftIntegers);
                store_block<true>(last.left_fraction, kLeftFractions);
            } else {
                store_block<false>(last.left_integer, kLeftIntegers);
                store_block<false>(last.left_fraction, kLeftFractions);
            }
        }
        write_side(kLeft, left_);
        write_side(kRight, right_);
        const __m128i input = ordered(input_);
        const __m128i wet_volume = ordered(last.right_wet);
        store(vu_.v[kInput], input);
        store(vu_.v[kDryVolume], ordered(last.right_dry));
        store(vu_.v[kWetVolume], wet_volume);
        // The last rate step, the left side's from the volumes the last group mixed with, leaves the
        // high part of its first two partial products in the scratch register; the group ends with
        // the right side's wet mix.
        const __m128i rate_fraction = left_rates_.fraction;
        store(vu_.v[kScratch],
              vu_detail::clamp_signed(vu_detail::madm(vu_detail::mudl(ordered(last.left_fraction), rate_fraction),
                                                      ordered(last.left_integer), rate_fraction)));
        vu_detail::set_accumulator(vu_,
                                   vu_detail::macf(vu_detail::mulf(ordered(mixed_wet_), keep_), input, wet_volume));
    }

private:
    // A side's target and rate, broadcast, and whether the rate's integer part is 0 or 1, for which
    // the rate step has a shorter exact form.
    enum class RateSize { below_one, below_two, other };

    // The loop runs on an object of its own that nothing else can reach: the stores into DMEM
    // could otherwise reach it, and its values would then go through memory in every group. Each group's
    // mix follows its ramps at once: the ramps form one chain of dependent steps from group to
    // group, which the host overlaps with the mixes, each independent of the next ramps.
    template <bool kDmemOrder, bool kLeftUp, bool kRightUp, RateSize kLeftSize, RateSize kRightSize>
    static void run_as(AudioRsp& rsp, const GroupsSetup& setup, Buffers buffers, std::uint32_t group_count, bool init) {
        Groups local{rsp, setup};
        // An array, which the compiler keeps on the stack: the volumes pass from the ramps to the
        // mix through memory, and the host's registers stay with the ramps' chain, which a plain
        // local of the volumes pushes to the stack.
        GroupVolumes volumes[1];
        for (std::uint32_t g = 0; g < group_count; ++g) {
            if (g == 0) {
                local.ramp<true, kLeftUp, kRightUp, kLeftSize, kRightSize>(!init, volumes[0]);
            } else {
                local.ramp<false, kLeftUp, kRightUp, kLeftSize, kRightSize>(true, volumes[0]);
            }
            local.mix<kDmemOrder>(buffers, volumes[0]);
            buffers.advance();
        }
        local.write_back(volumes[0]);
    }

    // The right volumes are advanced at the start of every group but the first of an init call,
    // the left ones at its end, which is the order the saved state relies on. Inlined into the
    // command, the object stays a local of its own that the stores into DMEM cannot reach, so its
    // values stay in host registers.
    template <bool kFirst, bool kLeftUp, bool kRightUp, RateSize kLeftSize, RateSize kRightSize>
    [[gnu::always_inline]] void ramp(bool advance_right, GroupVolumes& volumes) {
        limit<kFirst, kLeftUp>(left_rates_, left_, left_limit_);
        if (!kFirst || advance_right) {
            advance<kRightSize>(right_rates_, right_);
        }
        volumes.left_integer = left_.integer;
        volumes.left_fraction = left_.fraction;
        volumes.left_dry = gained(left_.integer, dry_gain_);
        volumes.left_wet = gained(left_.integer, wet_gain_);
        limit<false, kRightUp>(right_rates_, right_, right_limit_);
        advance<kLeftSize>(left_rates_, left_);
        volumes.right_dry = gained(right_.integer, dry_gain_);
        volumes.right_wet = gained(right_.integer, wet_gain_);
    }

    // A volume at a gain: vmulf, in one instruction where the host has it and no gain is -32768.
    __m128i gained(__m128i volume, __m128i gain) const {
        return rounded_gains_ ? vu_detail::mulf_rounded(volume, gain) : vu_detail::mulf_clamped(volume, gain);
    }

    // Lane order to DMEM order and back (the swap is its own inverse).
    __m128i ordered(__m128i v) const { return dmem_order_ ? vu_detail::swap_halfwords(v) : v; }

    // lqv and sqv of the loop's values.
    template <bool kDmemOrder>
    __m128i load_block(__m128i previous, std::uint32_t a) const {
        if constexpr (kDmemOrder) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(dmem_.word_at(a)));
        }
        return lqv_value(dmem_, previous, a);
    }
    template <bool kDmemOrder>
    void store_block(__m128i value, std::uint32_t a) const {
        if constexpr (kDmemOrder) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dmem_.word_at(a)), value);
            return;
        }
        sqv_value(dmem_, value, a);
    }

    void read_side(const Side& side, SideValues& values) const {
        using vu_detail::load;
        values = {ordered(load(vu_.v[side.integer])), ordered(load(vu_.v[side.fraction])),
                  ordered(load(vu_.v[side.dry])), ordered(load(vu_.v[side.wet]))};
    }
    void write_side(const Side& side, const SideValues& values) const {
        using vu_detail::store;
        store(vu_.v[side.integer], ordered(values.integer));
        store(vu_.v[side.fraction], ordered(values.fraction));
        store(vu_.v[side.dry], ordered(values.dry));
        store(vu_.v[side.wet], ordered(values.wet));
    }

    // The input of a side's last limit after the command's first, as the flags are formed from it.
    struct Limited {
        bool seen;
        __m128i input;
    };
    // A last limit with its target, as the flags read it.
    struct Limit {
        bool seen;
        __m128i input;
        __m128i target;
    };
    struct Rates {
        __m128i target;
        __m128i integer;
        __m128i fraction;
        RateSize size;
    };
    static RateSize rate_size(const RspVectorUnit& vu, const Side& side) {
        const auto integer =
            static_cast<std::int16_t>(vu.v[kParams].e[static_cast<std::size_t>(side.rate_integer - 8)]);
        return integer == 0 ? RateSize::below_one : integer == 1 ? RateSize::below_two : RateSize::other;
    }
    Rates rates_of(__m128i params, const Side& side) const {
        using vu_detail::select;
        return {select(params, side.target), select(params, side.rate_integer), select(params, side.rate_fraction),
                rate_size(vu_, side)};
    }

    // A falling ramp stops at the target from above (signed), a rising one from below (unsigned).
    // The command's first limit may meet carry flags an earlier command left set and follows the
    // vector unit's rules; it leaves them clear, and so does every limit after it. Those are then a
    // signed maximum (vge) and an unsigned minimum (vcl), and the compare and clip flags they set
    // are formed once, at the end, from the last operands of each. Only the command's first limit
    // (`kFirst`) can meet the carries.
    template <bool kFirst, bool kRampsUp>
    void limit(const Rates& rates, SideValues& values, Limited& last) {
        if (kFirst && !carries_clear_) {  // its flags are set lane by lane
            const __m128i integer = ordered(values.integer);
            values.integer =
                ordered(kRampsUp ? vcl_result(vu_, integer, rates.target) : vge_result(vu_, integer, rates.target));
            carries_clear_ = true;
            return;
        }
        last = {true, values.integer};
        values.integer = kRampsUp ? _mm_sub_epi16(values.integer, _mm_subs_epu16(values.integer, rates.target))
                                  : _mm_max_epi16(values.integer, rates.target);
    }

    // The flags of the limits after the first: vge sets the compare bits where its input was at or
    // above the target and clears the clip bits; vcl sets the clip bits where its input was at or
    // above the target unsigned and clears VCE.
    void write_limit_flags() const {
        using vu_detail::bits_from_lanes;
        // Each group limits the right side last, so the last limit of its direction is the right
        // side's; the left side's is the last of the other direction where the two ramp apart.
        const Limit right{right_limit_.seen, right_limit_.input, right_rates_.target};
        const Limit left{left_limit_.seen && left_up_ != right_up_, left_limit_.input, left_rates_.target};
        const Limit& rising = right_up_ ? right : left;
        const Limit& falling = right_up_ ? left : right;
        if (falling.seen) {
            const __m128i input = ordered(falling.input);
            vu_.vcc_compare = bits_from_lanes(
                _mm_or_si128(_mm_cmpgt_epi16(input, falling.target), _mm_cmpeq_epi16(input, falling.target)));
        }
        if (rising.seen) {
            vu_.vce = 0;
        }
        if (falling.seen || rising.seen) {
            vu_.vcc_clip = right_up_ ? bits_from_lanes(_mm_cmpeq_epi16(
                                           _mm_subs_epu16(rising.target, ordered(rising.input)), _mm_setzero_si128()))
                                     : 0;
        }
    }

    // volume = volume * rate >> 16 on 16.16 values, with a rate of the size given.
    template <RateSize kSize>
    [[gnu::always_inline]] static void advance(const Rates& rates, SideValues& values) {
        const vu_detail::Fixed1616 next =
            kSize == RateSize::other
                ? vu_detail::multiply_16_16(values.integer, values.fraction, rates.integer, rates.fraction)
                : vu_detail::multiply_16_16_small_rate(values.integer, values.fraction, rates.fraction,
                                                       kSize == RateSize::below_two);
        values.integer = next.integer;
        values.fraction = next.fraction;
    }

    // The voice's samples added into a buffer at a volume.
    __m128i mix_into(__m128i buffer, __m128i volume) const {
        using namespace vu_detail;
        return keep_above_min_ ? mulf_macf_clamped_inside(buffer, keep_, input_, volume)
                               : mulf_macf_clamped(buffer, keep_, input_, volume);
    }

    const Dmem dmem_;
    RspVectorUnit& vu_;
    bool left_up_;
    bool right_up_;
    bool left_state_apart_;
    bool dmem_order_;
    bool keep_above_min_;
    bool rounded_gains_;
    bool carries_clear_ = false;
    Limited left_limit_{false, _mm_setzero_si128()};
    Limited right_limit_{false, _mm_setzero_si128()};
    __m128i keep_, dry_gain_, wet_gain_;
    Rates left_rates_{}, right_rates_{};
    SideValues left_{}, right_{};
    __m128i input_;
    __m128i mixed_wet_ = _mm_setzero_si128();
};

}  // namespace envelope_mixer_command

static void envelope_mixer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    using namespace envelope_mixer_command;
    RspVectorUnit& vu = rsp.vu;
    const Dmem& dmem = rsp.dmem;
    const bool init = audio::Flags::get(w0) & audio::kFlagInit;
    const bool auxiliary = audio::Flags::get(w0) & audio::kFlagAuxiliary;
    Buffers buffers{dmem.u16(layout::kInputBuffer),
                    dmem.u16(layout::kOutputBuffer),
                    dmem.u16(layout::kAuxDryRight),
                    auxiliary ? dmem.u16(layout::kWetLeft) : layout::kDiscardedWet,
                    auxiliary ? dmem.u16(layout::kWetRight) : layout::kDiscardedWet,
                    auxiliary ? 16u : 0u};
    const std::int32_t n = dmem.u16(layout::kCount);
    const std::uint32_t state_address = segmented_address(rsp, w1);

    lqv(vu, dmem, kConstants, 0, layout::kConstantVector);
    lqv(vu, dmem, kD50, 0, layout::kRowD50);
    lqv(vu, dmem, kWeights, 0, layout::kRowDB0);
    if (init) {
        lqv(vu, dmem, kParams, 0, layout::kLeftTarget);
    } else {
        if (entry == HandlerEntry::full) {
            rsp_dma_rdram_to_dmem(rsp, layout::kStateArea, state_address, kStateBytes - 1);
        }
        lqv(vu, dmem, kParams, 0, kStateParams);
        lqv(vu, dmem, kLeft.integer, 0, kLeftIntegers);
        lqv(vu, dmem, kLeft.fraction, 0, kLeftFractions);
        lqv(vu, dmem, kRight.integer, 0, kRightIntegers);
        lqv(vu, dmem, kRight.fraction, 0, kRightFractions);
    }

    const bool left_up = mfc2(vu, kParams, kLeft.rate_integer - 8) >= 1;
    const bool right_up = mfc2(vu, kParams, kRight.rate_integer - 8) >= 1;

    if (init) {
        start_ramp(rsp, kLeft);
        start_ramp(rsp, kRight);
    }
    const std::int32_t after_init = init ? n - 16 : n;
    const std::uint32_t group_count =
        (init ? 1u : 0u) + (after_init <= 16 ? 1u : (static_cast<std::uint32_t>(after_init) + 15) / 16);
    Groups::run(
        rsp,
        {left_up, right_up, buffers.apart_from(kLeftIntegers, kLeftFractions + 16, group_count), buffers.aligned()},
        buffers, group_count, init);

    sqv(vu, dmem, kRight.integer, kRightIntegers);
    sqv(vu, dmem, kRight.fraction, kRightFractions);
    sqv(vu, dmem, kParams, kStateParams);
    rsp_dma_dmem_to_rdram(rsp, layout::kStateArea, state_address, kStateBytes - 1);
}

void audio_cmd_envelope_mixer(AudioRsp& rsp, std::uint32_t w0, std::uint32_t w1, HandlerEntry entry) {
    on_vector_path([&] { envelope_mixer(rsp, w0, w1, entry); });
}

}  // namespace audio_rsp
