#pragma once
// Resource ids of Vexlo.VivizOvi.dll's own resources.

#define IDI_VIVIZOVI_PLUGIN 6011
