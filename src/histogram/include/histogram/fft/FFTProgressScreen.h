#pragma once
// The progress screen of a long spectrum computation: its bar runs from 0
// to 1000 over the expected number of FFT steps, each step moving it on.
#include "histogram/fft/aflibFFT.h"
#include "ui/screens/VxlProgressScreen.h"

class FFTProgressScreen : public CVxlProgressScreen, public aflibFFT::IProgress {
public:
    explicit FFTProgressScreen(HWND owner);

    void SetProgressTotal(unsigned total);
    void ResetProgress();
    // aflibFFT::IProgress
    void Step() override;

    unsigned GetSteps() const { return m_steps; }

private:
    unsigned m_steps = 0;
    unsigned m_total = 1000;
    int m_position = 0;
};
