/*
 * Holds the current uploader by weak reference, so registering it does not keep it alive, and can
 * drive a whole upload through it.
 */
#include "engine/display/TextureUploader.h"


namespace engine {

namespace {
std::weak_ptr<ITextureUploader>& currentUploader() {
    static std::weak_ptr<ITextureUploader> uploader;
    return uploader;
}
}  // namespace

void ITextureUploader::setCurrent(std::weak_ptr<ITextureUploader> uploader) { currentUploader() = std::move(uploader); }

std::shared_ptr<ITextureUploader> ITextureUploader::current() { return currentUploader().lock(); }

void ITextureUploader::uploadAtOnce(std::shared_ptr<Texture> root) {
    const auto uploader = current();
    if (!uploader || !root) return;
    const auto upload = uploader->startUpload(std::move(root));
    // Without a real deadline the loop blocks until the upload reports its end; the local pointer
    // keeps the uploader alive meanwhile.
    while (!upload->advance(SliceDeadline::max())) {
    }
}

}  // namespace engine
