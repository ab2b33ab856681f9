#pragma once
// A linear scale and offset of one channel: an expression whose script is
// made from its settings, named after the channel it rescales.

#include "mathlang/items/MathExpression.h"

class CMathScaleOffset : public CMathExpression {
public:
    CMathScaleOffset() { UpdateScript(); }

    const char* GetTypeName() override { return "MathScaleOffset"; }
    bool Load(IChunkReader* reader) override;
    bool Save(IChunkWriter* writer) override;
    bool Accept(IMathItemsAction* action) override;
    void SetName(const CQualifiedName& name) override;
    // The script always comes from the settings.
    void SetScript(const std::string&) override {}
    void SetUnit(const std::string& unit) override;

    void SetScaleOffset(float scale, float offset, const std::string& unit);
    void GetScaleOffset(float& scale, float& offset, std::string& unit) const;
    void UpdateScript();

private:
    float m_scale = 1.0f;
    float m_offset = 0.0f;
};
