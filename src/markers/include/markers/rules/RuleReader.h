#pragma once
// The rule definitions of a profile file's "Rules" element: range rules
// with their input groups, conditions, scripts and nested rules; marker
// rules with their maths conditions; the built-in beacon, run and
// track-section rules. Elements are
// recognised by the first letter of their names (and for scripts the
// fourth, for built-in rules the ninth); unknown ones are skipped.

#include <libxml/tree.h>

#include <map>
#include <memory>

#include "core/tstring.h"

class CMarkerRule;
class CProfile;
class CRangeRuleSet;

using MarkerRuleMap = std::map<tstring, std::unique_ptr<CMarkerRule>>;

// Adds the rules defined under the element to the two sets; a rule whose
// name its set already holds is dropped with everything inside it. Built-in
// range rules are those of the profile's kind, working for the profile (none
// without one). Built-in rules that are skipped are reported, a line each, in
// warnings when given.
void ReadRules(xmlNodePtr rules, CRangeRuleSet& rangeRules, MarkerRuleMap& markerRules, CProfile* profile = nullptr,
               tstring* warnings = nullptr);

// The text of the element's first child node, as wide text; empty without.
tstring FirstChildText(xmlNodePtr element);
// Without leading and trailing blanks, tabs and line ends.
tstring TrimmedText(const tstring& text);
