/*
 * Fetches queued files over HTTP, turns each into an asset by its extension and keeps the results
 * in maps by name. loadQueue moves the whole queue into one Load; each answer is then decoded at
 * once or handed to SlicedWork, and settled whether it worked or not. When the last file settles,
 * finish builds the atlases and then the fonts from the textures now stored, and reports 1.0.
 * Callbacks hold their Load weakly and do nothing once it is stopped, which is how loads are
 * abandoned.
 */
#include "engine/assets/AssetManager.h"

#include <algorithm>
#include <optional>
#include <span>

#include "engine/assets/AssetNaming.h"
#include "engine/assets/SlicedImageDecoder.h"
#include "engine/assets/TextureAtlas.h"
#include "engine/assets/TextureFactory.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundData.h"
#include "engine/core/Json.h"
#include "engine/core/SlicedWork.h"
#include "engine/display/Texture.h"
#include "engine/display/TextureUploader.h"
#include "engine/net/Http.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapFontParser.h"
#include "engine/text/DescriptionParsing.h"
#include "engine/text/FontRegistry.h"

namespace engine {

namespace {
// Transfers take this share of a file's progress; the rest comes when it has been made into
// its asset.
constexpr double TRANSFER_SHARE = 0.9;

// The comparison is case-sensitive, and an extension that no branch of process knows ends up as a
// byte array.
bool isImage(std::string_view extension) {
    return extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "gif" || extension == "bmp";
}
bool isSound(std::string_view extension) { return extension == "mp3" || extension == "ogg" || extension == "wav"; }
// Chooses how the file is requested, as text or as bytes; process makes its own choice of what to
// build.
bool isText(std::string_view extension) { return extension == "json" || extension == "xml" || extension == "fnt"; }

// A view, not a copy: the body must outlive every use of the span.
std::span<const std::uint8_t> bytesOf(const std::string& body) {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

// A picture a slice at a time: decoded, then put on the graphics side by the current uploader
// (when there is one), so that the frame that first shows it finds it there.
class PictureSlices {
public:
    // Takes the bytes by value because the work goes on over later frames, after the response that
    // brought them is gone.
    PictureSlices(std::string bytes, double scale, std::string source) : _decoder(std::move(bytes), scale, std::move(source)) {}

    // Returns true when nothing is left to do, false to be called again with a new deadline.
    // Decoding is resumed until _decoded is set; later calls go straight to the upload.
    bool advance(SliceDeadline deadline) {
        if (!_decoded) {
            if (!_decoder.advance(deadline)) return false;
            _decoded = _decoder.take();
            // A failed decode starts no upload, so the picture counts as finished and take() hands
            // over the error.
            if (_decoded->ok())
                if (const auto uploader = ITextureUploader::current()) _upload = uploader->startUpload(_decoded->texture);
            // The upload begins in a slice of its own.
            if (_upload && std::chrono::steady_clock::now() >= deadline) return false;
        }
        return !_upload || _upload->advance(deadline);
    }
    // Valid once, after advance() has returned true: it reads _decoded unchecked and moves the
    // result out.
    TextureDecodeResult take() { return std::move(*_decoded); }

private:
    SlicedImageDecoder _decoder;
    // Set when decoding has ended, in success or failure.
    std::optional<TextureDecodeResult> _decoded;
    // Null when there is nothing to upload, which advance() treats as done.
    std::unique_ptr<ITextureUploader::Upload> _upload;
};

template <class Map>
void namesWithPrefix(const Map& map, std::string_view prefix, std::vector<std::string>& out) {
    // Relies on the map's sorted keys: names sharing a prefix are neighbours. With "hero_1",
    // "hero_2" and "item", the prefix "hero" starts at "hero_1" and stops at "item".
    for (auto it = map.lower_bound(prefix); it != map.end() && it->first.starts_with(prefix); ++it)
        out.push_back(it->first);
}

template <class Map>
auto findOrNull(const Map& map, std::string_view name) -> typename Map::mapped_type {
    // A missing name gives a default-made value: null for the pointer maps, a default Value for
    // objects.
    const auto found = map.find(name);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}
}  // namespace

// The state of one loadQueue call. Several can run side by side, each with its own files, handler
// and progress.
struct AssetManager::Load {
    struct File {
        QueuedAsset asset;
        std::string extension;
        // Zero until the request is sent; stopLoads needs it to cancel.
        HttpRequestId request = 0;
        // Nonzero only while a SlicedWork task is decoding this file.
        SlicedWork::TaskId decoding = 0;
        // From 0 to 1: at most TRANSFER_SHARE while the bytes come in, 1 once settled.
        double fraction = 0;
        // Guards against counting a file twice, since late answers for it are ignored.
        bool settled = false;
    };
    // Atlases and fonts wait for the whole load: they need textures that may come later in it.
    struct Deferred {
        QueuedAsset asset;
        std::string text;
    };

    ProgressHandler onProgress;
    std::vector<File> files;
    std::size_t settledCount = 0;
    // The highest ratio handed to onProgress so far.
    double reported = 0;
    // Not owned. Kept so that stopLoads can tell whether this is still the current client.
    IHttpClient* client = nullptr;
    // Set both when the load is abandoned and when it finishes; callbacks and decoding steps check
    // it before touching the manager.
    bool stopped = false;
    std::vector<Deferred> atlases;
    std::vector<Deferred> fonts;
};

// A scale that is zero, negative or not a number becomes 1.
AssetManager::AssetManager(double scaleFactor, bool useMipmaps)
    : _scaleFactor(scaleFactor > 0 ? scaleFactor : 1), _useMipmaps(useMipmaps) {}

// The loads are stopped first because their callbacks hold a plain pointer to this manager.
AssetManager::~AssetManager() {
    stopLoads();
    purge();
}

void AssetManager::log(std::string_view message) const {
    if (_logHook) _logHook(message);
}

// The name is worked out before the location is moved away.
void AssetManager::enqueue(std::string location) {
    std::string name = AssetNaming::assetId(location);
    enqueueWithName(std::move(location), std::move(name));
}

// Duplicates are not filtered: two entries with one name are both loaded, and the one stored last
// replaces the other.
void AssetManager::enqueueWithName(std::string location, std::string name) {
    _queue.push_back({std::move(location), std::move(name)});
}

// With an empty queue the handler gets 1.0 before this returns; otherwise the files leave the
// queue, and anything enqueued later waits for the next call.
void AssetManager::loadQueue(ProgressHandler onProgress) {
    if (_queue.empty()) {
        if (onProgress) onProgress(1.0);
        return;
    }
    auto load = std::make_shared<Load>();
    load->onProgress = std::move(onProgress);
    load->client = &Http::client();
    for (QueuedAsset& asset : _queue) {
        Load::File file;
        // Read before the asset is moved into the file.
        file.extension = AssetNaming::extension(asset.location);
        file.asset = std::move(asset);
        load->files.push_back(std::move(file));
    }
    _queue.clear();
    _loads.push_back(load);
    // The client never calls back from send(), so every request is out before any answer.
    for (std::size_t i = 0; i < load->files.size(); ++i) startRequest(load, i);
}

void AssetManager::startRequest(const std::shared_ptr<Load>& load, std::size_t index) {
    Load::File& file = load->files[index];
    HttpRequest request =
        isText(file.extension) ? HttpRequest::getText(file.asset.location) : HttpRequest::getBytes(file.asset.location);
    // A strong pointer here would keep an abandoned load alive for as long as the client holds the
    // handlers.
    const std::weak_ptr<Load> weak = load;
    HttpHandlers handlers;
    handlers.onProgress = [this, weak, index](std::uint64_t loaded, std::uint64_t total) {
        auto running = weak.lock();
        // A total of 0 gives no ratio to compute, so such progress is skipped.
        if (!running || running->stopped || running->files[index].settled || total == 0) return;
        // With 500 of 1000 bytes in, the fraction is 0.45. The min keeps a count above the total
        // from passing the transfer share.
        running->files[index].fraction = TRANSFER_SHARE * double(std::min(loaded, total)) / double(total);
        reportProgress(running);
    };
    handlers.onComplete = [this, weak, index](const HttpResponse& response) {
        auto running = weak.lock();
        if (running && !running->stopped) fileArrived(running, index, response.body);
    };
    handlers.onError = [this, weak, index](const HttpError& error) {
        auto running = weak.lock();
        if (running && !running->stopped) fileFailed(running, index, error.message);
    };
    file.request = load->client->send(std::move(request), std::move(handlers));
}

void AssetManager::fileArrived(const std::shared_ptr<Load>& load, std::size_t index, const std::string& body) {
    if (load->files[index].settled) return;
    const Load::File& file = load->files[index];
    // Only pictures and sounds are sliced, and only while SlicedWork is driven; everything else is
    // made into its asset within this call.
    if (SlicedWork::instance().isDriven() && (isImage(file.extension) || isSound(file.extension))) {
        decodeInSlices(load, index, body);
        return;
    }
    // The asset must be stored before the file settles, because settling the last file builds
    // atlases and fonts from what is stored.
    process(*load, file.asset, file.extension, body);
    settle(load, index);
}

// Wraps the decoding in a step that returns false to be called again and true to end. The decoder
// lives in the step, so it goes away with the task.
void AssetManager::decodeInSlices(const std::shared_ptr<Load>& load, std::size_t index, const std::string& body) {
    Load::File& file = load->files[index];
    const std::weak_ptr<Load> weak = load;
    SlicedWork::Step step;
    if (isImage(file.extension)) {
        // Held by shared pointer so that the lambda stays copyable, which PictureSlices is not.
        auto picture = std::make_shared<PictureSlices>(body, _scaleFactor, file.asset.location);
        step = [this, weak, index, picture](SliceDeadline deadline) {
            auto running = weak.lock();
            // Returning true lets the task of an abandoned load end without storing anything.
            if (!running || running->stopped) return true;
            if (!picture->advance(deadline)) return false;
            // Cleared as the task is about to end, so that stopLoads finds no task to cancel for
            // this file.
            running->files[index].decoding = 0;
            addDecodedTexture(running->files[index].asset, picture->take());
            settle(running, index);
            return true;
        };
    } else {
        std::shared_ptr<SoundDecoding> decoding = Audio::backend().startDecoding(body);
        step = [this, weak, index, decoding](SliceDeadline deadline) {
            auto running = weak.lock();
            if (!running || running->stopped) return true;
            if (!decoding->advance(deadline)) return false;
            running->files[index].decoding = 0;
            std::string error;
            addDecodedSound(running->files[index].asset, decoding->take(&error), error);
            settle(running, index);
            return true;
        };
    }
    file.decoding = SlicedWork::instance().add(std::move(step));
}

// A failed picture is only logged and stores nothing; its file still settles.
void AssetManager::addDecodedTexture(const QueuedAsset& asset, TextureDecodeResult decoded) {
    if (decoded.ok())
        addTexture(asset.name, std::move(decoded.texture));
    else
        log(decoded.error);
}

void AssetManager::addDecodedSound(const QueuedAsset& asset, std::shared_ptr<SoundData> sound, const std::string& error) {
    if (sound)
        addSound(asset.name, std::move(sound));
    else
        log("Cannot load " + asset.location + ": " + (error.empty() ? "the sound cannot be decoded" : error));
}

// A failed file settles like a loaded one, so one bad location cannot keep the load from reaching
// 1.0.
void AssetManager::fileFailed(const std::shared_ptr<Load>& load, std::size_t index, std::string_view why) {
    if (load->files[index].settled) return;
    log("Cannot load " + load->files[index].asset.location + ": " + std::string(why));
    settle(load, index);
}

// Callers make sure the file is not settled yet, as a second count would upset the comparison that
// ends the load. The load may be finished, and its handler called, by the time this returns.
void AssetManager::settle(const std::shared_ptr<Load>& load, std::size_t index) {
    Load::File& file = load->files[index];
    file.settled = true;
    file.fraction = 1;
    ++load->settledCount;
    reportProgress(load);
}

void AssetManager::reportProgress(const std::shared_ptr<Load>& load) {
    if (load->settledCount == load->files.size()) {
        finish(load);
        return;
    }
    double sum = 0;
    // Files weigh the same whatever their size: one settled and one half transferred give (1 +
    // 0.45) / 2 = 0.725.
    for (const Load::File& file : load->files) sum += file.fraction;
    const double ratio = sum / double(load->files.size());
    // Progress never goes back or repeats. It also stays below 1 here, since an unsettled file
    // holds at most 0.9; only finish reports 1.0.
    if (ratio <= load->reported || !load->onProgress) return;
    load->reported = ratio;
    // Last thing done here: the handler may start loads, purge or drop the manager.
    load->onProgress(ratio);
}

void AssetManager::finish(const std::shared_ptr<Load>& load) {
    // Atlases come before fonts because a font's page may be a region of an atlas.
    for (const Load::Deferred& atlas : load->atlases) createAtlas(atlas.asset, atlas.text);
    for (const Load::Deferred& font : load->fonts) createFont(font.asset, font.text);
    load->atlases.clear();
    load->fonts.clear();
    // The load is marked stopped and taken off the list before the handler runs, so the handler
    // can start new loads or purge without meeting this one. The caller's pointer keeps it alive
    // until then.
    load->stopped = true;
    std::erase(_loads, load);
    ProgressHandler handler = std::move(load->onProgress);
    if (handler) handler(1.0);
}

// Makes one file into its asset in a single go, or sets it aside in the load when it needs
// textures. Failures are logged and leave the maps as they were.
void AssetManager::process(Load& load, const QueuedAsset& asset, const std::string& extension,
                           const std::string& body) {
    const std::string& location = asset.location;
    if (isImage(extension)) {
        addDecodedTexture(asset, TextureFactory::fromImageBytes(bytesOf(body), _scaleFactor, location));
    } else if (extension == "atf") {
        log("Cannot load " + location + ": compressed ATF textures are not supported");
    } else if (isSound(extension)) {
        std::string error;
        auto sound = Audio::backend().decode(bytesOf(body), &error);
        addDecodedSound(asset, std::move(sound), error);
    } else if (extension == "json") {
        JsonParseResult parsed = Json::parse(body);
        if (parsed.ok())
            addObject(asset.name, std::move(parsed.value));
        else
            log(location + ": " + parsed.error);
    } else if (extension == "xml") {
        auto document = std::make_shared<pugi::xml_document>();
        std::string error;
        if (!DescriptionParsing::loadXml(*document, body, location, error)) {
            log(error);
            return;
        }
        // The root element decides what an XML file is; any root but these two is stored as a
        // plain document.
        const std::string_view root = document->document_element().name();
        if (root == "TextureAtlas")
            load.atlases.push_back({asset, body});
        else if (root == "font")
            load.fonts.push_back({asset, body});
        else
            addXml(asset.name, std::move(document));
    } else if (extension == "fnt") {
        load.fonts.push_back({asset, body});
    } else {
        // Copies the bytes, as the body belongs to the response.
        addByteArray(asset.name, std::make_shared<const std::vector<std::uint8_t>>(body.begin(), body.end()));
    }
}

void AssetManager::createAtlas(const QueuedAsset& asset, const std::string& xml) {
    AtlasParseResult parsed = TextureAtlas::parse(xml, asset.location);
    if (!parsed.ok()) {
        log(parsed.error);
        return;
    }
    // The atlas looks for its picture under the name enqueue would give the image path, or under
    // its own name when the path is empty.
    const std::string textureName =
        parsed.atlas->imagePath.empty() ? asset.name : AssetNaming::assetId(parsed.atlas->imagePath);
    const auto texture = _textures.find(textureName);
    if (texture == _textures.end()) {
        log("Cannot create atlas " + asset.location + ": texture '" + textureName + "' is missing");
        return;
    }
    // The atlas is built before the erase, which ends the iterator. It then takes the texture's
    // place under the texture's name, not the XML file's, and the whole sheet is no longer found
    // in _textures.
    auto atlas = std::make_shared<TextureAtlas>(texture->second, *parsed.atlas);
    _textures.erase(texture);
    addTextureAtlas(textureName, std::move(atlas));
}

void AssetManager::createFont(const QueuedAsset& asset, const std::string& description) {
    BitmapFontParseResult parsed = BitmapFontParser::parse(description, asset.location);
    if (!parsed.ok()) {
        log(parsed.error);
        return;
    }
    std::vector<std::shared_ptr<Texture>> pages;
    // Pages keep the order of the description, and one missing page gives up the whole font.
    for (const std::string& file : parsed.font->pages) {
        const std::string textureName = AssetNaming::assetId(file);
        // getTexture also searches the atlases, so a page can be an atlas region.
        auto texture = getTexture(textureName);
        if (!texture) {
            log("Cannot create bitmap font " + asset.location + ": texture '" + textureName + "' is missing");
            return;
        }
        pages.push_back(std::move(texture));
    }
    std::string error;
    auto font = BitmapFont::create(*parsed.font, std::move(pages), &error);
    if (!font) {
        log("Cannot create bitmap font " + asset.location + ": " + error);
        return;
    }
    addBitmapFont(asset.name, std::move(font));
}

// Abandoned loads never call their progress handler again, not even with 1.0.
void AssetManager::stopLoads() {
    for (const auto& load : _loads) {
        load->stopped = true;
        for (const Load::File& file : load->files)
            if (!file.settled && file.decoding != 0) SlicedWork::instance().cancel(file.decoding);
        // A request can only be withdrawn from the client that took it.
        if (load->client != &Http::client()) continue;
        for (const Load::File& file : load->files)
            if (!file.settled && file.request != 0 && file.decoding == 0) load->client->cancel(file.request);
    }
    _loads.clear();
}

// Drops what is waiting and what is running; assets already stored stay until purge.
void AssetManager::purgeQueue() {
    _queue.clear();
    stopLoads();
}

void AssetManager::purge() {
    // Done while _fonts still holds the fonts, as the registry is given each one's pointer along
    // with its name.
    for (const auto& [name, font] : _fonts) FontRegistry::unregisterFont(name, font.get());
    // Only the manager's own references go: an asset held elsewhere lives on. Running loads are
    // not stopped and will still add theirs.
    _textures.clear();
    _atlases.clear();
    _sounds.clear();
    _objects.clear();
    _xmls.clear();
    _byteArrays.clear();
    _fonts.clear();
}

// A texture stored on its own wins over an atlas region of the same name.
std::shared_ptr<Texture> AssetManager::getTexture(std::string_view name) const {
    if (auto texture = findOrNull(_textures, name)) return texture;
    for (const auto& [atlasName, atlas] : _atlases)
        if (auto texture = atlas->getTexture(name)) return texture;
    return nullptr;
}

std::vector<std::string> AssetManager::getTextureNames(std::string_view prefix) const {
    std::vector<std::string> names;
    namesWithPrefix(_textures, prefix, names);
    for (const auto& [atlasName, atlas] : _atlases) {
        std::vector<std::string> regions = atlas->getNames(prefix);
        names.insert(names.end(), std::make_move_iterator(regions.begin()), std::make_move_iterator(regions.end()));
    }
    // Atlas names are appended after the textures' own, so the list is sorted again; unique drops
    // only neighbours, and a name may be in both places.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// The order is plain text order, so frame numbers need leading zeros: "run_10" comes before
// "run_2".
std::vector<std::shared_ptr<Texture>> AssetManager::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> textures;
    for (const std::string& name : getTextureNames(prefix)) textures.push_back(getTexture(name));
    return textures;
}

std::shared_ptr<TextureAtlas> AssetManager::getTextureAtlas(std::string_view name) const {
    return findOrNull(_atlases, name);
}

std::shared_ptr<SoundData> AssetManager::getSound(std::string_view name) const { return findOrNull(_sounds, name); }

// Needs no sorting, since the names come from one ordered map.
std::vector<std::string> AssetManager::getSoundNames(std::string_view prefix) const {
    std::vector<std::string> names;
    namesWithPrefix(_sounds, prefix, names);
    return names;
}

Value AssetManager::getObject(std::string_view name) const { return findOrNull(_objects, name); }

std::shared_ptr<pugi::xml_document> AssetManager::getXml(std::string_view name) const {
    return findOrNull(_xmls, name);
}

std::shared_ptr<const std::vector<std::uint8_t>> AssetManager::getByteArray(std::string_view name) const {
    return findOrNull(_byteArrays, name);
}

std::shared_ptr<BitmapFont> AssetManager::getBitmapFont(std::string_view name) const {
    return findOrNull(_fonts, name);
}

// Replaces an asset of the same name; whoever holds the old one keeps it.
void AssetManager::addTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    _textures.insert_or_assign(name, std::move(texture));
}

void AssetManager::addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas) {
    _atlases.insert_or_assign(name, std::move(atlas));
}

void AssetManager::addSound(const std::string& name, std::shared_ptr<SoundData> sound) {
    _sounds.insert_or_assign(name, std::move(sound));
}

void AssetManager::addObject(const std::string& name, Value object) {
    _objects.insert_or_assign(name, std::move(object));
}

void AssetManager::addXml(const std::string& name, std::shared_ptr<pugi::xml_document> xml) {
    _xmls.insert_or_assign(name, std::move(xml));
}

void AssetManager::addByteArray(const std::string& name, std::shared_ptr<const std::vector<std::uint8_t>> bytes) {
    _byteArrays.insert_or_assign(name, std::move(bytes));
}

void AssetManager::addBitmapFont(const std::string& name, std::shared_ptr<BitmapFont> font) {
    // Registered before the move below, which leaves the pointer empty.
    FontRegistry::registerFont(name, font);
    _fonts.insert_or_assign(name, std::move(font));
}

}  // namespace engine
