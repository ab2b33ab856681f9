/*
 * Compares a node's name regardless of case; a null on either side never matches.
 */
#include "data/files/XMLImpExp.h"

#include <cstring>

bool XmlNodeNameEquals(const xmlNode* node, const char* name)
{
    if (!node || !node->name || !name) return false;
    return _stricmp(reinterpret_cast<const char*>(node->name), name) == 0;
}
