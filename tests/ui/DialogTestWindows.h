#pragma once
// A dialog for the dialog tests that runs a script of the test's own once
// it is shown (a message posted from its initialisation reaches it through
// its own modal loop), and records validation and apply.

#include <functional>
#include <string>
#include <vector>

#include "UiTestWindows.h"
#include "core/AppContext.h"
#include "ui/dialogs/VxlBaseDialog.h"

template <class TDialog>
class Scripted : public TDialog {
public:
    static constexpr UINT kMsgRunScript = WM_APP + 0x50;

    using TDialog::TDialog;

    std::function<void(Scripted&)> script;
    // Run one after another after the script, a step's delay apart, with
    // the dialog's own loop running between them: input a step sends is
    // handled before the next step looks.
    std::vector<std::function<void(Scripted&)>> steps;
    UINT stepDelay = 150;
    bool refuse = false;
    int validations = 0;
    int applies = 0;

    bool OnInitDialog() override
    {
        const bool result = TDialog::OnInitDialog();
        this->PostMessage(kMsgRunScript);
        return result;
    }
    bool ValidateChanges() override
    {
        ++validations;
        return !refuse && TDialog::ValidateChanges();
    }
    void ApplyChanges() override
    {
        ++applies;
        TDialog::ApplyChanges();
    }
    bool ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId) override
    {
        if (mapId == 0 && message == kMsgRunScript) {
            if (script) script(*this);
            if (!steps.empty()) this->SetTimer(kStepTimer, stepDelay);
            result = 0;
            return true;
        }
        if (mapId == 0 && message == WM_TIMER && wParam == kStepTimer) {
            this->KillTimer(kStepTimer);
            if (m_nextStep < steps.size()) steps[m_nextStep++](*this);
            if (m_nextStep < steps.size() && this->m_hWnd) this->SetTimer(kStepTimer, stepDelay);
            result = 0;
            return true;
        }
        return TDialog::ProcessWindowMessage(hwnd, message, wParam, lParam, result, mapId);
    }

private:
    static constexpr UINT_PTR kStepTimer = 0x5C;
    size_t m_nextStep = 0;
};

// A plain control of the given preferred size at a grid cell.
inline TestControl* SizedControl(int cx, int cy, int column = 0, int row = 0)
{
    auto* control = new TestControl;
    control->m_defaultCX.Assign(cx);
    control->m_defaultCY.Assign(cy);
    control->m_x.Assign(column);
    control->m_y.Assign(row);
    return control;
}

// The application's registry key for the test's duration; the key is gone
// before and after.
class TestRegistryKey {
public:
    static constexpr const wchar_t* kKey = L"Software\\VexloTests\\Dialogs";
    TestRegistryKey()
    {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VexloTests");
        GetAppContext()->SetRegistryKey(kKey);
    }
    ~TestRegistryKey()
    {
        GetAppContext()->SetRegistryKey(nullptr);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\VexloTests");
    }
};

// The window's outer size expected for a client content size: the frame and
// caption the dialogs add.
inline SIZE FramedSize(SIZE content)
{
    return SIZE{content.cx + 2 * ::GetSystemMetrics(SM_CXFRAME),
                content.cy + ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYFRAME)};
}

inline RECT WindowRectOf(HWND hwnd)
{
    RECT rect{};
    ::GetWindowRect(hwnd, &rect);
    return rect;
}

inline std::wstring WindowTextOf(HWND hwnd)
{
    wchar_t text[256] = {};
    ::GetWindowTextW(hwnd, text, 256);
    return text;
}

// The host's main frame as far as dialogs use it: the help topics asked for.
struct FakeConsole : IConsole {
    std::vector<int> topics;
    bool CreateDockWindow(const wchar_t*, IVxlDockWindow**) override { return false; }
    void AddPreferencePages(IVxlPagedDialog*) override {}
    IVxlString* GetPrintLogo() override { return nullptr; }
    void ShowHelp(int topic) override { topics.push_back(topic); }
};

struct MainFrameInContext {
    explicit MainFrameInContext(IConsole* frame) { GetAppContext()->SetMainFrame(frame); }
    ~MainFrameInContext() { GetAppContext()->SetMainFrame(nullptr); }
};
