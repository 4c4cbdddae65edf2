/*
 * Implements the write-to-.tmp, back-up and rename scheme of the header over a list of File
 * records, plus a process-wide fault hook that tests use to fail chosen steps. Calls go add(),
 * begin(), any number of write(), then commit() or abandon(); m_begun gates write() and commit()
 * and is cleared by abandon() and at every end of commit(). m_failedFile is set to each file's
 * index before its step, so after a failure it names that file. SafeWriter and writeFileSafely()
 * are a set of one file at index 0.
 */
#include "common/safe_write.h"

#include "common/platform_file.h"

#include <cerrno>
#include <mutex>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// One hook for all threads; g_hookMutex guards only copying it in and out.
std::mutex g_hookMutex;
SafeWriteFaultHook g_hook;

bool injectedFault(SafeWriteStep step, const fs::path& path) {
    // Copied under the lock and called outside it, so a hook may take its own lock or even replace
    // the hook without deadlocking.
    SafeWriteFaultHook hook;
    {
        std::lock_guard lock(g_hookMutex);
        hook = g_hook;
    }
    return hook && hook(step, path);
}

std::string reason(int code) {
    return std::generic_category().message(code);
}

// A code of 0 appends no reason, leaving just "Cannot create" and the path.
std::string describe(const char* what, const fs::path& path, int code) {
    std::string text = std::string(what) + " " + path.string();
    if (code != 0)
        text += ": " + reason(code);
    return text;
}

// A symbolic link stays what it is; the file it points to gets the new content.
fs::path resolveLinks(const fs::path& destination) {
    // At most 40 hops, so a loop of links ends; a relative link is taken from the link's own
    // folder, so /a/b pointing to ../c gives /a/../c. A read error stops at the last path reached.
    fs::path target = destination;
    std::error_code error;
    for (int hops = 0; hops < 40 && fs::is_symlink(target, error); ++hops) {
        fs::path link = fs::read_symlink(target, error);
        if (error)
            break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

fs::path withSuffix(const fs::path& path, const char* suffix) {
    // Appends to the whole name rather than replacing the extension: "GAMEMAPS.WL6" gives
    // "GAMEMAPS.WL6.tmp".
    return fs::path(path.native() + suffix);
}

void setError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

} // namespace

void setSafeWriteFaultHook(SafeWriteFaultHook hook) {
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

// Shared between the scoped object and the hook's lambda, so a hook copy still running inside
// injectedFault() keeps it alive after the destructor.
struct ScopedSafeWriteFault::State {
    std::mutex mutex;
    SafeWriteStep step;
    int nth = 0;
    int reached = 0;
    bool fired = false;
};

ScopedSafeWriteFault::ScopedSafeWriteFault(SafeWriteStep step, int nth)
    : m_state(std::make_shared<State>()) {
    m_state->step = step;
    m_state->nth = nth;
    std::shared_ptr<State> state = m_state;
    setSafeWriteFaultHook([state](SafeWriteStep reachedStep, const fs::path&) {
        std::lock_guard lock(state->mutex);
        if (reachedStep != state->step)
            return false;
        // Only arrivals at the chosen step count; with nth 2 the second one fails, and every later
        // count passes the != test, so it fires at most once.
        if (++state->reached != state->nth)
            return false;
        state->fired = true;
        return true;
    });
}

ScopedSafeWriteFault::~ScopedSafeWriteFault() {
    // Clears whatever hook is set by now, including one installed after this object.
    setSafeWriteFaultHook({});
}

bool ScopedSafeWriteFault::fired() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->fired;
}

int ScopedSafeWriteFault::reached() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->reached;
}

// replaced and hadOld are what commit()'s roll-back reads to undo a file; failed marks a file
// whose write or flush already removed its .tmp.
struct FileSetWriter::File {
    fs::path destination;
    fs::path target;
    OutputFile out;
    bool failed = false;
    bool replaced = false;
    bool hadOld = false;

    fs::path tmp() const { return withSuffix(target, ".tmp"); }
    fs::path bak() const { return withSuffix(target, ".bak"); }
    void discardTmp() {
        out.close();
        std::error_code ignored;
        fs::remove(tmp(), ignored);
    }
};

FileSetWriter::FileSetWriter() = default;

FileSetWriter::~FileSetWriter() {
    abandon();
}

size_t FileSetWriter::add(fs::path destination) {
    // target is resolved here for target() and again in begin(), so a link changed in between is
    // followed as it stands at begin().
    auto file = std::make_unique<File>();
    file->target = resolveLinks(destination);
    file->destination = std::move(destination);
    m_files.push_back(std::move(file));
    return m_files.size() - 1;
}

const fs::path& FileSetWriter::destination(size_t file) const {
    return m_files.at(file)->destination;
}
const fs::path& FileSetWriter::target(size_t file) const {
    return m_files.at(file)->target;
}
fs::path FileSetWriter::tmpPath(size_t file) const {
    return m_files.at(file)->tmp();
}
fs::path FileSetWriter::bakPath(size_t file) const {
    return m_files.at(file)->bak();
}

bool FileSetWriter::begin(std::string* error) {
    // Closes any .tmp still open from an earlier run; each file's flags are then reset. When file
    // i fails, the .tmp files of the files before it are closed and deleted, while file i has none
    // open.
    abandon();
    m_writeError.clear();
    for (size_t i = 0; i < m_files.size(); ++i) {
        File& file = *m_files[i];
        file.target = resolveLinks(file.destination);
        file.failed = file.replaced = file.hadOld = false;
        std::error_code ignored;
        bool ok = true;
        std::string text;
        if (fs::is_directory(file.target, ignored)) {
            ok = false;
            text = file.target.string() + " is a folder, not a file";
        } else {
            // A stale .tmp is removed before creating; an injected failure is reported as EACCES.
            fs::remove(file.tmp(), ignored);
            if (injectedFault(SafeWriteStep::Create, file.tmp())) {
                ok = false;
                text = describe("Cannot create", file.tmp(), EACCES);
            } else if (!file.out.create(file.tmp())) {
                ok = false;
                text = describe("Cannot create", file.tmp(), errno);
            }
        }
        if (!ok) {
            m_failedFile = i;
            for (size_t done = 0; done < i; ++done)
                m_files[done]->discardTmp();
            setError(error, text);
            return false;
        }
    }
    m_begun = true;
    return true;
}

bool FileSetWriter::write(size_t index, ByteView data) {
    // Refused before begin() and for a file that already failed, so later writes to it do nothing.
    if (!m_begun || index >= m_files.size())
        return false;
    File& file = *m_files[index];
    if (file.failed || !file.out.isOpen())
        return false;
    int code = 0;
    // An injected failure counts as ENOSPC; a real one that left errno at 0 counts as EIO.
    if (injectedFault(SafeWriteStep::Write, file.tmp()))
        code = ENOSPC;
    else if (!file.out.write(data))
        code = errno ? errno : EIO;
    if (code == 0)
        return true;
    file.failed = true;
    file.discardTmp();
    m_failedFile = index;
    // Only the first write error across all files is kept; commit() reports that message.
    if (m_writeError.empty())
        m_writeError = describe("Cannot write", file.tmp(), code);
    return false;
}

bool FileSetWriter::commit(std::string* error) {
    // Every early failure goes through abandon(), which closes the remaining .tmp files and clears
    // m_begun; those files stay on disk.
    auto fail = [&](const std::string& text) {
        abandon();
        setError(error, text);
        return false;
    };
    if (!m_begun)
        return fail("Nothing to save: the files were not prepared");
    // A write that failed earlier stops the commit before anything is flushed or renamed.
    for (size_t i = 0; i < m_files.size(); ++i)
        if (m_files[i]->failed) {
            m_failedFile = i;
            return fail(m_writeError);
        }

    // The data is on the disk before any name changes.
    std::set<fs::path> folders;
    for (size_t i = 0; i < m_files.size(); ++i) {
        File* file = m_files[i].get();
        m_failedFile = i;
        int code = 0;
        if (injectedFault(SafeWriteStep::Flush, file->tmp()))
            code = EIO;
        else if (!file->out.flush() || !file->out.close())
            code = errno ? errno : EIO;
        if (code != 0) {
            file->failed = true;
            file->discardTmp();
            return fail(describe("Cannot write", file->tmp(), code));
        }
        // A set, so two files in one folder cost one folder flush.
        folders.insert(file->target.parent_path());
    }
    for (const fs::path& folder : folders)
        if (injectedFault(SafeWriteStep::Flush, folder) || !flushFolder(folder))
            return fail(describe("Cannot flush the folder", folder, errno));

    // Undoes files 0 to upTo-1 that were replaced: the .bak is renamed back where an old file
    // existed, and the new file is removed where none did. Files from upTo on were never touched;
    // problems gets one line per file that could not be restored.
    auto rollBack = [&](size_t upTo) {
        std::string problems;
        for (size_t j = 0; j < upTo; ++j) {
            File& done = *m_files[j];
            if (!done.replaced)
                continue;
            std::error_code undo;
            if (done.hadOld)
                fs::rename(done.bak(), done.target, undo);
            else
                fs::remove(done.target, undo);
            if (undo)
                problems += "\nCould not restore " + done.target.string() + ": " + undo.message();
            done.replaced = false;
        }
        return problems;
    };

    for (size_t i = 0; i < m_files.size(); ++i) {
        File& file = *m_files[i];
        m_failedFile = i;
        std::error_code ec;
        file.hadOld = fs::exists(file.target, ec);
        if (file.hadOld) {
            std::error_code ignored;
            // create_hard_link fails on an existing name, so the previous .bak is removed first,
            // which is why only one generation is kept.
            fs::remove(file.bak(), ignored);
            if (injectedFault(SafeWriteStep::Link, file.bak()))
                ec = std::make_error_code(std::errc::operation_not_supported);
            else
                fs::create_hard_link(file.target, file.bak(), ec);
            if (ec) { // no hard links here (network or FAT folders): copy instead
                ec.clear();
                if (injectedFault(SafeWriteStep::Backup, file.bak()))
                    ec = std::make_error_code(std::errc::no_space_on_device);
                else
                    fs::copy_file(file.target, file.bak(), ec);
            }
            // A backup failure rolls back only the files before this one, since this one is not
            // replaced yet; its .tmp and those of later files stay.
            if (ec) {
                std::string text = "Cannot keep the backup " + file.bak().string() + ": " +
                                   ec.message() + rollBack(i);
                m_begun = false;
                setError(error, text);
                return false;
            }
        }
        // On a failed rename every earlier file is rolled back and the message lists what could
        // not be restored.
        if (injectedFault(SafeWriteStep::Rename, file.target))
            ec = std::make_error_code(std::errc::permission_denied);
        else
            fs::rename(file.tmp(), file.target, ec);
        if (ec) {
            std::string text = "Cannot replace " + file.target.string() + " by " +
                               file.tmp().string() + ": " + ec.message() + rollBack(i);
            m_begun = false;
            setError(error, text);
            return false;
        }
        file.replaced = true;
    }
    for (const fs::path& folder : folders)
        flushFolder(folder); // the renames are done either way; this only makes them durable
    // Cleared so a second commit() fails until the next begin().
    m_begun = false;
    return true;
}

void FileSetWriter::abandon() {
    for (auto& file : m_files)
        file->out.close();
    m_begun = false;
}

SafeWriter::SafeWriter(fs::path destination) : m_destination(std::move(destination)) {
    m_set.add(m_destination);
}

SafeWriter::~SafeWriter() {
    abandon();
}

bool SafeWriter::begin(std::string* error) {
    std::string text;
    // The message goes through a local string and is copied out only on failure.
    const bool ok = m_set.begin(&text);
    if (!ok)
        setError(error, text);
    return ok;
}

bool SafeWriter::write(ByteView data) {
    return m_set.write(0, data);
}

bool SafeWriter::commit(std::string* error) {
    return m_set.commit(error);
}

void SafeWriter::abandon() {
    m_set.abandon();
}

bool writeFileSafely(const fs::path& destination, ByteView data, std::string* error) {
    SafeWriter writer(destination);
    if (!writer.begin(error))
        return false;
    if (!writer.write(data)) {
        // write() takes no error pointer, so its message is read back from writeError().
        setError(error, writer.writeError());
        return false;
    }
    return writer.commit(error);
}
