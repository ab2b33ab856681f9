#pragma once
// Mail handed to the user's mail program through Simple MAPI: the program's
// compose window opens with the recipient, subject, text and an optional
// attachment filled in, for the user to review and send.

#include <windows.h>

#include "core/tstring.h"
#include "platform/LibrarySingleton.h"

class CVxlMAPI {
public:
    // Simple MAPI's result codes that the host tells apart.
    static constexpr ULONG kSuccess = 0;
    static constexpr ULONG kUserAbort = 1;
    static constexpr ULONG kLoginFailure = 3;

    // The process's instance; the first call loads "MAPI32.dll".
    static CVxlMAPI& GetInstance();
    // Unloads the mail library (the host library's finalisation).
    static void DestroyInstance();

    virtual ~CVxlMAPI();
    CVxlMAPI(const CVxlMAPI&) = delete;
    CVxlMAPI& operator=(const CVxlMAPI&) = delete;

    // True when the mail library was loaded.
    bool IsAvailable() const { return m_library != nullptr; }

    // Opens the compose window. The texts reach MAPI in the ANSI code page,
    // which Simple MAPI's narrow entry reads; an attachment path that code
    // page cannot hold goes by its short name. True when the mail program
    // accepted the request; a login failure is reported in a message box.
    bool SendMail(const char* recipient, const tstring& subject, const tstring& text,
                  const tstring& attachmentPath = tstring());

    // The text in the ANSI code page; false when a character has no form in
    // it.
    static bool ToAnsi(const tstring& text, std::string& ansi);

private:
    friend class platform::LibrarySingleton<CVxlMAPI>;
    CVxlMAPI();

    using SendMailFunction = ULONG(WINAPI*)(ULONG_PTR, ULONG_PTR, void*, ULONG, ULONG);
    HMODULE m_library = nullptr;
    SendMailFunction m_sendMail = nullptr;
    FARPROC m_resolveName = nullptr;   // bound only
    FARPROC m_freeBuffer = nullptr;    // bound only
};
