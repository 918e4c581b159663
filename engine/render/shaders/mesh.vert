#version 300 es
// Instanced meshes: per-instance placement, colours and material switches.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aEdge;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEdgeColor;
layout(location = 10) in vec4 iParams; // x: gradient, y: lit, z: the mesh's lowest y, w: 1 over its height

uniform mat4 uViewProjection;

out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vLit;
out vec3 vWorld;

void main() {
    mat3 normalMatrix = transpose(inverse(mat3(iModel)));
    vNormal = normalMatrix * aNormal;
    vUv = aUv;
    float height = clamp((aPosition.y - iParams.z) * iParams.w, 0.0, 1.0);
    vec3 base = mix(iColor.rgb, iEdgeColor.rgb, aEdge * iEdgeColor.a);
    vColor = vec4(base * (1.0 - iParams.x * (1.0 - height)), iColor.a);
    vLit = iParams.y;
    vec4 world = iModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
