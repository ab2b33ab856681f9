/*
 * Starts and stops the channels library: initialising registers its controls by name and installs
 * the dialog that edits a descriptor, and finalising removes that hook and frees the data the
 * library shares.
 */
#include "channels/ChannelsLibrary.h"

#include "channels/ChannelColors.h"
#include "channels/controls/ChannelEditText.h"
#include "channels/controls/DataTypeCombo.h"
#include "channels/dialogs/ChannelColumns.h"
#include "channels/dialogs/ChannelDescriptorDialog.h"
#include "channels/dialogs/ChannelSelectDialog.h"
#include "channels/views/ChannelView.h"
#include "data/ChannelDescriptor.h"
#include "ui/window/CtrlFactory.h"

namespace {

bool EditDescriptor(HWND owner, CChannelDescriptor* descriptor, CChannel* channel)
{
    CChannelDescriptorDialog dialog;
    dialog.SetDescriptor(descriptor);
    dialog.SetChannel(channel);
    // Any ending but OK counts as no edit.
    return dialog.DoModal(owner) == CChannelDescriptorDialog::kEndedByOK;
}

} // namespace

void RegisterChannelControls(CVxlCtrlFactoryImpl& factory)
{
    factory.Register<CChannelEditText>("CChannelEditText");
    factory.Register<CDataTypeCombo>("CDataTypeCombo");
    factory.Register<CChannelView>("CChannelView");
}

void ChannelsInitialise()
{
    RegisterChannelControls(*GetCtrlFactory());
    SetDescriptorEditor(&EditDescriptor);
}

void ChannelsFinalise()
{
    // The editor is taken out first, so no new dialog can be opened through it while the shared
    // data goes.
    SetDescriptorEditor(nullptr);
    CChannelSelectDialog::FreeLastSearchText();
    channels_detail::FreeColumnTable();
    channels_detail::FreeDefaultChannelColors();
}
