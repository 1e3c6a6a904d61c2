#include "scenes/failure_screen.h"

#include "platform/engine.h"
#include "platform/strings.h"
#include "scenes/ui_builders.h"

namespace scenes {

namespace {
// Where "back" leads: the main menu, which holds no level or vehicle data of its own.
constexpr const char* kMenuScene = "MapChoose";
constexpr std::size_t kDetailBytes = 400;
} // namespace

void buildFailureScreen(platform::Scene& scene, const std::string& sceneName, const std::string& error)
{
    using namespace ui;
    platform::Engine& engine = scene.engine();
    platform::GameObject& canvas = ui::canvas(scene, "FailureCanvas");
    platform::GameObject& box = panel(canvas, "Failure", at({0.5f, 0.5f}, {0, 0}, {1000, 520})).gameObject();
    text(box, "Title", "This part of the game could not be loaded", pinned({0.5f, 1}, {0, -30}, {940, 60}), 38.0f).bold = true;
    text(box, "Explanation",
         "Its data files have a fault. Reinstalling the game puts them right; the log file names the fault.",
         pinned({0.5f, 1}, {0, -100}, {900, 80}), 26.0f);
    // The box holds a few lines; the whole message is in the log.
    auto& detail = text(box, "Detail", platform::quotable(error, kDetailBytes), pinned({0.5f, 1}, {0, -200}, {900, 150}), 20.0f);
    detail.color = palette::kWarn;

    // The menu itself failing leaves only the way out.
    const bool menuFailed = sceneName == kMenuScene;
    if (!menuFailed)
        button(box, "MenuButton", "BACK TO MENU", pinned({0.5f, 0}, {-190, 40}, {340, 90}), palette::kAccept)
            .onClick.add([&engine] { engine.scenes().loadScene(kMenuScene); });
    button(box, "QuitButton", "QUIT", pinned({0.5f, 0}, {menuFailed ? 0.0f : 190.0f, 40}, {340, 90}), palette::kQuiet)
        .onClick.add([&engine] { engine.app().quit(); });
}

} // namespace scenes
