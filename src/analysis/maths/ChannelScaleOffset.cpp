// A channel rescaled and shifted from a graph: the scale/offset item of the
// channel's name is found (the session's, then the log's own) or made (the
// log's for a logged channel, else the session's) and edited in its dialog.
#include "analysis/session/DelvarSession.h"

#include <cwctype>

#include "analysis/maths/MathScaleOffsetDialog.h"
#include "analysis/symbols/EditMathContext.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/DataSource.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/items/MathScaleOffset.h"

namespace {

// The dialog's edits through Apply reach the session; the item then stays
// even when the dialog is cancelled.
// A log's maths are saved with it as they change.
class CScaleOffsetContext : public CEditMathContext {
public:
    using CEditMathContext::CEditMathContext;
    // The mode stays 1 in this context; setting it has no effect.
    void SetMode(int) override {}
    int GetMode() override { return 1; }
    void OnMathsChanged(CDataBlock* block) override
    {
        applied = true;
        CEditMathContext::OnMathsChanged(block);
    }
    bool applied = false;
};

// Compares the names without regard to case, character by character, once their lengths agree.
bool SameName(const CQualifiedName& a, const CQualifiedName& b)
{
    tstring x, y;
    a.GetName(x);
    b.GetName(y);
    if (x.length() != y.length()) return false;
    for (size_t i = 0; i < x.length(); ++i) {
        if (std::towlower(x[i]) != std::towlower(y[i])) return false;
    }
    return true;
}

// A null block finds nothing, so the caller can pass the session's or the log's maths without
// asking whether they exist. Items of another type are passed over, and the first match wins.
CMathScaleOffset* FindScaleOffset(CMathBlock* block, const CQualifiedName& name)
{
    if (!block) return nullptr;
    CMathItemList& list = block->GetScaleOffsets();
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* item = dynamic_cast<CMathScaleOffset*>(list.GetItem(i));
        if (item && SameName(item->GetName(), name)) return item;
    }
    return nullptr;
}

bool IsLoggedChannel(CChannel* channel)
{
    const tstring path = channel->GetBlockPath();
    // The search from position 0 tests the beginning alone: "Logged" and "Logged:Engine" count,
    // "LoggedExtra" does not.
    return path == L"Logged" || path.rfind(L"Logged:", 0) == 0;
}

} // namespace

// Answers true once the dialog has been shown, even if it was cancelled, and false when there is
// no channel or no block to hold a new item.
bool CDelvarSession::EditScaleOffset(CChannel* channel, const float* proposedOffset, HWND owner)
{
    if (!channel) return false;
    CSessionChannelProfile* profile = GetChannelProfile(true);
    CMathBlock* global = profile ? profile->GetMaths() : nullptr;
    CDataSource* source = channel->GetDataSource();
    CMathBlock* local = source ? source->GetMathBlock() : nullptr;
    const CQualifiedName& name = channel->GetId();
    CMathBlock* block = global;
    CMathScaleOffset* item = FindScaleOffset(global, name);
    if (!item && (item = FindScaleOffset(local, name))) block = local;
    const bool made = item == nullptr;
    if (made) {
        block = IsLoggedChannel(channel) && local ? local : global;
        if (!block) return false;
        item = new CMathScaleOffset;
        item->SetName(name);
        CChannelDescriptor* descriptor = channel->GetDescriptor();
        // Scale 1 and offset 0 leave the channel's values as they are; the unit starts as the one
        // the channel is shown in.
        item->SetScaleOffset(1.0f, 0.0f, descriptor ? descriptor->GetDisplayUnitName() : std::string());
        block->GetScaleOffsets().AddItem(item);
    }
    CScaleOffsetContext context(this);
    CMathScaleOffsetDialog dialog(item, block, &context);
    float scale = 1.0f, offset = 0.0f;
    std::string unit;
    item->GetScaleOffset(scale, offset, unit);
    dialog.SetChannelName(item->GetName());
    dialog.SetScale(scale);
    dialog.SetOffset(proposedOffset ? *proposedOffset : offset);
    dialog.SetUnit(unit);
    dialog.SetActive(item->IsActive());
    const int result = dialog.DoModal(owner);
    if (result == CVxlBaseDialog::kEndedByOK) dialog.StoreInItem(item);
    // After OK, an item with scale 1 and offset 0 does nothing and goes, even one that existed
    // before. After Cancel, an item goes if it was made here and never applied; one that was found
    // stays.
    const bool remove = result == CVxlBaseDialog::kEndedByOK
                            ? dialog.GetOffset() == 0.0f && dialog.GetScale() == 1.0f
                            : made && !context.applied;
    if (remove) {
        item->Remove();
        delete item;
    }
    // A cancelled dialog that removes nothing needs no update here, as Apply has already reported
    // its own changes.
    if (result == CVxlBaseDialog::kEndedByOK || remove) {
        block->CollectChannelDescriptors();
        // The base class is named so that the session hears of the change without the applied flag
        // being set.
        context.CEditMathContext::OnMathsChanged(block->GetDataBlock());
    }
    return true;
}
