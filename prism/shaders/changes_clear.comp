#version 450
// Resets the counter of pixels that differ from the previous upload.
layout(local_size_x = 1) in;
layout(set = 0, binding = 0) buffer OutputCount { uint gOutputCount[]; };

void main() {
    gOutputCount[0] = 0u;
}
