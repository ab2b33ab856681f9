#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.

#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return m_path; }
    // The folder joined with a relative name.
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }
    // Writes bytes to a file in the folder and returns its path.
    std::wstring WriteFile(const std::wstring& name, const std::string& bytes) const;

private:
    std::wstring m_path;
};

// Writes the bytes as the whole file at the path; a file that cannot be
// written fails the test.
void WriteFileBytes(const std::wstring& path, const std::string& bytes);
