// SPDX-License-Identifier: MIT
#include "render/group_line_painter.h"

#include "base/string_table.h"
#include "render/group_layout.h"
#include "render/port_text.h"
#include "render/view_canvas.h"

#include <QPainter>
#include <algorithm>
#include <array>

using ViewCanvas::Green;
using ViewCanvas::Navy;

namespace {

// Copies the painter's current font and changes only its weight, so the family and size that Paint
// sets at its start are kept.
void setFontStyle(QPainter &painter, bool bold)
{
    QFont font = painter.font();
    font.setBold(bold);
    painter.setFont(font);
}

// A caption in green bold, then back to regular black.
void drawCaption(QPainter &painter, int x, int y, const QString &text, const QColor &colour)
{
    // The caption uses the given colour, but the pen and weight are put back to black and regular
    // afterwards, so the frames and boxes that drawBlock draws next are never tinted or bold.
    painter.setPen(colour);
    setFontStyle(painter, true);
    ViewCanvas::textOut(painter, x, y, text);
    setFontStyle(painter, false);
    painter.setPen(Qt::black);
}

// One side's columns: row numbers beside the first column, then a box per port.
void drawPorts(QPainter &painter, int count, int rows, int columns, int x, const GroupLayout &layout,
               QRect (GroupLayout::*boxOf)(int, int) const, int left, const QRect &exposed,
               ViewCanvas::NumberTexts &numbers)
{
    // A column's boxes and, beside the first, its numbers; wide enough for the glyphs.
    const auto columnArea = [&](int column) {
        // Columns sit Pitch apart from x. The first column's area starts 24 pixels further left
        // and is 48 wide so that it covers the row numbers drawn at x - 20. Later columns only pad
        // their boxes by 2 pixels. The height covers every row plus 4 pixels above and below.
        const int columnX = x + GroupLayout::Pitch * column;
        return QRect(column == 0 ? columnX - 24 : columnX - 2, GroupLayout::FirstRowY - 4, column == 0 ? 48 : 26,
                     GroupLayout::RowPitch * rows + 8);
    };
    for (int column = 0; column < columns; ++column) {
        // A column whose area misses the exposed rectangle is skipped whole, so a partial repaint
        // draws neither its numbers nor its boxes.
        if (!columnArea(column).intersects(exposed))
            continue;
        for (int row = 0; row < rows; ++row) {
            // Ports fill each column top to bottom. With rows = 8, the slot in column 1, row 2 is
            // port 1 * 8 + 2 + 1 = 11.
            const int number = column * rows + row + 1;
            // Row labels 1 to rows are drawn only beside the first column, and on every row even
            // when count is smaller than rows.
            if (column == 0)
                numbers.draw(painter, x - 20, GroupLayout::FirstRowY + GroupLayout::RowPitch * row, row + 1);
            // Slots past count get no box, so the last column may be only partly filled. boxOf is
            // a member pointer to inputBox or outputBox, which lets one loop serve both sides.
            if (number <= count)
                ViewCanvas::rectangle(painter, (layout.*boxOf)(number, left));
        }
    }
}

// Draws one block at horizontal offset left: its frame and title, the inputs and outputs frames
// with captions and port boxes, then GroupCount group boxes. Paint calls it once for each block
// the layout has.
void drawBlock(QPainter &painter, const GroupLayout &layout, int left, const QString &title, const QRect &exposed,
               ViewCanvas::NumberTexts &numbers)
{
    painter.setPen(Qt::black);
    ViewCanvas::rectangle(painter, layout.blockFrame(left));
    // The title is set at half of blockRight less 5 from the block's left, then moved 20 pixels
    // left to allow for the text's own width.
    drawCaption(painter, left + (layout.blockRight - 5) / 2 - 20, 10, title, Navy);

    const QRect inputs = layout.inputsFrame(left);
    ViewCanvas::rectangle(painter, inputs);
    // The inputs caption is centred over the input columns plus 30 pixels, less 20 for the text;
    // the outputs caption is centred on its frame instead.
    drawCaption(painter, left + 5 + (GroupLayout::Pitch * layout.inputColumns + 30) / 2 - 20, 35, LoadStr(10), Green);
    drawPorts(painter, layout.inputCount, layout.inputRows, layout.inputColumns, layout.inputsX(left), layout,
              &GroupLayout::inputBox, left, exposed, numbers);

    const QRect outputs = layout.outputsFrame(left);
    ViewCanvas::rectangle(painter, outputs);
    drawCaption(painter, outputs.x() + outputs.width() / 2 - 20, 35, LoadStr(11), Green);
    drawPorts(painter, layout.outputCount, layout.outputRows, layout.outputColumns, layout.outputsX(left), layout,
              &GroupLayout::outputBox, left, exposed, numbers);

    // The ascent is taken once before the loop and handed to each group caption's textOut.
    const int ascent = ViewCanvas::ascentOf(painter);
    for (int group = 0; group < GroupLayout::GroupCount; ++group) {
        const QRect box = layout.groupBox(group, left);
        ViewCanvas::rectangle(painter, box);
        // The caption sits on the box's top edge like a group-box title and blanks the edge under it.
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
        // The caption is string 12 followed by the group number counted from 1, placed 54 pixels
        // in and 5 above the box's top edge.
        ViewCanvas::textOut(painter, box.x() + 54, box.y() - 5, LoadStr(12) + QString::number(group + 1), ascent);
        // Transparent mode is put back at once, so no later text or line paints a white
        // background.
        painter.setBackgroundMode(Qt::TransparentMode);
    }
}

// Route lines, skipping those that cannot touch the part being painted and
// setting a pen only when it changes. A route in force is one pen two pixels
// wide; dashed and dotted lines are doubled one pixel up.
class RouteLines {
public:
    // `layers`: the thin lines, the wide ones, or both.
    RouteLines(QPainter &painter, const QRect &exposed, int layers) : painter(painter), exposed(exposed), layers(layers)
    {
    }

    // A solid route belongs to WideRouteLayer and a dashed or dotted one to ThinRouteLayer. A line
    // is dropped when its layer bit is not in layers or when lineMeets finds it misses the exposed
    // rectangle.
    void draw(QPoint start, QPoint end, Qt::PenStyle style, const QColor &colour)
    {
        const int layer = style == Qt::SolidLine ? WideRouteLayer : ThinRouteLayer;
        const QLine line(start, end);
        if (!(layers & layer) || !ViewCanvas::lineMeets(line, exposed))
            return;
        // penStyle starts as NoPen, which drawSignal never passes, so the first line drawn always
        // sets a pen. After that, a new pen is built only when the style or the colour changes.
        if (style != penStyle || colour != penColour) {
            // Solid lines are two pixels wide; dashed and dotted ones are one pixel wide and made
            // two pixels tall by the second draw below.
            QPen pen(colour, style == Qt::SolidLine ? 2 : 1, style);
            pen.setCapStyle(Qt::FlatCap); // the end point stays out, as on every view line
            painter.setPen(pen);
            penStyle = style;
            penColour = colour;
        }
        painter.drawLine(line);
        if (style != Qt::SolidLine)
            painter.drawLine(line.translated(0, -1));
    }

private:
    // A reference is held, so a RouteLines must not outlive the painter. It leaves its last pen in
    // place; Paint's restore puts the pen back.
    QPainter &painter;
    const QRect exposed;
    const int layers;
    Qt::PenStyle penStyle = Qt::NoPen;
    QColor penColour;
};

// Draws one signal's routes into one output; current and pending are input numbers, with 0 for
// none. If they differ, the route in force is dotted and the held one is dashed: current 3 and
// pending 5 give a dotted line from input 3 and a dashed one from input 5. If they are equal, only
// a dotted line is drawn; current alone is solid, and pending alone is dashed.
void drawSignal(RouteLines &lines, const GroupLayout &layout, int left, int output, int current, int pending,
                const QColor &colour)
{
    const QPoint end = layout.outputLineEnd(output, left);
    const auto line = [&](int input, Qt::PenStyle style) {
        lines.draw(layout.inputLineEnd(input, left), end, style, colour);
    };
    if (current && pending && current != pending) {
        line(current, Qt::DotLine);
        line(pending, Qt::DashLine);
    } else if (current && pending) {
        line(current, Qt::DotLine);
    } else if (current) {
        line(current, Qt::SolidLine);
    } else if (pending) {
        line(pending, Qt::DashLine);
    }
}

} // namespace

// The model is held by reference and must outlive the painter. NumberTexts is created here because
// the header only declares it.
GroupLinePainter::GroupLinePainter(const RoutingModel &model)
    : model(model), numberTexts(std::make_unique<ViewCanvas::NumberTexts>())
{
}

// Defaulted here, where NumberTexts is a complete type, which unique_ptr needs in order to delete
// it.
GroupLinePainter::~GroupLinePainter() = default;

// Only stores the size. Every call of PlaceControls, Paint, describeAt and boxesOf builds its
// layout again from this height.
void GroupLinePainter::setViewSize(int width, int height)
{
    size = {width, height};
}

void GroupLinePainter::PlaceControls(int horizontalPosition, int verticalPosition)
{
    const int kind = model.signalKind();
    // Signal kinds outside 0 to 2 leave the controls exactly as they were.
    if (kind < 0 || kind > 2)
        return;
    ViewControls &controls = pageControls;
    const int viewHeight = size.height();
    const auto layout = GroupLayout::of(viewHeight, model.inputCount(), model.outputCount(), kind);
    // When the view is too low, the Follow box is moved to x -50 and hidden. The paint box takes
    // the scroll box's width and the view height, clamped at zero.
    if (!layout.fits()) {
        controls.followBoxAt = {-50, 0};
        controls.followBoxShown = false;
        controls.paintBoxWidth = controls.scrollBoxWidth;
        controls.paintBoxHeight = std::max(viewHeight, 0);
        return;
    }
    // Only kind 2 shows the Follow box, 7 pixels right of blockRight and 5 below bottom. The
    // scroll position is taken off, so its place is relative to the visible part.
    if (kind == 2) {
        controls.followBoxAt = {layout.blockRight + 7 - horizontalPosition, layout.bottom + 5 - verticalPosition};
        controls.followBoxShown = true;
    } else {
        // Other kinds hide the box and move it off to the left, keeping its y.
        controls.followBoxAt = {-50, controls.followBoxAt.y()};
        controls.followBoxShown = false;
    }
    controls.paintBoxWidth = layout.viewWidth();
    // Never shorter than the drawing, so that all of it can be scrolled to.
    controls.paintBoxHeight = std::max(viewHeight, layout.drawingBottom());
}

void GroupLinePainter::Paint(QPainter *canvas, int horizontalPosition, int verticalPosition, int layers,
                             const QRect &area)
{
    const int kind = model.signalKind();
    if (!canvas || kind < 0 || kind > 2)
        return;
    // The controls are placed first, so paintBoxWidth and paintBoxHeight are up to date for the
    // too-low frame below.
    PlaceControls(horizontalPosition, verticalPosition);
    const ViewControls &controls = pageControls;
    QPainter &painter = *canvas;
    const auto layout = GroupLayout::of(size.height(), model.inputCount(), model.outputCount(), kind);
    // A null area means the part the painter is clipped to.
    const QRect exposed = area.isNull() ? ViewCanvas::exposedArea(painter) : area;

    // Every state change below sits inside save and restore, and both early returns after this
    // point restore before leaving.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Uses the view's font family from string entry 5 at 8 points for the numbers and captions.
    painter.setFont(QFont(LoadStr(5), 8));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);

    // When the view is too low, only a frame inset by 8 pixels and a message are drawn, and only
    // on the static layer.
    if (!layout.fits()) {
        if (layers & StaticLayer) {
            ViewCanvas::rectangle(painter, 8, 8, controls.paintBoxWidth - 8, controls.paintBoxHeight - 8);
            ViewCanvas::textOut(painter, 16, 16, QStringLiteral("The window is too low to show this view."));
        }
        painter.restore();
        return;
    }

    const int right = layout.blockRight;
    const int bottom = layout.bottom;
    if (layers & StaticLayer) {
        if (kind == 2) {
            // "Follow" ties the blocks as in the line view: while it is ticked,
            // a green frame half covered by a white one, then by the blocks,
            // leaves a bracket under both.
            if (controls.followTicked) {
                // With right = 205, bracketLeft is (205 - 5) / 2 = 100 and the far x is 100 + 200
                // = 300. The green frame spans 15 pixels above and below bottom; the white one
                // repaints its upper half.
                const int bracketLeft = (right - 5) / 2;
                painter.setPen(Green);
                ViewCanvas::rectangle(painter, bracketLeft, bottom - 15, bracketLeft + right - 5, bottom + 15);
                painter.setPen(Qt::white);
                ViewCanvas::rectangle(painter, bracketLeft, bottom - 15, bracketLeft + right - 5, bottom);
                painter.setPen(Qt::black);
            }
            // The Follow caption is drawn for kind 2 whether or not the box is ticked.
            drawCaption(painter, right - 3, bottom + 25, LoadStr(8), Green);
        }
        if (layout.hasVideo())
            drawBlock(painter, layout, layout.videoBlockLeft(), LoadStr(9), exposed, *numberTexts);
        if (layout.hasAudio())
            drawBlock(painter, layout, layout.audioBlockLeft(), QStringLiteral("Audio"), exposed, *numberTexts);
    }

    if (layers & RouteLayer) {
        // layers is passed on, so the same call can draw only the thin lines, only the wide ones,
        // or both.
        RouteLines lines(painter, exposed, layers);
        // Each output from 1 to outputCount is asked for its routes once. Audio lines are drawn
        // green in the audio block and video lines navy in the video block.
        for (int number = 1; number <= model.outputCount(); ++number) {
            const OutputRoutes output = model.routesOf(number);
            if (layout.hasAudio())
                drawSignal(lines, layout, layout.audioBlockLeft(), number, output.currentAudio, output.pendingAudio,
                           Green);
            if (layout.hasVideo())
                drawSignal(lines, layout, layout.videoBlockLeft(), number, output.currentVideo, output.pendingVideo,
                           Navy);
        }
    }
    painter.restore();
}

// Within a block, it checks input boxes, then output boxes, then route lines, and returns the
// first match. The video block is tried before the audio one, and a block whose frame does not
// contain the point is skipped.
QString GroupLinePainter::describeAt(QPoint at) const
{
    const int kind = model.signalKind();
    if (kind < 0 || kind > 2)
        return {};
    const auto layout = GroupLayout::of(size.height(), model.inputCount(), model.outputCount(), kind);
    if (!layout.fits())
        return {};
    // A one-pixel rectangle at the point, tested against each route line with a margin of 2.
    const QRect spot(at, QSize(1, 1));
    for (const bool video : {true, false}) {
        if (video ? !layout.hasVideo() : !layout.hasAudio())
            continue;
        const int left = video ? layout.videoBlockLeft() : layout.audioBlockLeft();
        if (!layout.blockFrame(left).contains(at))
            continue;
        for (int input = 1; input <= model.inputCount(); ++input)
            if (layout.inputBox(input, left).contains(at))
                return PortText::input(model, input);
        for (int output = 1; output <= model.outputCount(); ++output)
            if (layout.outputBox(output, left).contains(at))
                return PortText::output(model, output);
        for (int output = 1; output <= model.outputCount(); ++output) {
            const OutputRoutes routes = model.routesOf(output);
            // Both the route in force and the held one are tried; an input of 0 means no route and
            // is skipped.
            for (const int input : video ? std::array{routes.currentVideo, routes.pendingVideo}
                                         : std::array{routes.currentAudio, routes.pendingAudio}) {
                if (input && ViewCanvas::lineMeets(QLine(layout.inputLineEnd(input, left), layout.outputLineEnd(output, left)),
                                                   spot, 2))
                    return PortText::crossing(model, input, output);
            }
        }
    }
    return {};
}

// Out-of-range numbers and layouts that cannot be laid out give an empty region. Otherwise the
// result is the union of the port's box in each block present, so with two blocks it holds two
// rectangles.
QRegion GroupLinePainter::boxesOf(bool input, int number) const
{
    const int kind = model.signalKind();
    if (kind < 0 || kind > 2)
        return {};
    const auto layout = GroupLayout::of(size.height(), model.inputCount(), model.outputCount(), kind);
    if (!layout.fits() || number < 1 || number > (input ? model.inputCount() : model.outputCount()))
        return {};
    QRegion boxes;
    for (const bool video : {true, false}) {
        if (video ? !layout.hasVideo() : !layout.hasAudio())
            continue;
        const int left = video ? layout.videoBlockLeft() : layout.audioBlockLeft();
        boxes += input ? layout.inputBox(number, left) : layout.outputBox(number, left);
    }
    return boxes;
}
