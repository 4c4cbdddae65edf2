#pragma once
// The VGAGRAPH set a command works on: the one Load All would load, read whole.

#include "cli_registry.h"
#include "vgagraph/graphics_archive.h"

#include <memory>
#include <optional>

struct LoadedVgaSet {
    GraphicsArchive archive;
    VgaPartSet parts;
    VgaFiles files;
};

// The selected VGAGRAPH with the selected VGAHEAD and VGADICT (or their siblings); nothing when
// the folder has no VGAGRAPH of the chosen extension.
std::optional<VgaFiles> selectedVgaFiles(const CliContext& context);
// Nothing when the set cannot be read whole (the loader has printed why).
std::unique_ptr<LoadedVgaSet> loadVgaSet(CliContext& context);
