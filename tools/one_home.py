#!/usr/bin/env python3
"""Counts and checks what product code writes a second time instead of naming it from its home.

  one_home.py addresses [--check LIST | --write LIST]
      Distinct 0x80xxxxxx literals, with or without a suffix (u, ull), and those that stand in two
      or more sides (a side is a section folder game/sectionNN/, the natives native/, or another
      top folder). Overlays of one slot each name their own bytes (kRamAddress, kSize and
      kVariablesEnd of their addresses.h, by literal or by name): an address inside those of every
      overlay that writes it is shared only when another side writes it too, and a slot's first
      byte belongs besides to the section whose name places the overlays there. LIST names the
      literals allowed to stand in several sides for now, with those sides; --check fails on a
      literal in a side its line does not name, and on a line that names a side the literal has left.
  one_home.py rom-addresses
      Fails where a built section's kRomAddress stands as a literal outside the section's folder.
  one_home.py records [--check LIST | --write LIST]
      Raw field offsets, per file: a literal offset, hex or decimal, added to any base in a guest
      access's address (`mem.s16(w + 0x20)`, `mem.set_f32(id.object + 156, v)`) or to a base named
      as a record's address (`work + 88`, `id.model + 24`, `r.address() + 4`) anywhere; the object
      record's own offsets (+0x74 part slots, +0x94 state, +0x98 work block, +0x9C .. +0xA4
      position, +0x6A matrix byte) however they are spelled; and raw addresses inside the
      game-state block; in native/, an offset constant initialised by a literal, named as an
      offset (`kRecordYawOffset = 0x10`) or in a namespace of a record's words (`model_word::`,
      `bone_word::`): it takes the record's own constant instead; a literal after a record's constant
      (`velm_object_record::kWorldPosition + 4`, `velm_game_state::kAddress + 0x88`, an alias's
      `O::kRotation + 8`): a field the record does not name, reached from a neighbour; a literal
      handed to a reader given an offset (`p.half(0x7C)`, a function or lambda that reads or writes
      at a record's address plus its parameter, its own or from a header the file includes).
      A stride (`+ 4 * i`) is no field, nor a stream reader's index (`mem.u8(operand + i)`) or its
      cursor stepping on (`mem.u8(next++)`), nor a
      recorded routine's block offset (a constant that names where a block starts or a branch or jump
      goes, itself or through a helper of its file, and is never loaded or added to a record), a place in a function's code (`fn::velm_x +
      0x94`), a record's number (`record(kLast + 1)`) or a GuestRecord view's own offset constants. LIST holds each file's count for now;
      --check fails where a file has more, and where it has fewer (the list only shrinks).
  one_home.py section-terms [--check LIST | --write LIST]
      A section's terms in the shared files of the native enemy layer (native/src/enemies/,
      native/include/native/enemies/), of the minigame program (native/src/minigame_*,
      native/include/native/minigame_*) and of the gameplay preview (native/src/preview/,
      native/include/native/preview/): its ROM address (enemy_section::kNN under any name the file gives the table, game::sectionNN::kRomAddress), its
      hook sites or other names (game::sectionNN::), its headers (game/sectionNN/). They belong in
      the section's native home, native/sections/sectionNN/. The object library every enemy stands
      on (section 0's records, section 3's pool, motion and world words) is no section's term. A name
      the file gives a section's namespace counts as the names it stands for (`namespace s3 =
      game::section03;` then `s3::site::kX`), `using namespace game::sectionNN;` is a term, and so is
      an include of a section's home header (sections/sectionNN/), the world's (section 3's) too,
      which the shared files reach through the homes' tables (tools/check-layering.sh fails it too). LIST
      holds each file's count per section for now; --check fails where a file has more or fewer.
  one_home.py pad-masks
      The controller's button bits are the OS library's (kContButton... in osemu/os_records.h). Fails
      where another file, tests and benchmarks included, writes them again: a constant of one of
      those names; a constant initialised by a hex literal of one or more buttons' bits and nothing
      else, named as a button (..Button.., ..Trig.., a pad, d-pad, stick or C direction; one bit
      under kA, kB, kZ, kL, kR, kStart, kUp, kDown, kLeft, kRight), a recorded routine's block
      aside; a hex literal of buttons' bits masked (&, &=,
      & ~) against a value whose name says it is a pad word (pad, button, held, pressed, trigger:
      `held & 0x8000`, `mem.u16(kPadHeld) & 0x0030`), a byte read aside. A second name for a bit or
      a set of bits is a line initialised from the OS names (`osemu::kContButtonL |
      osemu::kContButtonR`).

Tests and benchmarks are not product code; comments are not counted.
"""

import argparse
import collections
import functools
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent  # --root chooses another checkout
SOURCE_SUFFIXES = (".h", ".cpp", ".inc")

ADDRESS = re.compile(r"\b0x80[0-9A-Fa-f]{6}(?=(?:[uU][lL]{0,2}|[lL]{1,2}[uU]?)?\b)")
# An offset added is counted in hex or in decimal (116, 148, 152, 156, 160, 164, 106): a field is the
# same copy whatever base it is spelled in. A constant is counted in hex only: decimal sizes and
# flag numbers of those values are too common to tell from a field.
OBJECT_OFFSET = re.compile(
    r"\+\s*(?:0x(?:74|94|98|9C|A0|A4|6A)|116|148|152|156|160|164|106)\b(?!\.)"
    r"|=\s*0x(?:74|94|98|9C|6A)\s*;", re.IGNORECASE)
# A literal offset: hex or decimal, not a float, not the stride of an index (`+ 4 * i`).
OFFSET_LITERAL = r"(?:0x[0-9A-Fa-f]+|\d+)\b(?![.\w])(?!\s*[*/])"
# An offset added to any base in the address of a guest access, the base a name, a member, a
# qualified constant, a call (a pointer read, `mem.u32(player::kWork) + 0x44`, or an address
# computed, `object_kind_address(kind) + 4`) or an indexed element.
ACCESS_OFFSET = re.compile(r"\b(?:set_)?(?:u8|s8|u16|s16|u32|s32|u64|s64|f32|f64)\(\s*"
                           r"(?:[A-Za-z_][\w.]*(?:::\w+)*(?:\((?:[^()]|\([^()]*\))*\))?|\w+\[[^\]]*\])\s*\+\s*("
                           + OFFSET_LITERAL + ")")
# An offset added anywhere to a base the house names as a record's address (a name ending in work,
# object, model or record, or in work_block, ..._address).
RECORD_BASE_OFFSET = re.compile(r"\b(?:[A-Za-z_]\w*\.)*\w*(?:work|object|model|record)(?:_block|_address)?(?:\(\))?\s*\+\s*("
                                + OFFSET_LITERAL + r")|\.address\(\)\s*\+\s*(" + OFFSET_LITERAL + ")", re.IGNORECASE)
# The persistent game state's block (velm_game_state), from its address to its last byte.
GAME_STATE = (0x801B3610, 0x801B3767)
# A field offset declared again under a name of its own in the natives, away from its record: a
# literal-initialised integer constant named as an offset (`kRecordYawOffset = 0x10`) or standing in
# a namespace of a record's words (`model_word::kTime = 0x64`). Byte-wide constants are codes, wide ones
# times, and
# offsets of 64 KiB or more reach past any record (arenas, regions).
OFFSET_CONSTANT = re.compile(r"\bconstexpr\s+(?:std::)?(?:u?int(?:16|32)_t|int|unsigned)\s+(k\w+)\s*=\s*"
                             r"(0x[0-9A-Fa-f]+|\d+)[uU]?\s*;")
WORD_NAMESPACE = re.compile(r"\bnamespace\s+(?:\w+::)*\w+_(?:word|words|field|fields|offset|offsets)\s*\{")


def word_namespace_spans(text):
    """The character spans of the namespaces of a record's words in `text`."""
    spans = []
    for opened in WORD_NAMESPACE.finditer(text):
        depth, end = 1, opened.end()
        while depth and end < len(text):
            depth += {"{": 1, "}": -1}.get(text[end], 0)
            end += 1
        spans.append((opened.end(), end))
    return spans


def offset_constants(code):
    """How many record field offsets `code` (a file's lines) declares under names of its own."""
    text = "\n".join(code)
    spans = word_namespace_spans(text)
    count = 0
    for constant in OFFSET_CONSTANT.finditer(text):
        if int(constant.group(2), 0) >= 0x10000:
            continue
        named_offset = constant.group(1).endswith("Offset")
        if named_offset or any(start <= constant.start() < end for start, end in spans):
            count += 1
    return count


GAME_STATE_HOME = "game/section00/include/game/section00/progress_record.h"
OBJECT_RECORD_HOME = "game/section00/include/game/section00/resource_manager.h"
ROM_ADDRESS = re.compile(r"constexpr std::uint32_t kRomAddress = (0x[0-9A-Fa-f]+);")


def product_files():
    listed = subprocess.run(["git", "ls-files"], cwd=ROOT, capture_output=True, text=True, check=True).stdout
    for name in listed.split():
        if name.endswith(SOURCE_SUFFIXES) and not name.startswith(("tests/", "bench/")):
            yield name


@functools.lru_cache(maxsize=None)
def code_of(name):
    """The file's text without its comments, line by line."""
    text = (ROOT / name).read_text(errors="replace")
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return [re.sub(r"//.*", "", line) for line in text.split("\n")]


def side_of(name):
    section = re.match(r"game/section(\d\d)/", name)
    return "section" + section.group(1) if section else name.split("/")[0]


def read_list(path):
    """The list's lines without comments, each split at its first space."""
    for line in Path(path).read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            yield line.split(None, 1)


# A section's word at namespace level: a literal, or a name of its own or of another section's with
# an offset after it or none.
SECTION_WORD = re.compile(r"^constexpr std::uint32_t (k\w+) = (0x[0-9A-Fa-f]+|\d+|(?:game::(section\d\d)::)?(k\w+)"
                          r"(?:\s*\+\s*(0x[0-9A-Fa-f]+|\d+))?);", re.M)


def section_words():
    """Each section's namespace-level words in its public headers, by section and name, with each
    name resolved to its value: an overlay may place itself by another's name (the minigames behind
    the framework's words, the stage overlays in the world's slots). Its addresses.h comes first
    where a name stands twice."""
    raw = {}
    for name in sorted(product_files(), key=lambda n: not n.endswith("/addresses.h")):
        found = re.match(r"game/(section\d\d)/(?:include|pending)/game/section\d\d/\w+\.h$", name)
        if found:
            for word, value, other, named, offset in SECTION_WORD.findall((ROOT / name).read_text()):
                raw.setdefault((found.group(1), word), (value, other or found.group(1), named, name, offset))

    def value_of(key, depth=0):
        if key not in raw or depth > 8:
            return None
        value, other, named, _file, offset = raw[key]
        if not named:
            return int(value, 0)
        base = value_of((other, named), depth + 1)
        return None if base is None else base + int(offset or "0", 0)

    return raw, value_of


def overlay_ranges():
    """Each overlay's bytes, from its addresses.h: kRamAddress, the kSize of its image after it
    and the zero-initialised variables behind the image up to its kVariablesEnd, that end itself
    included (an overlay names where its words stop). The overlays of one slot load at the same
    addresses one at a time, so each names its own bytes with its own meaning."""
    raw, value_of = section_words()
    ranges = {}
    for section in sorted({s for s, _w in raw}):
        homes = {f"game/{section}/{folder}/game/{section}/addresses.h" for folder in ("include", "pending")}
        if not all(raw.get((section, word), (None,) * 5)[3] in homes for word in ("kRamAddress", "kSize")):
            continue
        start, size = value_of((section, "kRamAddress")), value_of((section, "kSize"))
        if start is not None and size is not None:
            ranges[section] = (start, max(start + size, (value_of((section, "kVariablesEnd")) or 0) + 1))
    return ranges


def slot_homes():
    """The load slots by their owners: an overlay placed by another section's name
    (kRamAddress = game::section20::kMinigameSlot) has its first byte declared by that section,
    which alone may write it besides the overlays loaded there."""
    raw, value_of = section_words()
    homes = {}
    for (section, word), (_value, other, named, _file, offset) in raw.items():
        if word == "kRamAddress" and named and other != section and not offset:
            homes.setdefault(value_of((section, word)), set()).add(other)
    return homes


def copies_of(address, sides, ranges, slots):
    """The sides that write the address although it is not theirs: every side, when no overlay that
    names it holds it in its own bytes; else the others than those overlays and the slot's owner."""
    own = {s for s in sides if s in ranges and ranges[s][0] <= address < ranges[s][1]}
    own |= sides & slots.get(address, set()) if own else set()
    return sides - own if own else sides if len(sides) > 1 else set()


def addresses(args):
    sides = collections.defaultdict(set)
    for name in product_files():
        for line in code_of(name):
            for literal in ADDRESS.findall(line):
                sides[int(literal, 16)].add(side_of(name))
    ranges, slots = overlay_ranges(), slot_homes()
    shared = {a: s for a, s in sides.items() if copies_of(a, s, ranges, slots)}
    print(f"{len(sides)} distinct addresses, {len(shared)} in two or more sides, "
          f"{sum(1 for s in shared.values() if {'section03', 'native'} <= s)} in section 3 and the natives")
    if args.write:
        lines = [f"0x{a:08X} {' '.join(sorted(s))}" for a, s in sorted(shared.items())]
        Path(args.write).write_text(
            "# Addresses that still stand in several sides, and the sides (tools/one_home.py addresses).\n"
            + "\n".join(lines) + "\n")
    if args.check:
        allowed = {int(address, 16): set(listed.split()) for address, listed in read_list(args.check)}
        failed = False
        for a in sorted(shared):
            grown = shared[a] - allowed.get(a, set())
            if grown:
                failed = True
                print(f"0x{a:08X} is written in {', '.join(sorted(grown))} too (sides: "
                      f"{', '.join(sorted(shared[a]))}): name it from its home")
        # The list only shrinks: an entry that names more than the tree holds is taken off it, so a
        # copy removed cannot come back unnoticed.
        for a in sorted(allowed):
            left = shared.get(a, set())
            if allowed[a] - left:
                failed = True
                print(f"0x{a:08X} is listed in {', '.join(sorted(allowed[a] - left))}, where it no longer "
                      f"stands: shrink {args.check} (--write)")
        return 1 if failed else 0
    return 0


def rom_addresses(_args):
    homes = {}
    # Section 0 is the boot segment, at 0x1000 of the cartridge: a number far too common to search.
    # A section not translated yet may declare it ahead in its pending folder.
    for pattern in ("include", "pending"):
        for path in sorted(ROOT.glob(f"game/section[0-9][0-9]/{pattern}/game/section[0-9][0-9]/addresses.h")):
            if "section00" in path.parts:
                continue
            found = ROM_ADDRESS.search(path.read_text())
            if found:
                homes[int(found.group(1), 16)] = "/".join(path.relative_to(ROOT).parts[:2]) + "/"
    failures = 0
    for name in product_files():
        for number, line in enumerate(code_of(name), 1):
            for literal in re.findall(r"\b0x[0-9A-Fa-f]+\b", line):
                home = homes.get(int(literal, 16))
                if home and not name.startswith(home):
                    print(f"{name}:{number}: {literal} is {home}'s kRomAddress: take it from there")
                    failures += 1
    print(f"{len(homes)} sections' ROM addresses, {failures} copies")
    return 1 if failures else 0


# A recorded routine's block offset: a constant that names where a block starts or a branch or jump
# goes (`r.at(kPlay)`, `block(r, routine, kLeft - 8)`, `r.branch(done, kLeft)`) and is read as no
# field; it may go to the helpers that lay out blocks too, and be added to a function's address
# (`fn::velm_step + kGrow`), the code's own bytes. A field is a constant in a guest access or a recorded load or store, or one
# added to any other base.
NAMED_CONSTANT = re.compile(r"\b(k\w+)\s*=\s*0x[0-9A-Fa-f]+\s*;")
BLOCK_USE = (r"(?:\.at\(\s*{0}\s*\)|\.jump\(\s*{0}\b|\.branch(?:_likely)?\([^;]*?,\s*{0}\s*[,)]|"
             r"\b(?:block|pad_to)\([^;]*?,\s*{0}\s*(?:[-+]\s*\d+\s*)?\))")
ACCESS_CALL = (r"(?:\b(?:set_)?(?:u8|s8|u16|s16|u32|s32|u64|s64|f32|f64)|"
               r"\br\.(?:l[bhwd]u?|lwc1|ldc1|s[bhwd]|swc1|sdc1|lw[lr]|sw[lr]))\((?!\s*\))[^;]*?\b{0}\b")
ADDED_TO = re.compile(r"((?:\w+::)*\w+)\s*\+\s*$")


def block_offset(match, line, code):
    named = NAMED_CONSTANT.search(line, max(0, match.start() - 64))
    if not named or named.end() != match.end():
        return False
    name = named.group(1)
    text = "\n".join(code)
    if not lays_out_block(name, text) or re.search(ACCESS_CALL.format(name), text):
        return False
    for use in re.finditer(rf"\b{name}\b", text):
        base = ADDED_TO.search(text, max(0, use.start() - 96), use.start())
        if base and "fn::" not in base.group(1):
            return False
    return True


def lays_out_block(name, text):
    """Whether the file's text places a recorded routine's block at the constant `name`."""
    return bool(re.search(BLOCK_USE.format(name), text) or handed_to_block_helper(name, text))


def parameter_names(params):
    return [found[0] if found else None for found in
            (re.findall(r"(\w+)\s*(?:=[^,]*)?$", p.strip()) for p in params.split(","))]


def handed_to_block_helper(name, text):
    """Whether `text` hands the constant to a helper of its own that lays out blocks with the
    parameter it takes it in, and reads or writes nothing at it (a loop over records that places
    its own head and next step)."""
    for defined in CALLABLE.finditer(text):
        helper = defined.group(1) or defined.group(2)
        params = parameter_names(defined.group(3))
        body = None
        for call in re.finditer(rf"(?<![\w:.]){helper}\s*\(", text):
            for position, argument in enumerate(call_arguments(text, call.end())):
                param = params[position] if position < len(params) else None
                if argument.strip() != name or param is None:
                    continue
                body = body if body is not None else body_at(text, defined.end())
                if re.search(BLOCK_USE.format(param), body) and not re.search(ACCESS_CALL.format(param), body):
                    return True
    return False


# A record's own declaration of its field offsets: the constants in the body of a GuestRecord view.
RECORD_VIEW = re.compile(r"\bstruct\s+\w+\s*(?:final\s*)?:\s*(?:public\s+)?(?:\w+::)*GuestRecord\s*\{")


def record_view_lines(code):
    """The numbers (from 0) of the lines inside a GuestRecord view's body."""
    text = "\n".join(code)
    inside = set()
    for opened in RECORD_VIEW.finditer(text):
        depth, end = 1, opened.end()
        while depth and end < len(text):
            depth += {"{": 1, "}": -1}.get(text[end], 0)
            end += 1
        inside.update(range(text.count("\n", 0, opened.end()), text.count("\n", 0, end) + 1))
    return inside


# A record's constants that name a place in it: those its body adds to its address or hands to its
# fields (`{this, kState}`, `at(kWorldPosition + 0x4)`, `address() + kMatrix`, `kAddress + 0x88`), and
# those initialised from one. Its size, counts and codes are no place.
RECORD_CONSTANT = re.compile(r"\bstatic\s+constexpr\s+(?:std::)?\w+\s+(k\w+)\s*=\s*([^;]*);")
NO_PLACE = {"kSize", "kCount", "kStride"}


def record_views(text):
    """Each GuestRecord view in `text`: its name and its body."""
    for opened in RECORD_VIEW.finditer(text):
        depth, end = 1, opened.end()
        while depth and end < len(text):
            depth += {"{": 1, "}": -1}.get(text[end], 0)
            end += 1
        yield re.search(r"struct\s+(\w+)", opened.group(0)).group(1), text[opened.end():end]


def place_constants(body):
    declared = {name: value for name, value in RECORD_CONSTANT.findall(body)}
    places = {name for name in declared if name not in NO_PLACE and re.search(
        rf"(?:\{{\s*this\s*,\s*|\bat\(\s*|\+\s*|\breturn\s+){name}\b|\b{name}\s*\+|\baddress\(\)\s*\+\s*{name}\b",
        body) or name == "kAddress"}
    grown = True
    while grown:
        more = {name for name, value in declared.items()
                if name not in places and name not in NO_PLACE and re.match(rf"\s*(?:{'|'.join(places) or '$^'})\b", value)}
        places |= more
        grown = bool(more)
    return places


def record_places():
    """Each record's place constants, by the record's name and by the names `using` gives it."""
    places = collections.defaultdict(set)
    texts = {name: "\n".join(code_of(name)) for name in product_files()}
    for text in texts.values():
        for record, body in record_views(text):
            places[record] |= place_constants(body)
    for text in texts.values():
        for alias, record in re.findall(r"\busing\s+(\w+)\s*=\s*(?:\w+::)*(\w+)\s*;", text):
            if places.get(record):
                places[alias] |= places[record]
    return {record: names for record, names in places.items() if names}


PLACE_PLUS_LITERAL = re.compile(r"\b(\w+)::(k\w+)\s*\+\s*(" + OFFSET_LITERAL + ")")


def record_constant_offsets(line, places):
    """Where `line` adds a literal to a record's place constant (`velm_object_record::kWorldPosition +
    4`): a field the record does not name, reached from a neighbour."""
    if "::k" not in line:
        return
    for found in PLACE_PLUS_LITERAL.finditer(line):
        if found.group(2) in places.get(found.group(1), ()) and not RECORD_NUMBER.search(line, 0, found.start()):
            yield found.start(3)


# A reader given an offset: a function or lambda whose body reads or writes guest memory at a base
# named as a record's address plus one of its parameters (`std::int16_t half(std::uint32_t offset)
# const { return mem.s16(work + offset); }`), or hands that parameter on to such a reader. Each call
# with a literal there is a raw field; the view names the field instead. A reader of a byte stream
# (a command's operands, a file's magic, a register array: `mem.u8(operand + i)`) is no record's.
CALLABLE = re.compile(r"(?:\bauto\s+(\w+)\s*=\s*\[[^\]]*\]|\b(\w+))\s*\(([^()]*)\)\s*(?:const\s*)?(?:->\s*[\w:<>]+\s*)?\{")
ACCESS_NAME = r"\b(?:set_)?(?:u8|s8|u16|s16|u32|s32|u64|s64|f32|f64|fill)\("
READER_BASE = (r"(?i:(?:[A-Za-z_]\w*(?:\.|->|::))*\w*(?:work|object|model|record|block|address)\w*"
               r"(?:\((?:[^()]|\([^()]*\))*\))?)")


READER_ACCESS = re.compile(ACCESS_NAME + r"\s*" + READER_BASE + r"\s*\+\s*(\w+)\b(?!\s*[*/])")
BRACE = re.compile(r"[{}]")


def body_at(text, start):
    depth = 1
    for brace in BRACE.finditer(text, start):
        depth += 1 if brace.group(0) == "{" else -1
        if not depth:
            return text[start:brace.start()]
    return text[start:]


def offset_readers(text, known=None):
    """The readers `text` defines, each with the positions of its offset parameters; `known` holds
    readers it may hand offsets on to."""
    readers = {name: set(positions) for name, positions in (known or {}).items()}
    if not readers and not READER_ACCESS.search(text):
        return readers
    defined = []
    for m in CALLABLE.finditer(text):
        name = m.group(1) or m.group(2)
        if name not in ("if", "for", "while", "switch", "return", "catch"):
            body = body_at(text, m.end())
            defined.append((name, parameter_names(m.group(3)), body, set(READER_ACCESS.findall(body))))
    grown = True
    while grown:
        grown = False
        for name, params, body, added in defined:
            for position, param in enumerate(params):
                if param is None or position in readers.get(name, set()):
                    continue
                if param in added or any(calls_with(body, reader, positions, rf"{param}\b")
                                         for reader, positions in readers.items() if reader != name):
                    readers.setdefault(name, set()).add(position)
                    grown = True
    return readers


def call_arguments(text, start):
    """The top-level arguments of the call whose parenthesis opens just before `start`."""
    depth, argument, arguments = 1, "", []
    for char in text[start:start + 400]:
        depth += {"(": 1, ")": -1}.get(char, 0)
        if depth == 0 or (depth == 1 and char == ","):
            arguments.append(argument)
            argument = ""
            if depth == 0:
                return arguments
        else:
            argument += char
    return arguments


def calls_with(text, reader, positions, argument):
    """The calls of `reader` in `text` whose argument at one of `positions` matches `argument`."""
    found = []
    for call in re.finditer(rf"(?<![\w:])(?:[\w\]\)]+(?:\.|->))?{reader}\s*\(", text):
        arguments = call_arguments(text, call.end())
        if any(p < len(arguments) and re.match(rf"\s*{argument}", arguments[p]) for p in positions):
            found.append(call.start())
    return found


# A place in a function's code, not a field: an offset after a function's address
# (`fn::velm_s23_zoom + 0x94 == site::kZoomStore`).
CODE_ADDRESS = re.compile(r"\bfn::\w+\s*$")
# A record's number, not its address: the index of `record(...)` or a factor of a product
# (`record(kLastFlyingRecord + 1)`, `kRecordSize * (kLastFlyingRecord + 1 - kFirst)`).
RECORD_NUMBER = re.compile(r"(?:\brecord|\*)\s*\(\s*$")


READER_LITERAL = r"(?:0x[0-9A-Fa-f]+|\d+)[uU]?\b(?![.\w])(?!\s*[*/])"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def reader_offsets(files):
    """Per file, where it calls a reader given an offset with a literal offset: readers of its own
    and of the headers it includes."""
    texts = {name: "\n".join(code_of(name)) for name in files}
    own = {name: offset_readers(text) for name, text in texts.items()}
    headers = {name: readers for name, readers in own.items() if name.endswith(".h") and readers}
    found = {}
    for name, text in texts.items():
        known = {}
        for included in INCLUDE.findall(text):
            for header, readers in headers.items():
                if header.endswith("/" + included) and header != name:
                    for reader, positions in readers.items():
                        known.setdefault(reader, set()).update(positions)
        readers = offset_readers(text, known) if known else own.get(name, {})
        # A record view's own body reads its fields as it likes.
        in_record_view = record_view_lines(text.split("\n"))
        places = [start for reader, positions in readers.items()
                  for start in calls_with(text, reader, positions, READER_LITERAL)
                  if text.count("\n", 0, start) not in in_record_view]
        if places:
            found[name] = places
    return found


def record_counts():
    counts = collections.Counter()
    places_of = record_places()
    for name, calls in reader_offsets(
            [n for n in product_files() if n not in (GAME_STATE_HOME, OBJECT_RECORD_HOME) and not n.startswith("guest/")]).items():
        counts[name] += len(calls)
    for name in product_files():
        # The guest layer defines the accessors and the record views themselves.
        if name in (GAME_STATE_HOME, OBJECT_RECORD_HOME) or name.startswith("guest/"):
            continue
        # Overlay code is a section's above section 0 or that of a home several overlays share.
        native_or_overlay = name.startswith(("native/", "game/stage_overlays/", "game/throwing_twins/")) or (
            name.startswith("game/section") and not name.startswith("game/section00/"))
        code = code_of(name)
        if name.startswith("native/"):
            counts[name] += offset_constants(code)
        in_record_view = record_view_lines(code)
        for number, line in enumerate(code):
            # One offset is one copy, whichever patterns see it.
            places = {m.start(1) for m in ACCESS_OFFSET.finditer(line)}
            if number not in in_record_view:
                places |= set(record_constant_offsets(line, places_of))
            if name.startswith(("game/", "native/")):
                places |= {m.start(m.lastindex) for m in RECORD_BASE_OFFSET.finditer(line)
                           if not RECORD_NUMBER.search(line, 0, m.start())}
            if native_or_overlay and number not in in_record_view:
                places |= {m.start() + re.search(r"\d", m.group(0)).start() for m in OBJECT_OFFSET.finditer(line)
                           if not block_offset(m, line, code) and not CODE_ADDRESS.search(line, 0, m.start())}
            counts[name] += len(places)
            counts[name] += sum(1 for a in ADDRESS.findall(line) if GAME_STATE[0] <= int(a, 16) <= GAME_STATE[1])
    return {name: count for name, count in counts.items() if count}


def records(args):
    counts = record_counts()
    print(f"{sum(counts.values())} raw field offsets and game-state addresses in {len(counts)} files")
    if args.write:
        Path(args.write).write_text(
            "# Raw field offsets and raw game-state addresses still in each file "
            "(tools/one_home.py records).\n" + "".join(f"{c} {n}\n" for n, c in sorted(counts.items())))
    if args.check:
        allowed = {name: int(count) for count, name in read_list(args.check)}
        over = [(n, c) for n, c in sorted(counts.items()) if c > allowed.get(n, 0)]
        for name, count in over:
            print(f"{name}: {count} raw offsets, {allowed.get(name, 0)} allowed: declare the field once "
                  f"in its record (velm_object_record, velm_object_work, velm_game_state, ...) and take it")
        under = [(n, c) for n, c in sorted(allowed.items()) if counts.get(n, 0) < c]
        for name, count in under:
            print(f"{name}: {counts.get(name, 0)} raw offsets, {count} listed: shrink {args.check} (--write)")
        return 1 if over or under else 0
    return 0


PAD_MASK_HOME = "osemu/include/osemu/os_records.h"
PAD_MASK = re.compile(r"\bconstexpr\s+(?:std::)?u?int(?:16|32)_t\s+(kContButton\w+)\s*=\s*(0x[0-9A-Fa-f]+)[uU]?\s*;")
INTEGER_CONSTANT = re.compile(r"\bconstexpr\s+(?:std::)?(?:u?int(?:8|16|32|64)_t|[us](?:8|16|32|64)|int|unsigned"
                              r"(?:\s+(?:short|int))?|short|auto)\s+(k\w+)\s*(?:=\s*|\{\s*)(0x[0-9A-Fa-f]+|\d+)[uU]?\s*[;}]")
# What names a constant as a button of the pad: the words the game's files and the tests use for them.
# A set of buttons' bits goes by the long names; a short name (kA, kStart) is one button's bit.
BUTTON_NAME = re.compile(r"Button|Trig|(?:Dpad|DPad|Jpad|Pad|Stick|Direction|C)(?:Up|Down|Left|Right)\b")
SHORT_BUTTON_NAME = re.compile(r"^k(?:A|B|Z|L|R|Start|Up|Down|Left|Right)$")
# A hex literal masked against a value: the value (a name, a member, a call, an element) before the
# mask, or after a literal masked with it.
HEX = r"0x[0-9A-Fa-f]+(?=[uU]?[lL]{0,2}\b)"
OPERAND = r"[A-Za-z_]\w*(?:(?:\.|->|::)[A-Za-z_]\w*)*(?:\s*\((?:[^()]|\([^()]*\))*\))?(?:\s*\[[^\]]*\])?"
MASKED_AFTER = re.compile(r"(" + OPERAND + r")\s*(?<!&)&=?(?!&)\s*~?\s*\(?\s*(" + HEX + ")")
MASKED_BEFORE = re.compile(r"(?<![\w.])(" + HEX + r")\s*\)?\s*&(?![&=])\s*(" + OPERAND + ")")
# What names a value as a pad word: one of these words as a part of its name (snake or camel case).
PAD_WORD = {"pad", "pads", "button", "buttons", "held", "pressed", "trigger", "triggers", "trig"}
BYTE_READ = re.compile(r"(?:^|[.>:])[us]8\s*\(")


def names_pad_word(operand):
    """Whether a word of the operand's names says it holds a pad word; a byte read is none."""
    if BYTE_READ.search(operand):
        return False
    parts = re.findall(r"[A-Z]?[a-z]+|[A-Z]+(?![a-z])", operand)
    return any(part.lower() in PAD_WORD for part in parts)


def button_bits(value, bits):
    """Whether the value is one or more of the buttons' bits and nothing else."""
    every = functools.reduce(lambda a, b: a | b, bits, 0)
    return value != 0 and value & ~every == 0


def masked_bits(line, bits):
    """The hex literals of buttons' bits the line masks against a pad word."""
    if "&" not in line or "0x" not in line:
        return []
    found = [(literal, operand) for operand, literal in MASKED_AFTER.findall(line)]
    found += MASKED_BEFORE.findall(line)
    return [literal for literal, operand in found if button_bits(int(literal, 16), bits) and names_pad_word(operand)]


def pad_masks(_args):
    home = {name: int(value, 16) for name, value in PAD_MASK.findall("\n".join(code_of(PAD_MASK_HOME)))}
    bits = set(home.values())
    listed = subprocess.run(["git", "ls-files"], cwd=ROOT, capture_output=True, text=True, check=True).stdout
    copies = 0
    for name in listed.split():
        if not name.endswith(SOURCE_SUFFIXES) or name == PAD_MASK_HOME:
            continue
        code = code_of(name)
        for number, line in enumerate(code, 1):
            for constant, literal in INTEGER_CONSTANT.findall(line):
                value = int(literal, 0)
                hex_bits = literal.lower().startswith("0x") and button_bits(value, bits)
                named = BUTTON_NAME.search(constant) or (SHORT_BUTTON_NAME.match(constant) and value in bits)
                # A recorded routine's block that reads the buttons is a place in its code, no mask.
                if constant in home or (hex_bits and named and not lays_out_block(constant, "\n".join(code))):
                    copies += 1
                    print(f"{name}:{number}: {constant} = {literal} copies button bits of {PAD_MASK_HOME}: "
                          f"take osemu::kContButton... (an alias line where the code names it otherwise)")
            for literal in masked_bits(line, bits):
                copies += 1
                print(f"{name}:{number}: {literal} masks a pad word with button bits of {PAD_MASK_HOME}: "
                      f"take osemu::kContButton...")
    print(f"{len(home)} button bits in {PAD_MASK_HOME}, {copies} copies")
    return 1 if copies or not home else 0


SHARED_NATIVE_FILES = ("native/src/enemies/", "native/include/native/enemies/", "native/src/minigame_",
                       "native/include/native/minigame_", "native/src/preview/", "native/include/native/preview/")
SECTION_TERM = (r"\b(?:{aliases})::k(\d\d)\b|\bgame::section(\d\d)::(\w+)|\bgame/section(\d\d)/(\w+)\.h\b"
                r"|\bsections/section(\d\d)/\w+\.h\b")
# The shared table of the sections' ROM addresses, and the names a file gives it.
ROM_TABLE_ALIAS = re.compile(r"\bnamespace\s+(\w+)\s*=\s*(?:velm::native_enemy::)?enemy_section\s*;")
# Section 3's headers of the object library (its pool, its motion and orientation halves, the world
# words, the effects), and the names they give, which every enemy reads.
OBJECT_LIBRARY_HEADERS = {"object_pool", "object_motion", "object_orientation", "world_globals", "effect_routines"}


# A name the file gives a section's namespace or one of its inner ones (`namespace s3 =
# game::section03;`, `namespace site = game::section15::site;`): its uses are the section's names
# spelt out. A section's namespace opened whole (`using namespace game::section07;`) is a term itself.
SECTION_ALIAS = re.compile(r"^\s*namespace\s+(\w+)\s*=\s*(game::section\d\d(?:::\w+)*)\s*;\s*$")
SECTION_OPENED = re.compile(r"\busing\s+namespace\s+game::section(\d\d)\s*;")


def spelt_out(lines):
    """The file's lines with each section alias's uses written as the names they stand for, and the
    alias declarations themselves dropped."""
    aliases = {}
    kept = []
    for line in lines:
        declared = SECTION_ALIAS.match(line)
        if declared:
            aliases[declared.group(1)] = declared.group(2)
            kept.append("")
        else:
            kept.append(line)
    if not aliases:
        return kept
    use = re.compile(r"(?<![\w:])(" + "|".join(sorted(aliases)) + r")::")
    return [use.sub(lambda m: aliases[m.group(1)] + "::", line) for line in kept]


def section_term_counts():
    counts = collections.Counter()
    for name in product_files():
        if not name.startswith(SHARED_NATIVE_FILES):
            continue
        lines = spelt_out(code_of(name))
        aliases = {"enemy_section", *ROM_TABLE_ALIAS.findall("\n".join(lines))}
        term = re.compile(SECTION_TERM.format(aliases="|".join(sorted(aliases))))
        for line in lines:
            for section in SECTION_OPENED.findall(line):
                counts[(name, section)] += 1
            for rom, named, member, included, header, home in term.findall(line):
                section = rom or named or included or home
                if section == "00":
                    continue
                if section == "03" and not home and (header in OBJECT_LIBRARY_HEADERS or (named and member != "site"
                                                                             and member != "kRomAddress")):
                    continue
                counts[(name, section)] += 1
    return counts


def section_terms(args):
    counts = section_term_counts()
    print(f"{sum(counts.values())} section terms of {len({s for _n, s in counts})} sections "
          f"in {len({n for n, _s in counts})} shared native files")
    if args.write:
        Path(args.write).write_text(
            "# Section terms still in each shared native file: count, file, section "
            "(tools/one_home.py section-terms).\n"
            + "".join(f"{c} {n} {s}\n" for (n, s), c in sorted(counts.items())))
    if args.check:
        allowed = {}
        for count, rest in read_list(args.check):
            name, section = rest.split()
            allowed[(name, section)] = int(count)
        over = [(key, c) for key, c in sorted(counts.items()) if c > allowed.get(key, 0)]
        for (name, section), count in over:
            print(f"{name}: {count} terms of section {section}, {allowed.get((name, section), 0)} allowed: "
                  f"put them in native/sections/section{section}/")
        # The list only shrinks: a line above what the file holds is lowered, so terms taken out
        # cannot come back unnoticed.
        under = [(key, c) for key, c in sorted(allowed.items()) if counts.get(key, 0) < c]
        for (name, section), count in under:
            print(f"{name}: {counts.get((name, section), 0)} terms of section {section}, {count} listed: "
                  f"shrink {args.check} (--write)")
        return 1 if over or under else 0
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", type=Path, help="the checkout to read (this one by default)")
    commands = parser.add_subparsers(dest="command", required=True)
    for name, run in (("addresses", addresses), ("records", records), ("section-terms", section_terms)):
        command = commands.add_parser(name)
        chosen = command.add_mutually_exclusive_group()
        chosen.add_argument("--check")
        chosen.add_argument("--write")
        command.set_defaults(run=run)
    commands.add_parser("rom-addresses").set_defaults(run=rom_addresses)
    commands.add_parser("pad-masks").set_defaults(run=pad_masks)
    args = parser.parse_args()
    if args.root:
        global ROOT
        ROOT = args.root.resolve()
    return args.run(args)


if __name__ == "__main__":
    sys.exit(main())
