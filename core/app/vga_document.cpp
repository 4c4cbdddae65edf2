/*
 * Wraps the archive-level VGAGRAPH load and save calls (the overloads without a DocumentState) and
 * keeps DocumentState's per-kind loaded, locked, changed and partial flags in step with what those
 * calls report. The load wrappers clear loadAllUsed before delegating, and applyLoaded then turns
 * the returned VgaLoaded into flags. The save wrappers narrow the requested parts to loaded ones
 * before the save, and clear the locked and changed flags after it succeeds. Every walk over parts
 * follows kVgaSaveOrder, and dataKindOf translates each VgaPart into the DataKind that the state
 * is indexed by.
 */
#include "app/vga_document.h"

namespace {

// Sets the loaded flag as given and always clears locked and changed, so a part that was just
// loaded or dropped has no pending edits.
void markLoaded(DocumentState& state, VgaPart part, bool loaded) {
    const DataKind kind = dataKindOf(part);
    state.setLoaded(kind, loaded);
    state.setLocked(kind, false);
    state.setChanged(kind, false);
}

// Leaves the loaded flag alone and resets only the parts in the set.
void markSaved(DocumentState& state, VgaPartSet parts) {
    for (VgaPart part : kVgaSaveOrder) {
        if (!parts.has(part))
            continue;
        state.setLocked(dataKindOf(part), false);
        state.setChanged(dataKindOf(part), false);
    }
}

// A part in the result becomes loaded, and partial unless the load was complete. A missing part is
// dropped only when replacedAll is set. Example: a fonts-only load leaves the graphics flags
// untouched, while a replacing load without tile8s marks Tile8s not loaded.
void applyLoaded(DocumentState& state, const VgaLoaded& loaded) {
    for (VgaPart part : kVgaSaveOrder) {
        if (loaded.parts.has(part)) {
            markLoaded(state, part, true);
            state.setPartial(dataKindOf(part), !loaded.complete);
        } else if (loaded.replacedAll) {
            markLoaded(state, part, false);
            state.setPartial(dataKindOf(part), false);
        }
    }
}

} // namespace

// VgaPart::Pictures corresponds to DataKind::Graphics; the other parts share their names with
// their kinds.
DataKind dataKindOf(VgaPart part) {
    switch (part) {
    case VgaPart::Pictures:
        return DataKind::Graphics;
    case VgaPart::Fonts:
        return DataKind::Fonts;
    case VgaPart::Tile8s:
        return DataKind::Tile8s;
    case VgaPart::Screens:
        return DataKind::Screens;
    }
    return DataKind::Graphics;
}

VgaPartSet loadedVgaParts(const DocumentState& state) {
    VgaPartSet parts;
    for (VgaPart part : kVgaSaveOrder)
        parts.set(part, state.loaded(dataKindOf(part)));
    return parts;
}

// Example: with Pictures loaded and changed, Fonts loaded and unchanged, and Screens not loaded,
// onlyChanged false gives {Pictures, Fonts} and onlyChanged true gives {Pictures}.
VgaPartSet vgaPartsToSave(const DocumentState& state, bool onlyChanged) {
    VgaPartSet parts;
    for (VgaPart part : kVgaSaveOrder) {
        const DataKind kind = dataKindOf(part);
        parts.set(part, state.loaded(kind) && (!onlyChanged || state.changed(kind)));
    }
    return parts;
}

std::optional<VgaLoadJob> prepareVgaLoad(GraphicsArchive& archive, DocumentState& state,
                                         VgaLoadKind kind, const VgaFiles& files,
                                         bool rereadDictionary, Prompter& prompter,
                                         const FileChooser& chooseFile) {
    // Cleared before delegating, so it stays cleared even when the preparation fails or is
    // cancelled.
    state.loadAllUsed = false;
    return prepareVgaLoad(archive, kind, files, rereadDictionary, prompter, chooseFile);
}

bool finishVgaLoad(GraphicsArchive& archive, DocumentState& state, VgaLoadJob& job,
                   JobResult result) {
    // With no result from the archive the state is left as it was.
    std::optional<VgaLoaded> loaded = finishVgaLoad(archive, job, result);
    if (!loaded)
        return false;
    applyLoaded(state, *loaded);
    return true;
}

JobResult loadVgaParts(GraphicsArchive& archive, DocumentState& state, VgaLoadKind kind,
                       const VgaFiles& files, bool rereadDictionary, Prompter& prompter,
                       ProgressSink& progress, const FileChooser& chooseFile) {
    state.loadAllUsed = false;
    std::optional<VgaLoaded> loaded;
    // The flags follow the out-parameter, not the returned JobResult: whenever loaded is filled,
    // it is applied.
    const JobResult result = loadVgaParts(archive, kind, files, rereadDictionary, prompter,
                                          progress, chooseFile, &loaded);
    if (loaded)
        applyLoaded(state, *loaded);
    return result;
}

std::optional<VgaSaveJob> prepareVgaSave(GraphicsArchive& archive, const DocumentState& state,
                                         VgaPartSet parts, const VgaFiles& files,
                                         Prompter& prompter, const FileChooser& chooseFile) {
    // parts is a copy, so dropping the unloaded parts here does not change the caller's set.
    for (VgaPart part : kVgaSaveOrder)
        if (!state.loaded(dataKindOf(part)))
            parts.set(part, false);
    return prepareVgaSave(archive, parts, files, prompter, chooseFile);
}

// The state changes only after the archive-level finish succeeds, and it uses job.parts, which is
// the set as narrowed by prepareVgaSave.
bool finishVgaSave(VgaSaveJob& job, JobResult result, DocumentState& state, Prompter& prompter) {
    if (!finishVgaSave(job, result, prompter))
        return false;
    markSaved(state, job.parts);
    return true;
}

JobResult saveVgaParts(GraphicsArchive& archive, DocumentState& state, VgaPartSet parts,
                       const VgaFiles& files, Prompter& prompter, ProgressSink& progress,
                       const FileChooser& chooseFile) {
    std::optional<VgaSaveJob> job =
        prepareVgaSave(archive, state, parts, files, prompter, chooseFile);
    if (!job)
        return JobResult::Failure;
    // Runs the save on this thread through runJobHere. finishVgaSave is called whatever the
    // result, and if it returns false the whole call reports Failure.
    JobResult result = runJobHere([&](JobContext& context) { return runVgaSave(*job, context); },
                                  progress, prompter);
    if (!finishVgaSave(*job, result, state, prompter))
        return JobResult::Failure;
    return result;
}
