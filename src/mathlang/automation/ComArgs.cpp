/*
 * Presents the operands of one plugin function call as a COM collection, read by position or by
 * name, and makes the array for the function's result on request. Create fills the entries once.
 * EndCall then cuts the link to the function and its context, because the plugin may hold the
 * object longer than the call lasts. Array arguments are handed out as wrapper objects, and the
 * destructor reports those still referenced elsewhere.
 */
#include "mathlang/automation/ComArgs.h"

#include "core/AppContext.h"
#include "data/markers/Range.h"
#include "data/ChannelBlock.h"
#include "data/DataLayer.h"
#include "interfaces/host/HostServices.h"
#include "mathlang/operands/Operand.h"
#include "platform/com/Automation.h"

using platform::ComPtr;

namespace {

// Answered only by this class, so that the call's end reaches only objects
// that are arguments objects of ours.
const IID kArgsClassId = {0xe4c1f0a7, 0x5b0d, 0x4c53, {0x9a, 0x2e, 0x3f, 0x6b, 0x8d, 0x1c, 0x7a, 0x95}};

// Does nothing when there is no application context or log manager, as the destructor can call
// this at any time.
void LogKeptArgument()
{
    IAppContext* app = GetAppContext();
    if (ILogMgr* log = app ? app->GetLogMgr() : nullptr)
        log->Log(LogLevel::Warning, L"IVxlDataArray argument not released");
}

}  // namespace

HRESULT CComArgs::Create(CMathPluginFuncDesc* function, const MathOperandList& operands, CMathCallContext& context,
                         IVxlArgs** args)
{
    if (!args) return E_POINTER;
    *args = nullptr;
    // The ComPtr drops its reference on leaving, so the one QueryInterface adds for the caller is
    // what keeps the object alive.
    return platform::Guarded([&] {
        ComPtr<CComArgs> object = platform::MakeComObject<CComArgs>();
        if (!object) return E_OUTOFMEMORY;
        object->Initialise(function, operands, &context);
        return object->QueryInterface(__uuidof(IVxlArgs), reinterpret_cast<void**>(args));
    });
}

// The private class id turns the interface back into the class. A null pointer, or an object that
// does not answer to the id, is left alone.
void CComArgs::EndCall(IVxlArgs* args)
{
    CComArgs* self = nullptr;
    if (args && SUCCEEDED(args->QueryInterface(kArgsClassId, reinterpret_cast<void**>(&self))) && self) {
        self->EndCall();
        // Balances the AddRef made in QueryExtraInterface.
        self->Release();
    }
}

HRESULT CComArgs::QueryExtraInterface(REFIID iid, void** out)
{
    if (!IsEqualIID(iid, kArgsClassId)) return E_NOINTERFACE;
    AddRef();
    *out = this;
    return S_OK;
}

void CComArgs::Initialise(const CMathFunctionDesc* function, const MathOperandList& operands,
                          CMathCallContext* context)
{
    // A wrong operand count leaves the object empty: Count is 0 and CreateResultArray returns
    // S_FALSE, since neither pointer has been set.
    if (!function || static_cast<int>(operands.size()) != function->GetArgumentCount()) return;
    m_function = function;
    m_context = context;
    for (size_t i = 0; i < operands.size(); ++i) {
        Entry entry{function->GetArgumentName(static_cast<int>(i)), {}};
        VariantInit(&entry.value);
        const COperand* operand = operands[i];
        if (auto array = dynamic_cast<const CArrayOperand*>(operand)) {
            ComPtr<CComMathArray> wrapper = platform::MakeComObject<CComMathArray>();
            if (wrapper) {
                wrapper->InitialiseFromOperand(*array);
                IDispatch* face = nullptr;
                // QueryInterface adds the entry's own reference, and the wrapper pointer gives up
                // its one at the end of the block. The destructor relies on this when it reads the
                // count.
                if (SUCCEEDED(wrapper->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&face)))) {
                    V_VT(&entry.value) = VT_DISPATCH;
                    V_DISPATCH(&entry.value) = face;   // the only reference kept
                }
            }
        } else if (IDataItem* item = operand ? operand->GetItem() : nullptr) {
            // After a failed read the value is set to empty again, so nothing half filled is
            // cleared or copied later.
            if (!item->GetVariant(&entry.value)) VariantInit(&entry.value);
        }
        // An entry is added even when its value stayed empty, so that an index keeps matching the
        // argument's position.
        m_entries.push_back(entry);
    }
}

// From here on no new result array can be made, but one that already exists is still returned.
void CComArgs::EndCall()
{
    m_function = nullptr;
    m_context = nullptr;
}

CComArgs::~CComArgs()
{
    for (Entry& entry : m_entries) {
        if (V_VT(&entry.value) == VT_DISPATCH && V_DISPATCH(&entry.value)) {
            // What the function still holds stays usable; the count tells.
            if (V_DISPATCH(&entry.value)->Release() != 0) LogKeptArgument();
            // The reference is already given back, so the entry is emptied to keep VariantClear
            // from releasing it a second time.
            V_VT(&entry.value) = VT_EMPTY;
        }
    }
    m_result = nullptr;
    for (Entry& entry : m_entries) VariantClear(&entry.value);
}

STDMETHODIMP CComArgs::get_Count(long* count)
{
    if (!count) return E_POINTER;
    *count = static_cast<long>(m_entries.size());
    return S_OK;
}

STDMETHODIMP CComArgs::Index(long index, VARIANT* value)
{
    if (!value) return E_POINTER;
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) return E_INVALIDARG;
    // The caller's own copy: one more reference, or a new string.
    VARIANT copy;
    VariantInit(&copy);
    // The copy is built aside, so a failure leaves the caller's value untouched.
    const HRESULT hr = VariantCopy(&copy, &m_entries[index].value);
    if (FAILED(hr)) return hr;
    *value = copy;
    return S_OK;
}

STDMETHODIMP CComArgs::Item(BSTR name, VARIANT* value)
{
    if (!value) return E_POINTER;
    // The name must match exactly, including letter case. The first match is returned through
    // Index, which makes the copy.
    const std::wstring wanted = platform::FromBstr(name);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].name == wanted) return Index(static_cast<long>(i), value);
    }
    return S_FALSE;
}

STDMETHODIMP CComArgs::CreateResultArray(IVxlMathArray** array)
{
    if (!array) return E_POINTER;
    *array = nullptr;
    // A call has one result array, so later requests get the same object. This comes before the
    // check of the function and context, which EndCall clears.
    if (m_result) return m_result->QueryInterface(__uuidof(IVxlMathArray), reinterpret_cast<void**>(array));
    if (!m_function || !m_context) return S_FALSE;
    return platform::Guarded([&] {
        CRange* range = m_context->GetEvalContext().GetRange();
        CDataLayer* layer = range ? range->GetDataLayer() : nullptr;
        CChannelBlock* channels = layer ? layer->GetChannelBlock() : nullptr;
        CRange* whole = channels ? channels->GetLayerRange() : nullptr;
        if (!whole) return E_FAIL;
        ComPtr<CComMathArray> result = platform::MakeComObject<CComMathArray>();
        if (!result) return E_OUTOFMEMORY;
        // The array's data covers the whole layer, while its math times cover just the evaluated
        // range. With a layer from 0 to 100 and a range from 20 to 30, the samples span 0 to 100
        // and the math times are 20 and 30.
        const HRESULT hr =
            result->InitialiseResult(m_function->GetResultType().typeName, whole->GetStartTime(), whole->GetEndTime(),
                                     range->GetStartTime(), range->GetEndTime(), m_context->GetRate());
        if (FAILED(hr)) return hr;
        // Kept only once it is fully initialised, so a failed attempt can be repeated.
        m_result = result;
        return m_result->QueryInterface(__uuidof(IVxlMathArray), reinterpret_cast<void**>(array));
    });
}
