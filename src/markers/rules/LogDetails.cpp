/*
 * Reads a named detail of a log from its source's details layer, as formatted text or as a time in
 * microseconds.
 */
#include "markers/rules/LogDetails.h"

#include "core/TextConversion.h"
#include "data/DataLayer.h"
#include "data/DataSource.h"
#include "data/DetailChannel.h"
#include "data/markers/TimeText.h"

tstring GetTextDetail(CDataSource* source, const tstring& name)
{
    tstring text;
    if (!source) return text;
    CQualifiedName id;
    id.SetW(name);
    if (auto* detail = dynamic_cast<CDetailChannel*>(source->GetDetailsLayer()->FindChannel(id))) detail->FormatValue(text);
    return text;
}

// A result of 0 can mean a missing source, a missing detail or unreadable text, as well as a real
// zero.
double GetTimeDetail(CDataSource* source, const tstring& name)
{
    double microseconds = 0;
    if (!ParseTimeValue(GetTextDetail(source, name), TF_SSHH, microseconds)) return 0;
    return microseconds;
}
