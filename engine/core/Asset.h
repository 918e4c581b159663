// Base of loaded assets (meshes, materials, sprites, fonts, clips) and the typed reference fields keep.
#pragma once

#include "engine/core/Object.h"

#include <cassert>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class AssetCache;

// An asset is an engine object: it has an instance id and its content path, and it is shared
// by every field and every copy that names it.
class Asset : public Object {
public:
    // The content path it was loaded from, as written in {"asset": "PATH"}.
    const std::string& Path() const { return m_path; }

protected:
    Asset() = default;

private:
    friend class AssetCache;
    std::string m_path;
};

// A field's reference to an asset of type T: shares the asset with the cache and every copy.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::nullptr_t) {}
    explicit AssetRef(std::shared_ptr<T> asset) : m_asset(std::move(asset)) {}

    T* Get() const { return m_asset.get(); }
    T* operator->() const {
        assert(m_asset && "AssetRef: no asset is set");
        return m_asset.get();
    }
    T& operator*() const {
        assert(m_asset && "AssetRef: no asset is set");
        return *m_asset;
    }
    explicit operator bool() const { return m_asset != nullptr; }
    const std::shared_ptr<T>& Shared() const { return m_asset; }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.m_asset == b.m_asset; }

private:
    std::shared_ptr<T> m_asset;
};

} // namespace engine
