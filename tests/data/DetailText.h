#pragma once
// A log's detail (venue, driver, fastest lap...) as the program shows it.
#include "core/tstring.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"

// The detail's text; "<none>" when the log has no such detail.
inline tstring DetailText(CDataSource* source, const CQualifiedName& name)
{
    auto* detail = dynamic_cast<CDetailChannel*>(source->GetDetailsLayer()->FindChannel(name));
    if (!detail) return L"<none>";
    tstring text;
    detail->FormatValue(text);
    return text;
}

inline tstring DetailText(CDataSource* source, const char* name)
{
    return DetailText(source, CQualifiedName(name));
}

inline tstring DetailText(CDataSource* source, const wchar_t* name)
{
    CQualifiedName id;
    id.SetW(name);
    return DetailText(source, id);
}
