#pragma once
// Import and export of the image a draw device shows, the same on every image page: the file
// dialogs (BMP and PNG in, BMP or PNG out by the name's ending), the import job under the
// progress dialog, the export with "Cannot Write" when the file cannot be written.

#include <QString>

class CDrawDevice;
class CProgressDlg;
class Document;
class QWidget;

// Import reads BMP and PNG; export writes what the name ends in. Empty when cancelled.
QString chooseImageFile(QWidget* parent, const QString& title, bool save);

// Reads, asks and converts on the worker, then writes into the device as one undo step (after a
// resize, when the device offered one and the user took it). False when nothing was written.
bool importIntoDevice(CDrawDevice& device, const QString& path, Document& document,
                      CProgressDlg& progress);
bool exportFromDevice(const CDrawDevice& device, const QString& path, Document& document);
