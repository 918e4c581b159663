#version 300 es
precision mediump float;

in vec2 vCorner;
in float vOpacity;

uniform vec3 uShadowColor;

out vec4 outColor;

void main() {
    float falloff = 1.0 - smoothstep(0.3, 1.0, length(vCorner));
    outColor = vec4(uShadowColor, vOpacity * falloff);
}
