#pragma once
// What every built-in maths plug-in is besides its calculation: default
// descriptors of its outputs written from one table and removed by one list
// of names, a name and summary from the string table, and settings edited in
// a modal dialog whose OK tells the session's maths of the change.

#include <cstddef>
#include <vector>

#include "analysis/builtinmaths/BuiltinMathsSupport.h"
#include "mathlang/items/MathPlugin.h"

class CBuiltinMathsPlugin : public CDefaultMathsPlugin {
public:
    struct Traits {
        unsigned nameId;
        unsigned summaryId;
        const builtinmaths::OutputDescriptor* descriptors;
        size_t descriptorCount;
        const char* const* outputs;
        size_t outputCount;
    };

    // The names of the outputs table.
    void GetOutputNames(std::vector<CQualifiedName>& names) override;
    tstring GetDisplayText() override;
    tstring GetPluginName() override;
    bool IsEditable() override { return true; }
    void Register() override;
    void Unregister() override;
    // The settings dialog; true (and the change told) on OK.
    bool Edit(HWND parent, IEditMathContext* context) override;

protected:
    CBuiltinMathsPlugin(const char* progId, const Traits& traits) : CDefaultMathsPlugin(progId), m_traits(traits) {}
    // Runs the plug-in's own settings dialog; true on OK.
    virtual bool RunSettingsDialog(HWND parent, IEditMathContext* context) = 0;

private:
    Traits m_traits;
};
