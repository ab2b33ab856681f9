#pragma once
// Buttons a component lends the host's "project" tool bar (the window of
// the rebar band of that name) while it is active, and takes back again.

#include <span>

class CActionList;
class IVxlReBar;

// One button per command id that has an action in the list; the first at
// the priority given, each next one step later. Nothing without a rebar or
// when the band holds no tool bar.
void LendProjectToolBarButtons(IVxlReBar* rebar, CActionList* actions, std::span<const int> commandIds, int priority,
                               int priorityStep);
// Found by command id, so that they go even from a rebuilt bar.
void TakeBackProjectToolBarButtons(IVxlReBar* rebar, std::span<const int> commandIds);
