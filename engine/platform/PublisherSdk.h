// The publisher's advertising and analytics SDK as far as the game uses it: the set-up call. This
// build has no SDK, so the call stands in for it and says so in the log.
#pragma once

namespace engine {

class PublisherSdk {
public:
    // Returns at once; nothing is awaited or reported back.
    static void Initialize();
};

} // namespace engine
