#include "ui/actions/UnbuiltCommands.h"

namespace {

// Command ids are the ids of their label strings, unique in the program.
const UnbuiltCommand kUnbuilt[] = {
    // The analysis profile: devices, animation and the tools' dialogs.
    {13590, "Get Logged Data... (device programs)"},
    {13650, "Start Animation (playback)"},
    {13574, "Video... (video sources)"},
    {13571, "View Device Config..."},
    {13564, "Setup Sheets..."},
    {13566, "Units..."},
    // The Add menu's components other than the time/distance graph.
    {13670, "Scatter Plot"},
    {13671, "Mixture Map"},
    {13683, "Histogram"},
    {13684, "Suspension Histogram"},
    {13685, "FFT"},
    {13677, "Video (component)"},
    // The data-select control: the device and offset dialogs and
    // the video sources.
    {13903, "View Device Config... (data-select)"},
    {13904, "Video... (data-select)"},
    {13896, "Set Offset..."},
    // The time/distance graph: the offset axis and offsets, the default
    // zoom, trace maths, export, annotations.
    {13743, "Show Data Offset Axis"},
    {13728, "Horizontal Zoom Default"},
    {13755, "Move Main Offset Left"},
    {13756, "Move Main Offset Right"},
    {13757, "Move Overlay 0 Offset Left"},
    {13758, "Move Overlay 0 Offset Right"},
    {13746, "Set Main Offset... (time/distance graph)"},
    {13747, "Set Overlay Offset..."},
    {13748, "Zero Main Offset"},
    {13749, "Zero Overlay Offset"},
    {13760, "Zero All Offsets"},
    {13759, "Turn offset axis off"},
    {13773, "Export Data..."},
    {13777, "Add Annotation..."},
    {13778, "Edit Annotation..."},
    {13779, "Remove Annotation"},
};

} // namespace

std::span<const UnbuiltCommand> UnbuiltCommands()
{
    return kUnbuilt;
}

bool IsUnbuiltCommand(int id)
{
    for (const UnbuiltCommand& command : kUnbuilt)
        if (command.id == id) return true;
    return false;
}
