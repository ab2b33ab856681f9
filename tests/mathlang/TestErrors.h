#pragma once
// An error sink over two fields, as the evaluator keeps them.

#include "mathlang/functions/MathCallContext.h"

class TestErrors : public IMathError {
public:
    int GetError() override { return code; }
    void SetError(int value) override { code = value; }
    tstring GetErrorText() override { return text; }
    void SetErrorText(const tstring& value) override { text = value; }

    int code = 0;
    tstring text;
};
