#pragma once

#include <filesystem>
#include <string_view>

namespace engine::DurableWrite {

// Writes all of `bytes` to the open file, riding out short writes and interruptions.
bool writeAll(int fd, std::string_view bytes);
// A rename is durable only once the folder's own entry list reaches the device.
void syncFolder(const std::filesystem::path& folder);

}  // namespace engine::DurableWrite
