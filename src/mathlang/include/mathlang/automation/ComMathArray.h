#pragma once
// The array object an outside maths function sees for an array argument and
// for its result (IVxlMathArray): a data array wrapper that also tells the
// span the calculation is evaluated over. It answers IVxlMathArray (and
// IUnknown) with its maths face, IVxlDataArray and IDispatch with its data
// array face; both run the same members.
//
// An argument array wraps the operand's own data, which may be a channel's
// logged data: the first write through the wrapper replaces it by a copy, so
// a function never changes the data it was given.

#include "VxlMaths.h"
#include "data/automation/ComDataArray.h"

class CArrayOperand;

class CComMathArray : public CComDataArray, public CComDataArrayFace<IVxlMathArray> {
public:
    CComMathArray() = default;

    // Wraps the operand's array, shared until the first write; the maths
    // span is the operand's range frame.
    void InitialiseFromOperand(const CArrayOperand& operand);
    // A new array of the registered type over the data span at the rate:
    // (end - start) x rate / 1 000 000 samples, to the nearest, ties to
    // even; every sample invalid. E_FAIL when the type is not registered or
    // the count is not a number in the 32-bit range.
    HRESULT InitialiseResult(const std::string& typeName, double dataStart, double dataEnd, double mathStart,
                             double mathEnd, double rate);

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override { return CComDataArray::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return CComDataArray::Release(); }
    STDMETHODIMP get_MathStartTime(double* time) override;
    STDMETHODIMP get_MathEndTime(double* time) override;

    // The face a caller gets for IVxlMathArray and IUnknown.
    IVxlMathArray* GetMathFace() { return static_cast<IVxlMathArray*>(this); }

protected:
    ~CComMathArray() override = default;
    CComDataArrayMembers& Members() override { return CComDataArray::Members(); }
    HRESULT PutSamples(const VARIANT& samples) override;
    HRESULT PutSampleFlags(const VARIANT& flags) override;

private:
    // Replaces a shared array by a copy of its own before it is written.
    HRESULT Unshare();

    double m_mathStart = 0.0;
    double m_mathEnd = 0.0;
    bool m_shared = false;
};
