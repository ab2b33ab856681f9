/*
 * Turns a stream of key messages into at most one toggle per held press, timed from the first
 * matching message until the release.
 */
#include "telvane/display/ActivationToggle.h"

ActivationToggle::Action ActivationToggle::OnKey(const KeyMessage& key, int64_t now, unsigned keyWord, int holdTime)
{
    const unsigned pressed = key.virtualKey + (key.shift ? 0x100u : 0u) + (key.control ? 0x200u : 0u) +
                             (key.alt ? 0x400u : 0u);
    // The second form ends a press whose modifiers were let go first.
    const bool matches = pressed == keyWord ||
                         (m_pressStart != 0 && key.virtualKey == (keyWord & 0xFF) && key.release);
    if (!matches) return kNone;
    if (key.release) {
        m_pressStart = 0;
        m_toggledInPress = false;
        return kRestartShowTime;
    }
    if (m_toggledInPress) return kNone;
    if (m_pressStart == 0) m_pressStart = now;
    const int64_t held = now - m_pressStart;
    // Time is only noticed when another message arrives: with holdTime 2 and a press begun at 100,
    // a message at 102 does nothing and one at 103 toggles.
    if (holdTime <= 0 || held > holdTime) {
        m_toggledInPress = true;
        return kToggle;
    }
    m_toggledInPress = false;
    return kNone;
}
