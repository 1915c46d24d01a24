#include "render/cross_point_painter.h"

#include "base/string_table.h"
#include "render/cross_point_geometry.h"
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
    const QRect exposed = ViewCanvas::exposedArea(*painter);
    const QBrush background = painter->brush();
    GridCanvas canvas(*painter, *numberTexts);

    // Row headings down the left edge of the view, numbering the rows in sight.
    // Only numbers that name an input: past the last one the strip stays empty.
    canvas.setFont(HeadingGreen, true, TitlePixels);
    canvas.text(inTitleAt(h, v), LoadStr(6));
    canvas.setFont(Black, false, NumberPixels);
    {
        const int first = std::max(1, (exposed.top() - v - 50) / Cell);
        const int last = std::min(inputs - r0, (exposed.bottom() - v - 30) / Cell + 1);
        for (int i = first; i <= last; ++i) {
            canvas.number(rowNumberAt(i, h, v), i + r0);
            canvas.rectangle(rowHeadingBox(i, h, v));
        }
    }

    // Column headings along the top edge of the view.
    canvas.setFont(HeadingGreen, true, TitlePixels);
    canvas.text(outTitleAt(h, v), LoadStr(7));
    canvas.setFont(Black, false, NumberPixels);
    {
        const int first = std::max(1, (exposed.left() - h - 70) / Cell);
        const int last = std::min(outputs - c0, (exposed.right() - h - 40) / Cell + 1);
        for (int j = first; j <= last; ++j) {
            canvas.number(columnNumberAt(j, h, v), j + c0);
            canvas.rectangle(columnHeadingBox(j, h, v));
        }
    }

    const QRect frame = gridFrame(h, v, inputs, outputs);
    canvas.rectangle(frame);

    // Only the squares right of and below the headings, and only those exposed.
    IndexRange columns = columnsMeeting(exposed.left(), exposed.right());
    columns.first = std::max(columns.first, c0);
    columns.last = std::min(columns.last, outputs - 1);
    IndexRange rows = rowsMeeting(exposed.top(), exposed.bottom());
    rows.first = std::max(rows.first, r0);
    rows.last = std::min(rows.last, inputs - 1);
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
                const QRect area = square(column, row);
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
                canvas.rectangle(square(column, videoRow));
            }
            continue;
        }
        if (audioRow >= r0) {
            canvas.setBrush(AudioRed);
            canvas.rectangle(square(column, audioRow));
        }
        if (videoRow >= r0) {
            canvas.setBrush(VideoLime);
            canvas.rectangle(square(column, videoRow));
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
                    minusMark(canvas, squareCentre(column, currentRow));
                continue;
            }
            const int pendingRow = rowOf(pending);
            if (pendingRow >= r0)
                plusMark(canvas, squareCentre(column, pendingRow));
            if (current && currentRow >= r0)
                minusMark(canvas, squareCentre(column, currentRow));
        }
    }
    canvas.setBrush(background);
}

void CrossPointPainter::MouseDown(int x, int y, int horizontalPosition, int verticalPosition)
{
    const crosspoint::Hit hit =
        crosspoint::hitTest({x, y}, horizontalPosition, verticalPosition, model.inputCount(), model.outputCount());
    if (hit.found())
        model.Select(hit.input, hit.output, model.crossPointSignal());
}
