/*
 * Keeps one borrowed pointer to the maths XML handlers, null until it is set.
 */
#include "data/files/DataBlockMathsXml.h"

namespace {

const DataBlockMathsXml* g_handlers = nullptr;

}  // namespace

void SetDataBlockMathsXml(const DataBlockMathsXml* handlers)
{
    g_handlers = handlers;
}

const DataBlockMathsXml* GetDataBlockMathsXml()
{
    return g_handlers;
}
