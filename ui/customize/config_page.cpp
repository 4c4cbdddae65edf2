/*
 * Builds the Config page, loads its controls from the settings and from the document state's
 * extension list, and writes them back in takeOverSettings(). Every user edit goes through
 * markPending(), which sets the pending flag and emits pendingChanged. The extension table always
 * ends with one blank row. Typing an extension into that row adds a new blank row, and emptying
 * any other row asks whether to delete it. m_filling keeps the edit handler out while the page's
 * own code changes the table.
 */
#include "customize/config_page.h"

#include "common/prompter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The column order of the extension table; columns 1 and 2 hold combo boxes as cell widgets.
constexpr int kColumnExtension = 0;
constexpr int kColumnMapObjects = 1;
constexpr int kColumnPalette = 2;

// Each radio button's id is its position in the list, starting at 0. The loading and storing code
// uses these ids directly as the settings' enum values.
QButtonGroup* radioGroup(QWidget* owner, QGroupBox* box,
                         const std::vector<std::pair<QString, QString>>& buttons) {
    auto* group = new QButtonGroup(owner);
    auto* layout = new QVBoxLayout(box);
    int id = 0;
    for (const auto& [text, tooltip] : buttons) {
        auto* radio = new QRadioButton(text, box);
        if (!tooltip.isEmpty())
            radio->setToolTip(tooltip);
        group->addButton(radio, id++);
        layout->addWidget(radio);
    }
    return group;
}

// The validator allows only hex digits, from none up to the given count, so the text can be empty
// or short when the settings are taken over.
QLineEdit* hexEdit(QWidget* parent, int digits, const QString& tooltip) {
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(digits);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QString("[0-9A-Fa-f]{0,%1}").arg(digits)), edit));
    edit->setToolTip(tooltip);
    edit->setMaximumWidth(60);
    return edit;
}

// Gives upper-case, zero-padded hex: 0xA7 with 2 digits gives "A7", and 0x5 with 4 digits gives
// "0005".
QString hexText(unsigned value, int digits) {
    return QString("%1").arg(value, digits, 16, QChar('0')).toUpper();
}

} // namespace

CPropConfig::CPropConfig(Settings& settings, DocumentState& state, Prompter& prompter,
                         QWidget* parent)
    : QWidget(parent), m_settings(settings), m_state(state), m_prompter(prompter) {
    setWindowTitle("Config");
    // Loading and filling set controls that emit change signals and so call markPending, which is
    // why the pending flag is cleared once they are done.
    buildControls();
    loadFromSettings();
    fillExtensionList();
    m_pending = false;
}

void CPropConfig::buildControls() {
    auto* grid = new QGridLayout(this);

    auto* wheelLabel = new QLabel("MouseWheel scrolls", this);
    m_wheel = new QComboBox(this);
    // Item index 0..4 stands for 1..5 pages and is stored as scrollDelta unchanged.
    for (int pages = 1; pages <= 5; ++pages)
        m_wheel->addItem(pages == 1 ? QString("1 Page") : QString("%1 Pages").arg(pages));
    grid->addWidget(wheelLabel, 0, 0);
    grid->addWidget(m_wheel, 0, 1);

    auto* compressBox = new QGroupBox("CarmarckCompress", this);
    m_compress = radioGroup(
        this, compressBox,
        {{"As expanded", "Save as it was loaded"}, {"Enable", "Enable"}, {"Disable", "Disable"}});
    auto* modeBox = new QGroupBox("Carmarck Mode", this);
    m_mode = radioGroup(this, modeBox, {{"Compatible", ""}, {"Best Result", ""}});
    auto* expandBox = new QGroupBox("CarmarckExpand", this);
    m_expand = radioGroup(this, expandBox,
                          {{"Auto Gamemaps/Maptemp", "Use Carmarck if name is Gamemaps.***"},
                           {"Enable", "Enable"},
                           {"Disable", "Disable"}});
    auto* spriteBox = new QGroupBox("Sprite Compression", this);
    m_sprites = radioGroup(this, spriteBox, {{"None", ""}, {"Good", ""}, {"Best", ""}});
    // Best is shown but cannot be clicked; a stored Best value still checks it when the settings
    // are loaded.
    m_sprites->button(int(SpriteCompression::Best))->setEnabled(false);
    grid->addWidget(compressBox, 1, 0);
    grid->addWidget(modeBox, 1, 1);
    grid->addWidget(expandBox, 2, 0);
    grid->addWidget(spriteBox, 2, 1);

    auto* tagsBox = new QGroupBox(this);
    auto* tags = new QGridLayout(tagsBox);
    m_rlew = hexEdit(tagsBox, 4, "Edit RLEW-Tag");
    m_far = hexEdit(tagsBox, 2, "Edit FARTAG");
    m_near = hexEdit(tagsBox, 2, "Edit NEARTAG");
    tags->addWidget(new QLabel("RLEW-Tag :", tagsBox), 0, 0);
    tags->addWidget(m_rlew, 0, 1);
    tags->addWidget(new QLabel("FARTAG :", tagsBox), 1, 0);
    tags->addWidget(m_far, 1, 1);
    tags->addWidget(new QLabel("NEARTAG :", tagsBox), 2, 0);
    tags->addWidget(m_near, 2, 1);
    m_dontLoadRlew = new QCheckBox("Dont load RLEW-Tag", tagsBox);
    m_dontLoadRlew->setToolTip("Dont load RLEW from HeaderFile");
    m_defaults = new QPushButton("Set Defaults", tagsBox);
    m_defaults->setToolTip("Set Wolfenstein Defaults");
    tags->addWidget(m_dontLoadRlew, 3, 0, 1, 2);
    tags->addWidget(m_defaults, 4, 0, 1, 2);
    grid->addWidget(tagsBox, 3, 0);

    auto* optionsBox = new QGroupBox(this);
    auto* options = new QVBoxLayout(optionsBox);
    m_tryMaphead = new QCheckBox("Try first Maphead", optionsBox);
    m_tryMaphead->setToolTip("Try first load Maphead.***");
    m_mapsOnly = new QCheckBox("Gamemaps/Maptemp only", optionsBox);
    m_mapsOnly->setToolTip("Load only Gamemaps/Maptemp");
    m_tooltips = new QCheckBox("ToolTips", optionsBox);
    m_tooltips->setToolTip("Show ToolTips");
    options->addWidget(m_tryMaphead);
    options->addWidget(m_mapsOnly);
    options->addWidget(m_tooltips);
    grid->addWidget(optionsBox, 3, 1);

    m_extensions = new QTableWidget(0, 3, this);
    m_extensions->setHorizontalHeaderLabels({"Extension", "Mapsymbols", "Palette"});
    m_extensions->setColumnWidth(kColumnExtension, 70);
    m_extensions->setColumnWidth(kColumnMapObjects, 180);
    m_extensions->setColumnWidth(kColumnPalette, 160);
    m_extensions->setSelectionMode(QAbstractItemView::SingleSelection);
    m_extensions->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_extensions->verticalHeader()->hide();
    m_extensions->setEditTriggers(QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::EditKeyPressed);
    grid->addWidget(m_extensions, 4, 0, 1, 2);

    // textEdited, unlike textChanged, fires only on typing, so the setText calls made while
    // loading do not mark the page pending.
    auto pending = [this] { markPending(); };
    connect(m_wheel, &QComboBox::currentIndexChanged, this, pending);
    for (QButtonGroup* group : {m_compress, m_mode, m_expand, m_sprites})
        connect(group, &QButtonGroup::idClicked, this, pending);
    for (QLineEdit* edit : {m_rlew, m_far, m_near})
        connect(edit, &QLineEdit::textEdited, this, pending);
    for (QCheckBox* check : {m_dontLoadRlew, m_tryMaphead, m_mapsOnly, m_tooltips})
        connect(check, &QCheckBox::toggled, this, pending);
    // Since setText does not fire textEdited, the defaults handler calls markPending itself.
    connect(m_defaults, &QPushButton::clicked, this, [this] {
        m_far->setText("A8");
        m_near->setText("A7");
        m_rlew->setText("ABCD");
        markPending();
    });
    // itemChanged also fires when code sets an item's text, and onExtensionEdited ignores those
    // calls through m_filling.
    connect(m_extensions, &QTableWidget::itemChanged, this, &CPropConfig::onExtensionEdited);
    connect(m_extensions, &QTableWidget::cellClicked, this,
            [this](int row, int) { applyExtensionRow(row); });
}

void CPropConfig::markPending() {
    m_pending = true;
    emit pendingChanged();
}

void CPropConfig::loadFromSettings() {
    // Each stored enum value must be the 0-based id of a button in its group.
    m_wheel->setCurrentIndex(m_settings.scrollDelta);
    m_compress->button(int(m_settings.carmackCompress))->setChecked(true);
    m_mode->button(int(m_settings.carmackMode))->setChecked(true);
    m_expand->button(int(m_settings.carmackExpand))->setChecked(true);
    m_sprites->button(int(m_settings.spriteCompression))->setChecked(true);
    m_rlew->setText(hexText(m_settings.rlewTag, 4));
    m_far->setText(hexText(m_settings.farTag, 2));
    m_near->setText(hexText(m_settings.nearTag, 2));
    m_dontLoadRlew->setChecked(m_settings.dontLoadRlew);
    m_tryMaphead->setChecked(m_settings.checkMaphead);
    m_mapsOnly->setChecked(m_settings.mapsOnly);
    m_tooltips->setChecked(m_settings.tooltips);
}

void CPropConfig::fillExtensionList() {
    // The flag stays set while rows are built so that setItem's itemChanged does not run the edit
    // handler.
    m_filling = true;
    m_extensions->setRowCount(0);
    for (const ExtensionEntry& entry : m_state.extensions.entries)
        addExtensionRow(entry);
    // The trailing blank row is where a new extension is typed, and it is never saved.
    addExtensionRow({"", kNoMapObjects, kNoPalette});
    m_filling = false;
}

void CPropConfig::fillChoice(QComboBox* combo, const char* none,
                             const std::vector<std::string>& names, const std::string& current) {
    // The blocker stops clear, addItem and setCurrentIndex from emitting currentIndexChanged,
    // which would otherwise mark the page pending.
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItem(none);
    for (const std::string& name : names)
        combo->addItem(QString::fromStdString(name));
    // A choice missing from the list, such as a palette no longer in the names, is appended so the
    // row keeps it. An empty choice, or the none text, ends on the none entry at index 0.
    int index = combo->findText(QString::fromStdString(current));
    if (index < 0 && !current.empty() && current != none) {
        combo->addItem(QString::fromStdString(current));
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(std::max(index, 0));
}

void CPropConfig::refillPaletteChoices() {
    for (int row = 0; row < m_extensions->rowCount(); ++row)
        if (auto* combo = qobject_cast<QComboBox*>(m_extensions->cellWidget(row, kColumnPalette)))
            fillChoice(combo, kNoPalette, m_state.paletteNames, combo->currentText().toStdString());
}

void CPropConfig::addExtensionRow(const ExtensionEntry& entry) {
    // The flag is saved and restored because this also runs from fillExtensionList and
    // onExtensionEdited, which already have it set.
    bool filling = m_filling;
    m_filling = true;
    int row = m_extensions->rowCount();
    m_extensions->insertRow(row);
    auto* item = new QTableWidgetItem(QString::fromStdString(entry.extension));
    // UserRole holds the last accepted text, which is put back when an edit is rejected.
    item->setData(Qt::UserRole, item->text());
    m_extensions->setItem(row, kColumnExtension, item);

    auto makeChoice = [&](const char* none, const std::vector<std::string>& names,
                          const std::string& current) {
        auto* combo = new QComboBox(m_extensions);
        fillChoice(combo, none, names, current);
        // The combo's signal is connected after fillChoice, so filling it does not mark the page
        // pending but later user choices do.
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { markPending(); });
        return combo;
    };
    m_extensions->setCellWidget(
        row, kColumnMapObjects,
        makeChoice(kNoMapObjects, m_state.mapObjectFolders, entry.mapObjectFolder));
    m_extensions->setCellWidget(row, kColumnPalette,
                                makeChoice(kNoPalette, m_state.paletteNames, entry.paletteName));
    m_filling = filling;
}

void CPropConfig::onExtensionEdited(QTableWidgetItem* item) {
    if (m_filling || item->column() != kColumnExtension)
        return;
    const int row = item->row();
    // Only a non-empty entry in the trailing blank row grows the table.
    const bool lastRow = row == m_extensions->rowCount() - 1;
    const QString previous = item->data(Qt::UserRole).toString();
    const QString text = item->text().trimmed();
    // Blocks re-entry, since setText and removeRow below would fire itemChanged again.
    m_filling = true;
    if (text.isEmpty()) {
        // An empty extension is never kept: on a real row it means "delete this row".
        if (!lastRow &&
            m_prompter.askYesNo("Tessarand", "Do you really want to delete this extension ??")) {
            m_extensions->removeRow(row);
        } else {
            // This puts back the blank on the last row, or the old text when the user declines the
            // deletion.
            item->setText(previous);
        }
    } else {
        // Extensions are kept trimmed and upper-case: " wl6 " becomes "WL6".
        item->setText(text.toUpper());
        item->setData(Qt::UserRole, item->text());
        if (lastRow)
            addExtensionRow({"", kNoMapObjects, kNoPalette});
    }
    m_filling = false;
    // The page is marked pending even when nothing changed, for example after a declined deletion.
    markPending();
}

void CPropConfig::applyExtensionRow(int row) {
    // With only the blank row there is nothing to apply. Once other rows exist, the blank last row
    // can still be applied.
    if (m_extensions->rowCount() <= 1 || row < 0 || row >= m_extensions->rowCount())
        return;
    auto* folder = qobject_cast<QComboBox*>(m_extensions->cellWidget(row, kColumnMapObjects));
    auto* palette = qobject_cast<QComboBox*>(m_extensions->cellWidget(row, kColumnPalette));
    // The none entries mean "keep what is loaded", so no signal is sent for them.
    if (folder && folder->currentText() != kNoMapObjects)
        emit mapObjectsChosen(folder->currentText());
    if (palette && palette->currentText() != kNoPalette)
        emit paletteChosen(palette->currentText());
    m_extensions->selectRow(row);
    if (QTableWidgetItem* item = m_extensions->item(row, kColumnExtension))
        m_settings.lastExtension = item->text().toStdString().substr(0, kMaxLastExtensionLength);
}

bool CPropConfig::selectExtension(const QString& extension) {
    // The condition row + 1 < rowCount skips the trailing blank row.
    for (int row = 0; row + 1 < m_extensions->rowCount(); ++row) {
        QTableWidgetItem* item = m_extensions->item(row, kColumnExtension);
        if (item && item->text().compare(extension, Qt::CaseInsensitive) == 0) {
            applyExtensionRow(row);
            return true;
        }
    }
    return false;
}

void CPropConfig::takeOverSettings() {
    // checkedId() is -1 when no button is checked, and max(..., 0) turns that into the first
    // option. The clamp keeps the wheel within the five items.
    m_settings.scrollDelta = std::clamp(m_wheel->currentIndex(), 0, 4);
    m_settings.carmackCompress = CarmackCompress(std::max(m_compress->checkedId(), 0));
    m_settings.carmackMode = CarmackMode(std::max(m_mode->checkedId(), 0));
    m_settings.carmackExpand = CarmackExpand(std::max(m_expand->checkedId(), 0));
    m_settings.spriteCompression = SpriteCompression(std::max(m_sprites->checkedId(), 0));
    // A tag is replaced only when readSettingHex returns a value, so text it rejects leaves the
    // previous tag.
    if (auto tag = readSettingHex(m_rlew->text().toStdString(), 4))
        m_settings.rlewTag = uint16_t(*tag);
    if (auto tag = readSettingHex(m_far->text().toStdString(), 2))
        m_settings.farTag = uint8_t(*tag);
    if (auto tag = readSettingHex(m_near->text().toStdString(), 2))
        m_settings.nearTag = uint8_t(*tag);
    m_settings.dontLoadRlew = m_dontLoadRlew->isChecked();
    m_settings.checkMaphead = m_tryMaphead->isChecked();
    m_settings.mapsOnly = m_mapsOnly->isChecked();
    m_settings.tooltips = m_tooltips->isChecked();

    // The settings are written first because the state's wheel step is derived from them.
    m_state.wheelStep = m_settings.wheelStep();
    m_state.tooltipsEnabled = m_settings.tooltips;
    // The list is rebuilt from the table, so deleted rows disappear and the stored order follows
    // the table.
    m_state.extensions.entries.clear();
    for (int row = 0; row + 1 < m_extensions->rowCount(); ++row) {
        auto* folder = qobject_cast<QComboBox*>(m_extensions->cellWidget(row, kColumnMapObjects));
        auto* palette = qobject_cast<QComboBox*>(m_extensions->cellWidget(row, kColumnPalette));
        QTableWidgetItem* item = m_extensions->item(row, kColumnExtension);
        m_state.extensions.entries.push_back(
            {item ? item->text().toStdString() : std::string(),
             folder ? folder->currentText().toStdString() : std::string(),
             palette ? palette->currentText().toStdString() : std::string()});
    }
    m_pending = false;
    emit settingsTakenOver();
}
