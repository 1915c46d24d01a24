#pragma once

// An event target for the tests of the reply path: keeps every internal event
// the console raises, with copies of what it points at.

#include "core/events.h"
#include "core/log_sink.h"

#include <QByteArray>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// One delivered event, with a copy of its payload and of the receive log
// taken while it was handled (the payload lives only that long).
struct RecordedEvent {
    int number = 0;
    EventParam wParam = 0;
    EventParam lParam = 0;
    QByteArray text;
    QString presetName;
    DateFields date{};
    TimeFields time{};
    CaseReadings readings{};
    QString logAtEvent;
};

class EventRecorder : public QObject {
public:
    QList<RecordedEvent> events;
    // Where set: the log copied into each record, and a hook run after each event is kept.
    const StringLogSink *log = nullptr;
    std::function<void(int number)> onEvent;

    QList<int> numbers() const
    {
        QList<int> result;
        for (const RecordedEvent &r : events)
            result.append(r.number);
        return result;
    }

protected:
    bool event(QEvent *e) override
    {
        if (!IsInternalEvent(e->type()))
            return QObject::event(e);
        const auto *internal = static_cast<const InternalEvent *>(e);
        RecordedEvent r{internal->number(), internal->wParam, internal->lParam};
        switch (r.number) {
        case EV_B_TEXT:
        case EV_INPUT_TEXT:
        case EV_OUTPUT_TEXT:
            r.text = QByteArray(reinterpret_cast<const char *>(r.lParam));
            break;
        case EV_PRESET_NAME:
            r.presetName = PresetNameOf(r.lParam);
            break;
        case EV_DATE:
            r.date = *reinterpret_cast<const DateFields *>(r.wParam);
            break;
        case EV_TIME:
            r.time = *reinterpret_cast<const TimeFields *>(r.wParam);
            break;
        case EV_VOLTAGES:
        case EV_TEMPERATURES:
            r.readings = *reinterpret_cast<const CaseReadings *>(r.lParam);
            break;
        default:
            break;
        }
        if (log)
            r.logAtEvent = log->text();
        events.append(r);
        if (onEvent)
            onEvent(r.number);
        return true;
    }
};
