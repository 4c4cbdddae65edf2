/*
 * Makes each selection window the first time it is asked for, as a child of the anchor's top-level
 * window. On creation the window gets the focus-return hook, is rebuilt and is placed; the toggle
 * functions then show or hide it. The floor/ceiling mode is stored here, so a window made later
 * still gets the last mode that was set.
 */
#include "level/tile_windows.h"

#include "document/document.h"
#include "level/color_select_wnd.h"
#include "level/flce_select_wnd.h"
#include "level/sprite_select_wnd.h"
#include "level/texture_select_wnd.h"

CTileWindows::CTileWindows(Document& document, QWidget* anchor)
    : QObject(anchor), m_doc(document), m_anchor(anchor) {
    // The default focus target is the anchor's top-level window, looked up again at each pick.
    m_focusReturn = [this] { return m_anchor->window(); };
}

bool CTileWindows::texturesAvailable() const {
    return m_doc.pageFile.isLoaded(PageKind::Walls) && m_doc.pageFile.walls.count() > 0;
}

bool CTileWindows::spritesAvailable() const {
    return m_doc.pageFile.isLoaded(PageKind::Sprites) && m_doc.pageFile.sprites.count() > 0;
}

void CTileWindows::place(QWidget& window) {
    // Every window opens 5 pixels right of and below the top-left corner of the anchor's window,
    // in screen coordinates.
    window.move(m_anchor->window()->mapToGlobal(QPoint(5, 5)));
}

template <class Window> Window& CTileWindows::made(Window*& window) {
    if (!window) {
        window = new Window(m_doc, m_anchor->window());
        // The lambda reads m_focusReturn at pick time, so a later setFocusReturn also reaches
        // windows that already exist.
        window->setFocusReturn([this] { return m_focusReturn(); });
        window->rebuild();
        place(*window);
    }
    return *window;
}

CTextureSelectWnd& CTileWindows::textures() {
    return made(m_textures);
}
CSpriteSelectWnd& CTileWindows::sprites() {
    return made(m_sprites);
}
CFlCeSelectWnd& CTileWindows::floorCeiling() {
    if (!m_floorCeiling)
        made(m_floorCeiling).setFloorCeilingMode(m_floorCeilingMode);
    return *m_floorCeiling;
}

CColorSelectWnd& CTileWindows::colors() {
    if (!m_colors) {
        // The colour window is not made through made(): it gets no focus hook and no rebuild, only
        // placement.
        m_colors = new CColorSelectWnd(m_doc, m_anchor->window());
        place(*m_colors);
    }
    return *m_colors;
}

namespace {
void toggle(QWidget& window, bool rebuildFirst, const std::function<void()>& rebuild) {
    if (window.isVisible()) {
        window.hide();
        return;
    }
    // Rebuilding before showing picks up any document changes the window ignored while it was
    // hidden.
    if (rebuildFirst)
        rebuild();
    window.show();
    window.raise();
}
} // namespace

void CTileWindows::toggleTextures() {
    // Without textures there is nothing to show; an open window can still be closed.
    if (texturesAvailable() || (m_textures && m_textures->isVisible()))
        toggle(textures(), true, [this] { m_textures->rebuild(); });
}

void CTileWindows::toggleSprites() {
    if (spritesAvailable() || (m_sprites && m_sprites->isVisible()))
        toggle(sprites(), true, [this] { m_sprites->rebuild(); });
}

void CTileWindows::toggleFloorCeiling() {
    // Unlike textures and sprites, the floor/ceiling window toggles without any availability
    // check.
    toggle(floorCeiling(), true, [this] { m_floorCeiling->rebuild(); });
}

void CTileWindows::toggleColors() {
    toggle(colors(), false, {});
}

void CTileWindows::hideFloorCeiling() {
    if (m_floorCeiling)
        m_floorCeiling->hide();
}

void CTileWindows::hideColors() {
    if (m_colors)
        m_colors->hide();
}

void CTileWindows::setFloorCeilingMode(FloorCeilingMode mode) {
    m_floorCeilingMode = mode;
    if (m_floorCeiling)
        m_floorCeiling->setFloorCeilingMode(mode);
}

void CTileWindows::setFocusReturn(std::function<QWidget*()> target) {
    m_focusReturn = std::move(target);
}
