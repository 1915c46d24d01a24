// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Values the switcher reports, as the reply parser cuts them from a line.
// Date and time stay the fields as read, not QDate/QTime: the settings page
// shows each field on its own, so a date the calendar would refuse (month 13)
// still shows its year and day.

struct DateFields {
    int32_t year;
    int32_t month;
    int32_t day;
};

struct TimeFields {
    int32_t hour;
    int32_t minute;
    int32_t second;
};

// Readings for the R, G, B, H and V cases, in that order.
struct CaseReadings {
    float values[5];
};

// One input's signal timing.
struct DsvpRow {
    float hKHz;
    float vKHz;
    int32_t polarity;
};
