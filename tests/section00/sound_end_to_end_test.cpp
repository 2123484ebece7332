// The game's own road from a song to the shell's audio output: the game boots through the runtime
// with a synthetic cartridge whose sound resources hold a sample bank with one sine wave (16-bit,
// and an ADPCM copy made by the tests' encoder), an empty effect table and a song of two equal
// notes with a reverb send; the game's sound interface starts the song, the audio thread builds its
// command lists, the scheduler hands them to the SP task path, the translated microcode runs them,
// and the stereo buffers the runtime queues for the audio output are measured against figures
// worked out by sound_end_to_end_expectations.py: the exact pitch step, the left and right dry
// levels, the sample times of the sequencer's calls, and the echo of the reverb's one delay tap.
#include "adpcm_encoder.h"
#include "tone_analysis.h"

#include "../audio_rsp/synthetic_microcode.h"
#include "audio_rsp/dmem.h"
#include "audio_rsp/microcode.h"
#include "game/pending_functions.h"
#include "game/section.h"
#include "game/section00/addresses.h"
#include "game/section00/audio_manager.h"
#include "game/section00/boot.h"
#include "game/section00/envelope_mixer.h"
#include "game/section00/functions.h"
#include "game/section00/game_modes.h"
#include "game/section00/reverb.h"
#include "game/section00/sequencer.h"
#include "game/section00/sequencer_commands.h"
#include "game/section00/sequencer_voice.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sound_player.h"
#include "game/section00/sound_players.h"
#include "game/section00/synth_create.h"
#include "game/section00/synth_records.h"
#include "game/section_definitions.h"
#include "runtime/guest_call.h"
#include "runtime/overlays.h"
#include "runtime/rsp.h"
#include "runtime/runtime.h"
#include "test_support/mode_overlays.h"
#include "test_support/test_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <numbers>
#include <thread>
#include <utility>

namespace {

using namespace game::section00;
using test_support::TestGame;

constexpr std::uint32_t kFirstModeEntry = 0x801C0184;  // mode 34, in section 2
constexpr std::uint32_t kMusicId = 4;

// Where the test keeps the audio thread's routine table in section 0's data, in a range no
// function of section 0 occupies.
constexpr std::uint32_t kRoutineTable = 0x8007E100;

// The tone: a sine of 400 Hz in samples taken at the output rate, played 7 note steps above the
// pitch at which the sample sounds as recorded.
constexpr double kOutputRate = 22050.0;
constexpr double kToneFrequency = 400.0;
constexpr std::uint8_t kNote = 60;
constexpr int kNoteStepsAboveRecorded = 7;
constexpr std::uint32_t kSampleCount = 40000;  // longer than a note at its pitch
constexpr double kToneAmplitude = 12000.0;

// The song, at tempo 75: one tick per sequencer call. A rest of one tick, so that every note begins
// at the same point of a call; then three equal notes kNoteDistanceTicks apart, each held for
// kNoteTicks: the first two are released over kReleaseTicks during the rest behind them, the last
// is held up to the end of the stream, which stops its voice at once. The first note starts the
// voice; the other two restart it from the same state, so they sound the same. The distances are
// multiples of 16 calls, so the calls of one note lie as far apart in samples from those of another
// as in calls: the parameter times of the updates they queue are rounded down to 16 samples.
constexpr std::uint8_t kTempo = 75;
constexpr std::uint8_t kAttackTicks = 2;
constexpr std::uint8_t kReleaseTicks = 4;
constexpr std::uint8_t kNoteTicks = 16;
constexpr std::uint8_t kNoteDistanceTicks = 48;
constexpr std::uint8_t kPanOperand = 40;  // pan 20
constexpr std::uint8_t kReverbSend = 64;

// The reverb preset: one section whose output tap lies kEchoDelay samples behind its input, longer
// than a note, with no feedback, no feed-forward and an output gain of one half.
constexpr std::uint32_t kEchoDelay = 6000;
constexpr std::uint32_t kDelayLineLength = 8192;
constexpr std::uint32_t kEchoGain = 0x4000;

// Worked by sound_end_to_end_expectations.py from the planted data. The sequencer's call is every
// 367 output samples (16666 us at 22050 Hz), a volume ramps over 352 (the same, on the 16-sample
// grid). The note's ratio 2^(7/12) by the planted polynomial is quantised by the resampler to the
// 1.15 step 49096: 400 x 49096 / 32768 Hz. The held voice volume 28004 (32005 under the music's
// master volume 0x7000), squared 23932, at pan 20 gives the targets 23203 left and 5859 right,
// which the dry gain of effect mix 64 makes the dry volumes 16305 and 4117; the microcode data's
// resampling kernel passes the recorded tone at 0.889880 of its amplitude.
constexpr std::size_t kCallSamples = 367;
constexpr std::size_t kRampSamples = 352;
constexpr double kPitchStep = 49096.0;
constexpr double kExpectedFrequency = kToneFrequency * kPitchStep / 32768.0;
constexpr double kLeftLevel = 5313.537;   // 12000 x 0.889880 x 16305 / 32768
constexpr double kRightLevel = 1341.664;  // 12000 x 0.889880 x 4117 / 32768

// The cartridge's sound resources, from the sound resource base: the sample data, then resources
// 1 (the sample bank), 2 (the effect table) and 4 (the song).
constexpr std::uint32_t kRawSamples = 0x00000;
constexpr std::uint32_t kAdpcmSamples = 0x14000;
constexpr std::uint32_t kBankResource = 0x1A000;
constexpr std::uint32_t kEffectTableResource = 0x1A400;
constexpr std::uint32_t kSongResource = 0x1A500;
constexpr std::uint32_t kResourcesEnd = 0x1A700;
constexpr std::uint32_t kRomSize = 0xC00000;

enum SampleIndex : std::uint16_t { kRawSample = 0, kAdpcmSample = 1 };

constexpr double kRunLimitSeconds = 60.0;
// The output wanted after the game starts the song, counted from there: how many frames the audio
// thread made before depends on how the game's boot and the retraces fell. The song's ticks and
// the echo, and ten calls more for the frames built before the song started and for the silence
// looked for after the echo.
constexpr std::size_t kSongTicks = 1 + 2 * kNoteDistanceTicks + kNoteTicks;
constexpr std::size_t kSamplesWanted = ((kSongTicks + 10) * kCallSamples + kEchoDelay) * 2;

struct AudioOutput {
    std::mutex mutex;
    std::vector<std::int16_t> samples;
    bool started_music = false;
    std::size_t music_start = 0;  // the samples received when the game started the song
};
AudioOutput g_output;

void first_mode_entry(std::uint8_t* rdram, guest_context* ctx) {
    {
        const std::lock_guard lock(g_output.mutex);
        if (g_output.started_music) {
            return;
        }
        g_output.started_music = true;
        g_output.music_start = g_output.samples.size();
    }
    GuestCall{rdram, ctx}.arg(kMusicId).call(velm_sound_play_music);
}

void queue_samples(const std::int16_t* samples, std::size_t count) {
    const std::lock_guard lock(g_output.mutex);
    g_output.samples.insert(g_output.samples.end(), samples, samples + count);
    if (g_output.started_music && g_output.samples.size() >= g_output.music_start + kSamplesWanted) {
        runtime::request_exit();
    }
}

// Big-endian writes into the cartridge image, at cartridge offsets.
class RomImage {
public:
    explicit RomImage(std::vector<std::uint8_t>& rom) : rom_(rom) {}
    void u8(std::uint32_t at, std::uint8_t value) const { rom_.at(at) = value; }
    void u16(std::uint32_t at, std::uint16_t value) const {
        u8(at, static_cast<std::uint8_t>(value >> 8));
        u8(at + 1, static_cast<std::uint8_t>(value));
    }
    void u32(std::uint32_t at, std::uint32_t value) const {
        u16(at, static_cast<std::uint16_t>(value >> 16));
        u16(at + 2, static_cast<std::uint16_t>(value));
    }
    void f64(std::uint32_t at, double value) const {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        u32(at, static_cast<std::uint32_t>(bits >> 32));
        u32(at + 4, static_cast<std::uint32_t>(bits));
    }
    void bytes(std::uint32_t at, std::span<const std::uint8_t> values) const {
        std::copy(values.begin(), values.end(), rom_.begin() + at);
    }
    void fill(std::uint32_t from, std::uint32_t to, std::uint8_t value) const {
        std::fill(rom_.begin() + from, rom_.begin() + to, value);
    }

private:
    std::vector<std::uint8_t>& rom_;
};

// The cartridge offset of a word of section 0's data.
constexpr std::uint32_t data_rom(std::uint32_t ram) { return ram - kRamAddress + kRomAddress; }
constexpr std::uint32_t sound_rom(std::uint32_t offset) { return kSoundResourceBase + offset; }

std::vector<std::int16_t> sine_samples() {
    std::vector<std::int16_t> samples(kSampleCount);
    for (std::uint32_t i = 0; i < kSampleCount; ++i) {
        samples[i] = static_cast<std::int16_t>(
            std::lround(kToneAmplitude * std::sin(2.0 * std::numbers::pi * kToneFrequency * i / kOutputRate)));
    }
    return samples;
}

std::uint8_t command_code(std::uint32_t handler) {
    const std::vector<std::uint32_t> handlers = {
#define VELM_SOUND_E2E_HANDLER(name, address, size) address,
        VELM_SECTION00_SEQUENCER_COMMANDS(VELM_SOUND_E2E_HANDLER, VELM_SOUND_E2E_HANDLER)
#undef VELM_SOUND_E2E_HANDLER
    };
    const auto at = std::find(handlers.begin(), handlers.end(), handler);
    return static_cast<std::uint8_t>(kFirstCommand + (at - handlers.begin()));
}

class SoundEndToEnd : public ::testing::TestWithParam<SampleIndex> {
protected:
    SoundEndToEnd() : rom(game.rom()) {
        game.rom().resize(kRomSize, 0);
        const game::SectionDefinition& section0 = velm_section00_definition();
        section0_functions.assign(section0.functions.begin(), section0.functions.end());
        for (const game::PendingFunction& pending : game::kPendingFunctions) {
            if (pending.section == 0) {
                section0_functions.push_back({test_support::make_guest_function([](std::uint8_t*, guest_context*) {}),
                                              pending.address - kRamAddress, 4});
            }
        }
        const test_support::ModeOverlay& section1 = *test_support::mode_overlay(1);
        const test_support::ModeOverlay& section2 = *test_support::mode_overlay(2);
        section2_functions.push_back(
            {test_support::make_guest_function(first_mode_entry), kFirstModeEntry - section2.ram, 4});
        records = {
            {kRomAddress, kRamAddress, kSize, 0, section0_functions.data(), section0_functions.size(), nullptr, 0, 0},
            {section1.rom, section1.ram, section1.size, 0, nullptr, 0, nullptr, 0, 1},
            {section2.rom, section2.ram, section2.size, 0, section2_functions.data(), section2_functions.size(),
             nullptr, 0, 2},
        };
        rom.u32(data_rom(kBuildVariant), 0);
        plant_sound_data();
        plant_resources(GetParam());
        game.entry().entrypoint = velm_entry;
        game.entry().save_type = runtime::SaveType::Eep16k;
        game.entry().on_init_callback = [](std::uint8_t*, guest_context*) { runtime::overlay_tracking_reset(); };
    }

    // Section 0's sound data as the game's code reads it: the sequencer's command table, the
    // constants of its pitch, tuning and envelope arithmetic, the synthesizer's sample conversions
    // and ramp arithmetic, one silent reverb preset, the audio thread's routines and the microcode's
    // data.
    void plant_sound_data() {
        rom.fill(data_rom(kSoundResourceOffsets), data_rom(kAudioPendingBuffer + 4), 0);
        rom.fill(data_rom(kEnvelopeRise1), data_rom(0x8007E700), 0);
        rom.u32(data_rom(kSynthPointer), 0);
        std::uint32_t entry = data_rom(kSeqHandlerTable);
#define VELM_SOUND_E2E_TABLE(name, address, size) \
    rom.u32(entry, address);                      \
    entry += 4;
        VELM_SECTION00_SEQUENCER_COMMANDS(VELM_SOUND_E2E_TABLE, VELM_SOUND_E2E_TABLE)
#undef VELM_SOUND_E2E_TABLE
        rom.f64(data_rom(kEnvelopeRise1), 1.0);
        rom.f64(data_rom(kEnvelopeRise2), 1.0);
        rom.f64(data_rom(kEnvelopeRelease), 1.0);
        rom.f64(data_rom(kFineTuningDivisor), 100.0);
        // 2^x = sum of (x ln 2)^k / k!, its terms in the order the polynomial reads them (x, 1, x^2..x^6).
        const double ln2 = std::numbers::ln2;
        const double terms[] = {ln2,
                                1.0,
                                ln2 * ln2 / 2,
                                std::pow(ln2, 3) / 6,
                                std::pow(ln2, 4) / 24,
                                std::pow(ln2, 5) / 120,
                                std::pow(ln2, 6) / 720};
        for (std::uint32_t i = 0; i < 7; ++i) {
            rom.f64(data_rom(kRatioRising + 8 * i), terms[i]);
            rom.f64(data_rom(kRatioFalling + 8 * i), terms[i]);
        }
        rom.f64(data_rom(kRatioFallingNumerator), 1.0);
        rom.f64(data_rom(kPitchScale), 1.0 / 12.0);
        rom.f64(data_rom(kPitchRatioLimit), 2.0);
        rom.f64(data_rom(0x8007E620), 2.0);  // the resampler's largest ratio
        for (const std::uint32_t conversion : {0x8007E6A0u, 0x8007E6B0u}) {
            rom.f64(data_rom(conversion), 1000000.0);
            rom.f64(data_rom(conversion + 8), 0.5);
        }
        plant_ramp_constants();
        // Equal-power panning: the gain of pan step i is cos(i / 127 x pi / 2).
        for (std::uint32_t i = 0; i <= 127; ++i) {
            rom.u16(data_rom(kPanGainTable + 2 * i),
                    static_cast<std::uint16_t>(std::lround(32767.0 * std::cos(std::numbers::pi / 2 * i / 127.0))));
        }
        rom.u32(data_rom(kReverbPresetCount), 1);
        rom.u32(data_rom(kReverbPresetTable), kCreationReverbPreset);
        // Sections, length; per section: input tap, output tap, feedback, feed-forward, output
        // gain, chorus rate and depth, low-pass cut-off.
        const std::uint32_t preset[] = {1, kDelayLineLength, 0, kEchoDelay, 0, 0, kEchoGain, 0, 0, 0};
        for (std::uint32_t i = 0; i < std::size(preset); ++i) {
            rom.u32(data_rom(kCreationReverbPreset + 4 * i), preset[i]);
        }
        rom.u32(data_rom(kRoutineTable), fn::velm_audio_client_setup);
        rom.u32(data_rom(kRoutineTable + 4), fn::velm_audio_wait_retrace);
        rom.u32(data_rom(kRoutineTable + 8), fn::velm_audio_run_task);
        rom.u32(data_rom(kAudioThreadRoutines), kRoutineTable);
        const std::vector<std::uint16_t> microcode_data = audio_rsp_test::microcode_data();
        for (std::uint32_t i = 0; i < microcode_data.size(); ++i) {
            rom.u16(data_rom(kAudioUcodeData) + 2 * i, microcode_data[i]);
        }
    }

    // The ramp arithmetic's constants: a rate of (target / volume)^(8 / samples) per step of 8
    // samples, from log2 of the ratio in eighths of an octave.
    void plant_ramp_constants() {
        constexpr double kStepScale = 1048576.0;
        for (std::uint32_t j = 0; j < 8; ++j) {
            rom.f64(data_rom(0x8007E590 + 8 * j), std::log2(1.0 + j / 8.0));
        }
        const double constants[] = {1.0, kStepScale, 2.0, 0.5, 1.0, 8.0, std::numbers::ln2, kStepScale, 1.0, 65536.0};
        for (std::uint32_t k = 0; k < 10; ++k) {
            rom.f64(data_rom(0x8007E5D0 + 8 * k), constants[k]);
        }
    }

    void plant_resources(SampleIndex played) {
        const std::uint32_t offsets[] = {
            0, kBankResource, kEffectTableResource, kSongResource, kSongResource, kResourcesEnd};
        for (std::uint32_t n = 0; n < 6; ++n) {
            rom.u32(data_rom(kSoundResourceOffsets + 4 * n), offsets[n]);
        }
        const std::vector<std::int16_t> sine = sine_samples();
        for (std::uint32_t i = 0; i < sine.size(); ++i) {
            rom.u16(sound_rom(kRawSamples + 2 * i), static_cast<std::uint16_t>(sine[i]));
        }
        const section00_test::AdpcmPredictor predictor =
            section00_test::sine_predictor(2.0 * std::numbers::pi * kToneFrequency / kOutputRate);
        const std::vector<std::uint8_t> adpcm = section00_test::encode_adpcm(sine, predictor);
        rom.bytes(sound_rom(kAdpcmSamples), adpcm);
        plant_bank(static_cast<std::uint32_t>(adpcm.size()), predictor);
        // No effects; the instrument map word points past the header.
        rom.u32(sound_rom(kEffectTableResource + 0x14), 0x18);
        plant_song(played);
    }

    // Two waves of one tuning: the note is heard kNoteStepsAboveRecorded steps above the sample.
    void plant_bank(std::uint32_t adpcm_bytes, const section00_test::AdpcmPredictor& predictor) {
        const std::uint32_t bank = sound_rom(kBankResource);
        rom.u32(bank + 0x20, 2);
        rom.u32(bank + 0x24, 0x40);
        rom.u32(bank + 0x28, 0x48);
        rom.u32(bank + 0x2C, 0x50);
        const auto key = static_cast<std::uint8_t>(48 + kNoteStepsAboveRecorded - kNote);
        rom.u8(bank + 0x40, key);
        rom.u8(bank + 0x41, key);
        rom.u32(bank + 0x50, 0x60);
        rom.u32(bank + 0x54, 0x80);
        rom.u32(bank + 0x60, kRawSamples);
        rom.u32(bank + 0x64, 2 * kSampleCount);
        rom.u8(bank + 0x68, kWaveRaw16);
        rom.u32(bank + 0x80, kAdpcmSamples);
        rom.u32(bank + 0x84, adpcm_bytes);
        rom.u8(bank + 0x88, kWaveAdpcm);
        rom.u32(bank + 0x90, 0xA0);
        // The codebook: order 2, one predictor.
        rom.u32(bank + 0xA0, 2);
        rom.u32(bank + 0xA4, 1);
        for (std::uint32_t i = 0; i < 8; ++i) {
            rom.u16(bank + 0xA8 + 2 * i, static_cast<std::uint16_t>(predictor.a[i]));
            rom.u16(bank + 0xB8 + 2 * i, static_cast<std::uint16_t>(predictor.b[i]));
        }
    }

    void plant_song(SampleIndex played) {
        const std::uint32_t song = sound_rom(kSongResource);
        rom.u32(song + 0x04, 1);
        rom.u32(song + 0x0C, 0x40);
        rom.u32(song + 0x10, 0x44);
        rom.u32(song + 0x14, 0x48);
        rom.u32(song + 0x20, 0x4C);
        rom.u32(song + 0x40, 0x60);
        rom.u16(song + 0x4C, played);
        std::vector<std::uint8_t> stream;
        const auto put = [&](std::initializer_list<std::uint8_t> bytes) { stream.insert(stream.end(), bytes); };
        put({command_code(fn::velm_seq_cmd_tempo), kTempo});
        put({command_code(fn::velm_seq_cmd_envelope), 1, 0, kAttackTicks, 127, 1, 127, kReleaseTicks});
        put({command_code(fn::velm_seq_cmd_gap), 0});
        put({command_code(fn::velm_seq_cmd_pan), kPanOperand});
        put({command_code(fn::velm_seq_cmd_reverb), kReverbSend});
        // Each note with its velocity byte, 127.
        put({kRestNote, 127, 1});
        for (int n = 0; n < 2; ++n) {
            put({kNote, 127, kNoteTicks});
            put({kRestNote, 127, kNoteDistanceTicks - kNoteTicks});
        }
        put({kNote, 127, kNoteTicks});
        put({command_code(fn::velm_seq_cmd_end)});
        rom.bytes(song + 0x60, stream);
    }

    // Runs the game until the audio output has enough samples after the song started or the time
    // limit passed; the left and right channels of what the output received, and where in them the
    // song started.
    struct Output {
        std::vector<std::int16_t> left;
        std::vector<std::int16_t> right;
        std::size_t music_start = 0;
        bool started_music = false;
    };
    Output run() {
        {
            const std::lock_guard lock(g_output.mutex);
            g_output.samples.clear();
            g_output.started_music = false;
            g_output.music_start = 0;
        }
        game.install();
        runtime::register_section_table({records.data(), records.size(), game::kSectionCount}, {nullptr, 0});
        runtime::RuntimeConfiguration config = game.configuration();
        config.rsp_microcode_lookup = native_select_rsp_microcode;
        config.audio.queue_samples = queue_samples;
        audio_rsp::bind_dmem_image(runtime::rsp_dmem());
        std::mutex mutex;
        std::condition_variable finished;
        bool done = false;
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (!finished.wait_for(lock, std::chrono::duration<double>(kRunLimitSeconds), [&] { return done; })) {
                runtime::request_exit();
            }
        });
        runtime::start_runtime(config);
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_one();
        watchdog.join();
        const std::lock_guard lock(g_output.mutex);
        Output output{{}, {}, g_output.music_start / 2, g_output.started_music};
        // The output receives each stereo frame as the guest word lies in host memory: its lower
        // half, the right sample, first.
        for (std::size_t i = 0; i + 1 < g_output.samples.size(); i += 2) {
            output.left.push_back(g_output.samples[i + 1]);
            output.right.push_back(g_output.samples[i]);
        }
        return output;
    }

    TestGame game;
    test_support::RegisteredModeOverlays modes{{&velm_section00_definition()}, {1, 2}};
    RomImage rom;
    std::vector<runtime::FunctionEntry> section0_functions;
    std::vector<runtime::FunctionEntry> section2_functions;
    std::vector<runtime::SectionRecord> records;
};

// The sequencer call whose parameter time is `at`, or -1: the calls lie kCallSamples apart from
// output time 0, where the sequencer joined the synthesizer, and their updates on the 16-sample grid.
std::ptrdiff_t call_at(std::size_t at) {
    for (std::size_t call = at / kCallSamples; call <= at / kCallSamples + 1; ++call) {
        if (((call * kCallSamples) & ~std::size_t{15}) == at) {
            return static_cast<std::ptrdiff_t>(call);
        }
    }
    return -1;
}
std::size_t parameter_time(std::size_t call) { return (call * kCallSamples) & ~std::size_t{15}; }

TEST_P(SoundEndToEnd, TheSongReachesTheAudioOutputAtItsPitchLevelsTimesAndEcho) {
    const Output output = run();
    const std::vector<std::int16_t>& left = output.left;
    const std::vector<std::int16_t>& right = output.right;
    ASSERT_TRUE(output.started_music) << "the game never reached the mode that starts the song";
    ASSERT_GE(left.size() * 2, output.music_start * 2 + kSamplesWanted)
        << "the audio output received too little within the time limit";
    const auto sounds = [&](std::size_t i) { return left[i] != 0 || right[i] != 0; };
    std::size_t first_sound = 0;
    while (first_sound < left.size() && !sounds(first_sound)) {
        ++first_sound;
    }
    std::size_t echo_end = left.size();
    while (echo_end > 0 && !sounds(echo_end - 1)) {
        --echo_end;
    }
    // The echo is the same on both sides; the dry note is panned.
    std::size_t dry_end = echo_end;
    while (dry_end > 0 && left[dry_end - 1] == right[dry_end - 1]) {
        --dry_end;
    }
    const std::size_t note_distance = kNoteDistanceTicks * kCallSamples;
    ASSERT_GT(dry_end, 2 * note_distance + kNoteTicks * kCallSamples) << "the notes are not heard";
    ASSERT_LT(echo_end + 1000, left.size()) << "the output goes on after the echo";

    // Times. The last note's voice stops at the end of the stream: its dry sound ends exactly on the
    // parameter time of the call kNoteTicks after the one that started it. The notes before it
    // started on calls kNoteDistanceTicks apart, each after a silence. The first note starts at
    // level 0 and is first heard in the volume ramp of the call after its own; the others restart
    // the voice and are heard at once, at the same sample of their call.
    const std::size_t last_start = dry_end - kNoteTicks * kCallSamples;
    const std::size_t starts[] = {last_start - 2 * note_distance, last_start - note_distance, last_start};
    std::size_t heard[3] = {};
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_GE(call_at(starts[n]), 0) << starts[n];
        // The song may start within the first 2000 samples of the output: then all before it.
        const std::size_t before = std::min<std::size_t>(starts[n], 2000);
        std::size_t silence = 0;
        for (std::size_t i = starts[n] - before; i < starts[n]; ++i) {
            silence += !sounds(i);
        }
        EXPECT_EQ(silence, before) << "before note " << n;
        heard[n] = starts[n];
        while (!sounds(heard[n])) {
            ++heard[n];
        }
    }
    EXPECT_EQ(heard[0], first_sound);
    const std::size_t ramp_start = parameter_time(static_cast<std::size_t>(call_at(starts[0]) + 1));
    EXPECT_GE(first_sound, ramp_start);
    EXPECT_LT(first_sound, ramp_start + kRampSamples);
    EXPECT_LT(heard[2] - starts[2], 16u);
    EXPECT_EQ(heard[1] - starts[1], heard[2] - starts[2]);

    // The echo: silent until exactly its delay after the last note was first heard, and ending
    // exactly its delay after the dry sound.
    std::size_t echo_heard = dry_end;
    while (!sounds(echo_heard)) {
        ++echo_heard;
    }
    EXPECT_EQ(echo_heard - heard[2], kEchoDelay);
    EXPECT_EQ(echo_end - dry_end, kEchoDelay);

    // Held, the second note sounds bit for bit as the last one. (While a volume ramps, the left
    // side's samples differ with where the audio frames split the note.)
    const std::size_t held = kAttackTicks * kCallSamples + kRampSamples + 64;
    std::size_t differences = 0;
    for (std::size_t i = starts[1] + held; i < starts[1] + (kNoteTicks - 1) * kCallSamples; ++i) {
        differences += left[i] != left[i + note_distance] || right[i] != right[i + note_distance];
    }
    EXPECT_EQ(differences, 0u);

    // Pitch and levels, from the held part of the last note: a neighbouring pitch step lies
    // 0.0122 Hz away.
    const std::size_t held_from = last_start + held;
    const std::span<const std::int16_t> held_left{left.data() + held_from, dry_end - held_from};
    const std::span<const std::int16_t> held_right{right.data() + held_from, dry_end - held_from};
    const double step = kToneFrequency / 32768.0;
    EXPECT_NEAR(section00_test::crossing_frequency(held_left, kOutputRate), kExpectedFrequency, step / 4);
    EXPECT_NEAR(section00_test::crossing_frequency(held_right, kOutputRate), kExpectedFrequency, step / 4);
    EXPECT_NEAR(section00_test::tone_amplitude(held_left, kOutputRate, kExpectedFrequency), kLeftLevel, 1.0);
    EXPECT_NEAR(section00_test::tone_amplitude(held_right, kOutputRate, kExpectedFrequency), kRightLevel, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Waves, SoundEndToEnd, ::testing::Values(kRawSample, kAdpcmSample),
                         [](const auto& info) { return info.param == kRawSample ? "Raw16" : "Adpcm"; });

}  // namespace
