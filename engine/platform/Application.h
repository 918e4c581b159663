// What the application calls itself, as screenshots and windows name it.
#pragma once

#include <string>

namespace engine {

class Application {
public:
    static const std::string& ProductName();
};

} // namespace engine
