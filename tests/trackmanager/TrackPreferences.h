#pragma once
// The program's own preference manager over a clean user key, set in the
// application context for the test and taken out again.

#include <gtest/gtest.h>

#include "ScopedPrefs.h"

class WithTrackPreferences : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(prefs.IsReady()); }

    ScopedPrefs prefs;
};
