/*
 * Replaces an output file in one step. The target is checked first, then the bytes go to a
 * temporary file, and the rename comes last, after the write, flush and close have all succeeded.
 * The variant for unchanged files makes the same check, compares the old bytes and goes on to the
 * full write only when they differ.
 */
#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "input_file.h"

namespace tool_files {
namespace {

std::string error_at(const std::filesystem::path& output, const std::string& what) {
    return output.string() + ": error: " + what;
}

std::string cannot_write(const std::filesystem::path& output, int error) {
    return error_at(output, std::string("cannot write the file: ") + std::strerror(error));
}

bool same_file(const struct stat& a, const struct stat& b) {
    // Device and inode together identify a file, so another path or a hard link to an input is
    // recognized too.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The mode a newly created file gets (0666 less the umask); mkstemp makes its file 0600.
mode_t new_file_mode() {
    // umask can be read only by setting it, so the old mask is put back at once. With a mask of
    // 022 the result is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool write_all(int fd, std::span<const unsigned char> bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // write may take fewer bytes than asked; the loop goes on with the rest.
        bytes = bytes.subspan(static_cast<std::size_t>(count));
    }
    return true;
}

}  // namespace

std::optional<std::string> output_problem(const std::filesystem::path& output, Paths inputs) {
    struct stat target {};
    if (::stat(output.c_str(), &target) != 0) return std::nullopt;  // a new file
    if (S_ISDIR(target.st_mode)) return cannot_write(output, EISDIR);
    // A device or a FIFO would be replaced by the rename, not written to.
    if (!S_ISREG(target.st_mode)) return error_at(output, "cannot write the file: not a regular file");
    for (const std::filesystem::path& input : inputs) {
        struct stat source {};
        if (::stat(input.c_str(), &source) == 0 && same_file(source, target))
            return error_at(output, "the output is the input file " + input.string());
    }
    return std::nullopt;
}

std::optional<std::string> write_output(const std::filesystem::path& output,
                                        std::span<const unsigned char> bytes, Paths inputs) {
    if (auto problem = output_problem(output, inputs)) return problem;
    std::string temporary = output.string() + ".tmpXXXXXX";
    // mkstemp puts the real name into `temporary`, which the rename and unlink below need.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return cannot_write(output, errno);
    int error = 0;
    if (::fchmod(fd, new_file_mode()) != 0 || !write_all(fd, bytes) || ::fsync(fd) != 0) error = errno;
    // Closed on failure too, but the first error is the one kept.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), output.c_str()) != 0) error = errno;
    if (error == 0) return std::nullopt;
    ::unlink(temporary.c_str());
    return cannot_write(output, error);
}

std::optional<std::string> write_output_if_changed(const std::filesystem::path& output,
                                                   std::span<const unsigned char> bytes, Paths inputs) {
    // Checked before the comparison, so a refused output is an error even if its bytes already
    // match.
    if (auto problem = output_problem(output, inputs)) return problem;
    const FileText old = read_input(output);
    if (old.text && std::ranges::equal(*old.text, bytes, [](char a, unsigned char b) {
            return static_cast<unsigned char>(a) == b;
        })) {
        return std::nullopt;
    }
    return write_output(output, bytes, inputs);
}

}  // namespace tool_files
