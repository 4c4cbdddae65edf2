#pragma once
// Which OPL2 channels the Music page has muted: "Solo" keeps only the shown channel, "Mute this
// channel" silences the shown one. Each change returns the calls for the player library.

#include <array>
#include <optional>
#include <vector>

struct MuteCall {
    int channel; // 0..8
    bool mute;
    bool operator==(const MuteCall&) const = default;
};

class ChannelMix {
public:
    static constexpr int kChannels = 9;

    bool muted(int channel) const { return m_muted.at(size_t(channel)); }
    std::optional<int> solo() const { return m_solo; }

    // On: every channel but the shown one is muted and the shown one unmuted. Off: all nine are
    // unmuted.
    std::vector<MuteCall> setSolo(int shownChannel, bool on);
    std::vector<MuteCall> setMuted(int shownChannel, bool mute);
    // Back to nothing muted, without calls (a new page or a new driver).
    void reset();

    // The check boxes for the channel now shown.
    bool soloChecked(int shownChannel) const { return m_solo == shownChannel; }
    bool muteChecked(int shownChannel) const { return muted(shownChannel); }

private:
    std::array<bool, kChannels> m_muted{};
    std::optional<int> m_solo;
};
