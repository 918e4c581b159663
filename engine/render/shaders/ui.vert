#version 300 es
// The UI's quads in screen units (origin bottom-left), each with its own clip box.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
layout(location = 4) in float aSource;

uniform vec2 uScreenSize;

out vec2 vPosition;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vClip;
flat out float vSource;

void main() {
    vPosition = aPosition;
    vUv = aUv;
    vColor = aColor;
    vClip = aClip;
    vSource = aSource;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
