#!/bin/sh
# tools/check-format-words.sh passes a tree whose code uses the named fields and fails on planted
# copies: each rule's copy is named in the report, a clean file never is, and tests' expected words
# are not read.
set -u
checker=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# $1: a file under the scratch tree, $2: its one line.
plant() {
    mkdir -p "$scratch/$(dirname "$1")"
    printf '%s\n' "$2" >"$scratch/$1"
}
fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

plant prism/src/clean.cpp 'const auto cycle = formats::gbi::OtherModeHigh{omH}.cycle_type();'
plant native/src/clean.cpp 'constexpr std::uint32_t kLimit = 0xFFFC0000u;'
plant native/src/clean_fields.cpp 'const unsigned rs = formats::mips::Base::get(word); const auto half = value >> 1;'
plant tests/section05/panel_test.cpp 'const std::uint32_t expected[] = {0xFC119623, 0xFF2FFFFF, 0x005041C8};'
sh "$checker" "$scratch" >/dev/null 2>&1 || fail "the clean tree fails"

copies="prism/src/cycle.cpp|const bool copy = ((d.omH >> 20) & 3) == 2;
game/section05/src/panel.cpp|constexpr std::uint32_t kCombineW0 = 0xFC119623;
game/section05/src/panel_low.cpp|dl_append(mem, w0, 0xff2fffff);
native/src/fade.cpp|{kOtherModeRender, 0x005041C8},
game/section05/src/box.cpp|dl.command(kRenderModeCommand, 0x00504240);
prism/src/inspector/view.cpp|uint32_t bits(uint32_t word, uint32_t shift, uint32_t width) { return (word >> shift) & ((1u << width) - 1); }
native/src/rewrite.cpp|constexpr std::uint32_t kSetTileSize = 0xF2000000;
native/src/rewrite_op.cpp|constexpr std::uint8_t kSetTile = 0xF5;
native/src/combine_hook.cpp|if ((w0 >> 24) == 0xFC) {
native/src/segment_hook.cpp|const std::uint32_t base = segments[word>>24u].bound_address;
native/src/recording_hook.cpp|const unsigned rs = (word >> 21) & 31;
native/src/texel_hook.cpp|const auto green = (texel >> 6) & 0x1Fu;"
printf '%s\n' "$copies" | while IFS='|' read -r file line; do plant "$file" "$line"; done
report=$(sh "$checker" "$scratch" 2>&1) && fail "the planted copies pass"
printf '%s\n' "$copies" | {
    missed=0
    while IFS='|' read -r file line; do
        printf '%s\n' "$report" | grep -qF "$file:1:" || { echo "FAIL: $file is not reported"; missed=1; }
    done
    exit $missed
} || failures=$((failures + 1))
for clean in prism/src/clean.cpp native/src/clean.cpp native/src/clean_fields.cpp tests/section05/panel_test.cpp; do
    printf '%s\n' "$report" | grep -qF "$clean" && fail "$clean is reported"
done

[ "$failures" -eq 0 ]
