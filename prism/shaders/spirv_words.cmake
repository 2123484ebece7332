# Writes the little-endian 32-bit words of INPUT as `const uint32_t VARIABLE[]` into OUTPUT, one
# word a line. One expression over the whole file: a loop over words is quadratic in CMake.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1u,\n" words "${hex}")
file(WRITE ${OUTPUT} "#pragma once\n#include <cstdint>\nconst uint32_t ${VARIABLE}[] = {\n${words}};\n")
