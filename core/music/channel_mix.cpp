/*
 * Keeps a mute flag per OPL2 channel and the solo channel, and turns each change into the
 * per-channel mute calls for the player library.
 */
#include "music/channel_mix.h"

std::vector<MuteCall> ChannelMix::setSolo(int shownChannel, bool on) {
    std::vector<MuteCall> calls;
    for (int channel = 0; channel < kChannels; ++channel) {
        const bool mute = on && channel != shownChannel;
        m_muted[size_t(channel)] = mute;
        calls.push_back({channel, mute});
    }
    m_solo = on ? std::optional<int>(shownChannel) : std::nullopt;
    return calls;
}

std::vector<MuteCall> ChannelMix::setMuted(int shownChannel, bool mute) {
    // at() throws for a channel outside 0..8; the solo choice is left as it is.
    m_muted.at(size_t(shownChannel)) = mute;
    return {{shownChannel, mute}};
}

void ChannelMix::reset() {
    m_muted.fill(false);
    m_solo.reset();
}
