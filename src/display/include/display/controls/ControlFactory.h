#pragma once
// Which component class each type name makes. The libraries that build the
// components register them at start-up: gauges with the containers' own
// factory, the other kinds with the worksheet's. Type names are compared
// ignoring case.
#include <functional>
#include <string>
#include <vector>

class IControl;
class IControlContainer;

// Makes a new component with one reference; the container that asks is
// passed so that a kind can take its hosting worksheet.
using ControlCreator = std::function<IControl*(IControlContainer* container)>;

enum class ControlFactoryGroup { Gauges, Worksheet };

// Replaces an earlier registration of the name in the group.
void RegisterControlType(ControlFactoryGroup group, const char* typeName, ControlCreator creator);
void UnregisterControlType(ControlFactoryGroup group, const char* typeName);
// Null for a name that the group does not know.
const ControlCreator* FindControlCreator(ControlFactoryGroup group, const char* typeName);
// The worksheet's kinds, then the gauges, in order of registration.
std::vector<std::string> GetRegisteredControlTypes();
// Forgets every registration (the display library's finalisation).
void ClearControlTypes();
