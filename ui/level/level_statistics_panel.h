#pragma once
// The statistics of the current level on the MapEdit page: objects, guards by difficulty and
// doors, the counts the game limits in green or red, and the five category check boxes that
// show or hide objects in the map control.

#include "level/level_statistics.h"

#include <QWidget>

class QCheckBox;
class QLabel;

class CLevelStatisticsPanel : public QWidget {
    Q_OBJECT
public:
    explicit CLevelStatisticsPanel(QWidget* parent = nullptr);

    void setStatistics(const LevelStatistics& statistics);
    const LevelStatistics& shown() const { return m_statistics; }
    // Filters 0..4: statics, levels 1, 3 and 4, bosses.
    QCheckBox* filterBox(int filter) const { return m_filters[filter]; }
    QString text(const QString& name) const;

signals:
    void filterToggled(int filter, bool shown);

private:
    QLabel* addCount(class QVBoxLayout* layout, const QString& name);

    LevelStatistics m_statistics;
    QCheckBox* m_filters[5];
    QLabel* m_ammo;
    QLabel* m_players;
    QLabel* m_secret;
    QLabel* m_turns;
    QLabel* m_objects;
    QLabel* m_guards;
    QLabel* m_doors;
};
