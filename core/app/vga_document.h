#pragma once
// The VGAGRAPH loads and saves as the editor runs them on its document: the loaders and savers
// say which parts they did, and these keep DocumentState's loaded and changed flags from it.

#include "app/document_state.h"
#include "vgagraph/graphics_archive.h"
#include "vgagraph/vga_load.h"
#include "vgagraph/vga_save.h"

DataKind dataKindOf(VgaPart part);
// The loaded parts.
VgaPartSet loadedVgaParts(const DocumentState& state);
// The parts the complete save writes: the loaded ones, and with onlyChanged (Save All) only
// those with unsaved changes.
VgaPartSet vgaPartsToSave(const DocumentState& state, bool onlyChanged);

// Every single-part load and the complete load disarm Save All first.
std::optional<VgaLoadJob> prepareVgaLoad(GraphicsArchive& archive, DocumentState& state,
                                         VgaLoadKind kind, const VgaFiles& files,
                                         bool rereadDictionary, Prompter& prompter,
                                         const FileChooser& chooseFile = {});
// On success the loaded parts are marked loaded and unchanged (after a complete load the
// others are marked not loaded); true when the archive took them.
bool finishVgaLoad(GraphicsArchive& archive, DocumentState& state, VgaLoadJob& job,
                   JobResult result);
JobResult loadVgaParts(GraphicsArchive& archive, DocumentState& state, VgaLoadKind kind,
                       const VgaFiles& files, bool rereadDictionary, Prompter& prompter,
                       ProgressSink& progress, const FileChooser& chooseFile = {});

// Parts that are not loaded are dropped first.
std::optional<VgaSaveJob> prepareVgaSave(GraphicsArchive& archive, const DocumentState& state,
                                         VgaPartSet parts, const VgaFiles& files,
                                         Prompter& prompter, const FileChooser& chooseFile = {});
// On success the saved parts are marked unchanged.
bool finishVgaSave(VgaSaveJob& job, JobResult result, DocumentState& state, Prompter& prompter);
JobResult saveVgaParts(GraphicsArchive& archive, DocumentState& state, VgaPartSet parts,
                       const VgaFiles& files, Prompter& prompter, ProgressSink& progress,
                       const FileChooser& chooseFile = {});
