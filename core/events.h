#pragma once

#include "core/reply_values.h"

#include <QEvent>
#include <QString>
#include <cstdint>

class QObject;

// Internal events: what the switcher reports, numbered as window messages in
// Qt's user event range and delivered synchronously to the main window.
enum EventNumber : int {
    EV_FIRST = 1125,
    EV_ROUTE_VIDEO = 1125,
    EV_ROUTE_AUDIO = 1126,
    EV_ROUTE_AV = 1127,
    EV_INPUT_THROUGH = 1128,
    EV_AV_TO_ALL = 1129,
    EV_VIDEO_TO_ALL = 1130,
    EV_AUDIO_TO_ALL = 1131,
    EV_ALL_THROUGH = 1132,
    EV_CLOSE_VIDEO = 1134,
    EV_CLOSE_AUDIO = 1135,
    EV_CLOSE_AV = 1136,
    EV_ALL_CLOSED = 1137,
    EV_DSVP_ROW = 1138,
    EV_PRESET_NAME = 1139,
    EV_B_TEXT = 1140,
    EV_INPUT_TEXT = 1141,
    EV_OUTPUT_TEXT = 1142,
    EV_OUTPUT_VALUE = 1144,
    EV_BLOCK_ERASED = 1145,
    EV_PRESET_SAVED = 1146,
    EV_PRESET_RECALLED = 1147,
    EV_PRESET_CLEARED = 1148,
    EV_OD_VALUE = 1149,
    EV_SYSTEM_LOCKED = 1150,
    EV_SYSTEM_UNLOCKED = 1151,
    EV_BELL_OFF = 1153,
    EV_BELL_ON = 1154,
    EV_MESSAGE_OFF = 1155,
    EV_MESSAGE_ON = 1156,
    EV_BAUDRATE = 1157,
    EV_BACKLIGHT_TIME = 1158,
    EV_PORT_RS232 = 1159,
    EV_PORT_RS422 = 1160,
    EV_DASHES = 1161,
    EV_UNDO_OK = 1162,
    EV_DEMO_MODE = 1163,
    EV_CGPC = 1165,
    EV_CSMC = 1166,
    EV_CDLC = 1167,
    EV_TEMPERATURES = 1171,
    EV_VOLTAGES = 1172,
    EV_FAN_SPEEDS = 1174,
    EV_SETC = 1176,
    EV_LIMIT_TEMP = 1177,
    EV_DATE = 1178,
    EV_TIME = 1179,
    EV_CATC = 1181,
    EV_COMMAND_CORRECT = 1182,
    EV_COMMAND_INVALID = 1183,
    EV_OUT_OF_RANGE = 1184,
    EV_ALL_AUDIO_CLOSED = 1185,
    EV_ALL_VIDEO_CLOSED = 1186,
    EV_ALL_AUDIO_THROUGH = 1187,
    EV_ALL_VIDEO_THROUGH = 1188,
    EV_LAST = 1323,
};

inline bool IsInternalEvent(int number) { return number >= EV_FIRST && number <= EV_LAST; }

// Payload records (core/reply_values.h): a parameter that carries one holds
// its address; the sender keeps it alive until the synchronous delivery has returned.

// Parameters are pointer-sized so that a record's address survives on 64-bit.
using EventParam = intptr_t;

class InternalEvent : public QEvent {
public:
    InternalEvent(int number, EventParam wParam, EventParam lParam)
        : QEvent(static_cast<QEvent::Type>(number)), wParam(wParam), lParam(lParam) {}

    int number() const { return static_cast<int>(type()); }

    const EventParam wParam;
    const EventParam lParam;
};

// Whoever handles internal events by a plain call, without the round trip
// through the application's event notification: the console object, which
// the reply processor feeds. Delivery is synchronous: a payload record lives
// until receiveEvent returns.
class EventTarget {
public:
    virtual ~EventTarget() = default;
    virtual void receiveEvent(int number, EventParam wParam, EventParam lParam) = 0;
};

// Sends an internal event to target and returns once it has been handled.
void RaiseEvent(QObject *target, int number, EventParam wParam = 0, EventParam lParam = 0);

inline void RaiseEvent(EventTarget *target, int number, EventParam wParam = 0, EventParam lParam = 0)
{
    if (target)
        target->receiveEvent(number, wParam, lParam);
}

// An object that takes internal events through QObject::event, reached as an EventTarget.
class QtEventTarget : public EventTarget {
public:
    explicit QtEventTarget(QObject *receiver) : receiver(receiver) {}
    void receiveEvent(int number, EventParam wParam, EventParam lParam) override
    {
        RaiseEvent(receiver, number, wParam, lParam);
    }

private:
    QObject *receiver;
};

// The payload of EV_PRESET_NAME is the address of a QString.
inline const QString &PresetNameOf(EventParam lParam) { return *reinterpret_cast<const QString *>(lParam); }
