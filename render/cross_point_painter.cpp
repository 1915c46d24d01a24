// SPDX-License-Identifier: MIT
#include "render/cross_point_painter.h"

#include "base/string_table.h"
#include "render/port_text.h"
#include "render/view_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace {

const QColor HeadingGreen(0, 128, 0);
const QColor Black(0, 0, 0);
const QColor AudioRed(255, 0, 0);
const QColor VideoLime(0, 255, 0);
const QColor BothViolet(128, 0, 255);

// Heading fonts in pixels, as 9 and 10 point come out at 96 dpi; the layout
// is in pixels, so the text must not grow with the screen's dpi.
constexpr int TitlePixels = 12;
constexpr int NumberPixels = 13;
constexpr int NamePixels = 11;
// The name bands grow with the longest name, up to this.
constexpr int LongestNameBand = 130;
// Under the mouse, and marked after a find.
const QColor HoverTint(0, 120, 215, 40);
const QColor MarkTint(255, 190, 0, 120);

QFont nameFont()
{
    QFont font(LoadStr(5));
    font.setPixelSize(NamePixels);
    return font;
}

// Keeps the text colour beside the font, so headings can switch both at once;
// the drawing itself goes through the views' shared conventions (ViewCanvas).
class GridCanvas {
public:
    GridCanvas(QPainter &painter, ViewCanvas::NumberTexts &numbers) : painter(painter), numbers(numbers) {}

    void setFont(const QColor &colour, bool bold, int pixelSize)
    {
        QFont font(LoadStr(5));
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        painter.setFont(font);
        ascent = ViewCanvas::ascentOf(painter);
        textColour = colour;
    }

    void text(QPoint topLeft, const QString &text)
    {
        const QPen pen = painter.pen();
        painter.setPen(textColour);
        ViewCanvas::textOut(painter, topLeft.x(), topLeft.y(), text, ascent);
        painter.setPen(pen);
    }

    void number(QPoint topLeft, int number)
    {
        const QPen pen = painter.pen();
        painter.setPen(textColour);
        numbers.draw(painter, topLeft.x(), topLeft.y(), number);
        painter.setPen(pen);
    }

    // pixels: exactly the pixels covered, outline included.
    void rectangle(const QRect &pixels) { ViewCanvas::rectangle(painter, pixels); }

    // Many rectangles that do not overlap, as rectangle() draws each: the
    // insides with the brush, then the outlines with the pen, each in one call.
    void rectangles(const std::vector<QRect> &pixels)
    {
        if (pixels.empty())
            return;
        if (painter.brush().style() != Qt::NoBrush) {
            const QPen pen = painter.pen();
            painter.setPen(Qt::NoPen);
            painter.drawRects(pixels.data(), int(pixels.size()));
            painter.setPen(pen);
        }
        outlines(pixels);
    }

    // The outlines of squares on the grid's cell pitch, inside an area that
    // already has the brush's colour: one cell drawn once, then laid as tiles
    // over `area`, which costs what the area's pixels cost however many
    // squares it holds. False when the brush is not a plain colour.
    bool tileSquares(const std::vector<QRect> &squares, const QRect &area)
    {
        if (squares.empty())
            return true;
        const QBrush brush = painter.brush();
        if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255)
            return false;
        QRect cells = squares.front();
        for (const QRect &square : squares)
            cells |= square;
        // A square's cell reaches from its top-left corner to the next square.
        cells.setSize(cells.size() + QSize(crosspoint::Cell - cells.width() % crosspoint::Cell,
                                           crosspoint::Cell - cells.height() % crosspoint::Cell));
        const QRect tiled = cells.intersected(area);
        if (tiled.isEmpty())
            return true;
        QPixmap cell(crosspoint::Cell, crosspoint::Cell);
        cell.fill(brush.color());
        {
            QPainter cellPainter(&cell);
            cellPainter.setRenderHints(painter.renderHints());
            cellPainter.setPen(painter.pen());
            cellPainter.setBrush(Qt::NoBrush);
            const QRect square = squares.front().translated(-squares.front().topLeft());
            // A stroked QRect covers one pixel more than its size on each axis.
            cellPainter.drawRect(square.adjusted(0, 0, -1, -1));
        }
        painter.drawTiledPixmap(tiled, cell, tiled.topLeft() - cells.topLeft());
        return true;
    }

    // Only the outlines of such rectangles, with the pen.
    void outlines(const std::vector<QRect> &pixels)
    {
        if (pixels.empty() || painter.pen().style() == Qt::NoPen)
            return;
        // A stroked QRect covers one pixel more than its size on each axis.
        std::vector<QRect> strokes;
        strokes.reserve(pixels.size());
        for (const QRect &area : pixels)
            strokes.push_back(area.adjusted(0, 0, -1, -1));
        const QBrush brush = painter.brush();
        painter.setBrush(Qt::NoBrush);
        painter.drawRects(strokes.data(), int(strokes.size()));
        painter.setBrush(brush);
    }

    void setBrush(const QBrush &brush) { painter.setBrush(brush); }

    // End point left out.
    void line(QPoint from, QPoint to) { ViewCanvas::lineTo(painter, from.x(), from.y(), to.x(), to.y()); }

private:
    QPainter &painter;
    ViewCanvas::NumberTexts &numbers;
    QColor textColour = Black;
    int ascent = 0;
};

void minusMark(GridCanvas &canvas, QPoint centre)
{
    const int cx = centre.x();
    const int cy = centre.y();
    canvas.line({cx - 5, cy}, {cx + 5, cy});
    canvas.line({cx - 5, cy - 1}, {cx + 5, cy - 1});
}

void plusMark(GridCanvas &canvas, QPoint centre)
{
    const int cx = centre.x();
    const int cy = centre.y();
    minusMark(canvas, centre);
    canvas.line({cx, cy - 5}, {cx, cy + 5});
    canvas.line({cx - 1, cy - 5}, {cx - 1, cy + 5});
}

// The grid row of an input number; -1 for none.
int rowOf(int input)
{
    return input - 1;
}

} // namespace

CrossPointPainter::CrossPointPainter(RoutingModel &model)
    : model(model), numberTexts(std::make_unique<ViewCanvas::NumberTexts>())
{
}

CrossPointPainter::~CrossPointPainter() = default;

void CrossPointPainter::Paint(QPainter *painter, int h, int v)
{
    if (!painter)
        return;
    using namespace crosspoint;

    const int inputs = model.inputCount();
    const int outputs = model.outputCount();
    const int c0 = firstColumn(h);
    const int r0 = firstRow(v);
    // The headings stand in step with the cells, also where the view is
    // scrolled part-way into one (the last position of a long grid).
    const int hs = snapToCell(h);
    const int vs = snapToCell(v);
    const bool offCell = hs != h || vs != v;
    const QRect exposed = ViewCanvas::exposedArea(*painter);
    const QBrush background = painter->brush();
    GridCanvas canvas(*painter, *numberTexts);
    const QRect frame = gridFrame(h, v, inputs, outputs, bands);
    // Part-way into a cell, what slides under a heading strip is cut at its edge.
    const auto clipTo = [&](const QRect &area) {
        if (!offCell)
            return;
        painter->save();
        painter->setClipRect(area, painter->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    };
    const auto unclip = [&] {
        if (offCell)
            painter->restore();
    };
    const QRect belowColumnStrip(QPoint(h, frame.top()), QPoint(h + 1000000, v + 1000000));
    const QRect rightOfRowStrip(QPoint(frame.left(), v), QPoint(h + 1000000, v + 1000000));

    // Row headings down the left edge of the view, numbering the rows in sight.
    // Only numbers that name an input: past the last one the strip stays empty.
    canvas.setFont(HeadingGreen, true, TitlePixels);
    canvas.text(inTitleAt(h, v, bands), LoadStr(6));
    canvas.setFont(Black, false, NumberPixels);
    IndexRange rowHeadings;
    rowHeadings.first = std::max(1, (exposed.top() - vs - bands.columnNames - 50) / Cell);
    rowHeadings.last = std::min(inputs - r0, (exposed.bottom() - vs - bands.columnNames - 30) / Cell + 1);
    clipTo(belowColumnStrip);
    for (int i = rowHeadings.first; i <= rowHeadings.last; ++i) {
        canvas.number(rowNumberAt(i, h, vs, bands), i + r0);
        canvas.rectangle(rowHeadingBox(i, h, vs, bands));
    }
    if (bands.rowNames > 0) {
        painter->setFont(nameFont());
        for (int i = rowHeadings.first; i <= rowHeadings.last; ++i)
            if (const QString name = rowNames.size() > size_t(i + r0 - 1) ? rowNames[size_t(i + r0 - 1)] : QString(); !name.isEmpty())
                painter->drawText(rowNameArea(i, h, vs, bands), Qt::AlignLeft | Qt::AlignVCenter, name);
    }
    unclip();

    // Column headings along the top edge of the view.
    canvas.setFont(HeadingGreen, true, TitlePixels);
    canvas.text(outTitleAt(h, v, bands), LoadStr(7));
    canvas.setFont(Black, false, NumberPixels);
    IndexRange columnHeadings;
    columnHeadings.first = std::max(1, (exposed.left() - hs - bands.rowNames - 70) / Cell);
    columnHeadings.last = std::min(outputs - c0, (exposed.right() - hs - bands.rowNames - 40) / Cell + 1);
    clipTo(rightOfRowStrip);
    for (int j = columnHeadings.first; j <= columnHeadings.last; ++j) {
        canvas.number(columnNumberAt(j, hs, v, bands), j + c0);
        canvas.rectangle(columnHeadingBox(j, hs, v, bands));
    }
    if (bands.columnNames > 0) {
        painter->setFont(nameFont());
        for (int j = columnHeadings.first; j <= columnHeadings.last; ++j) {
            const QString name = columnNames.size() > size_t(j + c0 - 1) ? columnNames[size_t(j + c0 - 1)] : QString();
            if (name.isEmpty())
                continue;
            // Read from the bottom up, starting under the heading box.
            const QRect area = columnNameArea(j, hs, v, bands);
            painter->save();
            painter->translate(area.left(), area.bottom() + 1);
            painter->rotate(-90);
            painter->drawText(QRect(0, 0, area.height(), area.width()), Qt::AlignLeft | Qt::AlignVCenter, name);
            painter->restore();
        }
    }
    unclip();

    canvas.rectangle(frame);

    // Only the squares right of and below the headings, and only those exposed.
    IndexRange columns = columnsMeeting(exposed.left(), exposed.right(), bands);
    columns.first = std::max(columns.first, c0);
    columns.last = std::min(columns.last, outputs - 1);
    IndexRange rows = rowsMeeting(exposed.top(), exposed.bottom(), bands);
    rows.first = std::max(rows.first, r0);
    rows.last = std::min(rows.last, inputs - 1);
    clipTo(frame.adjusted(0, 0, 1000000, 1000000));
    {
        // Inside the frame the background is already the squares' own colour,
        // so only their outlines are drawn there; a square reaching the frame's
        // edge or beyond (scrolled part-way into a cell) is drawn whole.
        const QRect inside = frame.adjusted(1, 1, -1, -1);
        std::vector<QRect> outlined;
        std::vector<QRect> whole;
        if (!rows.isEmpty() && !columns.isEmpty())
            outlined.reserve(size_t(rows.last - rows.first + 1) * size_t(columns.last - columns.first + 1));
        for (int row = rows.first; row <= rows.last; ++row) {
            for (int column = columns.first; column <= columns.last; ++column) {
                const QRect area = square(column, row, bands);
                (inside.contains(area) ? outlined : whole).push_back(area);
            }
        }
        if (!canvas.tileSquares(outlined, inside.intersected(exposed)))
            canvas.outlines(outlined);
        canvas.rectangles(whole);
    }

    // Current routes: violet where one input feeds both signals.
    for (int column = columns.first; column <= columns.last; ++column) {
        const OutputRoutes output = model.routesOf(column + 1);
        if (!output.currentAudio && !output.currentVideo)
            continue;
        const int audioRow = rowOf(output.currentAudio);
        const int videoRow = rowOf(output.currentVideo);
        if (audioRow == videoRow) {
            if (videoRow >= r0) {
                canvas.setBrush(BothViolet);
                canvas.rectangle(square(column, videoRow, bands));
            }
            continue;
        }
        if (audioRow >= r0) {
            canvas.setBrush(AudioRed);
            canvas.rectangle(square(column, audioRow, bands));
        }
        if (videoRow >= r0) {
            canvas.setBrush(VideoLime);
            canvas.rectangle(square(column, videoRow, bands));
        }
    }

    // Pending changes: plus where a route will come, minus where one will go.
    for (int column = columns.first; column <= columns.last; ++column) {
        const OutputRoutes output = model.routesOf(column + 1);
        const std::pair<int, int> signalRefs[] = {
            {output.pendingAudio, output.currentAudio},
            {output.pendingVideo, output.currentVideo},
        };
        for (const auto &[pending, current] : signalRefs) {
            if (!pending)
                continue;
            const int currentRow = rowOf(current);
            if (pending == current) {
                if (currentRow >= r0)
                    minusMark(canvas, squareCentre(column, currentRow, bands));
                continue;
            }
            const int pendingRow = rowOf(pending);
            if (pendingRow >= r0)
                plusMark(canvas, squareCentre(column, pendingRow, bands));
            if (current && currentRow >= r0)
                minusMark(canvas, squareCentre(column, currentRow, bands));
        }
    }
    unclip();

    // The row and column under the mouse, and a port just found.
    for (const auto &[ports, tint] : {std::pair(hovered, HoverTint), std::pair(marked, MarkTint)}) {
        if (!ports.input && !ports.output)
            continue;
        const QRegion area = highlightArea(ports, h, v);
        for (const QRect &band : area)
            painter->fillRect(band, tint);
    }
    canvas.setBrush(background);
}

void CrossPointPainter::MouseDown(int x, int y, int horizontalPosition, int verticalPosition)
{
    const crosspoint::Hit hit = crosspoint::hitTest({x, y}, horizontalPosition, verticalPosition, model.inputCount(),
                                                    model.outputCount(), bands);
    if (hit.found())
        model.Select(hit.input, hit.output, model.crossPointSignal());
}

void CrossPointPainter::takePortNames()
{
    const PortNames &names = model.portNames();
    const QFontMetrics metrics(nameFont());
    const auto bandFor = [&](PortKind kind) {
        int widest = 0;
        for (const QString &name : names.named(kind))
            widest = std::max(widest, metrics.horizontalAdvance(name));
        return widest ? std::min(widest + 8, LongestNameBand) : 0;
    };
    bands = {bandFor(PortKind::Input), bandFor(PortKind::Output)};
    const auto fitted = [&](PortKind kind, int count, int room) {
        std::vector<QString> texts(size_t(std::max(count, 0)));
        for (int number = 1; number <= count; ++number)
            texts[size_t(number - 1)] = metrics.elidedText(names.name(kind, number), Qt::ElideRight, room - 4);
        return texts;
    };
    rowNames = fitted(PortKind::Input, model.inputCount(), bands.rowNames);
    columnNames = fitted(PortKind::Output, model.outputCount(), bands.columnNames);
}

QRegion CrossPointPainter::highlightArea(crosspoint::Hit ports, int h, int v) const
{
    using namespace crosspoint;
    const QRect frame = gridFrame(h, v, model.inputCount(), model.outputCount(), bands);
    QRegion area;
    if (ports.input >= 1 && ports.input <= model.inputCount()) {
        const QRect cell = square(0, ports.input - 1, bands);
        area += QRect(QPoint(h, cell.top() - 2), QPoint(frame.right(), cell.bottom() + 2));
    }
    if (ports.output >= 1 && ports.output <= model.outputCount()) {
        const QRect cell = square(ports.output - 1, 0, bands);
        area += QRect(QPoint(cell.left() - 2, v), QPoint(cell.right() + 2, frame.bottom()));
    }
    return area;
}

QRegion CrossPointPainter::pointAt(QPoint at, int h, int v)
{
    const crosspoint::Hit now =
        crosspoint::pointedAt(at, h, v, model.inputCount(), model.outputCount(), bands);
    if (now.input == hovered.input && now.output == hovered.output)
        return {};
    const QRegion changed = highlightArea(hovered, h, v) + highlightArea(now, h, v);
    hovered = now;
    return changed;
}

QRegion CrossPointPainter::pointNowhere(int h, int v)
{
    const QRegion changed = highlightArea(hovered, h, v);
    hovered = {};
    return changed;
}

QRegion CrossPointPainter::markPort(int input, int output, int h, int v)
{
    const QRegion changed = highlightArea(marked, h, v) + highlightArea({input, output}, h, v);
    marked = {input, output};
    return changed;
}

QString CrossPointPainter::describeAt(QPoint at, int h, int v) const
{
    const crosspoint::Hit ports =
        crosspoint::pointedAt(at, h, v, model.inputCount(), model.outputCount(), bands);
    if (ports.input && ports.output)
        return PortText::crossing(model, ports.input, ports.output);
    if (ports.input)
        return PortText::input(model, ports.input);
    if (ports.output)
        return PortText::output(model, ports.output);
    return {};
}
