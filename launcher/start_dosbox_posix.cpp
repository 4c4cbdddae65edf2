#include "start_dosbox.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// The Windows shell's codes for the failures told apart here. Never 0, which a shell would
// take for success.
constexpr int kStarted = 42;
constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
constexpr int kOutOfMemory = 8;
constexpr int kBadFormat = 11;
constexpr int kSharingViolation = 26;
constexpr int kOtherFailure = 31;

int errorCode(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return kFileNotFound;
    case EACCES:
    case EPERM:
        return kAccessDenied;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
        return kOutOfMemory;
    case ENOEXEC:
        return kBadFormat;
    case ETXTBSY:
        return kSharingViolation;
    default:
        return kOtherFailure;
    }
}

std::vector<std::string> searchFolders() {
    // The current folder comes first, as it does for the Windows shell.
    std::vector<std::string> folders{"."};
    std::string path;
    if (const char* value = std::getenv("PATH")) {
        path = value;
    } else {
        path.resize(confstr(_CS_PATH, nullptr, 0));
        if (!path.empty())
            path.resize(confstr(_CS_PATH, path.data(), path.size()) - 1);
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        // An empty entry is the current folder, already searched. A relative one is taken from
        // the current folder, as the shell does.
        if (end > start)
            folders.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

enum class Attempt { Started, Skipped, Failed };

Attempt trySpawn(const std::string& program, int& error) {
    struct stat info;
    if (stat(program.c_str(), &info) != 0)
        return Attempt::Skipped;
    // A folder or a file without execute permission is not a program; the search goes on, but
    // if nothing else is found, that is the reason to give.
    if (!S_ISREG(info.st_mode) || access(program.c_str(), X_OK) != 0) {
        error = EACCES;
        return Attempt::Skipped;
    }
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        error = ENOMEM;
        return Attempt::Failed;
    }
#ifdef POSIX_SPAWN_SETSID
    // A session of its own, so DOSBox stays when the terminal that started boxrunner closes.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
#endif
    std::string name = program;
    char* const arguments[] = {name.data(), nullptr};
    pid_t child = 0;
    const int result =
        posix_spawn(&child, program.c_str(), nullptr, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    if (result == 0)
        return Attempt::Started;
    error = result;
    return result == EACCES ? Attempt::Skipped : Attempt::Failed;
}

} // namespace

int startDosBox() {
    int error = ENOENT;
    for (const std::string& folder : searchFolders()) {
        for (const char* name : {"dosbox", "dosbox.exe"}) {
            switch (trySpawn(folder + "/" + name, error)) {
            case Attempt::Started:
                return kStarted;
            case Attempt::Failed:
                // Found, but it cannot run: another copy further on is not what was meant.
                return errorCode(error);
            case Attempt::Skipped:
                break;
            }
        }
    }
    return errorCode(error);
}
