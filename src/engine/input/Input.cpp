#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <deque>
#include <set>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct PendingTouch {
    int fingerId;
    TouchPhase phase;
    Vector2 position;
};

struct InputState {
    uint64_t hook = 0;
    std::vector<Touch> touches; // this frame, in finger-down order
    std::deque<PendingTouch> pending;
    std::vector<KeyCode> keysDown; // this frame
    std::vector<KeyCode> pendingKeys;
    std::set<KeyCode> keysHeld; // this frame
    // Key presses and releases in the order they came, applied at the next frame.
    std::vector<std::pair<KeyCode, bool>> pendingKeyChanges;
    Vector2 scrollDelta;   // this frame
    Vector2 pendingScroll; // for the next frame
    Vector2 mousePosition;
    bool touchSupported = false;
};

InputState& S() {
    static InputState state;
    return state;
}

// The reset also forgets the hook, which the engine's own reset drops; the start puts it back as the first hook
// of the input phase, ahead of the UI event system that objects install later.
const bool registered = Runtime::RegisterReset(
    "Input", [] { S() = InputState{}; }, Runtime::Phase::Engine);
const bool started = Runtime::RegisterStart(
    "Input", [](const EngineOptions&) { Input::Initialize(); }, Runtime::Phase::Engine);

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

bool IsUp(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

Touch* FindTouch(int fingerId) {
    auto& touches = S().touches;
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
    return it != touches.end() ? &*it : nullptr;
}

const Touch* FingerZero() {
    for (const Touch& touch : S().touches) {
        if (touch.fingerId == 0) {
            return &touch;
        }
    }
    return nullptr;
}

void Apply(const PendingTouch& event) {
    Touch* touch = FindTouch(event.fingerId);
    if (event.phase == TouchPhase::Began) {
        if (touch != nullptr) {
            Log::Warning("Input: finger {} began while already down; event dropped", event.fingerId);
            return;
        }
        S().touches.push_back({event.fingerId, event.position, {}, TouchPhase::Began});
        return;
    }
    if (touch == nullptr) {
        Log::Warning("Input: {} for finger {} that is not down; event dropped", PhaseName(event.phase), event.fingerId);
        return;
    }
    if (event.phase == TouchPhase::Stationary) {
        return;
    }
    touch->deltaPosition = event.position - touch->position;
    touch->position = event.position;
    touch->phase = event.phase;
}

} // namespace

void Input::Initialize() {
    uint64_t hook = S().hook;
    S() = InputState{};
    S().hook = hook;
    EnsureInstalled();
}

void Input::EnsureInstalled() {
    // Engine::Shutdown drops every hook, so a handle from an earlier run may be stale.
    if (S().hook != 0 && Engine::HasHook(S().hook)) {
        return;
    }
    S().hook = Engine::AddHook(FrameHook::Input, [] { BeginFrame(); });
}

void Input::BeginFrame() {
    auto& s = S();
    std::erase_if(s.touches, [](const Touch& t) { return IsUp(t.phase); });
    for (Touch& touch : s.touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    s.keysDown = std::move(s.pendingKeys);
    s.pendingKeys.clear();
    // A key pressed and released before one frame still reads held for none of it but down for that frame.
    for (const auto& [key, down] : s.pendingKeyChanges) {
        if (down) {
            s.keysHeld.insert(key);
        } else {
            s.keysHeld.erase(key);
        }
    }
    s.pendingKeyChanges.clear();
    s.scrollDelta = s.pendingScroll;
    s.pendingScroll = {};

    // One event per finger per frame, in injection order; a finger whose next event must wait holds back all its
    // later ones too, so a finger's events never reorder. A finger lifted this frame is dropped only on the
    // next, so a Began of the same finger waits a frame.
    std::set<int> advanced;
    std::set<int> held;
    std::deque<PendingTouch> later;
    for (const PendingTouch& event : s.pending) {
        int finger = event.fingerId;
        if (held.contains(finger)) {
            later.push_back(event);
            continue;
        }
        if (advanced.contains(finger)) {
            Touch* touch = FindTouch(finger);
            if (event.phase == TouchPhase::Moved && touch != nullptr && touch->phase == TouchPhase::Moved) {
                Vector2 step = event.position - touch->position;
                touch->position = event.position;
                touch->deltaPosition += step;
                continue;
            }
            held.insert(finger);
            later.push_back(event);
            continue;
        }
        Apply(event);
        advanced.insert(finger);
    }
    s.pending = std::move(later);

    if (const Touch* zero = FingerZero()) {
        s.mousePosition = zero->position;
    }
}

int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= TouchCount()) {
        Log::Warning("Input: touch {} asked for, {} down", index, TouchCount());
        return {};
    }
    return S().touches[static_cast<size_t>(index)];
}

bool Input::GetKeyDown(KeyCode key) {
    auto& keys = S().keysDown;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool Input::GetKey(KeyCode key) {
    return S().keysHeld.contains(key);
}

Vector2 Input::MouseScrollDelta() {
    return S().scrollDelta;
}

bool Input::GetMouseButtonDown(int button) {
    const Touch* zero = button == 0 ? FingerZero() : nullptr;
    return zero != nullptr && zero->phase == TouchPhase::Began;
}

bool Input::GetMouseButton(int button) {
    const Touch* zero = button == 0 ? FingerZero() : nullptr;
    return zero != nullptr && !IsUp(zero->phase);
}

bool Input::GetMouseButtonUp(int button) {
    const Touch* zero = button == 0 ? FingerZero() : nullptr;
    return zero != nullptr && IsUp(zero->phase);
}

Vector2 Input::MousePosition() {
    return S().mousePosition;
}

bool Input::TouchSupported() {
    return S().touchSupported;
}

void Input::SetTouchSupported(bool value) {
    S().touchSupported = value;
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    EnsureInstalled();
    S().pending.push_back({fingerId, phase, position});
}

void Input::InjectKeyDown(KeyCode key) {
    EnsureInstalled();
    S().pendingKeys.push_back(key);
    S().pendingKeyChanges.emplace_back(key, true);
}

void Input::InjectKeyUp(KeyCode key) {
    EnsureInstalled();
    S().pendingKeyChanges.emplace_back(key, false);
}

void Input::InjectScroll(Vector2 delta) {
    EnsureInstalled();
    S().pendingScroll += delta;
}

} // namespace engine
