#pragma once
// The automation interface of outside maths plug-ins (IVxlMathPlugin): COM
// classes installed apart from this system that register with a data source,
// name the channels they compute, show and keep their own settings, and
// compute when executed. Declared in the type library's interface file.

#include "VxlMaths.h"
