/*
 * Two visitors walk a parsed expression: one marks channel names bold in a format array, the other
 * adds a missing unit in brackets behind the first constant or channel that lacks one. Token
 * positions count UTF-8 bytes while the formats count wide characters, so the highlighter converts
 * between them.
 */
#include "analysis/maths/ExpressionVisitors.h"

#include "analysis/maths/ExpressionEdit.h"
#include "core/TextConversion.h"

#include <algorithm>

// Converts the prefix and takes its length: in "é+a" the byte offset 3 gives 2, as "é" takes two
// bytes.
int WideOffsetOf(const std::string& text, int byteOffset)
{
    if (byteOffset <= 0) return 0;
    const size_t end = std::min(static_cast<size_t>(byteOffset), text.size());
    return static_cast<int>(FromUtf8(text.substr(0, end)).size());
}

void CSyntaxHilightVisitor::VisitChannelNode(CChannelNode* node)
{
    const MathToken& token = node->GetToken();
    if (token.position < 0 || token.length <= 0) return;
    const size_t end = std::min(m_formats.size(), static_cast<size_t>(WideOffsetOf(m_text, token.position + token.length)));
    for (size_t i = static_cast<size_t>(WideOffsetOf(m_text, token.position)); i < end; ++i)
        m_formats[i] = std::max(m_formats[i], static_cast<unsigned char>(CExpressionEdit::kBold));
}

void CInsertUnitsVisitor::VisitConstNode(CConstNode* node)
{
    std::string unit;
    const bool hasUnit = node->GetUnitText(unit, true);
    Insert(node->GetToken(), node->GetUnitToken(), hasUnit, unit);
}

void CInsertUnitsVisitor::VisitChannelNode(CChannelNode* node)
{
    std::string unit;
    const bool hasUnit = node->GetUnitText(unit, true);
    Insert(node->GetToken(), node->GetUnitToken(), hasUnit, unit);
}

void CInsertUnitsVisitor::Insert(const MathToken& reference, const MathToken& written, bool hasUnit,
                                 const std::string& unit)
{
    // One insertion per visitor, because it shifts the tokens behind it; a written position of 0
    // or more means the unit is already there.
    if (m_inserted > 0 || written.position >= 0 || !hasUnit || unit.empty() || reference.position < 0) return;
    const size_t at = static_cast<size_t>(reference.position + reference.length);
    if (at > m_text.size()) return;
    const std::string inserted = " [" + unit + "]";
    m_text.insert(at, inserted);
    m_position = static_cast<int>(at);
    m_inserted = static_cast<int>(inserted.size());
}
