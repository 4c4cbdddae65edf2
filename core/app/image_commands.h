#pragma once
// The commands of the image pages' tool bars (Textures, Sprites, Graphics, Fonts, Tile 8s and
// the palette page), their tooltips and their keys.

#include <string>

namespace imagecmd {
constexpr int Pen = 32807;
constexpr int Pipette = 32808;
constexpr int Fill = 32809;
constexpr int Line = 32878;
constexpr int Rectangle = 32815;
constexpr int RectangleSelection = 32813;
constexpr int Magnifier = 32931;
constexpr int Cut = 32810;
constexpr int Copy = 32811;
constexpr int Paste = 32812;
constexpr int Undo = 32905;
constexpr int Redo = 32906;
constexpr int Import = 32817;
constexpr int Export = 32816;
constexpr int InsertTexture = 32916;
constexpr int RemoveTexture = 32866;
constexpr int InsertSprite = 32914;
constexpr int RemoveSprite = 32897;
constexpr int UpdateSize = 32889;
constexpr int InsertGraphic = 32912;
constexpr int RemoveGraphic = 32918;
constexpr int DeleteCharacter = 32877;
} // namespace imagecmd

// The tool a tool command selects (0 Pen .. 6 Magnifying glass), or -1.
int drawToolOfCommand(int commandId);
int commandOfDrawTool(int tool);

// The string-table text of an image page command ("Pen", "Undo", ...); empty for others.
std::string imageCommandTooltip(int commandId);
// Its key in Qt's portable text ("P", "Ctrl+Z"); empty when it has none.
std::string imageCommandKey(int commandId);
// The tooltip with the key: "Pen (P)".
std::string imageCommandTooltipWithKey(int commandId);
