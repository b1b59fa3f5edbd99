/*
 * Decodes a picture over several calls, so that the work can be spread across frames. The
 * constructor sets up a progressive PNG reader when the bytes start with the PNG signature;
 * advance then feeds it slices, and libpng calls back into the reader to fill its pixels. Once the
 * end callback has run, the pixels move into a texture. Every other case falls back to decoding
 * the untouched bytes in one go. Call take after advance has returned true.
 */
#include "engine/assets/SlicedImageDecoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace engine {

// libpng's progressive reader and the picture it fills. libpng reports errors by a long jump,
// so the calls that can raise one are made from `feed`, whose frame holds nothing to destroy.
struct SlicedImageDecoder::Reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    png_uint_32 rowsDone = 0;
    bool ended = false;

    // libpng keeps this address for its callbacks, so a Reader must stay where it was built. If
    // either structure can't be created, info stays null and usable() is false.
    Reader() {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
        if (png) info = png_create_info_struct(png);
        if (info) png_set_progressive_read_fn(png, this, onInfo, onRow, onEnd);
    }
    ~Reader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    bool usable() const { return info != nullptr; }

    // False when libpng refused the data or the picture is of a kind left to the one-shot reader.
    bool feed(const std::uint8_t* data, std::size_t size) {
        // Set again on each call, because a jump may only land in a frame that is still active.
        // Errors raised inside the callbacks, such as the refusals in onInfo, also end up here.
        if (setjmp(png_jmpbuf(png))) return false;
        png_process_data(png, info, const_cast<png_bytep>(data), size);
        return true;
    }

    static Reader& of(png_structp png) { return *static_cast<Reader*>(png_get_progressive_ptr(png)); }

    static void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void onWarning(png_structp, png_const_charp) {}

    static void onInfo(png_structp png, png_infop info) {
        Reader& reader = of(png);
        png_uint_32 width = 0, height = 0;
        int depth = 0, colorType = 0, interlace = 0;
        png_get_IHDR(png, info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
        // The one-shot reader turns a transparent colour into a colour key and sixteen-bit
        // channels into eight in ways of its own; those pictures are left to it.
        if (depth != 8 || interlace != PNG_INTERLACE_NONE || png_get_valid(png, info, PNG_INFO_tRNS))
            png_error(png, "left to the one-shot reader");
        if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        // Grey, RGB and palette pictures carry no alpha, so an opaque byte is added to reach four
        // bytes a pixel.
        if (!(colorType & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        // onRow copies width * 4 bytes from each row, so any other row size would make it read
        // wrongly.
        if (png_get_rowbytes(png, info) != std::size_t(width) * 4) png_error(png, "unexpected row size");
        reader.width = int(width);
        reader.height = int(height);
        reader.pixels.resize(std::size_t(width) * std::size_t(height) * 4);
    }

    static void onRow(png_structp png, png_bytep row, png_uint_32 index, int) {
        Reader& reader = of(png);
        if (!row || index >= png_uint_32(reader.height)) return;
        const std::size_t stride = std::size_t(reader.width) * 4;
        std::memcpy(reader.pixels.data() + std::size_t(index) * stride, row, stride);
        // Highest row seen plus one; finishTexture compares it with the height.
        reader.rowsDone = std::max(reader.rowsDone, index + 1);
    }

    static void onEnd(png_structp png, png_infop) { of(png).ended = true; }
};

SlicedImageDecoder::SlicedImageDecoder(std::string bytes, double scale, std::string source)
    : _bytes(std::move(bytes)), _scale(scale), _source(std::move(source)) {
    // The size test comes first, since the signature check reads eight bytes.
    const bool png = _bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(_bytes.data()), 0, 8) == 0;
    if (png && _scale > 0) _reader = std::make_unique<Reader>();
    if (_reader && !_reader->usable()) _reader.reset();
}

SlicedImageDecoder::~SlicedImageDecoder() = default;

bool SlicedImageDecoder::advance(SliceDeadline deadline) {
    if (_finished) return true;
    if (!_reader) {
        decodeAtOnce();
        return true;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(_bytes.data());
    do {
        // A 40000-byte file goes in as 16384, 16384 and 7232 bytes.
        const std::size_t size = std::min(SLICE_BYTES, _bytes.size() - _fed);
        if (!_reader->feed(data + _fed, size)) {
            decodeAtOnce();
            return true;
        }
        _fed += size;
        // Tested before the cut-short check, because the last slice of a whole file usually meets
        // both conditions.
        if (_reader->ended) {
            finishTexture();
            return true;
        }
        if (_fed == _bytes.size()) {
            // Cut short: the one-shot reader says how, in its own words.
            decodeAtOnce();
            return true;
        }
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void SlicedImageDecoder::decodeAtOnce() {
    // Frees the partly filled pixels before the one-shot decoder allocates its own.
    _reader.reset();
    const auto* data = reinterpret_cast<const std::uint8_t*>(_bytes.data());
    _result = TextureFactory::fromImageBytes({data, _bytes.size()}, _scale, _source);
    _finished = true;
}

void SlicedImageDecoder::finishTexture() {
    if (_reader->rowsDone != png_uint_32(_reader->height) || _reader->width <= 0) {
        decodeAtOnce();
        return;
    }
    _result.texture = Texture::fromPixels(_reader->width, _reader->height, std::move(_reader->pixels), _scale, false);
    _reader.reset();
    _finished = true;
}

// Moves the result out, so take it once.
TextureDecodeResult SlicedImageDecoder::take() {
    if (!_finished) return {};
    return std::move(_result);
}

}  // namespace engine
