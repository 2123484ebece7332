#!/bin/sh
# Draws the shipped dialogue font (assets/localization/dialogue_font.bmp and .json) from DejaVu Sans
# Mono (Debian's fonts-dejavu-core) with stb_truetype (libstb-dev): both are in debian-packages.txt.
set -eu
cd "$(dirname "$0")/.."
font=${1:-/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++20 -O2 -o "$work/make_dialogue_font" tools/dialogue_font/make_dialogue_font.cpp
mkdir -p assets/localization
"$work/make_dialogue_font" "$font" assets/localization
