/*
 * Document holds the loaded data, its undo histories, the program's folders and settings, and
 * tells watchers through its Signal members. The constructor ties each history to a changed flag
 * both ways: a history becoming clean or not sets the flag, and clearing a flag through
 * setChanged() marks the history clean, with isClean() tests so each side acts only once.
 * startUp() must run before anything that reads the program folder, and shutDown() writes the
 * settings at most once.
 */
#include "document/document.h"

#include "app/definition_folders.h"
#include "app/extensions.h"
#include "document/palette_edit_command.h"
#include "image/palette_files.h"
#include "level/map_objects.h"

Document::Document(Prompter& prompter) : palette(wolfensteinPalette()), m_prompter(&prompter) {
    // Screens are kept in step here rather than in setChanged(), and every flag change is then
    // passed on to watchers.
    state.onChangedFlag = [this](DataKind kind) {
        // A save of the screens makes the current step the one the file holds.
        if (kind == DataKind::Screens && !state.changed(kind) && !screenHistory.isClean())
            screenHistory.setClean();
        changedFlagChanged.notify(kind);
    };
    // Undoing back to the saved state makes the maps unchanged again, and away from it changed.
    mapHistory.cleanChanged.connect([this](bool clean) { setChanged(DataKind::Maps, !clean); });
    screenHistory.cleanChanged.connect(
        [this](bool clean) { setChanged(DataKind::Screens, !clean); });
    // Only the map and sound histories forward each step as an edit signal.
    mapHistory.changed.connect([this] { mapsEdited.notify(); });
    musicHistory.cleanChanged.connect([this](bool clean) { setChanged(DataKind::Music, !clean); });
    soundHistory.cleanChanged.connect([this](bool clean) { setChanged(DataKind::Sounds, !clean); });
    soundHistory.changed.connect([this] { soundsEdited.notify(); });
}

std::filesystem::path Document::settingsPath() const {
    return m_programFolder / kSettingsFileName;
}

void Document::startUp(const std::filesystem::path& programFolder,
                       const std::filesystem::path& userConfigFolder) {
    const DefinitionFolders folders =
        prepareDefinitionFolders(programFolder, userConfigFolder, *m_prompter);
    // The folders come first: settingsPath(), the palette and the map objects below all read
    // m_programFolder.
    m_programFolder = folders.settings;
    m_shippedFolder = folders.shipped;
    m_settingsWritable = folders.writable;
    builtinLevel = loadBuiltinLevel(m_shippedFolder);
    builtinScreen = loadBuiltinTextScreen(m_shippedFolder);
    state.programFolder = m_programFolder.string() + "/";
    settings = readSettingsFile(settingsPath());
    state.wheelStep = settings.wheelStep();
    state.tooltipsEnabled = settings.tooltips;

    state.extensions = readExtensionsFile(m_programFolder / kExtensionsFileName, *m_prompter);
    // The extension chosen at start depends on the last one in the settings, so the settings file
    // is read first.
    ExtensionEntry chosen = state.extensions.startupChoice(settings.lastExtension);
    loadMapObjects(chosen.mapObjectFolder);
    loadPalette(chosen.paletteName);
    state.mapObjectFolders = listMapObjectFolders(m_programFolder);
    state.paletteNames = scanPaletteFolder(m_programFolder / kPaletteFolderName, *m_prompter);
}

void Document::shutDown() {
    // Without a folder of its own the shipped copies stand in, and they are never overwritten.
    if (m_shutDown || m_programFolder.empty() || !m_settingsWritable)
        return;
    // Set before writing, so a failed save is not retried by a second call.
    m_shutDown = true;
    std::string error;
    if (!writeSettingsFile(settingsPath(), settings, &error))
        m_prompter->tell("Tessarand", "The settings could not be saved:\n" + error,
                         PromptIcon::Exclamation);
    // Cleared so the second message starts from an empty error.
    error.clear();
    if (!writeExtensionsFile(m_programFolder / kExtensionsFileName, state.extensions, &error))
        m_prompter->tell("Tessarand", "The game extensions could not be saved:\n" + error,
                         PromptIcon::Exclamation);
}

bool Document::selectMap(int n) {
    // Valid numbers run from 0 to highestMapIndex() inclusive; only then is n narrowed to
    // uint16_t.
    if (n < 0 || n > maps.highestMapIndex()) {
        m_prompter->tell("CTessarandDlg::SetCurrentMap()",
                         "Invalid map number: " + std::to_string(n), PromptIcon::Exclamation);
        return false;
    }
    state.currentMap = uint16_t(n);
    currentMapChanged.notify(n);
    return true;
}

void Document::setChanged(DataKind kind, bool changed) {
    // A save makes the current step the one the file holds.
    if (kind == DataKind::Maps && !changed && !mapHistory.isClean())
        mapHistory.setClean();
    if (kind == DataKind::Music && !changed && !musicHistory.isClean())
        musicHistory.setClean();
    if (kind == DataKind::Sounds && !changed && !soundHistory.isClean())
        soundHistory.setClean();
    state.setChanged(kind, changed);
}

void Document::setLocked(DataKind kind, bool locked) {
    state.setLocked(kind, locked);
}

void Document::setLoaded(DataKind kind, bool loaded) {
    // Watchers hear only of a real change.
    if (state.loaded(kind) == loaded)
        return;
    state.setLoaded(kind, loaded);
    loadedChanged.notify(kind);
}

void Document::pushMapEdit(std::unique_ptr<UndoCommand> command, bool alreadyApplied) {
    mapHistory.push(std::move(command), alreadyApplied);
}

void Document::pushMusicEdit(std::unique_ptr<UndoCommand> command, bool alreadyApplied) {
    musicHistory.push(std::move(command), alreadyApplied);
}

void Document::musicReplaced() {
    musicHistory.clear();
    // Empties the history, resets the songs and marks the music unchanged; mapsReplaced() below
    // leaves the maps flag alone.
    songs.reset();
    setChanged(DataKind::Music, false);
}

void Document::mapsReplaced() {
    mapHistory.clear();
    state.thirdPlaneEnabled = maps.thirdPlaneEnabled();
    mapsEdited.notify();
}

void Document::pushSoundEdit(std::unique_ptr<UndoCommand> command) {
    soundHistory.push(std::move(command));
    // A sound edit on a page file that has sounds but was not marked loaded marks them loaded,
    // both in the page file and in the state.
    if (pageFile.sounds.count() > 0 && !state.loaded(DataKind::Sounds)) {
        pageFile.loaded[size_t(PageKind::Sounds)] = true;
        setLoaded(DataKind::Sounds, true);
    }
}

void Document::soundsReplaced() {
    soundHistory.clear();
    soundsLoaded.notify();
}

void Document::screensReplaced() {
    screenHistory.clear();
    screensLoaded.notify();
}

bool Document::loadPalette(const std::string& name) {
    // Reads the name plus ".pal" from the palette folder under the program folder; on failure the
    // name and palette stay as they were.
    std::optional<Palette> loaded =
        readPaletteFile(m_programFolder / kPaletteFolderName / (name + ".pal"));
    if (!loaded) {
        m_prompter->tell("Tessarand", "Can't find palette!");
        return false;
    }
    paletteName = name;
    setPalette(*loaded);
    return true;
}

void Document::setPalette(const Palette& newPalette) {
    // The steps record single entries; over another palette they would make a mixture.
    paletteHistory.clear();
    showPalette(newPalette);
}

bool Document::editPalette(const Palette& newPalette, const std::string& name, int mergeId) {
    auto command = std::make_unique<PaletteEditCommand>(*this, newPalette, name, mergeId);
    if (command->empty())
        return false;
    paletteHistory.push(std::move(command));
    return true;
}

void Document::showPalette(const Palette& newPalette) {
    palette = newPalette;
    // The nearest-colour table is only marked stale here, not rebuilt.
    nearestColors.markStale();
    paletteChanged.notify();
}

const std::vector<uint8_t>& Document::symbolColours() {
    // Recomputed when empty or when the palette differs from the one it was built for; each call
    // compares the whole palette.
    if (m_symbolColours.empty() || m_symbolColoursPalette != palette) {
        m_symbolColours = rgb555ColorIndices(palette);
        m_symbolColoursPalette = palette;
    }
    return m_symbolColours;
}

void Document::addPaletteName(const std::string& name) {
    state.paletteNames.push_back(name);
    paletteNamesChanged.notify();
}

void Document::loadMapObjects(const std::string& folder) {
    MapObjectsLoadResult result = ::loadMapObjects(mapObjectFolderPath(m_programFolder, folder),
                                                   vocabulary, symbols, *m_prompter);
    // The vocabulary signal goes out every time, the symbols signal only when symbols were loaded.
    if (result.symbolsLoaded)
        symbolsChanged.notify();
    vocabularyChanged.notify();
}

void Document::pick(const CellReport& report, bool leftButton) {
    // When applyPick() gives no mode the edit mode stays as it was, but the pen still counts as
    // chosen and watchers are still told.
    if (std::optional<MapEditMode> mode = applyPick(pen(leftButton), report, editMode))
        editMode = *mode;
    else
        m_prompter->tell("Tessarand", "Error 28:OnPenChanged");
    penChosen = true;
    pensChanged.notify();
}

void Document::setEditMode(MapEditMode mode) {
    // Setting the same mode again sends no signal.
    if (mode == editMode)
        return;
    editMode = mode;
    pensChanged.notify();
}
