#version 450
// Constants steer a branch with a short-circuit condition (a phi), a switch, a loop and a signed
// division; each is copied into a local first so that it is used as an ordinary value.
layout(constant_id = 0) const uint specMode = 0u;
layout(constant_id = 1) const uint specCount = 1u;
layout(constant_id = 2) const int specDividend = 0;
layout(constant_id = 3) const int specDivisor = 1;
layout(location = 0) in vec4 vColor;
layout(location = 0) out vec4 oColor;

void main() {
    uint mode = specMode;
    uint count = specCount;
    int dividend = specDividend;
    int divisor = specDivisor;
    vec4 c = vColor;
    if ((mode & 3u) == 1u && vColor.x > 0.25)
        c = c.bgra;
    switch (mode >> 2u) {
        case 0u:
            c.r *= 0.5;
            break;
        case 1u:
            c.g *= 0.5;
            break;
        default:
            c.b *= 0.5;
            break;
    }
    for (uint i = 0u; i < count; i++)
        c.a *= 0.75;
    if (divisor != 0 && dividend / divisor < -1)
        c.rgb = c.gbr;
    oColor = c;
}
