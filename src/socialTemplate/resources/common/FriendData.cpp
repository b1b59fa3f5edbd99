/*
 * Builds a user record from raw data and derives its picture address from the uid and a configured
 * host. The host is read from the settings and checked on each request, so a later change affects
 * new addresses but not those already stored in a record. Constructing a record with a picture
 * also passes the host to a process-wide trust hook, which has to be set beforehand to be called.
 */
#include "socialTemplate/resources/common/FriendData.h"

#include <algorithm>
#include <cctype>

#include "config/AppSettings.h"
#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

namespace {

// A function-local static is built on first use, so the hook can be set during static
// initialisation too.
FriendData::HostTrustRequest& hostTrustSetting() {
    static FriendData::HostTrustRequest request;
    return request;
}

bool isHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    // Splits at the first colon: "pics:8080" gives the name "pics" and the port "8080". A second
    // colon lands in the port text and fails its digit check.
    const std::size_t colon = host.find(':');
    const std::string_view name = host.substr(0, colon);
    if (name.empty() || name.front() == '.' || name.front() == '-') return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    if (colon == std::string_view::npos) return true;
    const std::string_view port = host.substr(colon + 1);
    return !port.empty() && port.size() <= 5 &&
           std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// The uid comes from the server's friend list; it must stay one path segment.
std::string percentEncoded(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            // One byte becomes two hex digits, high half first: "/" is 0x2F, so 2 and 15 give
            // "%2F".
            out += '%';
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
        }
    }
    return out;
}

}  // namespace

FriendData::FriendData(const engine::Value& data, bool isOwnerFlag, bool isSpecialUserFlag)
    : level(BehaviorReader::integer(data, "userLevel", 1)),
      xp(BehaviorReader::number(data, "XP", 0)),
      lastUnlockedLocation(BehaviorReader::text(data, "lastUnlockedLocation")),
      lastUnlockedLocationTime(BehaviorReader::number(data, "lastUnlockedLocationTime", 0)),
      isOwner(isOwnerFlag),
      _uid(BehaviorReader::text(data, "uid", "0")),
      _firstName(BehaviorReader::text(data, "first_name")),
      _lastName(BehaviorReader::text(data, "last_name")),
      _isSpecialUser(isSpecialUserFlag) {
    // "0" is also the uid of a record without one, so such a record gets no picture and triggers
    // no trust request.
    if (_uid == "0") return;
    const auto host = pictureHost();
    if (!host) return;
    _pictureUrl = generateUserPictureUrl(_uid);
    // Calling an empty std::function throws, hence the test before the call.
    if (hostTrustSetting()) hostTrustSetting()(*host);
}

std::string FriendData::userName() const { return _firstName + " " + _lastName; }

std::string FriendData::toString() const { return "[" + _uid + "]"; }

std::string FriendData::generateUserPictureUrl(std::string_view uid) {
    const auto host = pictureHost();
    if (!host) return {};
    return "https://" + *host + "/" + percentEncoded(uid) + "/picture?type=square";
}

std::optional<std::string> FriendData::pictureHost() {
    auto host = AppSettings::find(AppSettings::SOCIAL_PICTURE_HOST);
    if (!host || !isHostName(*host)) return std::nullopt;
    return host;
}

void FriendData::hostTrustRequest(HostTrustRequest request) { hostTrustSetting() = std::move(request); }
void FriendData::resetSettings() { hostTrustSetting() = nullptr; }

}  // namespace vortalis
