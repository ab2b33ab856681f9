// A stand-in for the system's Simple MAPI library: MAPISendMail writes what
// it was given to the file named by VEXLO_MAPI_RECORD (texts as hexadecimal
// bytes, so their encoding is seen exactly) and answers the code in
// VEXLO_MAPI_RESULT (0 when unset). Built as MAPI32.dll beside the host's
// test executable.
#include <windows.h>
#include <mapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Hex(const char* text)
{
    if (!text) return "null";
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        out += digits[*c >> 4];
        out += digits[*c & 15];
    }
    return out;
}

void Line(FILE* file, const char* key, const std::string& value)
{
    std::fprintf(file, "%s=%s\n", key, value.c_str());
}

} // namespace

extern "C" __declspec(dllexport) ULONG WINAPI MAPISendMail(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message,
                                                           FLAGS flags, ULONG reserved)
{
    char path[MAX_PATH] = {};
    if (GetEnvironmentVariableA("VEXLO_MAPI_RECORD", path, MAX_PATH)) {
        if (FILE* file = std::fopen(path, "ab")) {
            Line(file, "session", std::to_string(session));
            Line(file, "window", std::to_string(uiParam));
            Line(file, "flags", std::to_string(flags));
            Line(file, "reserved", std::to_string(reserved));
            Line(file, "subject", Hex(message->lpszSubject));
            Line(file, "text", Hex(message->lpszNoteText));
            Line(file, "recipients", std::to_string(message->nRecipCount));
            for (ULONG i = 0; i < message->nRecipCount; ++i) {
                Line(file, "class", std::to_string(message->lpRecips[i].ulRecipClass));
                Line(file, "name", Hex(message->lpRecips[i].lpszName));
                Line(file, "address", Hex(message->lpRecips[i].lpszAddress));
            }
            Line(file, "files", std::to_string(message->nFileCount));
            for (ULONG i = 0; i < message->nFileCount; ++i) {
                Line(file, "position", std::to_string(message->lpFiles[i].nPosition));
                Line(file, "path", Hex(message->lpFiles[i].lpszPathName));
                Line(file, "file", Hex(message->lpFiles[i].lpszFileName));
                // Whether the attachment could be read when the mail was made.
                const DWORD attributes = GetFileAttributesA(message->lpFiles[i].lpszPathName);
                Line(file, "exists", attributes == INVALID_FILE_ATTRIBUTES ? "0" : "1");
            }
            Line(file, "end", "");
            std::fclose(file);
        }
    }
    char result[16] = {};
    if (!GetEnvironmentVariableA("VEXLO_MAPI_RESULT", result, sizeof(result))) return SUCCESS_SUCCESS;
    return static_cast<ULONG>(std::strtoul(result, nullptr, 10));
}

extern "C" __declspec(dllexport) ULONG WINAPI MAPIResolveName(LHANDLE, ULONG_PTR, LPSTR, FLAGS, ULONG,
                                                              lpMapiRecipDesc*)
{
    return MAPI_E_FAILURE;
}

extern "C" __declspec(dllexport) ULONG WINAPI MAPIFreeBuffer(LPVOID)
{
    return SUCCESS_SUCCESS;
}

// Lets a test tell this library from the system's.
extern "C" __declspec(dllexport) int WINAPI VexloStandInMapi()
{
    return 1;
}
