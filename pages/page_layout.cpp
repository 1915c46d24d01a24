// SPDX-License-Identifier: MIT
#include "pages/page_layout.h"

#include <QScrollArea>

#include <algorithm>

namespace {

struct BoxWidth {
    const char *name;
    int width;
};

// The centred boxes with their design widths, by page.
constexpr BoxWidth PowerStatusBoxes[] = {
    {"bsgSystemInformation", 615},
    {"bsgPower", 614},
    {"bsgPower1", 614},
    {"bsgPower0", 614},
    {"bsgFan", 614},
    {"bsgFan1", 614},
    {"bsgFan0", 614},
    {"bsgTemp", 614},
    {"bsgTemp1", 614},
    {"bsgTemp0", 614},
};
constexpr BoxWidth InputFrequencyBox = {"sgbHV", 623};
constexpr BoxWidth SettingsBoxes[] = {
    {"bsgBuzzer", 614}, {"bsgBackLight", 614}, {"bsgLimitTemp", 614},    {"bsgLimitTempFail", 614},
    {"bsgDate", 614},   {"bsgDateTime", 614},  {"bsgDateTimeFail", 614},
};
constexpr BoxWidth OtherBoxes[] = {{"bsgOtherDeviceIP", 614}, {"PresetGroupBox", 612}, {"KeyboardGroupBox", 711}};

// Each log box: its memo, the scroll bar beside it and its two buttons.
struct LogBox {
    const char *box;
    const char *memo;
    const char *scrollBar;
    const char *save;
    const char *clear;
};
constexpr LogBox ReceiveLog = {"gbReceive", "ReceiveCommand", "RCScrollBar", "btnRSave", "btnRClear"};
constexpr LogBox SendLog = {"gbSend", "SendCommand", "SCScrollBar", "btnSSave", "btnSClear"};
constexpr int LogBoxWidth = 300;
constexpr int LogBoxGap = 10;
constexpr int MemoTop = 31;
constexpr int MemoToButtons = 15;

// Room kept around a page's boxes when the page is as small as it gets.
constexpr int PageMargin = 5;
// A page whose boxes stretch to its height shows them whole from this height
// on: the logs keep 220 pixels of lines, the input-frequency grid 260.
constexpr int StretchedPageLeastHeight = 320;

// Division rounding toward zero, as C++ does, so a box wider than the notebook
// sticks out equally on both sides.
int centredLeft(int width, int boxWidth)
{
    return (width - boxWidth) / 2;
}

void centre(QList<Placement> &placements, int width, const BoxWidth &box)
{
    placements.append({box.name, {}, centredLeft(width, box.width), {}, {}});
}

void placeLog(QList<Placement> &placements, const LogBox &log, int left, int height)
{
    const int memoHeight = height - 100;
    const int buttonTop = MemoTop + memoHeight + MemoToButtons;
    placements.append({log.box, {}, left, {}, height - 20});
    placements.append({log.memo, log.box, {}, {}, memoHeight});
    placements.append({log.scrollBar, log.box, {}, {}, memoHeight});
    placements.append({log.save, log.box, {}, buttonTop, {}});
    placements.append({log.clear, log.box, {}, buttonTop, {}});
}

} // namespace

PageLayout LayOutPages(int width, int height)
{
    PageLayout layout;
    QList<Placement> &placements = layout.placements;

    for (const BoxWidth &box : PowerStatusBoxes)
        centre(placements, width, box);

    centre(placements, width, InputFrequencyBox);
    placements.last().height = height - 20;
    placements.append({"StringGridHV", InputFrequencyBox.name, {}, {}, height - 60});
    placements.append({"HVScrollBar", InputFrequencyBox.name, {}, {}, height - 60});

    const int receiveLeft = (width - (2 * LogBoxWidth + LogBoxGap)) / 2;
    placeLog(placements, ReceiveLog, receiveLeft, height);
    placeLog(placements, SendLog, receiveLeft + LogBoxWidth + LogBoxGap, height);

    for (const BoxWidth &box : SettingsBoxes)
        centre(placements, width, box);
    for (const BoxWidth &box : OtherBoxes)
        centre(placements, width, box);

    layout.viewHeight = height - 24;
    return layout;
}

void ApplyPageLayout(QWidget *page)
{
    const PageLayout layout = LayOutPages(page->width(), page->height());
    for (const Placement &placement : layout.placements) {
        QWidget *parent = page;
        if (!placement.box.isEmpty())
            parent = page->findChild<QWidget *>(placement.box);
        QWidget *control = parent ? parent->findChild<QWidget *>(placement.control) : nullptr;
        if (!control)
            continue;
        QRect geometry = control->geometry();
        if (placement.left)
            geometry.moveLeft(*placement.left);
        if (placement.top)
            geometry.moveTop(*placement.top);
        if (placement.height)
            geometry.setHeight(*placement.height);
        control->setGeometry(geometry);
    }
}

QSize LeastPageSize(const QWidget *page)
{
    // Where the boxes stand around the middle of a wide page tells how wide
    // the page must be for each to stand whole in it, the log pair included.
    constexpr int ProbeWidth = 2000;
    QSize least(0, 0);
    for (const Placement &placement : LayOutPages(ProbeWidth, 0).placements) {
        if (!placement.box.isEmpty() || !placement.left)
            continue; // not one of the page's own boxes
        const auto *box = page->findChild<QWidget *>(placement.control);
        if (!box)
            continue;
        const int left = *placement.left;
        const int halfWidth = std::max(ProbeWidth / 2 - left, left + box->width() - ProbeWidth / 2);
        const int bottom =
            placement.height ? StretchedPageLeastHeight : box->mapTo(page, QPoint(0, box->height())).y() + PageMargin;
        least = least.expandedTo(QSize(2 * (halfWidth + PageMargin), bottom));
    }
    return least;
}

QSize LineViewSize(const QWidget *notebook)
{
    // The line views lay themselves out in the room their scroll box has.
    const int viewHeight = LayOutPages(notebook->width(), notebook->height()).viewHeight;
    const auto *lineScroll = notebook->findChild<QScrollArea *>(QStringLiteral("ScrBoxLineView"));
    return {lineScroll ? lineScroll->width() : notebook->width(), viewHeight};
}
