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
    vec3 color = mix(uHorizon, uZenith, smoothstep(0.0, 0.3, elevation));
    // Half a step of noise per pixel hides the bands of a slow 8-bit gradient.
    float noise = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453);
    outColor = vec4(color + (noise - 0.5) / 255.0, 1.0);
}
