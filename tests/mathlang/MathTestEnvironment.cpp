// The data types every maths test needs, registered once in the test
// process's application context as the plug-in does at start.
#include <gtest/gtest.h>

#include "core/AppContext.h"
#include "data/DataTypeRegistry.h"

namespace {

class MathTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override { GetAppContext()->SetDataTypeRegistry(&m_types); }
    void TearDown() override { GetAppContext()->SetDataTypeRegistry(nullptr); }

private:
    CDataTypeRegistry m_types;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new MathTestEnvironment);

}  // namespace
