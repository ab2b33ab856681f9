/*
 * Creates the application's shared services and publishes them through the application context,
 * where other code finds them. CreateServices reports false when there is no context or a manager
 * cannot be created, and ReleaseServices empties the context's slots again. The local smart
 * pointers hold the managers while they are being set up.
 */
#include "host/app/Services.h"

#include "core/AppContext.h"
#include "host/errors/ErrMgr.h"
#include "host/log/LogMgr.h"
#include "host/prefs/PrefsMgr.h"
#include "host/print/VxlPrinter.h"

bool CreateServices(const wchar_t* commandLine)
{
    IAppContext* context = GetAppContext();
    if (!context) return false;

    platform::ComPtr<ILogMgr> log;
    if (!CreateLogMgr(log.ReleaseAndGetAddressOf())) return false;
    // The log manager goes first, so that preference values the loading
    // refuses can be reported.
    context->SetLogMgr(log.Get());

    platform::ComPtr<IPrefsMgr> prefs;
    platform::ComPtr<IErrorMgr> errors;
    if (!CreatePrefsMgr(commandLine, prefs.ReleaseAndGetAddressOf()) ||
        !CreateErrMgr(errors.ReleaseAndGetAddressOf())) {
        // Withdraws the log manager, so a failed start does not leave the context partly filled.
        context->SetLogMgr(nullptr);
        return false;
    }
    // Loaded before being published, so code that fetches the preferences from the context finds
    // them filled.
    prefs->LoadAll();
    context->SetPrefsMgr(prefs.Get());
    context->SetErrorMgr(errors.Get());

    auto* printer = new CVxlPrinter;
    printer->SetOrientation(DMORIENT_LANDSCAPE);
    printer->SetFitToPage(true);
    context->SetPrinter(printer);
    return true;
}

void ReleaseServices()
{
    IAppContext* context = GetAppContext();
    if (!context) return;
    context->SetLogMgr(nullptr);
    context->SetPrefsMgr(nullptr);
    context->SetErrorMgr(nullptr);
    context->SetFontMgr(nullptr);
    context->SetPrinter(nullptr);
}
