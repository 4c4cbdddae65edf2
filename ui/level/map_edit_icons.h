#pragma once
// The MapEdit tool bar's button images (16 x 15), drawn here rather than shipped as a bitmap.

#include <QColor>
#include <QIcon>
#include <QString>

QIcon mapEditIcon(int commandId);
// A button image of one to three letters (the 3DEdit tool bar draws some of its own so).
QIcon letterIcon(const QString& text, QColor colour);
