// The GL state and the shader programs as the renderer last set them, so that a frame issues a call
// only when a value changes; counts every call it issues.
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace engine {

class GlState;

// A linked vertex and fragment shader with the locations of its uniforms, looked up once at link.
// A uniform is set through the GlState, which skips values the program already holds.
class GlProgram {
public:
    // `uniforms` are named in the order their slots are numbered; each of `samplers` is bound to
    // the texture unit at its place in the list.
    GlProgram(std::string_view vertex, std::string_view fragment, std::initializer_list<const char*> uniforms,
              std::initializer_list<const char*> samplers = {});
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // 0 when a shader did not build or link (the log says why).
    unsigned int Id() const { return m_id; }

private:
    friend class GlState;
    struct Slot {
        int location = -1;
        bool known = false;
        std::array<float, 16> value{};
    };
    unsigned int m_id = 0;
    std::vector<Slot> m_slots;
};

class GlState {
public:
    enum class Capability : std::uint8_t { DepthTest, Blend, CullFace, PolygonOffset, Count };
    // Straight alpha for the scene, premultiplied for the UI; both keep the picture opaque.
    enum class Blend : std::uint8_t { Straight, Premultiplied };

    // Puts the context into the renderer's fixed settings and learns every cached value.
    GlState();

    void Set(Capability capability, bool on);
    void SetDepthMask(bool on);
    void SetBlend(Blend blend);
    void UseProgram(const GlProgram& program);
    void BindVertexArray(unsigned int vao);
    void BindTexture(int unit, unsigned int texture);
    // Deletes through the state, so that a name GL hands out again is never taken as still bound.
    void DeleteTexture(unsigned int texture);
    void DeleteVertexArray(unsigned int vao);

    // Sets a uniform of `program`, making it the program in use.
    void Uniform(GlProgram& program, int slot, float value);
    void Uniform(GlProgram& program, int slot, glm::vec2 value);
    void Uniform(GlProgram& program, int slot, glm::vec3 value);
    void Uniform(GlProgram& program, int slot, const glm::mat4& value);

    // Calls issued so far; the renderer adds the ones it makes itself with Count.
    std::int64_t Calls() const { return m_calls; }
    void Count(int calls = 1) { m_calls += calls; }

private:
    // Whether the slot of the program in use takes `values`, remembering them when not.
    bool Changes(GlProgram& program, int slot, const float* values, int count);

    std::array<bool, static_cast<int>(Capability::Count)> m_enabled{};
    bool m_depthMask = true;
    Blend m_blend = Blend::Straight;
    unsigned int m_program = 0;
    unsigned int m_vao = 0;
    int m_unit = 0;
    std::array<unsigned int, 2> m_textures{};
    std::int64_t m_calls = 0;
};

} // namespace engine
