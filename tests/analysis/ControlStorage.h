#pragma once
// Loads a component from a "Control" chunk that the function writes; the
// load must succeed.
#include <gtest/gtest.h>

#include "ChunkLoad.h"

template <class Control, class Write>
void LoadInto(Control& control, Write write)
{
    EXPECT_TRUE(LoadFromChunk(control, write));
}
