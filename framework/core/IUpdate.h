// Something stepped once per frame with the frame time in seconds.
#pragma once

namespace Zor {

class IUpdate {
public:
    virtual ~IUpdate() = default;
    virtual void Update(float deltaTime) = 0;
};

} // namespace Zor
