// SPDX-License-Identifier: MIT
#include "console/reply_dispatcher.h"

#include "console/status_pages.h"

// The status and settings replies show on their pages, when there are pages.

void ReplyDispatcher::inputTiming(int input, const DsvpRow &row)
{
    // pages stays null until attachPages() gives it a value. Replies that come before then, or
    // after null is attached, go nowhere.
    if (pages)
        pages->ShowInputTiming(input, row);
}

void ReplyDispatcher::temperatures(const CaseReadings &readings)
{
    if (pages)
        pages->ShowTemperatures(readings);
}

void ReplyDispatcher::voltages(const CaseReadings &readings)
{
    if (pages)
        pages->ShowVoltages(readings);
}

void ReplyDispatcher::fanSpeeds(const CaseReadings &readings)
{
    if (pages)
        pages->ShowFanSpeeds(readings);
}

void ReplyDispatcher::backlightTime(int minutes)
{
    // The minutes reach the page unchanged; nothing is converted here.
    if (pages)
        pages->ShowBacklightTime(minutes);
}

void ReplyDispatcher::limitTemperature(int degrees)
{
    if (pages)
        pages->ShowLimitTemperature(degrees);
}

void ReplyDispatcher::date(const DateFields &date)
{
    // Date and time arrive as separate replies and are shown separately; nothing here joins them.
    if (pages)
        pages->ShowDate(date);
}

void ReplyDispatcher::time(const TimeFields &time)
{
    if (pages)
        pages->ShowTime(time);
}
