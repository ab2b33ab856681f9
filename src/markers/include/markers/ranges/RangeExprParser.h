#pragma once
// The range-expression language: statements "name = expression;" and
// "expression;", expressions of integer and string literals, variables,
// calls with at least one argument, "+" and "-" (left to right) and
// parentheses. Scripts fail soft: unknown bytes are skipped, and a syntax
// error or nesting past the parser's stack ends the parse but keeps the
// statements completed before it.

#include <string>
#include <vector>

#include "markers/ranges/RangeExpression.h"

namespace ranges {

constexpr int kParseAccepted = 0;
constexpr int kParseSyntaxError = 1;
constexpr int kParseTooDeep = 2;

// Texts of names and strings longer than this many bytes are cut (at a
// character boundary).
constexpr size_t kMaxTokenText = 63;

// The most entries the parser's stack holds; a script nested deeper ends
// the parse with kParseTooDeep ("parser stack overflow").
constexpr size_t kMaxParserStack = 10000;

// Parses UTF-8 script text, appending each statement as its ";" is read.
int RangeExprParse(const std::string& script, std::vector<ExpressionPtr>& statements);

}  // namespace ranges
