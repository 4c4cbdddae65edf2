/*
 * Loads the music player library at run time and resolves its functions into member pointers.
 * While m_loaded is false, every play call does nothing and position() returns 0. load() opens the
 * library and passes bind() a resolver that looks names up in it; bind() can also be given another
 * resolver. A successful bind starts the player and registers the window for the song-ended
 * message. unload() shuts the player down before releasing the library.
 */
#include "music/imf_player_binding.h"

#include "app/definition_folders.h"

#include <QCoreApplication>

namespace {

const char* const kNewVersionText = "Please download a new version of IMFLib!";

} // namespace

QString ImfPlayerBinding::defaultLibraryPath() {
    // Next to the program in the build folder and a portable copy; under lib/ once installed.
    const std::filesystem::path folder =
        programLibraryFolder(QCoreApplication::applicationDirPath().toStdString());
    // The name has no file extension; QLibrary tries the platform's library suffixes when loading.
    return QString::fromStdString((folder / "imflib").string());
}

bool ImfPlayerBinding::load(Prompter& prompter, QObject* window, const QString& path) {
    // Any player and library already loaded are shut down before another is opened.
    unload();
    m_library.setFileName(path);
    if (!m_library.load()) {
        prompter.tell("Tessarand", "IMFLIB.DLL not found!");
        return false;
    }
    if (bind(prompter, window, [this](const char* name) { return m_library.resolve(name); }))
        return true;
    // Binding failed, so the library that was just opened is released.
    m_library.unload();
    return false;
}

bool ImfPlayerBinding::bind(Prompter& prompter, QObject* window, const Resolver& resolve) {
    // This call also covers bind() being called directly with its own resolver.
    unload();
    // Older players lack the last two. Any missing function leaves the page without driver.
    struct Entry {
        const char* name;
        QFunctionPointer* target;
    } entries[] = {
        {"InitIMFPlayer", reinterpret_cast<QFunctionPointer*>(&m_init)},
        {"SetIMFEndedEvent", reinterpret_cast<QFunctionPointer*>(&m_setEndedEvent)},
        {"StartIMFMusic", reinterpret_cast<QFunctionPointer*>(&m_start)},
        {"PauseIMFMusic", reinterpret_cast<QFunctionPointer*>(&m_pause)},
        {"StopIMFMusic", reinterpret_cast<QFunctionPointer*>(&m_stop)},
        {"GetIMFPosition", reinterpret_cast<QFunctionPointer*>(&m_position)},
        {"ShutdownIMFPlayer", reinterpret_cast<QFunctionPointer*>(&m_shutdown)},
        {"MuteIMFChannel", reinterpret_cast<QFunctionPointer*>(&m_mute)},
        {"PlayIMFMusicAt", reinterpret_cast<QFunctionPointer*>(&m_playAt)},
    };
    // Binding is all-or-nothing. At the first missing name, every pointer is reset, including
    // those already resolved, and the player is never started.
    for (const Entry& entry : entries) {
        *entry.target = resolve(entry.name);
        if (!*entry.target) {
            prompter.tell(std::string(entry.name) + " not found in IMFLib!", kNewVersionText,
                          PromptIcon::Exclamation);
            for (const Entry& clear : entries)
                *clear.target = nullptr;
            return false;
        }
    }
    // InitIMFPlayer runs only after all nine names have resolved, and the ended event is
    // registered after it.
    m_loaded = true;
    m_init();
    m_setEndedEvent(window, kSongEndedMessage);
    return true;
}

void ImfPlayerBinding::unload() {
    if (m_loaded) {
        m_shutdown();
        m_loaded = false;
    }
    if (m_library.isLoaded())
        m_library.unload();
}

void ImfPlayerBinding::start(ByteView events) {
    // The byte count is narrowed to unsigned for the library's length parameter.
    if (m_loaded)
        m_start(events.data(), unsigned(events.size()));
}

void ImfPlayerBinding::playAt(ByteView events, uint32_t tick) {
    if (m_loaded)
        m_playAt(events.data(), unsigned(events.size()), tick);
}

void ImfPlayerBinding::pause() {
    if (m_loaded)
        m_pause();
}

void ImfPlayerBinding::stop() {
    if (m_loaded)
        m_stop();
}

uint32_t ImfPlayerBinding::position() const {
    return m_loaded ? m_position() : 0;
}

void ImfPlayerBinding::mute(int channel, bool muted) {
    // The muted flag is passed to the library as 1 or 0.
    if (m_loaded)
        m_mute(channel, muted ? 1 : 0);
}
