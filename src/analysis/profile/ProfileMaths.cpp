// The built-in maths each kind of profile adds to its session, and the
// track a log was recorded on.
#include "analysis/builtinmaths/CircuitMathsPlugin.h"
#include "analysis/builtinmaths/ClutchSlipMathsPlugin.h"
#include "analysis/builtinmaths/DragMathsPlugin.h"
#include "analysis/builtinmaths/StretchReportDialogs.h"
#include "analysis/builtinmaths/SuspensionMathsPlugin.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "analysis/profile/DelvarProfile.h"
#include "analysis/session/DelvarSession.h"
#include "data/DataBlock.h"
#include "data/DataSource.h"
#include "data/DataLayer.h"
#include "data/DetailChannel.h"
#include "mathlang/constants/MathBlock.h"

// Adds the named plugins to the session's internal maths block if they are not there yet. Calling
// it again is harmless to the list: a block that already holds the circuit maths but not the
// suspension maths gains only the latter.
void CDelvarProfile::AddBuiltinMaths(std::initializer_list<const char*> progIds)
{
    CDelvarSession* session = GetSession();
    CDataBlock* internal = session ? session->GetInternalMaths() : nullptr;
    CMathBlock* block = internal ? internal->GetMathBlock() : nullptr;
    if (!block) return;
    bool added = false;
    for (const char* progId : progIds) {
        if (block->FindPlugin(progId)) continue;
        // Register is called on what AddItem returns, so a plugin is registered once it is in the
        // block's list and not before.
        block->GetPlugins().AddItem(block->CreatePlugin(progId))->Register();
        added = true;
    }
    // When every plugin was already present, neither the save nor the refresh of the channel
    // profile is needed.
    if (!added) return;
    CSessionChannelProfile* profile = session->GetChannelProfile(false);
    // The save covers only the profile item belonging to the internal maths. Without a profile or
    // such an item nothing is saved, but the channel profile is still refreshed below.
    if (CSessionChannelProfile::CItem* item = profile ? profile->FindItem(internal) : nullptr) item->Save();
    RefreshChannelProfile();
}

void CDelvarCircuitProfile::CreateMaths()
{
    AddBuiltinMaths({CCircuitMathsPlugin::kProgId, CSuspensionMathsPlugin::kProgId});
}

void CDelvarRallyProfile::CreateMaths()
{
    AddBuiltinMaths({CRallyMathsPlugin::kProgId, CSuspensionMathsPlugin::kProgId});
}

void CDelvarDragProfile::CreateMaths()
{
    AddBuiltinMaths({CDragMathsPlugin::kProgId, CClutchSlipMathsPlugin::kProgId});
}

// Reads the track from the string detail channel "Venue" of the log. A missing channel or one of
// another type gives false, as does an empty value, in which case name has already been
// overwritten with the empty string.
bool CDelvarCircuitProfile::GetTrackName(CDataSource* source, tstring& name) const
{
    if (!source) return false;
    CQualifiedName venue;
    venue.SetW(L"Venue");
    auto* detail = dynamic_cast<CStringDetailChannel*>(source->GetDetailsLayer()->FindChannel(venue));
    if (!detail) return false;
    name = detail->GetValue();
    return !name.empty();
}

// A rally log takes its own source name as the track, so any source gives true, even one whose
// name is empty.
bool CDelvarRallyProfile::GetTrackName(CDataSource* source, tstring& name) const
{
    if (!source) return false;
    name = source->GetName();
    return true;
}

void CDelvarProfile::ShowLapStretchReport(HWND parent)
{
    CSessionChannelProfile* profile = GetSession() ? GetSession()->GetChannelProfile(true) : nullptr;
    if (!profile) return;
    CLapStretchDialog dialog(profile);
    dialog.DoModal(parent);
}

void CDelvarProfile::ShowSplitStretchReport(HWND parent)
{
    CSessionChannelProfile* profile = GetSession() ? GetSession()->GetChannelProfile(true) : nullptr;
    if (!profile) return;
    CSplitStretchDialog dialog(profile);
    dialog.DoModal(parent);
}
