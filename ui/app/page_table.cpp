#include "app/page_table.h"

#include "app/window_frame.h"
#include "common/lazy_page.h"
#include "document/document.h"
#include "image/rgb555.h"
#include "level/level_symbol_render.h"
#include "level/map_navigation.h"
#include "level/map_preview.h"
#include "pagefile/prop13_sounds.h"
#include "vgagraph/text_screen_preview.h"

#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QWidget* placeholderPage(const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(caption);
    auto* layout = new QVBoxLayout(page);
    auto* label =
        new QLabel(QString("%1\n\nThis page is not available in this version yet.").arg(caption), page);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

QWidget* emptyPage(const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(caption);
    new QVBoxLayout(page);
    return page;
}

} // namespace

CPageTable::CPageTable(Document& document, QWidget* face, std::function<QWidget*()> makeConfig)
    : QObject(face), m_doc(document) {
    m_sheet = new QTabWidget(face);
    m_sheet->setGeometry(CWindowFrame::kSheetNormal);

    auto* mapEdit = emptyPage("MapEdit");
    auto* mapEditLayout = static_cast<QVBoxLayout*>(mapEdit->layout());
    m_mapNavigation = new CMapNavigation(mapEdit);
    mapEditLayout->addWidget(m_mapNavigation);
    m_mapPreview = new CMapPreview(mapEdit);
    mapEditLayout->addWidget(m_mapPreview, 1);

    auto* screens = emptyPage("Screens");
    m_screenPreview = new CTextScreenPreview(screens);
    static_cast<QVBoxLayout*>(screens->layout())->addWidget(m_screenPreview, 0, Qt::AlignCenter);

    m_sheet->addTab(mapEdit, "MapEdit");
    for (const char* caption : {"3DEdit", "Walls", "Objects", "Floors", "Textures", "Sprites"})
        m_sheet->addTab(placeholderPage(caption), caption);
    m_sheet->addTab(nested("VGAGraph", {{"Graphics", placeholderPage("Graphics")},
                                        {"Fonts", placeholderPage("Fonts")},
                                        {"Tile 8s", placeholderPage("Tile 8s")}}),
                    "VGAGraph");
    m_sheet->addTab(nested("Audio", {{"Sounds", new CLazyPage("Sounds", [this] {
                                          return new CProp13Sounds(m_doc);
                                      })},
                                     {"Music", placeholderPage("Music")}}),
                    "Audio");
    m_sheet->addTab(screens, "Screens");
    m_config = new CLazyPage("Config", std::move(makeConfig));
    m_sheet->addTab(nested("Customize", {{"Config", m_config},
                                         {"Palette", placeholderPage("Palette")},
                                         {"Symbols", placeholderPage("Symbols")}}),
                    "Customize");

    m_doc.currentMapChanged.connect([this](int) { refreshMapPreview(); });
    m_doc.mapsEdited.connect([this] { refreshMapPreview(); });
    m_doc.symbolsChanged.connect([this] { refreshMapPreview(); });
    m_doc.loadedChanged.connect([this](DataKind kind) {
        if (kind == DataKind::Screens)
            refreshScreenPreview();
    });
    // The 3D page places its camera itself; the sheet only brings it forward.
    m_doc.showIn3D.connect([this](int, int) { m_sheet->setCurrentIndex(k3DEditPage); });
    refreshMapPreview();
    refreshScreenPreview();
}

QWidget* CPageTable::configContent() { return m_config->content(); }

QWidget* CPageTable::nested(const QString& caption, const QList<QPair<QString, QWidget*>>& pages) {
    auto* page = new QWidget;
    page->setObjectName(caption);
    auto* inner = new QTabWidget(page);
    inner->setObjectName(caption + "Sheet");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inner);
    for (const auto& [title, widget] : pages)
        inner->addTab(widget, title);
    m_nested.insert(caption, inner);
    return page;
}

void CPageTable::refreshMapPreview() {
    const MapSet& maps = m_doc.maps;
    const int n = m_doc.currentMap();
    const bool haveMap = maps.hasMap(n);
    std::span<const uint16_t> plane0 =
        haveMap ? maps.plane(n, 0) : std::span<const uint16_t>(m_doc.builtinLevel.plane0);
    std::span<const uint16_t> plane1 =
        haveMap ? maps.plane(n, 1) : std::span<const uint16_t>(m_doc.builtinLevel.plane1);
    std::vector<uint16_t> pixels =
        renderLevelSymbols(plane0, plane1, m_doc.symbols, m_doc.settings.showObjects);
    QImage image(kLevelSymbolImageSide, kLevelSymbolImageSide, QImage::Format_RGB32);
    for (int y = 0; y < kLevelSymbolImageSide; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kLevelSymbolImageSide; ++x) {
            Rgb c = rgb555ToRgb(pixels[size_t(y) * kLevelSymbolImageSide + size_t(x)]);
            line[x] = qRgb(c.r, c.g, c.b);
        }
    }
    m_mapPreview->setPicture(image);
}

void CPageTable::refreshScreenPreview() {
    if (m_doc.state.loaded(DataKind::Screens) && !m_doc.graphics.screens().empty())
        m_screenPreview->setCells(m_doc.graphics.screens().front().cells());
    else
        m_screenPreview->setCells(m_doc.builtinScreen);
}
