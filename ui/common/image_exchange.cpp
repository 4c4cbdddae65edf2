/*
 * Connects image file choice, import and export for any draw device to the shared file dialog, the
 * progress job runner, and the document's palette and prompter.
 */
#include "common/image_exchange.h"

#include "common/file_dialogs.h"
#include "common/progress_dialog.h"
#include "document/document.h"
#include "image/draw_device.h"
#include "image/picture_import.h"

namespace {

const char* const kImportFilter =
    "Bitmaps and PNG images|*.BMP;*.PNG|Bitmap|*.BMP|PNG image|*.PNG|All files|*.*||";
const char* const kExportFilter = "Bitmap|*.BMP|PNG image|*.PNG|All files|*.*||";

} // namespace

QString chooseImageFile(QWidget* parent, const QString& title, bool save) {
    FileDialogOptions options;
    options.title = title;
    // runFileDialog never preselects a wildcard default name, and save dialogs do not use it.
    options.defaultName = "*.BMP";
    options.filter = save ? kExportFilter : kImportFilter;
    options.save = save;
    // Names typed in the save dialog without an ending get .bmp.
    options.defaultSuffix = save ? "bmp" : "";
    return runFileDialog(parent, options);
}

bool importIntoDevice(CDrawDevice& device, const QString& path, Document& document,
                      CProgressDlg& progress) {
    // The floating selection is dropped before the device's size and transparent index are
    // captured for the job.
    device.DropSelection();
    const ImportTargetShape shape{device.width(), device.height(), device.resizable(),
                                  device.transparentIndex()};
    // The job reads this local copy of the document's palette.
    const Palette palette = document.palette;
    PreparedImport prepared;
    // The job only reads and converts; the image is written here, after the dialog has gone.
    const JobResult result = progress.runJob(
        [&](JobContext& context) {
            return prepareImport(path.toStdString(), shape, palette, document.nearestColors,
                                 context, prepared);
        },
        document.prompter());
    // By short-circuit, applyImport runs only after a successful job.
    return result == JobResult::Success && applyImport(prepared, device);
}

bool exportFromDevice(const CDrawDevice& device, const QString& path, Document& document) {
    if (device.exportPicture(path.toStdString(), document.palette))
        return true;
    document.prompter().tell("Cannot Write", path.toStdString());
    return false;
}
