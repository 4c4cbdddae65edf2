#pragma once
// A list of tile codes (the walls, objects or floors of Lists.txt) with their names and their
// symbols enlarged to 14 x 14: the pictures come from one strip of 256, so items past the
// 256th have none. A left or right click reports the code with its button.

#include "level/tile_vocabulary.h"

#include <QListWidget>

class SymbolImage;

class CTileCodeListView : public QListWidget {
    Q_OBJECT
public:
    enum class Kind { Walls, Objects, Floors };
    static constexpr int kPictureStrip = 256;

    explicit CTileCodeListView(QWidget* parent = nullptr);

    void fill(Kind kind, const TileVocabulary& vocabulary, const SymbolImage& symbols);
    Kind kind() const { return m_kind; }
    uint16_t codeAt(int row) const;

signals:
    void codeClicked(uint16_t code, bool leftButton);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    Kind m_kind = Kind::Walls;
};
