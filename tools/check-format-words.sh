#!/bin/sh
# Fails when product code decodes or writes a display-list format by hand instead of through the
# named fields of formats/ (display_list.h, other_mode.h, combine_mode.h): the cycle type taken
# out of the other mode's upper half by its shift, the game's recurring combiner and render-mode
# words written as numbers (their one home composes them from fields: game/section00's
# display_list.h), a hand-rolled bit extractor beside the fields, and display-list command words
# or opcodes declared again in the native systems. The native systems read every guest word by its
# named fields (formats/: display lists, segmented addresses, instructions, texels): a field taken
# out by a shift and a mask, or a word's top byte (an opcode or a segment) by a shift of 24, is
# written by hand whatever the spelling.
#
#   tools/check-format-words.sh [root]     root: the checkout (default: this script's)
#
# Tests are not read: their expected words are written out as the game's lists hold them.
set -u
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

product="app formats game native osemu platform prism recompiler rhi runtime"
status=0

# $1: what is wrong, $2: extended regular expression, $3...: the folders to read.
forbid() {
    what=$1
    pattern=$2
    shift 2
    [ $# -gt 0 ] || return 0
    found=$(grep -rnEi --include='*.h' --include='*.cpp' --include='*.inc' -e "$pattern" "$@" 2>/dev/null)
    if [ -n "$found" ]; then
        printf '%s\n%s\n\n' "$what:" "$found"
        status=1
    fi
}

existing() {
    for folder in "$@"; do
        [ -d "$folder" ] && printf '%s ' "$folder"
    done
}
# shellcheck disable=SC2046
set -- $(existing $product)

forbid "the cycle type decoded by its shift (read formats::gbi::OtherModeHigh::cycle_type)" \
    '>> *20u?\)? *& *(0x)?3u?\b' "$@"
forbid "the texel 0 x primitive combiner written as a number (use gbi::kCombineTexel0TimesPrimitive)" \
    '\b0x(FC119623|FF2FFFFF)u?\b' "$@"
forbid "a translucent surface's render mode written as a number (use gbi::kRenderTranslucentSurface or ...Aa)" \
    '\b0x0*50(41C8|4240)u?\b' "$@"
forbid "a hand-rolled bit extractor (name the field with formats::BitField)" \
    '>> *shift\)? *& *\(\(1u? *<< *width' "$@"

# shellcheck disable=SC2046
set -- $(existing native app)
forbid "a display-list command word written as a number in the native systems (compose it from formats::gbi)" \
    '\b0x(D[5-9A-F]|E[0-9A-F]|F[0-9A-E])[0-9A-F]{6}u?\b' "$@"
forbid "a guest word's field taken out by a shift and a mask in the native systems (name it with formats::BitField)" \
    '>> *[0-9]+u?\)? *& *(0x[0-9a-f]+|[0-9]+)u?\b' native
forbid "a guest word's top byte taken by a shift in the native systems (read formats::gbi::Opcode or SegmentedAddress::Segment)" \
    '\b[a-z_][a-z0-9_.]*(\[[^]]*\])? *>> *24u?\b' native
forbid "a display-list opcode declared again in the native systems (use formats::gbi::op)" \
    'constexpr +std::uint(8|32)_t +k(Set|Load|Call|End|Fill|Texture|Move|Geometry|Pipe|Tile|Rdp|Sync|Triangle|Vertex|Branch|Matrix|Pop|Cull|Noop|Display|Full)[A-Za-z0-9]* *= *0x(D[5-9A-F]|E[0-9A-F]|F[0-9A-F])u?;' \
    "$@"

[ $status -eq 0 ] || echo "check-format-words: the formats above are written by hand" >&2
exit $status
