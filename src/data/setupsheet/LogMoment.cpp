#include "data/setupsheet/LogMoment.h"

#include "core/TextConversion.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"

DetailDate ReadDetailDate(CDataSource* source, const wchar_t* name, unsigned long part, DATE& value)
{
    value = 0;
    if (!source) return DetailDate::Missing;
    auto* detail = dynamic_cast<CDetailChannel*>(source->GetDetailsLayer()->FindChannel(CQualifiedName(name)));
    if (!detail) return DetailDate::Missing;
    tstring text;
    detail->FormatValue(text);
    if (text.empty()) return DetailDate::Missing;
    // The log reader wrote the text in the user's own date and time format,
    // so it is read back the same way.
    DATE parsed = 0;
    if (FAILED(VarDateFromStr(const_cast<OLECHAR*>(text.c_str()), LOCALE_USER_DEFAULT, part, &parsed)))
        return DetailDate::Unreadable;
    value = parsed;
    return DetailDate::Read;
}

bool ReadLogMoment(CDataSource* source, DATE& moment)
{
    moment = 0;
    DATE date = 0, time = 0;
    const DetailDate dateRead = ReadDetailDate(source, L"Log Date", VAR_DATEVALUEONLY, date);
    const DetailDate timeRead = ReadDetailDate(source, L"Log Time", VAR_TIMEVALUEONLY, time);
    if (dateRead == DetailDate::Unreadable || timeRead == DetailDate::Unreadable) return false;
    moment = date + time;
    return true;
}
