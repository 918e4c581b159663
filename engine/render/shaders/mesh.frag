#version 300 es
precision mediump float;

in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vLit;
in highp vec3 vWorld;

uniform sampler2D uTexture;
uniform vec3 uToLight; // unit length
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform highp vec3 uEye;
uniform vec2 uFog; // where the fog starts, and 1 over its depth (0: no fog)

out vec4 outColor;

void main() {
    vec4 albedo = vColor * texture(uTexture, vUv);
    vec3 normal = normalize(vNormal);
    float diffuse = max(dot(normal, uToLight), 0.0);
    // Faces turned up get a little more of the sky's ambient than faces turned down.
    vec3 ambient = uAmbient * (0.92 + 0.08 * normal.y);
    vec3 lit = albedo.rgb * (ambient + uLightColor * diffuse);
    // Per pixel: a large quad's corners lie far out in the fog while its middle is near.
    highp float fog = clamp((distance(vWorld, uEye) - uFog.x) * uFog.y, 0.0, 1.0);
    outColor = vec4(mix(mix(albedo.rgb, lit, vLit), uFogColor, fog), albedo.a);
}
