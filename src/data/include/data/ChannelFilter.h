#pragma once
// Filters that decide, channel by channel, what a channel view or selector
// offers.

#include <memory>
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

    // Takes the filter over and answers it.
    CChannelFilter* AddFilter(std::unique_ptr<CChannelFilter> filter);
    // Takes the filter out and hands it back; null when not listed.
    std::unique_ptr<CChannelFilter> RemoveFilter(CChannelFilter* filter);
    // Empties the list and hands the filters back, in order.
    std::vector<std::unique_ptr<CChannelFilter>> ClearFilters();

protected:
    std::vector<std::unique_ptr<CChannelFilter>> m_filters;
};

class CLogicalAndChannelFilter : public CCompoundChannelFilter {
public:
    explicit CLogicalAndChannelFilter(std::unique_ptr<CChannelFilter> first = nullptr,
                                      std::unique_ptr<CChannelFilter> second = nullptr);
    bool Accepts(CChannel* channel) override;
};

class CLogicalOrChannelFilter : public CCompoundChannelFilter {
public:
    explicit CLogicalOrChannelFilter(std::unique_ptr<CChannelFilter> first = nullptr,
                                     std::unique_ptr<CChannelFilter> second = nullptr);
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
