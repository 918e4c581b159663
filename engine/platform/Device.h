// Device identity services: the platform's secure settings and files named by their path on the device.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Device {
public:
    // The secure setting `name` as the platform keeps it; nullopt when the platform answers with no
    // text at all. Desktop and web keep no secure settings: every name answers the empty text.
    static std::optional<std::string> SecureSetting(std::string_view name);
    // Where the file that the device knows as `devicePath` is found on this machine.
    static std::filesystem::path HostPath(std::string_view devicePath);

    // Stands in for a device while it lives (headless runs and tests): the secure settings it
    // answers with, and a folder that takes the place of the device's root folder.
    class Simulation {
    public:
        explicit Simulation(
            std::filesystem::path root,
            std::map<std::string, std::optional<std::string>, std::less<>> secureSettings = {});
        ~Simulation();
        Simulation(const Simulation&) = delete;
        Simulation& operator=(const Simulation&) = delete;

    private:
        friend class Device;
        std::filesystem::path m_root;
        std::map<std::string, std::optional<std::string>, std::less<>> m_secureSettings;
        Simulation* m_previous;
    };

private:
    static Simulation* s_simulation;
};

} // namespace engine
