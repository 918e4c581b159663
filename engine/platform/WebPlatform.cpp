/*
 * Runs the game on a page's canvas through Emscripten, with a WebGL 2 context. The constructor
 * sizes the canvas and registers browser callbacks, which translate touch, mouse and key events
 * into the queue in Shared, where the input back end finds them. Run hands the loop to the
 * browser, which calls RunFrame for its animation frames: that measures the time, fits the canvas
 * to the page and calls the game. The callbacks get Shared as a raw pointer, so the destructor
 * stops the loop and removes the listeners before letting go of it.
 */
#include "engine/platform/WebPlatform.h"

#include "engine/platform/HostInput.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";
// Browsers send a made-up mouse press after a touch; mouse input this soon after a touch is that echo.
constexpr double kTouchEchoMs = 800.0;

// Reads the browser's code for the key's physical place, not the character it types, so the
// keyboard layout does not matter. The offsets need Key to keep letters, digits and function keys
// consecutive: "KeyC" gives Key::A + 2, "Digit7" gives Key::Alpha0 + 7.
std::optional<Key> KeyFromCode(const char* code) {
    const std::string_view name(code);
    if (name.size() == 4 && name.starts_with("Key") && name[3] >= 'A' && name[3] <= 'Z') {
        return static_cast<Key>(static_cast<int>(Key::A) + (name[3] - 'A'));
    }
    if (name.size() == 6 && name.starts_with("Digit") && name[5] >= '0' && name[5] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[5] - '0'));
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        // "F12" gives 12 and so Key::F1 + 11. A name such as "Fn" parses as 0 and, like "F13",
        // falls through to the table, which has neither.
        const int number = std::atoi(code + 1);
        if (number >= 1 && number <= 12) {
            return static_cast<Key>(static_cast<int>(Key::F1) + number - 1);
        }
    }
    static const std::pair<std::string_view, Key> kNamed[] = {{"Space", Key::Space},
                                                              {"Enter", Key::Enter},
                                                              {"NumpadEnter", Key::Enter},
                                                              {"Escape", Key::Escape},
                                                              {"Tab", Key::Tab},
                                                              {"Backspace", Key::Backspace},
                                                              {"ArrowLeft", Key::LeftArrow},
                                                              {"ArrowRight", Key::RightArrow},
                                                              {"ArrowUp", Key::UpArrow},
                                                              {"ArrowDown", Key::DownArrow},
                                                              {"ShiftLeft", Key::LeftShift},
                                                              {"ShiftRight", Key::RightShift},
                                                              {"ControlLeft", Key::LeftControl},
                                                              {"ControlRight", Key::RightControl}};
    for (const auto& [named, key] : kNamed) {
        if (name == named) {
            return key;
        }
    }
    return std::nullopt;
}

} // namespace

// What the page's callbacks and the input back end share; the back end may outlive the platform.
struct WebPlatform::Shared : HostEvents {
    int context = 0;
    float aspect = 9.0f / 16.0f;
    // Canvas size in device pixels; 0 by 0 until the first Resize, which therefore sets the
    // canvas.
    PixelSize surface;
    // The same canvas in CSS pixels, the unit in which pointer positions arrive.
    PixelSize css;
    // The finger being followed; other fingers are ignored until it lifts.
    std::optional<long> touch;
    bool mouseDown = false;
    // Far enough in the past that mouse input before the first touch is not taken for an echo.
    double lastTouchMs = -1e9;
    FrameFunction frame;
    double lastFrameMs = 0.0;
    bool running = false;
    bool hidden = false;

    // Sizes the canvas to its place on the page at the device's pixel ratio.
    void Resize() {
        double width = 0.0;
        double height = 0.0;
        emscripten_get_element_css_size(kCanvas, &width, &height);
        // A ratio below 1, as on a zoomed-out page, is raised to 1. A canvas of 360 by 640 CSS
        // pixels at ratio 2.5 becomes 900 by 1600 device pixels; the floor of 1 on the sizes keeps
        // a collapsed canvas from reaching zero.
        const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
        css = {std::max(1, static_cast<int>(std::lround(width))),
               std::max(1, static_cast<int>(std::lround(height)))};
        const PixelSize wanted{std::max(1, static_cast<int>(std::lround(width * ratio))),
                               std::max(1, static_cast<int>(std::lround(height * ratio)))};
        // Setting a canvas's size clears it, even to the same size, so it is done on a change
        // only.
        if (wanted != surface) {
            emscripten_set_canvas_element_size(kCanvas, wanted.width, wanted.height);
            surface = wanted;
        }
    }
    PixelRect Viewport() const override { return GameViewportFor(surface, aspect); }
    glm::vec2 Pointer(double cssX, double cssY) const {
        return WindowToViewport({static_cast<float>(cssX), static_cast<float>(cssY)}, css, surface,
                                Viewport());
    }
};

namespace {

WebPlatform::Shared& SharedOf(void* data) {
    return *static_cast<WebPlatform::Shared*>(data);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    WebPlatform::Shared& shared = SharedOf(data);
    shared.lastTouchMs = emscripten_get_now();
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        if (point.isChanged == 0) {
            continue;
        }
        const glm::vec2 at =
            shared.Pointer(static_cast<double>(point.targetX), static_cast<double>(point.targetY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // A second finger is ignored while the first is down and does not take over when the
            // first lifts, since following starts at a touch start.
            if (!shared.touch) {
                shared.touch = point.identifier;
                shared.queue.push_back(InputEvent::PointerDown(at));
            }
        } else if (shared.touch && *shared.touch == point.identifier) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                shared.queue.push_back(InputEvent::PointerMove(at));
            } else {
                // A lifted and a cancelled touch both end here, so a press the browser takes away
                // still gets its release.
                shared.touch.reset();
                shared.queue.push_back(InputEvent::PointerUp(at));
            }
        }
    }
    // Handled here, so the page neither scrolls nor zooms.
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    WebPlatform::Shared& shared = SharedOf(data);
    // A mouse press that comes while a finger is followed, or say 300 ms after the last touch
    // event, is swallowed, so one tap does not press twice.
    if (shared.touch || emscripten_get_now() - shared.lastTouchMs < kTouchEchoMs) {
        return EM_TRUE;
    }
    const glm::vec2 at =
        shared.Pointer(static_cast<double>(event->targetX), static_cast<double>(event->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (event->button == 0 && !shared.mouseDown) {
            shared.mouseDown = true;
            shared.queue.push_back(InputEvent::PointerDown(at));
        }
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (event->button == 0 && shared.mouseDown) {
            shared.mouseDown = false;
            shared.queue.push_back(InputEvent::PointerUp(at));
        }
    } else {
        shared.queue.push_back(InputEvent::PointerMove(at));
    }
    return EM_TRUE;
}

// A press that leaves the canvas ends where it left, as a lifted finger would.
EM_BOOL OnMouseLeave(int /*type*/, const EmscriptenMouseEvent* event, void* data) {
    WebPlatform::Shared& shared = SharedOf(data);
    // Mouse-up is listened for on the canvas, so a release outside it goes unheard; without this
    // the flag would stay set and OnMouse would drop the next press.
    if (shared.mouseDown) {
        shared.mouseDown = false;
        shared.queue.push_back(InputEvent::PointerUp(
            shared.Pointer(static_cast<double>(event->targetX), static_cast<double>(event->targetY))));
    }
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* event, void* data) {
    const std::optional<Key> key = KeyFromCode(event->code);
    // Repeats queue nothing but still reach the test below, so a held arrow key does not scroll
    // the page. An unmapped key matches none of the keys there and is left to the browser.
    if (key && event->repeat == 0) {
        SharedOf(data).queue.push_back(type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::KeyDown(*key)
                                                                        : InputEvent::KeyUp(*key));
    }
    // Only the keys that would scroll the page are kept from it; reload and the rest still work.
    const bool scrolls = key == Key::Space || key == Key::UpArrow || key == Key::DownArrow ||
                         key == Key::LeftArrow || key == Key::RightArrow;
    return scrolls ? EM_TRUE : EM_FALSE;
}

// A hidden page runs no frames; when it shows again the time it was away is dropped.
EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* data) {
    WebPlatform::Shared& shared = SharedOf(data);
    shared.hidden = event->hidden != 0;
    // Restarting the clock is what drops the absence: after 30 s away the next frame gets just the
    // time since the return.
    shared.lastFrameMs = emscripten_get_now();
    return EM_FALSE;
}

void RunFrame(void* data) {
    WebPlatform::Shared& shared = SharedOf(data);
    const double now = emscripten_get_now();
    // A hidden page gets no animation frames in most browsers; where it still does, they wait.
    if (shared.hidden) {
        return;
    }
    const auto delta = static_cast<float>(std::max(0.0, now - shared.lastFrameMs) / 1000.0);
    shared.lastFrameMs = now;
    // Done before the frame, because resizing after it would wipe the picture just drawn. There is
    // no swap call: the browser presents the canvas once this callback returns.
    shared.Resize();
    if (!shared.frame(delta)) {
        // Tells the destructor that the loop is already cancelled.
        shared.running = false;
        emscripten_cancel_main_loop();
    }
}

} // namespace

std::unique_ptr<WebPlatform> WebPlatform::Open(const WindowSettings& settings, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // The game's own readers (a screenshot, a capture) read the picture in the frame that drew it.
    attributes.preserveDrawingBuffer = settings.keepPicture ? EM_TRUE : EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    // Valid handles are positive; zero or a negative error code means failure.
    if (context <= 0) {
        error = "this browser offers no WebGL 2";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    return std::unique_ptr<WebPlatform>(new WebPlatform(static_cast<int>(context), settings));
}

WebPlatform::WebPlatform(int context, const WindowSettings& settings) : m_shared(std::make_shared<Shared>()) {
    m_shared->context = context;
    m_shared->aspect = settings.aspect;
    // Gives the sizes real values before a callback or FramebufferSize can use them.
    m_shared->Resize();
    void* data = m_shared.get();
    emscripten_set_touchstart_callback(kCanvas, data, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, data, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, data, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, data, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, data, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, data, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(kCanvas, data, EM_TRUE, OnMouse);
    emscripten_set_mouseleave_callback(kCanvas, data, EM_TRUE, OnMouseLeave);
    // Keys are heard on the window, because a canvas gets key events only while it has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, data, EM_TRUE, OnKey);
    EmscriptenVisibilityChangeEvent visibility{};
    // The event reports changes only, so a page opened in a background tab has to be asked once.
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS) {
        m_shared->hidden = visibility.hidden != 0;
    }
    emscripten_set_visibilitychange_callback(data, EM_FALSE, OnVisibility);
}

// The loop and the listeners hold the raw Shared pointer, so they go first, and the context the
// frames draw with goes last. The removal also covers listeners registered elsewhere through
// Emscripten's HTML5 API.
WebPlatform::~WebPlatform() {
    if (m_shared->running) {
        emscripten_cancel_main_loop();
    }
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(m_shared->context);
}

void WebPlatform::Run(const FrameFunction& frame) {
    // Copied, because RunFrame goes on calling it after the call to Run has been left.
    m_shared->frame = frame;
    m_shared->lastFrameMs = emscripten_get_now();
    m_shared->running = true;
    // The 0 asks for the browser's own animation-frame rate. EM_TRUE simulates an endless loop by
    // throwing out of this call, so code after Run is not reached.
    emscripten_set_main_loop_arg(RunFrame, m_shared.get(), 0, EM_TRUE);
}

PixelSize WebPlatform::FramebufferSize() const {
    return m_shared->surface;
}

PixelRect WebPlatform::GameViewport() const {
    return m_shared->Viewport();
}

// A pixel ratio of 2.5 gives 240. Unlike in Resize the ratio has no floor, so 0.8 gives 76.8.
float WebPlatform::Dpi() const {
    // CSS counts 96 pixels to the inch; the device packs its pixel ratio as many into each.
    return static_cast<float>(96.0 * emscripten_get_device_pixel_ratio());
}

std::unique_ptr<InputBackend> WebPlatform::CreateInput() {
    // The density is taken once, here; a later change of the pixel ratio does not reach this back
    // end.
    return std::make_unique<HostInput>(m_shared, Dpi());
}

} // namespace engine
