#pragma once
// A position in one log: a time (microseconds), a distance or both, measured
// from a parent marker. Every marker of a data source descends from its
// origin marker, which holds the data source's time/distance converter.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/tstring.h"

struct _xmlNode;
class CChannelBlock;
class CDataLayer;
class COffsetMarker;
class IOffsetProvider;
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
    // Copies this marker's absolute position into the other, as a time when
    // this one holds a time and as a distance when it holds a distance.
    virtual bool CopyPositionTo(CMarker* other);

    // Never the same for two markers of one process, also when one is made
    // where another was freed: objects that outlive a marker tell it by this
    // rather than by its address.
    uint64_t GetSerial() const { return m_serial; }

    CMarker* GetParent() const { return m_parent; }
    void SetParent(CMarker* parent) { m_parent = parent; }
    bool IsDescendantOf(const CMarker* marker) const;
    // A new marker with this one as parent, holding only the time.
    std::unique_ptr<CMarker> CreateChild(double time);
    std::unique_ptr<CMarker> CreateChildAtDistance(float distance);
    COffsetMarker* CreateOffsetChild(IOffsetProvider* provider);
    // Its own channel block, else the nearest ancestor's.
    CChannelBlock* GetChannelBlock() const;
    void SetChannelBlock(CChannelBlock* block) { m_channelBlock = block; }
    CMarkerGroup* GetMarkerGroup() const { return m_group; }
    void SetMarkerGroup(CMarkerGroup* group) { m_group = group; }
    // Whatever the marker's maker attaches; the marker never reads it.
    const void* GetUserData() const { return m_userData; }
    void SetUserData(const void* data) { m_userData = data; }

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
    void ClearTrusted() { SetFlag(kTrusted, false); }
    void ClearEnabled() { SetFlag(kEnabled, false); }
    void SetEnabled(bool on = true) { SetFlag(kEnabled, on); }
    void SetAdjustable(bool on = true) { SetFlag(kAdjustable, on); }
    // This marker or any ancestor may be moved by the editors.
    bool IsAdjustable() const;

    void SetTime(double time);
    void SetDistance(float distance);
    void SetTimeAndDistance(double time, float distance);
    // Held as a time relative to the parent; false (nothing changed) when the
    // parent's own time is unknown.
    bool SetAbsoluteTime(double time);
    // Held as a distance relative to the parent (or absolute when the parent
    // has no distance).
    void SetAbsoluteDistance(float distance);
    // When the other holds a time, that time; then, when it holds a
    // distance, that distance (a marker holding both gives the distance).
    void CopyStoredPositionFrom(const CMarker& other);
    // The mirror of CopyPositionTo.
    void CopyPositionFrom(CMarker* other);
    // Texts of the relative position: a time of the format code, or a
    // distance with that many decimals; empty when there is none.
    tstring FormatTime(int code);
    tstring FormatDistance(int precision);
    tstring FormatPosition(int code);
    // False (nothing changed) when the text does not parse.
    bool SetTimeFromText(const tstring& text, int code);
    bool SetDistanceFromText(const tstring& text);
    bool SetPositionFromText(const tstring& text, int code);
    bool IsValidPositionText(const tstring& text, int code) const;
    // The stored time when a time is held, else the stored distance.
    double GetStoredPosition() const { return HasTime() ? m_time : m_distance; }
    const std::vector<SavedPosition>& GetSavedPositions() const { return m_saved; }

    // The side file's "Marker" element. Load refuses an element that is not
    // "Marker", lacks "ClassName" or "Flags", lacks the position its flags
    // name, or holds neither a time nor a distance. Without "Parent" the
    // parent becomes the layer's origin marker; with one it is left for the
    // reader to resolve.
    bool Load(_xmlNode* element, CDataLayer* layer);
    void Save(_xmlNode* parent);

    bool DistanceToTime(float distance, double& time);
    bool TimeToDistance(double time, float& distance);

private:
    void SetFlag(unsigned bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }

    // What a position look-up reads (with the vtable pointer) comes first,
    // so that it shares one cache line; names and saved positions follow.
    CMarker* m_parent;                    // not owned
    double m_time;
    float m_distance;
    unsigned m_flags = kTime | kDistance | kEnabled;
    const uint64_t m_serial;
    CChannelBlock* m_channelBlock = nullptr;   // not owned
    CMarkerGroup* m_group = nullptr;      // not owned
    const void* m_userData = nullptr;     // not owned
    tstring m_className;
    tstring m_name;
    tstring m_comment;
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

// A marker whose position is its parent's moved by the offsets of a range
// (the offset range that owns it). It holds no position of its own.
class COffsetMarker : public CMarker {
public:
    COffsetMarker(CMarker* parent, IOffsetProvider* provider);

    bool GetTime(double& time) override;
    bool GetDistance(float& distance) override;
    bool GetAbsoluteTime(double& time) override;
    bool GetAbsoluteDistance(float& distance) override;
    bool CopyPositionTo(CMarker*) override { return false; }
    bool HasSavedPosition() override;
    void SavePosition() override;
    void DiscardSavedPosition() override;
    void RestorePosition() override;

    // 0 without provider or origin, or while the origin's offsets are off.
    double GetTimeOffset();
    float GetDistanceOffset();

private:
    bool OffsetsApply();

    IOffsetProvider* m_provider;   // not owned
};
