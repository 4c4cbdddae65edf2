#pragma once
// The MapEdit tool bar's button images (16 x 15), drawn here rather than shipped as a bitmap.

#include <QIcon>

QIcon mapEditIcon(int commandId);
