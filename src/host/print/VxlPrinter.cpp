/*
 * Keeps the current printer choice as a pair of global memory blocks, device mode and device
 * names, and answers questions about paper, margins and resolution from them. EnsureDefaults
 * fetches the system default once, on first need, and PrintDialog swaps in what the user picked.
 * The measuring getters share one path: CreateInfoContext opens an information context from the
 * two blocks, WithGeometry owns and deletes it, and MeasureDevice reads the figures. Orientation
 * lives both in a member and in the device mode block; WriteOrientation and GetOrientation carry
 * it between the two.
 */
#include "host/print/VxlPrinter.h"
#include "platform/gdi/DC.h"

#include <commdlg.h>

#include <algorithm>

namespace {

// A global memory block locked for the life of the object.
template <class T>
class LockedGlobal {
public:
    explicit LockedGlobal(HGLOBAL memory)
        : m_memory(memory), m_data(memory ? static_cast<T*>(GlobalLock(memory)) : nullptr)
    {
    }
    ~LockedGlobal()
    {
        if (m_data) GlobalUnlock(m_memory);
    }
    // A copy would unlock the same block a second time.
    LockedGlobal(const LockedGlobal&) = delete;
    LockedGlobal& operator=(const LockedGlobal&) = delete;
    T* operator->() const { return m_data; }
    T* Get() const { return m_data; }

private:
    HGLOBAL m_memory;
    T* m_data;
};

constexpr float kMarginInches = 0.4f;

// Runs the measurement on an information context of the printer, which it
// deletes; 0 without one.
template <class F>
int WithGeometry(HDC dc, F&& use)
{
    const platform::DC owned(dc);
    if (owned.IsNull()) return 0;
    use(CVxlPrinter::MeasureDevice(owned));
    return 1;
}

} // namespace

CVxlPrinter::~CVxlPrinter()
{
    KeepHandles(nullptr, nullptr);
}

// Takes ownership of both blocks and frees the ones held before. A handle passed in again is kept,
// not freed; two nulls, as from the destructor, just free what is held.
void CVxlPrinter::KeepHandles(HGLOBAL devMode, HGLOBAL devNames)
{
    if (m_devMode && m_devMode != devMode) GlobalFree(m_devMode);
    if (m_devNames && m_devNames != devNames) GlobalFree(m_devNames);
    m_devMode = devMode;
    m_devNames = devNames;
}

void CVxlPrinter::WriteOrientation()
{
    LockedGlobal<DEVMODEW> mode(m_devMode);
    if (mode.Get()) mode->dmOrientation = static_cast<short>(m_orientation);
}

void CVxlPrinter::EnsureDefaults()
{
    if (m_defaultsTaken || m_devMode || m_devNames) return;
    m_defaultsTaken = true;  // a machine without printer is not asked again
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.Flags = PD_RETURNDEFAULT | PD_NOWARNING;
    if (!PrintDlgW(&dialog)) return;
    // The two blocks are of use only as a pair, so half a pair is freed and the printer stays
    // without defaults.
    if (!dialog.hDevMode || !dialog.hDevNames) {
        if (dialog.hDevMode) GlobalFree(dialog.hDevMode);
        if (dialog.hDevNames) GlobalFree(dialog.hDevNames);
        return;
    }
    KeepHandles(dialog.hDevMode, dialog.hDevNames);
    // An orientation set before the blocks existed is only in the member until here.
    WriteOrientation();
}

bool CVxlPrinter::PrintDialog(HWND owner, HDC* dc, DWORD flags)
{
    EnsureDefaults();
    if (dc) *dc = nullptr;
    PRINTPAGERANGE range{1, 1000};
    PRINTDLGEXW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.hDevMode = m_devMode;
    dialog.hDevNames = m_devNames;
    dialog.Flags = flags;
    dialog.nPageRanges = 1;
    dialog.nMaxPageRanges = 1;
    dialog.lpPageRanges = &range;
    dialog.nMinPage = 1;
    dialog.nMaxPage = 1000;
    dialog.nCopies = 1;
    dialog.nStartPage = START_PAGE_GENERAL;
    if (PrintDlgExW(&dialog) != S_OK) return false;
    const bool print = dialog.dwResultAction == PD_RESULT_PRINT;
    // The dialog may replace the blocks it was given (freeing the old ones):
    // what it hands back is what is valid now.
    m_devMode = dialog.hDevMode;
    m_devNames = dialog.hDevNames;
    if (print || dialog.dwResultAction == PD_RESULT_APPLY) {
        LockedGlobal<DEVMODEW> mode(m_devMode);
        if (mode.Get()) m_orientation = mode->dmOrientation;
    }
    // The wrapper disposes of the device context unless it is handed to the caller, which happens
    // only for Print with a non-null dc; that caller must then delete it.
    platform::DC given(dialog.hDC);
    if (print && dc) *dc = given.Detach();
    return print;
}

HGLOBAL CVxlPrinter::GetDevNames()
{
    EnsureDefaults();
    return m_devNames;
}

HGLOBAL CVxlPrinter::GetDevMode()
{
    EnsureDefaults();
    return m_devMode;
}

void CVxlPrinter::SetOrientation(int orientation)
{
    m_orientation = orientation;
    if (m_defaultsTaken) WriteOrientation();
}

int CVxlPrinter::GetOrientation()
{
    if (m_defaultsTaken) {
        LockedGlobal<DEVMODEW> mode(m_devMode);
        if (mode.Get()) m_orientation = mode->dmOrientation;
    }
    return m_orientation;
}

HDC CVxlPrinter::CreateInfoContext()
{
    EnsureDefaults();
    if (!m_devMode || !m_devNames) return nullptr;
    LockedGlobal<DEVNAMES> names(m_devNames);
    LockedGlobal<DEVMODEW> mode(m_devMode);
    if (!names.Get() || !mode.Get()) return nullptr;
    // The offsets in DEVNAMES count characters from the start of the structure, not bytes, hence
    // the wchar_t base.
    const auto* base = reinterpret_cast<const wchar_t*>(names.Get());
    return CreateICW(base + names->wDriverOffset, base + names->wDeviceOffset, base + names->wOutputOffset,
                     mode.Get());
}

CVxlPrinter::Geometry CVxlPrinter::MeasureDevice(HDC dc)
{
    Geometry geometry{};
    const int offsetX = GetDeviceCaps(dc, PHYSICALOFFSETX);
    const int offsetY = GetDeviceCaps(dc, PHYSICALOFFSETY);
    // Device coordinates start at the printable corner, so the paper begins at negative values:
    // with an offset of 100 and a width of 4960 it runs from -100 to 4860.
    geometry.paper = RECT{-offsetX, -offsetY, GetDeviceCaps(dc, PHYSICALWIDTH) - offsetX,
                          GetDeviceCaps(dc, PHYSICALHEIGHT) - offsetY};
    geometry.printable = RECT{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    geometry.resolution = SIZE{GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY)};
    return geometry;
}

RECT CVxlPrinter::MarginRect(const Geometry& geometry)
{
    const int marginX = static_cast<int>(kMarginInches * static_cast<float>(geometry.resolution.cx));
    const int marginY = static_cast<int>(kMarginInches * static_cast<float>(geometry.resolution.cy));
    RECT margin{geometry.paper.left + marginX, geometry.paper.top + marginY, geometry.paper.right - marginX,
                geometry.paper.bottom - marginY};
    // Where the unprintable border is wider than the margin, the printable edge wins. At 600 dpi
    // the margin is 240 units: paper left -100 gives 140, while paper left -300 gives -60, raised
    // to 0.
    margin.left = std::max(margin.left, geometry.printable.left);
    margin.top = std::max(margin.top, geometry.printable.top);
    margin.right = std::min(margin.right, geometry.printable.right);
    margin.bottom = std::min(margin.bottom, geometry.printable.bottom);
    return margin;
}

int CVxlPrinter::GetPaperRect(RECT* rect)
{
    // Cleared first, so the caller sees an empty rectangle when there is no context and the result
    // is 0.
    if (rect) SetRectEmpty(rect);
    return WithGeometry(CreateInfoContext(), [&](const Geometry& g) {
        if (rect) *rect = g.paper;
    });
}

int CVxlPrinter::GetPrintableRect(RECT* rect)
{
    if (rect) SetRectEmpty(rect);
    return WithGeometry(CreateInfoContext(), [&](const Geometry& g) {
        if (rect) *rect = g.printable;
    });
}

int CVxlPrinter::GetMarginRect(RECT* rect)
{
    if (rect) SetRectEmpty(rect);
    return WithGeometry(CreateInfoContext(), [&](const Geometry& g) {
        if (rect) *rect = MarginRect(g);
    });
}

int CVxlPrinter::GetResolution(SIZE* resolution)
{
    if (resolution) *resolution = SIZE{0, 0};
    return WithGeometry(CreateInfoContext(), [&](const Geometry& g) {
        if (resolution) *resolution = g.resolution;
    });
}
