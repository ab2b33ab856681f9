// A stand-in demo program: appends "started" to the file named by
// VEXLO_DEMO_LOG, stays VEXLO_DEMO_MS milliseconds (0 when unset), then
// appends "ended".
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

void Note(const char* what)
{
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("VEXLO_DEMO_LOG", path, MAX_PATH)) return;
    if (FILE* file = std::fopen(path, "ab")) {
        std::fprintf(file, "%s\n", what);
        std::fclose(file);
    }
}

} // namespace

int main()
{
    Note("started");
    char ms[16] = {};
    if (GetEnvironmentVariableA("VEXLO_DEMO_MS", ms, sizeof(ms))) Sleep(std::strtoul(ms, nullptr, 10));
    Note("ended");
    return 0;
}
