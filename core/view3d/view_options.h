#pragma once
// What the 3DEdit page's choices come to with the data at hand: the clock the view moves by,
// the floor and ceiling mode a request ends in, and which of the page's buttons work then.

#include "common/prompter.h"
#include "level/level_planes.h"

#include <cstdint>
#include <functional>

// Milliseconds of a steady clock. The view takes its clock as a function so that a test can
// drive the movement without waiting on real time.
using ViewClock = std::function<uint64_t()>;
uint64_t steadyClockMs();

// Plane textures need plane 2.
Prompt thirdPlaneMissingPrompt();

// The mode a click on a floor/ceiling button leaves: None while no maps are loaded; plane
// textures without the third plane are refused with the message and the current mode stays.
FloorCeilingMode chooseFloorCeilingMode(FloorCeilingMode wanted, FloorCeilingMode current,
                                        bool mapsLoaded, bool thirdPlaneEnabled,
                                        Prompter& prompter);

struct FloorCeilingButtons {
    bool editTextures = false;       // "Edit floor/ceiling textures"
    bool selectFloorCeiling = false; // "Select Floor/Ceiling"
};
// Colours are picked from the palette; textures only while there are walls to pick from.
FloorCeilingButtons floorCeilingButtons(FloorCeilingMode mode, bool wallsLoaded);
