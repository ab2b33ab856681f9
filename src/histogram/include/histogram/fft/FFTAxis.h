#pragma once
// A value axis of the FFT plot, linear or logarithmic: where values fall
// along it, and its minor and labelled ticks with the decimals the labels
// need. Offsets run from the axis start (left for X, up for Y).
#include <vector>

struct FFTMajorTick {
    int offset;
    float value;
};

class CFFTAxis {
public:
    virtual ~CFFTAxis() = default;

    bool IsLog() const { return m_log; }
    void SetLog(bool log) { m_log = log; }
    float GetMin() const { return m_min; }
    void SetMin(float value) { m_min = value; }
    float GetMax() const { return m_max; }
    void SetMax(float value) { m_max = value; }

    // An axis whose limits give no scale (maximum not above the minimum, a
    // log axis not above 0) gets no ticks.
    void CalcTicks(int length);
    const std::vector<int>& GetMinorTicks() const { return m_minor; }
    const std::vector<FFTMajorTick>& GetMajorTicks() const { return m_major; }
    int GetDecimalPlaces() const { return m_decimals; }

    // False for a value with no place on the axis (0 or below on a log
    // axis, or limits that give no scale).
    bool ValueToPixel(float value, int length, int* offset) const;
    float PixelToValue(int offset, int length) const;

private:
    bool HasScale() const;
    void CalcLinearTicks(int length);
    void CalcLogTicks(int length);
    void AddMinor(double offset, int length);

    bool m_log = true;
    float m_min = 0.01f;
    float m_max = 1000.0f;
    std::vector<int> m_minor;
    std::vector<FFTMajorTick> m_major;
    int m_decimals = 0;
};
