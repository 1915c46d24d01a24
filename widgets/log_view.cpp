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
#include <vector>

namespace {

constexpr int Margin = 3;   // left of the text, as in a text box
constexpr int FrameMs = 15; // appended lines are shown at most this often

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
    const int position = y + verticalOffset();
    return position < 0 ? -1 : position / rowHeight();
}

int LogView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int LogView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

QRect LogView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != commandLog)
        return {};
    const int h = rowHeight();
    return QRect(-horizontalOffset(), index.row() * h - verticalOffset(),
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
    QScrollBar *bar = verticalScrollBar();
    const int h = rowHeight();
    const int top = index.row() * h;
    const int room = viewport()->height();
    switch (hint) {
    case PositionAtTop:
        bar->setValue(top);
        break;
    case PositionAtBottom:
        bar->setValue(top + h - room);
        break;
    case PositionAtCenter:
        bar->setValue(top - (room - h) / 2);
        break;
    case EnsureVisible:
        if (top < bar->value())
            bar->setValue(top);
        else if (top + h > bar->value() + room)
            bar->setValue(top + h - room);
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
        const QRect rows(0, range.top() * h - verticalOffset(), viewport()->width(),
                         (range.bottom() - range.top() + 1) * h);
        region += rows.intersected(viewport()->rect());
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
    vertical->setSingleStep(h);
    vertical->setPageStep(viewport()->height());
    vertical->setRange(0, std::max(0, rowCount() * h - viewport()->height()));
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
        const int h = rowHeight();
        viewport()->update(QRect(0, first * h - verticalOffset(), viewport()->width(), (rowCount() - first) * h));
    }
}

void LogView::scrollContentsBy(int dx, int dy)
{
    // Shift what is drawn and paint only the uncovered strip; the base class
    // would repaint the whole view.
    viewport()->scroll(dx, dy);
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
        const int top = row * h - verticalOffset();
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
    const qreal top = -verticalOffset();
    const qreal bottom = top + rows * rowHeight() - 1;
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
