# cmake -DINPUT=<file> -DOUTPUT=<source> -DNAME=<identifier> -P embed_binary.cmake
# Writes a C++ source that holds the file's bytes as app::<NAME> (std::span of const bytes).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.\n#include <cstddef>\n#include <span>\n\n"
     "namespace app {\nnamespace {\nconst unsigned char kBytes[${size}] = {\n${bytes}\n};\n}  // namespace\n\n"
     "extern const std::span<const unsigned char> ${NAME}{kBytes, sizeof(kBytes)};\n\n}  // namespace app\n")
