#pragma once
// Shows one of several child panels at a time in the same place, like the
// pages of a tab control without tabs. The panels are kept apart from the
// container's own children; each is laid over the switch panel's whole area
// when shown.

#include <memory>
#include <vector>

#include "ui/window/VxlPanel.h"

class CVxlSwitchPanel : public CVxlPanel {
public:
    CVxlSwitchPanel() = default;
    // Deletes every panel it still holds.
    ~CVxlSwitchPanel() override;

    // Appends a panel; the first one becomes the active one. A panel already
    // held keeps its place (its index is answered); the switch panel itself
    // or a window it lies inside is refused (-1).
    int AddChild(IVxlWindow* window) override;
    // The panel is handed back to the caller, not deleted.
    void RemoveChild(IVxlWindow* window) override;
    int GetChildCount() override { return static_cast<int>(m_panels.size()); }
    void OnEnabledChanged() override;
    void CreateChildren() override;
    void DestroyChildren() override;
    // As large as the largest panel in each direction.
    void CalcDefaultSize() override;
    void SetBounds(const RECT* rect) override;

    // A negative position inserts at the front, one past the end appends.
    int InsertPanel(int position, IVxlWindow* window);
    void RemovePanelAt(int index) { RemoveChild(GetPanel(index)); }
    // Every panel is hidden, detached and handed back.
    void RemoveAllPanels();
    IVxlWindow* GetPanel(int index) const;
    int IndexOfPanel(IVxlWindow* window) const;
    int GetActiveIndex() const { return m_active; }
    IVxlWindow* GetActivePanel() const { return GetPanel(m_active); }
    // An index out of range hides the active panel and leaves none active.
    void SetActivePanel(int index);
    void SetActivePanelByWindow(IVxlWindow* window) { SetActivePanel(IndexOfPanel(window)); }

private:
    struct Entry {
        struct Deleter {
            void operator()(IVxlWindow* window) const
            {
                if (window) window->Delete();
            }
        };
        std::unique_ptr<IVxlWindow, Deleter> window;
        bool sizePending = true;
    };

    // A panel already held, none, or one that would end up inside itself.
    bool Refuses(IVxlWindow* window) const;
    bool IsIndex(int index) const { return index >= 0 && index < static_cast<int>(m_panels.size()); }
    void Attach(int index);
    void ShowPanel(int index);
    void HidePanel(int index);

    std::vector<Entry> m_panels;
    int m_active = -1;
};
