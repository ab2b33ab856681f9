#pragma once
// Band axes: colour-band groups generated from axis settings (even widths
// between a data minimum and maximum, or explicit borders) and coloured by
// a palette. The user's colour and visibility choices for single bands
// survive every regeneration.
#include <climits>
#include <cmath>
#include <memory>
#include <vector>
#include "display/bands/ColorBand.h"

class IUnitConversion;

class CManagedBandAxis : public CColorBandGroup {
public:
    enum PaletteMode { kGradient = 0, kBlend = 1, kManual = 2 };
    enum GradientMode { kBandChanColor = 0, kAxisChanColor = 1, kColor1 = 2 };

    CManagedBandAxis() = default;
    ~CManagedBandAxis() override;

    // The bands of an axis come from its settings only.
    void SetBands(const std::vector<std::unique_ptr<CColorBand>>&) override {}
    void AddBand(int, std::unique_ptr<CColorBand>) override {}
    std::unique_ptr<CColorBand> RemoveBand(int) override { return nullptr; }
    int GetChunkType() const override { return 0; }
    void Changed() override;
    void Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) const override;
    virtual void RebuildBands() = 0;
    virtual void ApplyPalette();

    int GetPaletteMode() const { return m_paletteMode; }
    void SetPaletteMode(int mode);
    int GetGradientMode() const { return m_gradientMode; }
    void SetGradientMode(int mode);
    COLORREF GetBandChanColor() const { return m_bandChanColor; }
    void SetBandChanColor(COLORREF color);
    COLORREF GetAxisChanColor() const { return m_axisChanColor; }
    void SetAxisChanColor(COLORREF color);
    COLORREF GetColor1() const { return m_color1; }
    void SetColor1(COLORREF color);
    COLORREF GetColor2() const { return m_color2; }
    void SetColor2(COLORREF color);
    bool GetReverseGradient() const { return m_reverseGradient; }
    void SetReverseGradient(bool reverse);
    bool GetCentredBands() const { return m_centredBands; }
    void SetCentredBands(bool centred);
    bool GetLessMinBand() const { return m_lessMinBand; }
    void SetLessMinBand(bool on);
    bool GetGreaterMaxBand() const { return m_greaterMaxBand; }
    void SetGreaterMaxBand(bool on);
    float GetBandsMin() const;
    float GetBandsMax() const;
    // Shows or hides every band with one regeneration.
    void SetAllBandsVisible(bool visible);
    // The visibility of the first bands with one regeneration.
    void SetBandVisibilities(const std::vector<bool>& visible) override;
    // Band i takes the colour of band n - 1 - i, with one regeneration.
    void ReverseBandColors();

    void CopyFrom(const CManagedBandAxis& other);
    void LoadChunk(IChunkReader* reader);
    void SaveChunk(IChunkWriter* writer) const;

protected:
    void SaveBandSettings();
    void RestoreBandSettings(bool restoreColors, bool restoreVisibility);
    void DeleteSavedBands();

private:
    std::vector<std::unique_ptr<CColorBand>> m_saved;   // only during a regeneration
    int m_paletteMode = kBlend;
    int m_gradientMode = kAxisChanColor;
    COLORREF m_bandChanColor = 0;
    COLORREF m_axisChanColor = 0;
    COLORREF m_color1 = RGB(64, 64, 255);
    COLORREF m_color2 = RGB(255, 64, 64);
    bool m_reverseGradient = false;
    bool m_centredBands = false;
    bool m_lessMinBand = true;
    bool m_greaterMaxBand = true;
};

class CArbitraryWidthBandAxis : public CManagedBandAxis {
public:
    int GetChunkType() const override;
    void Load(IChunkReader* reader) override;
    void RebuildBands() override;
    const std::vector<float>& GetBorders() const { return m_borders; }
    // Borders that are not finite are dropped.
    void SetBorders(const std::vector<float>& borders);
    void CopyFrom(const CArbitraryWidthBandAxis& other);

private:
    std::vector<float> m_borders;
};

// Data limits and band widths that are not finite are refused: the axis
// keeps what it had.
class CEvenWidthBandAxis : public CManagedBandAxis {
public:
    // The band count is bounded even before an owner sets its own limit, so
    // that a stored tiny width cannot ask for millions of bands.
    static constexpr int kDefaultMaxBandCount = 500;

    int GetChunkType() const override;
    void Changed() override;
    void Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) const override;
    void RebuildBands() override;

    int GetBandMode() const { return m_bandMode; }
    void SetBandMode(int mode);
    float GetDataMin() const { return m_dataMin; }
    void SetDataMin(float value);
    float GetDataMax() const { return m_dataMax; }
    void SetDataMax(float value);
    void GetDataRange(float& min, float& max) const
    {
        min = m_dataMin;
        max = m_dataMax;
    }
    void SetDataRange(float min, float max);
    float GetBandWidth() const { return m_bandWidth; }
    void SetBandWidth(float width);
    int GetRegularBandCount() const { return m_bandCount; }
    void SetBandCount(int count);
    int GetMaxBandCount() const { return m_maxBandCount; }
    void SetMaxBandCount(int limit);
    float GetMinBandWidth() const;
    void CopyFrom(const CEvenWidthBandAxis& other);

private:
    int m_bandMode = 0;
    float m_dataMin = 0;
    float m_dataMax = 0;
    float m_bandWidth = 0;
    int m_bandCount = 0;
    int m_maxBandCount = kDefaultMaxBandCount;
};

// Converts a value between two units (SI in the middle); null units convert
// nothing.
class IUnitConversion {
public:
    virtual double ToSI(double value) const = 0;
    virtual double FromSI(double value) const = 0;
    virtual bool IsSameUnit(const IUnitConversion* other) const = 0;

protected:
    ~IUnitConversion() = default;
};

// The band index of a value on an even-width axis, by arithmetic.
class CBandIndexer {
public:
    CBandIndexer(const CEvenWidthBandAxis& axis, const IUnitConversion* borderUnit = nullptr,
                 const IUnitConversion* valueUnit = nullptr);
    CBandIndexer(float lo, float hi, int count, bool hasLess, bool hasGreater)
        : m_lo(lo), m_hi(hi), m_count(count), m_hasLess(hasLess), m_hasGreater(hasGreater)
    {
        SetScale();
    }
    // Inline: counting calls it once per sample.
    int GetBandIndex(float value) const
    {
        if (m_count == 0) return -1;
        // count·(v - L)/(H - L), the factor taken once; rounded to single
        // precision, a value on a border lands exactly on its index.
        const float scaled = static_cast<float>((static_cast<double>(value) - m_lo) * m_scale);
        // Most values fall inside: one test pair, the floor a truncation.
        if (scaled >= 0 && scaled < m_count && value != m_hi) return static_cast<int>(scaled) + (m_hasLess ? 1 : 0);
        if (value == m_hi) return m_hasLess ? m_count : m_count - 1;
        if (scaled != scaled) return -1;
        if (scaled < 0) return m_hasLess ? 0 : -1;
        if (m_hasLess && m_hasGreater) return m_count + 1;
        return m_hasGreater ? m_count : -1;
    }
    // GetBandIndex of each of count values, -1 for those whose flag is 0 (a
    // null valid: all valid), four at a time.
    void GetBandIndices(const float* values, const BYTE* valid, uint32_t count, int32_t* bands) const;

private:
    void SetScale() { m_scale = m_count / (static_cast<double>(m_hi) - m_lo); }

    float m_lo;
    float m_hi;
    double m_scale = 0;
    int m_count;
    bool m_hasLess;
    bool m_hasGreater;
};
