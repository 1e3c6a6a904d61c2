#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace platform {

enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Escape, Return, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
    UpArrow, DownArrow, LeftArrow, RightArrow, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};      // pixels, origin bottom-left
    Vec2 deltaPosition{0.0f}; // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
enum class GamepadButton { South, East, West, North, Back, Start, LeftShoulder, RightShoulder,
                           DpadUp, DpadDown, DpadLeft, DpadRight, Count };

/// Keys, named axes, touches, mouse, tilt and gamepad as of the current frame. Backends and
/// tests feed raw state through the set…/touch… calls; beginFrame() turns it into this frame's
/// view (edges, phases, smoothed axes).
class Input {
public:
    static constexpr int kMouseFinger = 0;

    // Queries
    bool getKey(Key k) const { return mKeys[index(k)]; }
    bool getKeyDown(Key k) const { return mKeys[index(k)] && !mPrevKeys[index(k)]; }
    bool getKeyUp(Key k) const { return !mKeys[index(k)] && mPrevKeys[index(k)]; }
    bool anyKeyDown() const;
    /// "Horizontal", "Vertical" (smoothed), "Mouse X", "Mouse Y", "Mouse ScrollWheel".
    float getAxis(std::string_view name) const;
    float getAxisRaw(std::string_view name) const;
    int touchCount() const { return static_cast<int>(mTouches.size()); }
    const Touch& getTouch(int i) const { return mTouches.at(static_cast<std::size_t>(i)); }
    const std::vector<Touch>& touches() const { return mTouches; }
    /// Mouse buttons by number: 0 left, 1 right, 2 middle.
    bool getMouseButton(int b) const { return b >= 0 && b < 3 && mMouse[b]; }
    bool getMouseButtonDown(int b) const { return b >= 0 && b < 3 && mMouse[b] && !mPrevMouse[b]; }
    bool getMouseButtonUp(int b) const { return b >= 0 && b < 3 && !mMouse[b] && mPrevMouse[b]; }
    Vec2 mousePosition() const { return mMousePos; }
    /// Device tilt in g (x right, y up, z out of the screen); zero without a sensor.
    Vec3 acceleration() const { return mAcceleration; }
    bool gamepadConnected() const { return mGamepadConnected; }
    float gamepadAxis(GamepadAxis a) const { return mPad[static_cast<std::size_t>(a)]; }
    bool gamepadButton(GamepadButton b) const { return mPadButtons[static_cast<std::size_t>(b)]; }
    bool gamepadButtonDown(GamepadButton b) const
    {
        return mPadButtons[static_cast<std::size_t>(b)] && !mPrevPadButtons[static_cast<std::size_t>(b)];
    }

    // Feeding (backends and tests).
    /// A key (or button) pressed and released between two frames still reads as down for one frame.
    void setKey(Key k, bool down)
    {
        mRawKeys[index(k)] = down;
        mTappedKeys[index(k)] = mTappedKeys[index(k)] || down;
    }
    void setMouseButton(int b, bool down)
    {
        if (b < 0 || b >= 3) return;
        mRawMouse[b] = down;
        mTappedMouse[b] = mTappedMouse[b] || down;
    }
    void setMousePosition(Vec2 p) { mRawMousePos = p; }
    void addMouseScroll(float s) { mRawScroll += s; }
    void setAcceleration(Vec3 a) { mAcceleration = a; }
    void setGamepadConnected(bool c) { mGamepadConnected = c; }
    void setGamepadAxis(GamepadAxis a, float v) { mPad[static_cast<std::size_t>(a)] = v; }
    void setGamepadButton(GamepadButton b, bool down)
    {
        mRawPadButtons[static_cast<std::size_t>(b)] = down;
        mTappedPadButtons[static_cast<std::size_t>(b)] = mTappedPadButtons[static_cast<std::size_t>(b)] || down;
    }
    void fingerDown(int id, Vec2 p);
    void fingerMove(int id, Vec2 p);
    void fingerUp(int id);
    /// When on (the default), the left mouse button acts as finger 0.
    void setMouseAsTouch(bool on) { mMouseAsTouch = on; }
    /// Lifts every key, button and finger (focus lost).
    void releaseAll();

    // Engine internals.
    void beginFrame(float unscaledDt);

private:
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    struct Finger {
        int id;
        Vec2 position;
        Vec2 lastReported;
        bool down;
        bool reported;
    };

    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    // mTapped…: pressed since the last frame began, however briefly.
    std::array<bool, kKeys> mRawKeys{}, mTappedKeys{}, mKeys{}, mPrevKeys{};
    std::array<bool, 3> mRawMouse{}, mTappedMouse{}, mMouse{}, mPrevMouse{};
    Vec2 mRawMousePos{0.0f}, mMousePos{0.0f}, mMouseDelta{0.0f};
    float mRawScroll = 0.0f, mScroll = 0.0f;
    Vec3 mAcceleration{0.0f};
    bool mGamepadConnected = false;
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> mPad{};
    std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> mRawPadButtons{}, mTappedPadButtons{}, mPadButtons{},
        mPrevPadButtons{};
    std::vector<Finger> mFingers;
    std::vector<Touch> mTouches;
    bool mMouseAsTouch = true;
    bool mMouseFingerDown = false;
    float mHorizontal = 0.0f, mVertical = 0.0f;
};

} // namespace platform
