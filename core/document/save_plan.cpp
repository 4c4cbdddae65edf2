/*
 * Builds the ordered lists of file operations for Save All, Compress all and Load All. The order
 * is maps, the three page kinds, the VGA parts as one operation, then music. planSaves chooses
 * each kind from the document's changed or loaded state. It passes each candidate through a filter
 * that drops kinds whose load was partial and collects them for partialKindsSkippedText. planLoads
 * turns a Load All selection into loads and reads the VGA dictionary at once, outside the returned
 * list.
 */
#include "document/save_plan.h"

#include "app/vga_document.h"

namespace {

// SaveAll wants a kind with unsaved changes; CompressAll wants every loaded kind. Only maps are
// decided through this; pages, VGA parts and music have their own tests in planSaves.
bool wanted(const Document& document, DataKind kind, SavePlanKind plan) {
    return plan == SavePlanKind::SaveAll ? document.state.changed(kind)
                                         : document.state.loaded(kind);
}

// Lower-case names for the skipped-kinds message; a value outside the listed cases falls out of
// the switch.
const char* kindName(DataKind kind) {
    switch (kind) {
    case DataKind::Maps:
        return "maps";
    case DataKind::Walls:
        return "walls";
    case DataKind::Sprites:
        return "sprites";
    case DataKind::Sounds:
        return "sounds";
    case DataKind::Graphics:
        return "graphics";
    case DataKind::Fonts:
        return "fonts";
    case DataKind::Tile8s:
        return "tile8s";
    case DataKind::Screens:
        return "screens";
    case DataKind::Music:
        return "music";
    }
    return "";
}

} // namespace

std::vector<std::unique_ptr<FileOperation>> planSaves(Document& document,
                                                      const FileQuestions& questions,
                                                      SavePlanKind plan,
                                                      std::vector<DataKind>* skipped) {
    // A partial kind is left out, and named when it would have been written.
    auto take = [&](DataKind kind, bool wantedNow) {
        // Only a kind that would have been written is reported: under CompressAll music never
        // reaches take, and under SaveAll an unchanged partial kind stays silent.
        if (wantedNow && document.state.partial(kind)) {
            if (skipped)
                skipped->push_back(kind);
            return false;
        }
        return wantedNow;
    };
    std::vector<std::unique_ptr<FileOperation>> saves;
    // Maps write to the maps and header paths kept in document.maps.
    if (take(DataKind::Maps, wanted(document, DataKind::Maps, plan)))
        saves.push_back(
            makeMapSave(document, document.maps.lastMapsPath(), document.maps.lastMapheadPath()));
    // Pages do not use wanted(): CompressAll rewrites a loaded page even when unchanged, SaveAll
    // only a changed one, each to the path kept for its page kind.
    for (PageKind kind : {PageKind::Walls, PageKind::Sprites, PageKind::Sounds}) {
        const DataKind dataKind = dataKindOfPage(kind);
        const bool loaded = document.pageFile.isLoaded(kind);
        if (take(dataKind,
                 plan == SavePlanKind::CompressAll ? loaded : document.state.changed(dataKind)))
            saves.push_back(makePageSave(document, kind, document.pageFile.lastPath[size_t(kind)]));
    }
    // onlyChanged is true only for SaveAll.
    VgaPartSet parts =
        vgaPartsToSave(document.state, /*onlyChanged*/ plan == SavePlanKind::SaveAll);
    // Each part is kept or cleared through take in kVgaSaveOrder, so partial parts drop out and
    // are reported in that order.
    for (VgaPart part : kVgaSaveOrder)
        parts.set(part, take(dataKindOf(part), parts.has(part)));
    // All kept parts share one VGA save; with none kept there is no VGA save at all.
    if (parts.any())
        saves.push_back(
            makeVgaSave(document, questions, parts,
                        VgaFiles::forGraphAndHead(document.lastVgaGraph, document.lastVgaHead)));
    // Music is written only by SaveAll; CompressAll leaves it out without reporting it.
    if (plan == SavePlanKind::SaveAll &&
        take(DataKind::Music, document.state.changed(DataKind::Music)))
        saves.push_back(makeMusicSave(document, document.music.audioData()));
    return saves;
}

// Names are joined with commas in the order given, so {Maps, Sounds} lists "maps, sounds." before
// the advice line.
std::string partialKindsSkippedText(const std::vector<DataKind>& skipped) {
    std::string names;
    for (DataKind kind : skipped)
        names += (names.empty() ? "" : ", ") + std::string(kindName(kind));
    return "Not written, because their files could not be read whole when they were loaded: " +
           names + ".\nSave such a kind on its own if you want to keep what was read.";
}

std::vector<std::unique_ptr<FileOperation>>
planLoads(Document& document, const FileQuestions& questions, const LoadAllSelection& selection) {
    std::vector<std::unique_ptr<FileOperation>> loads;
    // The dictionary is read now rather than queued, so it is in place before any of the returned
    // loads runs.
    if (selection.vgaDict)
        LoadHuffman(document.graphics.dictionary(), selection.vgaDict->fullPath(),
                    document.prompter());
    if (selection.mapData)
        loads.push_back(makeMapLoad(document, questions, *selection.mapData, selection.mapHeader));
    // Pointers to the selection's optionals pair each page file with its kind; an empty optional
    // is passed over.
    const std::pair<const std::optional<GameFilePath>*, PageKind> pages[] = {
        {&selection.walls, PageKind::Walls},
        {&selection.sprites, PageKind::Sprites},
        {&selection.sounds, PageKind::Sounds}};
    for (const auto& [file, kind] : pages)
        if (*file)
            loads.push_back(makePageLoad(document, kind, (*file)->fullPath()));
    // Head and dictionary start as forGraph derives them from the graph file and are replaced by
    // chosen files when given. The dictionary is reread only when none was chosen, since a chosen
    // one was loaded above.
    if (selection.vgaGraph) {
        VgaFiles files = VgaFiles::forGraph(*selection.vgaGraph);
        if (selection.vgaHead)
            files.head = *selection.vgaHead;
        if (selection.vgaDict)
            files.dictionary = *selection.vgaDict;
        loads.push_back(makeVgaLoad(document, questions, VgaLoadKind::Complete, files,
                                    /*rereadDictionary*/ !selection.vgaDict));
    }
    if (selection.audioData)
        loads.push_back(makeMusicLoad(document, *selection.audioData));
    return loads;
}
