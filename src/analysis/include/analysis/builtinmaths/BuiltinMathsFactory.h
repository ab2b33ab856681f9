#pragma once
// The session's factory of built-in maths plug-ins: maths files name them by
// type name, in any letter case.

#include "mathlang/items/MathPlugin.h"

class CDelvarProfile;

class CBuiltinMathsFactory : public IMathPluginFactory {
public:
    // The profile (not owned; may be none) is handed to the plug-ins that
    // work on its laps or runs.
    explicit CBuiltinMathsFactory(CDelvarProfile* profile) : m_profile(profile) {}
    virtual ~CBuiltinMathsFactory() = default;

    std::unique_ptr<CMathPlugin> CreatePlugin(const char* progId) override;

private:
    CDelvarProfile* m_profile;
};
