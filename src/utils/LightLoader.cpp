/*
 * Tracks keyed downloads in one shared pool, from queueing to finished data. ququeLoad() adds an
 * entry, load() sends its request, and the handlers write progress and results back into the
 * entry. They reach it through a weak pointer and the key, so replacing the pool cuts them off.
 * The counters and poolData() only read what has been recorded so far.
 */
#include "utils/LightLoader.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

#include "engine/net/Http.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

struct Download {
    std::string url;
    std::int32_t expectedSize = 0;
    bool binary = false;
    bool started = false;
    std::uint64_t loaded = 0;
    std::uint64_t total = 0;  // 0 until the server announces one
    std::optional<LightLoader::PooledData> data;
};

// outstanding rises at queueing, not at sending, so a queued download that load() has not started
// still counts as unfinished. Ended downloads keep their entries, so their keys stay taken until
// reset().
struct Pool {
    std::int32_t outstanding = 0;
    std::map<std::string, Download, std::less<>> downloads;
};

// Held by shared pointer so that notices of downloads started before a reset find their pool
// gone and are dropped.
std::shared_ptr<Pool>& pool() {
    static std::shared_ptr<Pool> current = std::make_shared<Pool>();
    return current;
}

// Completion and failure both end a download; only completion leaves data.
void finish(const std::weak_ptr<Pool>& weakPool, const std::string& key, std::optional<std::string> body) {
    auto owner = weakPool.lock();
    if (!owner) return;
    auto found = owner->downloads.find(key);
    if (found == owner->downloads.end()) return;
    if (body) found->second.data = LightLoader::PooledData{std::move(*body), found->second.binary};
    --owner->outstanding;
}

}  // namespace

void LightLoader::ququeLoad(const std::string& key, const std::string& url, std::int32_t expectedSize,
                            std::string_view dataFormat) {
    Pool& p = *pool();
    if (p.downloads.count(key)) {
        Debug::warning("LightLoader: key already queued, ignored: " + key);
        return;
    }
    Download download;
    download.url = url;
    download.expectedSize = expectedSize;
    download.binary = dataFormat == DATA_FORMAT_BINARY;
    p.downloads.emplace(key, std::move(download));
    ++p.outstanding;
}

void LightLoader::load() {
    const std::shared_ptr<Pool>& p = pool();
    const std::weak_ptr<Pool> weakPool = p;
    for (auto& [key, download] : p->downloads) {
        // Lets load() be called again after more files are queued. The flag is not cleared on
        // failure, so a failed download is not sent again.
        if (download.started) continue;
        download.started = true;
        auto request = download.binary ? engine::HttpRequest::getBytes(download.url)
                                       : engine::HttpRequest::getText(download.url);
        engine::HttpHandlers handlers;
        // key = key gives the handler its own copy of the key, which it needs because it can
        // outlive this loop and the pool.
        handlers.onProgress = [weakPool, key = key](std::uint64_t loaded, std::uint64_t total) {
            auto owner = weakPool.lock();
            if (!owner) return;
            if (auto found = owner->downloads.find(key); found != owner->downloads.end()) {
                found->second.loaded = loaded;
                found->second.total = total;
            }
        };
        handlers.onComplete = [weakPool, key = key](const engine::HttpResponse& response) {
            finish(weakPool, key, response.body);
        };
        handlers.onError = [weakPool, key = key](const engine::HttpError&) { finish(weakPool, key, std::nullopt); };
        engine::Http::client().send(std::move(request), std::move(handlers));
    }
}

std::uint32_t LightLoader::countTotalBytes() {
    std::uint64_t sum = 0;
    for (const auto& [key, download] : pool()->downloads) {
        const auto loaded = static_cast<std::int64_t>(download.loaded);
        const auto total = static_cast<std::int64_t>(download.total);
        // With 300 bytes loaded and 500 expected, a total of 0 or 200 counts as 500, and a total
        // of 800 counts as 800. The comparison is signed so that a negative expected size loses to
        // the loaded count.
        sum += static_cast<std::uint64_t>(total == 0 || total < loaded
                                              ? std::max<std::int64_t>(loaded, download.expectedSize)
                                              : total);
    }
    return static_cast<std::uint32_t>(sum);
}

std::uint32_t LightLoader::countLoadedBytes() {
    std::uint64_t sum = 0;
    for (const auto& [key, download] : pool()->downloads) sum += download.loaded;
    return static_cast<std::uint32_t>(sum);
}

// Also true for an empty pool, so queue the files before asking.
bool LightLoader::isComplete() { return pool()->outstanding == 0; }

const LightLoader::PooledData* LightLoader::poolData(std::string_view key) {
    const auto& downloads = pool()->downloads;
    auto found = downloads.find(key);
    if (found == downloads.end() || !found->second.data) return nullptr;
    // Points into the pool's map, whose entries do not move when more keys are added; reset() ends
    // the pointer's life.
    return &*found->second.data;
}

void LightLoader::reset() { pool() = std::make_shared<Pool>(); }

}  // namespace vortalis
