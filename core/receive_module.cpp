#include "core/receive_module.h"

#include "core/status_pages.h"

namespace {

int numberOf(EventParam parameter)
{
    return static_cast<int>(parameter);
}

// A record parameter holds the record's address; null stands for no record.
template<typename Record>
const Record *recordAt(EventParam parameter)
{
    return reinterpret_cast<const Record *>(parameter);
}

} // namespace

void TReceiveModule::Dispatch(int number, EventParam wParam, EventParam lParam)
{
    switch (number) {
    // Routing: the switching model.
    case EV_ROUTE_VIDEO:
        model.RouteVideo(numberOf(wParam), numberOf(lParam));
        break;
    case EV_ROUTE_AUDIO:
        model.RouteAudio(numberOf(wParam), numberOf(lParam));
        break;
    case EV_ROUTE_AV:
        model.RouteAV(numberOf(wParam), numberOf(lParam));
        break;
    case EV_AV_TO_ALL:
        model.RouteAVToAll(numberOf(wParam));
        break;
    case EV_VIDEO_TO_ALL:
        model.RouteVideoToAll(numberOf(wParam));
        break;
    case EV_AUDIO_TO_ALL:
        model.RouteAudioToAll(numberOf(wParam));
        break;
    case EV_ALL_THROUGH:
        model.ThroughAV();
        break;
    case EV_ALL_AUDIO_THROUGH:
        model.ThroughAudio();
        break;
    case EV_ALL_VIDEO_THROUGH:
        model.ThroughVideo();
        break;
    case EV_CLOSE_VIDEO:
        model.CloseVideo(numberOf(lParam));
        break;
    case EV_CLOSE_AUDIO:
        model.CloseAudio(numberOf(lParam));
        break;
    case EV_CLOSE_AV:
        model.CloseAV(numberOf(lParam));
        break;
    case EV_ALL_CLOSED:
        model.CloseAllAV();
        break;
    case EV_ALL_AUDIO_CLOSED:
        model.CloseAllAudio();
        break;
    case EV_ALL_VIDEO_CLOSED:
        model.CloseAllVideo();
        break;

    // Presets: also the model.
    case EV_PRESET_NAME:
        if (lParam)
            model.ShowPresetName(numberOf(wParam), PresetNameOf(lParam));
        break;
    case EV_PRESET_SAVED:
        model.PresetSaved(numberOf(wParam));
        break;
    case EV_PRESET_RECALLED:
        model.PresetRecalled(numberOf(lParam));
        break;
    case EV_PRESET_CLEARED:
        model.RequestPresetName(numberOf(wParam));
        break;

    // Status and settings: the pages.
    case EV_DSVP_ROW:
        if (pages && lParam)
            pages->ShowInputTiming(numberOf(wParam), *recordAt<DsvpRow>(lParam));
        break;
    case EV_TEMPERATURES:
        if (pages && lParam)
            pages->ShowTemperatures(*recordAt<CaseReadings>(lParam));
        break;
    case EV_VOLTAGES:
        if (pages && lParam)
            pages->ShowVoltages(*recordAt<CaseReadings>(lParam));
        break;
    case EV_FAN_SPEEDS:
        if (pages && lParam)
            pages->ShowFanSpeeds(*recordAt<CaseReadings>(lParam));
        break;
    case EV_BACKLIGHT_TIME:
        if (pages)
            pages->ShowBacklightTime(numberOf(wParam));
        break;
    case EV_LIMIT_TEMP:
        if (pages)
            pages->ShowLimitTemperature(numberOf(wParam));
        break;
    case EV_DATE:
        if (pages && wParam)
            pages->ShowDate(*recordAt<DateFields>(wParam));
        break;
    case EV_TIME:
        if (pages && wParam)
            pages->ShowTime(*recordAt<TimeFields>(wParam));
        break;

    // Everything else is reported but shows nowhere.
    default:
        break;
    }
}
