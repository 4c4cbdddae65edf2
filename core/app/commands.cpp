/*
 * Maps command ids to their tooltip texts through a fixed table and can cut a tooltip to the
 * length a request allows.
 */
#include "app/commands.h"

#include <utility>

std::string commandTooltip(int id) {
    // The table is built once. The first entry with a matching id wins, and an id with no entry
    // gives an empty string.
    static const std::pair<int, const char*> kTooltips[] = {
        {command::LoadAll, "Load All"},
        {command::SaveAll, "Save all changes (only when Load All was used)"},
        {command::LoadMaps, "Load Maps"},
        {command::SaveMaps, "Save Maps"},
        {command::LoadWalls, "Load Walls"},
        {command::SaveWalls, "Save Walls"},
        {command::LoadSprites, "Load Sprites"},
        {command::SaveSprites, "Save Sprites"},
        {command::LoadVgaGraph, "Load VGAGRAPH parts"},
        {command::SaveVgaGraph, "Save VGAGRAPH parts"},
        {command::LoadSounds, "Load Sounds"},
        {command::SaveSounds, "Save sounds"},
        {command::LoadMusic, "Load music"},
        {command::SaveMusic, "Save music"},
        {command::ShowAbout, "Show infos about Tessarand!"},
        {command::PrevLevel, "Prev Level"},
        {command::NextLevel, "Next Level"},
        {command::GotoLevel, "Goto Level"},
        {command::InsertSound, "Insert a new sound after the current one"},
        {command::RemoveSound, "Remove the current sound"},
        {command::ImportSound, "Import"},
        {command::ExportSound, "Export"},
        {command::PlaySoundOnScrolling, "Play Sound on Scrolling"},
    };
    for (const auto& [commandId, text] : kTooltips)
        if (commandId == id)
            return text;
    return {};
}

std::string tooltipForRequest(int id, bool wideRequest) {
    // Wide requests keep at most 159 characters and others at most 79. Shorter texts such as "Load
    // All" come back whole, and an empty tooltip stays empty.
    return commandTooltip(id).substr(0, wideRequest ? 159 : 79);
}
