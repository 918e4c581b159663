// A mesh description file as a shared asset: fields name it as {"asset": "PATH"} for
// "meshes/PATH.json", and get the shape built once for every renderer that draws it.
#pragma once

#include "engine/core/Asset.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshAsset : public Asset {
public:
    MeshAsset(const MeshDesc& desc, std::shared_ptr<const Mesh> mesh)
        : m_desc(desc), m_mesh(std::move(mesh)) {}

    const MeshDesc& Desc() const { return m_desc; }
    // Shared with MeshLibrary, so equal descriptions under different names are one mesh.
    const std::shared_ptr<const Mesh>& GetMesh() const { return m_mesh; }

private:
    MeshDesc m_desc;
    std::shared_ptr<const Mesh> m_mesh;
};

} // namespace engine
