#version 300 es
// Soft round shadows: a square per caster, laid on the surface under it.
layout(location = 0) in vec2 aCorner; // -1 to 1
layout(location = 1) in mat4 iModel;
layout(location = 5) in vec4 iShade; // x: opacity at the middle

uniform mat4 uViewProjection;

out vec2 vCorner;
out float vOpacity;

void main() {
    vCorner = aCorner;
    vOpacity = iShade.x;
    gl_Position = uViewProjection * (iModel * vec4(aCorner.x, 0.0, aCorner.y, 1.0));
}
