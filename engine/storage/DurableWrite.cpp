/*
 * Small POSIX helpers for getting file contents and folder entries written out.
 */
#include "engine/storage/DurableWrite.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace engine::DurableWrite {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // After a short write of 3 bytes out of 10, the next round sends the remaining 7. Empty
        // input succeeds without a write.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace engine::DurableWrite
