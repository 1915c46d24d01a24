// SPDX-License-Identifier: MIT
#pragma once

#include "wire/reply_values.h"

// What the reply dispatcher shows on the status and settings pages.
class StatusPages {
public:
    virtual ~StatusPages() = default;
    virtual void ShowInputTiming(int input, const DsvpRow &row) = 0;
    virtual void ShowTemperatures(const CaseReadings &readings) = 0;
    virtual void ShowVoltages(const CaseReadings &readings) = 0;
    virtual void ShowFanSpeeds(const CaseReadings &readings) = 0;
    virtual void ShowBacklightTime(int minutes) = 0;
    virtual void ShowLimitTemperature(int degrees) = 0;
    virtual void ShowDate(const DateFields &date) = 0;
    virtual void ShowTime(const TimeFields &time) = 0;
};
