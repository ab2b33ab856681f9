/*
 * Creates a grid adapter, turning any exception into a null result.
 */
#include <new>

#include "GridAdapter.h"

extern "C" IVxlGrid* VxlCreateGrid()
{
    try {
        return new CGridAdapter();
    } catch (...) {
        return nullptr;
    }
}
