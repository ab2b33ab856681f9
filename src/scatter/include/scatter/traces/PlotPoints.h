#pragma once
// The points of a scatter trace: one per collected sample, with the values
// in the display units of their channels and the sample time. Kept as one
// array per value, so that the loops over millions of points (drawing, the
// trend fit) read only the values they need; values that every point shares
// (all valid, no colour value, times of consecutive regular samples) take
// no array at all.
#include <windows.h>

#include <cstdint>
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

// The times of consecutive samples of a regularly sampled array, less a
// delay: the array's own arithmetic, start + index x 10^6 / rate.
struct SampleClock {
    double start = 0.0;
    double rate = 0.0;
    double delay = 0.0;
    uint32_t first = 0;   // the sample of the first point

    double TimeOf(uint32_t sample) const { return start + sample * 1000000.0 / rate - delay; }
};

class PlotPointSet {
public:
    IUnit* xUnit = nullptr;   // not owned; the three may be none
    IUnit* yUnit = nullptr;
    IUnit* zUnit = nullptr;
    std::vector<float> x;
    std::vector<float> y;

    size_t Size() const { return x.size(); }
    bool Empty() const { return x.empty(); }
    float Z(size_t i) const { return m_z.empty() ? 0.0f : m_z[i]; }
    bool IsValid(size_t i) const { return m_valid.empty() || m_valid[i]; }
    bool AllValid() const { return m_valid.empty(); }
    double Time(size_t i) const
    {
        return m_time.empty() ? m_clock.TimeOf(static_cast<uint32_t>(m_clock.first + i)) : m_time[i];
    }
    PlotPoint At(size_t i) const { return PlotPoint{x[i], y[i], Z(i), IsValid(i) ? BYTE(1) : BYTE(0), Time(i)}; }
    size_t GetValidCount() const
    {
        if (m_valid.empty()) return Size();
        size_t count = 0;
        for (BYTE v : m_valid) count += v ? 1 : 0;
        return count;
    }

    void Clear()
    {
        x.clear();
        y.clear();
        m_z.clear();
        m_valid.clear();
        m_time.clear();
        m_clock = SampleClock{};
    }
    void Reserve(size_t count, bool withZ)
    {
        x.reserve(count);
        y.reserve(count);
        if (withZ) m_z.reserve(count);
    }
    void Invalidate(size_t i)
    {
        if (m_valid.empty()) m_valid.assign(Size(), 1);
        m_valid[i] = 0;
    }
    void Add(const PlotPoint& point)
    {
        AddTime(point.time);
        AddShared(m_z, point.z, 0.0f);
        AddShared(m_valid, point.valid, BYTE(1));
        x.push_back(point.x);
        y.push_back(point.y);
    }

    // For the collection of a trace's points: points whose times the clock
    // gives, until the first one that has a time of its own.
    void StartTimes(const SampleClock& clock) { m_clock = clock; }
    // The colour value of the point AddSample just added: of every point
    // or of none.
    void AddZ(float z) { m_z.push_back(z); }
    // A point of a sample of the time base; timeOf() gives its time when
    // the clock cannot (another clock, or samples left out before it).
    template <class TimeOf>
    void AddSample(uint32_t sample, float px, float py, TimeOf timeOf)
    {
        if (!(m_time.empty() && m_clock.rate > 0 && sample == m_clock.first + Size())) AddTime(timeOf());
        x.push_back(px);
        y.push_back(py);
    }

    // Points of consecutive samples of the time base from sample on, their
    // times the clock's: appended whole while the clock gives the times of
    // all points so far.
    void AddRun(uint32_t sample, const float* px, const float* py, size_t count)
    {
        if (m_time.empty() && m_clock.rate > 0 && sample == m_clock.first + Size()) {
            x.insert(x.end(), px, px + count);
            y.insert(y.end(), py, py + count);
            return;
        }
        for (size_t i = 0; i < count; ++i) {
            AddTime(m_clock.TimeOf(static_cast<uint32_t>(sample + i)));
            x.push_back(px[i]);
            y.push_back(py[i]);
        }
    }

private:
    void AddTime(double time)
    {
        if (m_time.empty()) {
            // The clock's times of the points so far, before the first of its own.
            m_time.reserve(x.capacity());
            for (size_t i = 0; i < Size(); ++i) m_time.push_back(m_clock.TimeOf(static_cast<uint32_t>(m_clock.first + i)));
        }
        m_time.push_back(time);
    }
    // Values every point shares are kept as no array at all.
    template <class T>
    void AddShared(std::vector<T>& values, T value, T shared)
    {
        if (values.empty() && value == shared) return;
        if (values.empty()) values.assign(Size(), shared);
        values.push_back(value);
    }

    std::vector<float> m_z;        // empty: every point's 0
    std::vector<BYTE> m_valid;     // empty: every point valid
    std::vector<double> m_time;    // empty: the clock gives them
    SampleClock m_clock;
};
