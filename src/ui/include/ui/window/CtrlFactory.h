#pragma once
// The module's registry of window classes that layouts can name: a class
// name gives a new framework window, not yet created.

#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "interfaces/window/WindowInterfaces.h"

// The registry's CreateWindow is a member name; the Win32 macro of that name
// (a shorthand for CreateWindowExW) would rewrite it.
#undef CreateWindow

class IVxlWindowFactory {
public:
    // A new window of one class; none when the allocation fails.
    virtual IVxlWindow* Create() = 0;
    virtual ~IVxlWindowFactory() = default;
};

template <class T>
class CVxlWindowFactoryImpl : public IVxlWindowFactory {
public:
    IVxlWindow* Create() override { return new (std::nothrow) T; }
};

class IVxlCtrlFactory {
public:
    // The registry takes the factory; a factory registered under the same
    // name before is replaced and deleted.
    virtual void RegisterClass(const std::string& name, std::unique_ptr<IVxlWindowFactory> factory) = 0;
    virtual IVxlWindowFactory* FindFactory(const std::string& name) = 0;
    virtual IVxlWindow* CreateWindow(const std::string& name) = 0;
    // In no particular order.
    virtual void GetClassNames(std::vector<std::string>& names) = 0;

protected:
    ~IVxlCtrlFactory() = default;
};

class CVxlCtrlFactoryImpl : public IVxlCtrlFactory {
public:
    // Registers the framework's own window classes.
    CVxlCtrlFactoryImpl();
    virtual ~CVxlCtrlFactoryImpl();
    CVxlCtrlFactoryImpl(const CVxlCtrlFactoryImpl&) = delete;
    CVxlCtrlFactoryImpl& operator=(const CVxlCtrlFactoryImpl&) = delete;

    void RegisterClass(const std::string& name, std::unique_ptr<IVxlWindowFactory> factory) override;
    IVxlWindowFactory* FindFactory(const std::string& name) override;
    IVxlWindow* CreateWindow(const std::string& name) override;
    void GetClassNames(std::vector<std::string>& names) override;

    template <class T>
    void Register(const std::string& name)
    {
        RegisterClass(name, std::make_unique<CVxlWindowFactoryImpl<T>>());
    }

private:
    std::unordered_map<std::string, std::unique_ptr<IVxlWindowFactory>> m_factories;
};

// The module's registry, created on first use.
CVxlCtrlFactoryImpl* GetCtrlFactory();
// Deletes the registry; the next GetCtrlFactory builds a fresh one.
void FreeCtrlFactory();

// Registers the framework's window classes that layouts can name
// (FrameworkWindowClasses.cpp).
void RegisterFrameworkWindowClasses(CVxlCtrlFactoryImpl& factory);
