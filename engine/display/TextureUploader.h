#pragma once

#include <memory>

#include "engine/core/SlicedWork.h"

namespace engine {

class Texture;

// A graphics back end that puts a root texture's pixels on its side before the texture is first
// drawn, a band of rows at a time, so that a loader spreads a big picture's upload over frames
// instead of leaving all of it to the frame that first shows the picture.
//
// The texture gets its graphics-side copy (its handle) only once the last band is in: until
// then it draws exactly as if nothing had been done (uploaded whole at its first draw), and an
// upload dropped half way leaves nothing behind, its partial copy going with it.
class ITextureUploader {
public:
    class Upload {
    public:
        virtual ~Upload() = default;
        // True once finished: the texture holds its copy, or there is nothing to do (the back
        // end is gone, the texture has no pixels, it was drawn and uploaded meanwhile). Uploads
        // at least one band, then stops at the deadline.
        virtual bool advance(SliceDeadline deadline) = 0;
    };

    virtual ~ITextureUploader() = default;
    virtual std::unique_ptr<Upload> startUpload(std::shared_ptr<Texture> root) = 0;

    // The uploader loaders use: the window's renderer, which the app sets. None by default and
    // none once it is gone, and then textures are uploaded when first drawn.
    static void setCurrent(std::weak_ptr<ITextureUploader> uploader);
    static std::shared_ptr<ITextureUploader> current();
    // For a picture the program makes itself and may show in the same frame (the loader's own
    // pictures): the current uploader puts it on its side at once, where it is made, so its
    // first draw finds it there. Nothing without a current uploader.
    static void uploadAtOnce(std::shared_ptr<Texture> root);
};

}  // namespace engine
