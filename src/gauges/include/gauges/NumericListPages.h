#pragma once
// The numeric list's pages: its channels (the channel-list page over a
// working list of gauge data, applied on OK) and its display (title,
// overlays, the datum and delta columns, font).
#include "channels/dialogs/ChannelsPropPage.h"
#include "gauges/Gauge.h"
#include "gauges/GaugePages.h"

class CNumericListGauge;

class CNumericListChannelsPP : public CChannelsPropPage {
public:
    explicit CNumericListChannelsPP(CNumericListGauge* gauge);
    ~CNumericListChannelsPP() override;

    void OnInitPage() override;
    void ApplyChanges() override;

    int GetItemCount() override { return static_cast<int>(m_items.size()); }
    CChannel* GetItemChannel(int i) override;
    CQualifiedName GetItemName(int i) override;
    bool IsItemVisible(int i) override;
    void SetItemVisible(int i, bool visible) override;
    bool AddItem(const CQualifiedName& channelId) override;
    bool RemoveItem(int i) override;
    void SwapItems(int i, int j) override;
    void ClearItems() override { m_items.clear(); }

private:
    bool IsIndex(int i) const { return i >= 0 && i < static_cast<int>(m_items.size()); }

    CNumericListGauge* m_gauge;   // not owned
    CGauge::GaugeDataList m_items;
};

class CNumericListDisplayPP : public CGaugeDisplayPP {
public:
    explicit CNumericListDisplayPP(CNumericListGauge* gauge);

    void OnInitPage() override;
    void ApplyChanges() override;

private:
    void OnDatumClicked();

    CNumericListGauge* m_list;   // not owned
    CVxlCheckBox* m_datum;
    CVxlCheckBox* m_delta;
};
