/*
 * Runs HTTP requests and local file reads behind one send/poll interface. A call to send() files a
 * Transfer under a new id, with failures found there stored as its outcome instead of reported at
 * once. Each poll() lets libcurl move bytes, turns ended or stalled transfers into outcomes, then
 * walks the ids in order, reading local files and calling handlers. The libcurl callbacks only
 * write into their Transfer, so user code stays out of them. Handlers may change the map or
 * destroy the client, which is why poll() looks transfers up again after running one.
 */
#include "engine/net/CurlHttpClient.h"

#include <cctype>
#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <variant>
#include <vector>

#include <curl/curl.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

CURLM* multiOf(void* handle) { return static_cast<CURLM*>(handle); }

void initialiseCurlOnce() {
    // A function-local static runs its initialiser once per process, so later clients pass through
    // without another global init.
    static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialised;
}

// "scheme://" with a scheme of letters, digits, "+", "-", "." is an address; anything else a path.
std::optional<std::string> schemeOf(std::string_view url) {
    // A drive path such as "C:/maps/a.json" has no "://" and so counts as a path.
    const auto colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return scheme;
}

std::string_view withoutQuery(std::string_view path) {
    // npos is the largest value, so min picks whichever mark exists and comes first, or keeps the
    // whole text when neither does: "a.json?v=2#x" has marks at 6 and 10 and gives "a.json".
    return path.substr(0, std::min(path.find('?'), path.find('#')));
}

std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both hex digits must lie inside the text. "%20" becomes a space, while a cut-off or
        // malformed sequence, as in "100%" or "%zz", is copied unchanged.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

using Clock = std::chrono::steady_clock;

// Zero in a request means "not named", so it takes the client's value; a request therefore cannot
// use zero to lift a limit the client sets.
template <class T>
T chosen(T requested, T clientDefault) {
    return requested > 0 ? requested : clientDefault;
}

HttpError tooLarge(std::uint64_t cap, const std::string& url) {
    return HttpError{HttpError::Kind::TooLarge, 0,
                     "the answer from " + url + " is larger than " + std::to_string(cap) + " bytes", {}};
}

void dropByteOrderMark(std::string& text) {
    // compare() clamps to the text's length, so texts shorter than three bytes simply differ and
    // stay as they are.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
}

}  // namespace

// State of one request from send() until delivery or cancel. libcurl holds raw pointers to this
// object, its URL-independent body and its header list, so it must stay at one heap address while
// `easy` is set; the map moves only the unique_ptr.
struct CurlHttpClient::Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    HttpHandlers handlers;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::optional<fs::path> localPath;  // set for local reads
    std::string body;
    std::uint64_t loaded = 0, total = 0;
    std::uint64_t reportedLoaded = 0, reportedTotal = 0;
    std::uint64_t uploaded = 0;
    // Empty while the request is running. Once set, poll() delivers it as soon as the budget
    // allows.
    std::variant<std::monostate, HttpResponse, HttpError> outcome;
    std::uint64_t maxBytes = 0;        // 0: no cap
    std::uint32_t stallTimeoutMs = 0;  // 0: no limit
    // The stall clock starts when the request is made, so time spent connecting counts towards it
    // as well.
    Clock::time_point lastActivity = Clock::now();
    bool overCap = false;
    bool finished() const { return outcome.index() != 0; }

    static size_t write(char* data, size_t size, size_t count, void* self) {
        auto* transfer = static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        // A body exactly at the cap passes: with a cap of 1000 and 900 bytes held, a chunk of 100
        // is kept and one of 101 is refused whole.
        if (transfer->maxBytes > 0 && transfer->body.size() + bytes > transfer->maxBytes) {
            // Tells poll() that the coming write error means "too large" and not some other write
            // failure.
            transfer->overCap = true;
            return 0;  // libcurl ends the transfer with a write error
        }
        transfer->body.append(data, bytes);
        transfer->lastActivity = Clock::now();
        return bytes;
    }
    static int progress(void* self, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t uploadedNow) {
        auto* transfer = static_cast<Transfer*>(self);
        transfer->total = static_cast<std::uint64_t>(std::max<curl_off_t>(downloadTotal, 0));
        transfer->loaded = static_cast<std::uint64_t>(std::max<curl_off_t>(downloaded, 0));
        const auto sent = static_cast<std::uint64_t>(std::max<curl_off_t>(uploadedNow, 0));
        // libcurl also calls this when nothing moves, so only a changed upload count is activity.
        // Received bytes refresh the clock in write().
        if (sent != transfer->uploaded) {
            transfer->uploaded = sent;
            transfer->lastActivity = Clock::now();
        }
        // A non-zero return would make libcurl abort the transfer.
        return 0;
    }
};

CurlHttpClient::CurlHttpClient(fs::path localFolder, HttpLimits limits)
    : _localFolder(std::move(localFolder)), _limits(limits) {
    initialiseCurlOnce();
    _multi = curl_multi_init();
    if (!_multi) throw std::runtime_error("HTTP client could not be created");
}

CurlHttpClient::~CurlHttpClient() {
    *_alive = false;
    // Easy handles must leave the multi handle before it is cleaned up. Requests still waiting are
    // dropped without a call to their handlers.
    for (auto& [id, transfer] : _transfers) detach(*transfer);
    curl_multi_cleanup(multiOf(_multi));
}

// Releases the libcurl side and leaves body and outcome in place for delivery. Cleared pointers
// make a second call do nothing, so cancel() may use it on transfers already ended.
void CurlHttpClient::detach(Transfer& transfer) {
    if (transfer.easy) {
        curl_multi_remove_handle(multiOf(_multi), transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    if (transfer.headerList) {
        // Freed after the easy handle, because libcurl refers to the list without copying it.
        curl_slist_free_all(transfer.headerList);
        transfer.headerList = nullptr;
    }
}

HttpRequestId CurlHttpClient::send(HttpRequest request, HttpHandlers handlers) {
    auto transfer = std::make_unique<Transfer>();
    // Ids start at 1 and grow, so the ordered map iterates in the order of sending.
    transfer->id = ++_lastId;
    transfer->request = std::move(request);
    transfer->handlers = std::move(handlers);
    // Refers to the request inside the Transfer, not the parameter, which has been moved from.
    const HttpRequest& r = transfer->request;
    transfer->maxBytes = chosen(r.maxResponseBytes, _limits.maxResponseBytes);
    transfer->stallTimeoutMs = chosen(r.stallTimeoutMs, _limits.stallTimeoutMs);
    const std::uint32_t connectTimeoutMs = chosen(r.connectTimeoutMs, _limits.connectTimeoutMs);

    const std::optional<std::string> scheme = schemeOf(r.url);
    if (!scheme || *scheme == "file") {
        fs::path path;
        if (scheme) {
            std::string_view rest = std::string_view(r.url).substr(7);  // after "file://"
            if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
            path = percentDecoded(withoutQuery(rest));
        } else {
            // Plain paths are not percent-decoded: a "%20" here is part of the file name.
            path = std::string(withoutQuery(r.url));
            if (path.is_relative()) path = _localFolder / path;
        }
        transfer->localPath = path;
        // With the outcome already set, poll() skips reading the file and reports the error.
        if (r.method == HttpMethod::Post)
            transfer->outcome = HttpError{HttpError::Kind::Unsupported, 0, "cannot post to a local file: " + r.url, {}};
    } else if (*scheme != "http" && *scheme != "https") {
        transfer->outcome = HttpError{HttpError::Kind::Unsupported, 0, "unsupported address: " + r.url, {}};
    } else {
        CURL* easy = curl_easy_init();
        if (!easy) {
            transfer->outcome = HttpError{HttpError::Kind::Network, 0, "cannot start a transfer", {}};
        } else {
            transfer->easy = easy;
            curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
            // Keeps libcurl from using signals for its timeouts, which would affect the whole
            // process.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_USERAGENT, "Vortalis");
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::progress);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
            // Progress reporting is off by default; without this the callback above would not run
            // and uploads would look stalled.
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
            // Lets poll() get from a finished easy handle back to its Transfer.
            curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
            // Bounds the whole transfer, connecting included. It has no client default: zero
            // leaves it unlimited.
            if (r.timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutMs));
            if (connectTimeoutMs > 0)
                curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
            // Refuses an announced size at once; the write callback holds the cap for the rest.
            if (transfer->maxBytes > 0)
                curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->maxBytes));
            if (r.method == HttpMethod::Post) {
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                // An explicit size lets the body contain zero bytes; otherwise libcurl would
                // measure it as a C string.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());  // the transfer owns the body
            }
            for (const auto& [name, value] : r.headers)
                transfer->headerList = curl_slist_append(transfer->headerList, (name + ": " + value).c_str());
            if (transfer->headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
            if (curl_multi_add_handle(multiOf(_multi), easy) != CURLM_OK) {
                detach(*transfer);
                transfer->outcome = HttpError{HttpError::Kind::Network, 0, "cannot start a transfer", {}};
            }
        }
    }
    const HttpRequestId id = transfer->id;
    _transfers.emplace(id, std::move(transfer));
    return id;
}

// Drops the request silently, with neither handler called. Returns false for an unknown id, which
// includes a request whose completion handler is now running, since poll() has already removed it.
bool CurlHttpClient::cancel(HttpRequestId id) {
    auto found = _transfers.find(id);
    if (found == _transfers.end()) return false;
    detach(*found->second);
    _transfers.erase(found);
    return true;
}

void CurlHttpClient::finishLocal(Transfer& transfer) {
    std::ifstream in(*transfer.localPath, std::ios::binary);
    std::error_code ec;
    // Opening a directory as a stream can succeed on some platforms, so it is ruled out
    // separately.
    if (!in || fs::is_directory(*transfer.localPath, ec)) {
        transfer.outcome = HttpError{HttpError::Kind::LocalFile, 0, "cannot read " + transfer.localPath->string(), {}};
        return;
    }
    // Checking the size first avoids loading a file that would be refused anyway.
    const auto size = fs::file_size(*transfer.localPath, ec);
    if (!ec && transfer.maxBytes > 0 && size > transfer.maxBytes) {
        transfer.outcome = tooLarge(transfer.maxBytes, transfer.localPath->string());
        return;
    }
    std::ostringstream content;
    content << in.rdbuf();
    // Tests the input stream, not `content`: an empty file sets the fail state on `content`
    // because nothing was inserted, yet it is a valid empty answer.
    if (in.bad()) {
        transfer.outcome = HttpError{HttpError::Kind::LocalFile, 0, "cannot read " + transfer.localPath->string(), {}};
        return;
    }
    transfer.body = std::move(content).str();
    transfer.loaded = transfer.total = transfer.body.size();
    // Local answers carry status 0. The body stays in the Transfer until poll() moves it into the
    // response.
    transfer.outcome = HttpResponse{0, {}, transfer.request.format};
}

void CurlHttpClient::poll() {
    // Gather first, call handlers afterwards: no handler ever runs inside libcurl, so handlers
    // are free to send, cancel or destroy the client.
    int running = 0;
    curl_multi_perform(multiOf(_multi), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multiOf(_multi), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (!transfer) continue;
        // The progress callback runs on libcurl's schedule; make the last report exact.
        transfer->loaded = transfer->body.size();
        // Stays negative when the server announced no length; the total from the progress callback
        // is then kept.
        curl_off_t announced = -1;
        curl_easy_getinfo(message->easy_handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced >= 0) transfer->total = static_cast<std::uint64_t>(announced);
        // Copied out now because the message does not survive removing its handle in detach().
        const CURLcode result = message->data.result;
        if (result == CURLE_FILESIZE_EXCEEDED || (result == CURLE_WRITE_ERROR && transfer->overCap)) {
            transfer->outcome = tooLarge(transfer->maxBytes, transfer->request.url);
        } else if (result != CURLE_OK) {
            // The failure names its address: the log of a start-up that stalled must tell which.
            transfer->outcome = HttpError{HttpError::Kind::Network, 0,
                                          std::string(curl_easy_strerror(result)) + ": " + transfer->request.url, {}};
        } else {
            long status = 0;
            curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
            // libcurl treats a 404 as a successful transfer, so error statuses are sorted out
            // here. The answer's body travels with the error, letting the handler read the
            // server's explanation.
            if (status >= 400) {
                transfer->outcome = HttpError{HttpError::Kind::Status, static_cast<int>(status),
                                              "HTTP status " + std::to_string(status), std::move(transfer->body)};
            } else {
                transfer->outcome = HttpResponse{static_cast<int>(status), {}, transfer->request.format};
            }
        }
        detach(*transfer);
    }

    const Clock::time_point now = Clock::now();
    // Runs after the finished messages are drained, so a transfer that has just ended is not
    // mistaken for a stalled one. detach() leaves the map alone, which keeps this iteration valid.
    for (auto& [id, transfer] : _transfers) {
        if (!transfer->easy || transfer->finished() || transfer->stallTimeoutMs == 0) continue;
        if (now - transfer->lastActivity < std::chrono::milliseconds(transfer->stallTimeoutMs)) continue;
        transfer->outcome = HttpError{HttpError::Kind::Network, 0,
                                      "no data from " + transfer->request.url + " for " +
                                          std::to_string(transfer->stallTimeoutMs) + " ms",
                                      {}};
        detach(*transfer);
    }

    // Handlers may add or erase entries, so the walk uses a snapshot of ids instead of map
    // iterators. Requests sent by a handler wait for the next poll.
    std::vector<HttpRequestId> ids;
    ids.reserve(_transfers.size());
    for (const auto& [id, transfer] : _transfers) ids.push_back(id);

    // This copy keeps the flag readable after the client, and its own `_alive`, are gone.
    const std::shared_ptr<bool> alive = _alive;
    const Clock::time_point deliveriesStart = Clock::now();
    bool delivered = false;
    // False until something was delivered, so one request gets through even with a budget of zero,
    // after which any elapsed time meets the limit.
    const auto budgetSpent = [&] { return delivered && Clock::now() - deliveriesStart >= _deliveryBudget; };
    for (HttpRequestId id : ids) {
        auto found = _transfers.find(id);
        if (found == _transfers.end()) continue;  // cancelled by an earlier handler
        Transfer* transfer = found->second.get();
        if (transfer->localPath && !transfer->finished()) {
            if (budgetSpent()) continue;
            finishLocal(*transfer);
        }
        // Reports only changes, including a last one before completion. An empty file stays at 0
        // of 0 and gives no progress call.
        if (transfer->loaded != transfer->reportedLoaded || transfer->total != transfer->reportedTotal) {
            transfer->reportedLoaded = transfer->loaded;
            transfer->reportedTotal = transfer->total;
            if (auto onProgress = transfer->handlers.onProgress) {  // a copy: the handler may cancel
                onProgress(transfer->loaded, transfer->total);
                if (!*alive) return;
                // The handler may have cancelled this request, leaving both the iterator and the
                // pointer dangling.
                found = _transfers.find(id);
                if (found == _transfers.end()) continue;
                transfer = found->second.get();
            }
        }
        // A finished request held back by the budget keeps its outcome, so a local file already
        // read is not read again next time.
        if (!transfer->finished() || budgetSpent()) continue;
        delivered = true;
        // Taken out of the map before its handler runs: the local owner keeps the handlers and the
        // answer alive even if the handler destroys the client.
        std::unique_ptr<Transfer> done = std::move(found->second);
        _transfers.erase(found);
        if (auto* response = std::get_if<HttpResponse>(&done->outcome)) {
            response->body = std::move(done->body);
            if (response->format == HttpDataFormat::Text) dropByteOrderMark(response->body);
            if (done->handlers.onComplete) done->handlers.onComplete(*response);
        } else if (done->handlers.onError) {
            done->handlers.onError(std::get<HttpError>(done->outcome));
        }
        // Checked before the loop touches the map again.
        if (!*alive) return;
    }
}

}  // namespace engine
