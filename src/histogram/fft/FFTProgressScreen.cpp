/*
 * Scales a count of steps to a bar of 1000 positions.
 */
#include "histogram/fft/FFTProgressScreen.h"

#include <cmath>

#include "core/AppContext.h"

FFTProgressScreen::FFTProgressScreen(HWND owner)
    : CVxlProgressScreen(owner ? owner : (GetAppContext() ? GetAppContext()->GetMainWindow() : nullptr))
{
}

void FFTProgressScreen::SetProgressTotal(unsigned total)
{
    // Step divides by the total, so 0 becomes 1.
    m_total = total > 0 ? total : 1;
    SetRange(0, 1000);
}

void FFTProgressScreen::ResetProgress()
{
    m_steps = 0;
    m_position = 0;
    SetPos(0);
}

void FFTProgressScreen::Step()
{
    ++m_steps;
    // Millions of steps: only a move of the bar is worth a message.
    const int position = static_cast<int>(std::rint(m_steps * 1000.0 / m_total));
    // With a total of 4000, steps 1 and 2 round to 0 and send nothing; step 3 gives 1.
    if (position == m_position) return;
    m_position = position;
    SetPos(position);
}
