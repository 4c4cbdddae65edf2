#pragma once
// The open and save dialogs of the load and save commands: titles, default names and filters
// as the program has always had them ("Description|pattern;pattern|...||"), shown with
// patterns that match without regard to case.

#include "vgagraph/huffman.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

enum class GameFileDialog {
    LoadMaps,
    SaveMaps,
    LoadWalls,
    SaveWalls,
    LoadSprites,
    SaveSprites,
    LoadSounds,
    SaveSounds,
    LoadMusic,
    SaveMusic,
    LoadFonts,
    LoadScreens,
    LoadTile8s,
    LoadGraphics,
    LoadCompleteVgaGraph,
    SaveGraphics,
    SaveFonts,
    SaveTile8s,
    SaveScreens,
    FindMaphead,
    FindVgaHead,
    FindVgaDict,
    ExportMap,
    ImportMap,
};

struct FileDialogOptions {
    QString title;
    QString defaultName = {}; // open dialogs only
    QString filter = {};      // "Description|patterns|...||"
    bool save = false;
    QString defaultSuffix = {}; // added when the typed name has none
};

FileDialogOptions fileDialogOptions(GameFileDialog kind);
// An open dialog the core asks for (a dictionary, a header file).
FileDialogOptions fileDialogOptions(const FileDialogRequest& request);
// The core's chooser, answered by `choose` with a path or an empty string for Cancel.
FileChooser coreFileChooser(std::function<QString(const FileDialogRequest&)> choose);

// "A|a.*;b.*|B|*.x||" -> {"A (…)", "B (…)"}; every pattern is spelled to match any case.
QStringList qtNameFilters(const QString& filter);
// "*.WL6" -> "*.[wW][lL]6"
QString caseInsensitivePattern(const QString& pattern);

// Runs the dialog; empty when cancelled. startPath: the last path of the kind (save dialogs).
QString runGameFileDialog(QWidget* parent, GameFileDialog kind, const QString& startPath = {});
QString runFileDialog(QWidget* parent, const FileDialogOptions& spec,
                      const QString& startPath = {});
