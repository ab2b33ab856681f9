/*
 * Initialisation does nothing; finalisation tears down the library's shared objects in a fixed
 * order, from the notifier window to the resource modules.
 */
#include "core/CoreLibrary.h"

#include "core/AppContext.h"
#include "core/DocumentFileTypes.h"
#include "core/ResourceModules.h"
#include "core/notifier/Notifier.h"

namespace core_detail {
void FreeCachedTexts();
}

void CoreInitialise() {}

void CoreFinalise()
{
    DestroyNotifierWindow();
    SetAppContext(nullptr);
    FreeDocumentFileTypes();
    core_detail::FreeCachedTexts();
    core_detail::DestroyResourceModules();
}
