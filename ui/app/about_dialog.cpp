/*
 * Shows the About dialog as a fixed 760 x 360 window painted by hand: a gradient picture with
 * stones, credit lines, a clipped strip where the joined tester names scroll left, and a link
 * line. A 40 ms timer drives advanceScroller, which moves m_scroll on by 2 pixels and repaints
 * only the strip; paintEvent reads m_scroll to place the text. Mouse tracking lets mouseMoveEvent
 * flip m_linkHovered as the pointer enters or leaves linkArea, which changes the cursor and the
 * link colour. A press inside linkArea opens kTessarandWebAddress in the browser. linkArea is a
 * fixed rectangle and is not measured from the drawn text.
 */
#include "app/about_dialog.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace {

// The strip's rectangle is used both as paintEvent's clip and as advanceScroller's repaint area,
// so the two stay in step through these constants.
constexpr int kScrollerLeft = 20;
constexpr int kScrollerWidth = 720;
constexpr int kScrollerY = 280;
// The scroller starts over once it has moved this far beyond its own width.
constexpr int kScrollerRestartGap = 133;

// paintEvent uses this font both to draw the link and to measure its ascent. That puts the text's
// top at y = 304.
QFont linkFont() {
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    font.setUnderline(true);
    return font;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Tessarand...");
    setFixedSize(760, 360);
    // Without tracking, mouseMoveEvent would fire only while a button is held, and the hover state
    // would not follow the pointer.
    setMouseTracking(true);
    m_testers = {"the modders of the Wolfenstein 3D community", "everyone who sent a bug report",
                 "all testers of the preRelease"};
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    // Placed from the fixed size: x = 660, y = 326.
    ok->setGeometry(width() - 100, height() - 34, 80, 26);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CAboutDlg::advanceScroller);
    // 2 pixels every 40 ms scrolls at 50 pixels a second.
    m_timer->start(40);
}

// Same separator and font as paintEvent, so the restart point is measured on the text that is
// actually drawn.
int CAboutDlg::testerLineWidth() const {
    return QFontMetrics(font()).horizontalAdvance(m_testers.join("   +++   "));
}

void CAboutDlg::advanceScroller() {
    m_scroll += 2;
    if (m_scroll > testerLineWidth() + kScrollerRestartGap) {
        m_scroll = 0;
        std::shuffle(m_testers.begin(), m_testers.end(), *QRandomGenerator::global());
    }
    update(QRect(kScrollerLeft, kScrollerY - 14, kScrollerWidth, 20));
}

void CAboutDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The program's picture: a stone wall fading into the night.
    QRect picture(20, 20, 200, 230);
    QLinearGradient sky(picture.topLeft(), picture.bottomLeft());
    sky.setColorAt(0, QColor(16, 16, 64));
    sky.setColorAt(1, QColor(96, 96, 128));
    painter.fillRect(picture, sky);
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 4; ++column) {
            // Odd rows are shifted 25 pixels, half a stone, so the joints alternate. Their first
            // stone starts left of the picture, which is why each stone is clipped with
            // intersected.
            int offset = (row % 2) * 25;
            QRect stone(picture.left() + column * 50 - offset, picture.top() + 110 + row * 20, 48,
                        18);
            // Only the red channel varies, between 112 and 151, for each row and column.
            painter.fillRect(stone.intersected(picture),
                             QColor(112 + (row * 7 + column * 13) % 40, 112, 112));
        }
    painter.setPen(Qt::white);
    QFont title = font();
    title.setPointSize(18);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(picture.adjusted(0, 20, 0, 0), Qt::AlignHCenter | Qt::AlignTop, "Tessarand");

    // Back to the palette's text colour after the white title.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    const QStringList credits = {
        QString("Tessarand V%1.%2 preRelease").arg(kVersionMajor).arg(kVersionMinor),
        "",
        "An editor for the data files of Wolfenstein 3D,",
        "Spear of Destiny and every game built on their engine:",
        "levels in 2D and 3D, textures, sprites, pictures, fonts,",
        "text screens, sounds, music and palettes.",
        "",
        "Thanks to:",
    };
    // Baselines start at 36 and step 18, so the ninth line sits at 180.
    int y = 36;
    for (const QString& line : credits) {
        painter.drawText(240, y, line);
        y += 18;
    }

    // Saving and restoring keeps the strip's clip from cutting off the link drawn after it.
    painter.save();
    painter.setClipRect(QRect(kScrollerLeft, kScrollerY - 14, kScrollerWidth, 20));
    // x = 740 - m_scroll: at 0 the line begins at the strip's right edge and moves left as the
    // offset grows.
    painter.drawText(kScrollerLeft + kScrollerWidth - m_scroll, kScrollerY,
                     m_testers.join("   +++   "));
    painter.restore();

    painter.setFont(linkFont());
    painter.setPen(m_linkHovered ? QColor(32, 80, 255) : QColor(0, 0, 192));
    painter.drawText(500, 304 + QFontMetrics(linkFont()).ascent(), kTessarandWebAddress);
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
    // Cursor and repaint change only when the hover state flips, not on every move.
    bool hovered = linkArea().contains(event->position().toPoint());
    if (hovered != m_linkHovered) {
        m_linkHovered = hovered;
        setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
    if (linkArea().contains(event->position().toPoint()))
        QDesktopServices::openUrl(QUrl(kTessarandWebAddress));
}
