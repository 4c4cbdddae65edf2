#pragma once
// The 3DEdit tool bar's button images (16 x 15), drawn here; the edit modes share the MapEdit
// page's.

#include <QIcon>

QIcon edit3DIcon(int commandId);
