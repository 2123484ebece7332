#version 450
// Resets the counter of pixels that differ from the previous upload.
layout(local_size_x = 1) in;
layout(set = 0, binding = 0) buffer gOutputCount { uint outputCount[]; };

void main() {
    outputCount[0] = 0u;
}
