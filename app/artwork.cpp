// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/artwork.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tqm4 {

namespace {

// Paints the program's pictures with QPainter at run time. A toolbar icon starts as a transparent
// square, one draw helper paints the chosen motif on it, and DisabledForm derives the greyed
// variant from the finished pixmap. ReceiverPicture draws in its own units, 200 to the full
// height, and scales them to the height asked for; the splash picture and the window icon both
// reuse it. Nothing is kept between calls, but pixmaps need a running QGuiApplication.
QPixmap canvas(int size)
{
    QPixmap p(size, size);
    p.fill(Qt::transparent);
    return p;
}

// The draw helpers use pixel coordinates of the 32 by 32 canvas from ToolbarIcon. Later shapes
// cover earlier ones, so the order of the calls is the stacking order.
void drawNew(QPainter &p)
{
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(19, 3);
    page.lineTo(25, 9);
    page.lineTo(25, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    p.setPen(QPen(QColor(70, 70, 70), 1.5));
    p.setBrush(Qt::white);
    p.drawPath(page);
    // The path is left open: the brush still fills the triangle, but the pen draws only the two
    // inner edges. The diagonal edge belongs to the page outline.
    QPainterPath fold;
    fold.moveTo(19, 3);
    fold.lineTo(19, 9);
    fold.lineTo(25, 9);
    p.setBrush(QColor(220, 220, 220));
    p.drawPath(fold);
    p.setPen(QPen(QColor(150, 170, 200), 1.2));
    // Gives three lines, at y 14, 18 and 22; the next value, 26, is past the limit.
    for (int y = 14; y <= 25; y += 4)
        p.drawLine(10, y, 22, y);
}

void drawOpen(QPainter &p)
{
    p.setPen(QPen(QColor(140, 100, 20), 1.5));
    p.setBrush(QColor(235, 190, 70));
    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(11, 8);
    back.lineTo(13, 11);
    back.lineTo(26, 11);
    back.lineTo(26, 27);
    back.lineTo(3, 27);
    back.closeSubpath();
    p.drawPath(back);
    // The lighter front is drawn last and overlaps the back, which makes the folder look open.
    p.setBrush(QColor(250, 215, 110));
    QPainterPath front;
    front.moveTo(3, 27);
    front.lineTo(8, 15);
    front.lineTo(30, 15);
    front.lineTo(26, 27);
    front.closeSubpath();
    p.drawPath(front);
}

void drawSave(QPainter &p)
{
    p.setPen(QPen(QColor(20, 40, 90), 1.5));
    p.setBrush(QColor(50, 90, 170));
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(QColor(235, 235, 240));
    p.drawRect(QRectF(9, 4, 14, 9));
    // The body's blue, without an outline, makes this small rectangle look like a hole in the
    // light plate.
    p.setBrush(QColor(50, 90, 170));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(18, 6, 3, 5));
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(20, 40, 90), 1));
    p.drawRect(QRectF(8, 17, 16, 11));
}

void drawPrint(QPainter &p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(160, 165, 175));
    p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
    // The lower sheet comes after the printer's body and lies over it, while the upper sheet was
    // drawn before and has its bottom edge hidden.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(11, 23, 21, 23);
    p.drawLine(11, 26, 19, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 200, 80));
    p.drawEllipse(QRectF(24, 15, 3, 3));
}

void drawHelp(QPainter &p)
{
    p.setPen(QPen(QColor(20, 60, 140), 1.5));
    // The gradient's centre lies up and left of the disc's centre at (16, 16), so the light seems
    // to fall from the top left.
    QRadialGradient g(QPointF(13, 12), 16);
    g.setColorAt(0, QColor(120, 170, 240));
    g.setColorAt(1, QColor(30, 80, 180));
    p.setBrush(g);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QFont f;
    // A size in pixels keeps the glyph inside the 26 pixel disc whatever the screen's resolution;
    // a point size would vary with it.
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
}

} // namespace

QIcon ToolbarIcon(ToolbarImage image)
{
    QPixmap pix = canvas(32);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    switch (image) {
    case ToolbarImage::New: drawNew(p); break;
    case ToolbarImage::Open: drawOpen(p); break;
    case ToolbarImage::Save: drawSave(p); break;
    case ToolbarImage::Print: drawPrint(p); break;
    case ToolbarImage::Help: drawHelp(p); break;
    }
    // Painting has to be finished before the pixmap is copied into the icon and converted by
    // DisabledForm.
    p.end();
    QIcon icon(pix);
    icon.addPixmap(DisabledForm(pix), QIcon::Disabled);
    return icon;
}

QPixmap DisabledForm(const QPixmap &pixmap)
{
    // Grey, pale and half transparent: a disabled button reads as such at a glance.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Format_ARGB32 holds one QRgb per pixel with the colour not premultiplied by alpha, so
        // the cast fits and grey and alpha can be set independently.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // The result stays within 128 to 255: black (0) becomes 128 and white (255) becomes
            // 128 + 127 = 255.
            const int grey = 128 + qGray(c) / 2;   // lightened towards white
            // The multiplication comes first because 2 / 5 alone is 0 in integers. An opaque
            // pixel, 255, ends at 102, and a transparent one stays transparent.
            line[x] = qRgba(grey, grey, grey, qAlpha(c) * 2 / 5);
        }
    }
    return QPixmap::fromImage(image);
}

QPixmap ReceiverPicture(int height)
{
    // All coordinates below are in a space 110 wide and 200 high. A height of 100 gives a scale of
    // 0.5.
    const qreal s = height / 200.0;
    // The extra pixel makes up for the fraction that int() cuts off: a height of 100 gives a width
    // of 56.
    QPixmap pix(int(110 * s) + 1, height);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(s, s);
    // Antenna.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 45));
    p.drawRoundedRect(QRectF(22, 2, 9, 60), 4, 4);
    p.setBrush(QColor(90, 90, 95));
    p.drawRect(QRectF(68, 44, 12, 14));
    // Body.
    QLinearGradient body(0, 0, 110, 0);
    body.setColorAt(0, QColor(55, 60, 70));
    body.setColorAt(0.5, QColor(85, 92, 105));
    body.setColorAt(1, QColor(45, 50, 58));
    p.setBrush(body);
    // Drawn after the antenna and the knob, so it hides their lower ends, which reach below its
    // top edge at 52.
    p.drawRoundedRect(QRectF(8, 52, 94, 146), 14, 14);
    // Display.
    QLinearGradient lcd(0, 68, 0, 108);
    lcd.setColorAt(0, QColor(190, 220, 150));
    lcd.setColorAt(1, QColor(150, 190, 110));
    p.setBrush(lcd);
    p.setPen(QPen(QColor(25, 25, 25), 2));
    p.drawRoundedRect(QRectF(18, 66, 74, 40), 4, 4);
    QFont f;
    f.setPixelSize(15);
    f.setBold(true);
    f.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")});
    p.setFont(f);
    p.setPen(QColor(30, 45, 20));
    p.drawText(QRectF(18, 70, 74, 22), Qt::AlignCenter, QStringLiteral("145.000"));
    QFont small = f;
    small.setPixelSize(8);
    p.setFont(small);
    p.drawText(QRectF(22, 92, 66, 12), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("FM  M-000"));
    // Keys.
    p.setPen(Qt::NoPen);
    // Four rows of three keys, the top row in orange. The last key starts at x 22 + 48 = 70 and y
    // 118 + 54 = 172.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            p.setBrush(r == 0 ? QColor(200, 90, 40) : QColor(170, 175, 185));
            p.drawRoundedRect(QRectF(22 + c * 24, 118 + r * 18, 18, 12), 3, 3);
        }
    }
    // Speaker grille.
    p.setPen(QPen(QColor(35, 38, 45), 1.5));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(34, 192 - i * 4 - 4), QPointF(76, 192 - i * 4 - 4));
    return pix;
}

QPixmap SplashPicture(const QString &title, const QString &version)
{
    QPixmap pix(440, 240);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 240);
    bg.setColorAt(0, QColor(24, 48, 96));
    bg.setColorAt(1, QColor(10, 20, 44));
    // Covers the whole pixmap, whose contents are undefined until then, so no transparent fill is
    // needed first.
    p.fillRect(pix.rect(), bg);
    p.setPen(QPen(QColor(90, 130, 200), 1));
    // Each rectangle grows by 28 on every side, so all arcs share the centre (278, 88). Qt counts
    // angles in sixteenths of a degree: the arcs start at 20 degrees and span 50.
    for (int i = 0; i < 6; ++i)
        p.drawArc(QRectF(250 - i * 28, 60 - i * 28, 56 + i * 56, 56 + i * 56), 20 * 16, 50 * 16);
    // At height 200 the receiver is 111 pixels wide and ends at x 135, clear of the texts that
    // start at 150.
    p.drawPixmap(24, 20, ReceiverPicture(200));
    QFont big;
    big.setPixelSize(24);
    big.setBold(true);
    p.setFont(big);
    p.setPen(Qt::white);
    p.drawText(QRectF(150, 70, 280, 64), Qt::AlignLeft | Qt::TextWordWrap, title);
    QFont f;
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(QColor(190, 205, 230));
    p.drawText(QRectF(150, 140, 280, 20), Qt::AlignLeft, version);
    p.drawText(QRectF(150, 200, 280, 20), Qt::AlignLeft, QCoreApplication::translate("Splash", "Loading..."));
    p.setPen(QColor(80, 110, 170));
    // A one pixel outline reaches one pixel beyond the rectangle's width and height, so the
    // rectangle is shrunk to keep the right and bottom edges visible.
    p.drawRect(pix.rect().adjusted(0, 0, -1, -1));
    return pix;
}

QIcon ProgramIcon()
{
    QIcon icon;
    // The receiver is drawn anew for each size instead of being scaled from one bitmap, so edges
    // are smoothed for the size shown.
    for (int h : {16, 32, 48, 64}) {
        QPixmap pix(h, h);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        const QPixmap r = ReceiverPicture(h);
        // Centres the narrow picture in the square: at 16 pixels it is 9 wide and starts at x 3.
        p.drawPixmap((h - r.width()) / 2, 0, r);
        p.end();
        icon.addPixmap(pix);
    }
    return icon;
}

} // namespace tqm4
