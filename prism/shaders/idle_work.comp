#version 450
// Keeps the GPU queue busy with no effect while the renderer waits for work.
layout(local_size_x = 1) in;

void main() {
}
