// The handheld device's standard vibration.
#pragma once

namespace engine {

class Handheld {
public:
    // One standard vibration: Android's vibrator service, the browser's vibration API on the web;
    // nothing on machines without a vibrator (desktop, headless).
    static void Vibrate();
};

} // namespace engine
