#pragma once
// The open game data and what every page shares about it: the archives, the document state
// (loaded, changed and locked flags, current map), the settings, the current palette, the tile
// vocabulary with its symbols, and the undo history of the maps. Pages and controls get this
// object (or the part they edit), never the main window; they hear of changes through its
// signals.

#include "app/document_state.h"
#include "app/settings.h"
#include "common/file_stamp.h"
#include "common/game_file_path.h"
#include "common/prompter.h"
#include "common/signal.h"
#include "document/pens.h"
#include "image/nearest_color.h"
#include "image/palette.h"
#include "level/builtin_resources.h"
#include "level/symbol_image.h"
#include "level/tile_vocabulary.h"
#include "maps/map_set.h"
#include "music/music_archive.h"
#include "music/song_edits.h"
#include "pagefile/page_file.h"
#include "undo/undo_history.h"
#include "vgagraph/graphics_archive.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Document {
public:
    explicit Document(Prompter& prompter);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Chooses where the settings live (app/definition_folders.h; userConfigFolder is the user's
    // configuration folder, empty when there is none), then reads the settings, the extension
    // table, the built-in level and screen, the start-up extension's map objects and palette,
    // and the lists the Config page offers.
    void startUp(const std::filesystem::path& programFolder,
                 const std::filesystem::path& userConfigFolder = {});
    // Writes the settings and the extension table back, once, unless the folder for them could
    // not be made; tells the user when they cannot be written.
    void shutDown();

    Prompter& prompter() { return *m_prompter; }
    // Where "Tessarand.ini", "extensions.txt", MapObjects/ and palette/ are read and written:
    // next to the program for a portable copy, else the user's configuration folder.
    const std::filesystem::path& programFolder() const { return m_programFolder; }
    // The shipped files (built-in level and screen, shipped definitions); never written.
    const std::filesystem::path& shippedFolder() const { return m_shippedFolder; }
    // False when the shipped copies stand in for a folder that could not be made: then nothing
    // may be written into programFolder().
    bool settingsWritable() const { return m_settingsWritable; }
    std::filesystem::path settingsPath() const;

    Settings settings;
    DocumentState state;
    Palette palette;
    // The palette file of the list loaded last (by the settings or on the Palette page).
    std::string paletteName;
    MapSet maps;
    PageFile pageFile;
    GraphicsArchive graphics;
    GameFilePath lastVgaGraph, lastVgaHead;
    MusicArchive music;
    // The songs with the models the Music page edits; their edits are steps of musicHistory,
    // whose clean point is the music as saved.
    SongEdits songs{music};
    UndoHistory musicHistory;
    TileVocabulary vocabulary;
    SymbolImage symbols;
    BuiltinLevel builtinLevel;
    std::vector<uint8_t> builtinScreen;
    // The game files as they were read or last written, for the question every save asks
    // before replacing one that another program changed.
    FileStampBook diskFiles;
    // Every edit of the map set is a step here; its clean point is the maps' saved state.
    UndoHistory mapHistory;
    // The same for the sound list (insert, remove, import).
    UndoHistory soundHistory;
    // Every edit of a text screen is a step here; its clean point is the screens' saved state.
    UndoHistory screenHistory;
    // Shared by the imports and the resolution conversions of the image pages.
    NearestColorCache nearestColors;

    // The codes on the two mouse buttons, shared by the map, the 3D view and the status panel.
    PenPair leftPen, rightPen;
    // Until a pen is chosen the status panel keeps its "Nothing" texts.
    bool penChosen = false;
    // Which of a button's codes the map control draws (Edit Walls, Edit Objects, Edit Floors).
    MapEditMode editMode = MapEditMode::Walls;
    PenPair& pen(bool left) { return left ? leftPen : rightPen; }
    // What the map control draws with for a button in the current edit mode.
    ToolPen toolPen(bool left) const { return toolPenFor(left ? leftPen : rightPen, editMode); }
    // A pick from a tile window or the map: the button's code, and the edit mode of the kind
    // picked; a pick of an unknown kind gets "Error 28".
    void pick(const CellReport& pick, bool leftButton);
    void setEditMode(MapEditMode mode);

    int currentMap() const { return state.currentMap; }
    // Selects map n for every page; out of range: a message and no change.
    bool selectMap(int n);

    // Changed flags change only here: locks respected, Save All follows.
    void setChanged(DataKind kind, bool changed);
    void setLocked(DataKind kind, bool locked);
    void setLoaded(DataKind kind, bool loaded);

    // A map edit as one undoable step (applied first unless it already was).
    void pushMapEdit(std::unique_ptr<UndoCommand> command, bool alreadyApplied = false);
    // The maps were replaced by a load: no step before it can be undone.
    void mapsReplaced();
    // A sound edit as one undoable step, applied here. Sounds made without a load count as
    // loaded, so that they can be saved.
    void pushSoundEdit(std::unique_ptr<UndoCommand> command);
    // The sounds were replaced by a load.
    void soundsReplaced();
    // The changes of the current palette made on the Palette page; a palette of the settings
    // replaces the palette and forgets them.
    UndoHistory paletteHistory;
    // The same for the text screens (a load of the screens or of the whole VGAGRAPH set).
    void screensReplaced();
    // A note edit or song import as one undoable step (applied first unless it already was).
    void pushMusicEdit(std::unique_ptr<UndoCommand> command, bool alreadyApplied = false);
    // The songs were read again (or are gone after a failed load): no edit of them is left.
    void musicReplaced();

    // A palette of the settings (an extension's, the Config page's): replaces the current one;
    // the palette history starts again.
    bool loadPalette(const std::string& name);
    void setPalette(const Palette& palette);
    // A change made on the Palette page as one undoable step (see PaletteEditCommand); false
    // when it changes nothing.
    bool editPalette(const Palette& palette, const std::string& name, int mergeId = -1);
    // Puts a palette in place and tells every view: the palette history's own way in.
    void showPalette(const Palette& palette);
    // The palette index of every 15-bit colour for drawing map symbols into the 3D view, made
    // for the current palette when first asked after a change.
    const std::vector<uint8_t>& symbolColours();
    // A name joined the palette list (a new palette): the Config page's choices follow.
    void addPaletteName(const std::string& name);
    void loadMapObjects(const std::string& folder);

    Signal<int> currentMapChanged;
    // After every change of the current palette, which is already in place: pictures take its
    // colours again, and symbolColours() gives the table for it.
    Signal<> paletteChanged;
    Signal<> paletteNamesChanged;
    Signal<> symbolsChanged;
    // The map objects (names, symbols) were read again.
    Signal<> vocabularyChanged;
    // The content or the shape of the map set changed (an edit, an undo, a redo).
    Signal<> mapsEdited;
    // The sound list changed (an edit, an undo, a redo).
    Signal<> soundsEdited;
    // The sounds were replaced by a load.
    Signal<> soundsLoaded;
    // The text screens were replaced by a load.
    Signal<> screensLoaded;
    Signal<DataKind> changedFlagChanged;
    Signal<DataKind> loadedChanged;
    // The pens or the edit mode changed.
    Signal<> pensChanged;
    // The cell under the mouse in the map or the 3D view: {x, y, object, wall}.
    Signal<CellReport> cursorMoved;
    // Pixels of the walls or the sprites changed (an edit, an undo, an import, a conversion):
    // the pictures that show them follow.
    Signal<PageKind> pageImagesChanged;
    // A setting changed by a load (the RLEW tag in use).
    Signal<> settingsChanged;
    // The map control's goto-3D tool: show the 3D view standing in cell (x, y).
    Signal<int, int> showIn3D;

private:
    Prompter* m_prompter;
    std::filesystem::path m_programFolder;
    std::filesystem::path m_shippedFolder;
    bool m_settingsWritable = true;
    bool m_shutDown = false;
    std::vector<uint8_t> m_symbolColours;
    Palette m_symbolColoursPalette{};
};
