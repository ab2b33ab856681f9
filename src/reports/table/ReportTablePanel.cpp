#include "reports/table/ReportTablePanel.h"

#include "reports/table/ReportTable.h"

COLORREF CVxlReportTablePanel::GetDefaultBackground(int output) const { return m_table->GetColor(m_backgroundRef, output); }
COLORREF CVxlReportTablePanel::GetDefaultTextColor(int output) const { return m_table->GetColor(m_textRef, output); }
