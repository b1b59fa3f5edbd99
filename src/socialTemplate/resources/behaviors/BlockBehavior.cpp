#include "socialTemplate/resources/behaviors/BlockBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

using engine::Value;

BlockBehavior::BlockBehavior(const Value& settings, std::string_view typeId)
    // A gem type without a match type must match nothing but itself, so it takes its own
    // type id rather than anything that two types could share.
    : _blockMatchType(BehaviorReader::text(settings, "blockMatchType", typeId)),
      _blockProperties(BehaviorReader::value(settings, "blockProperties", Value::array())),
      _blockPropertyParams(BehaviorReader::value(settings, "blockPropertyParams", Value::object())),
      _particles(BehaviorReader::optionalText(settings, "particles")),
      _assetId(typeId) {
    if (const Value* view = settings.find("view")) {
        _assetId = view->at(0).isNullish() ? std::string() : view->at(0).toText();
        const auto coordinate = [](const Value& held) { return held.isUndefined() ? 0.0 : held.toNumber(); };
        _assetPivot = {coordinate(view->at(1)), coordinate(view->at(2))};
    }
}

Value BlockBehavior::gemRecord() const {
    Value record = Value::object({
        {"blockMatchType", _blockMatchType},
        {"blockProperties", _blockProperties},
        {"blockPropertyParams", _blockPropertyParams},
        {"view", Value::array({_assetId, _assetPivot.x, _assetPivot.y})},
    });
    if (_particles) record.set("particles", *_particles);
    return record;
}

}  // namespace vortalis
