/*
 * Holds the answers to a purchase check as texts, so that a caller gets one string_view to
 * compare; the spelling of each text is part of the answer.
 */
#pragma once

#include <string_view>

namespace vortalis {

// Answers of ResourceManager::canPurchaseItem; callers compare the texts.
struct PurchaseCheckResult {
    static constexpr std::string_view RESULT_OK = "RESULT_OK";
    static constexpr std::string_view RESULT_NOT_ENOUGH = "RESULT_NOT_ENOUGH";
    static constexpr std::string_view RESULT_MAX_PURCHASE_ACQUIRED = "RESULT_MAX_PURCHASE_ACQUIRED";
    static constexpr std::string_view RESULT_NO_PURCHASEABLE_BEHAVOIUR = "RESULT_NO_PURCHASEABLE_BEHAVOIUR";
};

}  // namespace vortalis
