/*
 * Builds open and save dialogs from the program's filter strings, which are pairs of a description
 * and semicolon-separated patterns joined by '|' and closed by '||'. fileDialogOptions maps each
 * dialog kind, or a core request, to a title, default name, filter, save flag and suffix.
 * runFileDialog converts the filter with qtNameFilters, which spells each pattern with per-letter
 * character classes, and runs a modal QFileDialog. coreFileChooser wraps a Qt-level chooser so
 * that the core receives an optional path.
 */
#include "common/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString kMapsFilter =
    "All GAMEMAPS/MAPTEMP files|GAMEMAPS.*;MAPTEMP.*|All GAMEMAPS files (GAMEMAPS.*)|GAMEMAPS.*|"
    "All MAPTEMP files (MAPTEMP.*)|MAPTEMP.*|Wolf3D (*.WL6)|*.WL6|Wolf3D Demo (*.WL1)|*.WL1|"
    "Spear of Destiny (*.SOD)|*.SOD|Operation Zusammenkunft (*.OZ6)|*.OZ6|All files (*.*)|*.*||";
const QString kPageFileFilterA =
    "All VSWAP/GFXTILES files|VSWAP.*;GFXTILES.*|All VSWAP files (VSWAP.*)|VSWAP.*|"
    "All GFXTILES files (GFXTILES.*)|GFXTILES.*|Wolf3D (*.WL6)|*.WL6|Wolf3D Demo (*.WL1)|*.WL1|"
    "Spear of Destiny (*.SOD)|*.SOD|Operation Zusammenkunft (*.OZ6)|*.OZ6|All files (*.*)|*.*||";
const QString kPageFileFilterB =
    "All VSWAP files (VSWAP.*)|VSWAP.*|Wolf3D (*.WL6)|*.WL6|Wolf3D Demo (*.WL1)|*.WL1|"
    "Spear of Destiny (*.SOD)|*.SOD|Operation Zusammenkunft (*.OZ6)|*.OZ6|All files (*.*)|*.*||";
// The shared tail of the per-kind filters below, including the closing '||'.
const QString kGameSuffixes =
    "Wolf3D (*.WL6)|*.WL6|Wolf3D Demo (*.WL1)|*.WL1|Spear of Destiny (*.SOD)|*.SOD|"
    "Operation Zusammenkunft (*.OZ6)|*.OZ6|All files (*.*)|*.*||";
const QString kMusicFilter = "All AUDIOT files (AUDIOT.*)|AUDIOT.*|" + kGameSuffixes;
const QString kVgaFilterNamed = "All VGAGRAPH files (VGAGRAPH.*)|VGAGRAPH.*|" + kGameSuffixes;
const QString kVgaFilterPlain = "All VGAGRAPH files|VGAGRAPH.*|" + kGameSuffixes;
const QString kMapheadFilter =
    "Wolf3D(WL6)|*.WL6|Wolf3D Demo(WL1)|*.WL1|Spear of Destiny(SOD)|*.SOD|"
    "Operation Zusammenkunft(OZ6)|*.OZ6|All files(*.*)|*.*||";
const QString kVgaHeadFilter =
    "Wolf3D(WL6)|*.WL6|Wolf3D Demo(WL1)|*.WL1|Spear of Destiny(SOD)|*.SOD|"
    "Operation Zusammenkunft(OZ6)|*.OZ6|All files|*.*||";

const QString kLevelMapFilter = "Level Maps|*.MAP|Alle Dateien|*.*||";

} // namespace

FileDialogOptions fileDialogOptions(GameFileDialog kind) {
    // Fields are filled in declaration order: title, defaultName, filter, save, defaultSuffix.
    // Save kinds leave the default name empty, because runFileDialog uses it only for open
    // dialogs.
    switch (kind) {
    case GameFileDialog::LoadMaps:
        return {"Load maps...", "GAMEMAPS.*;MAPTEMP.*", kMapsFilter};
    case GameFileDialog::SaveMaps:
        return {"Save maps...", "", kMapsFilter, true};
    case GameFileDialog::LoadWalls:
        return {"Load textures...", "VSWAP.*;GFXTILES.*", kPageFileFilterA};
    case GameFileDialog::SaveWalls:
        return {"Save textures...", "", kPageFileFilterA, true};
    case GameFileDialog::LoadSprites:
        return {"Load sprites...", "VSWAP.*;GFXTILES.*", kPageFileFilterA};
    case GameFileDialog::SaveSprites:
        return {"Save sprites...", "", kPageFileFilterB, true};
    case GameFileDialog::LoadSounds:
        return {"Load sounds...", "VSWAP.*", kPageFileFilterB};
    case GameFileDialog::SaveSounds:
        return {"Save sounds...", "", kPageFileFilterB, true};
    case GameFileDialog::LoadMusic:
        return {"Load music...", "AUDIOT.*", kMusicFilter};
    case GameFileDialog::SaveMusic:
        return {"Save music...", "", kMusicFilter, true};
    case GameFileDialog::LoadFonts:
        return {"Load fonts...", "VGAGRAPH.*", kVgaFilterNamed};
    case GameFileDialog::LoadScreens:
        return {"Load screens...", "VGAGRAPH.*", kVgaFilterNamed};
    case GameFileDialog::LoadTile8s:
        return {"Load tile8s...", "VGAGRAPH.*", kVgaFilterPlain};
    case GameFileDialog::LoadGraphics:
        return {"Load graphics...", "VGAGRAPH.*", kVgaFilterPlain};
    case GameFileDialog::LoadCompleteVgaGraph:
        return {"Load complete VGAGRAPH...", "VGAGRAPH.*", kVgaFilterPlain};
    case GameFileDialog::SaveGraphics:
        return {"Save graphics...", "", kVgaFilterNamed, true};
    case GameFileDialog::SaveFonts:
        return {"Save fonts...", "", kVgaFilterNamed, true};
    case GameFileDialog::SaveTile8s:
        return {"Save tile8s...", "", kVgaFilterNamed, true};
    case GameFileDialog::SaveScreens:
        return {"Save screens...", "", kVgaFilterNamed, true};
    case GameFileDialog::FindMaphead:
        return {"", "Maphead.*", kMapheadFilter};
    case GameFileDialog::FindVgaHead:
    case GameFileDialog::FindVgaDict:
        return {"", "", kVgaHeadFilter};
    case GameFileDialog::ExportMap:
        return {"Export Map...", "", kLevelMapFilter, true, "MAP"};
    case GameFileDialog::ImportMap:
        return {"Import Map...", "*.MAP", kLevelMapFilter, false, "MAP"};
    }
    // A value outside the enumeration yields empty options: no title, no filters, and an open
    // dialog.
    return {};
}

FileDialogOptions fileDialogOptions(const FileDialogRequest& request) {
    // Core requests always open an existing file, so save stays false.
    return {QString::fromStdString(request.title), QString::fromStdString(request.initialName),
            QString::fromStdString(request.filter), false,
            QString::fromStdString(request.defaultExtension)};
}

FileChooser coreFileChooser(std::function<QString(const FileDialogRequest&)> choose) {
    // The callback is moved into the lambda, which owns it for as long as the chooser lives.
    return [choose = std::move(choose)](
               const FileDialogRequest& request) -> std::optional<std::filesystem::path> {
        const QString chosen = choose(request);
        // An empty string from the callback means Cancel and becomes nullopt.
        if (chosen.isEmpty())
            return std::nullopt;
        // toStdString yields UTF-8, from which the path is built.
        return chosen.toStdString();
    };
}

QString caseInsensitivePattern(const QString& pattern) {
    QString out;
    for (QChar c : pattern) {
        // Only letters with distinct cases are bracketed; digits, dots, '*' and ';' pass through,
        // so "VSWAP.*" becomes "[vV][sS][wW][aA][pP].*".
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QString("[%1%2]").arg(c.toLower()).arg(c.toUpper());
        else
            out += c;
    }
    return out;
}

QStringList qtNameFilters(const QString& filter) {
    QStringList parts = filter.split('|');
    QStringList result;
    // "A|a.*;b.*|B|*.x||" splits into A, a.*;b.*, B, *.x and two empty parts. The pairs at 0 and 2
    // are kept, and the empty description at 4 ends the loop. The i + 1 bound skips a trailing
    // description that has no patterns.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts))
            patterns << (pattern == "*.*" ? QString("*") : caseInsensitivePattern(pattern));
        // Patterns are joined by spaces, the separator Qt expects inside the parentheses.
        result << QString("%1 (%2)").arg(parts[i], patterns.join(' '));
    }
    return result;
}

QString runGameFileDialog(QWidget* parent, GameFileDialog kind, const QString& startPath) {
    return runFileDialog(parent, fileDialogOptions(kind), startPath);
}

QString runFileDialog(QWidget* parent, const FileDialogOptions& spec, const QString& startPath) {
    QFileDialog dialog(parent, spec.title);
    // Our patterns carry character classes; show the descriptions as they are written.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setNameFilters(qtNameFilters(spec.filter));
    if (!spec.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(spec.defaultSuffix);
    if (spec.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // For save dialogs, the last path preselects both the folder and the name.
        if (!startPath.isEmpty())
            dialog.selectFile(startPath);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Open dialogs start in the last path's folder, or in the process's current directory when
        // there is none.
        dialog.setDirectory(startPath.isEmpty() ? QDir::currentPath()
                                                : QFileInfo(startPath).path());
        // A default name with wildcards narrows the list, as typing it would.
        if (!spec.defaultName.isEmpty() && !spec.defaultName.contains('*'))
            dialog.selectFile(spec.defaultName);
    }
    // exec() blocks until the dialog closes; a rejected dialog or an empty selection gives an
    // empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}
