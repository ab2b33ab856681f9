#include "mathlang/sources/MathSource.h"

#include "mathlang/automation/ComMathSource.h"

CMathSource::CMathSource(IMathPluginFactory* pluginFactory) : CDataBlock(pluginFactory) {}

// The maths block goes before the descriptor block it refers to. A block
// still attached to the profile's global maths is held there too, so it is
// taken back first.
CMathSource::~CMathSource()
{
    if (m_maths && m_maths->GetParent()) m_maths->GetParent()->RemoveChildBlock(m_maths.get());
    m_maths.reset();
}

CMathBlock* CMathSource::GetMathBlock()
{
    if (!m_maths) m_maths = std::make_unique<CMathBlock>(this, GetName());
    return m_maths.get();
}

bool CMathSource::Import(const tstring& path)
{
    if (!CDataBlock::Import(path)) return false;
    CMathBlock* maths = GetMathBlock();
    maths->ReloadPlugins();
    maths->CollectChannelDescriptors();
    return true;
}

bool CMathSource::Export(const tstring& path)
{
    GetMathBlock()->CollectChannelDescriptors();
    return CDataBlock::Export(path);
}

IDispatch* CMathSource::GetAutomationObject()
{
    platform::ComPtr<IVxlDataSource> object;
    if (FAILED(CComMathSource::Create(this, &object))) return nullptr;
    IDispatch* dispatch = nullptr;
    if (FAILED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) return nullptr;
    return dispatch;
}
