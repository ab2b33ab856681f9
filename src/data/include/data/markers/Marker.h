#pragma once
// A position in one log: a time (microseconds), a distance or both, measured
// from a parent marker. Every marker of a data source descends from its
// origin marker, which holds the data source's time/distance converter.

#include <memory>
#include <vector>

#include "core/tstring.h"

class CChannelBlock;
class CMarkerGroup;
class COriginMarker;
class IDistanceProvider;

class CMarker {
public:
    // Flag word.
    static constexpr unsigned kTime = 0x01;
    static constexpr unsigned kDistance = 0x02;
    static constexpr unsigned kTrusted = 0x04;
    static constexpr unsigned kEnabled = 0x08;
    static constexpr unsigned kEndLimit = 0x20;
    static constexpr unsigned kAdjustable = 0x40;

    struct SavedPosition {
        double time;
        float distance;
        unsigned flags;
    };

    CMarker(CMarker* parent, double time, float distance);
    virtual ~CMarker();
    CMarker(const CMarker&) = delete;
    CMarker& operator=(const CMarker&) = delete;

    virtual COriginMarker* GetOriginMarker();
    virtual IDistanceProvider* GetDistanceConverter();
    // Relative to the parent.
    virtual bool GetTime(double& time);
    virtual bool GetDistance(float& distance);
    // From the start of the log's time base; a parent that cannot give its
    // position leaves the relative value.
    virtual bool GetAbsoluteTime(double& time);
    virtual bool GetAbsoluteDistance(float& distance);
    virtual bool HasSavedPosition() { return !m_saved.empty(); }
    virtual void SavePosition();
    virtual void DiscardSavedPosition();
    virtual void RestorePosition();

    CMarker* GetParent() const { return m_parent; }
    void SetParent(CMarker* parent) { m_parent = parent; }
    // A new marker with this one as parent, holding only the time.
    CMarker* CreateChild(double time);
    // Its own channel block, else the nearest ancestor's.
    CChannelBlock* GetChannelBlock() const;
    void SetChannelBlock(CChannelBlock* block) { m_channelBlock = block; }
    CMarkerGroup* GetMarkerGroup() const { return m_group; }
    void SetMarkerGroup(CMarkerGroup* group) { m_group = group; }

    const tstring& GetClassName() const { return m_className; }
    void SetClassName(const tstring& name) { m_className = name; }
    const tstring& GetName() const { return m_name; }
    void SetName(const tstring& name) { m_name = name; }
    const tstring& GetComment() const { return m_comment; }
    void SetComment(const tstring& comment) { m_comment = comment; }
    // The class name, or "%s[%s]" of class name and name.
    tstring GetQualifiedName() const;
    // The group's name, ":" and the qualified name; the qualified name alone
    // outside a named group.
    tstring GetPath() const;

    unsigned GetFlags() const { return m_flags; }
    void SetFlagWord(unsigned flags) { m_flags = flags; }
    bool HasTime() const { return (m_flags & kTime) != 0; }
    bool HasDistance() const { return (m_flags & kDistance) != 0; }
    bool IsEndLimit() const { return (m_flags & kEndLimit) != 0; }
    void SetEndLimit() { m_flags |= kEndLimit; }
    bool IsTrusted() const;
    bool IsEnabled() const;
    void SetTrusted(bool on = true) { SetFlag(kTrusted, on); }
    void SetEnabled(bool on = true) { SetFlag(kEnabled, on); }
    void SetAdjustable(bool on = true) { SetFlag(kAdjustable, on); }
    bool IsAdjustable() const { return (m_flags & kAdjustable) != 0; }

    void SetTime(double time);
    void SetDistance(float distance);
    void SetTimeAndDistance(double time, float distance);
    // Held as a time relative to the parent; false (nothing changed) when the
    // parent's own time is unknown.
    bool SetAbsoluteTime(double time);
    const std::vector<SavedPosition>& GetSavedPositions() const { return m_saved; }

private:
    void SetFlag(unsigned bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }
    bool DistanceToTime(float distance, double& time);
    bool TimeToDistance(double time, float& distance);

    CMarker* m_parent;                    // not owned
    double m_time;
    float m_distance;
    tstring m_className;
    tstring m_name;
    tstring m_comment;
    CChannelBlock* m_channelBlock = nullptr;   // not owned
    unsigned m_flags = kTime | kDistance | kEnabled;
    CMarkerGroup* m_group = nullptr;      // not owned
    std::vector<SavedPosition> m_saved;   // oldest first
};

class CMarkerBlock;

// The root marker of a log, at time 0 and distance 0.
class COriginMarker : public CMarker {
public:
    COriginMarker();

    COriginMarker* GetOriginMarker() override { return this; }
    IDistanceProvider* GetDistanceConverter() override { return m_distanceProvider; }

    CMarkerBlock* GetMarkerBlock() const { return m_markerBlock; }
    void SetMarkerBlock(CMarkerBlock* block) { m_markerBlock = block; }
    IDistanceProvider* GetDistanceProvider() const { return m_distanceProvider; }
    void SetDistanceProvider(IDistanceProvider* provider) { m_distanceProvider = provider; }
    bool AreOffsetsEnabled() const { return m_offsetsEnabled; }
    // Returns the previous state.
    bool EnableOffsets(bool on);

private:
    CMarkerBlock* m_markerBlock = nullptr;              // not owned
    IDistanceProvider* m_distanceProvider = nullptr;    // not owned
    bool m_offsetsEnabled = true;
};
