#pragma once
// The plug-in's fixed vocabulary of logged channels: for each, its names in
// the output formats, unit, CSV format, the analysis program's channel number
// and how its value comes from one resampled record or its derived record.

#include <cstdint>
#include <string>

#include "telvane/sampling/Stint.h"

using SampleGetter = float (*)(const uint8_t* record);
using DerivedGetter = float (*)(const DerivedRecord* record);

struct ChannelInfo {
    std::string longName;
    std::string name;
    std::string alias;
    std::string unit;
    int32_t id = -1;
    int16_t decimals = 0;   // the decimal exponent: values are stored as v x 10^decimals
    bool autoScale = false;
    std::string format;
    SampleGetter sampleGetter = nullptr;
    DerivedGetter derivedGetter = nullptr;
    bool enabled = true;
    float minimum = 0;
    float maximum = 0;
};

constexpr size_t kChannelCount = 87;

// The table, in output order; built on first use, destroyed by the
// library's finalisation.
ChannelInfo* ChannelTable();
void DestroyChannelTable();

// `alias` when set, else `name`.
const std::string& GetChannelName(const ChannelInfo& row);

// The row's value for one record of a stint: the sample getter on the
// record, else the derived getter on the derived record at the same index
// (when there is one), else 0.
float ChannelValue(const ChannelInfo& row, const Stint& stint, size_t index);

// The stint whose steering lock the "Steered Angle" row reads; every writer
// makes its stint current before it reads values.
void SetCurrentStint(const Stint* stint);
double CurrentSteeringLock();
