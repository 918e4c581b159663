// Draws a RenderPlan and sprite batches with OpenGL ES 3.0 into the current context, keeps the GPU
// copies of meshes and textures (by their sources' stamps, made again when a source changes and
// freed once it is gone), counts draw calls and GL calls and reads finished frames back.
#pragma once

#include "engine/platform/Viewport.h"
#include "engine/render/GlState.h"
#include "engine/render/Image.h"
#include "engine/render/RenderPlan.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/UiBatch.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GlyphAtlas;
class GlyphPage;

class GlRenderer {
public:
    // Needs the context current; `contentDir` is where texture paths are read from.
    explicit GlRenderer(std::filesystem::path contentDir);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Frees the copies of sources that are gone, clears the whole surface (the bars beside the
    // picture turn black) and starts counting.
    void BeginFrame(unsigned int framebuffer, PixelSize surface, const PixelRect& viewport);
    // Paints the bars beside the picture with a dimmed sky, `top` at the top to `bottom` at the
    // bottom, in bands; nothing when the picture fills the surface.
    void FillBars(PixelSize surface, glm::vec3 top, glm::vec3 bottom);
    void Draw(const RenderPlan& plan);
    void Draw(const SpriteBatch& batch);
    // The UI's quads, whose screen of `screenSize` units fills the viewport.
    void Draw(const UiBatch& batch, glm::vec2 screenSize);
    int DrawCalls() const { return m_drawCalls; }
    // GL calls of the frame so far, counting every call a frame makes (none of the one-time set-up
    // when the renderer is made).
    int GlCalls() const { return static_cast<int>(m_state.Calls() - m_callsAtFrameStart); }

    // GPU copies kept: of meshes, and of pictures, glyph atlases and pages and texture files.
    std::size_t MeshCopies() const { return m_meshes.size(); }
    std::size_t TextureCopies() const {
        return m_textures.size() + m_atlases.size() + m_pictures.size() + m_pages.size();
    }

    // The picture in the viewport of `framebuffer`, rows from the top, fully opaque.
    Image ReadPixels(unsigned int framebuffer) const;

private:
    struct GpuMesh;
    // A batch's vertex array: the mesh's vertices and indices and the instances at `first` of the
    // instance buffer, pointed again only when the batch in its place changes.
    struct BatchArray {
        unsigned int vao = 0;
        std::uint64_t mesh = 0; // the mesh's Id
        std::uint32_t first = 0;
    };
    // A texture made from a picture, a glyph atlas or a glyph page, kept while its source lives.
    struct TextureCopy {
        unsigned int texture = 0;
        std::uint64_t version = 0;
        std::weak_ptr<const void> source;
    };
    using CopiesBySerial = std::unordered_map<std::uint64_t, TextureCopy>;

    void DrawPass(const RenderPlan& plan, const CameraPass& pass);
    void DrawBatches(const RenderPlan& plan, const CameraPass& pass, bool transparent);
    const BatchArray& ArrayFor(std::uint32_t index, const MeshBatch& batch, const GpuMesh& mesh);
    const GpuMesh& Upload(const Mesh& mesh);
    void FreeGone();
    void Stream(unsigned int buffer, const void* data, std::size_t bytes);
    unsigned int TextureFor(const RenderPlan& plan, int index);
    unsigned int AtlasTexture(const GlyphAtlas& atlas);
    unsigned int PictureTexture(const Image& picture);
    unsigned int PageTexture(const GlyphPage& page);
    void Count() { ++m_drawCalls; }
    void SetClearColor(glm::vec3 color);

    std::filesystem::path m_contentDir;
    // False when a shader did not build (the log says why); nothing is drawn then.
    bool m_ready = false;
    GlState m_state;
    std::unique_ptr<GlProgram> m_mesh;
    std::unique_ptr<GlProgram> m_shadow;
    std::unique_ptr<GlProgram> m_sky;
    std::unique_ptr<GlProgram> m_line;
    std::unique_ptr<GlProgram> m_sprite;
    std::unique_ptr<GlProgram> m_ui;

    std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> m_meshes;
    std::vector<BatchArray> m_batchArrays;
    std::unordered_map<std::string, unsigned int> m_textures;
    // By the stamps' serials.
    CopiesBySerial m_atlases;
    CopiesBySerial m_pictures;
    CopiesBySerial m_pages;
    unsigned int m_white = 0;
    unsigned int m_instanceBuffer = 0;
    unsigned int m_shadowBuffer = 0;
    unsigned int m_shadowQuad = 0;
    unsigned int m_shadowVao = 0;
    unsigned int m_lineBuffer = 0;
    unsigned int m_lineVao = 0;
    unsigned int m_spriteBuffer = 0;
    unsigned int m_spriteVao = 0;
    unsigned int m_emptyVao = 0;
    unsigned int m_uiBuffer = 0;
    unsigned int m_uiVao = 0;
    // Where the shadow array's instances start, in shadows; -1 before it is first pointed.
    std::int64_t m_shadowFirst = -1;
    glm::vec3 m_clearColor{-1.0f};

    PixelRect m_viewport;
    int m_drawCalls = 0;
    std::int64_t m_callsAtFrameStart = 0;
};

} // namespace engine
