#pragma once
// String-table ids of the controls' messages (res/ui.rc).

constexpr unsigned kIdsInvalidCharacters = 50;
constexpr unsigned kIdsInvalidFormat = 51;
constexpr unsigned kIdsFloatCharacters = 52;
constexpr unsigned kIdsIntCharacters = 53;
constexpr unsigned kIdsFloatRange = 54;
constexpr unsigned kIdsIntRange = 55;
