#pragma once
// The points of a scatter trace: one per collected sample, with the values
// in the display units of their channels, the sample time and the tenth of
// each visible axis range that holds the point (a coarse grid that lets the
// nearest-point search skip far points).
#include <windows.h>

#include <vector>

class IUnit;

struct PlotPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;   // 0 without a colour channel
    BYTE valid = 0;
    double time = 0.0;   // microseconds
    int xCell = 0;
    int yCell = 0;
};

struct PlotPointSet {
    IUnit* xUnit = nullptr;   // not owned; the three may be none
    IUnit* yUnit = nullptr;
    IUnit* zUnit = nullptr;
    std::vector<PlotPoint> points;

    size_t GetValidCount() const
    {
        size_t count = 0;
        for (const PlotPoint& point : points) count += point.valid ? 1 : 0;
        return count;
    }
};
