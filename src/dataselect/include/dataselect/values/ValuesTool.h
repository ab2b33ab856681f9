#pragma once
// The profile's handle on the session's cursor-values control: the control
// joins the session's root container while the handle lives.

#include "analysis/profile/ValuesTool.h"
#include "dataselect/ChannelHandOver.h"

class CCursorValuesControl;

class CValuesTool final : public IValuesTool {
public:
    explicit CValuesTool(CDelvarSession* session);
    ~CValuesTool() override;

    HWND CreateWindowIn(HWND parent) override;
    HWND GetWindow() override;
    int GetPreferredWidth() override;
    void SetLinkedControl(IControl* control) override;
    void SetRangeKey(CRangeKey* key) override;
    void Load(IChunkReader* reader) override;
    void Save(IChunkWriter* writer) override;

    CCursorValuesControl* GetControl() const { return m_control; }

private:
    CDelvarSession* m_session;                 // not owned
    CChannelHandOver m_handOver;               // the window's channels to the active component
    CCursorValuesControl* m_control = nullptr; // one reference held
};

// Installs the factory through which every analysis profile makes its
// cursor-values window.
void RegisterValuesTool();
