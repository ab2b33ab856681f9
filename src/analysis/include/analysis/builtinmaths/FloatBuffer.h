#pragma once
// The samples of a float array held directly while a calculation works on
// them; handed back on release, marked changed when they were written.

#include <cstdint>

#include "data/IDataArray.h"

namespace builtinmaths {

class FloatBuffer {
public:
    FloatBuffer(IFloatDataArray* array, bool written) : m_array(array), m_written(written)
    {
        if (m_array) m_array->GetBuffer(&values, &flags, &count);
    }
    ~FloatBuffer() { Release(); }
    FloatBuffer(const FloatBuffer&) = delete;
    FloatBuffer& operator=(const FloatBuffer&) = delete;

    void Release()
    {
        if (!m_array) return;
        m_array->SetModified(values, m_written ? kArrayValuesChanged : 0);
        m_array = nullptr;
    }

    float* values = nullptr;
    BYTE* flags = nullptr;
    uint32_t count = 0;

private:
    IFloatDataArray* m_array;
    bool m_written;
};

}  // namespace builtinmaths

namespace builtinmaths {

// Another array read at the sample times of a base array (plus a lag, in
// microseconds): straight from its buffer when both share start and rate
// and there is no lag, the usual case of channels logged together; else
// through the other array's own interpolation.
class TimedReader {
public:
    TimedReader(IDataArray* base, IFloatDataArray* other, double lag = 0.0)
        : m_base(base), m_other(other), m_lag(lag),
          m_buffer(other, false),
          m_direct(lag == 0.0 && other->GetRate() > 0.0 && other->GetRate() == base->GetRate() &&
                   other->GetStartTime() == base->GetStartTime())
    {
    }

    bool At(uint32_t i, float& value)
    {
        if (m_direct) {
            if (i >= m_buffer.count || !m_buffer.flags[i]) return false;
            value = m_buffer.values[i];
            return true;
        }
        return m_other->GetValueAtTime(m_base->GetSampleTime(i) + m_lag, value);
    }

private:
    IDataArray* m_base;
    IFloatDataArray* m_other;
    double m_lag;
    FloatBuffer m_buffer;
    bool m_direct;
};

}  // namespace builtinmaths
