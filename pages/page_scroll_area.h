// SPDX-License-Identifier: MIT
#pragma once

#include <QScrollArea>

// Holds a fixed-layout page in the notebook. The page takes the room the area
// has, but never less than it needs to show every box whole (LeastPageSize),
// so on a small window what does not fit scrolls into view. Each change of
// the page's size lays it out again (ApplyPageLayout) for that size.
class PageScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit PageScrollArea(QWidget *page, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
