#pragma once
// Colour bands: a range of values with a colour, and observable ordered
// groups of them that answer which band and colour a value belongs to.
#include <windows.h>
#include <memory>
#include <vector>
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/notifier/Notifier.h"
#include "core/tstring.h"
#include "interfaces/notify/SubjectTypes.h"

class CColorBandGroup;

constexpr DWORD kColorBandsChanged = 0x100;

class CColorBand {
public:
    static constexpr int kUseMin = 1;
    static constexpr int kUseMax = 2;
    static constexpr int kMinInclusive = 4;
    static constexpr int kMaxInclusive = 8;

    explicit CColorBand(CColorBandGroup* owner);
    // A NaN border is taken as 0: bands never hold NaN borders.
    CColorBand(CColorBandGroup* owner, int flags, float min, float max, bool visible, COLORREF color);

    CColorBandGroup* GetOwner() const { return m_owner; }
    void SetOwner(CColorBandGroup* owner) { m_owner = owner; }
    int GetFlags() const { return m_flags; }
    void SetFlags(int flags);
    bool GetUseMin() const { return (m_flags & kUseMin) != 0; }
    bool GetUseMax() const { return (m_flags & kUseMax) != 0; }
    bool IsMinInclusive() const { return (m_flags & kMinInclusive) != 0; }
    bool IsMaxInclusive() const { return (m_flags & kMaxInclusive) != 0; }
    void GetRange(float& min, float& max) const
    {
        min = m_min;
        max = m_max;
    }
    // A NaN border is refused: the band keeps its range.
    void SetRange(float min, float max);
    float GetMin() const { return m_min; }
    void SetMin(float value) { SetRange(value, m_max); }
    float GetMax() const { return m_max; }
    void SetMax(float value) { SetRange(m_min, value); }
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color);
    bool GetVisible() const { return m_visible; }
    void SetVisible(bool visible);
    float GetWidth() const { return m_max - m_min; }
    bool Contains(float value) const;
    void FormatRange(tstring& text, int decimals) const;
    // Detaches the band from its owner, then copies the other's values.
    void CopyFrom(const CColorBand& other);
    int GetChunkType() const;
    void Load(IChunkReader* reader);
    void Save(IChunkWriter* writer) const;

private:
    void Changed();

    CColorBandGroup* m_owner;   // not owned
    int m_flags = 7;
    float m_min = 0;
    float m_max = 0;
    COLORREF m_color = 0;
    bool m_visible = true;
};

// The sort order of bands, highest first; a strict weak ordering.
bool CompareColorBands(const CColorBand* a, const CColorBand* b);

class CColorBandGroup : public CSubject {
public:
    CColorBandGroup() = default;
    ~CColorBandGroup() override;
    CColorBandGroup(const CColorBandGroup&) = delete;
    CColorBandGroup& operator=(const CColorBandGroup&) = delete;

    int GetTypeId() override { return kColorBandGroupTypeId; }
    INotifier* GetNotifier() override;

    virtual int GetBandCount() const { return static_cast<int>(m_bands.size()); }
    // The pointers in it change whenever bands are added, removed or
    // regenerated: holders fetch bands again by index after every edit.
    virtual const std::vector<std::unique_ptr<CColorBand>>& GetBands() const { return m_bands; }
    // Copies the bands: the list may be this group's own.
    virtual void SetBands(const std::vector<std::unique_ptr<CColorBand>>& bands);
    virtual CColorBand* FindBand(float value) const;
    virtual CColorBand* GetBand(int index) const;
    virtual int FindBandIndex(float value) const;
    virtual bool GetColorForValue(float value, COLORREF& color) const;
    // Takes the band, which the caller made with this group as owner.
    virtual void AddBand(int position, std::unique_ptr<CColorBand> band);
    // Hands the band back, no longer reporting its changes to this group;
    // null for an index out of range.
    virtual std::unique_ptr<CColorBand> RemoveBand(int index);
    virtual void CopyBandColors(const CColorBandGroup& other);
    // The visibility of the first bands, by index, set without a notice.
    virtual void SetBandVisibilities(const std::vector<bool>& visible);
    virtual void OnBandChanged(CColorBand* band);
    virtual int GetChunkType() const;
    virtual void Changed();
    virtual void Load(IChunkReader* reader);
    virtual void Save(IChunkWriter* writer) const;

    void CopyFrom(const CColorBandGroup& other);
    void SortBands();
    void DeleteBands();

protected:
    void AppendBand(std::unique_ptr<CColorBand> band);
    std::vector<std::unique_ptr<CColorBand>> m_bands;

private:
    void CopyBandsFrom(const std::vector<std::unique_ptr<CColorBand>>& bands);

    INotifier* m_notifier = nullptr;   // owned
};
