#pragma once
// The four tile selection windows of the editor (wall textures, objects, floor/ceiling textures,
// colours), made on first use and shared by every page that offers them: the MapEdit page's
// symbol box menu, the 3D view. Closing one hides it.

#include "level/level_planes.h"

#include <QObject>
#include <functional>

class CColorSelectWnd;
class CFlCeSelectWnd;
class CSpriteSelectWnd;
class CTextureSelectWnd;
class Document;
class QWidget;

class CTileWindows : public QObject {
    Q_OBJECT
public:
    // The windows float over anchor's window.
    CTileWindows(Document& document, QWidget* anchor);

    // Whether there is anything to show: wall textures, sprites.
    bool texturesAvailable() const;
    bool spritesAvailable() const;

    CTextureSelectWnd& textures();
    CSpriteSelectWnd& sprites();
    CFlCeSelectWnd& floorCeiling();
    CColorSelectWnd& colors();

    // Shows a hidden window, hides a shown one; the texture and object windows only while
    // there are textures or sprites.
    void toggleTextures();
    void toggleSprites();
    void toggleFloorCeiling();
    void toggleColors();

    // Hides a window that is open; one never made stays unmade.
    void hideFloorCeiling();
    void hideColors();
    // How the 3D view fills floors and ceilings decides what a floor/ceiling pick does; the
    // window takes it now or when it is made.
    void setFloorCeilingMode(FloorCeilingMode mode);

    // The widget that gets the keyboard focus back after a pick (default: the main window).
    void setFocusReturn(std::function<QWidget*()> target);

private:
    void place(QWidget& window);
    // The window, made now if it was not yet.
    template <class Window> Window& made(Window*& window);

    Document& m_doc;
    QWidget* m_anchor;
    std::function<QWidget*()> m_focusReturn;
    CTextureSelectWnd* m_textures = nullptr;
    CSpriteSelectWnd* m_sprites = nullptr;
    CFlCeSelectWnd* m_floorCeiling = nullptr;
    CColorSelectWnd* m_colors = nullptr;
    FloorCeilingMode m_floorCeilingMode = FloorCeilingMode::None;
};
