#include "dataselect/openfile/LogFileFolderObserver.h"

#include "dataselect/openfile/DataFileOpenDialog.h"

CVxlLogFileFolderObserver::CVxlLogFileFolderObserver(std::weak_ptr<CLogFolderChangeTarget> target, HWND parent)
    : m_target(std::move(target))
{
    // The window belongs to this sink, and the change message carries
    // nothing: a stray one from elsewhere only causes a rescan.
    m_window.Create(
        [this](UINT message, WPARAM, LPARAM, LRESULT& result) {
            if (message != kChangeMessage) return false;
            if (CDataFileOpenDialog* dialog = GetDialog()) dialog->Refresh();
            result = 0;
            return true;
        },
        parent);
}

CVxlLogFileFolderObserver::~CVxlLogFileFolderObserver() = default;

void CVxlLogFileFolderObserver::OnChange()
{
    m_window.Post(kChangeMessage);
}

CDataFileOpenDialog* CVxlLogFileFolderObserver::GetDialog() const
{
    const std::shared_ptr<CLogFolderChangeTarget> target = m_target.lock();
    return target ? target->dialog : nullptr;
}
