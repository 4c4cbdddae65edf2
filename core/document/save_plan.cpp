#include "document/save_plan.h"

#include "app/vga_document.h"

namespace {

bool wanted(const Document& document, DataKind kind, SavePlanKind plan) {
    return plan == SavePlanKind::SaveAll ? document.state.changed(kind)
                                         : document.state.loaded(kind);
}

} // namespace

std::vector<std::unique_ptr<FileOperation>> planSaves(Document& document,
                                                      const FileQuestions& questions,
                                                      SavePlanKind plan) {
    std::vector<std::unique_ptr<FileOperation>> saves;
    if (wanted(document, DataKind::Maps, plan))
        saves.push_back(makeMapSave(document, document.maps.lastMapsPath(),
                                    document.maps.lastMapheadPath()));
    for (PageKind kind : {PageKind::Walls, PageKind::Sprites, PageKind::Sounds}) {
        const bool loaded = document.pageFile.isLoaded(kind);
        if (plan == SavePlanKind::CompressAll ? loaded : document.state.changed(dataKindOfPage(kind)))
            saves.push_back(makePageSave(document, kind, document.pageFile.lastPath[size_t(kind)]));
    }
    VgaPartSet parts = vgaPartsToSave(document.state, /*onlyChanged*/ plan == SavePlanKind::SaveAll);
    if (parts.any())
        saves.push_back(makeVgaSave(document, questions, parts,
                                    VgaFiles::forGraphAndHead(document.lastVgaGraph,
                                                              document.lastVgaHead)));
    if (plan == SavePlanKind::SaveAll && document.state.changed(DataKind::Music))
        saves.push_back(makeMusicSave(document, document.music.audioData()));
    return saves;
}

std::vector<std::unique_ptr<FileOperation>> planLoads(Document& document,
                                                      const FileQuestions& questions,
                                                      const LoadAllSelection& selection) {
    std::vector<std::unique_ptr<FileOperation>> loads;
    if (selection.vgaDict)
        LoadHuffman(document.graphics.dictionary(), selection.vgaDict->fullPath(),
                    document.prompter());
    if (selection.mapData)
        loads.push_back(makeMapLoad(document, questions, *selection.mapData, selection.mapHeader));
    const std::pair<const std::optional<GameFilePath>*, PageKind> pages[] = {
        {&selection.walls, PageKind::Walls},
        {&selection.sprites, PageKind::Sprites},
        {&selection.sounds, PageKind::Sounds}};
    for (const auto& [file, kind] : pages)
        if (*file)
            loads.push_back(makePageLoad(document, kind, (*file)->fullPath()));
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
