/*
 * Compiles and links shader pairs, and keeps a CPU copy of the context's state so that a setter
 * reaches GL only when its value differs. GlProgram resolves uniform names to numbered slots once,
 * and GlState compares new values with what each slot holds, since GL stores uniforms per program.
 * The copy is true only while changes to the tracked state go through GlState; a raw bind
 * elsewhere would make a later setter skip a call it needs. Setters count the calls they issue,
 * while the set-up and deletions here go uncounted.
 */
#include "engine/render/GlState.h"

#include "engine/core/Log.h"
#include "engine/platform/Gl.h"
#include "engine/render/ShaderSources.h"

#include <cstring>
#include <string>

namespace engine {

namespace {

// Returns 0 on failure, which the caller can pass on to glDeleteShader because GL ignores 0 there.
GLuint CompileGlShader(GLenum stage, std::string_view name) {
    const std::string_view source = ShaderSource(name);
    if (source.empty()) {
        Log::Error("[Renderer] - the shader " + std::string(name) + " is not in the build");
        return 0;
    }
    const GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    // A string_view need not end in a null character, so GL is given the length.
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

// Indexed by GlState::Capability, so the order must match that enum.
constexpr GLenum kCapabilities[] = {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_POLYGON_OFFSET_FILL};

} // namespace

GlProgram::GlProgram(std::string_view vertex, std::string_view fragment,
                     std::initializer_list<const char*> uniforms,
                     std::initializer_list<const char*> samplers) {
    const GLuint vs = CompileGlShader(GL_VERTEX_SHADER, vertex);
    const GLuint fs = CompileGlShader(GL_FRAGMENT_SHADER, fragment);
    if (vs != 0 && fs != 0) {
        m_id = glCreateProgram();
        glAttachShader(m_id, vs);
        glAttachShader(m_id, fs);
        glLinkProgram(m_id);
        GLint ok = GL_FALSE;
        glGetProgramiv(m_id, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char log[1024] = {};
            glGetProgramInfoLog(m_id, sizeof log, nullptr, log);
            Log::Error("[Renderer] - the shaders " + std::string(vertex) + " and " + std::string(fragment) +
                       " did not link: " + log);
            glDeleteProgram(m_id);
            m_id = 0;
        }
    }
    // A shader attached to a linked program is only marked here and goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // Slots are made even when the build failed, so slot numbers stay valid; their location of -1
    // makes every later Uniform call a no-op.
    for (const char* name : uniforms) {
        m_slots.push_back({m_id != 0 ? glGetUniformLocation(m_id, name) : -1});
    }
    if (m_id != 0 && samplers.size() > 0) {
        // glUniform1i writes to the program in use, so it is bound for a moment. Going back to 0
        // matches a GlState that has not yet put a program into use.
        glUseProgram(m_id);
        GLint unit = 0;
        for (const char* name : samplers) {
            glUniform1i(glGetUniformLocation(m_id, name), unit++);
        }
        glUseProgram(0);
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(m_id);
}

// Has to leave GL exactly as the members' initial values say: capabilities off, depth writes on,
// straight blending, unit 0 active and nothing bound. A default changed in only one of the two
// places would make the first setter skip or repeat a call.
GlState::GlState() {
    for (GLenum capability : kCapabilities) {
        glDisable(capability);
    }
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glCullFace(GL_BACK);
    // The world's axes are left-handed (y up, z forward), so outward faces wind clockwise on screen.
    glFrontFace(GL_CW);
    // Negative values pull fragments towards the viewer, so that with GL_LESS a surface lying on
    // another passes the depth test. It acts only while PolygonOffset is enabled.
    glPolygonOffset(-1.0f, -4.0f);
    // The alpha factors zero and one leave the target's alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(0);
    glBindVertexArray(0);
    for (GLenum unit = 0; unit < m_textures.size(); ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
}

void GlState::Set(Capability capability, bool on) {
    bool& enabled = m_enabled[static_cast<int>(capability)];
    if (enabled != on) {
        enabled = on;
        if (on) {
            glEnable(kCapabilities[static_cast<int>(capability)]);
        } else {
            glDisable(kCapabilities[static_cast<int>(capability)]);
        }
        Count();
    }
}

void GlState::SetDepthMask(bool on) {
    if (m_depthMask != on) {
        m_depthMask = on;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
        Count();
    }
}

void GlState::SetBlend(Blend blend) {
    if (m_blend != blend) {
        m_blend = blend;
        glBlendFuncSeparate(blend == Blend::Straight ? GL_SRC_ALPHA : GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO,
                            GL_ONE);
        Count();
    }
}

void GlState::UseProgram(const GlProgram& program) {
    if (m_program != program.m_id) {
        m_program = program.m_id;
        glUseProgram(program.m_id);
        Count();
    }
}

void GlState::BindVertexArray(unsigned int vao) {
    if (m_vao != vao) {
        m_vao = vao;
        glBindVertexArray(vao);
        Count();
    }
}

// `unit` must be 0 or 1. From the initial state, texture 7 on unit 1 costs two calls, then texture
// 9 on unit 1 costs one, and 9 again none. The early return leaves the active unit alone, so it
// may differ from `unit` afterwards.
void GlState::BindTexture(int unit, unsigned int texture) {
    if (m_textures[static_cast<std::size_t>(unit)] == texture) {
        return;
    }
    if (m_unit != unit) {
        m_unit = unit;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        Count();
    }
    m_textures[static_cast<std::size_t>(unit)] = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
    Count();
}

void GlState::DeleteTexture(unsigned int texture) {
    // GL itself unbinds a deleted texture from the current context's units, and the copy follows.
    for (unsigned int& bound : m_textures) {
        bound = bound == texture ? 0 : bound;
    }
    glDeleteTextures(1, &texture);
}

void GlState::DeleteVertexArray(unsigned int vao) {
    m_vao = m_vao == vao ? 0 : m_vao;
    glDeleteVertexArrays(1, &vao);
}

// On true the caller must issue the glUniform call at once, as the value is already remembered and
// counted. On false the program is not put into use, so a draw still needs UseProgram. `count` is
// at most 16, and a slot should keep one type, because only the first `count` floats are compared.
bool GlState::Changes(GlProgram& program, int slot, const float* values, int count) {
    GlProgram::Slot& held = program.m_slots[static_cast<std::size_t>(slot)];
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(float);
    // The comparison is by bits: 0.0 and -0.0 count as different, which costs just a spare call.
    if (held.location < 0 || (held.known && std::memcmp(held.value.data(), values, bytes) == 0)) {
        return false;
    }
    held.known = true;
    std::memcpy(held.value.data(), values, bytes);
    UseProgram(program);
    Count();
    return true;
}

void GlState::Uniform(GlProgram& program, int slot, float value) {
    if (Changes(program, slot, &value, 1)) {
        glUniform1f(program.m_slots[static_cast<std::size_t>(slot)].location, value);
    }
}

void GlState::Uniform(GlProgram& program, int slot, glm::vec2 value) {
    if (Changes(program, slot, &value.x, 2)) {
        glUniform2f(program.m_slots[static_cast<std::size_t>(slot)].location, value.x, value.y);
    }
}

void GlState::Uniform(GlProgram& program, int slot, glm::vec3 value) {
    if (Changes(program, slot, &value.x, 3)) {
        glUniform3f(program.m_slots[static_cast<std::size_t>(slot)].location, value.x, value.y, value.z);
    }
}

void GlState::Uniform(GlProgram& program, int slot, const glm::mat4& value) {
    if (Changes(program, slot, &value[0][0], 16)) {
        // glm stores matrices by column as GL expects, so nothing is transposed.
        glUniformMatrix4fv(program.m_slots[static_cast<std::size_t>(slot)].location, 1, GL_FALSE,
                           &value[0][0]);
    }
}

} // namespace engine
