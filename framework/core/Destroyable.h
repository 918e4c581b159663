// Destroys an IDestroyable that may be missing.
#pragma once

#include "framework/core/IDestroyable.h"

namespace Zor::Utils {

class Destroyable {
public:
    static void Destroy(IDestroyable* obj) {
        if (obj != nullptr) {
            obj->Destroy();
        }
    }
};

} // namespace Zor::Utils
