#pragma once

#include "platform/render/terrain.h"
#include "platform/scene/component.h"

namespace game {

/// Sets the terrain's detail distances from the saved quality when the scene starts.
class terrainsettings final : public platform::Component {
public:
    platform::Ref<platform::Terrain> mainterrain;

    void start() override;
};

} // namespace game
