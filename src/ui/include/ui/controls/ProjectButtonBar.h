#pragma once
// The host's "project" tool bar as components reach it: they lend it plain
// records while they are active, and it makes, places and owns the buttons
// on its tool bar and sizes the rebar band that shows it.

#include <span>

#include "interfaces/host/IVxlButtonBar.h"

class CActionList;
class CVxlToolBar;
class IVxlReBarBand;

class CProjectButtonBar final : public IVxlButtonBar {
public:
    // Neither is owned; the band is sized after each change.
    CProjectButtonBar(CVxlToolBar* toolBar, IVxlReBarBand* band) : m_toolBar(toolBar), m_band(band) {}

    void LendButtons(const VxlLentButton* buttons, int count) override;
    void TakeBackButtons(const int* commandIds, int count) override;

private:
    CVxlToolBar* m_toolBar;
    IVxlReBarBand* m_band;
};

// One button per command id that has an action in the list; the first at
// the priority given, each next one step later. Nothing without a bar.
void LendProjectToolBarButtons(IVxlButtonBar* bar, CActionList* actions, std::span<const int> commandIds, int priority,
                               int priorityStep);
// Found by command id, so that they go even from a rebuilt bar.
void TakeBackProjectToolBarButtons(IVxlButtonBar* bar, std::span<const int> commandIds);
