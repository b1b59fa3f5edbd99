#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vortalis {

class SoundObject;

// A named list of sound objects. The sound manager selects by the group name each object
// carries and never consults these.
class SoundGroup {
public:
    explicit SoundGroup(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    void add(std::shared_ptr<SoundObject> sound) { _sounds.push_back(std::move(sound)); }
    std::vector<std::shared_ptr<SoundObject>> sounds() const { return _sounds; }

private:
    std::string _name;
    std::vector<std::shared_ptr<SoundObject>> _sounds;
};

}  // namespace vortalis
