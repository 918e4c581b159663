/*
 * Draws render plans, sprite batches and UI batches through OpenGL ES, and keeps GPU copies of the
 * meshes, textures and glyphs they use. BeginFrame comes first in a frame: it frees copies whose
 * source is gone, clears the surface and stores the viewport that FillBars, the sprite drawing and
 * ReadPixels rely on. Copies are made on first use and refreshed when a source's version moves on.
 * State goes through m_state where it is tracked; direct GL calls are mostly added to its count by
 * hand, so an edit to those calls must also edit the number beside them.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Gl.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphPage.h"

#include <cstddef>

namespace engine {

namespace {

// With a buffer bound, GL reads the pointer argument of attribute and index calls as a byte offset
// into that buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Points the attributes of a per-instance 4x4 matrix (four columns) at `offset` of the bound
// buffer; returns the GL calls made.
int InstanceMatrix(GLuint location, GLsizei stride, std::size_t offset) {
    // A matrix attribute takes four consecutive locations, one per column of 16 bytes. Shadows
    // start at location 1 and use 1 to 4, which leaves 5 for the next attribute.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(location + column);
        glVertexAttribPointer(location + column, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(offset + column * sizeof(glm::vec4)));
        // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
        glVertexAttribDivisor(location + column, 1);
    }
    return 12;
}

// Reads four floats from the bound buffer, so the instance field at the offset must be four floats
// wide. Returns its GL calls, as InstanceMatrix does, for the caller to count.
int InstanceVector(GLuint location, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, Offset(offset));
    glVertexAttribDivisor(location, 1);
    return 3;
}

// Fills the bound texture with straight RGBA pixels and its smaller levels; the GL calls it made.
int FillMipmappedRgba(const void* pixels, int width, int height, GLint wrap) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return 7;
}

// Makes a texture and leaves it bound to unit 0. Coverage pixels are one byte each and get a
// single level with clamped edges; others are four bytes each, with smaller levels and repeating
// edges. The pixels must hold the full width times height.
GLuint MakeTexture(GlState& state, const void* pixels, int width, int height, bool coverage) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    state.BindTexture(0, texture);
    if (coverage) {
        // Rows are packed tightly. Under the default alignment of 4, a row of 5 one-byte pixels
        // would be read as 8 bytes and the picture would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        // The default minifying filter wants smaller levels, which this texture lacks; without
        // this line it would be incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        state.Count(8);
    } else {
        state.Count(1 + FillMipmappedRgba(pixels, width, height, GL_REPEAT));
    }
    return texture;
}

// The uniforms' slots in each program, in the order the programs name them.
enum MeshSlot {
    // Each value is the position of its name in the constructor's list for that program:
    // kMeshViewProjection is 0 and kMeshFog is 6. A uniform added or moved in one place must be
    // added or moved in the other.
    kMeshViewProjection,
    kMeshToLight,
    kMeshLightColor,
    kMeshAmbient,
    kMeshEye,
    kMeshFogColor,
    kMeshFog
};
enum SkySlot { kSkyInverseViewProjection, kSkyHorizon, kSkyZenith };
enum ShadowSlot { kShadowViewProjection, kShadowColor };
enum LineSlot { kLineViewProjection };
enum SpriteSlot { kSpriteViewportSize, kSpriteCoverage };
enum UiSlot { kUiScreenSize };

glm::vec3 Rgb(const Color& color) {
    return {color.r, color.g, color.b};
}

} // namespace

// The GPU copy of one mesh. It owns both buffers and deletes them when destroyed, so the GL
// context must still exist then. `source` holds no ownership; once it expires, FreeGone drops the
// copy.
struct GlRenderer::GpuMesh {
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::weak_ptr<const void> source;
    ~GpuMesh() {
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
    }
};

// Builds the programs, the white texture, the shared buffers and a vertex array for each fixed
// vertex layout. It needs a current GL context. Arrays for mesh batches are not made here but on
// demand in ArrayFor.
GlRenderer::GlRenderer(std::filesystem::path contentDir) : m_contentDir(std::move(contentDir)) {
    m_mesh = std::make_unique<GlProgram>("mesh.vert", "mesh.frag",
                                         std::initializer_list<const char*>{"uViewProjection", "uToLight",
                                                                            "uLightColor", "uAmbient", "uEye",
                                                                            "uFogColor", "uFog"},
                                         std::initializer_list<const char*>{"uTexture"});
    m_shadow = std::make_unique<GlProgram>(
        "shadow.vert", "shadow.frag", std::initializer_list<const char*>{"uViewProjection", "uShadowColor"});
    m_sky = std::make_unique<GlProgram>(
        "sky.vert", "sky.frag",
        std::initializer_list<const char*>{"uInverseViewProjection", "uHorizon", "uZenith"});
    m_line = std::make_unique<GlProgram>("line.vert", "line.frag",
                                         std::initializer_list<const char*>{"uViewProjection"});
    m_sprite = std::make_unique<GlProgram>("sprite.vert", "sprite.frag",
                                           std::initializer_list<const char*>{"uViewportSize", "uCoverage"},
                                           std::initializer_list<const char*>{"uTexture"});
    m_ui =
        std::make_unique<GlProgram>("ui.vert", "ui.frag", std::initializer_list<const char*>{"uScreenSize"},
                                    std::initializer_list<const char*>{"uPicture", "uGlyphs"});
    // One program without an id switches off the three Draw methods. BeginFrame and FillBars do
    // not look at this flag, so the surface is still cleared.
    m_ready = m_mesh->Id() != 0 && m_shadow->Id() != 0 && m_sky->Id() != 0 && m_line->Id() != 0 &&
              m_sprite->Id() != 0 && m_ui->Id() != 0;

    // One white pixel stands in wherever a draw has no texture of its own, so textured and plain
    // draws can share a program.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    m_white = MakeTexture(m_state, white, 1, 1, false);

    GLuint buffers[5];
    glGenBuffers(5, buffers);
    m_instanceBuffer = buffers[0];
    m_shadowBuffer = buffers[1];
    m_shadowQuad = buffers[2];
    m_lineBuffer = buffers[3];
    m_spriteBuffer = buffers[4];
    GLuint arrays[4];
    glGenVertexArrays(4, arrays);
    m_shadowVao = arrays[0];
    m_lineVao = arrays[1];
    m_spriteVao = arrays[2];
    m_emptyVao = arrays[3];

    // Two triangles span -1 to 1 on both axes. All shadows share these six corners; what differs
    // per shadow comes from the instance attributes that DrawPass points into m_shadowBuffer.
    const glm::vec2 quad[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    m_state.BindVertexArray(m_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_shadowQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), Offset(0));

    m_state.BindVertexArray(m_lineVao);
    // The buffer has no contents yet. An attribute remembers the buffer's name and not its
    // storage, so Stream can replace the contents every frame without setting up this array again.
    glBindBuffer(GL_ARRAY_BUFFER, m_lineBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          Offset(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(offsetof(LineVertex, color)));

    m_state.BindVertexArray(m_spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_spriteBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          Offset(offsetof(SpriteVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), Offset(offsetof(SpriteVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          Offset(offsetof(SpriteVertex, color)));

    glGenBuffers(1, &m_uiBuffer);
    glGenVertexArrays(1, &m_uiVao);
    m_state.BindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiBuffer);
    const auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offset));
    };
    // These locations and sizes must match the inputs of ui.vert and the float counts in UiVertex.
    // The clip rectangle and the source travel with each vertex, so quads that differ in them can
    // share a draw call.
    attribute(0, 2, offsetof(UiVertex, position));
    attribute(1, 2, offsetof(UiVertex, uv));
    attribute(2, 4, offsetof(UiVertex, color));
    attribute(3, 4, offsetof(UiVertex, clip));
    attribute(4, 1, offsetof(UiVertex, source));
    // Leaves no array bound, so that later buffer set-up cannot change the UI array by accident.
    m_state.BindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    // Clearing the map runs each GpuMesh destructor now, while the rest of the renderer is still
    // there.
    m_meshes.clear();
    for (const BatchArray& array : m_batchArrays) {
        m_state.DeleteVertexArray(array.vao);
    }
    for (const auto& [path, texture] : m_textures) {
        // A path that failed to load maps to m_white. Skipping it here leaves that texture to the
        // single delete further down.
        if (texture != m_white) {
            m_state.DeleteTexture(texture);
        }
    }
    for (const CopiesBySerial* copies : {&m_atlases, &m_pictures, &m_pages}) {
        for (const auto& [serial, copy] : *copies) {
            m_state.DeleteTexture(copy.texture);
        }
    }
    m_state.DeleteTexture(m_white);
    glDeleteBuffers(1, &m_uiBuffer);
    m_state.DeleteVertexArray(m_uiVao);
    const GLuint buffers[5] = {m_instanceBuffer, m_shadowBuffer, m_shadowQuad, m_lineBuffer, m_spriteBuffer};
    glDeleteBuffers(5, buffers);
    for (GLuint vao : {m_shadowVao, m_lineVao, m_spriteVao, m_emptyVao}) {
        m_state.DeleteVertexArray(vao);
    }
}

// Skips the GL call when the colour is unchanged. That holds only while every change of the clear
// colour goes through here; a direct glClearColor elsewhere would leave m_clearColor out of step.
void GlRenderer::SetClearColor(glm::vec3 color) {
    if (color != m_clearColor) {
        m_clearColor = color;
        glClearColor(color.r, color.g, color.b, 1.0f);
        m_state.Count();
    }
}

// Frees the copies whose source object no longer exists, told by an expired weak pointer. Mesh
// buffers go with their entry, but textures are plain ids and have to be deleted by hand before
// the entry is erased. Textures loaded by path have no source to watch and stay until the renderer
// is destroyed.
void GlRenderer::FreeGone() {
    std::erase_if(m_meshes, [](const auto& entry) { return entry.second->source.expired(); });
    for (CopiesBySerial* copies : {&m_atlases, &m_pictures, &m_pages}) {
        std::erase_if(*copies, [this](const auto& entry) {
            if (!entry.second.source.expired()) {
                return false;
            }
            m_state.DeleteTexture(entry.second.texture);
            return true;
        });
    }
}

void GlRenderer::BeginFrame(unsigned int framebuffer, PixelSize surface, const PixelRect& viewport) {
    FreeGone();
    m_viewport = viewport;
    m_drawCalls = 0;
    // Taken after FreeGone, so the calls that free old copies are not part of this frame's share.
    m_callsAtFrameStart = m_state.Calls();
    // The framebuffer and the scissor are set every frame: a platform may change them between frames
    // (to show or read the picture).
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // glClear obeys the scissor, so one left on from the last frame would keep the bars beside the
    // picture from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, surface.width, surface.height);
    m_state.Count(3);
    SetClearColor(glm::vec3(0.0f));
    // A pass ends with depth writes off, and glClear leaves the depth buffer alone while they are
    // off.
    m_state.SetDepthMask(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_state.Count();
    const bool whole = viewport.x == 0 && viewport.y == 0 && viewport.width == surface.width &&
                       viewport.height == surface.height;
    // The viewport alone does not limit glClear. The scissor does, so a camera's clear stays
    // inside the picture when the picture is smaller than the surface.
    if (!whole) {
        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
        glEnable(GL_SCISSOR_TEST);
        m_state.Count(3);
    }
}

// Paints the strips left and right of the picture with a vertical fade, by clearing narrow
// scissored bands; no program is needed. It uses the viewport from BeginFrame and paints nothing
// above or below the picture. With no strip on either side it returns without touching any state.
void GlRenderer::FillBars(PixelSize surface, glm::vec3 top, glm::vec3 bottom) {
    const PixelRect& picture = m_viewport;
    const int left = picture.x;
    const int right = surface.width - (picture.x + picture.width);
    if (left <= 0 && right <= 0) {
        return;
    }
    // Bands a few pixels high read as a smooth fade at any size.
    constexpr int kBands = 32;
    constexpr float kDim = 0.8f;
    glEnable(GL_SCISSOR_TEST);
    m_state.Count();
    for (int band = 0; band < kBands; ++band) {
        // Each band ends where the next begins, so rounding leaves no gaps. At a height of 1000,
        // band 0 covers rows 0 to 30 and band 1 starts at row 31.
        const int y0 = surface.height * band / kBands;
        const int y1 = surface.height * (band + 1) / kBands;
        // Sampled at the band's middle, from 1/64 at the bottom to 63/64 at the top, so neither
        // end colour is reached exactly.
        const float along = (static_cast<float>(band) + 0.5f) / static_cast<float>(kBands);
        SetClearColor(glm::mix(bottom, top, along) * kDim);
        for (const auto& [x, width] : {std::pair{0, left}, std::pair{picture.x + picture.width, right}}) {
            if (width > 0) {
                glScissor(x, y0, width, y1 - y0);
                glClear(GL_COLOR_BUFFER_BIT);
                m_state.Count(2);
            }
        }
    }
    // Puts the scissor back round the picture; otherwise the passes that follow would be cut to
    // the last strip.
    glScissor(picture.x, picture.y, picture.width, picture.height);
    m_state.Count();
}

// Replaces the whole contents of a buffer and leaves it bound. Empty data returns early and keeps
// the old contents, which does no harm as long as the matching draw counts are zero.
void GlRenderer::Stream(unsigned int buffer, const void* data, std::size_t bytes) {
    if (bytes == 0) {
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // A fresh store each frame, so the driver never waits on last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    m_state.Count(2);
}

// Uploads the plan's instances, shadows and line vertices once, before any pass. The passes then
// draw their own ranges of these shared buffers, so the uploads must not move into the loop.
void GlRenderer::Draw(const RenderPlan& plan) {
    if (!m_ready) {
        return;
    }
    Stream(m_instanceBuffer, plan.instances.data(), plan.instances.size() * sizeof(MeshInstance));
    Stream(m_shadowBuffer, plan.shadows.data(), plan.shadows.size() * sizeof(ShadowInstance));
    Stream(m_lineBuffer, plan.lineVertices.data(), plan.lineVertices.size() * sizeof(LineVertex));
    for (const CameraPass& pass : plan.passes) {
        DrawPass(plan, pass);
    }
}

// Draws one camera in a fixed order: clear, opaque batches, shadows, transparent batches, lines.
// Opaque surfaces write the depth that all later steps test against. Each step sets the state it
// needs, but some of it is carried on from the step before, so a change of order means checking
// blend, culling and depth writes again.
void GlRenderer::DrawPass(const RenderPlan& plan, const CameraPass& pass) {
    // The pass before ended with depth writes off, and the depth clears below need them on.
    m_state.SetDepthMask(true);
    switch (pass.clear) {
    case CameraClear::Sky:
        // Only depth is cleared, since the sky supplies the colour. With the depth test off GL
        // writes no depth either, so the sky never hides a mesh.
        glClear(GL_DEPTH_BUFFER_BIT);
        m_state.Count();
        m_state.Set(GlState::Capability::DepthTest, false);
        m_state.Set(GlState::Capability::Blend, false);
        m_state.Set(GlState::Capability::CullFace, false);
        m_state.Uniform(*m_sky, kSkyInverseViewProjection, glm::inverse(pass.viewProjection));
        m_state.Uniform(*m_sky, kSkyHorizon, Rgb(pass.background));
        m_state.Uniform(*m_sky, kSkyZenith, Rgb(pass.sky));
        m_state.UseProgram(*m_sky);
        // This array has no attributes; the vertex shader has to place the three corners without
        // vertex data.
        m_state.BindVertexArray(m_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        m_state.Count();
        Count();
        break;
    case CameraClear::SolidColor:
        SetClearColor(Rgb(pass.background));
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m_state.Count();
        break;
    case CameraClear::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        m_state.Count();
        break;
    case CameraClear::Nothing:
        break;
    }

    m_state.Set(GlState::Capability::DepthTest, true);
    m_state.Set(GlState::Capability::CullFace, true);
    m_state.Set(GlState::Capability::Blend, false);
    const bool fog = pass.fogEnd > pass.fogStart;
    m_state.Uniform(*m_mesh, kMeshViewProjection, pass.viewProjection);
    m_state.Uniform(*m_mesh, kMeshToLight, plan.light.toLight);
    m_state.Uniform(*m_mesh, kMeshLightColor, plan.light.color);
    m_state.Uniform(*m_mesh, kMeshAmbient, plan.light.ambient);
    m_state.Uniform(*m_mesh, kMeshEye, pass.eye);
    m_state.Uniform(*m_mesh, kMeshFogColor, Rgb(pass.background));
    m_state.Uniform(*m_mesh, kMeshFog,
                    glm::vec2(pass.fogStart, fog ? 1.0f / (pass.fogEnd - pass.fogStart) : 0.0f));
    m_state.UseProgram(*m_mesh);
    DrawBatches(plan, pass, false);

    // From here to the end of the pass, surfaces blend and test depth but do not write it, so one
    // transparent surface cannot cut out another that is drawn after it.
    m_state.SetBlend(GlState::Blend::Straight);
    m_state.Set(GlState::Capability::Blend, true);
    m_state.SetDepthMask(false);
    if (pass.shadowCount > 0) {
        m_state.Set(GlState::Capability::CullFace, false);
        // Shifts the shadows' depth slightly, against flicker where a blob lies flat on a surface.
        m_state.Set(GlState::Capability::PolygonOffset, true);
        m_state.Uniform(*m_shadow, kShadowViewProjection, pass.viewProjection);
        m_state.Uniform(*m_shadow, kShadowColor, glm::vec3(0.12f, 0.10f, 0.16f));
        m_state.UseProgram(*m_shadow);
        m_state.BindVertexArray(m_shadowVao);
        // OpenGL ES 3.0 cannot start an instanced draw at a chosen instance, so the first shadow
        // is built into the attribute offsets. They are set again only when that number changes;
        // the array keeps them between passes and frames.
        if (m_shadowFirst != pass.firstShadow) {
            m_shadowFirst = pass.firstShadow;
            glBindBuffer(GL_ARRAY_BUFFER, m_shadowBuffer);
            const std::size_t offset = pass.firstShadow * sizeof(ShadowInstance);
            m_state.Count(
                1 + InstanceMatrix(1, sizeof(ShadowInstance), offset + offsetof(ShadowInstance, model)) +
                InstanceVector(5, sizeof(ShadowInstance), offset + offsetof(ShadowInstance, shade)));
        }
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(pass.shadowCount));
        m_state.Count();
        Count();
        // Both switches go back, because the transparent meshes that follow are culled and not
        // shifted.
        m_state.Set(GlState::Capability::PolygonOffset, false);
        m_state.Set(GlState::Capability::CullFace, true);
    }

    // The mesh uniforms set before the opaque batches are still in place, as uniforms belong to
    // their program and outlive a switch to another one.
    m_state.UseProgram(*m_mesh);
    DrawBatches(plan, pass, true);

    if (pass.lineVertexCount > 0) {
        m_state.Set(GlState::Capability::CullFace, false);
        m_state.Uniform(*m_line, kLineViewProjection, pass.viewProjection);
        m_state.UseProgram(*m_line);
        m_state.BindVertexArray(m_lineVao);
        // Lines arrive as finished triangles. Culling is off, so they show whichever way they
        // wind, and they are still blended without writing depth.
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(pass.firstLineVertex),
                     static_cast<GLsizei>(pass.lineVertexCount));
        m_state.Count();
        Count();
    }
}

// Draws the pass's batches of one kind, in plan order. It runs twice per pass over the same range,
// and each batch with a mesh is drawn by exactly one of the two runs.
void GlRenderer::DrawBatches(const RenderPlan& plan, const CameraPass& pass, bool transparent) {
    for (std::uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
        const MeshBatch& batch = plan.batches[b];
        if (batch.transparent != transparent || batch.mesh == nullptr) {
            continue;
        }
        // The upload comes before the vertex array is bound, because it may bind array 0.
        const GpuMesh& mesh = Upload(*batch.mesh);
        m_state.BindVertexArray(ArrayFor(b, batch, mesh).vao);
        m_state.BindTexture(0, TextureFor(plan, batch.texture));
        // Indices are 16 bits wide, so a mesh can address at most 65536 vertices.
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, Offset(0),
                                static_cast<GLsizei>(batch.count));
        m_state.Count();
        Count();
    }
}

// Finds the vertex array for the batch at `index` in the plan and sets it up again only if its
// mesh or its first instance has changed. A plan with the same batches as last frame costs no
// attribute calls. The reference points into a vector that may grow on the next call, so use it at
// once.
const GlRenderer::BatchArray& GlRenderer::ArrayFor(std::uint32_t index, const MeshBatch& batch,
                                                   const GpuMesh& mesh) {
    if (index >= m_batchArrays.size()) {
        m_batchArrays.resize(index + 1);
    }
    BatchArray& array = m_batchArrays[index];
    // A new mesh version does not matter here, since Upload refills the same buffers and the array
    // refers to them by name.
    if (array.vao != 0 && array.mesh == batch.mesh->Id() && array.first == batch.first) {
        return array;
    }
    if (array.vao == 0) {
        glGenVertexArrays(1, &array.vao);
        m_state.Count();
    }
    array.mesh = batch.mesh->Id();
    array.first = batch.first;
    m_state.BindVertexArray(array.vao);
    // Each attribute takes the buffer that is bound when its pointer is set. The mesh's vertices
    // must therefore be bound for locations 0 to 3, and the instance buffer for 4 to 10.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, edge)));
    // The index buffer's binding is stored in the vertex array itself, so this array must be the
    // bound one.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
    // The first instance is built into the offsets, as for shadows: a batch that starts at
    // instance 40 begins 40 * sizeof(MeshInstance) bytes in.
    const std::size_t offset = batch.first * sizeof(MeshInstance);
    m_state.Count(11 + InstanceMatrix(4, sizeof(MeshInstance), offset + offsetof(MeshInstance, model)) +
                  InstanceVector(8, sizeof(MeshInstance), offset + offsetof(MeshInstance, color)) +
                  InstanceVector(9, sizeof(MeshInstance), offset + offsetof(MeshInstance, edgeColor)) +
                  InstanceVector(10, sizeof(MeshInstance), offset + offsetof(MeshInstance, params)));
    return array;
}

// Returns the GPU copy of a mesh, filling it on first use and again when the mesh's version
// differs. The map holds the copy by pointer, so the reference stays good while other meshes are
// added, until FreeGone removes it.
const GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    std::unique_ptr<GpuMesh>& gpu = m_meshes[mesh.Id()];
    if (gpu && gpu->version == mesh.Stamp().Version()) {
        return *gpu;
    }
    if (!gpu) {
        gpu = std::make_unique<GpuMesh>();
        glGenBuffers(1, &gpu->vertices);
        glGenBuffers(1, &gpu->indices);
        gpu->source = mesh.Stamp().Watch();
        m_state.Count(2);
    }
    // No vertex array may be bound while the index buffer is filled, or it would take the buffer.
    m_state.BindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Vertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint16_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    m_state.Count(4);
    gpu->indexCount = static_cast<GLsizei>(mesh.Indices().size());
    gpu->version = mesh.Stamp().Version();
    return *gpu;
}

unsigned int GlRenderer::TextureFor(const RenderPlan& plan, int index) {
    // Index 0, negative indices and those past the end all mean no texture, so the first entry of
    // plan.textures is never looked up.
    if (index <= 0 || static_cast<std::size_t>(index) >= plan.textures.size()) {
        return m_white;
    }
    const std::string& path = plan.textures[static_cast<std::size_t>(index)];
    auto it = m_textures.find(path);
    if (it != m_textures.end()) {
        return it->second;
    }
    GLuint texture = m_white;
    std::string error;
    // The path is checked before it is joined, because joining an absolute path would discard the
    // content folder.
    if (!IsSafeContentPath(path)) {
        Log::Error("[Renderer] - the texture \"" + path + "\" is not a path inside the content folder");
    } else if (std::optional<Image> image = Image::Load(m_contentDir / path, error)) {
        texture = MakeTexture(m_state, image->Pixels().data(), image->Width(), image->Height(), false);
    } else {
        Log::Error("[Renderer] - the texture " + error);
    }
    // Failures are stored as well, as m_white. A bad path is then logged once instead of every
    // frame, but it is not tried again while this renderer lives.
    m_textures.emplace(path, texture);
    return texture;
}

unsigned int GlRenderer::AtlasTexture(const GlyphAtlas& atlas) {
    // The lookup adds an empty entry for a new serial, and a texture id of 0 marks it as not yet
    // uploaded. An atlas is uploaded once; its version is not compared, so later changes to its
    // pixels would not show.
    TextureCopy& copy = m_atlases[atlas.Stamp().Serial()];
    if (copy.texture == 0) {
        copy = {MakeTexture(m_state, atlas.Pixels().data(), atlas.Width(), atlas.Height(), true), 0,
                atlas.Stamp().Watch()};
    }
    return copy.texture;
}

// Draws a sprite batch over the picture in the order of its runs, without depth. Positions are in
// pixels of the viewport stored by BeginFrame.
void GlRenderer::Draw(const SpriteBatch& batch) {
    if (!m_ready || batch.Vertices().empty()) {
        return;
    }
    Stream(m_spriteBuffer, batch.Vertices().data(), batch.Vertices().size() * sizeof(SpriteVertex));
    m_state.Set(GlState::Capability::DepthTest, false);
    m_state.Set(GlState::Capability::CullFace, false);
    m_state.SetBlend(GlState::Blend::Straight);
    m_state.Set(GlState::Capability::Blend, true);
    m_state.Uniform(*m_sprite, kSpriteViewportSize,
                    glm::vec2(static_cast<float>(m_viewport.width), static_cast<float>(m_viewport.height)));
    m_state.Uniform(*m_sprite, kSpriteCoverage, 1.0f);
    m_state.UseProgram(*m_sprite);
    m_state.BindVertexArray(m_spriteVao);
    for (const SpriteBatch::Run& run : batch.Runs()) {
        // A run without an atlas samples white, which reads as full coverage, so its vertex colour
        // shows unmasked.
        m_state.BindTexture(0, run.atlas != nullptr ? AtlasTexture(*run.atlas) : m_white);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex),
                     static_cast<GLsizei>(run.vertexCount));
        m_state.Count();
        Count();
    }
}

// Returns the texture of a UI picture and uploads it again in full when its version has changed.
// The full upload allocates new storage, so the picture may also change size.
unsigned int GlRenderer::PictureTexture(const Image& picture) {
    TextureCopy& copy = m_pictures[picture.Stamp().Serial()];
    if (copy.texture != 0 && copy.version == picture.Stamp().Version()) {
        return copy.texture;
    }
    if (copy.texture == 0) {
        glGenTextures(1, &copy.texture);
        copy.source = picture.Stamp().Watch();
        m_state.Count();
    }
    copy.version = picture.Stamp().Version();
    m_state.BindTexture(0, copy.texture);
    // Sprites are padded with their own edges, so the first smaller levels stay clean.
    m_state.Count(
        FillMipmappedRgba(picture.Pixels().data(), picture.Width(), picture.Height(), GL_CLAMP_TO_EDGE));
    return copy.texture;
}

// Returns the texture of a glyph page. A changed page is written over the existing storage, which
// keeps its size, so a page's side must stay the same for as long as its serial does.
unsigned int GlRenderer::PageTexture(const GlyphPage& page) {
    TextureCopy& copy = m_pages[page.Stamp().Serial()];
    if (copy.texture == 0) {
        copy = {MakeTexture(m_state, page.Pixels().data(), page.Side(), page.Side(), true), page.Version(),
                page.Stamp().Watch()};
    } else if (copy.version != page.Version()) {
        m_state.BindTexture(0, copy.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, page.Side(), page.Side(), GL_RED, GL_UNSIGNED_BYTE,
                        page.Pixels().data());
        m_state.Count(2);
        copy.version = page.Version();
    }
    return copy.texture;
}

// Draws the UI over the picture in run order, without depth. It blends in Premultiplied mode where
// sprites use Straight, so the two cannot share blend state. The negated size test also turns away
// NaN.
void GlRenderer::Draw(const UiBatch& batch, glm::vec2 screenSize) {
    if (!m_ready || batch.Vertices().empty() || !(screenSize.x > 0.0f && screenSize.y > 0.0f)) {
        return;
    }
    Stream(m_uiBuffer, batch.Vertices().data(), batch.Vertices().size() * sizeof(UiVertex));
    m_state.Set(GlState::Capability::DepthTest, false);
    m_state.Set(GlState::Capability::CullFace, false);
    m_state.SetBlend(GlState::Blend::Premultiplied);
    m_state.Set(GlState::Capability::Blend, true);
    m_state.Uniform(*m_ui, kUiScreenSize, screenSize);
    m_state.UseProgram(*m_ui);
    m_state.BindVertexArray(m_uiVao);
    for (const UiBatch::Run& run : batch.Runs()) {
        // Both textures are found (and made) before either is bound.
        const GLuint picture = run.picture != nullptr ? PictureTexture(*run.picture) : m_white;
        const GLuint page = run.page != nullptr ? PageTexture(*run.page) : m_white;
        // Unit 0 holds the picture and unit 1 the glyph page, in the order the constructor names
        // the two samplers. One draw can then mix both kinds of quad.
        m_state.BindTexture(0, picture);
        m_state.BindTexture(1, page);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex),
                     static_cast<GLsizei>(run.vertexCount));
        m_state.Count();
        Count();
    }
}

// Copies the viewport's part of the framebuffer into an image, top row first. It must run after
// all drawing and before the picture is shown. These GL calls are not counted, and the read
// binding stays changed until BeginFrame binds a framebuffer again.
Image GlRenderer::ReadPixels(unsigned int framebuffer) const {
    Image image(m_viewport.width, m_viewport.height);
    if (image.Empty()) {
        return image;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.Pixels().data());
    // GL returns the bottom row first.
    image.FlipRows();
    // Blending can leave any alpha in the framebuffer. Setting every fourth byte to 255 makes the
    // saved picture opaque.
    for (std::size_t i = 3; i < image.Pixels().size(); i += 4) {
        image.Pixels()[i] = 255;
    }
    return image;
}

} // namespace engine
