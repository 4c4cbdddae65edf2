/*
 * Maps the image pages' command ids to tooltip texts and keys, and maps draw tools to their
 * commands. find searches kImageCommands in order. The position in kToolCommands is the tool
 * number, from Pen 0 to Magnifier 6, so drawToolOfCommand and commandOfDrawTool undo each other
 * for those seven ids.
 */
#include "app/image_commands.h"

#include <iterator>

namespace {

struct ImageCommand {
    int id;
    const char* tooltip;
    // Empty for commands that have no key.
    const char* key;
};

const ImageCommand kImageCommands[] = {
    {imagecmd::Pen, "Pen", "P"},
    {imagecmd::Pipette, "Pipette", "I"},
    {imagecmd::Fill, "Fill", "F"},
    {imagecmd::Line, "Line", "L"},
    {imagecmd::Rectangle, "Rectangle", "R"},
    {imagecmd::RectangleSelection, "Rectangle Selection", "S"},
    {imagecmd::Magnifier, "Magnifying glass", "M"},
    {imagecmd::Cut, "Cut", "Ctrl+X"},
    {imagecmd::Copy, "Copy", "Ctrl+C"},
    {imagecmd::Paste, "Paste", "Ctrl+V"},
    {imagecmd::Undo, "Undo", "Ctrl+Z"},
    {imagecmd::Redo, "Redo", "Ctrl+Y"},
    {imagecmd::Import, "Import", ""},
    {imagecmd::Export, "Export", ""},
    {imagecmd::InsertTexture, "Insert a new texture after the current one", ""},
    {imagecmd::RemoveTexture, "Remove the current texture", ""},
    {imagecmd::InsertSprite, "Insert a new sprite after the current one", ""},
    {imagecmd::RemoveSprite, "Remove the current sprite", ""},
    {imagecmd::UpdateSize, "Update size", ""},
    {imagecmd::InsertGraphic, "Insert a new graphic after the current one", ""},
    {imagecmd::RemoveGraphic, "Remove the current graphic", ""},
    {imagecmd::DeleteCharacter, "Delete", ""},
};

// Reordering this list renumbers the tools.
const int kToolCommands[] = {imagecmd::Pen,      imagecmd::Pipette,   imagecmd::Fill,
                             imagecmd::Line,     imagecmd::Rectangle, imagecmd::RectangleSelection,
                             imagecmd::Magnifier};

const ImageCommand* find(int id) {
    for (const ImageCommand& command : kImageCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

} // namespace

int drawToolOfCommand(int commandId) {
    for (int tool = 0; tool < int(std::size(kToolCommands)); ++tool)
        if (kToolCommands[tool] == commandId)
            return tool;
    // Ids outside the seven tool commands give -1.
    return -1;
}

int commandOfDrawTool(int tool) {
    // An out-of-range tool gives 0, which is no command in these tables.
    return tool >= 0 && tool < int(std::size(kToolCommands)) ? kToolCommands[tool] : 0;
}

std::string imageCommandTooltip(int commandId) {
    const ImageCommand* command = find(commandId);
    return command ? command->tooltip : "";
}

std::string imageCommandKey(int commandId) {
    const ImageCommand* command = find(commandId);
    return command ? command->key : "";
}

std::string imageCommandTooltipWithKey(int commandId) {
    const std::string key = imageCommandKey(commandId);
    const std::string text = imageCommandTooltip(commandId);
    // "Pen" with "P" gives "Pen (P)". "Import" has no key and stays "Import"; an unknown id gives
    // an empty string.
    return key.empty() ? text : text + " (" + key + ")";
}
