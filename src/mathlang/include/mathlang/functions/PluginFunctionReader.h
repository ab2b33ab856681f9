#pragma once
// Reads the outside maths functions listed under a registry key: one subkey
// per function, named by the ProgID of its COM class. The key is only read.
// Values must have their registry types (strings, 32-bit numbers); outside
// entries may only be plain functions, never operators, conversions,
// promotions or resampling rules.

#include <windows.h>
#include <memory>
#include <vector>

#include "mathlang/functions/MathPluginFuncDesc.h"

std::vector<std::unique_ptr<CMathPluginFuncDesc>> ReadPluginFunctions(HKEY root, const wchar_t* keyPath);
