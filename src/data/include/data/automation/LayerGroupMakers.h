#pragma once
// The marker and range group collections of a layer's automation object are
// made by the markers library, which lies above this one: it lends its
// makers while it serves (the analysis plug-in sets them up). Without them
// a layer has no groups to show.

#include <windows.h>
#include "VxlData.h"

class CDataLayer;

// Each gives a new collection with one reference.
struct LayerGroupMakers {
    HRESULT (*markerGroups)(CDataLayer* layer, IVxlMarkerGroups** groups);
    HRESULT (*rangeGroups)(CDataLayer* layer, IVxlRangeGroups** groups);
};

// Null takes them back.
void SetLayerGroupMakers(const LayerGroupMakers* makers);
const LayerGroupMakers* GetLayerGroupMakers();
