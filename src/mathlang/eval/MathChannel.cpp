/*
 * Serves the samples of a maths item through the ordinary channel interface. GetDataArray returns
 * the cached result, or first has the item calculate; the calculation hands its outcome back
 * through SetDataArray, SetStatus and SetStatusText. Result, status and text are shared between
 * threads under m_lock. The lock is released before the item is asked to calculate and before
 * listeners are notified, since either may call back into the channel.
 */
#include "mathlang/eval/MathChannel.h"

#include "core/notifier/ObserverEvents.h"
#include "data/ChannelBlock.h"
#include "data/ChannelDescriptor.h"
#include "data/ChannelProfile.h"
#include "mathlang/constants/MathBlock.h"
#include "mathlang/items/MathItem.h"
#include "platform/com/ComPtr.h"

CMathChannel::CMathChannel(CChannelDescriptor* descriptor, CMathItem* item) : CChannel(descriptor), m_item(item)
{
    m_status = kMathNoResult;
}

CMathChannel::~CMathChannel()
{
    if (m_result) m_result->Release();
}

CMathBlock* CMathChannel::GetMathBlock() const
{
    return m_item ? m_item->GetBlock() : nullptr;
}

tstring CMathChannel::GetTitle(bool withUnit)
{
    return GetTitleWithFlags(withUnit ? 1 : 0);
}

tstring CMathChannel::GetTitleWithFlags(int flags)
{
    tstring title = CChannel::GetTitle(false);
    // With title "Speed", suffix "x" and unit "km/h", flags 3 gives "Speed.x [km/h]" in the
    // "Temporary" block and "Speed [km/h]" in others.
    if ((flags & 2) && m_block && m_block->GetName() == L"Temporary" && m_item) {
        const tstring suffix = m_item->GetNameSuffix();
        if (!suffix.empty()) title = FormatString(L"%s.%s", title.c_str(), suffix.c_str());
    }
    if (flags & 1) {
        const tstring unit = GetUnitDisplay();
        if (!unit.empty()) title = FormatString(L"%s [%s]", title.c_str(), unit.c_str());
    }
    return title;
}

void CMathChannel::DropResult()
{
    // The caller holds m_lock; the function does not take it itself.
    if (m_result) m_result->Release();
    m_result = nullptr;
    m_status = kMathNoResult;
}

int CMathChannel::GetDataArray(CRange* range, IDataArray** array)
{
    if (!array) return kMathNothingProduced;
    bool calculate = false;
    {
        platform::LockGuard lock(m_lock);
        // A stored error is returned without calculating again, and *array is not written on this
        // path. Refresh clears the error, so the next read calculates anew.
        if (m_status != kMathNoResult && m_status != 0) return m_status;
        calculate = !m_result;
    }
    if (calculate) {
        CChannelProfile* profile = GetProfile();
        if (m_item && (!profile || profile->IsCalculationEnabled())) {
            // Without a range the whole log is calculated, as for other
            // computing channels.
            const CMathEvalContext context(this, range ? range : (m_block ? m_block->GetLayerRange() : nullptr));
            m_item->ResetPendingResults(context);
            m_item->Calculate(context);
            m_item->ResetStaleResults(context);
        }
    }
    platform::LockGuard lock(m_lock);
    *array = nullptr;
    if (m_result) {
        platform::ComPtr<INumericArray> numeric;
        if (SUCCEEDED(m_result->QueryInterface(__uuidof(INumericArray), reinterpret_cast<void**>(&numeric))) &&
            m_descriptor)
            numeric->SetInterpolation(m_descriptor->GetInterpolationMode());
        // The caller receives a reference of its own and has to release it; the channel keeps its
        // own for later reads.
        m_result->AddRef();
        *array = m_result;
    }
    return m_status;
}

int CMathChannel::SetDataArray(CRange*, IDataArray* array)
{
    int status = 0;
    {
        platform::LockGuard lock(m_lock);
        DropResult();
        if (array) {
            array->AddRef();
            m_result = array;
            m_status = 0;
        }
        // A null array leaves kMathNoResult here, which makes the next GetDataArray calculate.
        status = m_status;
    }
    NotifyChanged(kEventDataChanged | kEventStatusChanged);
    return status;
}

int CMathChannel::GetStatus()
{
    platform::LockGuard lock(m_lock);
    return m_status;
}

void CMathChannel::SetStatus(int status)
{
    {
        platform::LockGuard lock(m_lock);
        if (status == m_status) return;
        m_status = status;
        // The old text belongs to the old status. A new text therefore has to be set after the
        // status, as CMathCalcJob::Run does.
        m_statusText.clear();
    }
    NotifyChanged(kEventStatusChanged);
}

tstring CMathChannel::GetStatusText()
{
    platform::LockGuard lock(m_lock);
    return m_statusText;
}

void CMathChannel::SetStatusText(const tstring& text)
{
    platform::LockGuard lock(m_lock);
    m_statusText = text;
}

void CMathChannel::Refresh(bool onlyFlagged)
{
    if (!m_item || (onlyFlagged && m_item->GetFlags() == 0)) return;
    // Cancelling happens outside the lock because a job that stores its result takes m_lock in
    // SetDataArray.
    m_item->CancelCalculation();
    {
        platform::LockGuard lock(m_lock);
        DropResult();
    }
    NotifyChanged(kEventDataChanged | kEventStatusChanged);
}

double CMathChannel::GetRate()
{
    {
        platform::LockGuard lock(m_lock);
        // A cached result knows its real rate; without one the item has to work it out from its
        // inputs.
        if (m_result) return m_result->GetRate();
    }
    if (!m_item) return 0.0;
    return m_item->GetSampleRate(CMathEvalContext(this, m_block ? m_block->GetLayerRange() : nullptr));
}

bool CMathChannel::CanEditItem()
{
    CMathBlock* block = GetMathBlock();
    return m_item && m_item->IsEditable() && block && block->IsEditable();
}

bool CMathChannel::EditItem(void* first, void* second)
{
    return m_item && m_item->Edit(static_cast<HWND>(first), static_cast<IEditMathContext*>(second));
}
