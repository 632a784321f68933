#pragma once
// Loads what the player bought from "Purchases.json" when created (nothing bought when there is
// no file yet), for the shop and the journey fight on the same object. Created after the
// CharacterDataHandler on its object, it settles a purchase left pending (SettlePending) against
// that record's gold and saves the outcome. A file that cannot be read
// as purchases (or is larger than PurchasesFile::kMaxFileBytes) is moved aside as damaged
// (kept_file.h) and the record starts empty; a file that is there but can be neither read nor
// moved aside is never overwritten.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "services/player_data/kept_file.h"
#include "services/player_data/purchase_record.h"

class PurchasesHandler : public engine::ComponentT<PurchasesHandler> {
public:
    // The record in use; empty until the component has been created.
    std::shared_ptr<PurchaseRecord> Purchases() const { return record_; }

    void OnCreate() override;
    // Writes the record at once, atomically; false, with a log line, when it could not.
    bool Save();

    // "<data folder>/Purchases.json".
    static std::string FilePath();

private:
    bool Load();

    std::shared_ptr<PurchaseRecord> record_;
    KeptFile file_{"", "purchase record", "purchases file", 0};  // set at creation
};
