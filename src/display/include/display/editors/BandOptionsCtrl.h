#pragma once
// Switches the open bands of a band axis (not owned): one for values above
// its highest border, one for values below its lowest. Layouts create it as
// "CBandOptionsCtrl".

#include "display/editors/EditorPanel.h"
#include "ui/window/Event.h"

class CManagedBandAxis;
class CVxlCheckBox;

class CBandOptionsCtrl : public CEditorPanel {
public:
    CBandOptionsCtrl();

    void SetBandAxis(CManagedBandAxis* axis);
    CManagedBandAxis* GetBandAxis() const { return m_axis; }
    void Refresh();
    void AxisToControls();
    void ControlsToAxis();

    CVxlCheckBox* GetGreaterMaxCheck() const { return m_greaterMax; }
    CVxlCheckBox* GetLessMinCheck() const { return m_lessMin; }

    CEvent Modified;

protected:
    void OnInitControls() override { Refresh(); }

private:
    void OnChecked();

    CVxlCheckBox* m_greaterMax;
    CVxlCheckBox* m_lessMin;
    CManagedBandAxis* m_axis = nullptr;   // not owned
};
