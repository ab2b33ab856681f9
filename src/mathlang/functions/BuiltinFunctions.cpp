#include "mathlang/functions/MathFunctionRegistry.h"

// The table of built-in functions and operators comes with the maths
// function library; until it is linked in, the registry holds only the
// functions installed on the machine.
void RegisterBuiltinFunctions() {}
