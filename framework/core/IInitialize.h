// Something set up by one call once it exists.
#pragma once

namespace Zor {

class IInitialize {
public:
    virtual ~IInitialize() = default;
    virtual void Initialize() = 0;
};

} // namespace Zor
