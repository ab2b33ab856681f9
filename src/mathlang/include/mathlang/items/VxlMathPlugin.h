#pragma once
// The automation interface of outside maths plug-ins: COM classes installed
// apart from this system that register with a data source, name the
// channels they compute, show and keep their own settings, and compute when
// executed. The data source arrives as its automation object.

#include <objbase.h>
#include <oaidl.h>

MIDL_INTERFACE("269860EA-0F1D-4D2E-8839-AE5BBD04005A")
IVxlMathPlugin : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE Register(IDispatch* dataSource) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unregister(IDispatch* dataSource) = 0;
    // One-dimensional arrays of BSTR.
    virtual HRESULT STDMETHODCALLTYPE get_InputChannels(SAFEARRAY** names) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_OutputChannels(SAFEARRAY** names) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Summary(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE Execute(IDispatch* dataSource) = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowSettings() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Settings(BSTR* text) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Settings(BSTR text) = 0;
};
__CRT_UUID_DECL(IVxlMathPlugin, 0x269860ea, 0x0f1d, 0x4d2e, 0x88, 0x39, 0xae, 0x5b, 0xbd, 0x04, 0x00, 0x5a)
