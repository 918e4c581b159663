#version 300 es
precision mediump float;

in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform float uCoverage; // 1: the texture's red channel is coverage (glyphs); 0: it is a picture

out vec4 outColor;

void main() {
    vec4 texel = texture(uTexture, vUv);
    outColor = vColor * mix(texel, vec4(1.0, 1.0, 1.0, texel.r), uCoverage);
}
