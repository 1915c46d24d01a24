/*
 * Turns each internal event, a number with two parameters, into one call on the receiver. Routing,
 * closing and preset events pass the parameters on as numbers. Reading, timing, date and time
 * events pass a record whose address a parameter carries, and those records reach the status pages
 * through the forwarding methods below. Which parameter carries the value depends on the event, so
 * each case reads its own. Records are only borrowed for the call, and a null record or an unknown
 * event number does nothing.
 */
#include "core/receive_module.h"

#include "core/status_pages.h"

namespace {

// The number travels as the parameter's value itself; the cast turns it back into an int.
int numberOf(EventParam parameter)
{
    return static_cast<int>(parameter);
}

// A record parameter holds the record's address; null stands for no record.
template<typename Record>
const Record *recordAt(EventParam parameter)
{
    // Only a reference to the record is handed on, so the record must stay alive until Dispatch
    // returns; nothing here frees it.
    return reinterpret_cast<const Record *>(parameter);
}

} // namespace

void TReceiveModule::Dispatch(int number, EventParam wParam, EventParam lParam)
{
    switch (number) {
    case EV_ROUTE_VIDEO:
        routeVideo(numberOf(wParam), numberOf(lParam));
        break;
    case EV_ROUTE_AUDIO:
        routeAudio(numberOf(wParam), numberOf(lParam));
        break;
    case EV_ROUTE_AV:
        routeAV(numberOf(wParam), numberOf(lParam));
        break;
    case EV_AV_TO_ALL:
        routeAVToAll(numberOf(wParam));
        break;
    case EV_VIDEO_TO_ALL:
        routeVideoToAll(numberOf(wParam));
        break;
    case EV_AUDIO_TO_ALL:
        routeAudioToAll(numberOf(wParam));
        break;
    case EV_ALL_THROUGH:
        allAVThrough();
        break;
    case EV_ALL_AUDIO_THROUGH:
        allAudioThrough();
        break;
    case EV_ALL_VIDEO_THROUGH:
        allVideoThrough();
        break;
    case EV_CLOSE_VIDEO:
        closeVideo(numberOf(lParam));
        break;
    case EV_CLOSE_AUDIO:
        closeAudio(numberOf(lParam));
        break;
    case EV_CLOSE_AV:
        closeAV(numberOf(lParam));
        break;
    case EV_ALL_CLOSED:
        allAVClosed();
        break;
    case EV_ALL_AUDIO_CLOSED:
        allAudioClosed();
        break;
    case EV_ALL_VIDEO_CLOSED:
        allVideoClosed();
        break;
    case EV_PRESET_NAME:
        // The preset number is in wParam and the name in lParam; a null name drops the event.
        if (lParam)
            presetName(numberOf(wParam), PresetNameOf(lParam));
        break;
    case EV_PRESET_SAVED:
        presetSaved(numberOf(wParam));
        break;
    case EV_PRESET_RECALLED:
        presetRecalled(numberOf(lParam));
        break;
    case EV_PRESET_CLEARED:
        presetCleared(numberOf(wParam));
        break;
    // wParam numbers the input that the timing row belongs to.
    case EV_DSVP_ROW:
        if (lParam)
            inputTiming(numberOf(wParam), *recordAt<DsvpRow>(lParam));
        break;
    case EV_TEMPERATURES:
        if (lParam)
            temperatures(*recordAt<CaseReadings>(lParam));
        break;
    case EV_VOLTAGES:
        if (lParam)
            voltages(*recordAt<CaseReadings>(lParam));
        break;
    case EV_FAN_SPEEDS:
        if (lParam)
            fanSpeeds(*recordAt<CaseReadings>(lParam));
        break;
    case EV_BACKLIGHT_TIME:
        backlightTime(numberOf(wParam));
        break;
    case EV_LIMIT_TEMP:
        limitTemperature(numberOf(wParam));
        break;
    // Date and time records come in wParam, not in lParam as the readings do.
    case EV_DATE:
        if (wParam)
            date(*recordAt<DateFields>(wParam));
        break;
    case EV_TIME:
        if (wParam)
            time(*recordAt<TimeFields>(wParam));
        break;
    default:
        break;
    }
}

// The status and settings replies show on their pages, when there are pages.

void TReceiveModule::inputTiming(int input, const DsvpRow &row)
{
    // pages stays null until attachPages, and replies arriving before that are dropped.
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
