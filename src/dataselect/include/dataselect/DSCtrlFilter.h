#pragma once
// Filters that switch the range rows of one group of a range panel on and
// off (all, none, the selected ones, the N fastest, those within a margin of
// the fastest). They never change the Main, Reference or Overlay selection.
#include <vector>

#include "core/tstring.h"

class CDSCtrlRow;

class CDSCtrlFilter {
public:
    virtual ~CDSCtrlFilter() = default;
    // The child rows of one group row, shortest range first.
    virtual void Apply(const std::vector<CDSCtrlRow*>& rows) = 0;
    virtual tstring GetLabel() const = 0;
};

class CDSCtrlAllFilter : public CDSCtrlFilter {
public:
    explicit CDSCtrlAllFilter(bool enable) : m_enable(enable) {}
    void Apply(const std::vector<CDSCtrlRow*>& rows) override;
    tstring GetLabel() const override;

private:
    bool m_enable;
};

// Enables exactly the rows whose range is in one of the panel's selections.
class CDSCtrlFilterSelected : public CDSCtrlFilter {
public:
    void Apply(const std::vector<CDSCtrlRow*>& rows) override;
    tstring GetLabel() const override;
};

// The first N trusted ranges; untrusted ranges never take a place.
class CDSCtrlShortestNFilter : public CDSCtrlFilter {
public:
    explicit CDSCtrlShortestNFilter(int count) : m_count(count) {}
    void Apply(const std::vector<CDSCtrlRow*>& rows) override;
    tstring GetLabel() const override;

private:
    int m_count;
};

// Trusted ranges within tenths/10 percent of the fastest trusted one.
class CDSCtrlShortestNPCFilter : public CDSCtrlFilter {
public:
    explicit CDSCtrlShortestNPCFilter(int tenths) : m_tenths(tenths) {}
    void Apply(const std::vector<CDSCtrlRow*>& rows) override;
    tstring GetLabel() const override;

private:
    int m_tenths;
};
