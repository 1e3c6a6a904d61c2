/*
 * Finds the level's cameras by tag, keeps them in Cams and enables the one CameraID points at.
 * start() launches a routine that fills slot 0 before a short wait and the other slots after it,
 * then runs the enabling pass and sets mReady. NextCam() changes CameraID and runs the same pass
 * again.
 */
#include "cameras/camera_manager.h"

#include "platform/engine.h"
#include "platform/strings.h"

namespace game {

namespace {
struct SlotInfo {
    const char* tag;
    const char* missingLine;
};
constexpr SlotInfo kSlotInfo[CameraManager::kSlots] = {
    {"MainCamera", "Please drag ManCamera prefab to scene"},
    {"Camera1", "Please add dashboard camera to car"},
    {"Camera2", "Please add top view camera to car"},
    {"Camera3", "Please add front view camera to car"},
    {"Camera4", "Please add orbit view camera to car"},
};
} // namespace

void CameraManager::start()
{
    if (static_cast<int>(Cams.size()) < kSlots)
        log().error(platform::format("CameraManager on '%s' has %d camera slots, needs %d: only the first %d are filled",
                                     gameObject().name().c_str(), static_cast<int>(Cams.size()), kSlots,
                                     static_cast<int>(Cams.size())));
    startRoutine(collectCameras());
}

platform::Routine CameraManager::collectCameras()
{
    fillSlot(0, kSlotInfo[0].tag, kSlotInfo[0].missingLine);
    co_await platform::wait(kLookupDelay);
    for (int slot = 1; slot < kSlots; ++slot) fillSlot(slot, kSlotInfo[slot].tag, kSlotInfo[slot].missingLine);
    enableSelected();
    mReady = true;
}

void CameraManager::fillSlot(int slot, const char* tag, const char* missingLine)
{
    // A tag with no object leaves its slot as it was, and the routine goes on to the next one.
    platform::GameObject* holder = scene().findWithTag(tag);
    if (!holder) {
        log().warning(missingLine);
        return;
    }
    // A short list is a scene error, reported once at start-up; the slots it has are filled.
    if (slot < static_cast<int>(Cams.size())) Cams[static_cast<std::size_t>(slot)] = holder->getComponent<platform::Camera>();
}

void CameraManager::enableSelected()
{
    // Switching all off first means a camera held in two slots still ends up on.
    for (const auto& cam : Cams)
        if (cam) cam->setEnabled(false);
    if (CameraID >= 0 && CameraID < static_cast<int>(Cams.size())) {
        if (const auto& selected = Cams[static_cast<std::size_t>(CameraID)]) selected->setEnabled(true);
    }
}

void CameraManager::NextCam()
{
    // With five slots, 3 goes to 4 and 4 to 0. The cast comes before the subtraction, so an empty
    // list gives -1 and CameraID becomes 0.
    if (CameraID < static_cast<int>(Cams.size()) - 1) ++CameraID;
    else CameraID = 0;
    enableSelected();
}

} // namespace game
