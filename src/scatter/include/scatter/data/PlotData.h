#pragma once
// A channel of the scatter plot bound to one range: the channel found by
// name in the range's data layer when first asked, its samples over the
// range, kept until the name, the range or a change of either lets them go;
// a change asks the owning graph to rebuild. CPlotAxis adds the scale that
// the plot's axes and colour bands use: from the channel's display range,
// manual, or from the data of the range's whole group.
#include <windows.h>

#include "core/tstring.h"
#include "interfaces/notify/Subject.h"

class CChannel;
class CChannelDescriptor;
class CGraphControl;
class CRange;
class IUnit;
struct IFloatDataArray;

namespace scatter {
// Scale modes.
constexpr int kScaleChannel = 0;   // the channel's display range, missing ends from the data
constexpr int kScaleManual = 1;
constexpr int kScaleData = 2;
// Events observed.
constexpr DWORD kChannelGoing = 0x4;
constexpr DWORD kChannelChanged = 0x8;
constexpr DWORD kChannelSettingsChanged = 0x400;
constexpr DWORD kChannelDataChanged = 0x10000;
constexpr DWORD kRangeGoing = 0x4;
constexpr DWORD kRangeChanged = 0x4000;
// Channel names compare without case.
bool IsSameChannelName(const tstring& a, const tstring& b);
// The name without the qualifier before its last ':'.
tstring ChannelNamePart(const tstring& name);
// A value carried from one unit to another through SI.
float ConvertThroughSI(float value, IUnit* from, IUnit* to);
// The same, when both units exist and differ; inline, as it runs per sample.
inline bool ConvertsUnit(IUnit* from, IUnit* to)
{
    return from && to && from != to;
}
inline float ConvertUnit(float value, IUnit* from, IUnit* to)
{
    return ConvertsUnit(from, to) ? ConvertThroughSI(value, from, to) : value;
}
} // namespace scatter

class CPlotData : public IObserver {
public:
    explicit CPlotData(CGraphControl* control, const tstring& name = tstring());
    virtual ~CPlotData();
    CPlotData(const CPlotData&) = delete;
    CPlotData& operator=(const CPlotData&) = delete;

    void OnNotify(ISubject* subject, DWORD events) override;

    const tstring& GetChannelName() const { return m_name; }
    void SetChannelName(const tstring& name);
    CRange* GetRange() const { return m_range; }
    void SetRange(CRange* range);
    CChannel* GetChannel();
    CChannelDescriptor* GetDescriptor();
    IUnit* GetUnit();
    IFloatDataArray* GetDataArray();
    // The valid samples' extremes over the spans of the range's group, in
    // the channel's display unit; false without data.
    bool GetDataRange(float& minimum, float& maximum);

protected:
    CGraphControl* GetControl() const { return m_control; }

private:
    void ForgetChannel();
    void ForgetData();

    CGraphControl* m_control;   // not owned
    tstring m_name;
    CRange* m_range = nullptr;         // not owned; observed
    CChannel* m_channel = nullptr;     // not owned; observed
    IFloatDataArray* m_data = nullptr;   // one reference
};

class CPlotAxis : public CPlotData {
public:
    using CPlotData::CPlotData;

    // False when the mode gives no scale (the scale is then kept, or takes
    // the ends the channel's display range gave).
    bool UpdateScale(int mode, float minimum, float maximum);
    void GetScale(float& minimum, float& maximum) const
    {
        minimum = m_minimum;
        maximum = m_maximum;
    }

private:
    float m_minimum = -1.0f;
    float m_maximum = 1.0f;
};

// A channel's data range over the graph's Main range, widened by its
// Reference and Overlay ranges when automatic scales cover the reference;
// the outputs are written only when the Main range has data.
bool ComputeChannelDataRange(CGraphControl* control, const tstring& name, float& minimum, float& maximum);
