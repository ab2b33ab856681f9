#pragma once
// A smoothing filter of one channel, over a number of samples or a time: an
// expression whose script is made from its settings, named after the
// channel it smooths.

#include "mathlang/items/MathExpression.h"

class CMathFilter : public CMathExpression {
public:
    CMathFilter() = default;

    const char* GetTypeName() override { return "MathFilter"; }
    bool Load(IChunkReader* reader) override;
    bool Save(IChunkWriter* writer) override;
    tstring GetNameSuffix() override;
    bool Accept(IMathItemsAction* action) override;
    void SetName(const CQualifiedName& name) override;
    // The script always comes from the settings.
    void SetScript(const std::string&) override {}
    void SetUnit(const std::string& unit) override;

    bool GetUseTime() const { return m_byTime; }
    void SetUseTime(bool byTime);
    int GetSamples() const { return m_samples; }
    void SetSamples(int samples);
    int GetTimeMs() const { return m_timeMs; }
    void SetTimeMs(int milliseconds);
    void UpdateScript();

private:
    int m_samples = 0;
    int m_timeMs = 0;
    bool m_byTime = false;
};
