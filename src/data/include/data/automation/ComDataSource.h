#pragma once
// The automation face of a data block (IVxlDataSource). The data source
// wrapper serves a logged data source; a maths source derives from it and
// serves a maths block instead. Collections are made on first request and
// kept for the object's life.

#include <memory>

#include "VxlData.h"
#include "data/automation/DataBlockWatch.h"
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"

class CDataSource;
class IQuantityMgr;

class CComDataSource : public platform::ComObject<platform::Dual<IVxlDataSource>> {
public:
    CComDataSource();

    // The logged data source served (not owned); null for none.
    void SetDataSource(CDataSource* source);
    // The logged data source while it lives.
    CDataSource* GetDataSource() const;
    // Where the data arrays made here look unit names up: the quantity
    // manager of the logged data source's profile; null without one.
    IQuantityMgr* GetUnitLookup() const;
    // Shared with the objects handed out, which stop when the block goes.
    const std::shared_ptr<CDataBlockWatch>& GetWatch() const { return m_watch; }

    STDMETHODIMP get_Name(BSTR* name) override;
    STDMETHODIMP get_Descriptors(IVxlChannelDescriptors** descriptors) override;
    STDMETHODIMP get_Details(IVxlDetails** details) override;
    STDMETHODIMP get_SetupSheet(IVxlSetupSheet** sheet) override;
    STDMETHODIMP get_Quantities(IVxlQtys** quantities) override;
    STDMETHODIMP get_Units(IVxlUnits** units) override;
    STDMETHODIMP get_Layers(IVxlDataLayers** layers) override;
    STDMETHODIMP CreateDataArray(BSTR type, double start, double end, double rate, IVxlDataArray** array) override;
    STDMETHODIMP get_Date(DATE* date) override;
    STDMETHODIMP get_Time(DATE* time) override;

protected:
    ~CComDataSource() override;

    // The block whose descriptors, profile and path are served, and whether
    // it went away.
    void WatchBlock(CDataBlock* block) { m_watch = CDataBlockWatch::Watch(block); }
    CDataBlock* GetWatchedBlock() const { return m_watch ? m_watch->GetBlock() : nullptr; }
    bool IsBlockGone() const { return m_watch && m_watch->IsGone(); }
    // The quantity manager of the served block's profile.
    IQuantityMgr* GetBlockQuantityMgr() const;
    // The named detail of the logged data source read as a date or a time
    // (the VarDateFromStr flag); 0 and S_FALSE without one.
    HRESULT ReadDetailDate(const wchar_t* name, unsigned long part, DATE* value) const;

    // Made on first request, then kept (one reference each).
    platform::ComPtr<IVxlChannelDescriptors> m_descriptors;
    platform::ComPtr<IVxlQtys> m_quantities;
    platform::ComPtr<IVxlUnits> m_units;
    platform::ComPtr<IVxlDataLayers> m_layers;
    platform::ComPtr<IVxlDetails> m_details;
    platform::ComPtr<IVxlSetupSheet> m_setupSheet;

private:
    // The kept collection, made by init on first request, through
    // QueryInterface.
    template <class Object, class Face, class Init>
    HRESULT HandOut(platform::ComPtr<Face>& kept, Face** out, Init init);

    CDataSource* m_source = nullptr;   // not owned; valid while the watch holds it
    std::shared_ptr<CDataBlockWatch> m_watch;
};
