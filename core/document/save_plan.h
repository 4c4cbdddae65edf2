#pragma once
// Which loads Load All runs and which saves Save All and Compress all run, in one order, for the
// editor and the command-line tool alike.

#include "app/load_all_scan.h"
#include "document/document.h"
#include "document/file_operation.h"

#include <memory>
#include <string>
#include <vector>

enum class SavePlanKind {
    SaveAll,     // every kind with unsaved changes
    CompressAll, // every loaded kind but music, written again with the current settings
};

// The saves, each writing to the files its kind was loaded from. A kind whose load was partial
// is never written by a plan; *skipped (when given) receives the kinds left out for that.
std::vector<std::unique_ptr<FileOperation>> planSaves(Document& document,
                                                      const FileQuestions& questions,
                                                      SavePlanKind plan,
                                                      std::vector<DataKind>* skipped = nullptr);

// The message naming the kinds a plan left out because their loads were partial.
std::string partialKindsSkippedText(const std::vector<DataKind>& skipped);

// The loads of Load All for the chosen files; kinds without a file are passed over.
// The dictionary is read first, so that VGAGRAPH need not read it again.
std::vector<std::unique_ptr<FileOperation>>
planLoads(Document& document, const FileQuestions& questions, const LoadAllSelection& selection);
