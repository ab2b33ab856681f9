/*
 * Creates a COM data source over a data block and returns it as IVxlDataSource, with the output
 * null until an object exists.
 */
#include "mathlang/automation/ComMathSource.h"

HRESULT CComMathSource::Create(CDataBlock* block, IVxlDataSource** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    platform::ComPtr<CComMathSource> created = platform::MakeComObject<CComMathSource>();
    if (!created) return E_OUTOFMEMORY;
    created->SetMathSource(block);
    return created->QueryInterface(__uuidof(IVxlDataSource), reinterpret_cast<void**>(object));
}
