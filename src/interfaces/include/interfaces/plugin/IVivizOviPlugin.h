#pragma once
// The track manager plug-in's track services, asked of the plug-in named
// "Vexlo.VivizOvi" with QueryInterface.

#include <objbase.h>

#include "interfaces/plugin/Track.h"

MIDL_INTERFACE("1EA0064B-EECE-416E-A3EA-F43777EE6F15")
IVivizOviPlugin : public IUnknown {
    // A new empty track; the caller owns it.
    virtual ITrack* STDMETHODCALLTYPE NewTrack() = 0;
    // The track read from the file (".vt2" or ".VP1", by the extension);
    // none when the file is missing or unreadable. The caller owns it.
    virtual ITrack* STDMETHODCALLTYPE OpenTrack(const wchar_t* path) = 0;
    // The CRC-32 of the whole file.
    virtual bool STDMETHODCALLTYPE GetFileChecksum(const wchar_t* path, int* checksum) = 0;
};
__CRT_UUID_DECL(IVivizOviPlugin, 0x1ea0064b, 0xeece, 0x416e, 0xa3, 0xea, 0xf4, 0x37, 0x77, 0xee, 0x6f, 0x15)

// The name under which the host finds the track manager plug-in.
inline constexpr const wchar_t* kTrackManagerPluginName = L"Vexlo.VivizOvi";
