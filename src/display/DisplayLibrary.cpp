/*
 * Registers the editor window classes and caption font at start, and at the end frees the control
 * types, the deleted control's blob and the shared fonts and item.
 */
#include "display/DisplayLibrary.h"

#include "display/controls/ControlFactory.h"
#include "display/editors/EditorWindowClasses.h"
#include "display/rangekey/RangeKey.h"
#include "display/window/ControlClipboard.h"
#include "display/window/CustomControl.h"

void DisplayInitialise()
{
    RegisterEditorWindowClasses();
    RegisterCaptionFont();
}

void DisplayFinalise()
{
    ClearControlTypes();
    FreeDeletedControlBlob();
    UnregisterCaptionFont();
    // Every range key is gone by now.
    CRangeKeyItem::DeleteDefaultItem();
    CRangeKeyItem::DeleteFonts();
}
