/*
 * Widens a record of the old layout to the current one; bytes not covered by the old data stay
 * zero.
 */
#include "telvane/sampling/TelemetryRecord.h"

namespace telemetry {

Record FromOldLayout(const uint8_t* old)
{
    Record record{};
    std::memcpy(record.data(), old, kOldVehiclePartSize);
    for (size_t wheel = 0; wheel < 4; ++wheel) {
        std::memcpy(record.data() + kWheels + kWheelSize * wheel, old + kOldVehiclePartSize + kOldWheelSize * wheel,
                    kOldWheelSize);
    }
    return record;
}

}  // namespace telemetry
