#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Gl.h"
#include "engine/render/ShaderSources.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphPage.h"

#include <cstddef>

namespace engine {

namespace {

GLuint CompileShader(GLenum stage, std::string_view name) {
    const std::string_view source = ShaderSource(name);
    if (source.empty()) {
        Log::Error("[Renderer] - the shader " + std::string(name) + " is not in the build");
        return 0;
    }
    const GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error("[Renderer] - the shader " + std::string(name) + " did not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void StreamInto(GLuint buffer, const void* data, std::size_t bytes, std::size_t& capacity) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        capacity = bytes * 2;
    }
    // A fresh store each frame, so the driver never waits on last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }
}

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// Points the attributes of a per-instance 4x4 matrix (four columns) at `offset` of the bound buffer.
void InstanceMatrix(GLuint location, GLsizei stride, std::size_t offset) {
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(location + column);
        glVertexAttribPointer(location + column, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(offset + column * sizeof(glm::vec4)));
        glVertexAttribDivisor(location + column, 1);
    }
}

void InstanceVector(GLuint location, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride, Offset(offset));
    glVertexAttribDivisor(location, 1);
}

void SetMatrix(GLuint program, const char* name, const glm::mat4& matrix) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, &matrix[0][0]);
}

void SetVector(GLuint program, const char* name, const glm::vec3& value) {
    glUniform3f(glGetUniformLocation(program, name), value.x, value.y, value.z);
}

GLuint MakeTexture(const void* pixels, int width, int height, bool coverage) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (coverage) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

} // namespace

struct GlRenderer::Program {
    GLuint id = 0;
    Program(std::string_view vertex, std::string_view fragment) {
        const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex);
        const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment);
        if (vs != 0 && fs != 0) {
            id = glCreateProgram();
            glAttachShader(id, vs);
            glAttachShader(id, fs);
            glLinkProgram(id);
            GLint ok = GL_FALSE;
            glGetProgramiv(id, GL_LINK_STATUS, &ok);
            if (ok != GL_TRUE) {
                char log[1024] = {};
                glGetProgramInfoLog(id, sizeof log, nullptr, log);
                Log::Error("[Renderer] - the shaders " + std::string(vertex) + " and " +
                           std::string(fragment) + " did not link: " + log);
                glDeleteProgram(id);
                id = 0;
            }
        }
        glDeleteShader(vs);
        glDeleteShader(fs);
    }
    ~Program() { glDeleteProgram(id); }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
};

struct GlRenderer::GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    float lowest = 0.0f;
    float inverseHeight = 0.0f;
    ~GpuMesh() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
    }
};

GlRenderer::GlRenderer(std::filesystem::path contentDir) : m_contentDir(std::move(contentDir)) {
    m_mesh = std::make_unique<Program>("mesh.vert", "mesh.frag");
    m_shadow = std::make_unique<Program>("shadow.vert", "shadow.frag");
    m_sky = std::make_unique<Program>("sky.vert", "sky.frag");
    m_line = std::make_unique<Program>("line.vert", "line.frag");
    m_sprite = std::make_unique<Program>("sprite.vert", "sprite.frag");
    m_ui = std::make_unique<Program>("ui.vert", "ui.frag");
    m_ready = m_mesh->id != 0 && m_shadow->id != 0 && m_sky->id != 0 && m_line->id != 0 &&
              m_sprite->id != 0 && m_ui->id != 0;

    const std::uint8_t white[4] = {255, 255, 255, 255};
    m_white = MakeTexture(white, 1, 1, false);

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

    const glm::vec2 quad[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    glBindVertexArray(m_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_shadowQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), Offset(0));

    glBindVertexArray(m_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_lineBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          Offset(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), Offset(offsetof(LineVertex, color)));

    glBindVertexArray(m_spriteVao);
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
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiBuffer);
    const auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex), Offset(offset));
    };
    attribute(0, 2, offsetof(UiVertex, position));
    attribute(1, 2, offsetof(UiVertex, uv));
    attribute(2, 4, offsetof(UiVertex, color));
    attribute(3, 4, offsetof(UiVertex, clip));
    attribute(4, 1, offsetof(UiVertex, source));
    glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
    m_meshes.clear();
    for (const auto& [path, texture] : m_textures) {
        if (texture != m_white) {
            glDeleteTextures(1, &texture);
        }
    }
    for (const auto& [key, texture] : m_atlases) {
        glDeleteTextures(1, &texture);
    }
    for (const auto& [key, texture] : m_pictures) {
        glDeleteTextures(1, &texture);
    }
    for (const auto& [key, copy] : m_pages) {
        glDeleteTextures(1, &copy.texture);
    }
    glDeleteTextures(1, &m_white);
    glDeleteBuffers(1, &m_uiBuffer);
    glDeleteVertexArrays(1, &m_uiVao);
    const GLuint buffers[5] = {m_instanceBuffer, m_shadowBuffer, m_shadowQuad, m_lineBuffer, m_spriteBuffer};
    glDeleteBuffers(5, buffers);
    const GLuint arrays[4] = {m_shadowVao, m_lineVao, m_spriteVao, m_emptyVao};
    glDeleteVertexArrays(4, arrays);
}

void GlRenderer::BeginFrame(unsigned int framebuffer, PixelSize surface, const PixelRect& viewport) {
    m_viewport = viewport;
    m_drawCalls = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, surface.width, surface.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
    glEnable(GL_SCISSOR_TEST);
    // Blending keeps the picture opaque, whatever the sources' alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

void GlRenderer::Draw(const RenderPlan& plan) {
    if (!m_ready) {
        return;
    }
    StreamInto(m_instanceBuffer, plan.instances.data(), plan.instances.size() * sizeof(MeshInstance),
               m_instanceCapacity);
    StreamInto(m_shadowBuffer, plan.shadows.data(), plan.shadows.size() * sizeof(ShadowInstance),
               m_shadowCapacity);
    StreamInto(m_lineBuffer, plan.lineVertices.data(), plan.lineVertices.size() * sizeof(LineVertex),
               m_lineCapacity);
    for (const CameraPass& pass : plan.passes) {
        DrawPass(plan, pass);
    }
    glBindVertexArray(0);
}

void GlRenderer::DrawPass(const RenderPlan& plan, const CameraPass& pass) {
    glDepthMask(GL_TRUE);
    switch (pass.clear) {
    case CameraClear::Sky:
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(m_sky->id);
        SetMatrix(m_sky->id, "uInverseViewProjection", glm::inverse(pass.viewProjection));
        SetVector(m_sky->id, "uHorizon", {pass.background.r, pass.background.g, pass.background.b});
        SetVector(m_sky->id, "uZenith", {pass.sky.r, pass.sky.g, pass.sky.b});
        glBindVertexArray(m_emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        Count();
        break;
    case CameraClear::SolidColor:
        glClearColor(pass.background.r, pass.background.g, pass.background.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Nothing:
        break;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The world's axes are left-handed (y up, z forward), so outward faces wind clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glUseProgram(m_mesh->id);
    SetMatrix(m_mesh->id, "uViewProjection", pass.viewProjection);
    SetVector(m_mesh->id, "uToLight", plan.light.toLight);
    SetVector(m_mesh->id, "uLightColor", plan.light.color);
    SetVector(m_mesh->id, "uAmbient", plan.light.ambient);
    SetVector(m_mesh->id, "uEye", pass.eye);
    SetVector(m_mesh->id, "uFogColor", {pass.background.r, pass.background.g, pass.background.b});
    const bool fog = pass.fogEnd > pass.fogStart;
    glUniform2f(glGetUniformLocation(m_mesh->id, "uFog"), pass.fogStart,
                fog ? 1.0f / (pass.fogEnd - pass.fogStart) : 0.0f);
    glUniform1i(glGetUniformLocation(m_mesh->id, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    DrawBatches(plan, pass, false);

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (pass.shadowCount > 0) {
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
        glUseProgram(m_shadow->id);
        SetMatrix(m_shadow->id, "uViewProjection", pass.viewProjection);
        SetVector(m_shadow->id, "uShadowColor", {0.12f, 0.10f, 0.16f});
        glBindVertexArray(m_shadowVao);
        glBindBuffer(GL_ARRAY_BUFFER, m_shadowBuffer);
        const std::size_t offset = pass.firstShadow * sizeof(ShadowInstance);
        InstanceMatrix(1, sizeof(ShadowInstance), offset + offsetof(ShadowInstance, model));
        InstanceVector(5, sizeof(ShadowInstance), offset + offsetof(ShadowInstance, shade));
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(pass.shadowCount));
        Count();
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
    }

    glUseProgram(m_mesh->id);
    DrawBatches(plan, pass, true);

    if (pass.lineVertexCount > 0) {
        glDisable(GL_CULL_FACE);
        glUseProgram(m_line->id);
        SetMatrix(m_line->id, "uViewProjection", pass.viewProjection);
        glBindVertexArray(m_lineVao);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(pass.firstLineVertex),
                     static_cast<GLsizei>(pass.lineVertexCount));
        Count();
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::DrawBatches(const RenderPlan& plan, const CameraPass& pass, bool transparent) {
    for (std::uint32_t b = pass.firstBatch; b < pass.firstBatch + pass.batchCount; ++b) {
        const MeshBatch& batch = plan.batches[b];
        if (batch.transparent != transparent || batch.mesh == nullptr) {
            continue;
        }
        const GpuMesh& mesh = Upload(*batch.mesh);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceBuffer);
        const std::size_t offset = batch.first * sizeof(MeshInstance);
        InstanceMatrix(4, sizeof(MeshInstance), offset + offsetof(MeshInstance, model));
        InstanceVector(8, sizeof(MeshInstance), offset + offsetof(MeshInstance, color));
        InstanceVector(9, sizeof(MeshInstance), offset + offsetof(MeshInstance, edgeColor));
        InstanceVector(10, sizeof(MeshInstance), offset + offsetof(MeshInstance, params));
        glUniform2f(glGetUniformLocation(m_mesh->id, "uHeightRange"), mesh.lowest, mesh.inverseHeight);
        glBindTexture(GL_TEXTURE_2D, TextureFor(plan, batch.texture));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, Offset(0),
                                static_cast<GLsizei>(batch.count));
        Count();
    }
}

const GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    auto it = m_meshes.find(mesh.Id());
    if (it != m_meshes.end()) {
        return *it->second;
    }
    auto gpu = std::make_unique<GpuMesh>();
    glGenVertexArrays(1, &gpu->vao);
    glGenBuffers(1, &gpu->vertices);
    glGenBuffers(1, &gpu->indices);
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(Vertex)),
                 mesh.Vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint16_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, edge)));
    gpu->indexCount = static_cast<GLsizei>(mesh.Indices().size());
    const Bounds& bounds = mesh.GetBounds();
    gpu->lowest = bounds.min.y;
    gpu->inverseHeight = bounds.Size().y > 1e-6f ? 1.0f / bounds.Size().y : 0.0f;
    return *m_meshes.emplace(mesh.Id(), std::move(gpu)).first->second;
}

unsigned int GlRenderer::TextureFor(const RenderPlan& plan, int index) {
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
    if (!IsSafeContentPath(path)) {
        Log::Error("[Renderer] - the texture \"" + path + "\" is not a path inside the content folder");
    } else if (std::optional<Image> image = Image::Load(m_contentDir / path, error)) {
        texture = MakeTexture(image->Pixels().data(), image->Width(), image->Height(), false);
    } else {
        Log::Error("[Renderer] - the texture " + error);
    }
    m_textures.emplace(path, texture);
    return texture;
}

unsigned int GlRenderer::AtlasTexture(const GlyphAtlas& atlas) {
    auto it = m_atlases.find(&atlas);
    if (it == m_atlases.end()) {
        it =
            m_atlases.emplace(&atlas, MakeTexture(atlas.Pixels().data(), atlas.Width(), atlas.Height(), true))
                .first;
    }
    return it->second;
}

void GlRenderer::Draw(const SpriteBatch& batch) {
    if (!m_ready || batch.Vertices().empty()) {
        return;
    }
    StreamInto(m_spriteBuffer, batch.Vertices().data(), batch.Vertices().size() * sizeof(SpriteVertex),
               m_spriteCapacity);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glUseProgram(m_sprite->id);
    glUniform2f(glGetUniformLocation(m_sprite->id, "uViewportSize"), static_cast<float>(m_viewport.width),
                static_cast<float>(m_viewport.height));
    glUniform1i(glGetUniformLocation(m_sprite->id, "uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_spriteVao);
    for (const SpriteBatch::Run& run : batch.Runs()) {
        glUniform1f(glGetUniformLocation(m_sprite->id, "uCoverage"), 1.0f);
        glBindTexture(GL_TEXTURE_2D, run.atlas != nullptr ? AtlasTexture(*run.atlas) : m_white);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex),
                     static_cast<GLsizei>(run.vertexCount));
        Count();
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

unsigned int GlRenderer::PictureTexture(const Image& picture) {
    auto it = m_pictures.find(&picture);
    if (it == m_pictures.end()) {
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.Width(), picture.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, picture.Pixels().data());
        // Sprites are padded with their own edges, so the first smaller levels stay clean.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        it = m_pictures.emplace(&picture, texture).first;
    }
    return it->second;
}

unsigned int GlRenderer::PageTexture(const GlyphPage& page) {
    auto it = m_pages.find(&page);
    if (it == m_pages.end()) {
        it = m_pages
                 .emplace(&page, PageCopy{MakeTexture(page.Pixels().data(), page.Side(), page.Side(), true),
                                          page.Version()})
                 .first;
    } else if (it->second.version != page.Version()) {
        glBindTexture(GL_TEXTURE_2D, it->second.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, page.Side(), page.Side(), GL_RED, GL_UNSIGNED_BYTE,
                        page.Pixels().data());
        it->second.version = page.Version();
    }
    return it->second.texture;
}

void GlRenderer::Draw(const UiBatch& batch, glm::vec2 screenSize) {
    if (!m_ready || batch.Vertices().empty() || !(screenSize.x > 0.0f && screenSize.y > 0.0f)) {
        return;
    }
    StreamInto(m_uiBuffer, batch.Vertices().data(), batch.Vertices().size() * sizeof(UiVertex), m_uiCapacity);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(m_ui->id);
    glUniform2f(glGetUniformLocation(m_ui->id, "uScreenSize"), screenSize.x, screenSize.y);
    glUniform1i(glGetUniformLocation(m_ui->id, "uPicture"), 0);
    glUniform1i(glGetUniformLocation(m_ui->id, "uGlyphs"), 1);
    glBindVertexArray(m_uiVao);
    for (const UiBatch::Run& run : batch.Runs()) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, run.picture != nullptr ? PictureTexture(*run.picture) : m_white);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, run.page != nullptr ? PageTexture(*run.page) : m_white);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.firstVertex),
                     static_cast<GLsizei>(run.vertexCount));
        Count();
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDisable(GL_BLEND);
}

Image GlRenderer::ReadPixels(unsigned int framebuffer) const {
    Image image(m_viewport.width, m_viewport.height);
    if (image.Empty()) {
        return image;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.Pixels().data());
    image.FlipRows();
    for (std::size_t i = 3; i < image.Pixels().size(); i += 4) {
        image.Pixels()[i] = 255;
    }
    return image;
}

} // namespace engine
