#pragma once
// The logging switch the driver flips by holding a key: a key word matched
// against the key and its modifiers, and a hold time in whole seconds.

#include <cstdint>

struct KeyMessage {
    unsigned virtualKey = 0;
    bool release = false;   // bit 31 of the message's key data
    bool shift = false;
    bool control = false;
    bool alt = false;
};

class ActivationToggle {
public:
    enum Action { kNone, kRestartShowTime, kToggle };

    // One keyboard message at calendar time `now` (seconds).
    Action OnKey(const KeyMessage& key, int64_t now, unsigned keyWord, int holdTime);
    void Reset()
    {
        m_pressStart = 0;
        m_toggledInPress = false;
    }

private:
    int64_t m_pressStart = 0;
    bool m_toggledInPress = false;
};
