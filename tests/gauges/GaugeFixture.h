#pragma once
// Gauges made by the worksheet's gauge factory on a real canvas, over a log
// built by the test, and the picture of a gauge drawn through its paint path.
#include <gtest/gtest.h>

#include <cmath>

#include "ChunkLoad.h"
#include "GraphFixture.h"
#include "MemorySurface.h"
#include "core/chunks/MemBlobChunkReader.h"
#include "core/chunks/MemBlobChunkWriter.h"
#include "gauges/Gauge.h"

constexpr double kPi = 3.14159265358979323846;

// A gauge drawn through its own frame drawing (back buffer and blit) into a
// surface the size of its window.
class GaugePicture {
public:
    explicit GaugePicture(CGauge* gauge) : m_surface(Width(gauge), Height(gauge), RGB(1, 2, 3))
    {
        gauge->UpdateLayout();
        gauge->DrawFrame(m_surface);
        ::GdiFlush();
    }
    COLORREF At(int x, int y) const { return m_surface.Pixel(x, y); }
    COLORREF At(POINT p) const { return At(p.x, p.y); }
    // Whether a pixel of the colour lies within one pixel of the point.
    bool Near(POINT p, COLORREF color) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (At(p.x + dx, p.y + dy) == color) return true;
        return false;
    }

private:
    static int Width(CGauge* gauge)
    {
        RECT r{};
        ::GetClientRect(gauge->GetWindow(), &r);
        return r.right;
    }
    static int Height(CGauge* gauge)
    {
        RECT r{};
        ::GetClientRect(gauge->GetWindow(), &r);
        return r.bottom;
    }
    MemorySurface m_surface;
};

// A gauge's own chunk, written and read back into another gauge; false when
// the load refuses.
inline bool SaveAndLoad(CGauge* from, CGauge* into)
{
    return LoadSavedCopy(*into, *from);
}

class GaugeSheet : public GraphSheet {
protected:
    // A gauge of that kind made by the worksheet and placed in grid units;
    // null when the worksheet refuses it.
    template <class T>
    T* AddGauge(const char* typeName, RECT grid, const wchar_t* name = L"Gauge")
    {
        IControl* control = nullptr;
        if (!sheet->CreateControl(typeName, &control) || !control) return nullptr;
        return dynamic_cast<T*>(PlaceControl(sheet, control, name, grid));
    }
    void Show(std::vector<CRange*> main)
    {
        data->SetMain(std::move(main));
        SetSource();
        Pump();
    }
    // Moves the shared cursor to a time from its parent and tells the port.
    void MoveCursor(double time)
    {
        data->SharedCursor()->SetTime(time);
        data->cursor.SetValue(nullptr, data->SharedCursor());
    }

    CTestLog log{10e6};
};
