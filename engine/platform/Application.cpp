/*
 * Holds the product name, built once on the first call.
 */
#include "engine/platform/Application.h"

namespace engine {

const std::string& Application::ProductName() {
    static const std::string name = "Topple";
    return name;
}

} // namespace engine
