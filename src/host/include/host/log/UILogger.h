#pragma once
// The "Messages" sink: a read-only multi-line text view that shows one line
// per message, with the level's prefix.

#include <functional>

#include "host/log/Logger.h"
#include "ui/controls/VxlEdit.h"
#include "ui/controls/VxlView.h"

class CUILogger : public CLogger, public CVxlView {
public:
    CUILogger();

    void STDMETHODCALLTYPE Write(LogLevel level, const wchar_t* text) override;
    // The framework's delete drops the window owner's reference: the object
    // goes when the log manager has let go of it too.
    void Delete() override { CLogger::Release(); }

    CVxlEdit& GetEdit() { return *m_edit; }
    // Told the level of every line shown.
    void SetWrittenHandler(std::function<void(int level)> handler) { m_written = std::move(handler); }

private:
    ~CUILogger() override = default;

    CVxlEdit* m_edit;  // a child of the view, deleted with it
    std::function<void(int level)> m_written;
};

bool CreateUILogger(CUILogger** out);
