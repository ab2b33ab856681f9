#pragma once
// The details of a logged data source as scripts see them: a collection over
// the root channel block of its "Details" or "SetupSheet" layer, read afresh
// at every call, one object per detail asked for, and the setup sheet with
// its workbook's path and its values. A detail object finds its channel by
// name at each call, so a detail removed meanwhile is simply not there
// (S_FALSE); once the data source is gone every member answers
// RPC_E_DISCONNECTED.

#include <memory>

#include "VxlData.h"
#include "core/TextConversion.h"
#include "data/automation/DataBlockWatch.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Dispatch.h"

class CChannelBlock;
class CDataSource;
class CDetailChannel;

// Which of the source's detail blocks a collection serves.
enum class DetailLayer { Details, SetupSheet };

class CComDetails : public platform::ComObject<platform::Dual<IVxlDetails, IVxlCollection>> {
public:
    void Bind(CDataSource* source, const std::shared_ptr<CDataBlockWatch>& watch, DetailLayer layer);
    // The served block while the source lives, else null.
    CChannelBlock* GetBlock() const;
    bool IsGone() const { return !m_source || (m_watch && m_watch->IsGone()); }

    STDMETHODIMP get_Count(LONG* count) override;
    STDMETHODIMP _NewEnum(IUnknown** enumerator) override;
    STDMETHODIMP get_Item(BSTR id, IVxlDetail** detail) override;
    STDMETHODIMP get_Index(LONG index, IVxlDetail** detail) override;
    STDMETHODIMP AddNumeric(BSTR id, float value, BSTR unit, int places) override;
    STDMETHODIMP AddString(BSTR id, BSTR value) override;

private:
    ~CComDetails() override = default;
    HRESULT HandOutDetail(CDetailChannel* channel, IVxlDetail** detail);

    CDataSource* m_source = nullptr;   // not owned
    std::shared_ptr<CDataBlockWatch> m_watch;
    DetailLayer m_layer = DetailLayer::Details;
};

class CComDetail : public platform::ComObject<platform::Dual<IVxlDetail>> {
public:
    void Bind(CComDetails* details, const CQualifiedName& id);

    STDMETHODIMP get_Id(BSTR* id) override;
    STDMETHODIMP get_Value(VARIANT* value) override;
    STDMETHODIMP get_Unit(BSTR* unit) override;
    STDMETHODIMP ToString(BSTR* text) override;
    STDMETHODIMP IsNumeric(VARIANT_BOOL* numeric) override;

private:
    ~CComDetail() override = default;
    // S_OK with the channel; S_FALSE when it went; RPC_E_DISCONNECTED.
    HRESULT Find(CDetailChannel*& channel) const;

    platform::ComPtr<CComDetails> m_details;
    CQualifiedName m_id;
};

class CComSetupSheet : public platform::ComObject<platform::Dual<IVxlSetupSheet>> {
public:
    void Bind(CDataSource* source, const std::shared_ptr<CDataBlockWatch>& watch);

    STDMETHODIMP get_FileName(BSTR* name) override;
    STDMETHODIMP get_Details(IVxlDetails** details) override;

private:
    ~CComSetupSheet() override = default;

    CDataSource* m_source = nullptr;   // not owned
    std::shared_ptr<CDataBlockWatch> m_watch;
    platform::ComPtr<IVxlDetails> m_details;
};
