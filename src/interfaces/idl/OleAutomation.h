#pragma once
// Included by the headers the IDL compiler generates from interface files
// that import OleAutomation.idl: the real automation types.

#include <oaidl.h>
#include <ocidl.h>
