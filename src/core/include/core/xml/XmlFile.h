#pragma once
// Whole-file reading and saving of XML documents with wide paths. Parsing
// never touches the network, loads no external DTD and substitutes no
// entities; saving never leaves a half-written file in place of a good one.

#include <libxml/tree.h>

#include <cstddef>
#include <string>

#include "core/SafeFile.h"
#include "core/tstring.h"

// The parsed document (free it with xmlFreeDoc), or null with a message in
// error (when given) naming the file and what was wrong.
xmlDocPtr LoadXmlFile(const tstring& path, tstring* error = nullptr);

// The text SaveXmlFile writes for the document; false when it could not be
// made.
bool XmlDocumentText(xmlDocPtr doc, const char* encoding, std::string& text);

// Saves the document formatted, with libxml2's tree indentation switched on
// for the save. A null encoding writes UTF-8 without an encoding
// declaration. False with a message when the file could not be written; the
// previous file is then left as it was.
bool SaveXmlFile(xmlDocPtr doc, const tstring& path, const char* encoding = nullptr, tstring* error = nullptr);

// The UTF-8 text as XML 1.0 can hold it: control characters other than tab,
// line feed and carriage return (and the non-characters U+FFFE, U+FFFF) are
// dropped, bytes that are not UTF-8 become U+FFFD. libxml2 would write them
// as they are and the whole document could not be read back.
std::string MakeXmlText(const char* utf8);
