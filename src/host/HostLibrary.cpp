/*
 * Releases the mail instance and the remembered project names at shutdown; start-up needs no work.
 */
#include "host/HostLibrary.h"

#include "host/mail/VxlMAPI.h"
#include "host/projects/ProjectNames.h"

void HostInitialise() {}

void HostFinalise()
{
    CVxlMAPI::DestroyInstance();
    ForgetProjectNames();
}
