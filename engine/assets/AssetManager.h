#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Value.h"

namespace engine {

class BitmapFont;
class IHttpClient;
class SoundData;
class Texture;
class TextureAtlas;
struct TextureDecodeResult;

// Loads queues of files and keeps what they hold by name and kind.
//
// Queue a file by location (named by AssetNaming::assetId) or by location and name, then
// `loadQueue` takes everything queued so far and loads it through the program's HTTP client
// (engine::Http), which fetches http(s) addresses and reads local paths alike; all of it runs
// on the program's one thread, inside the client's poll(). Once a frame loop drives SlicedWork
// (App does from its first frame), pictures and sounds are decoded there instead, a slice a
// frame, into exactly what the one-shot decoders make, and each picture is then uploaded by the
// current ITextureUploader (the window's renderer) a band of rows at a time, so that its first
// draw uploads nothing; a file counts as loaded when that work ends. Several loads may run side
// by side.
// Each reports its progress to its own handler with rising ratios below 1 and ends with exactly
// one report of 1, made once it no longer counts in `isLoading` (so the handler sees only the
// other loads). An empty queue reports 1 at once, from inside `loadQueue`.
//
// What a file becomes follows its location's extension:
//   png, jpg, jpeg, gif, bmp   a texture at the manager's scale
//   mp3, ogg, wav              a sound (decoded by the active audio back end)
//   json                       a parsed object (engine::Value)
//   xml                        a texture atlas when its root is <TextureAtlas>, a bitmap font
//                              when it is <font>, an XML document otherwise
//   fnt                        a bitmap font (BMFont text or XML form)
//   anything else              its bytes
// Atlases and fonts are built when every file of their load has arrived: an atlas takes the
// texture its "imagePath" names (by asset id; its own name when it names none) and is kept
// under that texture's id in the texture's place; a font takes each page's texture by the
// page file's asset id, plain or from an atlas, and is registered with FontRegistry under its
// own name. Compressed ATF textures are not supported and are reported as failures.
//
// A file that fails (transfer, decoding, parsing, a missing texture) is reported through the
// log hook and left out; the load goes on. The hook receives every message the manager has;
// it must not destroy or purge the manager.
class AssetManager {
public:
    using ProgressHandler = std::function<void(double ratio)>;
    using LogHook = std::function<void(std::string_view message)>;

    // Textures are made at `scaleFactor` (2 for double-resolution assets). Mipmaps are not
    // made by this back end; the flag is kept for callers that ask.
    explicit AssetManager(double scaleFactor = 1, bool useMipmaps = false);
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    double scaleFactor() const { return _scaleFactor; }
    bool useMipmaps() const { return _useMipmaps; }
    void setLogHook(LogHook hook) { _logHook = std::move(hook); }

    void enqueue(std::string location);
    void enqueueWithName(std::string location, std::string name);
    std::size_t numQueuedAssets() const { return _queue.size(); }
    void loadQueue(ProgressHandler onProgress);
    bool isLoading() const { return !_loads.empty(); }
    // Empties the queue and stops every running load; stopped loads report nothing more.
    void purgeQueue();
    // Drops every asset (and unregisters the fonts this manager registered). Running loads go
    // on and keep what they bring.
    void purge();

    // Plain textures first, then the regions of the atlases (in atlas name order).
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    // Every texture, plain or atlas region, whose name begins with the prefix, sorted by name.
    std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
    std::vector<std::string> getTextureNames(std::string_view prefix = {}) const;
    std::shared_ptr<TextureAtlas> getTextureAtlas(std::string_view name) const;
    std::shared_ptr<SoundData> getSound(std::string_view name) const;
    std::vector<std::string> getSoundNames(std::string_view prefix = {}) const;
    // The parsed value, or undefined.
    Value getObject(std::string_view name) const;
    std::shared_ptr<pugi::xml_document> getXml(std::string_view name) const;
    std::shared_ptr<const std::vector<std::uint8_t>> getByteArray(std::string_view name) const;
    std::shared_ptr<BitmapFont> getBitmapFont(std::string_view name) const;

    // Each replaces what the name held of its kind.
    void addTexture(const std::string& name, std::shared_ptr<Texture> texture);
    void addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas);
    void addSound(const std::string& name, std::shared_ptr<SoundData> sound);
    void addObject(const std::string& name, Value object);
    void addXml(const std::string& name, std::shared_ptr<pugi::xml_document> xml);
    void addByteArray(const std::string& name, std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    // Also registers the font with FontRegistry under the name.
    void addBitmapFont(const std::string& name, std::shared_ptr<BitmapFont> font);

private:
    struct QueuedAsset {
        std::string location;
        std::string name;
    };
    struct Load;
    template <class T>
    using ByName = std::map<std::string, T, std::less<>>;

    void log(std::string_view message) const;
    void startRequest(const std::shared_ptr<Load>& load, std::size_t index);
    void fileArrived(const std::shared_ptr<Load>& load, std::size_t index, const std::string& body);
    // Pictures and sounds, while the frame loop runs sliced work: decoded a slice a frame.
    void decodeInSlices(const std::shared_ptr<Load>& load, std::size_t index, const std::string& body);
    void addDecodedTexture(const QueuedAsset& asset, TextureDecodeResult decoded);
    void addDecodedSound(const QueuedAsset& asset, std::shared_ptr<SoundData> sound, const std::string& error);
    void fileFailed(const std::shared_ptr<Load>& load, std::size_t index, std::string_view why);
    void settle(const std::shared_ptr<Load>& load, std::size_t index);
    void reportProgress(const std::shared_ptr<Load>& load);
    void finish(const std::shared_ptr<Load>& load);
    void process(Load& load, const QueuedAsset& asset, const std::string& extension, const std::string& body);
    void createAtlas(const QueuedAsset& asset, const std::string& xml);
    void createFont(const QueuedAsset& asset, const std::string& description);
    void stopLoads();

    double _scaleFactor;
    bool _useMipmaps;
    LogHook _logHook;
    std::vector<QueuedAsset> _queue;
    std::vector<std::shared_ptr<Load>> _loads;

    ByName<std::shared_ptr<Texture>> _textures;
    ByName<std::shared_ptr<TextureAtlas>> _atlases;
    ByName<std::shared_ptr<SoundData>> _sounds;
    ByName<Value> _objects;
    ByName<std::shared_ptr<pugi::xml_document>> _xmls;
    ByName<std::shared_ptr<const std::vector<std::uint8_t>>> _byteArrays;
    ByName<std::shared_ptr<BitmapFont>> _fonts;
};

}  // namespace engine
