/*
 * Builds the ProfMode side panel of the MapEdit page and turns what the user does with its
 * controls into the panel's signals. The constructor lays out the name field, the Splitmap and 3rd
 * Plane boxes, and the feature flag group. It also places the Add and Delete Map buttons borrowed
 * from CMapNavigation, and the tile number with its wall and object pictures. kFlags ties each
 * flag box to its FeatureFlag by index, and flagBox and showMap find the boxes through that index.
 * showMap writes the current map's values back under signal blockers, so a refresh never comes
 * back as an edit.
 */
#include "level/map_editing_panel.h"

#include "level/map_navigation.h"
#include "level/tile_pic_ctrl.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One row per feature flag box, in display order. Row i here is box i of m_flags, and flagBox and
// showMap both rely on that.
constexpr struct {
    FeatureFlag flag;
    int id;
    const char* text;
    const char* tooltip;
} kFlags[4] = {
    {kStarSky, 1241, "Star sky", "Enables flag 0x0001"},
    {kParallaxSky, 1242, "Parallax sky", "Enables flag 0x0002"},
    {kRain, 1009, "Rain", "Enables flag 0x0010"},
    {kSnow, 1002, "Snow", "Enables flag 0x0020"},
};

// Object names follow the pattern check<id>, so each box can be found again by its numeric id.
QCheckBox* checkBox(QWidget* parent, int id, const QString& text, const QString& tooltip) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString("check%1").arg(id));
    box->setToolTip(tooltip);
    return box;
}

} // namespace

CMapEditingPanel::CMapEditingPanel(Document& document, CMapNavigation& navigation, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    layout->addWidget(new QLabel("Mapname:", this));
    m_name = new QLineEdit(this);
    m_name->setObjectName("edit1010");
    m_name->setMaxLength(16);
    m_name->setToolTip("Edit Mapname");
    layout->addWidget(m_name);

    m_split =
        checkBox(this, 1218, "Splitmap", "Split map into one lower and one higher byte plane");
    m_thirdPlane = checkBox(this, 1165, "3rd Plane", "Enables the 3rd plane of every map");
    layout->addWidget(m_split);
    layout->addWidget(m_thirdPlane);

    auto* flagsFrame = new QGroupBox(this);
    auto* flagsLayout = new QVBoxLayout(flagsFrame);
    flagsLayout->setContentsMargins(4, 2, 2, 2);
    flagsLayout->setSpacing(0);
    m_featureFlags = checkBox(flagsFrame, 1243, "Feature flags",
                              "Enables the levelwise feature flags at mapsegs[0][63]");
    flagsLayout->addWidget(m_featureFlags);
    for (int i = 0; i < 4; ++i) {
        m_flags[i] = checkBox(flagsFrame, kFlags[i].id, kFlags[i].text, kFlags[i].tooltip);
        // The four flag boxes start disabled. The Feature flags box enables them all while it is
        // checked.
        m_flags[i]->setEnabled(false);
        flagsLayout->addWidget(m_flags[i]);
        // Each box emits flagToggled with its own flag, so receivers never see the box index.
        const FeatureFlag flag = kFlags[i].flag;
        connect(m_flags[i], &QCheckBox::toggled, this,
                [this, flag](bool on) { emit flagToggled(flag, on); });
    }
    layout->addWidget(flagsFrame);

    // The Add and Delete Map buttons are owned by CMapNavigation. Adding them to this layout
    // places them here, stretched to the panel width.
    for (QToolButton* button : {navigation.insertButton(), navigation.deleteButton()}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(button);
    }

    auto* tiles = new QGridLayout;
    tiles->addWidget(new QLabel("Tile:", this), 0, 0);
    m_tileNumber = new QLineEdit("0", this);
    m_tileNumber->setObjectName("edit1017");
    // The validator keeps typed text within 0..65535, so the uint16_t cast in the textChanged
    // handler never truncates.
    m_tileNumber->setValidator(new QIntValidator(0, 65535, m_tileNumber));
    m_tileNumber->setMaximumWidth(50);
    tiles->addWidget(m_tileNumber, 0, 1, 1, 2);
    m_wallPicture = new CTilePicCtrl(document, CTilePicCtrl::Kind::Wall, this);
    m_wallPicture->setObjectName("tile1019");
    m_objectPicture = new CTilePicCtrl(document, CTilePicCtrl::Kind::Object, this);
    m_objectPicture->setObjectName("tile1020");
    // Both pictures start at code 0 to match the field's initial "0", and a click on either picks
    // that tile for drawing.
    for (CTilePicCtrl* picture : {m_wallPicture, m_objectPicture}) {
        picture->setZoom(3);
        picture->setClickable(true);
        picture->setCode(0);
    }
    tiles->addWidget(m_wallPicture, 1, 0);
    tiles->addWidget(m_objectPicture, 1, 1);
    tiles->addWidget(new QLabel("Click to Use !", this), 2, 0, 1, 3);
    layout->addLayout(tiles);

    connect(m_name, &QLineEdit::textEdited, this, &CMapEditingPanel::nameEdited);
    connect(m_split, &QCheckBox::toggled, this, &CMapEditingPanel::splitToggled);
    // clicked, unlike toggled, fires only on user clicks and not on setChecked, so the updates in
    // showMap never emit thirdPlaneToggled.
    connect(m_thirdPlane, &QCheckBox::clicked, this, &CMapEditingPanel::thirdPlaneToggled);
    // This only enables or disables the flag boxes; each box keeps its checked state while
    // disabled.
    connect(m_featureFlags, &QCheckBox::toggled, this, [this](bool on) {
        for (QCheckBox* box : m_flags)
            box->setEnabled(on);
    });
    connect(m_tileNumber, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Empty text converts to 0, so clearing the field shows tile 0 in both pictures.
        const uint16_t code = uint16_t(text.toUInt());
        m_wallPicture->setCode(code);
        m_objectPicture->setCode(code);
    });
}

// Returns null for a flag that has no row in kFlags.
QCheckBox* CMapEditingPanel::flagBox(FeatureFlag flag) const {
    for (int i = 0; i < 4; ++i)
        if (kFlags[i].flag == flag)
            return m_flags[i];
    return nullptr;
}

void CMapEditingPanel::showMap(const QString& name, uint16_t featureWord, bool thirdPlane) {
    const QSignalBlocker nameBlock(m_name);
    // setText would move the cursor to the end, so equal text is left alone and the cursor stays
    // where the user is typing.
    if (m_name->text() != name)
        m_name->setText(name);
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker block(m_flags[i]);
        // Example: a featureWord with only kRain's bit set checks Rain and unchecks the other
        // three boxes.
        m_flags[i]->setChecked((featureWord & kFlags[i].flag) != 0);
    }
    const QSignalBlocker planeBlock(m_thirdPlane);
    m_thirdPlane->setChecked(thirdPlane);
}
