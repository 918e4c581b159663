#version 300 es
precision mediump float;

in highp vec2 vPosition;
in vec2 vUv;
in vec4 vColor;
flat in highp vec4 vClip;
flat in float vSource;

uniform sampler2D uPicture; // premultiplied sprites
uniform sampler2D uGlyphs;  // coverage in the red channel

out vec4 outColor;

void main() {
    // Both are sampled before any branch, so the picture's mipmap level stays well defined.
    vec4 picture = texture(uPicture, vUv);
    float coverage = texture(uGlyphs, vUv).r;
    if (vPosition.x < vClip.x || vPosition.y < vClip.y || vPosition.x > vClip.z || vPosition.y > vClip.w) {
        discard;
    }
    vec4 texel = mix(picture, vec4(coverage), step(0.5, vSource));
    // Premultiplied out, for a blend of one and one minus source alpha.
    outColor = vec4(vColor.rgb * vColor.a, vColor.a) * texel;
}
