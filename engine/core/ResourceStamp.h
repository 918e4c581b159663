// What a cache of copies made from a resource (the renderer's textures and vertex buffers) keys it
// by: a serial number never handed out twice in a run, so memory reused by another resource never
// matches an old copy; a version its owner bumps when the contents change; and a token that expires
// when the resource goes, so the copy can be freed with it. Copying or moving a resource gives both
// sides fresh stamps: contents that were copied or taken away are not the ones the old copies hold.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

class ResourceStamp {
public:
    ResourceStamp() : m_serial(NextSerial()) {}
    ResourceStamp(const ResourceStamp& /*other*/) : m_serial(NextSerial()) {}
    ResourceStamp(ResourceStamp&& other) noexcept : m_serial(NextSerial()) { other.Renew(); }
    ResourceStamp& operator=(const ResourceStamp& other) {
        if (this != &other) {
            Renew();
        }
        return *this;
    }
    ResourceStamp& operator=(ResourceStamp&& other) noexcept {
        if (this != &other) {
            Renew();
            other.Renew();
        }
        return *this;
    }
    ~ResourceStamp() = default;

    std::uint64_t Serial() const { return m_serial; }
    std::uint64_t Version() const { return m_version; }
    // The contents changed in place.
    void Touch() { ++m_version; }
    // Expires when the resource is destroyed or gets a new stamp.
    std::weak_ptr<const void> Watch() const {
        if (!m_alive) {
            m_alive = std::make_shared<char>(0);
        }
        return m_alive;
    }

private:
    static std::uint64_t NextSerial();
    void Renew() {
        m_serial = NextSerial();
        m_version = 0;
        m_alive.reset();
    }

    std::uint64_t m_serial;
    std::uint64_t m_version = 0;
    mutable std::shared_ptr<const char> m_alive;
};

} // namespace engine
