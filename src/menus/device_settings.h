#pragma once

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/ui/widgets.h"

namespace game {

/// Settings of a phone: vibration on or off, how much room the saved progress takes, EXPORT of
/// it as a file and IMPORT of one (another phone's), and a word when the browser may clear it.
/// After an import the screen is built again on CLOSE, so that it shows the progress taken in.
class DeviceSettings final : public platform::Component {
public:
    platform::Ref<platform::GameObject> panel;
    platform::Ref<platform::Toggle> vibration;
    platform::Ref<platform::Text> size, status, storageNotice;

    void start() override;
    void update() override;

    void Export();
    void Import();
    void Close();

    /// "12 KB", "1.4 MB": the saved progress's size as settings shows it.
    static std::string sizeLabel(std::uintmax_t bytes);

private:
    void showSize();
    void imported(const std::string& path);

    bool mImported = false;
};

} // namespace game
