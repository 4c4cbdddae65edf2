/*
 * Small helpers that turn 3DEdit page choices into state: a millisecond clock, the prompt shown
 * when plane textures lack plane 2, the floor/ceiling mode a request ends in, and which buttons a
 * mode enables.
 */
#include "view3d/view_options.h"

#include <chrono>

uint64_t steadyClockMs() {
    using namespace std::chrono;
    // A steady clock never jumps with wall-clock changes. Its epoch is arbitrary, so only
    // differences between readings mean anything.
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

Prompt thirdPlaneMissingPrompt() {
    return {"3rd plane is missing!",
            "You need to activate the 3rd plane to use multiple floor and ceiling textures!",
            PromptIcon::Exclamation};
}

FloorCeilingMode chooseFloorCeilingMode(FloorCeilingMode wanted, FloorCeilingMode current,
                                        bool mapsLoaded, bool thirdPlaneEnabled,
                                        Prompter& prompter) {
    if (!mapsLoaded)
        return FloorCeilingMode::None;
    // When the mode is refused, the prompter is asked and the current mode is kept unchanged.
    if (!floorCeilingModeUsable(wanted, thirdPlaneEnabled)) {
        prompter.ask(thirdPlaneMissingPrompt());
        return current;
    }
    return wanted;
}

FloorCeilingButtons floorCeilingButtons(FloorCeilingMode mode, bool wallsLoaded) {
    switch (mode) {
    case FloorCeilingMode::None:
        return {};
    case FloorCeilingMode::Colours:
        return {false, true};
    case FloorCeilingMode::SingleTextures:
        return {false, wallsLoaded};
    case FloorCeilingMode::PlaneTextures:
        return {true, wallsLoaded};
    }
    // Reached only for a value outside the four enumerators, which then enables nothing.
    return {};
}
