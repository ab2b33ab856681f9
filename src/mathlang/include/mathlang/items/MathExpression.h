#pragma once
// A maths expression: the script of one output channel, its output unit and
// an optional fixed sample rate. It calculates through the maths engine.

#include <string>

#include "core/TextConversion.h"
#include "mathlang/items/MathItem.h"

class CMathExpression : public CMathItem {
public:
    CMathExpression() = default;
    CMathExpression(const CQualifiedName& name, const std::string& script);

    virtual void SetName(const CQualifiedName& name) { m_name = name; }
    virtual void SetScript(const std::string& script) { m_script = script; }
    virtual void SetComment(const std::string& comment) { m_comment = comment; }
    virtual void SetUnit(const std::string& unit) { m_unit = unit; }
    virtual void SetSampleRate(int rate) { m_sampleRate = rate; }

    const CQualifiedName& GetName() const { return m_name; }
    const std::string& GetScript() const { return m_script; }
    const std::string& GetComment() const { return m_comment; }
    const std::string& GetUnit() const { return m_unit; }
    // Samples per second; 0 means the fastest rate among the inputs.
    int GetFixedSampleRate() const { return m_sampleRate; }

    // Runs the editor the maths dialogs installed for the item's type.
    bool Edit(HWND parent, IEditMathContext* context) override;
    const char* GetTypeName() override { return "MathExpression"; }
    bool Load(IChunkReader* reader) override;
    bool Save(IChunkWriter* writer) override;
    bool Calculate(const CMathEvalContext& context) override;
    double GetSampleRate(const CMathEvalContext& context) override;
    bool CancelCalculation() override;
    void GetOutputNames(std::vector<CQualifiedName>& names) override { names.push_back(m_name); }
    tstring GetDisplayText() override;
    bool Accept(IMathItemsAction* action) override;
    void CreateChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels) override;
    bool IsEditable() override { return true; }
    bool LoadDescriptors(IChunkReader* reader) override;
    void SaveDescriptors(IChunkWriter* writer) override;

protected:
    // Reads "Id", "SampleRate" and "Unit" (each only when present).
    void LoadIdentity(IChunkReader* reader);
    void StoreScript(const std::string& script) { m_script = script; }

private:
    CQualifiedName m_name;
    std::string m_script;
    std::string m_comment;
    int m_sampleRate = 0;
    std::string m_unit;
};

// The name part of a qualified name as narrow UTF-8 text.
std::string GetNamePart(const CQualifiedName& name);
