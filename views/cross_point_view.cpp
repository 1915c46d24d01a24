#include "views/control_module.h"

#include "core/string_table.h"
#include "views/cross_point_geometry.h"
#include "views/view_canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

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
    explicit GridCanvas(QPainter &painter) : painter(painter) {}

    void setFont(const QColor &colour, bool bold, int pixelSize)
    {
        QFont font(LoadStr(5));
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        painter.setFont(font);
        textColour = colour;
    }

    void text(QPoint topLeft, const QString &text)
    {
        const QPen pen = painter.pen();
        painter.setPen(textColour);
        ViewCanvas::textOut(painter, topLeft.x(), topLeft.y(), text);
        painter.setPen(pen);
    }

    // pixels: exactly the pixels covered, outline included.
    void rectangle(const QRect &pixels) { ViewCanvas::rectangle(painter, pixels); }

    void setBrush(const QBrush &brush) { painter.setBrush(brush); }

    // End point left out.
    void line(QPoint from, QPoint to) { ViewCanvas::lineTo(painter, from.x(), from.y(), to.x(), to.y()); }

private:
    QPainter &painter;
    QColor textColour = Black;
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

int rowOf(const TMatrixInput *input)
{
    return input ? input->number - 1 : -1;
}

// The part of the paint box that needs painting: the paint event's region
// when the painter is clipped to it, else the whole device.
QRect exposedArea(const QPainter &painter)
{
    if (painter.hasClipping())
        return painter.clipBoundingRect().toAlignedRect();
    return painter.window();
}

} // namespace

void TControlModule::PaintCrossPoint(QPainter *painter, int h, int v)
{
    if (!painter)
        return;
    using namespace crosspoint;

    const int inputs = static_cast<int>(matrix.inputs.size());
    const int outputs = static_cast<int>(matrix.outputs.size());
    const int c0 = firstColumn(h);
    const int r0 = firstRow(v);
    const QRect exposed = exposedArea(*painter);
    const QBrush background = painter->brush();
    GridCanvas canvas(*painter);

    // Row headings down the left edge of the view, numbering the rows in sight.
    // Only numbers that name an input: past the last one the strip stays empty.
    canvas.setFont(HeadingGreen, true, TitlePixels);
    canvas.text(inTitleAt(h, v), LoadStr(6));
    canvas.setFont(Black, false, NumberPixels);
    {
        const int first = std::max(1, (exposed.top() - v - 50) / Cell);
        const int last = std::min(inputs - r0, (exposed.bottom() - v - 30) / Cell + 1);
        for (int i = first; i <= last; ++i) {
            canvas.text(rowNumberAt(i, h, v), QString::number(i + r0));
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
            canvas.text(columnNumberAt(j, h, v), QString::number(j + c0));
            canvas.rectangle(columnHeadingBox(j, h, v));
        }
    }

    canvas.rectangle(gridFrame(h, v, inputs, outputs));

    // Only the squares right of and below the headings, and only those exposed.
    IndexRange columns = columnsMeeting(exposed.left(), exposed.right());
    columns.first = std::max(columns.first, c0);
    columns.last = std::min(columns.last, outputs - 1);
    IndexRange rows = rowsMeeting(exposed.top(), exposed.bottom());
    rows.first = std::max(rows.first, r0);
    rows.last = std::min(rows.last, inputs - 1);
    for (int row = rows.first; row <= rows.last; ++row) {
        for (int column = columns.first; column <= columns.last; ++column)
            canvas.rectangle(square(column, row));
    }

    // Current routes: violet where one input feeds both signals.
    for (int column = columns.first; column <= columns.last; ++column) {
        const TMatrixOutput &output = *matrix.outputs[column];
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
        const TMatrixOutput &output = *matrix.outputs[column];
        const std::pair<const TMatrixInput *, const TMatrixInput *> signalRefs[] = {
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

void TControlModule::MouseDownCrossPoint(int x, int y, int horizontalPosition, int verticalPosition)
{
    const crosspoint::Hit hit =
        crosspoint::hitTest({x, y}, horizontalPosition, verticalPosition, static_cast<int>(matrix.inputs.size()),
                            static_cast<int>(matrix.outputs.size()));
    if (hit.found())
        Select(hit.input, hit.output, crossPointSignal);
}
