#pragma once

#include "platform/render/material.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"

namespace scenes {

/// The level's screen: driving controls in the thumb corners, the HUD (clock, collision count,
/// hold countdown) and the level-complete, failed, out-of-terrain, pause and loading panels.
/// Built before the components that point at its widgets.
struct LevelUi {
    platform::Ref<platform::GameObject> canvas;
    /// Every on-screen driving control; the level controller hides it when the level ends.
    platform::Ref<platform::GameObject> controller;
    platform::Ref<platform::GameObject> arrowControlls;
    platform::Ref<platform::GameObject> steeringWheelControll;
    platform::Ref<platform::Image> steeringWheelPicture;
    platform::Ref<platform::Image> reverseIndicator;
    platform::TexturePtr driveSprite;
    platform::TexturePtr reverseSprite;

    platform::Ref<platform::Button> accelerator, brake, handbrake, reverse, steerLeft, steerRight;
    platform::Ref<platform::Button> camera, pause, horn, helper;
    platform::Ref<platform::Toggle> lights;
    /// Holding a finger here orbits the orbit camera.
    platform::Ref<platform::GameObject> dragArea;

    platform::Ref<platform::GameObject> timeDownMenu;
    platform::Ref<platform::GameObject> collisionsPanel;
    platform::Ref<platform::Text> clockText;
    platform::Ref<platform::Text> collisionCountText;
    platform::Ref<platform::GameObject> timerCountMen;
    platform::Ref<platform::Text> countDownText;

    platform::Ref<platform::GameObject> finishMenu;
    platform::Ref<platform::Text> finishScoreText, bestTime, currentTime;
    /// The coin balance in the level-complete card's title bar.
    platform::Ref<platform::Text> finishBalance;
    platform::Ref<platform::GameObject> star1, star2, star3;
    platform::Ref<platform::Button> nextButton, retryButton, exitButton;

    platform::Ref<platform::GameObject> failedMenu;
    platform::Ref<platform::Button> failedRetry, failedExit;
    platform::Ref<platform::GameObject> outOfTerrain;
    platform::Ref<platform::Button> terrainRetry, terrainExit;

    platform::Ref<platform::GameObject> pauseMenu;
    platform::Ref<platform::Text> allScore;
    platform::Ref<platform::Button> resumeButton, pauseRetry, pauseExit;

    platform::Ref<platform::GameObject> loadingScreen;
    platform::Ref<platform::GameObject> timermen;
    platform::Ref<platform::GameObject> startFade;
};

LevelUi buildLevelUi(platform::Scene& scene);

/// A small picture of one capital letter (the gear indicator's "D" and "R").
platform::TexturePtr makeLetterSprite(char letter, platform::Color color);

} // namespace scenes
