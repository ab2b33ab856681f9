#pragma once
// Lends the data layer's automation object the makers of its marker and
// range group collections (the objects of this library).

// Lends them; the analysis plug-in does while it serves.
void RegisterLayerGroupObjects();
void UnregisterLayerGroupObjects();
