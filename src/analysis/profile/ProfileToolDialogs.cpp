// The Tools menu's dialogs: each runs over the session window on the
// session's channel profile.
#include "analysis/profile/DelvarProfile.h"

#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/details/DetailsDialog.h"
#include "analysis/maths/MathsDialog.h"
#include "analysis/profile/ProfileCommands.h"
#include "analysis/session/DelvarSession.h"
#include "analysis/setupsheet/SetupSheetDialog.h"
#include "analysis/symbols/EditMathContext.h"
#include "channels/dialogs/AliasDialog.h"
#include "channels/dialogs/ChannelDialog.h"
#include "channels/dialogs/ChannelStatusDialog.h"
#include "channels/dialogs/ImportMapDialog.h"
#include "data/DataSource.h"
#include "data/markers/Range.h"
#include "data/video/VideoBlock.h"
#include "ui/actions/VxlAction.h"
#include "ui/units/UnitsDialog.h"

using namespace profile_cmd;

namespace {

// Maths edited from the status dialog: no channel browsing in the editor.
constexpr int kNoBrowsingMode = 2;

} // namespace

// One handler serves all these commands and picks the dialog by the action's id. The dialogs are
// modal and live on the stack, so whatever follows DoModalFor in a case runs once the user has
// closed the dialog. Without a session or its channel profile nothing opens.
int CDelvarProfile::OnToolDialog(CVxlAction* action)
{
    CSessionChannelProfile* profile = m_session ? m_session->GetChannelProfile(true) : nullptr;
    if (!profile) return 0;
    IVxlWindow* window = m_session->GetWindow();
    switch (action->GetId()) {
    case kDeviceConfig:
        // The data-select tool shows the device configuration itself. The range is null when there
        // is no Main range and is passed on as it is.
        if (m_dataSelect) m_dataSelect->ViewDeviceConfiguration(GetFirstRange());
        break;
    case kChannelEditor: {
        CChannelDialog dialog;
        dialog.SetChannelProfile(profile);
        dialog.DoModalFor(window);
        break;
    }
    case kChannelStatus: {
        // Declared before the dialog, which keeps a pointer to it, so that it is destroyed after
        // the dialog.
        CEditMathContext context(m_session);
        context.SetMode(kNoBrowsingMode);
        CChannelStatusDialog dialog(&context);
        dialog.SetChannelProfile(profile);
        dialog.DoModalFor(window);
        break;
    }
    case kMaths: {
        CMathsDialog dialog;
        dialog.SetChannelProfile(profile);
        dialog.SetMathsFolder(m_session->GetMathsFolder());
        // No maths channel starts a calculation while its maths are edited.
        profile->EnableCalculation(false);
        dialog.DoModalFor(window);
        // Calculation is switched on again before the refresh below, so the refreshed profile can
        // calculate with the edited maths.
        profile->EnableCalculation(true);
        // The test is on what was modified, not on which button closed the dialog.
        if (dialog.IsModified()) RefreshChannelProfile();
        break;
    }
    case kAliasEditor: {
        CAliasDialog dialog;
        dialog.SetChannelProfile(profile);
        // Unlike the maths case this goes by the button: only OK refreshes the data panels and the
        // channel list.
        if (dialog.DoModalFor(window) == CAliasDialog::kEndedByOK) RefreshDataSelection();
        break;
    }
    case kSetupSheets: {
        CSetupSheetDialog dialog;
        dialog.SetChannelProfile(profile);
        dialog.SetScriptPath(GetSetupSheetScriptPath());
        dialog.DoModalFor(window);
        break;
    }
    case kDetails: {
        CDetailsDialog dialog(m_session);
        dialog.SetChannelProfile(profile);
        dialog.DoModalFor(window);
        break;
    }
    case kVideo: {
        CRange* range = GetFirstRange();
        CDataSource* source = range ? range->GetDataSource() : nullptr;
        // The video belongs to the log behind the first Main range, so without a range or its data
        // source there is nothing to show.
        if (!source) break;
        const bool closed = ShowVideoDialog(source->GetVideoBlock(), window ? window->GetHwnd() : nullptr);
        // Written at once, as the other editors of a log's side file do.
        if (CSessionChannelProfile::CItem* item = profile->FindItem(source)) item->Save();
        // The save above does not depend on the dialog's result; only this refresh does.
        if (closed) RefreshDataSelection();
        break;
    }
    case kUnits: {
        // This dialog works on the profile's quantity manager, not on the channel profile as a
        // whole.
        CUnitsDialog dialog(profile->GetQuantityMgr());
        dialog.DoModalFor(window);
        break;
    }
    case kChannelMappings: {
        CImportMapDialog dialog;
        dialog.SetChannelProfile(profile);
        dialog.DoModalFor(window);
        break;
    }
    // An unknown id is ignored and returns 0 like the others.
    default:
        break;
    }
    return 0;
}
