#pragma once
// A day and a time of day as the program shows a log's date and time: the
// user's short date, and the time without seconds.

#include <windows.h>

#include <string>

inline std::wstring ShownDate(WORD year, WORD month, WORD day)
{
    SYSTEMTIME moment{};
    moment.wYear = year;
    moment.wMonth = month;
    moment.wDay = day;
    wchar_t text[64] = {};
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &moment, nullptr, text, 64);
    return text;
}

inline std::wstring ShownTime(WORD hour, WORD minute)
{
    SYSTEMTIME moment{};
    moment.wYear = 2000;
    moment.wMonth = 1;
    moment.wDay = 1;
    moment.wHour = hour;
    moment.wMinute = minute;
    wchar_t text[64] = {};
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &moment, nullptr, text, 64);
    return text;
}
