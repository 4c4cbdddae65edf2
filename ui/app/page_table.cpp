/*
 * Builds the main window's tab sheet in tab order: MapEdit, 3DEdit, the three tile lists,
 * Textures, Sprites, then the grouped VGAGraph and Audio sheets, Screens, and the grouped
 * Customize sheet. Every page except MapEdit is a CLazyPage whose factory runs the first time its
 * content() is asked for, so the accessors for 3DEdit, Screens, Symbols and Config may build their
 * page on the spot. Each group is an outer page that holds an inner QTabWidget, remembered by
 * caption for nestedSheet.
 */
#include "app/page_table.h"

#include "app/window_frame.h"
#include "common/lazy_page.h"
#include "customize/prop07_palette.h"
#include "customize/prop10_symbols.h"
#include "document/document.h"
#include "level/level_map_ctrl.h"
#include "level/prop_map_edit.h"
#include "level/tile_list_page.h"
#include "level/tile_windows.h"
#include "music/pp_music.h"
#include "pagefile/prop13_sounds.h"
#include "pagefile/sprites_page.h"
#include "pagefile/textures_page.h"
#include "vgagraph/prop12_graphics.h"
#include "vgagraph/prop18_tile8.h"
#include "vgagraph/prop_page_font.h"
#include "vgagraph/screens_page.h"
#include "view3d/prop_3d_edit.h"

#include <QTabWidget>
#include <QVBoxLayout>

CPageTable::CPageTable(Document& document, QWidget* face, std::function<QWidget*()> makeConfig)
    : QObject(face), m_doc(document) {
    m_sheet = new QTabWidget(face);
    m_sheet->setGeometry(CWindowFrame::kSheetNormal);

    // The tile windows are made first because MapEdit and 3DEdit both take them by reference.
    m_tileWindows = new CTileWindows(m_doc, face);
    m_mapEdit = new CPropMapEdit(m_doc, *m_tileWindows);

    m_screens = new CLazyPage("Screens", [this] {
        auto* page = new CProp11Screens(m_doc);
        // Screens' messages are forwarded through the table's own appMessage signal.
        connect(page, &CProp11Screens::appMessage, this, &CPageTable::appMessage);
        return page;
    });

    m_threeDEdit = new CLazyPage("3DEdit", [this] {
        auto* page = new CProp3DEdit(m_doc, *m_tileWindows);
        // The connection is made inside the factory because the 3DEdit page does not exist before
        // then. m_mapEdit already exists, since it is built earlier in this constructor.
        connect(m_mapEdit->mapCtrl(), &CLevelMapCtrl::playerStartDrawn, page,
                &CProp3DEdit::waitForPlayerStart);
        // This is emitted while the page is being built, so a listener must be connected to
        // levelControlsMade before the 3DEdit page is first shown or asked for.
        emit levelControlsMade(page->navigation());
        return page;
    });

    m_sheet->addTab(m_mapEdit, "MapEdit");
    m_sheet->addTab(m_threeDEdit, "3DEdit");
    const QPair<const char*, CTileCodeListView::Kind> lists[] = {
        {"Walls", CTileCodeListView::Kind::Walls},
        {"Objects", CTileCodeListView::Kind::Objects},
        {"Floors", CTileCodeListView::Kind::Floors}};
    // The kind is captured by value, so each of the three tabs builds its own list of the right
    // kind.
    for (const auto& [caption, kind] : lists)
        m_sheet->addTab(
            new CLazyPage(caption, [this, kind] { return new CTileListPage(m_doc, kind); }),
            caption);
    m_sheet->addTab(new CLazyPage("Textures", [this] { return new CProp5Textures(m_doc); }),
                    "Textures");
    m_sheet->addTab(new CLazyPage("Sprites", [this] { return new CProp6Sprites(m_doc); }),
                    "Sprites");
    m_sheet->addTab(
        nested(
            "VGAGraph",
            {{"Graphics", new CLazyPage("Graphics", [this] { return new CProp12Graphics(m_doc); })},
             {"Fonts", new CLazyPage("Fonts", [this] { return new CPropPageFont(m_doc); })},
             {"Tile 8s", new CLazyPage("Tile 8s", [this] { return new CProp18Tile8(m_doc); })}}),
        "VGAGraph");
    m_sheet->addTab(
        nested("Audio",
               {{"Sounds", new CLazyPage("Sounds", [this] { return new CProp13Sounds(m_doc); })},
                {"Music", new CLazyPage("Music", [this] { return new CPPMusic(m_doc); })}}),
        "Audio");
    m_sheet->addTab(m_screens, "Screens");
    // makeConfig is moved into the lazy page and runs only when configContent or the tab first
    // needs it.
    m_config = new CLazyPage("Config", std::move(makeConfig));
    m_symbols = new CLazyPage("Symbols", [this] { return new CProp10Symbols(m_doc); });
    m_sheet->addTab(
        nested("Customize",
               {{"Config", m_config},
                {"Palette", new CLazyPage("Palette", [this] { return new CProp07Palette(m_doc); })},
                {"Symbols", m_symbols}}),
        "Customize");

    // The page may be made by this very call, too late to hear the signal itself.
    m_doc.showIn3D.connect([this](int x, int y) {
        // The tab is selected first. threeDEditPage then builds the page if it is still missing,
        // so gotoCell always has a page to reach.
        m_sheet->setCurrentIndex(k3DEditPage);
        threeDEditPage()->gotoCell(x, y);
    });
}

QWidget* CPageTable::configContent() {
    return m_config->content();
}

CProp11Screens* CPageTable::screensPage() {
    // The cast holds because this lazy page's factory makes a CProp11Screens. The same is true of
    // the other typed accessors.
    return static_cast<CProp11Screens*>(m_screens->content());
}

CProp3DEdit* CPageTable::threeDEditPage() {
    return static_cast<CProp3DEdit*>(m_threeDEdit->content());
}

CMapNavigation* CPageTable::mapNavigation() const {
    return m_mapEdit->navigation();
}

CProp10Symbols* CPageTable::symbolsPage() {
    return static_cast<CProp10Symbols*>(m_symbols->content());
}

// Pages are added in list order. The inner sheet is named caption plus "Sheet", for example
// "AudioSheet".
QWidget* CPageTable::nested(const QString& caption, const QList<QPair<QString, QWidget*>>& pages) {
    auto* page = new QWidget;
    page->setObjectName(caption);
    auto* inner = new QTabWidget(page);
    inner->setObjectName(caption + "Sheet");
    auto* layout = new QVBoxLayout(page);
    // Zero margins let the inner sheet fill the whole outer page.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inner);
    for (const auto& [title, widget] : pages)
        inner->addTab(widget, title);
    // The key is the caption, so a second group with the same caption would replace the first in
    // the hash.
    m_nested.insert(caption, inner);
    return page;
}
