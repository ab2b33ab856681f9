#pragma once
// The base of the editors' panels: a panel that loads its layout into itself
// and finds its controls by name, knows whether its windows exist, and
// tells its handlers when it is filling its own controls (so that they
// ignore the events that filling causes).

#include <memory>
#include <string>

#include "display/editors/LayoutControl.h"
#include "ui/window/UiFileLoader.h"
#include "ui/window/VxlPanel.h"

class CEditorPanel : public CVxlPanel {
public:
    // Without a layout name the panel makes its controls itself.
    explicit CEditorPanel(const wchar_t* layoutName = nullptr);
    ~CEditorPanel() override;

    // Creates the controls, then OnInitControls.
    void CreateHwnd() final;
    void DestroyWindow() override;
    bool IsCreated() const { return m_created; }

    template <class T>
    T* Find(const char* name) const
    {
        return m_loader ? dynamic_cast<T*>(m_loader->FindControl(name)) : nullptr;
    }
    // The control of the layout of that name, or a plain one made for it.
    template <class T>
    T* Control(const char* name)
    {
        return LayoutControl<T>(m_loader ? m_loader->FindControl(name) : nullptr, this);
    }

protected:
    // Runs once the panel's controls exist.
    virtual void OnInitControls() {}

    // Set while the panel writes its own controls.
    class Updating {
    public:
        explicit Updating(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
        ~Updating() { m_flag = m_was; }
        Updating(const Updating&) = delete;
        Updating& operator=(const Updating&) = delete;

    private:
        bool& m_flag;
        bool m_was;
    };
    bool m_updating = false;

private:
    std::unique_ptr<CUiFileLoader> m_loader;
    bool m_created = false;
};
