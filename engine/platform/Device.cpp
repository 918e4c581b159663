/*
 * Answers from the newest live Simulation, or with plain defaults when there is none. Each
 * Simulation remembers the one it replaced, so nested ones must be destroyed in reverse order of
 * creation.
 */
#include "engine/platform/Device.h"

namespace engine {

Device::Simulation* Device::s_simulation = nullptr;

std::optional<std::string> Device::SecureSetting(std::string_view name) {
    if (s_simulation != nullptr) {
        auto it = s_simulation->m_secureSettings.find(name);
        return it == s_simulation->m_secureSettings.end() ? std::optional<std::string>("") : it->second;
    }
    return std::string();
}

std::filesystem::path Device::HostPath(std::string_view devicePath) {
    if (s_simulation == nullptr) {
        return std::filesystem::path(devicePath);
    }
    // Joining an absolute path would discard m_root, so its root is cut off first: /data/id under
    // /tmp/d becomes /tmp/d/data/id.
    return s_simulation->m_root / std::filesystem::path(devicePath).relative_path();
}

Device::Simulation::Simulation(std::filesystem::path root,
                               std::map<std::string, std::optional<std::string>, std::less<>> secureSettings)
    : m_root(std::move(root)), m_secureSettings(std::move(secureSettings)), m_previous(s_simulation) {
    s_simulation = this;
}

Device::Simulation::~Simulation() {
    s_simulation = m_previous;
}

} // namespace engine
