#pragma once
// The edits of the map set as a whole: a map inserted, deleted or replaced by an imported one.
// Each is one step of the map history and puts the set back exactly when undone (planes,
// headers, names, the third plane, the current map, the highest index).

#include "document/document.h"
#include "maps/map_set.h"
#include "undo/undo_command.h"

#include <filesystem>
#include <memory>

// "Insert map": an empty map after the current one (the first map of an empty set).
// Nothing (with the message) when the set already holds 500 maps.
std::unique_ptr<UndoCommand> makeInsertMapCommand(Document& document);
// "Delete map": the current map; nothing (with the message) when it is the only one.
std::unique_ptr<UndoCommand> makeDeleteMapCommand(Document& document);
// "Import map": the current map replaced by a ".MAP" file; nothing when the import was refused
// or cancelled (the file's messages were shown).
std::unique_ptr<UndoCommand> makeImportMapCommand(Document& document,
                                                  const std::filesystem::path& path);

// The same, pushed onto the document's map history; false when nothing changed.
bool insertMap(Document& document);
bool deleteMap(Document& document);
bool importMapFile(Document& document, const std::filesystem::path& path);
