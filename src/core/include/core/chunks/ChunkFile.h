#pragma once
// Chunk documents as XML files (projects, analyses, workbooks, track-manager
// files and smaller state files) and chunk access to elements of XML
// documents that others own.

#include <libxml/tree.h>

#include "core/chunks/ChunkReader.h"
#include "core/chunks/ChunkWriter.h"
#include "core/tstring.h"

class CXML10ChunkWriterRoot;

// Creates the folders up to the file's own and a root writer for the file.
// Nothing is written before the root is saved or released: callers that
// must know whether the document reached the disk use the second form and
// check CXML10ChunkWriterRoot::Save before releasing it.
bool CreateChunkFile(const tstring& path, IChunkWriter*& root);
bool CreateChunkFile(const tstring& path, CXML10ChunkWriterRoot*& root, tstring* error = nullptr);

// Reads and parses the whole file. False (root null) with a message in error
// when the file cannot be read or is not a document.
bool OpenChunkFile(const tstring& path, IChunkReader*& root, tstring* error = nullptr);

// Writers and readers over an element; releasing them destroys only the
// wrappers.
IChunkWriter* CreateNodeChunkWriter(xmlNodePtr element);
IChunkReader* CreateNodeChunkReader(xmlNodePtr element);

// Where a failed save of a root that is being released is reported (it has
// no caller left to tell). The default writes to the debugger output; the
// host sets its own. Null restores the default.
using ChunkSaveFailureHandler = void (*)(const tstring& message);
void SetChunkSaveFailureHandler(ChunkSaveFailureHandler handler);
void ReportChunkSaveFailure(const tstring& message);
