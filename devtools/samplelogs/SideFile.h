#pragma once
// A side file as the log writers left it, edited as its user would edit it
// in the program: text put in before an element, the beacons named.

#include <string>

class SideFileText {
public:
    // False when the file cannot be read.
    bool Read(const std::string& path);
    // Puts the text before the first occurrence of the anchor; false when
    // there is none.
    bool InsertBefore(const std::string& anchor, const std::string& text);
    // Details put in before the end of the "Details" element.
    bool AddDetails(const std::string& details);
    // The beacons in order "Manual.1", "Manual.2"..., as a user's inserted
    // beacons are named (the writer gives them all one name).
    void NumberBeacons();
    bool Write(const std::string& path) const;

private:
    std::string m_text;
};
