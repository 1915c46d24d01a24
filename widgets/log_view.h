// SPDX-License-Identifier: MIT
#pragma once

#include "console/command_log.h"

#include <QAbstractItemView>
#include <QBasicTimer>
#include <QPointer>

// A command log on screen, read-only like a text box. Every row has the same
// height, so only the rows in sight are ever laid out or painted, and a line
// appended to a long log costs what it costs to a short one. The view shows
// the end after every append, catching up at most once a frame. Rows are
// selected with the mouse and the keyboard as lines in a text box are, and
// copied with the copy key or the context menu. A log taller than an int of
// pixels scrolls by whole rows.
class LogView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit LogView(QWidget *parent = nullptr);

    void setLog(CommandLog *log);
    CommandLog *log() const { return commandLog; }
    int rowHeight() const;
    // The selected rows, one line each, in log order.
    QString selectedText() const;
    // Every row, one line each, as a text box gives its text.
    QString toPlainText() const;
    void copy() const;
    // Brings the view up to date with the lines appended since it last did:
    // scroll ranges, and the end of the log in sight. Otherwise done once a frame.
    void showNewRows();

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    // Typing letters in a text box does not jump to a matching line.
    void keyboardSearch(const QString &) override {}

protected slots:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    // The base class asks the window system where the mouse is on every
    // scroll, a round trip to the display each time the log moves on.
    void verticalScrollbarValueChanged(int) override {}
    void horizontalScrollbarValueChanged(int) override {}

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &) const override { return false; }
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void reset() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void updateScrollRanges();
    // Forgets the measured width (new rows, another font) and ranges the view again.
    void forgetWidth();
    void measureLongestRow();
    // The row under a viewport y, unclamped (negative above the first row).
    int rowAt(int y) const;
    // Where the view's top stands in the log's whole height, and a row's top
    // in the viewport: counted in 64 bits, a log's height may pass an int.
    qint64 topPixel() const;
    void setTopPixel(qint64 pixel);
    int rowTop(int row) const;
    int rowCount() const;

    QPointer<CommandLog> commandLog;
    // Width of the widest row measured; grows only when a longer entry arrives.
    int contentWidth = 0;
    int measuredRow = -1;
    // First row appended since the view last caught up; -1 when it is up to date.
    int firstUnshownRow = -1;
    QBasicTimer catchUp;
    // The vertical bar counts rows instead of pixels: the log is too tall for an int of pixels.
    bool scrollByRows = false;
};
