/*
 * Reads a whole regular file into memory, or gives the kind of fault and its words. The type is
 * checked on the open descriptor before the first read, and each way out closes it.
 */
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tool_files {
namespace {

FileText failed(int error) {
    return {error == ENOENT || error == ENOTDIR ? ReadFault::missing : ReadFault::unreadable,
            std::strerror(error)};
}

}  // namespace

FileText read_input(const std::filesystem::path& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed(errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(fd);
        return failed(error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return {ReadFault::not_regular, "not a regular file"};
    }
    std::string text;
    // Only a hint: the loop reads to the end of the file, whatever size was reported.
    text.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            // A signal broke off the read before any byte came, so it is tried again.
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return failed(error);
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return text;
}

}  // namespace tool_files
