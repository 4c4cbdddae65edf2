#pragma once
// The editing panel of the MapEdit page (shown in ProfMode): the level name, Splitmap, 3rd
// Plane, the feature flags, Add and Delete Map, and a tile number typed by the user shown as a
// wall and as an object picture that can be clicked to draw with it.

#include "level/level_planes.h"

#include <QWidget>

class CMapNavigation;
class CTilePicCtrl;
class Document;
class QCheckBox;
class QLineEdit;

class CMapEditingPanel : public QWidget {
    Q_OBJECT
public:
    CMapEditingPanel(Document& document, CMapNavigation& navigation, QWidget* parent = nullptr);

    // The current map's values, without signals.
    void showMap(const QString& name, uint16_t featureWord, bool thirdPlane);
    QLineEdit* nameEdit() const { return m_name; }
    QCheckBox* splitBox() const { return m_split; }
    QCheckBox* thirdPlaneBox() const { return m_thirdPlane; }
    QCheckBox* featureFlagsBox() const { return m_featureFlags; }
    QCheckBox* flagBox(FeatureFlag flag) const;
    QLineEdit* tileNumberEdit() const { return m_tileNumber; }
    CTilePicCtrl* wallPicture() const { return m_wallPicture; }
    CTilePicCtrl* objectPicture() const { return m_objectPicture; }

signals:
    void nameEdited(const QString& name);
    void splitToggled(bool on);
    void thirdPlaneToggled(bool on);
    void flagToggled(FeatureFlag flag, bool on);

private:
    QLineEdit* m_name;
    QCheckBox* m_split;
    QCheckBox* m_thirdPlane;
    QCheckBox* m_featureFlags;
    QCheckBox* m_flags[4];
    QLineEdit* m_tileNumber;
    CTilePicCtrl* m_wallPicture;
    CTilePicCtrl* m_objectPicture;
};
