#version 300 es
precision highp float;

in vec2 vNdc;

uniform mat4 uInverseViewProjection;
uniform vec3 uHorizon;
uniform vec3 uZenith;

out vec4 outColor;

void main() {
    vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - near.xyz / near.w);
    float elevation = clamp(direction.y, 0.0, 1.0);
    outColor = vec4(mix(uHorizon, uZenith, smoothstep(0.0, 0.65, elevation)), 1.0);
}
