// The voice recognition unit library against a voice unit behind the PIF: its frames, opening the
// unit, the word checker, the dictionary and the mask, listening and reading results.
#include "game/section00/voice_unit.h"
#include "accessory_fixture.h"
#include "game/section00/serial_access.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using namespace section00_test;
using namespace game::section00;
using Bytes = std::vector<std::uint8_t>;
using Codes = std::vector<std::uint16_t>;

constexpr std::uint32_t kVoiceHandle = 0x800FE938;  // the game's handle and result record
constexpr std::uint32_t kUnitResult = 0x800FE918;
constexpr std::uint32_t kSettingBytes = 0x80077310;
constexpr std::uint32_t kWord = 0x80310000;
constexpr std::uint32_t kBytes = 0x80310100;
constexpr std::uint32_t kStatusByte = 0x80310200;

// Shift-JIS bytes as `iconv -f UTF-8 -t SHIFT_JIS` gives them, written as hexadecimal text.
Bytes sjis(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

Codes codes_of(const Bytes& word) {
    Codes codes;
    for (std::size_t i = 0; i + 1 < word.size(); i += 2) {
        codes.push_back(static_cast<std::uint16_t>((word[i] << 8) | word[i + 1]));
    }
    return codes;
}

class VoiceUnitTest : public AccessoryTest {
protected:
    static constexpr std::uint32_t kPort = 2;

    VoiceUnitTest() {
        put(kSettingBytes, kSettings);
        emulator.plug(kPort, Kind::kVoiceUnit);
    }
    void put(std::uint32_t address, const Bytes& bytes) const {
        for (std::uint32_t i = 0; i < bytes.size(); ++i) {
            mem.set_u8(address + i, bytes[i]);
        }
    }
    Bytes bytes_at(std::uint32_t address, std::uint32_t count) const {
        Bytes bytes;
        for (std::uint32_t i = 0; i < count; ++i) {
            bytes.push_back(mem.u8(address + i));
        }
        return bytes;
    }
    void put_word(const Bytes& word) const {
        put(kWord, word);
        mem.set_u16(kWord + static_cast<std::uint32_t>(word.size()), 0);
    }
    std::int32_t init(std::uint32_t port = kPort) { return call(velm_voice_init, {kQueue, kVoiceHandle, port}).s_v0(); }
    // Opens the unit and forgets what it was sent while opening.
    void open() {
        ASSERT_EQ(init(), kVoiceDone);
        unit().commands.clear();
        sent_before_ = emulator.commands().size();
    }
    std::int32_t on_handle(guest_func fn, std::uint32_t a1 = 0, std::uint32_t a2 = 0) {
        return call(fn, {kVoiceHandle, a1, a2}).s_v0();
    }
    // Joybus commands the accessories received since the unit was opened.
    Bytes commands_since_open() const {
        return Bytes(emulator.commands().begin() + static_cast<std::ptrdiff_t>(sent_before_),
                     emulator.commands().end());
    }
    test_support::AccessoryEmulator::VoiceUnit& unit() { return emulator.voice(kPort); }
    Bytes result_record() const { return bytes_at(kUnitResult, velm_voice_result::kSize); }

    const Bytes kSettings{0x1E, 0x6B, 0x00, 0x92, 0xC5};
    velm_voice_handle handle{mem, kVoiceHandle};
    std::size_t sent_before_ = 0;
};

TEST_F(VoiceUnitTest, OpenSendsTheSettingsInOrderAndTheOpenCommand) {
    mem.set_s32(kVoiceHandle + 8, 3);
    EXPECT_EQ(init(), kVoiceDone);
    EXPECT_EQ(handle.queue, kQueue);
    EXPECT_EQ(handle.port, static_cast<std::int32_t>(kPort));
    EXPECT_EQ(handle.mode, kVoiceIdle);
    EXPECT_EQ(unit().settings, kSettings);
    EXPECT_EQ(unit().commands, (std::vector<std::array<std::uint8_t, 4>>{{0x00, 0x00, 0x01, 0x00}}));
    // Status, five settings, status, the open command, the result check's status and register.
    EXPECT_EQ(emulator.commands(), (Bytes{0x00, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x00, 0x0C, 0x00, 0x0B}));
}

TEST_F(VoiceUnitTest, OpenEndsWithTheFirstThingThatFails) {
    using Emulator = test_support::AccessoryEmulator;
    struct Case {
        const char* what;
        void (*prepare)(Emulator&);
        std::int32_t result;
        Bytes commands;
    };
    const Case cases[] = {
        {"a controller pak answers with another device type",
         [](Emulator& e) { e.plug(kPort, Kind::kControllerPak); },
         kVoiceNotAVoiceUnit,
         {0x00}},
        {"an empty port", [](Emulator& e) { e.unplug_controller(kPort); }, kVoiceNoDevice, {}},
        {"the unit asks to be asked again four times",
         [](Emulator& e) { e.voice(kPort).ask_again_answers = 4; },
         kVoiceTransferFailed,
         {0x00, 0x00, 0x00, 0x00}},
        {"the unit takes no command",
         [](Emulator& e) { e.voice(kPort).status = 0x02; },
         kVoiceNoResponse,
         {0x00, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x00}},
        {"the open command reports an error",
         [](Emulator& e) { e.voice(kPort).next_error = 0x04; },
         kVoiceWrongMode,
         {0x00, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x00, 0x0C, 0x00, 0x0B}},
        {"the result register shows no response",
         [](Emulator& e) { e.voice(kPort).no_response = true; },
         kVoiceNoResponse,
         {0x00, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x00, 0x0C, 0x00, 0x0B}},
        {"the unit has nothing to read at the check",
         [](Emulator& e) { e.voice(kPort).status = 0x01; },
         kVoiceNoResponse,
         {0x00, 0x0D, 0x0D, 0x0D, 0x0D, 0x0D, 0x00, 0x0C, 0x00}},
    };
    for (const Case& c : cases) {
        Emulator emulator_for_case{rdram};
        emulator_for_case.set_completion_queue(kQueue);
        emulator_for_case.plug(kPort, Kind::kVoiceUnit);
        c.prepare(emulator_for_case);
        EXPECT_EQ(init(), c.result) << c.what;
        EXPECT_EQ(emulator_for_case.commands(), c.commands) << c.what;
    }
}

TEST_F(VoiceUnitTest, AStatusAskedAgainThreeTimesIsReadAFourthTime) {
    unit().ask_again_answers = 3;
    unit().status = 0x01;  // nothing to read; the first three answers add "ask again"
    EXPECT_EQ(call(velm_voice_get_status, {kQueue, kPort, kStatusByte}).s_v0(), kVoiceDone);
    EXPECT_EQ(mem.u8(kStatusByte), 0x01);
    EXPECT_EQ(emulator.commands(), (Bytes{0x00, 0x00, 0x00, 0x00}));
    // The status frame has a buffer of its own and makes the next transfer lay out its frame again.
    EXPECT_EQ(bytes_at(0x80082910, kPort + 7), (Bytes{0, 0, 0x01, 0x03, 0x00, 0x00, 0x01, 0x01, 0xFE}));
    EXPECT_EQ(mem.u8(kSiLastCommand), 0xFE);
}

TEST_F(VoiceUnitTest, FramesAreLaidOutAsTheUnitExpectsThem) {
    using Emulator = test_support::AccessoryEmulator;
    const Bytes data{0x31, 0x42, 0x53, 0x64, 0x75, 0x86, 0x97, 0xA8, 0xB9, 0xCA,
                     0xDB, 0xEC, 0xFD, 0x0E, 0x1F, 0x20, 0x2A, 0x3B, 0x4C, 0x5D};
    put(kBytes, data);
    const auto crc = [&](std::size_t n) { return Emulator::data_crc(Bytes(data.begin(), data.begin() + n)); };
    struct Case {
        guest_func fn;
        Bytes frame;
    };
    const std::array<std::uint8_t, 2> reg{0x07, 0x00};
    unit().state = 7;
    // The read comes last: it writes its answer over the data the writes send.
    const Case cases[] = {
        {velm_voice_write4, {0xFF, 0x07, 0x01, 0x0C, 0x00, 0x00, 0x31, 0x42, 0x53, 0x64, crc(4), 0xFE}},
        {velm_voice_write_block,
         [&] {
             Bytes frame{0xFF, 0x17, 0x01, 0x0A, 0x00, 0x00};
             frame.insert(frame.end(), data.begin(), data.end());
             frame.push_back(crc(20));
             frame.push_back(0xFE);
             return frame;
         }()},
        {velm_voice_read2, {0xFF, 0x03, 0x03, 0x0B, 0x00, 0x00, 0x07, 0x00, Emulator::data_crc(reg), 0xFE}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call(c.fn, {kQueue, kPort, 0, kBytes}).s_v0(), kVoiceDone);
        EXPECT_EQ(bytes_at(kAccessoryFrameBuffer, kPort + static_cast<std::uint32_t>(c.frame.size())), [&] {
            Bytes expected(kPort, 0);
            expected.insert(expected.end(), c.frame.begin(), c.frame.end());
            return expected;
        }());
        EXPECT_EQ(mem.u32(kSiLastPort), kPort);
    }
    EXPECT_EQ(bytes_at(kBytes, 2), (Bytes{0x07, 0x00}));

    // A setting byte travels with the checksum of its bits as address bits 10-3: 0xC5 << 3 = 0x628.
    EXPECT_EQ(call(velm_voice_write_setting, {kQueue, kPort, 0xC5}).s_v0(), kVoiceDone);
    EXPECT_EQ(bytes_at(kAccessoryFrameBuffer + kPort, 7),
              (Bytes{0x03, 0x01, 0x0D, 0xC5, Emulator::address_crc(0x628), 0x00, 0xFE}));
    EXPECT_EQ(unit().settings, (Bytes{0xC5}));
}

TEST_F(VoiceUnitTest, AnAnswerThatFailsItsChecksumIsTriedFourTimesInAll) {
    put(kBytes, {0x0A, 0x0B, 0x0C, 0x0D});
    struct Case {
        int corrupted;
        std::int32_t result;
        std::size_t writes;
    };
    for (const Case c : {Case{1, kVoiceDone, 2}, Case{3, kVoiceDone, 4}, Case{4, kVoiceTransferFailed, 4}}) {
        unit().commands.clear();
        emulator.corrupt_next_answers(c.corrupted);
        EXPECT_EQ(call(velm_voice_write4, {kQueue, kPort, 0, kBytes}).s_v0(), c.result) << c.corrupted;
        EXPECT_EQ(unit().commands.size(), c.writes) << c.corrupted;
        emulator.corrupt_next_answers(0);
    }
    // Between attempts the unit's status is asked: write, status, write, status, ...
    const Bytes tail(emulator.commands().end() - 8, emulator.commands().end());
    EXPECT_EQ(tail, (Bytes{0x0C, 0x00, 0x0C, 0x00, 0x0C, 0x00, 0x0C, 0x00}));

    mem.set_u32(kBytes + 4, 0x5A5A5A5A);
    emulator.corrupt_next_answers(4);
    EXPECT_EQ(call(velm_voice_read2, {kQueue, kPort, 0, kBytes + 4}).s_v0(), kVoiceTransferFailed);
    EXPECT_EQ(mem.u32(kBytes + 4), 0x5A5A5A5Au) << "a read that never checks out leaves the destination";
}

TEST_F(VoiceUnitTest, ATransferToAnEmptyPortEndsAfterOneAttempt) {
    emulator.unplug_controller(kPort);
    EXPECT_EQ(call(velm_voice_write4, {kQueue, kPort, 0, kBytes}).s_v0(), kVoiceNoDevice);
    EXPECT_EQ(emulator.transfers(), 2) << "one write and one read of the frame";
}

struct WordCase {
    const char* word;  // what it spells
    const char* hex;   // its Shift-JIS bytes
    std::int32_t result;
};

class WordCheck : public VoiceUnitTest, public ::testing::WithParamInterface<WordCase> {};

TEST_P(WordCheck, KanaWordsAreCheckedWithoutTalkingToTheUnit) {
    const WordCase& c = GetParam();
    put_word(sjis(c.hex));
    EXPECT_EQ(call(velm_voice_check_word, {kWord}).s_v0(), c.result) << c.word;
    EXPECT_TRUE(emulator.commands().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Words, WordCheck,
    ::testing::Values(
        WordCase{"(empty)", "", kVoiceDone}, WordCase{"あいう", "82a082a282a4", kVoiceDone},
        WordCase{"ピカチュウ", "8373834a836083858345", kVoiceDone},
        WordCase{"らーめん", "82e7815b82df82f1", kVoiceDone}, WordCase{"かった", "82a982c182bd", kVoiceDone},
        WordCase{"ファ", "83748340", kVoiceDone}, WordCase{"ヴァ", "83948340", kVoiceDone},
        WordCase{"トゥ", "83678344", kVoiceDone}, WordCase{"きゃ", "82ab82e1", kVoiceDone},
        WordCase{"ぴょん", "82d282e582f1", kVoiceDone},
        // Not kana at all: a Latin letter, a full-width one, the hole in the katakana.
        WordCase{"A", "4100", kVoiceWordRejected}, WordCase{"Ａ", "8260", kVoiceWordRejected},
        WordCase{"カ and 0x837F", "834a837f", kVoiceWordRejected},
        // What may not begin a word.
        WordCase{"ー", "815b", kVoiceWordRejected}, WordCase{"ッカ", "8362834a", kVoiceWordRejected},
        WordCase{"ヶ", "8396", kVoiceWordRejected}, WordCase{"ぁ", "829f", kVoiceWordRejected},
        // Small kana after a syllable they cannot follow.
        WordCase{"カァ", "834a8340", kVoiceWordRejected}, WordCase{"かゃ", "82a982e1", kVoiceWordRejected},
        WordCase{"テュ", "83658385", kVoiceWordRejected},
        // The long-vowel mark and the syllabic n.
        WordCase{"あんー", "82a082f1815b", kVoiceWordRejected}, WordCase{"かっー", "82a982c1815b", kVoiceWordRejected},
        WordCase{"あんん", "82a082f182f1", kVoiceWordRejected},
        // After a small tsu, and at the end.
        WordCase{"かっあ", "82a982c182a0", kVoiceWordRejected}, WordCase{"かっな", "82a982c182c8", kVoiceWordRejected},
        WordCase{"かっ", "82a982c1", kVoiceWordRejected}));

TEST_F(VoiceUnitTest, WordsReachTheDictionaryRightAlignedInOneOrTwoBlocks) {
    open();
    EXPECT_EQ(on_handle(velm_voice_set_control, 4), kVoiceDone);
    EXPECT_EQ(unit().commands.back(), (std::array<std::uint8_t, 4>{0x02, 0x00, 0x04, 0x00}));
    struct Case {
        const char* word;
        const char* hex;
        int blocks;
    };
    const Case cases[] = {
        {"か", "82a9", 1},
        {"あいうえおかき", "82a082a282a482a682a882a982ab", 1},        // 14 bytes
        {"あいうえおかきく", "82a082a282a482a682a882a982ab82ad", 2},  // 16 bytes
        {"あいうえおかきくけこさしすせそたち", "82a082a282a482a682a882a982ab82ad82af82b182b382b582b782b982bb82bd82bf",
         2},  // 17 characters, the most a word holds
    };
    std::vector<Codes> expected;
    for (const Case& c : cases) {
        const int blocks_before = unit().blocks;
        put_word(sjis(c.hex));
        EXPECT_EQ(on_handle(velm_voice_add_word, kWord), kVoiceDone) << c.word;
        EXPECT_EQ(unit().blocks - blocks_before, c.blocks) << c.word;
        expected.push_back(codes_of(sjis(c.hex)));
    }
    EXPECT_EQ(unit().words, expected);
}

TEST_F(VoiceUnitTest, AWordTheUnitDoesNotTakeGivesItsCode) {
    open();
    ASSERT_EQ(on_handle(velm_voice_set_control, 1), kVoiceDone);
    put_word(sjis("82a082a2"));
    ASSERT_EQ(on_handle(velm_voice_add_word, kWord), kVoiceDone);
    EXPECT_EQ(on_handle(velm_voice_add_word, kWord), kVoiceWordNotRegistered) << "the dictionary is full";
    ASSERT_EQ(on_handle(velm_voice_set_control, 3), kVoiceDone);
    struct Case {
        std::uint8_t error;
        std::int32_t result;
    };
    for (const Case c :
         {Case{0x02, kVoiceWordRejected}, Case{0x03, kVoiceWordNotRegistered}, Case{0x10, kVoiceWrongMode}}) {
        unit().next_error = c.error;
        EXPECT_EQ(on_handle(velm_voice_add_word, kWord), c.result) << int{c.error};
    }
    unit().status = 0x02;
    EXPECT_EQ(on_handle(velm_voice_add_word, kWord), kVoiceNoResponse);
}

TEST_F(VoiceUnitTest, AWordTooLongForTheBlocksIsRejectedBeforeAnythingIsSent) {
    open();
    ASSERT_EQ(on_handle(velm_voice_set_control, 2), kVoiceDone);
    const int blocks_before = unit().blocks;
    put_word(sjis("82a082a282a482a682a882a982ab82ad82af82b182b382b582b782b982bb82bd82bf82c2"));  // 18 characters
    EXPECT_EQ(on_handle(velm_voice_add_word, kWord), kVoiceWordRejected);
    EXPECT_EQ(unit().blocks, blocks_before);
    EXPECT_TRUE(unit().words.empty());
}

TEST_F(VoiceUnitTest, MasksArePaddedToAnEvenLength) {
    open();
    put(kBytes, {0x01, 0x12, 0x23, 0x34, 0x45, 0x56});
    struct Case {
        std::uint32_t length;
        std::int32_t result;
        Bytes mask;
    };
    const Case cases[] = {
        {5, kVoiceDone, {0x01, 0x12, 0x23, 0x34, 0x45, 0x00}},
        {6, kVoiceDone, {0x01, 0x12, 0x23, 0x34, 0x45, 0x56}},
        {19, kVoiceWordRejected, {}},  // longer than the block holds: nothing is sent
    };
    for (const Case& c : cases) {
        unit().mask.clear();
        const int blocks_before = unit().blocks;
        EXPECT_EQ(on_handle(velm_voice_mask_words, kBytes, c.length), c.result) << c.length;
        EXPECT_EQ(unit().mask, c.mask) << c.length;
        EXPECT_EQ(unit().blocks - blocks_before, c.mask.empty() ? 0 : 1) << c.length;
    }
}

// A result as the unit reports it: report words, three candidates counted, five candidates with
// their distances, the unit state after the read in byte 34.
std::array<std::uint8_t, 36> reported(std::uint8_t state_after, std::uint8_t first_word_low = 0x07,
                                      std::uint8_t first_word_high = 0x00) {
    return {0xA0, 0xA1, 0xA2,        0xA3, 0x34, 0x12, 0x03,           0x99,
            0x78, 0x56, 0xBC,        0x9A, 0xF0, 0xDE, first_word_low, first_word_high,
            0x40, 0x06, 0x0B,        0x00, 0x41, 0x07, 0x0D,           0x01,
            0x42, 0x08, 0x11,        0x02, 0x43, 0x09, 0x13,           0x03,
            0x44, 0x0A, state_after, 0xEE};
}

Bytes record_of(const std::vector<std::uint16_t>& values) {
    Bytes bytes;
    for (const std::uint16_t v : values) {
        bytes.push_back(static_cast<std::uint8_t>(v >> 8));
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return bytes;
}

TEST_F(VoiceUnitTest, AHeardWordIsReadBackWithItsCandidates) {
    open();
    ASSERT_EQ(on_handle(velm_voice_start_listening), kVoiceDone);
    EXPECT_EQ(handle.mode, kVoiceListening);
    EXPECT_EQ(unit().commands.back(), (std::array<std::uint8_t, 4>{0x05, 0x00, 0x00, 0x00}));

    mem.fill(kUnitResult, 0xCD, velm_voice_result::kSize);
    EXPECT_EQ(on_handle(velm_voice_read_result, kUnitResult), kVoiceNotReady) << "still listening";
    EXPECT_EQ(handle.mode, kVoiceListening);
    EXPECT_EQ(result_record(), Bytes(velm_voice_result::kSize, 0xCD));

    emulator.hear(kPort, reported(0));
    EXPECT_EQ(on_handle(velm_voice_read_result, kUnitResult), kVoiceDone);
    EXPECT_EQ(handle.mode, kVoiceIdle);
    EXPECT_EQ(unit().commands.back(), (std::array<std::uint8_t, 4>{0x00, 0x00, 0x06, 0x00}));
    EXPECT_EQ(result_record(), record_of({0x1234, 3, 0x5678, 0x9ABC, 0xDEF0, 0x0007, 0x000B, 0x010D, 0x0211, 0x0313,
                                          0x0640, 0x0741, 0x0842, 0x0943, 0x0A44}));

    ASSERT_EQ(on_handle(velm_voice_start_listening), kVoiceDone);
    emulator.hear(kPort, reported(0, 0xFF, 0x7F));
    EXPECT_EQ(on_handle(velm_voice_read_result, kUnitResult), kVoiceDone);
    EXPECT_EQ(result_record(), record_of({0x1234, 0, 0x5678, 0x9ABC, 0xDEF0, 0x7FFF, 0x000B, 0x010D, 0x0211, 0x0313,
                                          0x0640, 0x0741, 0x0842, 0x0943, 0x0A44}))
        << "no candidate when the first is 0x7FFF";
}

TEST_F(VoiceUnitTest, AUnitStillBusyAfterTheReadIsWaitedForInTheNextCalls) {
    open();
    ASSERT_EQ(on_handle(velm_voice_start_listening), kVoiceDone);
    emulator.hear(kPort, reported(3));
    EXPECT_EQ(on_handle(velm_voice_read_result, kUnitResult), kVoiceNoResponse);
    EXPECT_EQ(handle.mode, kVoiceSettling);
    EXPECT_EQ(handle.unit_state, 3);
    EXPECT_EQ(mem.u16(kUnitResult + 10), 0x0007) << "the result is filled all the same";
    const std::size_t requests = unit().commands.size();
    EXPECT_EQ(on_handle(velm_voice_read_result, kUnitResult), kVoiceNoResponse);
    unit().state = 0;
    EXPECT_EQ(on_handle(velm_voice_read_result, kUnitResult), kVoiceDone);
    EXPECT_EQ(handle.mode, kVoiceIdle);
    EXPECT_EQ(unit().commands.size(), requests) << "settling only reads the result register";
}

TEST_F(VoiceUnitTest, AResultReadStopsWhereItFailsAndResumesThere) {
    open();
    struct Case {
        std::int32_t mode;
        std::uint8_t status;
        std::int32_t result;
        std::int32_t mode_after;
    };
    const Case cases[] = {
        {kVoiceIdle, 0x00, kVoiceWrongMode, kVoiceIdle},
        {-1, 0x00, kVoiceWrongMode, -1},
        {5, 0x00, kVoiceWrongMode, 5},
        {kVoiceListening, 0x01, kVoiceNotReady, kVoiceListening},
        {kVoiceResultRequested, 0x02, kVoiceNoResponse, kVoiceResultRequested},
        {kVoiceReadingResult, 0x01, kVoiceNoResponse, kVoiceReadingResult},
        {kVoiceSettling, 0x01, kVoiceNoResponse, kVoiceSettling},
    };
    for (const Case& c : cases) {
        handle.mode = c.mode;
        unit().status = c.status;
        mem.fill(kUnitResult, 0xCD, velm_voice_result::kSize);
        EXPECT_EQ(on_handle(velm_voice_read_result, kUnitResult), c.result) << c.mode;
        EXPECT_EQ(handle.mode, c.mode_after) << c.mode;
        EXPECT_EQ(result_record(), Bytes(velm_voice_result::kSize, 0xCD)) << c.mode;
    }
}

TEST_F(VoiceUnitTest, StartAndStopKeepToTheirModes) {
    open();
    EXPECT_EQ(on_handle(velm_voice_stop_listening), kVoiceWrongMode) << "nothing to stop";
    handle.mode = kVoiceReadingResult;
    EXPECT_EQ(on_handle(velm_voice_start_listening), kVoiceWrongMode);
    EXPECT_EQ(on_handle(velm_voice_stop_listening), kVoiceDone);
    EXPECT_EQ(handle.mode, kVoiceIdle);
    EXPECT_EQ(unit().commands.back(), (std::array<std::uint8_t, 4>{0x00, 0x00, 0x07, 0x00}));

    // A unit whose register reports no response is checked twenty times, then given up on.
    ASSERT_EQ(on_handle(velm_voice_start_listening), kVoiceDone);
    unit().no_response = true;
    const std::size_t before = emulator.commands().size();
    EXPECT_EQ(on_handle(velm_voice_stop_listening), kVoiceNoResponse);
    EXPECT_EQ(handle.mode, kVoiceIdle);
    const Bytes stop(emulator.commands().begin() + static_cast<std::ptrdiff_t>(before), emulator.commands().end());
    EXPECT_EQ(std::count(stop.begin(), stop.end(), 0x0B), 20);

    // The stop command's own error counts as stopped.
    unit().no_response = false;
    handle.mode = kVoiceListening;
    unit().next_error = 0x04;
    EXPECT_EQ(on_handle(velm_voice_stop_listening), kVoiceDone);

    // Starting with no response from the register still starts.
    unit().no_response = true;
    EXPECT_EQ(on_handle(velm_voice_start_listening), kVoiceNoResponse);
    EXPECT_EQ(handle.mode, kVoiceListening);
}

}  // namespace
