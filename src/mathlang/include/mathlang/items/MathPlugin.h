#pragma once
// A maths item computed by a plug-in: an outside COM class created by ProgId
// (IVxlMathPlugin), or a built-in plug-in that computes in process
// (CDefaultMathsPlugin). The item keeps the plug-in's settings as one text
// so that they survive while no object is loaded.

#include <string>
#include <vector>

#include "mathlang/items/MathItem.h"
#include "mathlang/items/VxlMathPlugin.h"
#include "platform/com/ComPtr.h"

class CMathPlugin;
class CRange;
struct IFloatDataArray;
struct IDataArray;

// What a data block is given to turn a ProgId into a built-in plug-in item.
class IMathPluginFactory {
public:
    // A new item, or null when the ProgId names no built-in plug-in.
    virtual std::unique_ptr<CMathPlugin> CreatePlugin(const char* progId) = 0;

protected:
    ~IMathPluginFactory() = default;
};

class CMathPlugin : public CMathItem {
public:
    explicit CMathPlugin(const std::string& progId = std::string());
    ~CMathPlugin() override;

    bool IsActive() override { return !m_failed && CMathItem::IsActive(); }
    bool Edit(HWND parent, IEditMathContext* context) override;
    const char* GetTypeName() override { return "MathPlugin"; }
    bool Load(IChunkReader* reader) override;
    bool Save(IChunkWriter* writer) override;
    bool Calculate(const CMathEvalContext& context) override;
    double GetSampleRate(const CMathEvalContext& context) override;
    void GetOutputNames(std::vector<CQualifiedName>& names) override;
    tstring GetDisplayText() override;
    bool Accept(IMathItemsAction* action) override;
    void CreateChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels) override;
    bool IsEditable() override { return false; }
    void SetList(CMathItemList* list) override;

    virtual void GetChannelNames(std::vector<CQualifiedName>& names) { GetOutputNames(names); }
    virtual void SetProgId(const std::string& progId);
    virtual tstring GetProgIdW() { return FromUtf8(m_progId); }
    // The name the maths dialog lists; outside classes go by their ProgId.
    virtual tstring GetPluginName() { return GetProgIdW(); }
    // Refreshed from the object while one is loaded.
    virtual tstring GetParams();
    virtual void SetParams(const tstring& params);
    // Registers the object with the data source of the item's block; a
    // refusal marks the item failed for good.
    virtual void Register();
    virtual void Unregister() {}
    virtual bool IsLoaded() { return static_cast<bool>(m_object); }
    virtual void LoadObject();
    virtual void UnloadObject();

    const std::string& GetProgId() const { return m_progId; }
    bool HasFailed() const { return m_failed; }

protected:
    IVxlMathPlugin* GetObject() const { return m_object.Get(); }

private:
    std::string m_progId;
    tstring m_params;
    platform::ComPtr<IVxlMathPlugin> m_object;
    bool m_failed = false;
};

// Base of the built-in plug-ins: no COM object, and helpers to read input
// channels in a wanted unit and to make float result arrays.
class CDefaultMathsPlugin : public CMathPlugin {
public:
    using CMathPlugin::CMathPlugin;

    void SetProgId(const std::string&) override {}
    bool IsLoaded() override { return true; }
    void LoadObject() override {}
    void UnloadObject() override {}

    // The text from the cursor to the next comma (or the end); the cursor
    // moves past the comma, or stays at the end.
    static tstring NextField(const wchar_t*& cursor);
    // The channel's data over the range, converted to the unit when the
    // profile knows it; false with the message in the error text otherwise.
    bool GetInputArray(CRange* range, const CQualifiedName& channel, const std::string& unit,
                       IFloatDataArray** array, tstring& error);
    // The same, answering 0, kInputMissing or kInputNotConvertible: a unit
    // the profile knows that the channel's own quantity lacks cannot be
    // converted to.
    static constexpr int kInputMissing = 3190;
    static constexpr int kInputNotConvertible = 3191;
    static int ReadInputArray(CRange* range, const CQualifiedName& channel, const std::string& unit,
                              IFloatDataArray** array, tstring& error);
    // New "Vexlo.Float" arrays, all samples invalid. A count of 0 means
    // round(rate * (end - start) / 1e6).
    static bool CreateFloatArray(IDataArray* like, IFloatDataArray** array);
    static bool CreateFloatArray(double rate, double start, double end, IFloatDataArray** array);
    static bool CreateFloatArray(double rate, double start, double end, uint32_t count, IFloatDataArray** array);
};
