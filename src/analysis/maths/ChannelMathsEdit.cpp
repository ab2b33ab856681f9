// A channel smoothed, rescaled or shifted from a graph: the filter or the
// scale/offset item of the channel's name is found or made and edited in
// its dialog. Filters are the session's; a scale/offset is the session's or
// the log's own (made there for a logged channel, and saved with the log).
#include "analysis/session/DelvarSession.h"

#include <cwctype>

#include "analysis/maths/XYMathDialogs.h"
#include "analysis/symbols/EditMathContext.h"
#include "analysis/channels/SessionChannelProfile.h"
#include "data/Channel.h"
#include "data/ChannelDescriptor.h"
#include "data/DataSource.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/items/MathFilter.h"
#include "mathlang/items/MathScaleOffset.h"

namespace {

// The dialog's edits through Apply reach the session; the item then stays
// even when the dialog is cancelled.
// A log's maths are saved with it as they change.
class CGraphMathsContext : public CEditMathContext {
public:
    using CEditMathContext::CEditMathContext;
    void SetMode(int) override {}
    int GetMode() override { return 1; }
    void OnMathsChanged(CDataBlock* block) override
    {
        applied = true;
        CEditMathContext::OnMathsChanged(block);
    }
    bool applied = false;
};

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

template <class Item>
Item* FindItem(CMathBlock* block, CMathItemList& (CMathBlock::*list)(), const CQualifiedName& name)
{
    if (!block) return nullptr;
    CMathItemList& items = (block->*list)();
    for (int i = 0; i < items.GetCount(); ++i) {
        auto* item = dynamic_cast<Item*>(items.GetItem(i));
        if (item && SameName(item->GetName(), name)) return item;
    }
    return nullptr;
}

CMathScaleOffset* FindScaleOffset(CMathBlock* block, const CQualifiedName& name)
{
    return FindItem<CMathScaleOffset>(block, &CMathBlock::GetScaleOffsets, name);
}

// The dialog's result: a new item cancelled unapplied goes again, as does
// one whose values do nothing; the block's channels follow otherwise.
void Finish(CGraphMathsContext& context, CMathExpression* item, CMathBlock* block, bool accepted, bool made,
            bool idle)
{
    const bool remove = accepted ? idle : made && !context.applied;
    if (remove) item->Remove().reset();
    if (accepted || remove) {
        block->CollectChannelDescriptors();
        context.CEditMathContext::OnMathsChanged(block->GetDataBlock());
    }
}

bool IsLoggedChannel(CChannel* channel)
{
    const tstring path = channel->GetBlockPath();
    return path == L"Logged" || path.rfind(L"Logged:", 0) == 0;
}

} // namespace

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
        auto made = std::make_unique<CMathScaleOffset>();
        made->SetName(name);
        CChannelDescriptor* descriptor = channel->GetDescriptor();
        made->SetScaleOffset(1.0f, 0.0f, descriptor ? descriptor->GetDisplayUnitName() : std::string());
        item = block->GetScaleOffsets().AddItem(std::move(made));
    }
    CGraphMathsContext context(this);
    CXYMathScaleOffsetDialog dialog(block, item, &context);
    dialog.SetGlobalNote(block != local);
    // A zero at a cursor moves the offset the item has by the value there.
    if (proposedOffset) dialog.SetExtraOffset(*proposedOffset);
    const bool accepted = dialog.DoModal(owner) == CVxlBaseDialog::kEndedByOK;
    if (accepted) dialog.StoreInItem(item);
    Finish(context, item, block, accepted, made, dialog.GetOffset() == 0.0f && dialog.GetScale() == 1.0f);
    return true;
}

bool CDelvarSession::EditFilter(CChannel* channel, HWND owner)
{
    CSessionChannelProfile* profile = channel ? GetChannelProfile(true) : nullptr;
    CMathBlock* block = profile ? profile->GetMaths() : nullptr;
    if (!block) return false;
    const CQualifiedName& name = channel->GetId();
    CMathFilter* item = FindItem<CMathFilter>(block, &CMathBlock::GetFilters, name);
    const bool made = item == nullptr;
    if (made) {
        auto made = std::make_unique<CMathFilter>();
        made->SetName(name);
        CChannelDescriptor* descriptor = channel->GetDescriptor();
        made->SetUnit(descriptor ? descriptor->GetDisplayUnitName() : std::string());
        item = block->GetFilters().AddItem(std::move(made));
    }
    CGraphMathsContext context(this);
    CXYMathFilterDialog dialog(block, item, &context);
    const bool accepted = dialog.DoModal(owner) == CVxlBaseDialog::kEndedByOK;
    if (accepted) dialog.StoreInItem(item);
    const int width = item->GetUseTime() ? item->GetTimeMs() : item->GetSamples();
    Finish(context, item, block, accepted, made, width == 0);
    return true;
}
