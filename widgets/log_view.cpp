// SPDX-License-Identifier: MIT
#include "widgets/log_view.h"

#include "console/command_log.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr int Margin = 3;   // left of the text, as in a text box
constexpr int FrameMs = 15; // appended lines are shown at most this often
// Beyond this height the vertical bar counts rows, not pixels, so that its
// range stays an int however many rows the log holds.
constexpr qint64 LongestPixelRange = std::numeric_limits<int>::max() / 2;

int clampToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

LogView::LogView(QWidget *parent) : QAbstractItemView(parent)
{
    setSelectionMode(ExtendedSelection);
    setSelectionBehavior(SelectRows);
    setEditTriggers(NoEditTriggers);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerPixel);
    setAutoScroll(true);
    // A bar with a background of its own hides what lies beneath, which then
    // need not be painted each time the bar moves, after every append.
    verticalScrollBar()->setAutoFillBackground(true);
    horizontalScrollBar()->setAutoFillBackground(true);
}

void LogView::setLog(CommandLog *log)
{
    commandLog = log;
    // A new model resets the view, which measures and ranges it afresh.
    setModel(log);
}

int LogView::rowHeight() const
{
    return std::max(1, fontMetrics().lineSpacing());
}

int LogView::rowCount() const
{
    return commandLog ? commandLog->rowCount() : 0;
}

int LogView::rowAt(int y) const
{
    const qint64 position = y + topPixel();
    return position < 0 ? -1 : clampToInt(position / rowHeight());
}

qint64 LogView::topPixel() const
{
    return qint64(verticalScrollBar()->value()) * (scrollByRows ? rowHeight() : 1);
}

int LogView::rowTop(int row) const
{
    return clampToInt(qint64(row) * rowHeight() - topPixel());
}

void LogView::setTopPixel(qint64 pixel)
{
    verticalScrollBar()->setValue(clampToInt(scrollByRows ? pixel / rowHeight() : pixel));
}

int LogView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int LogView::verticalOffset() const
{
    return clampToInt(topPixel());
}

QRect LogView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != commandLog)
        return {};
    const int h = rowHeight();
    return QRect(-horizontalOffset(), rowTop(index.row()),
                 std::max(viewport()->width() + horizontalOffset(), contentWidth + 2 * Margin), h);
}

QModelIndex LogView::indexAt(const QPoint &point) const
{
    const int row = rowAt(point.y());
    return commandLog && row >= 0 && row < rowCount() ? commandLog->index(row) : QModelIndex();
}

void LogView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int h = rowHeight();
    const qint64 top = qint64(index.row()) * h;
    const int room = viewport()->height();
    switch (hint) {
    case PositionAtTop:
        setTopPixel(top);
        break;
    case PositionAtBottom:
        setTopPixel(top + h - room);
        break;
    case PositionAtCenter:
        setTopPixel(top - (room - h) / 2);
        break;
    case EnsureVisible:
        if (top < topPixel())
            setTopPixel(top);
        else if (top + h > topPixel() + room)
            // Rounded up to a whole step, so that the row is wholly in sight when the bar counts rows.
            setTopPixel(top + h - room + (scrollByRows ? h - 1 : 0));
        break;
    }
}

QModelIndex LogView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int rows = rowCount();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    int row = current.isValid() ? current.row() : -1;
    const int page = std::max(1, viewport()->height() / rowHeight());
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        row -= 1;
        break;
    case MoveDown:
    case MoveNext:
        row += 1;
        break;
    case MovePageUp:
        row -= page;
        break;
    case MovePageDown:
        row += page;
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    case MoveLeft:
    case MoveRight: {
        // Sideways the text moves, not the line.
        QScrollBar *bar = horizontalScrollBar();
        bar->setValue(bar->value() + (cursorAction == MoveLeft ? -bar->singleStep() : bar->singleStep()));
        return current;
    }
    }
    return commandLog->index(std::clamp(row, 0, rows - 1));
}

void LogView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    const int rows = rowCount();
    if (rows == 0 || !selectionModel())
        return;
    // A drag past the first or last line selects up to it, as in a text box.
    const QRect area = rect.normalized();
    const int top = std::clamp(rowAt(area.top()), 0, rows - 1);
    const int bottom = std::clamp(rowAt(area.bottom()), 0, rows - 1);
    selectionModel()->select(QItemSelection(commandLog->index(top), commandLog->index(bottom)), command);
}

QRegion LogView::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    const int h = rowHeight();
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid())
            continue;
        // Cut to the viewport before it is an int: a selection of many rows is taller than any.
        const qint64 top = std::max<qint64>(-1, qint64(range.top()) * h - topPixel());
        const qint64 bottom = std::min<qint64>(viewport()->height() + 1, qint64(range.bottom() + 1) * h - topPixel());
        if (bottom <= top)
            continue;
        region += QRect(0, int(top), viewport()->width(), int(bottom - top)).intersected(viewport()->rect());
    }
    return region;
}

void LogView::measureLongestRow()
{
    const int longest = commandLog ? commandLog->longestRow() : -1;
    if (longest == measuredRow)
        return;
    measuredRow = longest;
    if (longest < 0)
        return;
    const QFontMetrics metrics(font());
    // The entry's text row and its stamp row above it.
    contentWidth = std::max({contentWidth, metrics.horizontalAdvance(commandLog->rowText(longest)),
                             metrics.horizontalAdvance(commandLog->rowText(longest - 1))});
}

void LogView::updateScrollRanges()
{
    measureLongestRow();
    const int h = rowHeight();
    QScrollBar *vertical = verticalScrollBar();
    const qint64 height = qint64(rowCount()) * h;
    const bool byRows = height > LongestPixelRange;
    if (byRows != scrollByRows) {
        const qint64 top = topPixel();
        scrollByRows = byRows;
        // The range first, so that the value is not cut to the old one.
        vertical->setRange(0, std::numeric_limits<int>::max());
        setTopPixel(top);
    }
    const int room = viewport()->height();
    if (scrollByRows) {
        // Whole rows: the last page starts where the last rows fill the view.
        vertical->setSingleStep(1);
        vertical->setPageStep(std::max(1, room / h));
        vertical->setRange(0, std::max(0, rowCount() - std::max(1, room / h)));
    } else {
        vertical->setSingleStep(h);
        vertical->setPageStep(room);
        vertical->setRange(0, int(std::max<qint64>(0, height - room)));
    }
    QScrollBar *horizontal = horizontalScrollBar();
    horizontal->setSingleStep(2 * fontMetrics().averageCharWidth());
    horizontal->setPageStep(viewport()->width());
    horizontal->setRange(0, std::max(0, contentWidth + 2 * Margin - viewport()->width()));
}

void LogView::updateGeometries()
{
    updateScrollRanges();
    QAbstractItemView::updateGeometries();
}

void LogView::rowsInserted(const QModelIndex &parent, int start, int)
{
    // Rows only ever arrive at the end. They are shown at most once a frame:
    // a burst of lines (a routing status is a line per output) or a steady
    // stream then costs one scroll and one repaint per frame, not per line.
    if (parent.isValid())
        return;
    if (firstUnshownRow < 0)
        firstUnshownRow = start;
    if (!catchUp.isActive())
        catchUp.start(FrameMs, this);
}

void LogView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != catchUp.timerId()) {
        QAbstractItemView::timerEvent(event);
        return;
    }
    showNewRows();
}

void LogView::showNewRows()
{
    catchUp.stop();
    if (firstUnshownRow < 0)
        return;
    const int first = std::min(firstUnshownRow, rowCount());
    firstUnshownRow = -1;
    updateScrollRanges();
    QScrollBar *bar = verticalScrollBar();
    if (bar->value() != bar->maximum()) {
        // Scrolling shifts what is drawn and paints only the uncovered rows.
        bar->setValue(bar->maximum());
    } else {
        const int top = std::max(0, rowTop(first));
        viewport()->update(QRect(0, top, viewport()->width(), std::max(0, viewport()->height() - top)));
    }
}

void LogView::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // The log drops its oldest rows when it is full: what is in sight stays
    // in sight, and the rows not yet shown keep their place.
    QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
    if (parent.isValid())
        return;
    const int removed = end - start + 1;
    if (firstUnshownRow > end)
        firstUnshownRow -= removed;
    else if (firstUnshownRow >= start)
        firstUnshownRow = start;
    QScrollBar *bar = verticalScrollBar();
    if (bar->value() != bar->maximum())
        setTopPixel(std::max<qint64>(0, topPixel() - qint64(removed) * rowHeight()));
    measuredRow = -1;
    if (firstUnshownRow < 0)
        firstUnshownRow = std::max(0, start - 1);
    if (!catchUp.isActive())
        catchUp.start(FrameMs, this);
}

void LogView::scrollContentsBy(int dx, int dy)
{
    // Shift what is drawn and paint only the uncovered strip; the base class
    // would repaint the whole view.
    const qint64 pixels = qint64(dy) * (scrollByRows ? rowHeight() : 1);
    if (std::abs(pixels) >= viewport()->height())
        viewport()->update();
    else
        viewport()->scroll(dx, int(pixels));
}

void LogView::reset()
{
    QAbstractItemView::reset();
    catchUp.stop();
    firstUnshownRow = -1;
    forgetWidth();
}

void LogView::forgetWidth()
{
    contentWidth = 0;
    measuredRow = -1;
    updateScrollRanges();
    viewport()->update();
}

void LogView::paintEvent(QPaintEvent *event)
{
    const int rows = rowCount();
    if (rows == 0)
        return;
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    const int first = std::max(0, rowAt(exposed.top()));
    const int last = std::min(rows - 1, rowAt(exposed.bottom()));
    const int h = rowHeight();
    const QFontMetrics metrics(font());
    const int baseline = (h - metrics.height()) / 2 + metrics.ascent();
    const QPalette::ColorGroup group = hasFocus() && isActiveWindow() ? QPalette::Active : QPalette::Inactive;
    const QItemSelectionModel *selection = selectionModel();
    const bool anySelected = selection && selection->hasSelection();
    for (int row = first; row <= last; ++row) {
        const int top = rowTop(row);
        const bool selected = anySelected && selection->isRowSelected(row);
        if (selected)
            painter.fillRect(QRect(0, top, viewport()->width(), h), palette().brush(group, QPalette::Highlight));
        painter.setPen(palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(Margin - horizontalOffset(), top + baseline, commandLog->rowText(row));
    }
}

QString LogView::selectedText() const
{
    if (!selectionModel() || !commandLog)
        return {};
    std::vector<int> rows;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList lines;
    lines.reserve(qsizetype(rows.size()));
    for (int row : rows)
        lines << commandLog->rowText(row);
    return lines.join(QLatin1Char('\n'));
}

QString LogView::toPlainText() const
{
    QStringList lines;
    for (int row = 0; row < rowCount(); ++row)
        lines << commandLog->rowText(row);
    return lines.join(QLatin1Char('\n'));
}

void LogView::copy() const
{
    if (selectionModel() && selectionModel()->hasSelection())
        QGuiApplication::clipboard()->setText(selectedText());
}

void LogView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        copy();
        event->accept();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void LogView::mouseMoveEvent(QMouseEvent *event)
{
    // A drag above the first line or below the last still selects up to it,
    // as in a text box; the base class only selects over rows.
    const int rows = rowCount();
    const qreal y = event->position().y();
    const qreal top = -qreal(topPixel());
    const qreal bottom = top + qreal(rows) * rowHeight() - 1;
    if (rows > 0 && (event->buttons() & Qt::LeftButton) && (y < top || y > bottom)) {
        QMouseEvent clamped(event->type(), QPointF(event->position().x(), std::clamp(y, top, bottom)),
                            event->globalPosition(), event->button(), event->buttons(), event->modifiers());
        QAbstractItemView::mouseMoveEvent(&clamped);
        return;
    }
    QAbstractItemView::mouseMoveEvent(event);
}

void LogView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *copyAction = menu.addAction(tr("&Copy"), this, &LogView::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setEnabled(selectionModel() && selectionModel()->hasSelection());
    QAction *selectAllAction = menu.addAction(tr("Select &All"), this, &LogView::selectAll);
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setEnabled(rowCount() > 0);
    menu.exec(event->globalPos());
}

void LogView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        forgetWidth();
    QAbstractItemView::changeEvent(event);
}
