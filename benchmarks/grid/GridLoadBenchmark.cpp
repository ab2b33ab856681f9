// Loading grid text files of 1,000 to 10,000 rows of 10 columns into a grid
// with a window, beside reading and splitting the same file into fields with
// a plain loop. Loading should grow linearly with the rows and stay within a
// few times the plain parse.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../data/BestTime.h"
#include "interfaces/grid/IVxlGrid.h"

namespace {

// GetTempPathW ends its path with a backslash, so the name is appended without a separator.
std::wstring TempPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

// The header counts as one of the rows, so the loop starts at 1: for 1000 rows it writes the
// header and 999 data lines.
void WriteGridFile(const std::wstring& path, int rows)
{
    std::string bytes = "Lap,Speed,Rpm,Gear,Throttle,Brake,Steer,LatG,LongG,Fuel\r\n";
    char line[160];
    for (int row = 1; row < rows; ++row) {
        // Each value derives from the row number alone, so every run loads the same text; row 1
        // gives 1,1.5,4001,2,1,1,1.25,1.1,1.2,1.75. No field holds a comma or a quote, which lets
        // the plain loop split on commas alone.
        std::snprintf(line, sizeof(line), "%d,%d.5,%d,%d,%d,%d,%d.25,%d.1,%d.2,%d.75\r\n", row, row % 300,
                      4000 + row % 5000, row % 6 + 1, row % 100, row % 50, row % 90, row % 3, row % 2, row % 70);
        bytes += line;
    }
    // CREATE_ALWAYS replaces a file left from an earlier run. The handle shares nothing, so it
    // must be closed before either reader opens the path.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// The plain baseline: the file read whole, widened and cut into fields.
size_t ParsePlainly(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    // UTF-8 never widens to more UTF-16 units than it has bytes, so one unit per byte is enough
    // room; the resize then cuts the text to the length converted.
    std::wstring text(bytes.size(), L'\0');
    text.resize(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                    static_cast<int>(text.size())));
    std::vector<std::vector<std::wstring>> records(1);
    std::wstring field;
    for (wchar_t c : text) {
        if (c == L',') {
            records.back().push_back(std::move(field));
            // A moved-from string has no guaranteed content, so it is cleared before the next
            // field grows in it.
            field.clear();
        } else if (c == L'\n') {
            records.back().push_back(std::move(field));
            field.clear();
            // Each line feed opens the next record, so a file ending in one leaves an empty record
            // last: 1000 lines give 1001 records.
            records.emplace_back();
        } else if (c != L'\r') {
            field += c;
        }
    }
    return records.size();
}

} // namespace

int main()
{
    HWND parent = CreateWindowExW(0, L"STATIC", L"grid benchmark", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    std::printf("%8s %12s %12s %8s %14s\n", "rows", "plain ms", "grid ms", "ratio", "grid us/row");
    double firstPerRow = 0;
    for (int rows : {1000, 2000, 5000, 10000}) {
        const std::wstring path = TempPath(L"vexlo_grid_benchmark.txt");
        WriteGridFile(path, rows);
        const double plain = BestMilliseconds([&] { ParsePlainly(path); }, 3);
        // Each row count gets a grid of its own, so nothing held from a smaller file weighs on the
        // next; the repeated loads of one count share a grid.
        IVxlGrid* grid = VxlCreateGrid();
        grid->Create(parent, 1, WS_CHILD | WS_VISIBLE);
        MoveWindow(grid->GetHwnd(), 0, 0, 800, 600, TRUE);
        const double loaded = BestMilliseconds([&] { grid->Load(path.c_str(), L','); }, 3);
        // Milliseconds to microseconds per row: 50 ms for 10,000 rows is 5 us.
        const double perRow = loaded * 1000.0 / rows;
        if (firstPerRow == 0) firstPerRow = perRow;
        std::printf("%8d %12.2f %12.2f %8.2f %14.2f\n", rows, plain, loaded, loaded / plain, perRow);
        // The window goes first, while the reference still keeps the grid alive.
        grid->DestroyWindow();
        grid->Release();
        DeleteFileW(path.c_str());
    }
    std::printf("(linear growth keeps the cost per row about level from 1,000 to 10,000 rows)\n");
    DestroyWindow(parent);
    return 0;
}
