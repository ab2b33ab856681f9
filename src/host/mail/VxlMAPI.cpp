/*
 * Sends mail through the system's Simple MAPI library, which is loaded at run time so that the
 * program also starts without it. The shared instance looks up the functions once; SendMail
 * converts its texts to the ANSI code page, builds a message with one recipient and at most one
 * attachment, and opens the mail dialog.
 */
#include "host/mail/VxlMAPI.h"

#include <mapi.h>

#include <string>

#include "core/tstring.h"
#include "platform/LibrarySingleton.h"

namespace {

constexpr unsigned IDS_COMPOSE_MAIL_FAILED = 4370;
constexpr unsigned IDS_COMPOSE_MAIL_FAILED_CAPTION = 4371;

// Not placed in the text: the mail program lists the attachment.
constexpr ULONG kAttachmentNotInText = 0xFFFFFFFF;

} // namespace

namespace {

constinit platform::LibrarySingleton<CVxlMAPI> g_instance;

} // namespace

CVxlMAPI& CVxlMAPI::GetInstance()
{
    return g_instance.Get();
}

void CVxlMAPI::DestroyInstance()
{
    g_instance.Destroy();
}

CVxlMAPI::CVxlMAPI()
{
    m_library = LoadLibraryW(L"MAPI32.dll");
    if (!m_library) return;
    m_sendMail = reinterpret_cast<SendMailFunction>(GetProcAddress(m_library, "MAPISendMail"));
    m_resolveName = GetProcAddress(m_library, "MAPIResolveName");
    m_freeBuffer = GetProcAddress(m_library, "MAPIFreeBuffer");
}

CVxlMAPI::~CVxlMAPI()
{
    if (m_library) FreeLibrary(m_library);
}

bool CVxlMAPI::ToAnsi(const tstring& text, std::string& ansi)
{
    ansi.clear();
    if (text.empty()) return true;
    BOOL lossy = FALSE;
    // With no buffer the call only returns the size needed. The length is passed explicitly, so no
    // terminator is counted.
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, &lossy);
    if (size <= 0) return false;
    ansi.resize(size);
    lossy = FALSE;
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()), ansi.data(), size,
                        nullptr, &lossy);
    // A character without an exact counterpart makes the result false, but ansi still holds the
    // converted text. SendMail relies on that for subject and body, which go out with replacement
    // characters.
    return !lossy;
}

bool CVxlMAPI::SendMail(const char* recipient, const tstring& subject, const tstring& text,
                        const tstring& attachmentPath)
{
    if (!m_sendMail) return false;
    std::string ansiSubject, ansiText, ansiPath;
    ToAnsi(subject, ansiSubject);
    ToAnsi(text, ansiText);
    if (!attachmentPath.empty() && !ToAnsi(attachmentPath, ansiPath)) {
        // The short name is plain ASCII where the long one cannot be written.
        wchar_t shortPath[MAX_PATH] = {};
        const DWORD length = GetShortPathNameW(attachmentPath.c_str(), shortPath, MAX_PATH);
        // Zero means failure, and MAX_PATH or more means the buffer was too small; only a length
        // below that stands for a complete path.
        if (length && length < MAX_PATH) ToAnsi(shortPath, ansiPath);
    }

    MapiRecipDesc to{};
    to.ulRecipClass = MAPI_TO;
    to.lpszName = const_cast<char*>(recipient);
    MapiFileDesc attachment{};
    attachment.nPosition = kAttachmentNotInText;
    attachment.lpszPathName = ansiPath.data();
    MapiMessage message{};
    message.lpszSubject = ansiSubject.data();
    message.lpszNoteText = ansiText.data();
    message.nRecipCount = 1;
    message.lpRecips = &to;
    if (!attachmentPath.empty()) {
        message.nFileCount = 1;
        message.lpFiles = &attachment;
    }
    const ULONG result = m_sendMail(0, 0, &message, MAPI_DIALOG, 0);
    // Only this result is reported to the user here; any other failure just makes the return value
    // false.
    if (result == kLoginFailure) {
        MessageBoxW(nullptr, LoadResourceString(IDS_COMPOSE_MAIL_FAILED).c_str(),
                    LoadResourceString(IDS_COMPOSE_MAIL_FAILED_CAPTION).c_str(), MB_ICONERROR);
    }
    return result == kSuccess;
}
