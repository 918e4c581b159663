// Something that releases what it holds on request, and may be used again afterwards.
#pragma once

namespace Zor {

class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    virtual void Destroy() = 0;
};

} // namespace Zor
