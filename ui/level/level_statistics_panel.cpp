/*
 * Shows a level's statistics in a column of group boxes. The constructor builds the five filter
 * check boxes and one label per count, then fills them with default statistics so nothing is blank
 * before the first real update. Each toggle is passed on as filterToggled with the box's index.
 * setStatistics rewrites every text, colours the limited counts and fills the texture line and the
 * tooltip from the problem list. Labels carry the object name "stat" plus their name so that
 * text() can find them again.
 */
#include "level/level_statistics_panel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// The five filters: check box id and label.
constexpr struct {
    int id;
    const char* label;
} kFilters[5] = {
    {1215, "Static:"}, {1196, "Level 1:"}, {1200, "Level 3:"}, {1127, "Level 4:"}, {1163, "Boss:"}};

// Sets both WindowText and ButtonText, so the same helper colours a label or a check box.
void colour(QWidget* widget, bool withinLimit) {
    const Rgb c = limitColour(withinLimit);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(c.r, c.g, c.b));
    palette.setColor(QPalette::ButtonText, QColor(c.r, c.g, c.b));
    widget->setPalette(palette);
}

// The new box is added to `outer`; the layout inside the box is returned for the caller's rows.
QVBoxLayout* group(QVBoxLayout* outer, QWidget* parent, const QString& title) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 2, 2, 2);
    layout->setSpacing(0);
    outer->addWidget(box);
    return layout;
}

} // namespace

CLevelStatisticsPanel::CLevelStatisticsPanel(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* statistics = new QGroupBox("Statistics", this);
    outer->addWidget(statistics);
    auto* inner = new QVBoxLayout(statistics);
    inner->setContentsMargins(2, 2, 2, 2);
    inner->setSpacing(2);

    // The boxes are made before the groups because box 0 goes into Objects and boxes 1..4 into
    // Guards. Each lambda keeps its own copy of i, so each box reports its own filter, and all
    // start checked.
    for (int i = 0; i < 5; ++i) {
        m_filters[i] = new QCheckBox(kFilters[i].label, this);
        m_filters[i]->setObjectName(QString("check%1").arg(kFilters[i].id));
        m_filters[i]->setChecked(true);
        connect(m_filters[i], &QCheckBox::toggled, this,
                [this, i](bool on) { emit filterToggled(i, on); });
    }
    QVBoxLayout* objects = group(inner, statistics, "Objects");
    objects->addWidget(m_filters[0]);
    m_ammo = addCount(objects, "Ammo");
    m_players = addCount(objects, "Player");
    m_secret = addCount(objects, "Secret");
    m_turns = addCount(objects, "Turns");
    m_objects = addCount(objects, "Total");
    QVBoxLayout* guards = group(inner, statistics, "Guards");
    for (int i = 1; i < 5; ++i)
        guards->addWidget(m_filters[i]);
    m_guards = addCount(guards, "Guards");
    QVBoxLayout* doors = group(inner, statistics, "Doors");
    m_doors = addCount(doors, "Doors");
    // This label sits outside the groups and always uses the over-limit colour. It wraps because
    // the code list can run long.
    m_textures = addCount(inner, "Textures");
    m_textures->setWordWrap(true);
    colour(m_textures, false);
    outer->addStretch(1);
    // The default limits and empty problem list leave the textures label hidden.
    setStatistics(LevelStatistics{});
}

// For example, the name "Total" gives the object name "statTotal". The guards' total is named
// "Guards", so the two totals stay apart.
QLabel* CLevelStatisticsPanel::addCount(QVBoxLayout* layout, const QString& name) {
    auto* label = new QLabel(this);
    label->setObjectName("stat" + name);
    layout->addWidget(label);
    return label;
}

QString CLevelStatisticsPanel::text(const QString& name) const {
    const auto* label = findChild<QLabel*>("stat" + name);
    // Gives an empty string when no label has that name.
    return label ? label->text() : QString();
}

void CLevelStatisticsPanel::setStatistics(const LevelStatistics& s, const EngineLimits& limits,
                                          const std::vector<LevelProblem>& problems) {
    m_statistics = s;
    // Kept in the order of kFilters: enemies 1, 3 and 4 are shown, and enemies[2] is not.
    const int counts[5] = {s.statics, s.enemies[1], s.enemies[3], s.enemies[4], s.bosses};
    for (int i = 0; i < 5; ++i)
        m_filters[i]->setText(QString("%1 %2").arg(kFilters[i].label).arg(counts[i]));
    // Statics, guards and doors only have to stay within their limit, but the player count must
    // equal it exactly. With playerStarts 1, both 0 and 2 starts turn red.
    colour(m_filters[0], s.statics <= limits.statics);
    m_ammo->setText(QString("Ammo: %1 (%2)").arg(s.ammo).arg(s.shots));
    m_players->setText(QString("Player: %1").arg(s.players));
    colour(m_players, s.players == limits.playerStarts);
    m_secret->setText(QString("Secret: %1").arg(s.secretDoors));
    m_turns->setText(QString("Turns: %1").arg(s.turningPoints));
    m_objects->setText(QString("Total: %1").arg(s.objects));
    m_guards->setText(QString("Total: %1").arg(s.guards));
    colour(m_guards, s.guards <= limits.actors);
    m_doors->setText(QString("Doors: %1").arg(s.doors));
    colour(m_doors, s.doors <= limits.doors);

    QStringList walls, doors;
    // Only wall and door texture problems reach the label. Their codes keep the list's order, and
    // duplicates stay, so walls 5 and 9 give "No texture: wall 5, 9".
    for (const LevelProblem& problem : problems) {
        if (problem.kind == LevelProblemKind::WallTexture)
            walls << QString::number(problem.code);
        else if (problem.kind == LevelProblemKind::DoorTexture)
            doors << QString::number(problem.code);
    }
    QStringList lines;
    if (!walls.isEmpty())
        lines << "No texture: wall " + walls.join(", ");
    if (!doors.isEmpty())
        lines << "No texture: door " + doors.join(", ");
    m_textures->setText(lines.join("\n"));
    // Hidden when empty, so the layout gives it no room.
    m_textures->setVisible(!lines.isEmpty());
    // The tooltip lists every problem, not only the texture ones; with none it becomes empty and
    // clears the tooltip.
    QStringList all;
    for (const LevelProblem& problem : problems)
        all << QString::fromStdString(problem.text());
    setToolTip(all.join("\n"));
}
