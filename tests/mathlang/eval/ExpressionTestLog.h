#pragma once
// A log opened into a data source with maths, for the expression tests: the
// channels of ExpressionReference.inc, two lap beacons and the three laps of
// one second they make in the layer's "Laps" range group,
// and expressions added to the source's own maths block.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LdTestFile.h"
#include "LogFileTestSupport.h"
#include "core/units/Units.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/markers/Marker.h"
#include "data/markers/Range.h"
#include "data/markers/RangeGroup.h"
#include "mathlang/eval/EvalContextQueries.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/items/MathExpression.h"
#include "mathlang/sources/MathsDataSource.h"

constexpr float kInvalid = -1.0e30f;

#include "ExpressionReference.inc"

// The automation face the test source hands to maths plug-ins: any live
// object will do; it counts the calls it gets.
class TestSourceObject : public IDispatch {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid != IID_IUnknown && iid != IID_IDispatch) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        ++calls;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    ULONG references = 0;
    int calls = 0;
};

// Hands out the counting object, or the source's own automation object once
// productObject is set.
class TestLogSource : public CMathsDataSource {
public:
    IDispatch* GetAutomationObject() override
    {
        if (productObject) return CMathsDataSource::GetAutomationObject();
        automation.AddRef();
        return &automation;
    }

    TestSourceObject automation;
    bool productObject = false;
};

class ExpressionLogTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds an expression (and the descriptor of its output) to the source's
    // maths; call MergeMaths once every expression is in.
    CMathExpression* AddExpression(const char* name, const std::string& script, const char* unit = "");
    void AddDescriptor(const char* name);
    CMathChannel* Output(const char* name);
    // The ranges of the layer's "Laps" group, between the beacons at 1 s and 2 s.
    CRange* Lap(int number) { return m_laps->GetRanges()[number - 1]; }
    CRange* All() { return m_layer->GetAllRange(); }
    // The samples as floats, kInvalid where not valid; empty without data.
    static std::vector<float> Samples(CChannel* channel, CRange* range, int* status = nullptr);

    TempFolder m_folder;
    platform::ComPtr<TestLogMgr> m_log;
    platform::ComPtr<TestPrefsMgr> m_prefs;
    std::unique_ptr<CMathsChannelProfile> m_profile;
    std::unique_ptr<TestLogSource> m_source;
    CDataLayer* m_layer = nullptr;
    CRangeGroup* m_laps = nullptr;   // owned by the layer's range block
};
