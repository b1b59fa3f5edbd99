#include "socialTemplate/resources/common/FriendData.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

namespace {
const std::string DEFAULT_PICTURE_HOST = "graph.facebook.com";

std::string& pictureHostSetting() {
    static std::string host = DEFAULT_PICTURE_HOST;
    return host;
}

FriendData::HostTrustRequest& hostTrustSetting() {
    static FriendData::HostTrustRequest request;
    return request;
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
    if (_uid != "0") _pictureUrl = generateUserPictureUrl(_uid);
    if (!_pictureUrl.empty() && hostTrustSetting()) hostTrustSetting()(pictureHostSetting());
}

std::string FriendData::userName() const { return _firstName + " " + _lastName; }

std::string FriendData::toString() const { return "[" + _uid + "]"; }

std::string FriendData::generateUserPictureUrl(std::string_view uid) {
    return "http://" + pictureHostSetting() + "/" + std::string(uid) + "/picture?type=square";
}

const std::string& FriendData::pictureHost() { return pictureHostSetting(); }
void FriendData::pictureHost(std::string host) { pictureHostSetting() = std::move(host); }
void FriendData::hostTrustRequest(HostTrustRequest request) { hostTrustSetting() = std::move(request); }
void FriendData::resetSettings() {
    pictureHostSetting() = DEFAULT_PICTURE_HOST;
    hostTrustSetting() = nullptr;
}

}  // namespace vortalis
