#pragma once
// The channel names offered while a quoted name in an expression is unknown
// or unterminated: the partial name becomes a filter of words, and a channel
// passes when each word starts one of the words of its name.

#include <string>

#include "core/tstring.h"

class CChannelProfile;
class IUnit;

// The part of the expression a completion replaces (character positions).
struct CompletionRange {
    int start = 0;
    int end = 0;
    bool IsEmpty() const { return start >= end; }
};

// The filter for the partial name that the range covers in the text: only
// the part after its last ":" (the range start moves past it), characters
// other than letters, digits and blanks dropped, and every blank a word
// separator (a line feed).
tstring MakeCompletionFilter(const tstring& text, CompletionRange& range);

// Empty filters pass every name; otherwise every word of the filter occurs
// in the name, letter case ignored, at the start of one of its words.
bool PassesCompletionFilter(const tstring& filter, const tstring& name);

// Where the offered names go: one call per name not offered before.
class ICompletionSink {
public:
    virtual void AddName(const tstring& name, IUnit* unit) = 0;

protected:
    ~ICompletionSink() = default;
};

// Offers the channels of the profile's active log that pass the filter: its
// main layer, then "Details" and "SetupSheet". Text details are offered from
// the setup sheet only. A name is offered once.
void CollectCompletions(CChannelProfile* profile, const tstring& filter, ICompletionSink& sink);

class CChannel;

// How an expression refers to a channel: its name in single quotes, then a
// blank and its display unit in brackets when its descriptor has one.
tstring ChannelReferenceText(CChannel* channel);
