#!/usr/bin/env python3
"""tools/one_home.py on small checkouts: each check fails on a planted copy and passes without it."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ONE_HOME = sys.argv.pop(1) if len(sys.argv) > 1 else str(Path(__file__).resolve().parents[2] / "tools/one_home.py")

# What every planted tree holds: a built section with its ROM address and a native file that names
# the section's words from its home.
BASE = {
    "game/section07/include/game/section07/addresses.h":
        "namespace game::section07 {\nconstexpr std::uint32_t kRomAddress = 0xEDDB0;\n}\n",
    "game/section07/src/stage.cpp": "std::uint32_t rom() { return 0xEDDB0; }\n",
    "native/src/clean.cpp":
        "std::uint32_t rom() { return game::section07::kRomAddress; }\n"
        "// The object's state, +0x94, and its position, object + 0x9C.\n"
        "bool live(GuestMemory mem, std::uint32_t o) { return velm_object_record{mem, o}.state != 0; }\n",
}


# The minigame framework (section 20) whose variables end where the minigames load, and two
# minigames placed there by its name: the first with variables up to 0x801C6400.
MINIGAME_SLOT = {
    "game/section20/include/game/section20/addresses.h":
        "constexpr std::uint32_t kRamAddress = 0x801B8ED0;\nconstexpr std::uint32_t kSize = 0xA3C0;\n"
        "constexpr std::uint32_t kVariablesEnd = 0x801C3680;\nconstexpr std::uint32_t kMinigameSlot = kVariablesEnd;\n",
    "game/section21/include/game/section21/addresses.h":
        "constexpr std::uint32_t kRamAddress = game::section20::kMinigameSlot;\n"
        "constexpr std::uint32_t kSize = 0x2000;\nconstexpr std::uint32_t kVariablesEnd = kRamAddress + 0x2D80;\n",
    "game/section22/include/game/section22/addresses.h":
        "constexpr std::uint32_t kRamAddress = game::section20::kMinigameSlot;\n"
        "constexpr std::uint32_t kSize = 0x5000;\n",
    "game/section20/src/slot.cpp": "auto slot = 0x801C3680;\n",
    "game/section22/src/first.cpp": "auto first = 0x801C3680;\n",
}


# The object record and the game state as their homes declare them: the places a literal after one
# of their constants reaches.
RECORD_HOMES = {
    "game/section00/include/game/section00/resource_manager.h":
        "struct velm_object_record : GuestRecord {\n    using GuestRecord::GuestRecord;\n"
        "    static constexpr std::int32_t kActive = 1;\n    static constexpr std::uint32_t kView = 0x00;\n"
        "    static constexpr std::uint32_t kWorldPosition = 0x9C;\n"
        "    static constexpr std::uint32_t kWorldPositionY = kWorldPosition + 0x4;\n"
        "    GuestField<float> view_y{at(kView + 0x4)};\n    GuestField<float> y{at(kWorldPositionY)};\n};\n",
    "game/section00/include/game/section00/progress_record.h":
        "struct velm_game_state : GuestRecord {\n    static constexpr std::uint32_t kAddress = 0x801B3610;\n"
        "    static constexpr std::uint32_t kSaveSlot = kAddress + 0x88;\n};\n",
    "game/section00/include/game/section00/print_format.h":
        "struct velm_print_field : GuestRecord {\n    static constexpr std::uint32_t kSize = 0x18;\n"
        "    static constexpr std::int32_t kFirstCombine = 14;\n    GuestField<std::uint32_t> width{this, 0x04};\n};\n",
}
# A view of an object's records that reads them by offset, and one that names its fields.
OFFSET_READERS = (
    "struct ObjectView {\n    GuestMemory mem;\n    std::uint32_t object;\n    std::uint32_t work;\n"
    "    std::int16_t half(std::uint32_t offset) const { return mem.s16(work + offset); }\n"
    "    std::uint32_t word(std::uint32_t offset) const { return mem.u32(work + offset); }\n"
    "    bool zero(std::uint32_t offset) const { return word(offset) == 0; }\n};\n")


# The OS library's button bits, and a section that names two of them from there, once by a name of its own.
PAD_MASKS = {
    "osemu/include/osemu/os_records.h":
        "constexpr std::uint16_t kContButtonA = 0x8000;\nconstexpr std::uint16_t kContButtonB = 0x4000;\n"
        "constexpr std::uint16_t kContButtonStart = 0x1000;\nconstexpr std::uint16_t kContButtonR = 0x0010;\n",
    "game/section03/src/screen.cpp":
        "constexpr std::uint16_t kExamineButton = osemu::kContButtonB;\n"
        "bool open(std::uint16_t pressed) { return (pressed & osemu::kContButtonA) != 0; }\n",
}


def run(files, *args):
    with tempfile.TemporaryDirectory() as folder:
        root = Path(folder)
        for name, text in {**BASE, **files}.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        subprocess.run(["git", "init", "-q"], cwd=root, check=True)
        subprocess.run(["git", "add", "-A"], cwd=root, check=True)
        args = [str(root / a) if a.endswith(".txt") else a for a in args]
        done = subprocess.run([sys.executable, ONE_HOME, "--root", str(root), *args], capture_output=True, text=True)
        return done.returncode, done.stdout


class PlantedCopies(unittest.TestCase):
    def test_each_check_fails_on_its_copy_and_passes_without(self):
        cases = [
            # name, planted files, command, whether it fails, what the message names
            ("clean tree, ROM addresses", {}, ["rom-addresses"], False, "0 copies"),
            ("a native copy of a ROM address", {"native/src/copy.cpp": "constexpr std::uint32_t k07 = 0xEDDB0;\n"},
             ["rom-addresses"], True, "native/src/copy.cpp:1: 0xEDDB0 is game/section07/'s kRomAddress"),
            ("a ROM address ahead in a pending folder",
             {"game/section44/pending/game/section44/addresses.h": "constexpr std::uint32_t kRomAddress = 0x1398A0;\n",
              "native/src/copy.cpp": "constexpr std::uint32_t k44 = 0x1398A0;\n"},
             ["rom-addresses"], True, "0x1398A0 is game/section44/'s kRomAddress"),
            ("clean tree, records", {"list.txt": ""}, ["records", "--check", "list.txt"], False, "0 raw field offsets"),
            ("a raw offset of the object record", {"native/src/copy.cpp": "auto s = mem.u32(object + 0x94);\n",
                                                   "list.txt": ""},
             ["records", "--check", "list.txt"], True, "native/src/copy.cpp: 1 raw offsets"),
            ("a raw offset of the object record in decimal",
             {"native/sections/section05/copy.cpp": "auto x = mem.f32(id.object + 156 + 4 * i);\n", "list.txt": ""},
             ["records", "--check", "list.txt"], True, "native/sections/section05/copy.cpp: 1 raw offsets"),
            ("a named copy of an offset", {"game/section03/src/copy.cpp": "constexpr std::uint32_t kState = 0x94;\n",
                                           "list.txt": ""},
             ["records", "--check", "list.txt"], True, "game/section03/src/copy.cpp: 1 raw offsets"),
            ("a named copy of an offset in the overlays' shared home",
             {"game/throwing_twins/src/copy.cpp": "constexpr std::uint32_t kState = 0x94;\n", "list.txt": ""},
             ["records", "--check", "list.txt"], True, "game/throwing_twins/src/copy.cpp: 1 raw offsets"),
            ("a work-block field through a base of any name",
             {"native/src/preview/copy.cpp": "auto kind = mem.s16(w + 0x20);\n", "list.txt": ""},
             ["records", "--check", "list.txt"], True, "native/src/preview/copy.cpp: 1 raw offsets"),
            ("a decimal field written through a member base",
             {"native/sections/section43/copy.cpp": "mem.set_f32(b.identity_.work + 204, 1.0f);\n", "list.txt": ""},
             ["records", "--check", "list.txt"], True, "native/sections/section43/copy.cpp: 1 raw offsets"),
            ("a field's address handed on in decimal",
             {"native/sections/section11/copy.cpp": "Equation e = fresh(id.work + 88, 20, 0.0f, end);\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], True, "native/sections/section11/copy.cpp: 1 raw offsets"),
            ("a field after a record's address", {"game/section27/src/copy.cpp": "auto a = flight.address() + 0x1C;\n",
                                                   "list.txt": ""},
             ["records", "--check", "list.txt"], True, "game/section27/src/copy.cpp: 1 raw offsets"),
            ("fields after a pointer read and after a computed address",
             {"native/src/preview/copy.cpp": "auto n = mem.s16(mem.u32(player::kWork) + 0x44);\n"
                                             "auto r = GuestMemory{rdram}.u32(s3::object_kind_address(kind) + 4);\n"
                                             "auto k = mem.s16(mem.u32(record + velm_object_record::kWork) + 32);\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], True, "native/src/preview/copy.cpp: 3 raw offsets"),
            ("a field of an indexed element in the renderer",
             {"prism/src/copy.cpp": "auto s = mem.s16(vertices[i] + 8);\n", "list.txt": ""},
             ["records", "--check", "list.txt"], True, "prism/src/copy.cpp: 1 raw offsets"),
            ("one offset seen by two patterns is one copy",
             {"native/src/copy.cpp": "auto s = mem.u32(object + 0x94);\n", "list.txt": "1 native/src/copy.cpp\n"},
             ["records", "--check", "list.txt"], False, "1 raw field offsets"),
            ("declarations, strides, floats and counters are no fields",
             {"native/src/clean2.cpp": "GuestField<std::int16_t> kind{this, 0x20};\n"
                                       "mem.set_u32(matrix + 4 * i, v);\n"
                                       "auto t = work.speed + 1.0f;\n"
                                       "auto n = count + 1;\n"
                                       "auto k = mem.s16(velm_object_work{mem, w}.kind.address());\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], False, "0 raw field offsets"),
            ("an offset named as one in the natives",
             {"native/src/enemies/copy.cpp": "constexpr std::uint32_t kRecordVelocityOffset = 0x10;\n", "list.txt": ""},
             ["records", "--check", "list.txt"], True, "native/src/enemies/copy.cpp: 1 raw offsets"),
            ("a record's words declared again in a namespace of their own, hex and decimal",
             {"native/src/copy.h": "namespace model_word {\ninline constexpr std::uint32_t kHeader = 0x18;\n}\n"
                                   "namespace bone_word {\ninline constexpr std::uint32_t kChildren = 12;\n}\n"
                                   "constexpr std::uint32_t kAfter = 0x18;\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], True, "native/src/copy.h: 2 raw offsets"),
            ("a record's words in a namespace named with its enclosing ones",
             {"native/src/copy.h": "namespace velm::native_cutscene::controller_word {\n"
                                   "inline constexpr std::uint32_t kActive = 52;\n}\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], True, "native/src/copy.h: 1 raw offsets"),
            ("offset names taken from the record, codes, times and regions are no copies",
             {"native/src/clean3.cpp": "constexpr std::uint32_t kYawOffset = velm_object_record::rotation_offset(1);\n"
                                       "namespace model_word {\nusing game::section00::velm_model_instance;\n}\n"
                                       "inline constexpr std::uint8_t kAngleOffset = 9;\n"
                                       "constexpr std::uint64_t kShortOffset = 60;\n"
                                       "constexpr std::uint32_t kArenaDisplayListOffset = 0x400000;\n",
              "game/section28/src/blast.cpp": "constexpr std::int32_t kNameOffset = 3;\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], False, "0 raw field offsets"),
            ("a recorded routine's block offsets are no fields",
             {"game/throwing_twins/src/steps.cpp": "constexpr std::uint32_t kPlay = 0x74;\n"
                                                   "constexpr std::uint32_t kLeave = 0x94;\n"
                                                   "r.at(kPlay);\n"
                                                   "if (!r.branch(done, kLeave, [&] { r.li(reg::v0, 2); })) {}\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], False, "0 raw field offsets"),
            ("a block offset's constant also read as a field",
             {"game/throwing_twins/src/steps.cpp": "constexpr std::uint32_t kPlay = 0x74;\n"
                                                   "r.at(kPlay);\n"
                                                   "auto part = mem.u32(record + kPlay);\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], True, "game/throwing_twins/src/steps.cpp: 1 raw offsets"),
            ("record numbers, a record's own offsets and a function's code bytes are no fields",
             {"game/section28/src/launch.cpp": "auto end = s0::objects::record(kLastFlyingRecord + 1);\n"
                                               "auto span = kRecordSize * (kLastFlyingRecord + 1 - kFirstFlyingRecord);\n",
              "game/section21/include/game/section21/racer.h":
                  "struct velm_s21_player : GuestRecord {\n    using GuestRecord::GuestRecord;\n"
                  "    static constexpr std::uint32_t kLapFlash = 0x94;\n    GuestField<std::int16_t> flash{this, 0x94};\n};\n",
              "game/section23/src/zoom.cpp": "static_assert(fn::velm_s23_zoom + 0x94 == site::kZoomStore);\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], False, "0 raw field offsets"),
            ("a field after a record's address, and an object offset outside a record's view",
             {"game/section24/src/pause.cpp": "const Gpr disabled = r.lw(reg::t0, kActorRecord + 4);\n",
              "game/section21/include/game/section21/racer.h":
                  "struct velm_s21_player : GuestRecord {\n    using GuestRecord::GuestRecord;\n};\n"
                  "static constexpr std::uint32_t kLapFlash = 0x94;\n",
              "list.txt": "1 game/section24/src/pause.cpp\n"},
             ["records", "--check", "list.txt"], True, "racer.h: 1 raw offsets, 0 allowed"),
            ("block offsets that helpers lay out, with arithmetic, or after a function's address",
             {"game/section28/src/actor.cpp": "constexpr std::uint32_t kRunning = 0x98;\n"
                                              "constexpr std::uint32_t kGrow = 0x74;\n"
                                              "constexpr std::uint32_t kFound = 0x94;\n"
                                              "block(r, routine, kRunning - 8);\n"
                                              "if (!r.branch(full, kGrow)) {}\n"
                                              "static_assert(fn::velm_s28_step + kGrow + 18 * 4 == site::kStores);\n"
                                              "find_free_slot(r, reg::s2, kFind, kFound);\n"
                                              "r.at(kFound);\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], False, "0 raw field offsets"),
            ("block offsets handed to a helper of the file that lays out blocks with them, or loads at one",
             {"game/section21/src/laps.cpp": "constexpr std::uint32_t kNext = 0x74;\n"
                                             "constexpr std::uint32_t kAfter = 0x94;\n"
                                             "void each(RecordedRoutine& r, std::uint32_t loop, std::uint32_t next) {\n"
                                             "    r.at(loop);\n    r.branch(done, next);\n}\n"
                                             "void load(RecordedRoutine& r, std::uint32_t at) {\n"
                                             "    r.at(at);\n    r.lw(reg::t0, at, record);\n}\n"
                                             "each(r, kLoop, kNext);\nload(r, kAfter);\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], True, "game/section21/src/laps.cpp: 1 raw offsets"),
            ("a block offset's constant also loaded or added to a record",
             {"game/section28/src/actor.cpp": "constexpr std::uint32_t kRunning = 0x98;\n"
                                              "constexpr std::uint32_t kGrow = 0x74;\n"
                                              "block(r, routine, kRunning - 8);\n"
                                              "const Gpr w = r.lw(reg::t0, kRunning, record);\n"
                                              "r.at(kGrow);\n"
                                              "auto part = kPlayerRecord + kGrow;\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], True, "game/section28/src/actor.cpp: 2 raw offsets"),
            ("fields reached from a record's constant, by its name, an alias and the game state's address",
             {**RECORD_HOMES,
              "native/src/preview/copy.cpp": "auto y = mem.f32(object + velm_object_record::kWorldPosition + 4);\n",
              "game/section21/src/copy.cpp": "using O = s0::velm_object_record;\n"
                                             "constexpr std::int32_t kBodyZ = O::kWorldPosition + 8;\n"
                                             "r.lw(reg::a0, s0::velm_game_state::kAddress + 0x88);\n",
              "list.txt": "1 native/src/preview/copy.cpp\n"},
             ["records", "--check", "list.txt"], True, "3 raw field offsets and game-state addresses in 2 files"),
            ("a record's named places, strides, sizes, codes, numbers and its own body are no fields",
             {**RECORD_HOMES,
              "native/src/clean4.cpp": "auto y = mem.f32(object + velm_object_record::kWorldPositionY);\n"
                                       "auto p = mem.f32(object + velm_object_record::kWorldPosition + 4 * axis);\n"
                                       "auto slot = mem.u32(s0::velm_game_state::kSaveSlot);\n"
                                       "const GuestStackFrame frame(ctx, velm_print_field::kSize + 4);\n"
                                       "bool last = kind >= velm_print_field::kFirstCombine + 6;\n"
                                       "bool on = state == velm_object_record::kActive + 1;\n"
                                       "auto end = record(velm_object_record::kWorldPosition + 1);\n",
              "game/section21/include/game/section21/racer.h":
                  "struct velm_s21_body : GuestRecord {\n    static constexpr std::uint32_t kLean = 0x10;\n"
                  "    GuestField<float> lean_z{at(kLean + 0x8)};\n};\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], False, "0 raw field offsets"),
            ("readers given an offset, handed on, free and in a header a file includes",
             {"native/src/preview/copy.cpp": OFFSET_READERS
                                             + "bool rest(const ObjectView& p) { return p.half(0x7C) == -1 && p.zero(0x10); }\n",
              "native/src/enemies/copy.cpp":
                  "std::int16_t enemy_work_halfword(std::uint8_t* rdram, std::uint32_t work, std::uint32_t offset) {\n"
                  "    return GuestMemory{rdram}.s16(work + offset);\n}\n"
                  "auto c = enemy_work_halfword(rdram, w, 0x44u);\n",
              "native/include/native/view.h": OFFSET_READERS,
              "native/src/user.cpp": "#include \"native/view.h\"\nauto k = view.half(0x80 + 2u * entry);\n",
              "list.txt": "2 native/src/preview/copy.cpp\n1 native/src/enemies/copy.cpp\n"},
             ["records", "--check", "list.txt"], True, "4 raw field offsets and game-state addresses in 3 files"),
            ("named accessors, stream and index readers and a record's own readers are no fields",
             {"native/src/preview/clean5.cpp":
                  "struct ObjectView {\n    GuestMemory mem;\n    std::uint32_t work;\n"
                  "    velm_object_work block() const { return {mem, work}; }\n"
                  "    std::int16_t half(std::uint32_t offset) const { return mem.s16(work + offset); }\n};\n"
                  "bool rest(const ObjectView& p) { return p.block().parent == -1 && p.half(kParentOffset) == 0; }\n",
              "game/section00/src/commands.cpp":
                  "std::uint8_t byte(std::uint32_t i) const { return mem.u8(operand + i); }\n"
                  "std::uint8_t register_byte(std::uint32_t i) const { return mem().u8(local(kRegisterBytes) + i); }\n"
                  "auto first = c.byte(0) + register_byte(1);\n",
              "game/section00/include/game/section00/voice_unit.h":
                  "struct velm_voice_report : GuestRecord {\n"
                  "    std::uint16_t report0() const { return little_half(0x04); }\n"
                  "    std::uint16_t little_half(std::uint32_t offset) const { return memory().u8(address() + offset); }\n"
                  "};\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], False, "0 raw field offsets"),
            ("a byte stream's bytes read at raw offsets",
             {"game/section00/src/varlen.cpp":
                  "return {(first & 0x7F) * 256 + mem.u8(address + 1), address + 2};\n",
              "build-local/audio-rsp-v1/src/frame.cpp":
                  "const std::uint64_t leading = (std::uint64_t{dmem.u32(first_word)} << 32) | dmem.u32(first_word + 4);\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], True, "2 raw field offsets and game-state addresses in 2 files"),
            ("a byte stream stepped through and its aligned words by stride are no fields",
             {"game/section00/src/varlen.cpp": "const std::uint32_t low = mem.u8(next++);\n",
              "build-local/audio-rsp-v1/src/frame.cpp": "words[i] = dmem.u32(first_word + 4 * i);\n",
              "list.txt": ""},
             ["records", "--check", "list.txt"], False, "0 raw field offsets"),
            ("clean tree, pad masks", PAD_MASKS, ["pad-masks"], False, "4 button bits"),
            ("a button's bit under a name of a section's own",
             {**PAD_MASKS, "game/section03/include/game/section03/player_records.h":
                  "constexpr std::uint16_t kButtonA = 0x8000;\n"},
             ["pad-masks"], True, "player_records.h:1: kButtonA = 0x8000 copies button bits"),
            ("a test's short name, a d-pad direction and a stick direction",
             {**PAD_MASKS, "tests/section20/fixture.h": "constexpr std::uint16_t kStart = 0x1000;\n",
              "game/section49/include/game/section49/addresses.h": "constexpr std::uint16_t kDpadRight = 0x0010;\n",
              "native/src/input.cpp": "constexpr std::uint16_t kStickRight = 0x0010;\n"},
             ["pad-masks"], True, "4 button bits in osemu/include/osemu/os_records.h, 3 copies"),
            ("an OS name declared again, whatever its value",
             {**PAD_MASKS, "app/src/pad.cpp": "constexpr std::uint32_t kContButtonStart = 4096;\n"},
             ["pad-masks"], True, "app/src/pad.cpp:1: kContButtonStart = 4096 copies"),
            ("aliases, sizes, offsets and other bits are no copies",
             {**PAD_MASKS, "game/section23/src/panel.cpp":
                  "constexpr std::uint32_t kButtonHeight = 16;\nconstexpr std::uint32_t kButtons = 0x38;\n"
                  "constexpr std::uint16_t kHeldEvent = 0x8000;\n"
                  "constexpr std::uint16_t kA = osemu::kContButtonA;\n"},
             ["pad-masks"], False, "4 button bits in osemu/include/osemu/os_records.h, 0 copies"),
            ("two buttons' bits under a button's name, whatever the type and initialiser",
             {**PAD_MASKS, "game/section23/src/throw.cpp": "constexpr std::uint16_t kFireButtons = 0xC000;\n",
              "native/src/pad_read.cpp": "static constexpr u16 kTriggerPair{0x1010};\n"},
             ["pad-masks"], True, "4 button bits in osemu/include/osemu/os_records.h, 2 copies"),
            ("button bits masked against pad words, either side, cleared or tested",
             {**PAD_MASKS, "game/section21/src/camera.cpp": "if ((held & 0x8000) != 0) {\n",
              "native/src/ui_scene.cpp": "const bool b = (0x4000 & pad.buttons) != 0;\n",
              "tests/section24/update_test.cpp": "EXPECT_EQ(mem.u16(s0::kPadNewlyPressed) & 0x9000u, 0u);\n",
              "game/section25/src/puzzle.cpp": "pressedButtons &= ~0x1000;\n"},
             ["pad-masks"], True, "4 button bits in osemu/include/osemu/os_records.h, 4 copies"),
            ("a mask in a pad word says where it stands",
             {**PAD_MASKS, "game/section21/src/camera.cpp": "auto a = 1;\nif ((trigger_state() & 0x0010) != 0) {\n"},
             ["pad-masks"], True, "game/section21/src/camera.cpp:2: 0x0010 masks a pad word"),
            ("masks of other words, bits no button has, byte reads, short names of no bit and blocks",
             {**PAD_MASKS, "game/section21/src/camera.cpp":
                  "if ((flags & 0x8000) != 0) {\nauto pad = header.padding & 0x0010;\n"
                  "auto b = held.u32() & 0x3FFFu;\nauto c = mem.u8(kPadPresentMask) & 0x10;\n"
                  "constexpr std::uint32_t kStart = 0x1010;\nauto d = held && 0x8000;\n",
              "game/section23/src/player.cpp":
                  "constexpr std::uint32_t kButtons = 0xC000;\nif (r.at(kButtons)) {\n"},
             ["pad-masks"], False, "4 button bits in osemu/include/osemu/os_records.h, 0 copies"),
            ("a file listed for more copies than it holds",
             {"native/src/copy.cpp": "auto s = mem.u32(w + 0x20);\n", "list.txt": "2 native/src/copy.cpp\n"},
             ["records", "--check", "list.txt"], True, "native/src/copy.cpp: 1 raw offsets, 2 listed: shrink"),
            ("a raw game-state address", {"native/src/copy.cpp": "auto item = mem.s32(0x801B36E0);\n",
                                          "list.txt": ""},
             ["records", "--check", "list.txt"], True, "native/src/copy.cpp: 1 raw offsets"),
            ("a raw offset still listed", {"native/src/copy.cpp": "auto s = mem.u32(object + 0x94);\n",
                                           "list.txt": "1 native/src/copy.cpp\n"},
             ["records", "--check", "list.txt"], False, "1 raw field offsets"),
            ("an address in one side", {"native/src/a.cpp": "auto a = 0x801C1234;\n",
                                        "native/src/b.cpp": "auto b = 0x801C1234;\n", "list.txt": ""},
             ["addresses", "--check", "list.txt"], False, "0 in two or more sides"),
            ("an address in two sides", {"native/src/a.cpp": "auto a = 0x801C1234;\n",
                                         "game/section03/src/b.cpp": "auto b = 0x801C1234;\n", "list.txt": ""},
             ["addresses", "--check", "list.txt"], True, "0x801C1234 is written in native, section03 too"),
            ("a listed address planted on a new side", {"native/src/a.cpp": "auto a = 0x801C1234;\n",
                                                       "game/section03/src/b.cpp": "auto b = 0x801C1234;\n",
                                                       "app/src/c.cpp": "auto c = 0x801C1234;\n",
                                                       "list.txt": "0x801C1234 native section03\n"},
             ["addresses", "--check", "list.txt"], True, "0x801C1234 is written in app too"),
            ("a listed side the address has left", {"native/src/a.cpp": "auto a = 0x801C1234;\n",
                                                    "game/section03/src/b.cpp": "auto b = 0x801C1234;\n",
                                                    "list.txt": "0x801C1234 app native section03\n"},
             ["addresses", "--check", "list.txt"], True, "0x801C1234 is listed in app, where it no longer stands"),
            ("an address in two sides still listed", {"native/src/a.cpp": "auto a = 0x801C1234;\n",
                                                      "game/section03/src/b.cpp": "auto b = 0x801C1234;\n",
                                                      "list.txt": "0x801C1234 native section03\n"},
             ["addresses", "--check", "list.txt"], False, "1 in two or more sides"),
            ("two overlays of one slot, each in its own bytes",
             {"game/section30/include/game/section30/addresses.h":
                  "constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;\n"
                  "constexpr std::uint32_t kSize = 0x3C00;\n",
              "game/section31/include/game/section31/addresses.h":
                  "constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotA;\n"
                  "constexpr std::uint32_t kSize = 0x6330;\n",
              "game/section03/include/game/section03/spawner.h": "constexpr std::uint32_t kOverlaySlotA = 0x8021D6D0;\n",
              "game/section30/src/a.cpp": "auto a = 0x8021E000;\n", "game/section31/src/b.cpp": "auto b = 0x8021E000;\n",
              "list.txt": ""},
             ["addresses", "--check", "list.txt"], False, "0 in two or more sides"),
            ("a native copy of an overlay's own byte",
             {"game/section30/include/game/section30/addresses.h":
                  "constexpr std::uint32_t kRamAddress = 0x8021D6D0;\nconstexpr std::uint32_t kSize = 0x3C00;\n",
              "game/section30/src/a.cpp": "auto a = 0x8021E000;\n", "native/src/b.cpp": "auto b = 0x8021E000;\n",
              "list.txt": ""},
             ["addresses", "--check", "list.txt"], True, "0x8021E000 is written in native, section30 too"),
            ("two overlays outside their own bytes",
             {"game/section30/include/game/section30/addresses.h":
                  "constexpr std::uint32_t kRamAddress = 0x8021D6D0;\nconstexpr std::uint32_t kSize = 0x3C00;\n",
              "game/section30/src/a.cpp": "auto a = 0x80230000;\n", "game/section31/src/b.cpp": "auto b = 0x80230000;\n",
              "list.txt": ""},
             ["addresses", "--check", "list.txt"], True, "0x80230000 is written in section30, section31 too"),
            ("a suffixed copy in a new side", {"native/src/a.cpp": "auto a = 0x801C1234u;\n",
                                               "game/section03/src/b.cpp": "auto b = 0x801C1234ull;\n",
                                               "list.txt": ""},
             ["addresses", "--check", "list.txt"], True, "0x801C1234 is written in native, section03 too"),
            ("an overlay's variable behind its image where another overlay's code stands",
             {**MINIGAME_SLOT, "game/section21/src/a.cpp": "auto a = 0x801C6000;\n",
              "game/section22/src/b.cpp": "auto b = 0x801C6000;\n", "list.txt": ""},
             ["addresses", "--check", "list.txt"], False, "0 in two or more sides"),
            ("an overlay's end named beside another overlay's code",
             {**MINIGAME_SLOT, "game/section21/src/a.cpp": "constexpr std::uint32_t kEnd = 0x801C6400;\n",
              "game/section22/src/b.cpp": "auto b = 0x801C6400;\n", "list.txt": ""},
             ["addresses", "--check", "list.txt"], False, "0 in two or more sides"),
            ("a native copy of an overlay's variable",
             {**MINIGAME_SLOT, "game/section21/src/a.cpp": "auto a = 0x801C6000;\n",
              "native/src/b.cpp": "auto b = 0x801C6000;\n", "list.txt": ""},
             ["addresses", "--check", "list.txt"], True, "0x801C6000 is written in native, section21 too"),
            ("a word past an overlay's variables",
             {**MINIGAME_SLOT, "game/section21/src/a.cpp": "auto a = 0x801C6404;\n",
              "game/section22/src/b.cpp": "auto b = 0x801C6404;\n", "list.txt": ""},
             ["addresses", "--check", "list.txt"], True, "0x801C6404 is written in section21, section22 too"),
            ("the slot's owner and the overlays placed by its name",
             {**MINIGAME_SLOT, "game/section21/src/a.cpp": "auto a = 0x801C3680;\n", "list.txt": ""},
             ["addresses", "--check", "list.txt"], False, "0 in two or more sides"),
            ("a slot's first byte planted in a side that neither owns nor loads there",
             {**MINIGAME_SLOT, "game/section05/src/a.cpp": "auto a = 0x801C3680;\n", "list.txt": ""},
             ["addresses", "--check", "list.txt"], True, "0x801C3680 is written in section05"),
            ("an address in a comment and a test", {"native/src/a.cpp": "// 0x801C1234\n",
                                                    "game/section03/src/b.cpp": "auto b = 0x801C1234;\n",
                                                    "tests/section03/c.cpp": "auto c = 0x801C1234;\n", "list.txt": ""},
             ["addresses", "--check", "list.txt"], False, "0 in two or more sides"),
            ("clean tree, section terms", {"list.txt": ""}, ["section-terms", "--check", "list.txt"], False,
             "0 section terms"),
            ("a section's ROM address in a shared enemy file",
             {"native/src/enemies/families.cpp": "namespace rom = enemy_section;\nif (id.section_rom == rom::k31) {\n",
              "list.txt": ""},
             ["section-terms", "--check", "list.txt"], True,
             "native/src/enemies/families.cpp: 1 terms of section 31, 0 allowed: put them in native/sections/section31/"),
            ("a section's hook site and header in a shared enemy header",
             {"native/include/native/enemies/sites.h": "#include \"game/section15/hook_sites.h\"\n"
                                                       "auto s = game::section15::site::kDiverYawSite;\n",
              "list.txt": ""},
             ["section-terms", "--check", "list.txt"], True, "sites.h: 2 terms of section 15"),
            ("a section's ROM address under another name of the table",
             {"native/src/enemies/building.cpp": "namespace section = enemy_section;\n"
                                                 "bool a = rom == section::k31 || rom == enemy_section::k36;\n",
              "list.txt": ""},
             ["section-terms", "--check", "list.txt"], True, "building.cpp: 1 terms of section 31"),
            ("one more term than the list holds",
             {"native/src/enemies/rows.cpp": "namespace rom = enemy_section;\n"
                                             "{rom::k04, 0x8021D000}, {rom::k04, 0x8021D004},\n",
              "list.txt": "1 native/src/enemies/rows.cpp 04\n"},
             ["section-terms", "--check", "list.txt"], True, "rows.cpp: 2 terms of section 04, 1 allowed"),
            ("the terms the list still holds", {"native/src/enemies/rows.cpp": "namespace rom = enemy_section;\n"
                                                                               "{rom::k04, 0x8021D000},\n",
                                                "list.txt": "1 native/src/enemies/rows.cpp 04\n"},
             ["section-terms", "--check", "list.txt"], False, "1 section terms"),
            ("a minigame's routine in the shared minigame program",
             {"native/src/minigame_program.cpp": "auto r = game::section24::fn::velm_s24_draw_process;\n",
              "native/include/native/minigame_routines.h": "#include \"game/section25/race_draw.h\"\n",
              "list.txt": ""},
             ["section-terms", "--check", "list.txt"], True,
             "native/src/minigame_program.cpp: 1 terms of section 24, 0 allowed: put them in native/sections/section24/"),
            ("a stage section's ROM address in a shared preview file",
             {"native/src/preview/object_support.cpp": "bool l = loaded(game::section08::kRomAddress);\n",
              "list.txt": ""},
             ["section-terms", "--check", "list.txt"], True, "object_support.cpp: 1 terms of section 08"),
            ("terms in a minigame's and a stage section's homes",
             {"native/sections/section24/minigame_terms.cpp": "#include \"game/section24/drawing.h\"\n",
              "native/sections/section08/preview_terms.cpp": "auto k = game::section08::kRomAddress;\n",
              "list.txt": ""},
             ["section-terms", "--check", "list.txt"], False, "0 section terms"),
            ("a section's sites through a name the file gives its namespace",
             {"native/src/preview/orbit.cpp": "namespace s3 = game::section03;\n"
                                              "namespace diver = game::section15::site;\n"
                                              "auto a = s3::site::kMarkerBobSite;\nauto b = diver::kDiverYawSite;\n"
                                              "auto c = s3::kPlayerObject;\n",
              "list.txt": ""},
             ["section-terms", "--check", "list.txt"], True,
             "orbit.cpp: 1 terms of section 03, 0 allowed"),
            ("a section's namespace opened whole",
             {"native/src/enemies/open.cpp": "using namespace game::section07;\nauto s = site::kDiveSite;\n",
              "list.txt": ""},
             ["section-terms", "--check", "list.txt"], True, "open.cpp: 1 terms of section 07, 0 allowed"),
            ("a stage section's home header in a shared preview file",
             {"native/src/preview/carry.cpp": "#include \"../../sections/section08/character_sites.h\"\n",
              "list.txt": ""},
             ["section-terms", "--check", "list.txt"], True, "carry.cpp: 1 terms of section 08, 0 allowed"),
            ("the world's home header in a shared preview file",
             {"native/src/preview/kinds.cpp": "#include \"../../sections/section03/world_kinds.h\"\n",
              "list.txt": ""},
             ["section-terms", "--check", "list.txt"], True, "kinds.cpp: 1 terms of section 03, 0 allowed"),
            ("fewer terms than the list holds",
             {"native/src/enemies/rows.cpp": "namespace rom = enemy_section;\n{rom::k04, 0x8021D000},\n",
              "list.txt": "2 native/src/enemies/rows.cpp 04\n"},
             ["section-terms", "--check", "list.txt"], True,
             "rows.cpp: 1 terms of section 04, 2 listed: shrink"),
            ("terms in the section's home, the object library and a comment",
             {"native/sections/section31/enemy_terms.cpp": "constexpr auto kRom = game::section31::kRomAddress;\n",
              "native/src/enemies/pool.cpp": "#include \"game/section03/object_pool.h\"\n"
                                             "#include \"game/section03/object_orientation.h\"\n"
                                             "#include \"game/section00/resource_manager.h\"\n"
                                             "auto p = game::section03::kPlayerObject; // rom::k31\n",
              "list.txt": ""},
             ["section-terms", "--check", "list.txt"], False, "0 section terms"),
        ]
        for name, files, command, fails, message in cases:
            with self.subTest(name):
                code, out = run(files, *command)
                self.assertEqual(code, 1 if fails else 0, out)
                self.assertIn(message, out)


if __name__ == "__main__":
    unittest.main()
