/*
 * Maps class names to factories that make windows, so that callers can create a window from text.
 * One shared registry is built on first request and lives until FreeCtrlFactory.
 */
#include "ui/window/CtrlFactory.h"

namespace {

CVxlCtrlFactoryImpl* g_ctrlFactory = nullptr;

} // namespace

CVxlCtrlFactoryImpl::CVxlCtrlFactoryImpl()
{
    RegisterFrameworkWindowClasses(*this);
}

CVxlCtrlFactoryImpl::~CVxlCtrlFactoryImpl() = default;

void CVxlCtrlFactoryImpl::RegisterClass(const std::string& name, std::unique_ptr<IVxlWindowFactory> factory)
{
    // A name registered twice keeps the later factory and destroys the earlier one.
    m_factories[name] = std::move(factory);
}

IVxlWindowFactory* CVxlCtrlFactoryImpl::FindFactory(const std::string& name)
{
    auto it = m_factories.find(name);
    return it == m_factories.end() ? nullptr : it->second.get();
}

IVxlWindow* CVxlCtrlFactoryImpl::CreateWindow(const std::string& name)
{
    IVxlWindowFactory* factory = FindFactory(name);
    return factory ? factory->Create() : nullptr;
}

void CVxlCtrlFactoryImpl::GetClassNames(std::vector<std::string>& names)
{
    names.clear();
    for (const auto& entry : m_factories) names.push_back(entry.first);
}

CVxlCtrlFactoryImpl* GetCtrlFactory()
{
    if (!g_ctrlFactory) g_ctrlFactory = new CVxlCtrlFactoryImpl;
    return g_ctrlFactory;
}

void FreeCtrlFactory()
{
    delete g_ctrlFactory;
    // Lets a later GetCtrlFactory build a fresh registry instead of returning the deleted one.
    g_ctrlFactory = nullptr;
}
