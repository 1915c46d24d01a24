// SPDX-License-Identifier: MIT
#include "render/view_canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>

#include <algorithm>

namespace ViewCanvas {

int ascentOf(const QPainter &painter)
{
    return QFontMetrics(painter.font()).ascent();
}

void textOut(QPainter &painter, int x, int y, const QString &text, int ascent)
{
    // QPainter places text by its baseline, so adding the ascent moves the top-left y down to it.
    painter.drawText(x, y + ascent, text);
}

void textOut(QPainter &painter, int x, int y, const QString &text)
{
    textOut(painter, x, y, text, ascentOf(painter));
}

void rectangle(QPainter &painter, int x1, int y1, int x2, int y2)
{
    // An empty or inverted span draws nothing: x2 == x1 is a box of zero width, not one of one
    // pixel.
    if (x2 <= x1 || y2 <= y1)
        return;
    const QRect area(x1, y1, x2 - x1, y2 - y1);
    const QBrush brush = painter.brush();
    if (brush.style() != Qt::NoBrush)
        painter.fillRect(area, brush);
    if (painter.pen().style() == Qt::NoPen)
        return;
    // The brush goes for the outline only; swapping it costs less than saving the painter.
    painter.setBrush(Qt::NoBrush);
    // A stroked QRect covers one pixel more than its size on each axis.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.setBrush(brush);
}

void rectangle(QPainter &painter, const QRect &area)
{
    rectangle(painter, area.x(), area.y(), area.x() + area.width(), area.y() + area.height());
}

void lineTo(QPainter &painter, int x1, int y1, int x2, int y2)
{
    const QPen pen = painter.pen();
    // Only the cap style changes, and it is put back after; a flat cap stops at the end point
    // instead of covering it.
    if (pen.capStyle() == Qt::FlatCap) {
        painter.drawLine(x1, y1, x2, y2);
        return;
    }
    QPen flat = pen;
    flat.setCapStyle(Qt::FlatCap);
    painter.setPen(flat);
    painter.drawLine(x1, y1, x2, y2);
    painter.setPen(pen);
}

// One font's kept numbers: ascent in whole pixels as textOut uses it, layoutAscent unrounded as
// the static text is laid out with, and texts indexed by number.
struct NumberTexts::ForFont {
    QFont font;
    int ascent = 0;
    qreal layoutAscent = 0;
    std::vector<std::unique_ptr<QStaticText>> texts;
};

NumberTexts::NumberTexts() = default;
NumberTexts::~NumberTexts() = default;

void NumberTexts::draw(QPainter &painter, int x, int y, int number)
{
    constexpr int Kept = 1024;
    constexpr size_t FontsKept = 8;
    // Numbers outside 0 .. 1023 are not kept and are drawn by textOut.
    if (number < 0 || number >= Kept) {
        textOut(painter, x, y, QString::number(number));
        return;
    }
    const QFont &font = painter.font();
    ForFont *forFont = nullptr;
    for (const auto &kept : fonts) {
        if (kept->font == font) {
            forFont = kept.get();
            break;
        }
    }
    if (!forFont) {
        // With eight fonts kept, the one added earliest goes, with all its texts, whether or not
        // it was used lately.
        if (fonts.size() == FontsKept)
            fonts.erase(fonts.begin());
        auto added = std::make_unique<ForFont>();
        added->font = font;
        added->ascent = QFontMetrics(font).ascent();
        added->layoutAscent = QFontMetricsF(font).ascent();
        added->texts.resize(Kept);
        forFont = added.get();
        fonts.push_back(std::move(added));
    }
    // Slots start empty, and each is laid out on the first draw of that number in that font.
    std::unique_ptr<QStaticText> &text = forFont->texts[size_t(number)];
    if (!text) {
        text = std::make_unique<QStaticText>(QString::number(number));
        text->setTextFormat(Qt::PlainText);
        text->prepare(QTransform(), font);
    }
    // A laid-out text is placed by the top of its line: put its baseline
    // where textOut puts it.
    painter.drawStaticText(QPointF(x, y + forFont->ascent - forFont->layoutAscent), *text);
}

QRect exposedArea(const QPainter &painter)
{
    if (painter.hasClipping())
        return painter.clipBoundingRect().toAlignedRect();
    return painter.window();
}

bool lineMeets(const QLine &line, const QRect &area, int reach)
{
    // Grown by reach on every side, so a wide pen just outside still counts: (10,10) 5x5 with
    // reach 3 becomes (7,7) 11x11.
    const QRect box = area.adjusted(-reach, -reach, reach, reach);
    if (box.isEmpty())
        return false;
    // Clip the segment to the box (Liang-Barsky); it meets the box if anything is left.
    const double x0 = line.x1(), y0 = line.y1();
    const double dx = line.x2() - x0, dy = line.y2() - y0;
    // The part of the segment still inside, as fractions from 0 at its start to 1 at its end.
    double enter = 0, leave = 1;
    const auto clip = [&](double p, double q) {
        // Parallel to this edge: the segment meets the box only if it starts on the inner side.
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        if (p < 0)
            enter = std::max(enter, r);
        else
            leave = std::min(leave, r);
        return enter <= leave;
    };
    // One clip per edge, stopping at the first that leaves nothing. E.g. (0,0)-(10,0) against left
    // 5: r is 0.5, so enter becomes 0.5 and the part from the middle on is kept.
    return clip(-dx, x0 - box.left()) && clip(dx, box.right() - x0) && clip(-dy, y0 - box.top()) &&
           clip(dy, box.bottom() - y0);
}

} // namespace ViewCanvas
