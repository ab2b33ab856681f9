#pragma once
// Scripts run over a log of the expression tests with its automation object
// as "Source", and the script's values read back.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LateBound.h"
#include "ScriptHost.h"
#include "core/TextConversion.h"
#include "eval/ExpressionTestLog.h"
#include "platform/com/ComPtr.h"

class SourceScript : public ExpressionLogTest {
protected:
    // Runs the statements with the log's own automation object as "Source".
    std::unique_ptr<ScriptHost> Run(const wchar_t* code)
    {
        m_source->productObject = true;
        platform::ComPtr<IDispatch> source;
        source.Attach(m_source->GetAutomationObject());
        std::unique_ptr<ScriptHost> host = ScriptHost::CreateVBScript();
        if (!host || !source) return nullptr;
        host->AddObject(L"Source", source.Get());
        const HRESULT hr = host->Run(code);
        EXPECT_EQ(S_OK, hr) << ToUtf8(host->LastError());
        return host;
    }
    std::wstring Text(ScriptHost& host, const wchar_t* name)
    {
        Variant value;
        EXPECT_EQ(S_OK, host.Global(name, value)) << ToUtf8(name);
        return value.Text();
    }
};
