/*
 * Runs a COM maths plug-in as a maths item, and offers helpers that read input channels and make
 * float arrays. The COM object is created on demand by LoadObject. Its settings text moves between
 * the object and m_params: it is read back before the object is released and put into the next one
 * created. Register and Calculate hand the object the automation object of a data source.
 * Calculate does not create the plug-in object, so a call that loads it, such as Register, has to
 * come first.
 */
#include "mathlang/items/MathPlugin.h"

#include <cmath>

#include "core/AppContext.h"
#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/units/Units.h"
#include "data/Channel.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptorBlock.h"
#include "data/ChannelProfile.h"
#include "data/DataBlock.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DataTypeRegistry.h"
#include "data/IDataArray.h"
#include "data/IDataType.h"
#include "data/markers/Range.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/eval/ActiveCalculations.h"
#include "mathlang/eval/EvalContextQueries.h"
#include "mathlang/eval/MathChannel.h"
#include "mathlang/functions/MathsInstallKeys.h"
#include "MathStrings.h"

using platform::ComPtr;

namespace {

// An owned BSTR.
class CBstr {
public:
    CBstr() = default;
    // The length is passed on, so text with embedded null characters is copied whole.
    explicit CBstr(const tstring& text) : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~CBstr() { SysFreeString(m_text); }
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;

    BSTR Get() const { return m_text; }
    BSTR* Out()
    {
        // The old string is freed first, since the callee overwrites the pointer without freeing
        // what it held.
        SysFreeString(m_text);
        m_text = nullptr;
        return &m_text;
    }
    tstring Text() const { return m_text ? tstring(m_text, SysStringLen(m_text)) : tstring(); }

private:
    BSTR m_text = nullptr;
};

// The automation object of a data block, with the reference it came with.
ComPtr<IDispatch> AutomationObjectOf(CDataBlock* block)
{
    ComPtr<IDispatch> object;
    // Attach takes over the reference without adding one; a plain assignment would leak it.
    if (block) object.Attach(block->GetAutomationObject());
    return object;
}

// The names of a zero-based one-dimensional array of BSTR; empty entries
// name no channel. Any other array gives no names.
void ReadNames(SAFEARRAY* array, std::vector<CQualifiedName>& names)
{
    VARTYPE type = VT_EMPTY;
    LONG lower = 0;
    LONG upper = -1;
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetVartype(array, &type)) || type != VT_BSTR ||
        FAILED(SafeArrayGetLBound(array, 1, &lower)) || lower != 0 || FAILED(SafeArrayGetUBound(array, 1, &upper)))
        return;
    // The upper bound is inclusive, and -1 for an empty array, so the loop does not run then.
    // Bounds 0 to 2 holding A, an empty text and B give the names A and B. SafeArrayGetElement
    // returns a copy of the string, which CBstr frees at the end of each pass.
    for (LONG i = 0; i <= upper; ++i) {
        CBstr name;
        if (FAILED(SafeArrayGetElement(array, &i, name.Out())) || SysStringLen(name.Get()) == 0) continue;
        CQualifiedName qualified;
        qualified.SetW(name.Text());
        names.push_back(qualified);
    }
}

}  // namespace

CMathPlugin::CMathPlugin(const std::string& progId) : m_progId(progId) {}

CMathPlugin::~CMathPlugin()
{
    UnloadObject();
}

// The ProgId comes from a file: only a class installed as a maths plug-in
// is created, in this process, and kept only when the object itself says
// it offers the maths plug-in interface. It is made as a plain object and
// then asked: some class factories hand out their object for any interface
// asked of them.
void CMathPlugin::LoadObject()
{
    // Failure is not reported: m_object stays null and the callers test it. COM must already be
    // initialised on the calling thread.
    if (m_object || !IsInstalledMathPlugin(m_progId)) return;
    const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    CLSID classId{};
    ComPtr<IUnknown> object;
    if (SUCCEEDED(CLSIDFromProgID(FromUtf8(m_progId).c_str(), &classId)) &&
        SUCCEEDED(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(object.ReleaseAndGetAddressOf()))) &&
        object &&
        SUCCEEDED(object->QueryInterface(__uuidof(IVxlMathPlugin),
                                         reinterpret_cast<void**>(m_object.ReleaseAndGetAddressOf())))) {
        // The new object starts with the settings kept in m_params, whether they were loaded or
        // read from an earlier object.
        SetParams(m_params);
    }
    SetCursor(previous);
}

void CMathPlugin::UnloadObject()
{
    if (!m_object) return;
    // Called for its side effect: it copies the object's settings into m_params, as they would
    // otherwise go with the object.
    GetParams();
    m_object.Reset();
}

void CMathPlugin::SetList(CMathItemList* list)
{
    if (list == GetList()) return;
    const bool loaded = IsLoaded();
    // The object is let go while the item still has its old list and made again under the new one.
    // An item that was not loaded stays so.
    if (loaded) UnloadObject();
    CMathItem::SetList(list);
    if (loaded) LoadObject();
}

void CMathPlugin::SetProgId(const std::string& progId)
{
    if (progId == m_progId) return;
    const bool loaded = IsLoaded();
    if (loaded) UnloadObject();
    m_progId = progId;
    if (loaded) LoadObject();
}

tstring CMathPlugin::GetParams()
{
    if (m_object) {
        CBstr settings;
        // When the object cannot give its settings, the last known text stands.
        if (SUCCEEDED(m_object->get_Settings(settings.Out()))) m_params = settings.Text();
    }
    return m_params;
}

void CMathPlugin::SetParams(const tstring& params)
{
    m_params = params;
    if (!m_object) return;
    CBstr settings(params);
    m_object->put_Settings(settings.Get());
}

void CMathPlugin::Register()
{
    LoadObject();
    CDataBlock* block = GetDataBlock();
    if (!m_object || !block) return;
    // A plug-in is never handed a null data source: without an automation
    // object there is nothing to register with.
    ComPtr<IDispatch> source = AutomationObjectOf(block);
    if (!source) return;
    if (FAILED(m_object->Register(source.Get()))) m_failed = true;
}

bool CMathPlugin::Calculate(const CMathEvalContext& context)
{
    if (!m_object) return false;
    CDataLayer* layer = GetEvalDataLayer(context);
    ComPtr<IDispatch> source = AutomationObjectOf(layer ? layer->GetDataSource() : nullptr);
    if (!source) return false;
    m_object->Execute(source.Get());
    return true;
}

// The rate comes from the channel's data over the evaluated range; 1.0 is the answer when there is
// no channel or no array.
double CMathPlugin::GetSampleRate(const CMathEvalContext& context)
{
    CChannel* channel = context.GetChannel();
    ComPtr<IDataArray> array;
    if (channel && channel->GetDataArray(context.GetRange(), &array) == 0 && array) return array->GetRate();
    return 1.0;
}

void CMathPlugin::GetOutputNames(std::vector<CQualifiedName>& names)
{
    names.clear();
    LoadObject();
    SAFEARRAY* array = nullptr;
    if (!m_object || FAILED(m_object->get_OutputChannels(&array))) return;
    ReadNames(array, names);
    // The returned array belongs to the caller. Destroying it frees its strings too, and the names
    // are copies by then.
    if (array) SafeArrayDestroy(array);
}

tstring CMathPlugin::GetDisplayText()
{
    LoadObject();
    CBstr summary;
    if (m_object && SUCCEEDED(m_object->get_Summary(summary.Out()))) return summary.Text();
    return LoadResourceString(IDS_MATH_ERROR);
}

bool CMathPlugin::Edit(HWND parent, IEditMathContext* context)
{
    LoadObject();
    if (!m_object) {
        const tstring text = FormatString(LoadResourceString(IDS_MATH_PLUGIN_NOT_STARTED).c_str(), GetProgIdW().c_str());
        MessageBoxW(parent, text.c_str(), LoadResourceString(IDS_MATH_PLUGIN_NOT_AVAILABLE).c_str(), MB_ICONERROR);
        return false;
    }
    // Only a failing HRESULT counts as not edited; S_FALSE still reports a change. The new
    // settings stay in the object until GetParams next reads them.
    if (FAILED(m_object->ShowSettings())) return false;
    NotifyChanged();
    return true;
}

bool CMathPlugin::Accept(IMathItemsAction* action)
{
    return action->VisitPlugin(this);
}

void CMathPlugin::CreateChannels(CChannelDescriptorBlock* descriptors, CChannelBlock* channels)
{
    // Cleared ahead of the activity test, so an inactive item keeps no results from an earlier
    // run.
    ResultsFor(channels->GetLayer()).clear();
    // A plug-in that failed to register still has its channels.
    if (!CMathItem::IsActive()) return;
    std::vector<CQualifiedName> names;
    GetChannelNames(names);
    for (const CQualifiedName& name : names) AddOutputChannel(descriptors, channels, name);
}

bool CMathPlugin::Load(IChunkReader* reader)
{
    CMathItem::Load(reader);
    std::string progId;
    // ProgId goes before Params. With an object loaded, SetProgId reads the old object's settings
    // back into m_params, so Params set earlier would pass through the old class instead of going
    // straight to the new one.
    if (reader->ReadString("ProgId", progId)) SetProgId(progId);
    tstring params;
    if (reader->ReadTString("Params", params)) SetParams(params);
    return true;
}

bool CMathPlugin::Save(IChunkWriter* writer)
{
    CMathItem::Save(writer);
    writer->WriteString("ProgId", m_progId);
    // GetParams asks the live object, so edits made in its dialog are saved.
    writer->WriteTString("Params", GetParams());
    return true;
}

// Splits comma-separated text one field per call and moves the cursor past the comma. From a,b the
// calls give a, then b, then empty texts, with the cursor resting on the terminator. An empty
// field looks the same as the end, and a null cursor gives an empty text.
tstring CDefaultMathsPlugin::NextField(const wchar_t*& cursor)
{
    if (!cursor) return tstring();
    const wchar_t* comma = wcschr(cursor, L',');
    if (!comma) {
        tstring field(cursor);
        cursor += field.size();
        return field;
    }
    tstring field(cursor, static_cast<size_t>(comma - cursor));
    cursor = comma + 1;
    return field;
}

bool CDefaultMathsPlugin::GetInputArray(CRange* range, const CQualifiedName& channelName, const std::string& unit,
                                        IFloatDataArray** array, tstring& error)
{
    return ReadInputArray(range, channelName, unit, array, error) == 0;
}

// Returns 0 with a reference in *array that the caller must release, or a kInput code with *array
// null and error filled in. A null array pointer gives kInputMissing without a text.
int CDefaultMathsPlugin::ReadInputArray(CRange* range, const CQualifiedName& channelName, const std::string& unit,
                                        IFloatDataArray** array, tstring& error)
{
    if (!array) return kInputMissing;
    *array = nullptr;
    CDataLayer* layer = range ? range->GetDataLayer() : nullptr;
    CChannel* channel = layer ? GetActiveCalculations().FindChannel(layer, channelName) : nullptr;
    ComPtr<IDataArray> data;
    const tstring name = FromUtf8(channelName.GetNameA());
    if (!channel || channel->GetDataArray(range, &data) != 0 || !data) {
        error = FormatString(LoadResourceString(IDS_MATH_PLUGIN_NO_CHANNEL).c_str(), name.c_str());
        return kInputMissing;
    }
    ComPtr<INumericArray> numeric;
    if (SUCCEEDED(data->QueryInterface(__uuidof(INumericArray), reinterpret_cast<void**>(&numeric))) && numeric &&
        numeric->GetUnit() && !unit.empty()) {
        IQuantity* quantity = numeric->GetUnit()->GetQuantity();
        CChannelProfile* profile = channel->GetProfile();
        IQuantityMgr* units = profile ? profile->GetQuantityMgr() : nullptr;
        IUnit* known = units ? units->FindUnit(unit) : nullptr;
        IUnit* wanted = quantity ? quantity->FindUnit(unit) : nullptr;
        // The unit found in the channel's own quantity wins. One known only to the profile's
        // manager is still tried, so a failed conversion is reported, while a name that neither
        // knows leaves the data in its own unit.
        if (!wanted) wanted = known;
        if (wanted && wanted != numeric->GetUnit()) {
            ComPtr<IDataArray> converted;
            if (!numeric->ConvertToUnit(wanted, &converted) || !converted) {
                error = FormatString(LoadResourceString(IDS_MATH_PLUGIN_NO_CONVERSION).c_str(), name.c_str(),
                                     wanted->GetDisplay().c_str());
                return kInputNotConvertible;
            }
            data = converted;
        }
    }
    if (FAILED(data->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(array))) || !*array) {
        error = FormatString(LoadResourceString(IDS_MATH_PLUGIN_NO_CHANNEL).c_str(), name.c_str());
        return kInputMissing;
    }
    return 0;
}

bool CDefaultMathsPlugin::CreateFloatArray(IDataArray* like, IFloatDataArray** array)
{
    if (!like) return false;
    return CreateFloatArray(like->GetRate(), like->GetStartTime(), like->GetEndTime(), like->GetCount(), array);
}

bool CDefaultMathsPlugin::CreateFloatArray(double rate, double start, double end, IFloatDataArray** array)
{
    return CreateFloatArray(rate, start, end, 0, array);
}

bool CDefaultMathsPlugin::CreateFloatArray(double rate, double start, double end, uint32_t count,
                                           IFloatDataArray** array)
{
    if (!array) return false;
    *array = nullptr;
    IAppContext* context = GetAppContext();
    IDataTypeRegistry* types = context ? context->GetDataTypeRegistry() : nullptr;
    ComPtr<IDataType> type;
    if (!types || !types->FindType("Vexlo.Float", &type) || !type) return false;
    DataArrayDesc description;
    description.rate = rate;
    description.startTime = start;
    description.endTime = end;
    // A count of 0 means the time span decides: rate 100 from 0 to 2000000 gives 200 samples, and
    // a computed 2.5 would round to 3.
    description.count = count != 0 ? static_cast<int32_t>(count)
                                   : static_cast<int32_t>(std::lround(rate * (end - start) / 1000000.0));
    ComPtr<IDataArray> made;
    if (FAILED(type->CreateArray(&description, &made)) || !made) return false;
    return SUCCEEDED(made->QueryInterface(__uuidof(IFloatDataArray), reinterpret_cast<void**>(array))) && *array;
}
