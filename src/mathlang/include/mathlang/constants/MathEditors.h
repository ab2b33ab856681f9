#pragma once
// The editors of maths items and constants live with the maths dialogs,
// which install them by type name; an item whose type has none refuses to
// be edited.

#include <windows.h>

class IEditMathContext;
class IMathBase;

// True when the user changed the item.
using MathItemEditor = bool (*)(IMathBase* item, HWND parent, IEditMathContext* context);

// None removes the type's editor.
void SetMathItemEditor(const char* typeName, MathItemEditor editor);
bool HasMathItemEditor(const char* typeName);
// False when the item's type has no editor.
bool RunMathItemEditor(IMathBase* item, HWND parent, IEditMathContext* context);
// At the maths library's end.
void DestroyMathItemEditors();
