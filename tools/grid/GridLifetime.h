#pragma once
// The libraries linked into the grid library live while any grid does: the
// first grid made initialises them and the last one released finalises them,
// so nothing is left for the loader lock when a client unloads the DLL (its
// window classes are unregistered by then). UI thread only, as the grids are.

class GridLifetime {
public:
    GridLifetime();
    ~GridLifetime();
    GridLifetime(const GridLifetime&) = delete;
    GridLifetime& operator=(const GridLifetime&) = delete;
};
