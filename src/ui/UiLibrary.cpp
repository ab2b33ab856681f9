#include "ui/UiLibrary.h"

#include "controls/GridModule.h"
#include "ui/window/CtrlFactory.h"

namespace ui_detail {
void FreeMenuCommandIds();
void FreeStandardImageToolBars();
void FreeTheme();
} // namespace ui_detail

void UiInitialise() {}

void UiFinalise()
{
    FreeCtrlFactory();
    ui_detail::FreeMenuCommandIds();
    ui_detail::FreeStandardImageToolBars();
    ui_detail::FreeTheme();
    ui_detail::FreeGridModule();
}
