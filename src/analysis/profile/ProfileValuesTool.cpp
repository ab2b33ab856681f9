// The profile's cursor-values window in the session window's values pane.
#include "analysis/profile/ValuesTool.h"

namespace {

ValuesToolFactory g_valuesFactory = nullptr;

} // namespace

void SetValuesToolFactory(ValuesToolFactory factory)
{
    g_valuesFactory = factory;
}

ValuesToolFactory GetValuesToolFactory()
{
    return g_valuesFactory;
}
