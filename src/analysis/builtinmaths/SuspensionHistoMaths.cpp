/*
 * Gives the suspension histogram's dialog a page for the suspension maths settings, through a
 * table of two functions that is handed to the histogram control. One function adds the page, the
 * other announces the changed maths after confirmation. Both look the maths item up afresh from
 * the histogram's session.
 */
#include "analysis/builtinmaths/SuspensionHistoMaths.h"

#include "analysis/builtinmaths/SuspensionMathsPlugin.h"
#include "analysis/builtinmaths/SuspensionPropPage.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/symbols/EditMathContext.h"
#include "data/DataBlock.h"
#include "histogram/suspension/SuspensionHistoControl.h"
#include "mathlang/constants/MathBlock.h"
#include "ui/dialogs/VxlPagedDialog.h"

namespace {

// The suspension maths item of the histogram's session's internal maths.
CSuspensionMathsPlugin* FindMaths(CSuspensionHistoControl* histogram, CDelvarSession** session = nullptr)
{
    // Any missing link in the chain gives null. The session is still reported to the caller when
    // the item is not found.
    auto* owner = dynamic_cast<CDelvarSession*>(histogram->GetSession());
    CDataBlock* internal = owner ? owner->GetInternalMaths() : nullptr;
    CMathBlock* block = internal ? internal->GetMathBlock() : nullptr;
    if (session) *session = owner;
    return block ? dynamic_cast<CSuspensionMathsPlugin*>(block->FindPlugin(CSuspensionMathsPlugin::kProgId)) : nullptr;
}

void AddMathsPage(CSuspensionHistoControl* histogram, CVxlPagedDialog* dialog)
{
    if (CSuspensionMathsPlugin* maths = FindMaths(histogram)) dialog->AddPage(new CSuspensionPropPage(maths));
}

void MathsConfirmed(CSuspensionHistoControl* histogram)
{
    CDelvarSession* session = nullptr;
    CSuspensionMathsPlugin* maths = FindMaths(histogram, &session);
    CMathBlock* block = maths ? maths->GetBlock() : nullptr;
    if (!block) return;
    // The item is told of its change before the session's edit context passes on the change of the
    // whole data block.
    maths->NotifyChanged();
    CEditMathContext context(session);
    context.OnMathsChanged(block->GetDataBlock());
}

// The control is given the address of this table, so it needs static storage.
constexpr CSuspensionHistoControl::MathsPages kMathsPages{&AddMathsPage, &MathsConfirmed};

} // namespace

namespace builtinmaths {

void RegisterSuspensionHistoMaths()
{
    CSuspensionHistoControl::SetMathsPages(&kMathsPages);
}

void UnregisterSuspensionHistoMaths()
{
    CSuspensionHistoControl::SetMathsPages(nullptr);
}

} // namespace builtinmaths
