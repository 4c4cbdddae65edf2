/*
 * Builds the Sounds page's status texts and its three undoable list edits. Each edit holds a
 * reference to the SoundSet and the index it works at, fixed in the constructor. apply() and
 * revert() must alternate, starting with apply(), because revert() undoes exactly what the last
 * apply() did, using the stored index and the saved sound.
 */
#include "pagefile/sound_edits.h"

#include <cstdio>

Bytes newSoundSamples() {
    // Brace initialisation gives a single sample of 128, the middle value that the wave view draws
    // as silence.
    return Bytes{128};
}

SoundPageTexts soundPageTexts(const SoundSet& sounds, size_t current, int rate) {
    if (sounds.count() == 0)
        return {"", "Size: N/A", "Duration: N/A"};
    // A stale index is clamped to the last sound; a rate of 0 or less shows 0.000 secs rather than
    // dividing by zero.
    current = std::min(current, sounds.count() - 1);
    const size_t length = sounds.sounds[current].size();
    char counter[32], size[48], duration[64];
    std::snprintf(counter, sizeof counter, "%u/%u", unsigned(current + 1),
                  unsigned(sounds.count()));
    std::snprintf(size, sizeof size, "Size: %i bytes", int(length));
    std::snprintf(duration, sizeof duration, "Duration: %0.3f secs",
                  rate > 0 ? double(length) / double(rate) : 0.0);
    return {counter, size, duration};
}

InsertSoundCommand::InsertSoundCommand(SoundSet& sounds, size_t current)
    : m_sounds(sounds), m_at(sounds.count() == 0 ? 0 : std::min(current, sounds.count() - 1) + 1) {}

void InsertSoundCommand::apply() {
    m_sounds.insert(m_at, {newSoundSamples(), std::nullopt});
}

void InsertSoundCommand::revert() {
    m_sounds.take(m_at);
}

RemoveSoundCommand::RemoveSoundCommand(SoundSet& sounds, size_t current)
    : m_sounds(sounds), m_at(current) {}

void RemoveSoundCommand::apply() {
    // An index past the end makes apply() a no-op and leaves m_applied false, so revert() inserts
    // nothing.
    if (m_at >= m_sounds.count())
        return;
    m_removed = m_sounds.take(m_at);
    m_applied = true;
}

void RemoveSoundCommand::revert() {
    if (m_applied)
        m_sounds.insert(m_at, m_removed);
    m_applied = false;
}

size_t RemoveSoundCommand::shownAfterApply() const {
    return m_sounds.count() == 0 ? 0 : std::min(m_at, m_sounds.count() - 1);
}

ImportSoundCommand::ImportSoundCommand(SoundSet& sounds, size_t current, Bytes samples)
    : m_sounds(sounds), m_at(sounds.count() == 0 ? 0 : std::min(current, sounds.count() - 1)),
      m_intoEmptyList(sounds.count() == 0), m_samples(std::move(samples)) {}

void ImportSoundCommand::apply() {
    if (m_intoEmptyList)
        m_sounds.insert(0, {m_samples, std::nullopt});
    else
        m_replaced = m_sounds.replace(m_at, m_samples);
}

void ImportSoundCommand::revert() {
    if (m_intoEmptyList) {
        m_sounds.take(0);
        return;
    }
    // revert() removes the imported sound and puts the saved one back in the same place.
    m_sounds.take(m_at);
    m_sounds.insert(m_at, m_replaced);
}
