// The data-select control's device commands: File > Get Logged Data and
// View Device Config.
#include <algorithm>

#include "analysis/session/DelvarSession.h"
#include "core/tpath.h"
#include "data/DataSource.h"
#include "data/DataLayer.h"
#include "data/DetailChannel.h"
#include "data/markers/Range.h"
#include "dataselect/DSCtrlRow.h"
#include "dataselect/DataSelectControl.h"
#include "dataselect/devices/DeviceManagers.h"
#include "dataselect/devices/SelectDeviceDialog.h"

namespace {

// Gives the detail's formatted text, or an empty text when the log has no details layer, no such
// channel, or one of another type.
tstring DetailText(CDataSource* source, const wchar_t* name)
{
    tstring text;
    CDetailLayer* details = source->GetDetailsLayer();
    auto* detail = details ? dynamic_cast<CDetailChannel*>(details->FindChannel(CQualifiedName(name))) : nullptr;
    if (detail) detail->FormatValue(text);
    return text;
}

} // namespace

void CDataSelectControl::GetLoggedData()
{
    std::unique_ptr<CDeviceManager> manager = SelectDevice();
    if (!manager) return;
    const tstring path = manager->GetLoggedData();
    // The fetched file is opened only if a path came back, the file is really there and the
    // session is set to open data after unloading. Otherwise the method ends quietly.
    if (path.empty() || !tpath(path).Exists() || !m_session || !m_session->GetOpenDataOnUnload()) return;
    OpenLogFile(path);
}

void CDataSelectControl::ViewDeviceConfiguration(CDataSource* source)
{
    if (!source) return;
    // The log's own details pick the manager, so the user is not asked to select a device as in
    // GetLoggedData.
    std::unique_ptr<CDeviceManager> manager =
        CreateDeviceManager(DetailText(source, L"Device Type"), DetailText(source, L"Device Version"));
    if (!manager) return;
    // The top-level window is the owner, not the control's child window; the active window stands
    // in before the control has one.
    manager->SetOwnerWindow(m_window ? ::GetAncestor(m_window, GA_ROOT) : ::GetActiveWindow());
    // The size the header gives, never beyond the end of the file.
    uint64_t available = 0;
    const BYTE* block = source->GetMappedDeviceBlock(&available);
    // If the header gives 4096 but only 1000 bytes are available, 1000 is passed on; without a
    // block the size is 0.
    const uint64_t size = block ? std::min<uint64_t>(source->GetMappedHeaderWord(), available) : 0;
    manager->ViewConfiguration(block, static_cast<size_t>(size));
}

int CDataSelectControl::OnViewDeviceConfig(CVxlAction*)
{
    CDSCtrlRow* row = GetSelectedRow();
    CDSCtrlSelectionRow* fileRow = row ? row->GetSelectionRow() : nullptr;
    CRange* main = GetMainRange();
    // A selected file row decides first, then the main range's log. With neither, null is passed
    // and nothing is shown.
    ViewDeviceConfiguration(fileRow ? fileRow->GetDataSource() : main ? main->GetDataSource() : nullptr);
    return 0;
}
