#pragma once

#include <map>
#include <string>

#include "platform/scene/component.h"

namespace platform {

/// Named animation parameters and the current state of an object's animation. The state graph
/// itself is content; code sets parameters and asks for cross-fades.
class Animator final : public Component {
public:
    void setBool(const std::string& name, bool value) { mBools[name] = value; }
    /// False for a parameter never set.
    bool getBool(const std::string& name) const
    {
        auto it = mBools.find(name);
        return it != mBools.end() && it->second;
    }

    /// Starts blending into `state` over `normalizedTransition` of the state's length.
    void crossFade(const std::string& state, float normalizedTransition)
    {
        mState = state;
        mTransition = normalizedTransition;
    }
    const std::string& currentState() const { return mState; }
    float lastTransition() const { return mTransition; }

private:
    std::map<std::string, bool, std::less<>> mBools;
    std::string mState;
    float mTransition = 0.0f;
};

} // namespace platform
