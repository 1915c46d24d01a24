/*
 * Forwards each status and settings reply that TReceiveModule gets to the matching Show call of
 * its StatusPages. With no pages attached the reply is dropped and nothing else happens. Each
 * method is one null check and one call, and the reply's values are passed on as they came.
 */
#include "console/receive_module.h"

#include "console/status_pages.h"

// The status and settings replies show on their pages, when there are pages.

void TReceiveModule::inputTiming(int input, const DsvpRow &row)
{
    if (pages)
        pages->ShowInputTiming(input, row);
}

void TReceiveModule::temperatures(const CaseReadings &readings)
{
    if (pages)
        pages->ShowTemperatures(readings);
}

void TReceiveModule::voltages(const CaseReadings &readings)
{
    if (pages)
        pages->ShowVoltages(readings);
}

void TReceiveModule::fanSpeeds(const CaseReadings &readings)
{
    if (pages)
        pages->ShowFanSpeeds(readings);
}

void TReceiveModule::backlightTime(int minutes)
{
    if (pages)
        pages->ShowBacklightTime(minutes);
}

void TReceiveModule::limitTemperature(int degrees)
{
    if (pages)
        pages->ShowLimitTemperature(degrees);
}

void TReceiveModule::date(const DateFields &date)
{
    if (pages)
        pages->ShowDate(date);
}

void TReceiveModule::time(const TimeFields &time)
{
    if (pages)
        pages->ShowTime(time);
}
