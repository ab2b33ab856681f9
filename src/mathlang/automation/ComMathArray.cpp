/*
 * Gives plugins COM access to a sample array together with the start and end times of the
 * calculation. An array taken from an operand is shared with it until the first write, when
 * Unshare replaces it with a clone. A result array is created here and is written to directly.
 */
#include "mathlang/automation/ComMathArray.h"

#include "data/IDataType.h"
#include "mathlang/operands/Operand.h"

using platform::ComPtr;

void CComMathArray::InitialiseFromOperand(const CArrayOperand& operand)
{
    m_mathStart = operand.GetRangeFrame().start;
    m_mathEnd = operand.GetRangeFrame().end;
    SetDataArray(operand.GetArray());
    // Marks the array as the operand's, so that writing samples or flags clones it first and
    // leaves the operand unchanged.
    m_shared = true;
}

HRESULT CComMathArray::InitialiseResult(const std::string& typeName, double dataStart, double dataEnd,
                                        double mathStart, double mathEnd, double rate)
{
    m_mathStart = mathStart;
    m_mathEnd = mathEnd;
    ComPtr<IDataType> type;
    // An unknown type name fails before any array is created.
    if (!FindDataType(typeName, &type)) return E_FAIL;
    ComPtr<IDataArray> array;
    if (FAILED(CreateArrayOverSpan(type.Get(), dataStart, dataEnd, rate, &array))) return E_FAIL;
    SetDataArray(array.Get());
    m_shared = false;
    return S_OK;
}

STDMETHODIMP CComMathArray::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    // IUnknown is answered with the same pointer as IVxlMathArray, because COM compares objects by
    // their IUnknown pointer. Other interfaces are left to the base class.
    if (IsEqualIID(iid, __uuidof(IVxlMathArray)) || IsEqualIID(iid, IID_IUnknown)) {
        *out = GetMathFace();
        AddRef();
        return S_OK;
    }
    return CComDataArray::QueryInterface(iid, out);
}

STDMETHODIMP CComMathArray::get_MathStartTime(double* time)
{
    if (!time) return E_POINTER;
    *time = m_mathStart;
    return S_OK;
}

STDMETHODIMP CComMathArray::get_MathEndTime(double* time)
{
    if (!time) return E_POINTER;
    *time = m_mathEnd;
    return S_OK;
}

HRESULT CComMathArray::Unshare()
{
    if (!m_shared) return S_OK;
    IDataArray* shared = GetDataArray();
    ComPtr<IDataArray> copy;
    // On failure the shared array and the flag stay as they were, so the write is refused and a
    // later one tries to clone again.
    if (!shared || !shared->Clone(&copy) || !copy) return E_OUTOFMEMORY;
    SetDataArray(copy.Get());
    m_shared = false;
    return S_OK;
}

HRESULT CComMathArray::PutSamples(const VARIANT& samples)
{
    // Must come before the write, which would otherwise change the operand's own samples.
    const HRESULT hr = Unshare();
    return FAILED(hr) ? hr : Members().PutSamples(samples);
}

HRESULT CComMathArray::PutSampleFlags(const VARIANT& flags)
{
    const HRESULT hr = Unshare();
    return FAILED(hr) ? hr : Members().PutSampleFlags(flags);
}
