#pragma once
// The statistics of the current level on the MapEdit page: objects, guards by difficulty and
// doors, the counts the game engine limits in green or red, the wall and door codes without a
// texture in red, and the five category check boxes that show or hide objects in the map
// control.

#include "level/level_check.h"
#include "level/level_statistics.h"

#include <vector>

#include <QWidget>

class QCheckBox;
class QLabel;

class CLevelStatisticsPanel : public QWidget {
    Q_OBJECT
public:
    explicit CLevelStatisticsPanel(QWidget* parent = nullptr);

    // The counts against the game's limits; the problems found for the level (only the
    // texture problems add a line of their own).
    void setStatistics(const LevelStatistics& statistics, const EngineLimits& limits = {},
                       const std::vector<LevelProblem>& problems = {});
    // The line naming codes without a texture; empty when there are none.
    QLabel* texturesLabel() const { return m_textures; }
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
    QLabel* m_textures;
};
