#include "reference_dsp.h"

#include "audio_rsp/audio_commands.h"

#include <algorithm>

namespace audio_rsp_test {
namespace {

namespace audio = formats::audio;
using Row = std::array<std::int64_t, 8>;
using Lanes = Row;

std::int64_t sat(std::int64_t v) { return v > 32767 ? 32767 : (v < -32768 ? -32768 : v); }
std::int64_t sgn(std::int64_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }
std::int64_t uns(std::int64_t v) { return static_cast<std::uint16_t>(v); }
// The low 16 bits of a sum while it fits in 32 signed bits, else the clamp towards its sign.
std::int64_t low_clamped(std::int64_t acc) {
    if (acc >= INT32_MIN && acc <= INT32_MAX) {
        return uns(acc);
    }
    return acc < 0 ? 0 : 0xFFFF;
}

std::int16_t clamp16(std::int64_t v) { return static_cast<std::int16_t>(sat(v)); }

// The halfword at a DMEM address of the image, as the handlers load their constants: the values
// come from whatever microcode data the image holds.
std::int64_t data_u16(const DmemBytes& m, std::uint32_t a) { return (m[a & 0xFFF] << 8) | m[(a + 1) & 0xFFF]; }
std::int64_t data_s16(const DmemBytes& m, std::uint32_t a) { return sgn(data_u16(m, a)); }

// The resampler written out plainly on a big-endian byte image of DMEM.
class ReferenceResampler {
public:
    explicit ReferenceResampler(DmemBytes& memory) : m_(memory) {
        for (std::uint32_t k = 0; k < 8; ++k) {
            d40_[k] = data_s16(m_, 0x40 + 2 * k);
            d50_[k] = data_s16(m_, 0x50 + 2 * k);
            d60_[k] = data_s16(m_, 0x60 + 2 * k);
            for (std::uint32_t r = 0; r < 4; ++r) {
                lanes_[r][k] = data_s16(m_, 0x70 + 16 * r + 2 * k);
            }
        }
    }

    void run(std::uint32_t input, std::uint32_t output, std::int32_t n, std::uint32_t pitch, std::uint32_t flags,
             std::uint32_t state_address, ResampleState& state) {
        std::uint8_t* s = state.bytes.data();
        if (flags & audio::kFlagInit) {
            std::fill(s, s + 10, 0);
        }
        // The state is held in DMEM while the command runs and its address beside it, so a window
        // that reaches there reads them.
        std::copy(s, s + 32, &byte(kStateArea));
        for (std::uint32_t i = 0; i < 4; ++i) {
            byte(kStateAddressWord + i) = static_cast<std::uint8_t>(state_address >> (24 - 8 * i));
        }
        std::uint32_t read_start = input;
        if (flags & audio::kFlagWrap) {
            for (std::uint32_t i = 0; i < 16; ++i) {
                byte(input - 16 + i) = s[16 + i];
            }
            read_start = input - ((s[10] << 8) | s[11]);
        }
        for (std::uint32_t i = 0; i < 8; ++i) {
            byte(read_start - 8 + i) = s[i];
        }
        const std::int64_t base = sgn(read_start - 8);
        Row integer{};
        Row fraction{};
        for (int k = 0; k < 8; ++k) {
            const std::int64_t first_row = sat(sat(d40_[k] - d50_[k]) - d50_[k]);
            std::int64_t acc = d50_[k] * uns((s[8] << 8) | s[9]) + first_row * pitch;
            integer[k] = uns(sat(acc >> 16));
            acc += uns(d50_[k]) * d60_[0];
            fraction[k] = low_clamped(acc);
        }
        store_addresses(integer, fraction, base);
        for (;;) {
            Row sums{};
            for (int k = 0; k < 8; ++k) {
                const auto lane = static_cast<std::uint32_t>(k);
                const std::int64_t window = sample(kInputAddresses + 2 * lane) & 0xFFFF;
                const std::int64_t row = sample(kTableAddresses + 2 * lane) & 0xFFFF;
                std::int64_t products[4];
                for (int t = 0; t < 4; ++t) {
                    products[t] = sat((2 * sample(window + 2 * t) * sample(row + 2 * t) + 0x8000) >> 16);
                }
                sums[k] = sat(sat(products[0] + products[1]) + sat(products[2] + products[3]));
            }
            const std::int64_t last_integer = sgn(integer[7]);
            const std::int64_t last_fraction = fraction[7];
            for (int k = 0; k < 8; ++k) {
                std::int64_t acc = d50_[k] * last_fraction + d50_[k] * last_integer * 65536 + d40_[k] * pitch;
                integer[k] = uns(sat(acc >> 16));
                acc += uns(d50_[k]) * d60_[0];
                fraction[k] = low_clamped(acc);
            }
            store_addresses(integer, fraction, base);
            for (int k = 0; k < 8; ++k) {
                std::int64_t acc = 0;
                for (int r = 0; r < 4; ++r) {
                    acc += uns(lanes_[r][k]) * sums[r + (k >= 4 ? 4 : 0)];
                }
                put_sample(output + 2 * static_cast<std::uint32_t>(k), low_clamped(acc));
            }
            n -= 16;
            if (n <= 0) {
                break;
            }
            output += 16;
        }
        const auto window = static_cast<std::uint32_t>(address(0, integer[0], base));
        for (std::uint32_t i = 0; i < 8; ++i) {
            s[i] = byte(window + i);
        }
        s[8] = static_cast<std::uint8_t>(fraction[0] >> 8);
        s[9] = static_cast<std::uint8_t>(fraction[0]);
        const std::uint32_t r = (window + 8 - input) & 15;
        const std::uint32_t step = r != 0 ? 16 - r : 0;
        s[10] = static_cast<std::uint8_t>(step >> 8);
        s[11] = static_cast<std::uint8_t>(step);
        for (std::uint32_t i = 0; i < 16; ++i) {
            s[16 + i] = byte(window + 8 - r + i);
        }
    }

private:
    static constexpr std::uint32_t kStateArea = 0xF90;
    static constexpr std::uint32_t kInputAddresses = 0xFB0;
    static constexpr std::uint32_t kTableAddresses = 0xFC0;
    static constexpr std::uint32_t kStateAddressWord = 0xFD0;

    std::int64_t address(int lane, std::int64_t integer, std::int64_t base) const {
        return low_clamped(uns(d50_[lane]) * base + uns(integer) * d60_[2]);
    }
    // Each step reads its input and coefficient-row addresses back from the scratch halfwords.
    void store_addresses(const Row& integer, const Row& fraction, std::int64_t base) {
        for (int k = 0; k < 8; ++k) {
            const auto lane = static_cast<std::uint32_t>(k);
            put_sample(kInputAddresses + 2 * lane, address(k, integer[k], base));
            put_sample(kTableAddresses + 2 * lane,
                       low_clamped(((uns(fraction[k]) * 0x40) >> 16) * d60_[4] + uns(d50_[k]) * 0xC0));
        }
    }
    std::uint8_t& byte(std::uint32_t a) { return m_[a & 0xFFF]; }
    std::int64_t sample(std::int64_t a) {
        const auto u = static_cast<std::uint32_t>(a);
        return sgn((byte(u) << 8) | byte(u + 1));
    }
    void put_sample(std::uint32_t a, std::int64_t v) {
        byte(a) = static_cast<std::uint8_t>(v >> 8);
        byte(a + 1) = static_cast<std::uint8_t>(v);
    }

    DmemBytes& m_;
    Row d40_{};
    Row d50_{};
    Row d60_{};
    std::array<Row, 4> lanes_{};
};

struct Volume {
    Lanes integer{};
    Lanes fraction{};
};

// The envelope mixer written out plainly on a big-endian byte image of DMEM; `state` is the 80-byte
// guest state as halfwords.
class ReferenceMixer {
public:
    explicit ReferenceMixer(DmemBytes& m) : m_(m) {
        c6_ = data_s16(m_, 12);
        for (std::uint32_t k = 0; k < 8; ++k) {
            d50_[k] = data_s16(m_, 0x50 + 2 * k);
            weights_[k] = data_u16(m_, 0xB0 + 2 * k);
        }
    }

    void run(std::uint32_t flags, std::array<std::int64_t, 40>& state) {
        const bool init = flags & audio::kFlagInit;
        const bool aux = flags & audio::kFlagAuxiliary;
        std::uint32_t in = u16(0x360);
        std::uint32_t dl = u16(0x362);
        std::uint32_t dr = u16(0x36A);
        std::uint32_t wl = aux ? u16(0x36C) : 0xFE0;
        std::uint32_t wr = aux ? u16(0x36E) : 0xFE0;
        const std::uint32_t wet_step = aux ? 16 : 0;
        std::int32_t n = static_cast<std::int32_t>(u16(0x364));
        Volume left;
        Volume right;
        if (init) {
            for (int i = 0; i < 8; ++i) {
                p_[i] = u16(0x370 + 2 * static_cast<std::uint32_t>(i));
            }
            left = start_ramp(u16(0x366), 1, 2);
            right = start_ramp(u16(0x368), 4, 5);
        } else {
            for (int k = 0; k < 8; ++k) {
                left.integer[k] = state[k];
                left.fraction[k] = state[8 + k];
                right.integer[k] = state[16 + k];
                right.fraction[k] = state[24 + k];
            }
            for (int i = 0; i < 8; ++i) {
                p_[i] = state[32 + i];
            }
        }
        const bool left_up = sgn(p_[1]) >= 1;
        const bool right_up = sgn(p_[4]) >= 1;
        bool first = init;
        for (;;) {
            limit(left, left_up, p_[0]);
            if (!first) {
                advance(right, 4, 5);
            }
            for (int k = 0; k < 8; ++k) {
                state[k] = uns(left.integer[k]);
                state[8 + k] = left.fraction[k];
            }
            mix(left, in, dl, wl);
            limit(right, right_up, p_[3]);
            advance(left, 1, 2);
            mix(right, in, dr, wr);
            const bool last = !first && n <= 16;
            n -= 16;
            in += 16;
            dl += 16;
            dr += 16;
            wl += wet_step;
            wr += wet_step;
            if (last) {
                break;
            }
            first = false;
        }
        for (int k = 0; k < 8; ++k) {
            state[16 + k] = uns(right.integer[k]);
            state[24 + k] = right.fraction[k];
        }
        for (int i = 0; i < 8; ++i) {
            state[32 + i] = p_[i];
        }
    }

private:
    // (integer, fraction) x (rate integer, rate fraction) >> 16 from its four partial products.
    void multiply(std::int64_t vi, std::int64_t vf, int ri_index, int rf_index, std::int64_t& out_i,
                  std::int64_t& out_f) const {
        const std::int64_t ri = sgn(p_[ri_index]);
        const std::int64_t rf = p_[rf_index];
        std::int64_t acc = ((uns(vf) * rf) >> 16) + sgn(vi) * rf + uns(vf) * ri;
        out_f = low_clamped(acc);
        acc += sgn(vi) * ri * 65536;
        out_i = uns(sat(acc >> 16));
    }
    void advance(Volume& v, int ri, int rf) const {
        for (int k = 0; k < 8; ++k) {
            multiply(v.integer[k], v.fraction[k], ri, rf, v.integer[k], v.fraction[k]);
        }
    }
    Volume start_ramp(std::int64_t volume, int ri, int rf) const {
        std::int64_t next_i = 0;
        std::int64_t next_f = 0;
        multiply(volume, 0, ri, rf, next_i, next_f);
        const std::int64_t delta_f = next_f;  // minus a zero fraction: no borrow
        const std::int64_t delta_i = sat(sgn(next_i) - sgn(volume));
        Volume v;
        for (int k = 0; k < 8; ++k) {
            std::int64_t acc = ((weights_[k] * delta_f) >> 16) + delta_i * weights_[k];
            v.fraction[k] = low_clamped(acc);
            acc += sgn(volume) * d50_[k] * 65536;
            v.integer[k] = uns(sat(acc >> 16));
        }
        return v;
    }
    static void limit(Volume& v, bool up, std::int64_t target) {
        for (auto& i : v.integer) {
            if (up) {
                i = uns(i) >= uns(target) ? uns(target) : i;
            } else {
                i = sgn(i) >= sgn(target) ? i : uns(target);
            }
        }
    }
    void mix(const Volume& v, std::uint32_t in, std::uint32_t dry, std::uint32_t wet) {
        for (int k = 0; k < 8; ++k) {
            const std::int64_t x = sample(in + 2 * static_cast<std::uint32_t>(k));
            const std::int64_t dry_volume = sat((2 * sgn(v.integer[k]) * sgn(p_[6]) + 0x8000) >> 16);
            const std::uint32_t d = dry + 2 * static_cast<std::uint32_t>(k);
            put(d, sat((2 * sample(d) * c6_ + 0x8000 + 2 * x * dry_volume) >> 16));
        }
        for (int k = 0; k < 8; ++k) {
            const std::int64_t x = sample(in + 2 * static_cast<std::uint32_t>(k));
            const std::int64_t wet_volume = sat((2 * sgn(v.integer[k]) * sgn(p_[7]) + 0x8000) >> 16);
            const std::uint32_t w = wet + 2 * static_cast<std::uint32_t>(k);
            put(w, sat((2 * sample(w) * c6_ + 0x8000 + 2 * x * wet_volume) >> 16));
        }
    }
    std::int64_t u16(std::uint32_t a) const { return (m_[a & 0xFFF] << 8) | m_[(a + 1) & 0xFFF]; }
    std::int64_t sample(std::uint32_t a) const { return sgn(u16(a)); }
    void put(std::uint32_t a, std::int64_t v) {
        m_[a & 0xFFF] = static_cast<std::uint8_t>(v >> 8);
        m_[(a + 1) & 0xFFF] = static_cast<std::uint8_t>(v);
    }

    DmemBytes& m_;
    std::int64_t c6_ = 0;
    Lanes d50_{};
    Lanes weights_{};
    std::array<std::int64_t, 8> p_{};
};

}  // namespace

// The decoder written out plainly: nibble codes through the data's masks and multipliers, the
// frame's shift, then the second-order prediction with in-frame feedback, the sum wrapping at 32
// bits and the output scaled by c4.
Samples reference_adpcm_decode(const DmemBytes& data, const std::vector<std::uint8_t>& frames, const Codebook& codebook,
                               const Samples& state, int frame_count) {
    const std::int64_t output_scale = data_s16(data, 8);
    const std::int64_t new_sample_weight = data_s16(data, 10);
    std::int16_t p6 = state[14];
    std::int16_t p7 = state[15];
    Samples out;
    for (int f = 0; f < frame_count; ++f) {
        const std::uint8_t* frame = &frames[static_cast<std::size_t>(9 * f)];
        const int scale = frame[0] >> 4;
        const auto& entry = codebook[frame[0] & 15];
        std::int16_t x[16];
        for (int i = 0; i < 16; ++i) {
            const std::int64_t word = (frame[1 + 2 * (i / 4)] << 8) | frame[2 + 2 * (i / 4)];
            const auto k = static_cast<std::uint32_t>(i % 4);
            const std::int64_t code = (word & data_u16(data, 0x30 + 2 * k)) * data_s16(data, 0x38 + 2 * k);
            x[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(code));
            if (scale < 12) {
                x[i] = static_cast<std::int16_t>(x[i] >> (12 - scale));
            }
        }
        for (int half = 0; half < 2; ++half) {
            std::int16_t y[8];
            for (int i = 0; i < 8; ++i) {
                std::int64_t sum =
                    std::int64_t{entry[i]} * p6 + std::int64_t{entry[8 + i]} * p7 + new_sample_weight * x[8 * half + i];
                for (int j = 0; j < i; ++j) {
                    sum += std::int64_t{entry[8 + i - 1 - j]} * x[8 * half + j];
                }
                const auto wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(sum));
                y[i] = clamp16((std::int64_t{wrapped} * output_scale) >> 16);
                out.push_back(y[i]);
            }
            p6 = y[6];
            p7 = y[7];
        }
    }
    return out;
}

void reference_resample(DmemBytes& memory, std::uint32_t input, std::uint32_t output, std::int32_t count,
                        std::uint32_t pitch, std::uint32_t flags, std::uint32_t state_address, ResampleState& state) {
    ReferenceResampler{memory}.run(input, output, count, pitch, flags, state_address, state);
}

void reference_envelope_mixer(DmemBytes& memory, std::uint32_t flags, std::array<std::int64_t, 40>& state) {
    ReferenceMixer{memory}.run(flags, state);
}

DmemBytes dmem_bytes(const audio_rsp::Dmem& dmem) {
    DmemBytes bytes{};
    for (std::uint32_t a = 0; a < audio_rsp::kDmemSize; ++a) {
        bytes[a] = dmem.u8(a);
    }
    return bytes;
}

}  // namespace audio_rsp_test
