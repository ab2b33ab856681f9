#pragma once
// Builds a window tree from a UIFILE layout resource into a root window the
// caller supplies: windows are created by class name (the control-factory
// registry, else the caller's component factory), their properties set by
// name, nested, and containers that share column widths or row heights are
// linked. Afterwards each window is found by its instance name.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "interfaces/window/WindowInterfaces.h"

class IVxlCtrlFactory;

// A dialog's own window factory for classes the registry does not know.
class IComponentFactory {
public:
    virtual void Delete() = 0;
    // None for a class it does not make.
    virtual IVxlWindow* Create(const std::string& className) = 0;

protected:
    ~IComponentFactory() = default;
};

class CUiFileLoader {
public:
    // Loads the whole layout at once. The loader owns the component factory.
    CUiFileLoader(const wchar_t* layoutName, IVxlWindow* root, IComponentFactory* factory = nullptr);
    // The same for layout bytes already in memory.
    CUiFileLoader(std::string_view layout, IVxlWindow* root, IComponentFactory* factory = nullptr);
    ~CUiFileLoader();
    CUiFileLoader(const CUiFileLoader&) = delete;
    CUiFileLoader& operator=(const CUiFileLoader&) = delete;

    // The window created under the name; "__Root" is the root window.
    IVxlWindow* FindControl(const std::string& instanceName);

    // Why a damaged layout was refused as a whole (the windows it had made are
    // deleted, the root keeps what it had); empty when it was read.
    const std::wstring& GetError() const { return m_error; }

private:
    class Reader;

    void Load(const char* text, size_t size);
    bool Apply(const char* text, size_t size);
    IVxlWindow* CreateByClass(const std::string& className);
    void SetProperty(IVxlWindow* window, const std::string& key, const int* number, const std::string* text);
    static const char* CheckPlacement(IVxlWindow* parent, IVxlWindow* child);
    static const char* CheckGridPosition(IVxlWindow* window);
    static bool LeftOutOfGrid(IVxlWindow* parent, IVxlWindow* child, int index);
    void Report(size_t offset, const char* reason);
    static std::vector<IVxlWindow*> TopsOf(const std::vector<IVxlWindow*>& created);
    void DiscardAll(const std::vector<IVxlWindow*>& created);
    void DiscardOrphans(const std::vector<IVxlWindow*>& created);
    void LinkContainers();

    const wchar_t* m_layoutName;          // not owned; read during construction only
    IComponentFactory* m_factory;         // owned
    IVxlWindow* m_root;                   // not owned
    std::map<std::string, IVxlWindow*> m_names;   // windows not owned
    IVxlCtrlFactory* m_registry;          // not owned
    std::wstring m_error;
};
