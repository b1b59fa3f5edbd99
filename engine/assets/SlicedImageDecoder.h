#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TextureFactory.h"
#include "engine/core/SlicedWork.h"

namespace engine {

// Picture bytes to the texture TextureFactory::fromImageBytes makes of them, byte for byte, a
// slice of the file at a time, so a big atlas does not stall a frame.
//
// 8-bit PNGs without interlacing or a transparent-colour chunk (grey, grey and alpha, palette,
// RGB, RGBA) are read progressively. Anything else, and any PNG libpng refuses or finds cut
// short, goes through fromImageBytes in the step that finds out: the result, or the error,
// is then exactly the one-shot one.
class SlicedImageDecoder {
public:
    SlicedImageDecoder(std::string bytes, double scale, std::string source);
    ~SlicedImageDecoder();
    SlicedImageDecoder(const SlicedImageDecoder&) = delete;
    SlicedImageDecoder& operator=(const SlicedImageDecoder&) = delete;

    // True once finished. Reads at least one slice, then stops at the deadline.
    bool advance(SliceDeadline deadline);
    // The texture or the error, once finished; empty before.
    TextureDecodeResult take();

    // Compressed bytes handed to the reader at a time: about a millisecond of inflating.
    static constexpr std::size_t SLICE_BYTES = 16 * 1024;

private:
    struct Reader;
    void decodeAtOnce();
    void finishTexture();

    std::string _bytes;
    double _scale;
    std::string _source;
    std::unique_ptr<Reader> _reader;
    std::size_t _fed = 0;
    bool _finished = false;
    TextureDecodeResult _result;
};

}  // namespace engine
