/*
 * Holds one shared pointer to the layer group makers, null until set.
 */
#include "data/automation/LayerGroupMakers.h"

namespace {

constinit const LayerGroupMakers* g_makers = nullptr;

} // namespace

void SetLayerGroupMakers(const LayerGroupMakers* makers)
{
    g_makers = makers;
}

const LayerGroupMakers* GetLayerGroupMakers()
{
    return g_makers;
}
