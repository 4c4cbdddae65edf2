#pragma once
// The keys of an image page (Textures, Sprites, Graphics, Fonts, Tile 8s). The page takes them
// while it has the focus, ahead of the window's own shortcuts (Ctrl+Z there walks the maps).

class QKeyEvent;

struct ImagePageKey {
    enum Action { None, CancelTool, ClearSelection, First, Last, Command };
    Action action = None;
    int command = 0; // for Command: Undo, Redo, Copy, Cut, Paste or a tool's command
};

// Escape, Delete, Home, End, Ctrl+Z (Ctrl+Shift+Z redoes), Ctrl+Y, Ctrl+C, Ctrl+X, Ctrl+V and
// the tools' letters.
ImagePageKey imagePageKey(const QKeyEvent* event);
