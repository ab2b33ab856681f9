#pragma once
// Rounding, absolute value, near-equality and significant-digit formatting
// shared by the edit fields, displays, maths and reports.

#include <string>

// Nearest whole value, ties to even, whatever rounding mode is in force.
double RoundToNearest(double value);

// The value when it is greater than 0, otherwise its negation.
double AbsValue(double value);

// True when the values lie strictly less than 1e-6 apart (absolute tolerance).
bool IsNearlyEqual(double a, double b);

// The value with at most the given number of significant digits and no
// trailing zeros ("1234.57", "0.05", "1.23E-04" when exponent form is allowed).
std::string FormatSignificantDigits(double value, int digits, bool exponentAllowed);
