#pragma once
// Filters that decide, channel by channel, what a channel view or selector
// offers.

#include <vector>

#include "core/tstring.h"

class CChannel;
class IQuantity;
class IUnit;

class CChannelFilter {
public:
    explicit CChannelFilter(const tstring& name = tstring()) : m_name(name) {}
    virtual ~CChannelFilter() = default;
    CChannelFilter(const CChannelFilter&) = delete;
    CChannelFilter& operator=(const CChannelFilter&) = delete;

    const tstring& GetName() const { return m_name; }
    virtual bool Accepts(CChannel* channel) = 0;

protected:
    tstring m_name;
};

// Owns the filters in its list.
class CCompoundChannelFilter : public CChannelFilter {
public:
    using CChannelFilter::CChannelFilter;
    ~CCompoundChannelFilter() override;

    void AddFilter(CChannelFilter* filter);
    // Takes every occurrence out without deleting it.
    void RemoveFilter(CChannelFilter* filter);
    // Empties the list without deleting the filters.
    void ClearFilters() { m_filters.clear(); }

protected:
    std::vector<CChannelFilter*> m_filters;
};

class CLogicalAndChannelFilter : public CCompoundChannelFilter {
public:
    CLogicalAndChannelFilter(CChannelFilter* first = nullptr, CChannelFilter* second = nullptr);
    bool Accepts(CChannel* channel) override;
};

class CLogicalOrChannelFilter : public CCompoundChannelFilter {
public:
    CLogicalOrChannelFilter(CChannelFilter* first = nullptr, CChannelFilter* second = nullptr);
    bool Accepts(CChannel* channel) override;
};

class CUnitChannelFilter : public CChannelFilter {
public:
    explicit CUnitChannelFilter(IUnit* unit);
    bool Accepts(CChannel* channel) override;

private:
    IUnit* m_unit;   // not owned
};

class CQuantityChannelFilter : public CChannelFilter {
public:
    explicit CQuantityChannelFilter(IQuantity* quantity);
    bool Accepts(CChannel* channel) override;

private:
    IQuantity* m_quantity;   // not owned
};

// Text channels: string details and other string channels.
class CDetailsFilter : public CChannelFilter {
public:
    CDetailsFilter() : CChannelFilter(L"Details") {}
    bool Accepts(CChannel* channel) override;
};

// Plain logged channels of a log file; its bit and beacon channels, details,
// maths and alias channels are refused.
class CMeasuredChannelFilter : public CChannelFilter {
public:
    CMeasuredChannelFilter() : CChannelFilter(L"Logged Channels") {}
    bool Accepts(CChannel* channel) override;
};
