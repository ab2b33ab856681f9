#pragma once
// What the expression and table editors share about the channel an item
// produces: its sample rate choices, its descriptor in the block's data, and
// its display settings (unit, decimal places, colour), written to the
// descriptor and to the profile's override layer, with the labels of the
// overridden ones in bold.

#include <string>

#include "core/TextConversion.h"

class CChannelDescriptor;
class CMathBlock;
class CVxlComboBox;
class CVxlStatic;

// "Auto" (0) and the fixed rates, each item carrying its rate in Hz; the
// rate is selected, or "Auto" when it is none of them.
void FillRateCombo(CVxlComboBox* combo, int rate);
int GetSelectedRate(CVxlComboBox* combo);

CChannelDescriptor* FindResultDescriptor(CMathBlock* block, const CQualifiedName& name);
// A new one has the numeric defaults and the float data type.
CChannelDescriptor* FindOrCreateResultDescriptor(CMathBlock* block, const CQualifiedName& name);

// First the descriptor's own values, then the same values through the
// profile's override layer.
void WriteDisplaySettings(CChannelDescriptor* descriptor, const std::string& unit, int decimals, int colour);
void ShowOverriddenLabels(CChannelDescriptor* descriptor, CVxlStatic* unitLabel, CVxlStatic* decimalsLabel,
                          CVxlStatic* colourLabel);
