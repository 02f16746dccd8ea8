// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/safe_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine {
namespace {
// ".NAME.PID.XXXXXX": the writer's process id tells a dead writer's leftover from a live one's.
std::string TemporaryPrefix(const std::filesystem::path& file) { return "." + file.filename().string() + "."; }

// Reads errno, so it must run straight after the failed call, before another call can change the
// value.
std::string Reason() { return std::strerror(errno); }

// Owns one open descriptor and closes it on every way out of a scope. A negative number means
// nothing is held, so a failed open can be wrapped as well.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // The number is given up before the result of close is known, so the destructor cannot close
    // it a second time, by when it might belong to another file. Callers that care about late
    // write errors use this, since the destructor discards the result.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// A write may take only part of the bytes, so the loop goes on from `done` until all are accepted.
// An interrupted call is tried again, while a result of zero counts as failure rather than looping
// for ever. Empty input succeeds without a write.
bool WriteAll(int fd, const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

// A rename changes the folder, not the file, so the folder needs its own sync for the new name to
// last through a power cut. Failures are ignored: by then the replacement has already happened.
void SyncFolder(const std::filesystem::path& folder) {
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}
}  // namespace

SafeFile::Contents SafeFile::Read(const std::filesystem::path& file, size_t maxBytes) {
    Contents out;
    // Non-blocking, so opening a FIFO with no writer returns at once; the type check refuses it.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        // ENOTDIR means that a part of the path before the last is not a folder, so the file
        // cannot exist and counts as missing.
        out.status = errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable;
        out.why = Reason();
        return out;
    }
    struct stat info {};
    // The check is made on the open descriptor, not the path, so the file checked is the very one
    // that is read.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        out.status = Status::Unreadable;
        out.why = "not a regular file";
        return out;
    }
    // A file of exactly maxBytes is accepted. The check comes before the resize, so an oversized
    // file costs no memory.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        out.status = Status::TooLarge;
        out.why = "larger than the " + std::to_string(maxBytes) + " bytes allowed";
        return out;
    }
    out.text.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // The file may grow while it is read; what is past the size seen is not read.
    while (done < out.text.size()) {
        ssize_t got = ::read(fd.get(), out.text.data() + done, out.text.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            out.status = Status::Unreadable;
            out.why = Reason();
            out.text.clear();
            return out;
        }
        // The end came early because the file shrank after its size was taken; the resize below
        // cuts the text to what was really read.
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    out.text.resize(done);
    out.status = Status::Read;
    return out;
}

bool SafeFile::Replace(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    // A bare file name has no parent path. The temporary file has to be in the same folder as its
    // target, since rename does not work across filesystems.
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::string pattern = (folder / (TemporaryPrefix(file) + std::to_string(::getpid()) + ".XXXXXX")).string();
    // mkstemp opens with O_CREAT | O_EXCL and mode 0600: a planted link or file is never followed.
    Descriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        error = "cannot create a temporary file in " + folder.string() + ": " + Reason();
        return false;
    }
    const std::filesystem::path temporary = pattern;
    bool ok = WriteAll(fd.get(), bytes);
    if (!ok) error = "cannot write " + temporary.string() + ": " + Reason();
    // From here each step runs only if the ones before it succeeded, so `error` keeps the first
    // failure. The sync must come before the rename, or a power cut could leave the new name on
    // incomplete data.
    if (ok && ::fsync(fd.get()) != 0) ok = false, error = "cannot sync " + temporary.string() + ": " + Reason();
    if (ok && !fd.Close()) ok = false, error = "cannot close " + temporary.string() + ": " + Reason();
    if (ok && ::rename(temporary.c_str(), file.c_str()) != 0)
        ok = false, error = "cannot rename " + temporary.string() + " over it: " + Reason();
    // The descriptor may still be open here after a failed write or sync; unlinking an open file
    // is allowed, and the destructor closes it on return.
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool SafeFile::Write(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    // WriteAll can fail on a write of zero bytes, which sets no errno. Clearing it first keeps an
    // older, unrelated error out of the message below.
    errno = 0;
    Descriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644));
    bool ok = fd.get() >= 0 && WriteAll(fd.get(), bytes);
    // Some filesystems report a failed write only when the file is closed.
    if (ok) ok = fd.Close();
    if (!ok) error = "cannot write " + file.string() + ": " + (errno ? Reason() : "nothing more was written");
    return ok;
}

void SafeFile::RemoveStaleTemporaries(const std::filesystem::path& file) {
    std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const std::string prefix = TemporaryPrefix(file);
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // For a file named "store", ".store.4242.Ab12Cd" gives 4242, as strtol stops at the next
        // dot. A name without digits there gives 0 and is left alone.
        long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // Signal 0 delivers nothing and only asks whether the process exists. Only ESRCH proves
        // that it is gone; EPERM means it runs under another user, so its file stays. Zero and
        // negative numbers would address process groups, hence pid > 0.
        bool writerGone = pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        if (writerGone) std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace engine
