/*
 * Adapts the generic graph channels list to the histogram by forwarding row commands to the
 * channels page, which holds the traces. One row class stands for the axis and cannot be moved or
 * removed, while the other stands for a single trace and works through the page's find, move and
 * remove calls. Selecting a row sets the page's current trace, with null standing for the axis.
 * The classes hold plain pointers to the page, so it must outlive them.
 */
#pragma once
// The rows of the histogram channels page's list, its list view and the
// factory that lets the page's layout make that list view.
#include "histogram/pages/HistoAxisDialog.h"
#include "histogram/pages/HistoChannelsPP.h"
#include "data/Channel.h"

// ---- list and rows ----

class CHistoChannelsPP::CHistoChannelsListView : public CGraphChannelsListView {
public:
    explicit CHistoChannelsListView(CHistoChannelsPP* page) : m_page(page) {}
    CHistoChannelsPP* GetPage() const { return m_page; }

private:
    CHistoChannelsPP* m_page; // not owned
};

class CHistoChannelsPP::CHistoAxisRow : public CGraphChannelsListView::CAxisRow {
public:
    explicit CHistoAxisRow(CHistoChannelsPP* page) : m_page(page) {}
    bool CanDo(int commands) override
    {
        // The argument is a bit mask, and one refused bit refuses the whole request: edit alone
        // passes, edit together with remove does not.
        return (commands & (CGraphChannelsListView::kMoveUp | CGraphChannelsListView::kMoveDown |
                            CGraphChannelsListView::kRemove)) == 0;
    }
    bool Edit(HWND owner) override
    {
        CHistoAxisDialog dialog(m_page);
        if (dialog.DoModal(owner) != IDOK) return false;
        // The page takes over the scale only after OK; a cancelled dialog returns false and
        // changes nothing here.
        m_page->ApplyAxisScale();
        return true;
    }
    bool Add() override { return m_page->AddChannels(); }
    bool Remove() override { return false; }
    bool MoveUp() override { return false; }
    bool MoveDown() override { return false; }
    void Select() override { m_page->SetCurrentTrace(nullptr); }

private:
    CHistoChannelsPP* m_page; // not owned
};

class CHistoChannelsPP::CHistoTraceRow : public CGraphChannelsListView::CTraceRow {
public:
    CHistoTraceRow(CHistoChannelsPP* page, CHistoTrace* trace) : m_page(page), m_trace(trace) {}
    bool CanDo(int commands) override
    {
        // Remove() clears the trace, so a row that outlives its trace refuses each command from
        // then on.
        if (!m_trace) return false;
        const int index = m_page->FindTrace(m_trace);
        // With three traces, index 0 refuses up and index 2 refuses down. A negative index counts
        // as the top and refuses up too.
        if ((commands & CGraphChannelsListView::kMoveUp) && index <= 0) return false;
        if ((commands & CGraphChannelsListView::kMoveDown) && index >= m_page->GetTraceCount() - 1) return false;
        if ((commands & CGraphChannelsListView::kEdit) && !m_trace->GetChannel()) return false;
        return true;
    }
    bool Edit(HWND owner) override
    {
        CChannel* channel = m_trace ? m_trace->GetChannel() : nullptr;
        return channel && channel->EditDescriptor(owner);
    }
    bool Add() override { return m_page->AddChannels(); }
    bool Remove() override
    {
        // The position has to be read before the removal, because the trace can no longer be
        // looked up afterwards.
        const int index = m_page->FindTrace(m_trace);
        if (!m_page->RemoveTrace(m_trace)) return false;
        m_trace = nullptr;
        const int count = m_page->GetTraceCount();
        // The trace that slid into the freed place becomes current. Removing index 2 of three
        // leaves two, and min(2, 1) picks the new last one; an emptied list selects null.
        m_page->SetCurrentTrace(count == 0 ? nullptr : m_page->GetTrace(std::min(index, count - 1)));
        return true;
    }
    bool MoveUp() override { return m_page->MoveTraceUp(m_trace); }
    bool MoveDown() override { return m_page->MoveTraceDown(m_trace); }
    void Select() override { m_page->SetCurrentTrace(m_trace); }
    bool IsChecked() override { return m_trace && m_trace->IsVisible(); }
    void SetChecked(bool checked) override
    {
        if (m_trace) m_trace->SetVisible(checked);
    }
    COLORREF GetColor() override { return m_trace ? m_trace->GetColor(0) : 0; }

private:
    CHistoChannelsPP* m_page; // not owned
    CHistoTrace* m_trace;     // not owned; none once removed
};

class CHistoChannelsPP::CComponentFactory final : public IComponentFactory {
public:
    explicit CComponentFactory(CHistoChannelsPP* page) : m_page(page) {}
    // Ends in delete this, so the factory must come from new and must not be touched after the
    // call.
    void Delete() override { delete this; }
    IVxlWindow* Create(const std::string& className) override
    {
        // An unknown class name gives null. The factory keeps no pointer to the view it makes.
        return className == "CHistoChannelsListView" ? new CHistoChannelsListView(m_page) : nullptr;
    }

private:
    CHistoChannelsPP* m_page; // not owned
};

