#pragma once
// Walks over the parse tree of an expression for its editor: the channel
// references drawn bold, and the first reference written without its unit
// given one (" [unit]" right after it), which the editor repeats until every
// channel and constant reference carries its unit.

#include <string>
#include <vector>

#include "mathlang/syntax/MathNode.h"

// The edit's character position of a byte offset into the UTF-8 text.
int WideOffsetOf(const std::string& text, int byteOffset);

// Marks the characters of every channel reference bold in the formats of
// the edit's characters (the colour unchanged).
class CSyntaxHilightVisitor : public CMathNodeVisitor {
public:
    CSyntaxHilightVisitor(std::vector<unsigned char>& formats, const std::string& text) : m_formats(formats), m_text(text) {}
    void VisitChannelNode(CChannelNode* node) override;

private:
    std::vector<unsigned char>& m_formats;
    const std::string& m_text;
};

class CInsertUnitsVisitor : public CMathNodeVisitor {
public:
    explicit CInsertUnitsVisitor(std::string& text) : m_text(text) {}
    void VisitConstNode(CConstNode* node) override;
    void VisitChannelNode(CChannelNode* node) override;

    // Bytes inserted (0 until a unit was inserted) and where (-1 until then).
    int GetInserted() const { return m_inserted; }
    int GetPosition() const { return m_position; }

private:
    void Insert(const MathToken& reference, const MathToken& written, bool hasUnit, const std::string& unit);

    std::string& m_text;
    int m_inserted = 0;
    int m_position = -1;
};
