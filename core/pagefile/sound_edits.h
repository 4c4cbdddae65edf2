#pragma once
// The Sounds page's edits of the sound list as undoable steps: a new silent sound after the
// current one, removing the current sound, and a sound imported from a WAV file in place of the
// current one (or as the first sound of an empty list).

#include "pagefile/page_file.h"
#include "undo/undo_command.h"

#include <string>

// A new sound holds one silent sample.
Bytes newSoundSamples();

// The page's counter "n/count", "Size: ... bytes" and "Duration: ... secs" at `rate`.
struct SoundPageTexts {
    std::string counter, size, duration;
};
SoundPageTexts soundPageTexts(const SoundSet& sounds, size_t current, int rate);

class SoundEditCommand : public UndoCommand {
public:
    // The sound to show after the step was applied, and after it was reverted.
    virtual size_t shownAfterApply() const = 0;
    virtual size_t shownAfterRevert() const = 0;
};

class InsertSoundCommand : public SoundEditCommand {
public:
    // After sound `current`; the first sound when the list is empty.
    InsertSoundCommand(SoundSet& sounds, size_t current);
    void apply() override;
    void revert() override;
    std::string name() const override { return "Insert sound"; }
    size_t shownAfterApply() const override { return m_at; }
    size_t shownAfterRevert() const override { return m_at > 0 ? m_at - 1 : 0; }

private:
    SoundSet& m_sounds;
    size_t m_at;
};

class RemoveSoundCommand : public SoundEditCommand {
public:
    RemoveSoundCommand(SoundSet& sounds, size_t current);
    void apply() override;
    void revert() override;
    std::string name() const override { return "Remove sound"; }
    bool empty() const override { return m_at >= m_sounds.count() && !m_applied; }
    size_t shownAfterApply() const override;
    size_t shownAfterRevert() const override { return m_at; }

private:
    SoundSet& m_sounds;
    size_t m_at;
    StoredSound m_removed;
    bool m_applied = false;
};

class ImportSoundCommand : public SoundEditCommand {
public:
    // Replaces sound `current`; into an empty list the sound comes as its only one.
    ImportSoundCommand(SoundSet& sounds, size_t current, Bytes samples);
    void apply() override;
    void revert() override;
    std::string name() const override { return "Import sound"; }
    size_t shownAfterApply() const override { return m_at; }
    size_t shownAfterRevert() const override { return m_at; }

private:
    SoundSet& m_sounds;
    size_t m_at;
    bool m_intoEmptyList;
    Bytes m_samples;
    StoredSound m_replaced;
};
