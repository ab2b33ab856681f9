/*
 * Gives the tests byte-exact file access, a private current directory and a way to build telemetry
 * records. CurrentFolder changes the directory of the whole process, so relative paths such as
 * "Telvane.ini" land in its temporary folder for as long as the object lives. RecordBuilder chains
 * field setters on a zeroed record, and Get ends the chain.
 */
#pragma once
// Files, folders and telemetry records for the plug-in tests.

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "telvane/sampling/TelemetryRecord.h"

// Keeps only the low byte of each character, so it suits plain ASCII paths: 0x20AC would become
// 0xAC.
inline std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) out.push_back(static_cast<char>(c));
    return out;
}

// Binary mode keeps "\r\n" as two bytes. A file that cannot be opened gives an empty string, not
// an error.
inline std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Replaces existing content. The folder must exist, because a failed write is not reported.
inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// True for folders too, which the folder tests rely on.
inline bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names in a folder matching a pattern such as "*.ld".
inline std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\" + pattern).c_str(), &data);
    // A missing folder and a pattern without matches both give an empty list.
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        // "*" also matches the two dot entries, which are skipped; real subfolders are still
        // listed.
        if (std::string(data.cFileName) != "." && std::string(data.cFileName) != "..") names.push_back(data.cFileName);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

// Runs the test in a folder of its own as the current directory.
class CurrentFolder {
public:
    CurrentFolder()
    {
        wchar_t previous[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, previous);
        m_previous = previous;
        SetCurrentDirectoryW(m_folder.Path().c_str());
    }
    // This body runs before m_folder is destroyed, so the process has left the folder by then;
    // Windows does not remove a directory that is still current.
    ~CurrentFolder() { SetCurrentDirectoryW(m_previous.c_str()); }
    // A copy would restore the previous directory a second time.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

    std::string Path() const { return Narrow(m_folder.Path()); }
    std::string File(const std::string& name) const { return Path() + "\\" + name; }

private:
    TempFolder m_folder;
    std::wstring m_previous;
};

// A telemetry record of the current layout, built field by field.
class RecordBuilder {
public:
    // Fields a test does not set read as zero.
    RecordBuilder() { m_record.fill(0); }
    RecordBuilder& Float(size_t offset, float value)
    {
        telemetry::SetFloat(m_record.data(), offset, value);
        return *this;
    }
    RecordBuilder& Int(size_t offset, int32_t value)
    {
        telemetry::SetInt(m_record.data(), offset, value);
        return *this;
    }
    RecordBuilder& Byte(size_t offset, uint8_t value)
    {
        m_record[offset] = value;
        return *this;
    }
    // Copies no NUL and relies on the zero fill to end the text, so the text must be shorter than
    // its field to be terminated.
    RecordBuilder& Text(size_t offset, const std::string& text)
    {
        std::memcpy(m_record.data() + offset, text.data(), text.size());
        return *this;
    }
    // The reference points into the builder, so a caller using a temporary builder must copy the
    // record within the same expression.
    const telemetry::Record& Get() const { return m_record; }

private:
    telemetry::Record m_record;
};
