#!/usr/bin/env python3
"""Writes tests/recompiler/gnu_as_encodings.h: for every instruction identifier of the decoder, the
fields of one instance with distinct values and the word GNU as assembles from its text, the
reference the encoder test compares against. Needs mips-linux-gnu-as and mips-linux-gnu-objdump
(Debian's binutils-mips-linux-gnu). Run from the repository's root."""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IDS = os.path.join(ROOT, "recompiler/include/recompiler/instruction_id.h")
OUT = os.path.join(ROOT, "tests/recompiler/gnu_as_encodings.h")


def instructions():
    text = open(IDS).read()
    rows = re.findall(r'X\((\w+), "([^"]+)", (\w+), \w+\)', text)
    arithmetic = re.findall(r'X\((\w+)##P, "([^"]+)" p, (\w+), \w+\)', text)
    expanded = []
    for name, mnemonic, layout in rows:
        if name == "Unknown":
            continue
        expanded.append((name, mnemonic, layout))
        if name == "Bc1tl":
            for suffix, p in (("S", "s"), ("D", "d")):
                expanded += [(n + suffix, m + p, l) for n, m, l in arithmetic]
    return expanded


def instance(k, mnemonic, layout):
    """The assembler text and the fields {rs, rt, rd, sa, immediate} of instance k."""
    rs, rt, rd, sa = 1 + k % 29, 2 + (k * 7) % 29, 3 + (k * 11) % 29, 1 + (k * 5) % 31
    if rt == rs:
        rt = rs % 31 + 1
    while rd in (rs, rt):
        rd = rd % 31 + 1
    simm = [-0x1234, 0x7FF0, -4, 0x0123][k % 4]
    uimm = [0xBEEF, 0x0042, 0x8001, 0x7A5C][k % 4]
    off = [-3, 0x123, -0x8000, 0x7FFF][k % 4]
    branch = f".+4+4*{off}"
    m = mnemonic
    table = {
        "NoOperands": (m, (0, 0, 0, 0, 0)),
        "Cop0Operation": (m, (0, 0, 0, 0, 0)),
        "RdRtSa": (f"{m} ${rd},${rt},{sa}", (0, rt, rd, sa, 0)),
        "RdRtRs": (f"{m} ${rd},${rt},${rs}", (rs, rt, rd, 0, 0)),
        "Rs": (f"{m} ${rs}", (rs, 0, 0, 0, 0)),
        "JalrRdRs": (f"{m} ${rd},${rs}", (rs, 0, rd, 0, 0)),
        "SyscallCode": (f"{m} 0x{0x12345 + k:x}", (0, 0, 0, 0, 0x12345 + k)),
        "BreakCode": (f"{m} 0x{0x123:x},0x{0x45:x}", (0, 0, 0, 0, 0x123 << 10 | 0x45)),
        "Rd": (f"{m} ${rd}", (0, 0, rd, 0, 0)),
        "RsRt": (f"{m} ${rs},${rt}", (rs, rt, 0, 0, 0)),
        "ZeroRsRt": (f"{m} $0,${rs},${rt}", (rs, rt, 0, 0, 0)),
        "RdRsRt": (f"{m} ${rd},${rs},${rt}", (rs, rt, rd, 0, 0)),
        "RdRt": (f"{m} ${rd},${rt}", (0, rt, rd, 0, 0)),
        "RsRtCode": (f"{m} ${rs},${rt},0x{0x2A0 + k:x}", (rs, rt, 0, 0, 0x2A0 + k)),
        "RsImm": (f"{m} ${rs},{simm}", (rs, 0, 0, 0, simm & 0xFFFF)),
        "RtRsSimm": (f"{m} ${rt},${rs},{simm}", (rs, rt, 0, 0, simm & 0xFFFF)),
        "RtRsUimm": (f"{m} ${rt},${rs},0x{uimm:x}", (rs, rt, 0, 0, uimm)),
        "RtUimm": (f"{m} ${rt},0x{uimm:x}", (0, rt, 0, 0, uimm)),
        "RtOffsetBase": (f"{m} ${rt},{simm}(${rs})", (rs, rt, 0, 0, simm & 0xFFFF)),
        "CacheOpOffsetBase": (f"{m} 0x{rt:x},{simm}(${rs})", (rs, rt, 0, 0, simm & 0xFFFF)),
        "FtOffsetBase": (f"{m} $f{rt},{simm}(${rs})", (rs, rt, 0, 0, simm & 0xFFFF)),
        "RsRtBranch": (f"{m} ${rs},${rt},{branch}", (rs, rt, 0, 0, off & 0xFFFF)),
        "RsBranch": (f"{m} ${rs},{branch}", (rs, 0, 0, 0, off & 0xFFFF)),
        "RsBranchRtZero": (f"{m} ${rs},{branch}", (rs, 0, 0, 0, off & 0xFFFF)),
        "Branch": (f"{m} {branch}", (0, 0, 0, 0, off & 0xFFFF)),
        "Jump": (f"{m} 0x{(0x0123456 + 4 * k) * 4:x}", (0, 0, 0, 0, 0x0123456 + 4 * k)),
        "RtCop0": (f"{m} ${rt},${rd}", (0, rt, rd, 0, 0)),
        "RtFs": (f"{m} ${rt},$f{rd}", (0, rt, rd, 0, 0)),
        "RtCop1Control": (f"{m} ${rt},${rd}", (0, rt, rd, 0, 0)),
        # Float registers: fd in the sa bits, fs in the rd bits, ft in the rt bits.
        "FdFsFt": (f"{m} $f{sa},$f{rd},$f{rt}", (0, rt, rd, sa, 0)),
        "FdFs": (f"{m} $f{sa},$f{rd}", (0, 0, rd, sa, 0)),
        "FsFt": (f"{m} $f{rd},$f{rt}", (0, rt, rd, 0, 0)),
    }
    return table[layout]


def main():
    rows = []
    for k, (name, mnemonic, layout) in enumerate(instructions()):
        text, fields = instance(k, mnemonic, layout)
        rows.append((name, text, fields))
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "encodings.s")
        obj = os.path.join(folder, "encodings.o")
        with open(source, "w") as out:
            out.write(".set noreorder\n.set noat\n.set nomacro\n")
            out.writelines(text + "\n" for _, text, _ in rows)
        subprocess.run(["mips-linux-gnu-as", "-march=vr4300", "-EB", "-mabi=n32", source, "-o", obj], check=True)
        dump = subprocess.run(["mips-linux-gnu-objdump", "-d", "-z", obj], check=True, capture_output=True,
                              text=True).stdout
    words = [int(w, 16) for w in re.findall(r"^\s*[0-9a-f]+:\s+([0-9a-f]{8})\s", dump, re.M)]
    if len(words) < len(rows):
        sys.exit(f"{len(words)} words for {len(rows)} instructions")
    version = subprocess.run(["mips-linux-gnu-as", "--version"], capture_output=True, text=True).stdout.splitlines()[0]
    with open(OUT, "w") as out:
        out.write("#pragma once\n")
        out.write("// One instance of every instruction identifier with distinct field values, and the word\n")
        out.write(f"// {version} assembles from its text\n")
        out.write("// (-march=vr4300 -EB). Written by tools/make-gnu-as-encodings.py; do not edit.\n\n")
        out.write('#include "recompiler/encoder.h"\n\n#include <cstdint>\n\nnamespace velm_test {\n\n')
        out.write("struct GnuAsEncoding {\n    mipsgen::InstrId id;\n    mipsgen::InstructionFields fields;\n")
        out.write("    std::uint32_t word;\n    const char* text;\n};\n\n")
        out.write("inline constexpr GnuAsEncoding kGnuAsEncodings[] = {\n")
        for (name, text, (rs, rt, rd, sa, imm)), word in zip(rows, words):
            out.write(f'    {{mipsgen::InstrId::{name}, {{{rs}, {rt}, {rd}, {sa}, 0x{imm:X}}}, 0x{word:08X}, "{text}"}},\n')
        out.write("};\n\n}  // namespace velm_test\n")
    subprocess.run(["clang-format", "-i", OUT], check=True)


main()
