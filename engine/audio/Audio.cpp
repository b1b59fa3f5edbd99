/*
 * Holds the process's single audio back end and log sink, and turns addresses into sound data.
 * Callers reach the back end through backend(), which creates a silent one on demand, while
 * start(), setBackend() and shutdown() replace or drop it. Local files are decoded before
 * openStream() returns; downloads fill their data object later, from the HTTP handlers.
 */
#include "engine/audio/Audio.h"

#include <iostream>
#include <span>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SdlMixerSession.h"
#include "engine/net/Http.h"

namespace engine::Audio {

namespace {
// A static inside the function is built on first use, so it is ready even for code that runs
// during static initialisation.
std::unique_ptr<IAudioBackend>& current() {
    static std::unique_ptr<IAudioBackend> backend;
    return backend;
}
std::function<void(std::string_view)>& sink() {
    static std::function<void(std::string_view)> logSink;
    return logSink;
}
}  // namespace

// The reference lasts only until the back end is replaced or shut down, so fetch it again rather
// than keep it.
IAudioBackend& backend() {
    auto& backend = current();
    if (!backend) backend = std::make_unique<NullAudioBackend>();
    return *backend;
}

void setBackend(std::unique_ptr<IAudioBackend> backend) { current() = std::move(backend); }

IAudioBackend& start(const std::string& driver) {
    current().reset();  // the mixer is process-wide: close any session before opening another
    std::string error;
    if (auto sdl = SdlAudioBackend::open(driver, &error)) {
        current() = std::move(sdl);
        return *current();
    }
    log("Audio: " + error + "; sound is silent");
    std::string decoderError;
    auto decoder = SdlMixerSession::open("dummy", &decoderError);
    if (!decoder) log("Audio: no decoder either (" + decoderError + "); sound files will not load");
    current() = std::make_unique<NullAudioBackend>(std::move(decoder));
    return *current();
}

void shutdown() { current().reset(); }

namespace {
// The handlers hold the data weakly: a sound its caller has dropped is not kept alive by the
// transfer, and its late results are ignored.
std::shared_ptr<SoundData> download(const std::string& address) {
    auto data = SoundData::notLoaded();
    std::weak_ptr<SoundData> weakData = data;
    HttpHandlers handlers;
    handlers.onProgress = [weakData](std::uint64_t loaded, std::uint64_t total) {
        if (auto target = weakData.lock()) target->reportProgress(loaded, total);
    };
    handlers.onComplete = [weakData](const HttpResponse& response) {
        auto target = weakData.lock();
        if (!target) return;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(response.body.data());
        // Asks for the back end in use when the bytes arrive, which may differ from the one at the
        // time of the request.
        if (auto decoded = backend().decode(std::span<const std::uint8_t>(bytes, response.body.size())))
            target->completeFrom(*decoded);
    };
    handlers.onError = [](const HttpError&) {};  // a stream's I/O error is consumed
    Http::client().send(HttpRequest::getBytes(address), std::move(handlers));
    return data;
}
}  // namespace

std::shared_ptr<SoundData> openStream(const std::string& address) {
    std::string path = address;
    constexpr std::string_view FILE_SCHEME = "file://";
    if (path.starts_with("http://") || path.starts_with("https://")) return download(address);
    if (path.starts_with(FILE_SCHEME)) path.erase(0, FILE_SCHEME.size());
    else if (path.find("://") != std::string::npos) return SoundData::notLoaded();
    if (auto query = path.find('?'); query != std::string::npos) path.erase(query);
    if (path.empty()) return SoundData::notLoaded();
    auto data = backend().decodeFile(path);
    // A null from the decoder becomes data that is not loaded, the same outcome as the refusals
    // above.
    return data ? data : SoundData::notLoaded();
}

void setLogSink(std::function<void(std::string_view)> logSink) { sink() = std::move(logSink); }

void log(std::string_view text) {
    // An empty sink, the initial state, selects standard error.
    if (sink()) sink()(text);
    else std::cerr << text << '\n';
}

}  // namespace engine::Audio
