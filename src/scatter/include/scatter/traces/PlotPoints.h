#pragma once
// The points of a scatter trace: one per collected sample, with the values
// in the display units of their channels and the sample time. Kept as one
// array per value, so that the loops over millions of points (drawing, the
// trend fit) read only the values they need.
#include <windows.h>

#include <vector>

class IUnit;

// One point, read from or added to a set.
struct PlotPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;   // 0 without a colour channel
    BYTE valid = 0;
    double time = 0.0;   // microseconds
};

struct PlotPointSet {
    IUnit* xUnit = nullptr;   // not owned; the three may be none
    IUnit* yUnit = nullptr;
    IUnit* zUnit = nullptr;
    std::vector<float> x;
    std::vector<float> y;
    std::vector<float> z;   // empty when no point has a colour value (all 0)
    std::vector<BYTE> valid;
    std::vector<double> time;

    size_t Size() const { return x.size(); }
    bool Empty() const { return x.empty(); }
    float Z(size_t i) const { return z.empty() ? 0.0f : z[i]; }
    PlotPoint At(size_t i) const { return PlotPoint{x[i], y[i], Z(i), valid[i], time[i]}; }

    void Clear()
    {
        x.clear();
        y.clear();
        z.clear();
        valid.clear();
        time.clear();
    }
    // Room for count points; the colour values only when they will be added.
    void Reserve(size_t count, bool withZ)
    {
        x.reserve(count);
        y.reserve(count);
        if (withZ) z.reserve(count);
        valid.reserve(count);
        time.reserve(count);
    }
    // A set either adds the colour value of every point or of none.
    void Add(const PlotPoint& point)
    {
        x.push_back(point.x);
        y.push_back(point.y);
        z.push_back(point.z);
        valid.push_back(point.valid);
        time.push_back(point.time);
    }
    void AddValid(float px, float py, double at)
    {
        x.push_back(px);
        y.push_back(py);
        valid.push_back(1);
        time.push_back(at);
    }
    void AddValid(float px, float py, float pz, double at)
    {
        AddValid(px, py, at);
        z.push_back(pz);
    }

    size_t GetValidCount() const
    {
        size_t count = 0;
        for (BYTE v : valid) count += v ? 1 : 0;
        return count;
    }
};
