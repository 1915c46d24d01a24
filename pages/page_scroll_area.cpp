// SPDX-License-Identifier: MIT
#include "pages/page_scroll_area.h"

#include "pages/page_layout.h"

#include <QEvent>

PageScrollArea::PageScrollArea(QWidget *page, QWidget *parent) : QScrollArea(parent)
{
    // No frame: with room enough the page looks as if it stood in the notebook itself.
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    page->setMinimumSize(LeastPageSize(page));
    setWidget(page); // the area watches its page's events from here on
}

bool PageScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == widget() && event->type() == QEvent::Resize)
        ApplyPageLayout(widget());
    return QScrollArea::eventFilter(watched, event);
}
