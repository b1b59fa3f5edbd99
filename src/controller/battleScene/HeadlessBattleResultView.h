#pragma once

#include "controller/battleScene/IBattleResultView.h"
#include "view/base/BaseView.h"

namespace vortalis {

// The result screen without pictures: it keeps the data it was built from, and a test or a
// headless run presses its buttons by raising the view's events.
class HeadlessBattleResultView : public BaseView, public IBattleResultView {
public:
    std::shared_ptr<BaseView> baseView() override { return std::static_pointer_cast<BaseView>(shared_from_this()); }
    void createView(const engine::Value& resultData) override { builtFrom = resultData; }
    engine::Value backgroundImage() const override { return playerPicture(); }
    void clean() override {
        cleaned = true;
        BaseView::clean();
    }

    engine::Value builtFrom;
    bool cleaned = false;

private:
    engine::Value playerPicture() const { return builtFrom.get("playerTypeId"); }
};

}  // namespace vortalis
