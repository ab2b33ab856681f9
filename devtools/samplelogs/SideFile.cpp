/*
 * Holds a whole side file in memory and edits it by plain text search, so anchors must match its
 * indentation exactly; nothing reaches the disk until Write.
 */
#include "SideFile.h"

#include <fstream>
#include <sstream>

bool SideFileText::Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream read;
    read << in.rdbuf();
    m_text = read.str();
    return true;
}

bool SideFileText::InsertBefore(const std::string& anchor, const std::string& text)
{
    const size_t at = m_text.find(anchor);
    if (at == std::string::npos) return false;
    // The anchor moves behind the new text, so repeated calls add their texts in call order.
    m_text.insert(at, text);
    return true;
}

bool SideFileText::AddDetails(const std::string& details)
{
    return InsertBefore("    </Details>", details);
}

void SideFileText::NumberBeacons()
{
    const std::string beacon = "ClassName=\"BCN\" Name=\"";
    int number = 0;
    for (size_t at = m_text.find(beacon); at != std::string::npos; at = m_text.find(beacon, at)) {
        at += beacon.size();
        const size_t end = m_text.find('"', at);
        if (end == std::string::npos) return;
        const std::string name = "Manual." + std::to_string(++number);
        m_text.replace(at, end - at, name);
        // Resumes after the new name, whose length may differ from the old one's.
        at += name.size();
    }
}

bool SideFileText::Write(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << m_text;
    return static_cast<bool>(out);
}
