#pragma once
// Converts values between two units of one quantity through SI, rounding to
// float after each step. A missing unit skips its step.

#include "core/units/Unit.h"

class CUnitConverter : public IUnitConverter {
public:
    CUnitConverter(CUnit* from, CUnit* to) : m_from(from), m_to(to) {}
    virtual ~CUnitConverter() = default;

    void Release() override { delete this; }
    void ConvertArray(float* values, uint32_t count) override;
    float Convert(float value) override;

private:
    CUnit* m_from;   // not owned
    CUnit* m_to;     // not owned
};
